// SPDX-License-Identifier: MIT
// Band-limited oscillators. The naive saw and square alias badly in the
// upper octaves of a lead line; the polyBLEP correction rounds off each jump.
#pragma once

namespace audiokit {

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

// One cycle of `wave` at phase 0..1, without band limiting (for slow LFOs).
float waveAt(Wave wave, double phase);

class Oscillator {
public:
    explicit Oscillator(double phase = 0.0);

    // One sample at frequency `hz`; `duty` is the high share of a pulse wave.
    float next(Wave wave, double hz, double duty = 0.5);
    double phase() const { return phase_; }

private:
    double phase_;
    float triangleState_ = 0.0f;
};

// Equal-tempered pitch: MIDI note 69 is A at 440 Hz.
double midiToHz(double note);

}  // namespace audiokit
