// SPDX-License-Identifier: MIT
#include "tools/audiokit/envelope.h"

#include <algorithm>
#include <cmath>

namespace audiokit {

// Computes envelope levels from time alone, with no stored state, so they can be sampled in any
// order. Adsr::at takes the level reached when the gate closed and scales fallTo0 by it, so a key
// released during the attack falls from there without a jump. fallTo0 shifts and rescales an
// exponential so that it ends on zero.
float fallTo0(double t, double length, double curve) {
    if (t <= 0.0) return 1.0f;
    if (t >= length || length <= 0.0) return 0.0f;
    const double u = t / length;
    const double floor = std::exp(-curve);
    return static_cast<float>((std::exp(-curve * u) - floor) / (1.0 - floor));
}

float decay60(double t, double t60) {
    if (t <= 0.0) return 1.0f;
    // At t = t60 this gives 0.001, which is -60 dB.
    return static_cast<float>(std::exp(-6.907755 * t / t60));
}

namespace {

// Level of the attack-decay-sustain part while the key is held.
double heldLevel(const Adsr& e, double t) {
    if (t < e.attack) return t / e.attack;
    const double d = t - e.attack;
    if (e.decay <= 0.0) return e.sustain;
    return e.sustain + (1.0 - e.sustain) * std::exp(-4.6 * d / e.decay);
}

}  // namespace

float Adsr::at(double t, double gate) const {
    if (t < 0.0) return 0.0f;
    if (t < gate) return static_cast<float>(heldLevel(*this, t));
    const double level = heldLevel(*this, gate);
    if (release <= 0.0) return 0.0f;
    return static_cast<float>(level * fallTo0(t - gate, release));
}

}  // namespace audiokit
