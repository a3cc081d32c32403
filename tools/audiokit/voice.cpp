// SPDX-License-Identifier: MIT
#include "tools/audiokit/voice.h"

#include <algorithm>
#include <cmath>

#include "tools/audiokit/effects.h"
#include "tools/audiokit/filter.h"
#include "tools/audiokit/random.h"
#include "tools/audiokit/sound.h"

namespace audiokit {

namespace {

// Synthesises one note into a mono buffer. The set-up derives tuning ratios, start phases and the
// pitch-tracked cutoff once; after that, time advances in short blocks. Each block reads the
// envelopes and modulators at its start, then the inner loop makes the samples, filters them,
// optionally saturates them and applies the amplitude ramp. Oscillator phases and filter state
// live outside the blocks, so the signal carries on across block edges.
constexpr double kTwoPi = 6.283185307179586;
// Coefficients of the swept filter are refreshed every few samples: tan() per
// sample would dominate the render time and nobody hears the difference.
constexpr size_t kControlStep = 16;

}  // namespace

void renderVoice(const Patch& p, double midiNote, double gateSeconds, float velocity, uint64_t seed,
                 std::vector<float>& out) {
    const double length = p.amp.length(gateSeconds);
    const size_t frames = secondsToFrames(length);
    out.assign(frames, 0.0f);
    if (frames == 0) return;

    Random rng(seed);
    const int unison = std::max(1, p.unison);
    std::vector<Oscillator> osc1, osc2;
    std::vector<double> unisonRatio;
    for (int u = 0; u < unison; ++u) {
        // A lone pair starts at fixed phases and draws nothing from the generator. Unison copies
        // draw theirs from the one that later supplies the noise, so changing the number or order
        // of draws also changes the noise.
        osc1.emplace_back(unison > 1 ? rng.uniform() : 0.0);
        osc2.emplace_back(unison > 1 ? rng.uniform() : 0.25);
        // Copies are spaced evenly around the note: three copies with a spread of 20 sit at -10, 0
        // and +10 cents. The unison test also avoids dividing by zero.
        const double cents =
            unison > 1 ? p.spread * (static_cast<double>(u) / (unison - 1) - 0.5) : 0.0;
        unisonRatio.push_back(std::pow(2.0, cents / 1200.0));
    }
    const double ratio2 = std::pow(2.0, (p.interval2 + p.detune / 100.0) / 12.0);
    // Scaling by the square root keeps the power of uncorrelated copies level: four copies get 0.5
    // each.
    const float unisonGain = 1.0f / std::sqrt(static_cast<float>(unison));
    const float level2 = static_cast<float>(p.level2);
    const float sub = static_cast<float>(p.sub);
    const float noise = static_cast<float>(p.noise);
    const float driveAmount = static_cast<float>(p.drive);
    Oscillator subOsc;
    double carrierPhase = 0.0, modPhase = 0.0;
    Svf filter;
    const double baseHz = midiToHz(midiNote);
    // With full tracking the cutoff doubles for each octave up; with keyTrack 0 the power is 1 and
    // the cutoff stays as set.
    const double trackedCutoff = p.cutoff * std::pow(baseHz / 261.63, p.keyTrack);

    // Pitch, pulse width, cutoff and the FM index move at the control rate;
    // the amplitude is interpolated linearly between control points so that
    // fast attacks do not step.
    for (size_t block = 0; block < frames; block += kControlStep) {
        const size_t end = std::min(frames, block + kControlStep);
        const double t = static_cast<double>(block) / kSampleRate;
        const double tEnd = static_cast<double>(end) / kSampleRate;
        filter.set(trackedCutoff + p.envAmount * p.filterEnv.at(t, gateSeconds), p.resonance);
        double pitch = midiNote;
        if (p.pitchDrop != 0.0) pitch += p.pitchDrop * std::exp(-t / p.pitchDropTime);
        // The vibrato starts at half the delay and reaches full depth at the whole delay: for 0.25
        // s it fades in from 0.125 s to 0.25 s. The tiny addend keeps a zero delay from dividing
        // by zero.
        if (p.vibratoDepth > 0.0 && t > p.vibratoDelay * 0.5) {
            const double fade =
                std::min(1.0, (t - p.vibratoDelay * 0.5) / (p.vibratoDelay * 0.5 + 1e-9));
            pitch += p.vibratoDepth * fade * std::sin(kTwoPi * p.vibratoRate * t);
        }
        const double hz = midiToHz(pitch);
        const double duty =
            std::clamp(p.duty + p.pwmDepth * std::sin(kTwoPi * p.pwmRate * t), 0.05, 0.95);
        const double index = p.fmIndex * decay60(t, p.fmDecay);
        const float amp0 = p.amp.at(t, gateSeconds) * velocity;
        const float amp1 = p.amp.at(tEnd, gateSeconds) * velocity;
        // Divides by the real block length, since the last block may be short. Each ramp ends at
        // the value where the next one starts.
        const float ampStep = (amp1 - amp0) / static_cast<float>(end - block);

        for (size_t i = block; i < end; ++i) {
            float x = 0.0f;
            if (p.fmRatio > 0.0) {
                const double mod = std::sin(kTwoPi * modPhase) * index;
                x = static_cast<float>(std::sin(kTwoPi * carrierPhase + mod));
                carrierPhase += hz / kSampleRate;
                modPhase += hz * p.fmRatio / kSampleRate;
                // Phases count cycles, so dropping whole cycles leaves the sines unchanged and
                // keeps precision over long notes.
                carrierPhase -= std::floor(carrierPhase);
                modPhase -= std::floor(modPhase);
            } else {
                for (int u = 0; u < unison; ++u) {
                    const double uHz = hz * unisonRatio[u];
                    float v = osc1[u].next(p.wave1, uHz, duty);
                    if (level2 > 0.0f) v += level2 * osc2[u].next(p.wave2, uHz * ratio2, duty);
                    x += v * unisonGain;
                }
            }
            if (sub > 0.0f) x += sub * subOsc.next(Wave::Square, hz * 0.5);
            if (noise > 0.0f) x += noise * rng.noise();

            filter.process(x);
            float y = filter.low();
            if (driveAmount > 0.0f) y = drive(y, driveAmount);
            // The envelope comes after the drive, so velocity and release change the loudness but
            // not the amount of saturation.
            out[i] = y * (amp0 + ampStep * static_cast<float>(i - block));
        }
    }
}

}  // namespace audiokit
