// SPDX-License-Identifier: MIT
// Filters: RBJ biquads for fixed tone shaping, a state-variable filter for
// swept cutoffs (synth bass and lead), and a one-pole smoother.
#pragma once

namespace audiokit {

class Biquad {
public:
    static Biquad lowpass(double hz, double q = 0.7071);
    static Biquad highpass(double hz, double q = 0.7071);
    static Biquad bandpass(double hz, double q);
    static Biquad peak(double hz, double q, double gainDb);
    static Biquad highShelf(double hz, double q, double gainDb);
    static Biquad lowShelf(double hz, double q, double gainDb);
    // Direct coefficients; normalised by a0.
    static Biquad raw(double b0, double b1, double b2, double a0, double a1, double a2);

    float process(float x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }
    void reset() { z1_ = z2_ = 0.0; }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_, b1_, b2_, a1_, a2_;
    double z1_ = 0.0, z2_ = 0.0;
};

// Topology-preserving state-variable filter: stable under fast cutoff sweeps.
class Svf {
public:
    // resonance 0..1 (1 rings nearly forever).
    void set(double hz, double resonance);
    // Processes one sample; the three outputs are then readable.
    void process(float x);
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

private:
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 2.0;
    double ic1_ = 0.0, ic2_ = 0.0;
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

class OnePole {
public:
    explicit OnePole(double hz);
    float lowpass(float x) {
        state_ += a_ * (x - state_);
        return static_cast<float>(state_);
    }
    float highpass(float x) { return x - lowpass(x); }

private:
    double a_;
    double state_ = 0.0;
};

}  // namespace audiokit
