// SPDX-License-Identifier: MIT
#include "tools/audiokit/filter.h"

#include <algorithm>
#include <cmath>

#include "tools/audiokit/sound.h"

namespace audiokit {

namespace {

// Works out the coefficients of the biquads, the state-variable filter and the one-pole smoother.
// The Biquad factories turn frequency, Q and gain into six numbers, which the constructor divides
// by a0 so that five remain. Svf::set only replaces coefficients and leaves the integrator states
// alone, so it can be called between samples of a sweep. Every filter object holds its own signal
// history, so each channel needs its own.
constexpr double kPi = 3.141592653589793;

// The clamp keeps the angle strictly between 0 and pi. At half the sample rate the sine, and with
// it alpha, would reach zero, and above it turn negative and make the filter unstable.
double omega(double hz) {
    return 2.0 * kPi * std::clamp(hz, 1.0, kSampleRate * 0.49) / kSampleRate;
}

}  // namespace

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::raw(double b0, double b1, double b2, double a0, double a1, double a2) {
    return Biquad(b0, b1, b2, a0, a1, a2);
}

Biquad Biquad::lowpass(double hz, double q) {
    const double w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highpass(double hz, double q) {
    const double w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandpass(double hz, double q) {
    // Constant 0 dB peak gain.
    const double w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::peak(double hz, double q, double gainDb) {
    // Divides by 40 rather than 20 because the gain at the centre is a squared: 5 dB gives a =
    // 1.334 and a gain of 1.778.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

Biquad Biquad::highShelf(double hz, double q, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    const double s = 2.0 * std::sqrt(a) * alpha;
    return Biquad(a * ((a + 1) + (a - 1) * c + s), -2 * a * ((a - 1) + (a + 1) * c),
                  a * ((a + 1) + (a - 1) * c - s), (a + 1) - (a - 1) * c + s,
                  2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - s);
}

Biquad Biquad::lowShelf(double hz, double q, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    const double s = 2.0 * std::sqrt(a) * alpha;
    // The high shelf with the sign of c reversed, which mirrors it so that the gain applies below
    // the corner.
    return Biquad(a * ((a + 1) - (a - 1) * c + s), 2 * a * ((a - 1) - (a + 1) * c),
                  a * ((a + 1) - (a - 1) * c - s), (a + 1) + (a - 1) * c + s,
                  -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - s);
}

void Svf::set(double hz, double resonance) {
    // The tangent runs to infinity at half the sample rate, so the cutoff stops short of it.
    const double g = std::tan(kPi * std::clamp(hz, 10.0, kSampleRate * 0.45) / kSampleRate);
    // Damping runs from 2 at no resonance down to 0.04 at the 0.98 limit; it stays above zero so
    // the ringing still dies out.
    k_ = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void Svf::process(float x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // The states change only after v1 and v2 are both computed, since each needs the old values.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    low_ = static_cast<float>(v2);
    band_ = static_cast<float>(v1);
    high_ = static_cast<float>(x - k_ * v1 - v2);
}

// At 0 Hz the step is 0 and the state never moves; as hz rises it nears 1 and the output follows
// the input.
OnePole::OnePole(double hz) : a_(1.0 - std::exp(-2.0 * kPi * hz / kSampleRate)) {}

}  // namespace audiokit
