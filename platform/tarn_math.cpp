// SPDX-License-Identifier: MIT
// Math helpers shared by both backends: trigonometry in degrees, the circle
// hit rule, the random generator and the saturating float truncation.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/tarn2.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// xoshiro128** seeded through splitmix64: small, fast and good enough for
// enemy patterns; only the seeding rule and the range rule are the game's.
struct RandomGenerator {
    uint32_t s[4];

    static uint64_t splitmix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    void seed(uint64_t value) {
        uint64_t a = splitmix(value);
        uint64_t b = splitmix(value);
        s[0] = static_cast<uint32_t>(a);
        s[1] = static_cast<uint32_t>(a >> 32);
        s[2] = static_cast<uint32_t>(b);
        s[3] = static_cast<uint32_t>(b >> 32);
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the all-zero state is a fixed point
    }

    static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t next() {
        uint32_t result = rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};

RandomGenerator& generator() {
    // Seeded once, on first use, from the high-resolution clock: every run
    // plays differently unless a test reseeds it.
    static RandomGenerator g = [] {
        RandomGenerator r{};
        r.seed(static_cast<uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()));
        return r;
    }();
    return g;
}

}  // namespace

float Tarn_sin(float rad) {
    return std::sin(rad);
}
float Tarn_cos(float rad) {
    return std::cos(rad);
}
float Tarn_atan2(float y, float x) {
    return std::atan2(y, x);
}
float Tarn_sinDeg(float deg) {
    return std::sin(deg / 180.0f * kPi);
}
float Tarn_cosDeg(float deg) {
    return std::cos(deg / 180.0f * kPi);
}
float Tarn_atan2Deg(float y, float x) {
    return std::atan2(y, x) / kPi * 180.0f;
}
float Tarn_abs(float v) {
    return std::fabs(v);
}
float Tarn_log10(float v) {
    return std::log10(v);
}
float Tarn_hypot(float a, float b) {
    return std::sqrt(a * a + b * b);
}

int Tarn_random(int min, int max) {
    // Callers pass large timers of either sign: the span needs 64 bits.
    int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    if (span < 1) return -1;
    uint64_t r = generator().next();
    return static_cast<int>(static_cast<int64_t>(min) +
                            static_cast<int64_t>(r % static_cast<uint64_t>(span)));
}

void Tarn_seedRandom(uint64_t seed) {
    generator().seed(seed);
}

void Tarn_getRandomState(uint32_t state[4]) {
    for (int i = 0; i < 4; ++i) state[i] = generator().s[i];
}

void Tarn_setRandomState(const uint32_t state[4]) {
    RandomGenerator& g = generator();
    for (int i = 0; i < 4; ++i) g.s[i] = state[i];
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
}

bool Tarn_hitCircle(float x1, float y1, float x2, float y2, float r1, float r2) {
    // The sum of the squared radii, not the square of their sum: every
    // collision of the game is tuned on this rule.
    float dx = x1 - x2;
    float dy = y1 - y2;
    return r1 * r1 + r2 * r2 > dx * dx + dy * dy;
}

int Tarn_truncInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int64_t Tarn_truncInt64(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable; anything at or above it saturates.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}
