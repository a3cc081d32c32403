// SPDX-License-Identifier: MIT
#include "tools/audiokit/drums.h"

#include <cctype>
#include <cmath>

#include "tools/audiokit/effects.h"
#include "tools/audiokit/envelope.h"
#include "tools/audiokit/filter.h"
#include "tools/audiokit/oscillator.h"
#include "tools/audiokit/random.h"
#include "tools/audiokit/sound.h"

namespace audiokit {

namespace {

// Synthesises drum pieces as mono sample buffers and hands them out by piece. renderDrum seeds one
// Random and passes it to the generator for the piece, which mixes pitch sweeps, square clusters
// or filtered noise and shapes them with fallTo0. The DrumKit constructor does this twice per
// piece, so take only indexes stored buffers. Pan and level are fixed tables and are not applied
// to the samples here. Phases and filter states live within one render and advance by one frame
// per call, so samples must be made in time order.
constexpr double kTwoPi = 6.283185307179586;

// Sine whose pitch falls from `from` to `to` with time constant `tau`.
class Sweep {
public:
    Sweep(double from, double to, double tau) : from_(from), to_(to), tau_(tau) {}
    // Adds the momentary frequency to a running phase, so the pitch can glide without jumps in the
    // wave. Call it once per frame: t only sets the pitch, while the phase moves one frame per
    // call. From 190 to 50 Hz with tau 0.035, the pitch is about 101.5 Hz at t = 0.035.
    float next(double t) {
        const double hz = to_ + (from_ - to_) * std::exp(-t / tau_);
        phase_ += hz / kSampleRate;
        phase_ -= std::floor(phase_);
        return static_cast<float>(std::sin(kTwoPi * phase_));
    }

private:
    double from_, to_, tau_;
    double phase_ = 0.0;
};

std::vector<float> kick(const KitParams& k, Random& rng) {
    // The envelope spans the whole buffer, so the last frame is close to zero. The default decay
    // of 0.42 s gives 0.546 s.
    const double len = k.kickDecay * 1.3;
    std::vector<float> out(secondsToFrames(len));
    Sweep body(k.kickPunch, k.kickPitch, 0.035);
    Biquad clickTone = Biquad::bandpass(3200.0, 0.8);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        float x = body.next(t) * fallTo0(t, len, 3.5);
        const float click = clickTone.process(rng.noise()) * fallTo0(t, 0.012, 3.0);
        // The click joins after the drive, so the saturation bends only the body and leaves the
        // attack noise undistorted.
        x = drive(x * 1.1f, 1.2f) + click * 0.9f;
        out[i] = x;
    }
    return out;
}

std::vector<float> snare(const KitParams& k, Random& rng) {
    const double len = k.snareDecay * 1.4;
    std::vector<float> out(secondsToFrames(len));
    // By default the two tones start at 285 and 456 Hz and settle on 190 and 332.5 Hz.
    Sweep tone1(k.snarePitch * 1.5, k.snarePitch, 0.01);
    Sweep tone2(k.snarePitch * 2.4, k.snarePitch * 1.75, 0.01);
    Biquad hp = Biquad::highpass(1400.0, 0.7);
    Biquad peakBand = Biquad::peak(4200.0, 0.9, 5.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The tones are gone after 0.12 s whatever the decay setting; only the rattle lasts for
        // the full length.
        const float body = (tone1.next(t) * 0.7f + tone2.next(t) * 0.35f) * fallTo0(t, 0.12, 4.0);
        const float rattle = peakBand.process(hp.process(rng.noise())) * fallTo0(t, len, 4.5);
        out[i] = drive(body * 0.9f + rattle * 0.75f, 0.8f);
    }
    return out;
}

std::vector<float> clap(Random& rng) {
    const double len = 0.32;
    std::vector<float> out(secondsToFrames(len));
    Biquad band = Biquad::bandpass(1300.0, 1.2);
    Biquad band2 = Biquad::bandpass(2400.0, 1.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Three quick slaps, then the room's decay.
        double env = 0.0;
        // The slaps start at 0, 11 and 22 ms and their windows do not overlap. At t = 0.015 only b
        // = 1 matches, with tb = 0.004.
        for (int b = 0; b < 3; ++b) {
            const double tb = t - b * 0.011;
            if (tb >= 0.0 && tb < 0.011)
                env = std::max(env, static_cast<double>(fallTo0(tb, 0.011, 2.0)));
        }
        // The tail takes over where the third slap ends and is given the remaining 0.287 s, so it
        // reaches zero with the buffer.
        if (t >= 0.033)
            env = std::max(env, static_cast<double>(fallTo0(t - 0.033, len - 0.033, 4.5)));
        const float n = rng.noise();
        out[i] =
            (band.process(n) * 1.4f + band2.process(n) * 0.6f) * static_cast<float>(env) * 1.6f;
    }
    return out;
}

// Six detuned squares at inharmonic ratios: the metallic core of hats and cymbals.
float metal(std::array<double, 6>& phases, double baseHz) {
    static constexpr std::array<double, 6> kRatios = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
    float sum = 0.0f;
    for (size_t j = 0; j < phases.size(); ++j) {
        // The phases belong to the caller and move one frame per call, so a second call in the
        // same frame would raise the pitch.
        phases[j] += baseHz * kRatios[j] / kSampleRate;
        phases[j] -= std::floor(phases[j]);
        sum += phases[j] < 0.5 ? 1.0f : -1.0f;
    }
    // Six values of 1 or -1 sum to -6..6, so the result stays within -1..1; four high and two low
    // give about 0.33.
    return sum / 6.0f;
}

std::vector<float> hat(double decay, Random& rng) {
    // The default decays give 0.098 s for the closed hat and 0.522 s for the open one.
    const double len = decay * 1.6 + 0.01;
    std::vector<float> out(secondsToFrames(len));
    std::array<double, 6> phases{};
    // Random start phases keep the squares from all switching together at the first frame. These
    // draws come before the noise draws, so reordering them changes the sound a seed gives.
    for (double& ph : phases) ph = rng.uniform();
    Biquad band = Biquad::bandpass(10500.0, 0.9);
    Biquad hp = Biquad::highpass(7000.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float x = metal(phases, 410.0) * 0.6f + rng.noise() * 0.5f;
        out[i] = hp.process(band.process(x)) * fallTo0(t, len, 5.0) * 2.2f;
    }
    return out;
}

std::vector<float> cymbal(double decay, double baseHz, double bell, Random& rng) {
    const double len = decay;
    std::vector<float> out(secondsToFrames(len));
    std::array<double, 6> phases{};
    for (double& ph : phases) ph = rng.uniform();
    Biquad hp = Biquad::highpass(4200.0, 0.6);
    Biquad hp2 = Biquad::highpass(2500.0, 0.6);
    // Centred on six times the base, 2040 Hz for the crash and 3120 Hz for the ride. It is fed the
    // squares without the noise, so bell sets how tonal the piece sounds.
    Biquad bellBand = Biquad::bandpass(baseHz * 6.0, 4.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float m = metal(phases, baseHz);
        const float wash = hp.process(m * 0.5f + rng.noise() * 0.8f);
        const float ring = bellBand.process(m) * static_cast<float>(bell);
        // fallTo0 starts at full level, so this 2 ms ramp softens the onset: frame 0 is silent and
        // t = 0.001 gives 0.5.
        const float attack = static_cast<float>(std::min(1.0, t / 0.002));
        out[i] = hp2.process(wash + ring) * fallTo0(t, len, 4.0) * attack * 1.4f;
    }
    return out;
}

std::vector<float> tom(double hz, Random& rng) {
    const double len = 0.45;
    std::vector<float> out(secondsToFrames(len));
    // The pitch drops from 1.6 times the target, so a 196 Hz tom starts at 313.6 Hz.
    Sweep body(hz * 1.6, hz, 0.05);
    Biquad band = Biquad::bandpass(hz * 4.0, 1.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float x = body.next(t) * fallTo0(t, len, 4.0) +
                        band.process(rng.noise()) * fallTo0(t, 0.06, 3.0) * 0.5f;
        out[i] = drive(x, 0.6f);
    }
    return out;
}

}  // namespace

