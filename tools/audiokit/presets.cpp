// SPDX-License-Identifier: MIT
#include "tools/audiokit/presets.h"

namespace audiokit {

// Fills an instrument with the settings of a named sound. Each branch assigns just the fields that
// make up its sound and returns true, so a field it does not mention keeps the value the caller
// passed in. The song parser relies on this: it hands over a fresh Instrument, then lets the
// song's own key=value settings overwrite the result.
bool applyPreset(const std::string& name, Instrument& in) {
    Patch& p = in.patch;
    if (name == "lead") {
        // Saw and square a few cents apart, opened by the filter envelope at
        // each note: cuts through drums and bass.
        p.wave1 = Wave::Saw;
        p.wave2 = Wave::Square;
        p.level2 = 0.5;
        p.detune = 7.0;
        p.cutoff = 1600.0;
        p.envAmount = 3600.0;
        p.keyTrack = 0.5;
        p.resonance = 0.15;
        p.filterEnv = {0.002, 0.45, 0.35, 0.2};
        p.amp = {0.004, 0.35, 0.75, 0.12};
        p.vibratoDepth = 0.15;
        p.vibratoRate = 5.5;
        p.vibratoDelay = 0.25;
        p.drive = 0.3;
        in.echo = 0.22;
        in.room = 0.18;
        // The key is held for 92% of the note: one of 0.5 s is let go after 0.46 s, which leaves a
        // small gap before the next.
        in.legato = 0.92;
        in.octave = 5;
        return true;
    }
    if (name == "chip") {
        p.wave1 = Wave::Pulse;
        // The oscillator's output is high while its phase is below 0.25, a quarter of each cycle.
        p.duty = 0.25;
        p.cutoff = 7000.0;
        p.amp = {0.002, 0.2, 0.7, 0.08};
        // The rate is not set here, so it stays as the caller had it.
        p.vibratoDepth = 0.12;
        p.vibratoDelay = 0.2;
        in.echo = 0.2;
        in.room = 0.12;
        in.octave = 5;
        return true;
    }
    if (name == "brass") {
        p.wave1 = Wave::Saw;
        p.wave2 = Wave::Saw;
        p.level2 = 0.7;
        p.detune = 9.0;
        p.unison = 2;
        p.spread = 14.0;
        p.cutoff = 700.0;
        p.envAmount = 3000.0;
        p.filterEnv = {0.03, 0.3, 0.35, 0.15};
        p.amp = {0.012, 0.3, 0.7, 0.15};
        p.drive = 0.2;
        in.room = 0.25;
        in.octave = 4;
        return true;
    }
    if (name == "bass") {
        p.wave1 = Wave::Saw;
        p.sub = 0.6;
        p.cutoff = 200.0;
        p.envAmount = 1500.0;
        p.resonance = 0.35;
        p.filterEnv = {0.001, 0.16, 0.12, 0.05};
        p.amp = {0.002, 0.2, 0.8, 0.05};
        p.drive = 0.5;
        in.legato = 0.8;
        in.octave = 2;
        return true;
    }
    if (name == "pluck") {
        p.wave1 = Wave::Pulse;
        p.duty = 0.3;
        p.wave2 = Wave::Saw;
        p.level2 = 0.4;
        p.detune = 10.0;
        p.cutoff = 800.0;
        p.envAmount = 4500.0;
        p.filterEnv = {0.001, 0.12, 0.0, 0.1};
        p.amp = {0.001, 0.25, 0.0, 0.1};
        in.echo = 0.3;
        in.room = 0.22;
        in.octave = 4;
        return true;
    }
    if (name == "pad") {
        p.wave1 = Wave::Saw;
        p.unison = 5;
        p.spread = 24.0;
        p.cutoff = 1300.0;
        p.envAmount = 700.0;
        p.filterEnv = {0.6, 1.5, 0.5, 0.6};
        p.amp = {0.35, 1.0, 0.8, 0.7};
        in.room = 0.5;
        // The key is held for the note's full length, so successive notes leave no gap between
        // them.
        in.legato = 1.0;
        in.octave = 4;
        // At 44.1 kHz a 9 ms delay is about 397 samples.
        in.widenMs = 9.0;
        return true;
    }
    if (name == "strings") {
        p.wave1 = Wave::Saw;
        p.unison = 3;
        p.spread = 12.0;
        p.cutoff = 2400.0;
        p.amp = {0.12, 0.5, 0.9, 0.4};
        p.vibratoDepth = 0.08;
        p.vibratoDelay = 0.3;
        in.room = 0.45;
        in.legato = 1.0;
        in.octave = 4;
        in.widenMs = 7.0;
        return true;
    }
    if (name == "bell") {
        // No wave is chosen in this branch; wave1 stays as it came.
        p.fmRatio = 3.5;
        p.fmIndex = 3.0;
        p.fmDecay = 0.8;
        p.cutoff = 12000.0;
        p.amp = {0.001, 1.5, 0.0, 0.5};
        in.room = 0.4;
        in.echo = 0.2;
        in.octave = 5;
        return true;
    }
    // Reached only when no name matched, with the instrument still unchanged.
    return false;
}

}  // namespace audiokit
