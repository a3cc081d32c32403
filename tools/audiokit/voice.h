// SPDX-License-Identifier: MIT
// One synthesiser voice: two oscillators (or a two-operator FM pair), a
// sub-oscillator and noise, through a swept state-variable filter and an
// amplitude envelope. A song's instruments are settings of this one voice.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/audiokit/envelope.h"
#include "tools/audiokit/oscillator.h"

namespace audiokit {

struct Patch {
    Wave wave1 = Wave::Saw;
    Wave wave2 = Wave::Saw;
    double level2 = 0.0;     // second oscillator's level
    double detune = 0.0;     // cents, second oscillator against the first
    double interval2 = 0.0;  // semitones, second oscillator against the first
    double duty = 0.5;       // pulse width of Wave::Pulse
    double pwmDepth = 0.0;   // pulse width swing
    double pwmRate = 0.0;    // Hz
    double sub = 0.0;        // square one octave down
    double noise = 0.0;      // white noise level
    int unison = 1;          // copies of the oscillator pair, spread in pitch
    double spread = 0.0;     // cents between the outermost unison copies

    double fmRatio = 0.0;  // > 0: sine carrier phase-modulated by a sine at this ratio
    double fmIndex = 0.0;  // modulation index at note on
    double fmDecay = 0.3;  // seconds for the index to fall 60 dB

    double cutoff = 18000.0;  // Hz
    double resonance = 0.0;   // 0..1
    double envAmount = 0.0;   // Hz added to the cutoff at the filter envelope's peak
    double keyTrack = 0.0;    // 0..1: cutoff follows pitch (1 = by the same ratio)
    Adsr filterEnv{0.001, 0.2, 0.0, 0.1};
    Adsr amp{0.005, 0.1, 0.8, 0.1};

    double vibratoDepth = 0.0;   // semitones
    double vibratoRate = 5.5;    // Hz
    double vibratoDelay = 0.25;  // seconds before the vibrato fades in
    double pitchDrop = 0.0;      // semitones above the note at note on, sliding down
    double pitchDropTime = 0.03;
    double drive = 0.0;  // tanh saturation after the filter
};

// Renders one note of `gateSeconds` (key held) plus its release into `out`
// (resized), at `velocity` 0..1. `seed` feeds the noise and the unison phases.
void renderVoice(const Patch& p, double midiNote, double gateSeconds, float velocity, uint64_t seed,
                 std::vector<float>& out);

}  // namespace audiokit
