// SPDX-License-Identifier: MIT
// Seeded randomness and value noise: every "random" choice of the art is
// fixed by its seed, so two builds give byte-identical files.
#include <cmath>

#include "tools/artkit/artkit.h"

namespace artkit {

// This is SplitMix64: the state only steps by an odd constant, so it passes through all 2^64
// values before repeating, and the shifts and multiplications scramble a copy of it.
uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits fill a double exactly, so the result can be 0 but never reaches 1.
double Rng::uniform() {
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

// The upper bound is exclusive: 0 and 4 give 0 to 3. An empty range returns lo without advancing
// the generator.
int Rng::irange(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(next() % uint64_t(hi - lo));
}

Noise::Noise(uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 256; ++i) {
        perm_[i] = uint8_t(i);
        values_[i] = rng.uniform();
    }
    for (int i = 255; i > 0; --i) {
        int j = rng.irange(0, i + 1);
        uint8_t t = perm_[i];
        perm_[i] = perm_[j];
        perm_[j] = t;
    }
    // The second copy lets at() add two indices of up to 255 each without wrapping the sum.
    for (int i = 0; i < 256; ++i) perm_[256 + i] = perm_[i];
}

double Noise::at(double x, double y) const {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx) & 255, iy = int(fy) & 255;
    double tx = x - fx, ty = y - fy;
    // The easing has zero slope at both ends, so neighbouring cells meet without visible creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto v = [&](int i, int j) { return values_[perm_[perm_[(ix + i) & 255] + ((iy + j) & 255)]]; };
    double a = v(0, 0) + (v(1, 0) - v(0, 0)) * tx;
    double b = v(0, 1) + (v(1, 1) - v(0, 1)) * tx;
    return a + (b - a) * ty;
}

// Dividing by the summed weights keeps the result in the range of a single octave. At least one
// octave is needed, or this is zero over zero.
double Noise::fbm(double x, double y, int octaves, double gain) const {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += at(x, y) * amp;
        norm += amp;
        amp *= gain;
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
    }
    return sum / norm;
}

}  // namespace artkit