std::vector<float> renderDrum(Drum piece, const KitParams& k, uint64_t seed) {
    Random rng(seed);
    switch (piece) {
        case Drum::Kick:
            return kick(k, rng);
        case Drum::Snare:
            return snare(k, rng);
        case Drum::Clap:
            return clap(rng);
        case Drum::ClosedHat:
            return hat(k.hatDecay, rng);
        case Drum::OpenHat:
            return hat(k.openHatDecay, rng);
        case Drum::Crash:
            return cymbal(k.crashDecay, 340.0, 0.2, rng);
        case Drum::Ride:
            return cymbal(k.crashDecay * 0.6, 520.0, 1.2, rng);
        case Drum::TomHigh:
            return tom(196.0 * k.tomPitch, rng);
        case Drum::TomMid:
            return tom(147.0 * k.tomPitch, rng);
        case Drum::TomLow:
            return tom(98.0 * k.tomPitch, rng);
    }
    // Reached only by a value outside the enum, which yields an empty buffer.
    return {};
}

DrumKit::DrumKit(const KitParams& params, uint64_t seed) {
    // Relies on the enumerators running from 0 without gaps and on kDrumCount matching them; a new
    // piece must raise the count too.
    for (int d = 0; d < kDrumCount; ++d) {
        for (int t = 0; t < 2; ++t) {
            // Gives every take its own noise seed. Kit seed 1 uses 31 to 50 and kit seed 2 starts
            // at 62, so neighbouring kits share none.
            takes_[d][t] = renderDrum(static_cast<Drum>(d), params, seed * 31 + d * 2 + t);
        }
    }
}

