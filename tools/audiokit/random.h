// SPDX-License-Identifier: MIT
// A small seeded generator. Every noise source of the synthesiser draws from
// one of these, so the same recipe always writes the same bytes.
#pragma once

#include <cstdint>

namespace audiokit {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (state_ == 0) state_ = 0x632BE59BD9B4E019ull;  // xorshift never leaves zero
        next();
    }

    // xorshift64*: fast, and good enough for audio noise.
    uint32_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Uniform in [0, 1).
    double uniform() { return next() * (1.0 / 4294967296.0); }
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // White noise sample in [-1, 1).
    float noise() { return static_cast<float>(uniform() * 2.0 - 1.0); }

private:
    uint64_t state_;
};

}  // namespace audiokit
