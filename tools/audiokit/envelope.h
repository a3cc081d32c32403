// SPDX-License-Identifier: MIT
// Amplitude and modulation envelopes. Every envelope here lands on exactly
// zero at its end, so a note never stops on a non-zero sample (a click).
#pragma once

namespace audiokit {

// Attack, decay and release in seconds; sustain as a level 0..1. The decay
// and release are exponential-looking curves that reach their target.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    // Level at time t (seconds from note on) of a note held for `gate` seconds.
    float at(double t, double gate) const;
    // How long the note sounds in all, release included.
    double length(double gate) const { return gate + release; }
};

// exp-shaped fall from 1 at t = 0 to exactly 0 at t = length.
float fallTo0(double t, double length, double curve = 5.0);

// Plain exponential decay that drops 60 dB over `t60` seconds.
float decay60(double t, double t60);

}  // namespace audiokit
