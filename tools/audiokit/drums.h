// SPDX-License-Identifier: MIT
// The drum machine: each piece is synthesised once per kit, then placed by
// the sequencer at every hit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace audiokit {

enum class Drum { Kick, Snare, Clap, ClosedHat, OpenHat, Crash, Ride, TomHigh, TomMid, TomLow };
constexpr int kDrumCount = 10;

struct KitParams {
    double kickPitch = 50.0;   // Hz the kick settles on
    double kickPunch = 190.0;  // Hz the kick starts from
    double kickDecay = 0.42;   // seconds
    double snarePitch = 190.0;
    double snareDecay = 0.2;
    double hatDecay = 0.055;
    double openHatDecay = 0.32;
    double crashDecay = 1.8;
    double tomPitch = 1.0;  // ratio on the three tom pitches
};

// A kit holds two takes of every piece (different noise), used in turn so
// fast hat and snare runs do not sound like one sample repeated.
class DrumKit {
public:
    explicit DrumKit(const KitParams& params, uint64_t seed);
    const std::vector<float>& take(Drum piece, int hitIndex) const;
    // Where the piece sits in the stereo field, -1 .. 1.
    static float pan(Drum piece);
    // Mix level of the piece against the kick.
    static float level(Drum piece);

private:
    std::array<std::array<std::vector<float>, 2>, kDrumCount> takes_;
};

// Maps a pattern letter to a piece: k kick, s snare, p clap, h closed hat,
// o open hat, x crash, r ride, t/m/l high, middle and low tom. False when
// the letter is not a drum.
bool drumForLetter(char letter, Drum& piece);

// A single piece, rendered with the given noise seed (for the effects too).
std::vector<float> renderDrum(Drum piece, const KitParams& params, uint64_t seed);

}  // namespace audiokit