const std::vector<float>& DrumKit::take(Drum piece, int hitIndex) const {
    // The low bit alternates the takes, so hits 0, 1, 2 use 0, 1, 0. The reference points into the
    // kit and must not outlive it.
    return takes_[static_cast<int>(piece)][hitIndex & 1];
}

float DrumKit::pan(Drum piece) {
    switch (piece) {
        case Drum::ClosedHat:
        case Drum::OpenHat:
            return 0.3f;
        case Drum::Crash:
            return -0.35f;
        case Drum::Ride:
            return 0.4f;
        case Drum::TomHigh:
            return 0.35f;
        case Drum::TomLow:
            return -0.35f;
        case Drum::Clap:
            return -0.05f;
        // Kick, snare and the middle tom stay in the centre.
        default:
            return 0.0f;
    }
}

float DrumKit::level(Drum piece) {
    switch (piece) {
        case Drum::Kick:
            return 1.0f;
        case Drum::Snare:
            return 0.75f;
        case Drum::Clap:
            return 0.6f;
        case Drum::ClosedHat:
            return 0.32f;
        case Drum::OpenHat:
            return 0.3f;
        case Drum::Crash:
            return 0.3f;
        case Drum::Ride:
            return 0.3f;
        // The three toms share this level.
        default:
            return 0.7f;
    }
}

// Upper and lower case give the same piece, so an accent has to be read from the letter by the
// caller. On false, piece is left unchanged.
bool drumForLetter(char letter, Drum& piece) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'k':
            piece = Drum::Kick;
            return true;
        case 's':
            piece = Drum::Snare;
            return true;
        case 'p':
            piece = Drum::Clap;
            return true;
        case 'h':
            piece = Drum::ClosedHat;
            return true;
        case 'o':
            piece = Drum::OpenHat;
            return true;
        case 'x':
            piece = Drum::Crash;
            return true;
        case 'r':
            piece = Drum::Ride;
            return true;
        case 't':
            piece = Drum::TomHigh;
            return true;
        case 'm':
            piece = Drum::TomMid;
            return true;
        case 'l':
            piece = Drum::TomLow;
            return true;
        default:
            return false;
    }
}

}  // namespace audiokit
