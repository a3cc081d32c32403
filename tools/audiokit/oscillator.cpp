// SPDX-License-Identifier: MIT
#include "tools/audiokit/oscillator.h"

#include <cmath>

#include "tools/audiokit/sound.h"

namespace audiokit {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Residual of a unit step smoothed over one sample either side of the jump.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

// The triangle is integrated from the square, so its state starts where the
// plain triangle would be; otherwise each note would begin with a DC bump.
Oscillator::Oscillator(double phase)
    : phase_(phase - std::floor(phase)), triangleState_(waveAt(Wave::Triangle, phase)) {}

float Oscillator::next(Wave wave, double hz, double duty) {
    double dt = hz / kSampleRate;
    if (dt < 0.0) dt = -dt;
    if (dt > 0.49) dt = 0.49;
    const double t = phase_;
    double out = 0.0;
    switch (wave) {
        case Wave::Sine:
            out = std::sin(kTwoPi * t);
            break;
        case Wave::Saw:
            out = 2.0 * t - 1.0 - polyBlep(t, dt);
            break;
        case Wave::Square:
        case Wave::Pulse:
        case Wave::Triangle: {
            const double d = wave == Wave::Pulse ? duty : 0.5;
            double sq = t < d ? 1.0 : -1.0;
            sq += polyBlep(t, dt);
            double t2 = t + 1.0 - d;
            t2 -= std::floor(t2);
            sq -= polyBlep(t2, dt);
            if (wave == Wave::Triangle) {
                // A leaky integral of the band-limited square is a clean triangle.
                triangleState_ =
                    static_cast<float>(dt * 4.0 * sq + (1.0 - dt * 0.5) * triangleState_);
                out = triangleState_;
            } else {
                out = sq;
            }
            break;
        }
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(out);
}

float waveAt(Wave wave, double phase) {
    const double t = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * t));
        case Wave::Triangle:
            return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
        case Wave::Saw:
            return static_cast<float>(2.0 * t - 1.0);
        case Wave::Square:
        case Wave::Pulse:
            return t < 0.5 ? 1.0f : -1.0f;
    }
    return 0.0f;
}

double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

}  // namespace audiokit
