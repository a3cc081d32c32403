// SPDX-License-Identifier: MIT
// Math helpers: the random range rule, the circle rule and the saturating
// truncation.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

#include "platform/tarn2.h"

namespace {

TEST(TarnRandom, EmptyRangesGiveMinusOne) {
    // The upper bound is not part of the range, so equal bounds are already empty. As -1 can also
    // be a real draw, for example from -3 to 4, it marks an empty range only to a caller that
    // knows its bounds.
    EXPECT_EQ(Tarn_random(5, 5), -1);
    EXPECT_EQ(Tarn_random(5, 3), -1);
    EXPECT_EQ(Tarn_random(INT_MAX, INT_MIN), -1);
}

TEST(TarnRandom, StaysInRangeAndCoversIt) {
    Tarn_seedRandom(1234);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Tarn_random(0, 1), 0);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Tarn_random(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    // From -3 up to but not including 4 there are seven values, and the fixed seed makes the 2000
    // draws the same in each run.
    EXPECT_EQ(seen.size(), 7u);
}

TEST(TarnRandom, WideRangesDoNotOverflow) {
    // max - min does not fit an int: the span is taken in 64 bits.
    Tarn_seedRandom(99);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        int v = Tarn_random(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    // Draws on both sides of zero show that the wide span did not collapse into one half of the
    // range.
    EXPECT_TRUE(negative && positive);
    for (int i = 0; i < 100; ++i) {
        int v = Tarn_random(-2000000000, 2000000000);
        ASSERT_GE(v, -2000000000);
        ASSERT_LT(v, 2000000000);
    }
}

TEST(TarnRandom, SeedReplays) {
    Tarn_seedRandom(42);
    int a[8];
    for (int& v : a) v = Tarn_random(0, 1000000);
    // Seeding again restarts the sequence, so the second loop must draw with the same bounds and
    // in the same order.
    Tarn_seedRandom(42);
    for (int v : a) EXPECT_EQ(Tarn_random(0, 1000000), v);
}

TEST(TarnHitCircle, SumsTheSquaredRadii) {
    EXPECT_FALSE(Tarn_hitCircle(0, 0, 5, 0, 3, 3));  // 18 < 25 although they overlap
    EXPECT_TRUE(Tarn_hitCircle(0, 0, 4, 0, 3, 3));   // 18 > 16
    EXPECT_FALSE(Tarn_hitCircle(0, 0, 3, 4, 3, 4));  // 25 is not > 25
    // With one centre for both, the squared distance is 0: a radius of 0.5 gives 0.25, which is
    // greater, while two zero radii give 0, which is not.
    EXPECT_TRUE(Tarn_hitCircle(10, 10, 10, 10, 0.5f, 0));
    EXPECT_FALSE(Tarn_hitCircle(10, 10, 10, 10, 0, 0));
}

TEST(TarnMath, DegreeHelpers) {
    EXPECT_NEAR(Tarn_sinDeg(90), 1, 1e-6);
    EXPECT_NEAR(Tarn_cosDeg(180), -1, 1e-6);
    // The first argument is y, as in atan2, and results below the x axis are negative.
    EXPECT_NEAR(Tarn_atan2Deg(1, 0), 90, 1e-4);
    EXPECT_NEAR(Tarn_atan2Deg(0, -1), 180, 1e-4);
    EXPECT_NEAR(Tarn_atan2Deg(-1, -1), -135, 1e-4);
    EXPECT_FLOAT_EQ(Tarn_hypot(3, 4), 5);
    EXPECT_FLOAT_EQ(Tarn_abs(-2.5f), 2.5f);
    EXPECT_FLOAT_EQ(Tarn_log10(1000), 3);
}

TEST(TarnTrunc, TruncatesTowardZeroAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double in;
        int out;
    };
    // Converting a NaN or an out-of-range double to int is undefined in C++, so these inputs need
    // a defined answer: 0 for NaN and the nearest limit for the rest.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {-0.0, 0},
        {nan, 0},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {3e9, INT_MAX},
        {-3e9, INT_MIN},
        {2147483647.9, INT_MAX},
        {-2147483648.9, INT_MIN},
        {2147483646.5, 2147483646},
    };
    for (const Case& c : cases) EXPECT_EQ(Tarn_truncInt(c.in), c.out) << c.in;

    EXPECT_EQ(Tarn_truncInt64(nan), 0);
    EXPECT_EQ(Tarn_truncInt64(-7.5), -7);
    // 1e19 lies above the largest 64-bit value, about 9.22e18, so it saturates, while 3e9 fits
    // here and comes through whole.
    EXPECT_EQ(Tarn_truncInt64(1e19), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Tarn_truncInt64(-inf), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Tarn_truncInt64(3e9), 3000000000LL);
}

}  // namespace
