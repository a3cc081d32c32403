// SPDX-License-Identifier: MIT
// The background: how long each effect lasts and what each mode draws.
#include "game/objects/back.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace {

// Drives one Back object through setMode, update and draw, and judges it by its public mode and
// timer and by the recorded draw calls. The timer does two jobs: it decides when an effect ends,
// and in the twist, dim, jitter and wave modes it also sets the strength of what draw shows. Tests
// can therefore set a timer and draw at once, without running the frames that lead up to it.
class BackTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        headless::addTexture("back", 1024, 512);
        // A fixed seed makes the random rows and flashes repeat from run to run.
        Tarn_seedRandom(99);
        GH::WIDTH = 640;
        GH::HEIGHT = 480;
        // The wave divides its timer by this value, so a timer of 60 means full strength, t = 1.
        GH::MAIN_SUICIDE_TIMER = 60;
    }
    void TearDown() override { headless::setRecording(false); }

    // Old records are dropped before drawing, so the result holds this one draw. It is returned by
    // value, and a later call does not change a list a test has kept.
    std::vector<headless::DrawCall> drawn() {
        headless::setRecording(true);
        headless::clearRecords();
        back.draw();
        return headless::drawCalls();
    }

    // Updates until the mode returns to 1; the number of updates, or -1.
    int updatesUntilStill(int limit) {
        for (int i = 1; i <= limit; i++) {
            back.update();
            if (back.mode == Back::STILL) return i;
        }
        return -1;
    }

    Back back;
};

TEST_F(BackTest, StartsStillAndDrawsThePictureCentred) {
    EXPECT_EQ(back.mode, Back::STILL);
    EXPECT_EQ(back.timer, 0);
    auto calls = drawn();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].key, "back");
    EXPECT_EQ(calls[0].x, 0);
    EXPECT_EQ(calls[0].y, 0);
    EXPECT_EQ(calls[0].srcW, 640);
    EXPECT_EQ(calls[0].srcH, 480);
    EXPECT_EQ(calls[0].a, 255);
    EXPECT_EQ(calls[0].blend, BLEND_ALPHA);
}

TEST_F(BackTest, CountdownModesEndOnlyWhenTheTimerReachesExactlyZero) {
    for (int mode : {Back::HIDDEN, Back::WAVE, Back::JITTER}) {
        back.setMode(mode, 60);
        EXPECT_EQ(updatesUntilStill(1000), 60) << "mode " << mode;
        // A start at or below zero never arrives at zero by counting down, so the mode is still on
        // after 1000 updates. Only reset, or another setMode, ends it.
        back.setMode(mode, 0);
        EXPECT_EQ(updatesUntilStill(1000), -1) << "mode " << mode;
        back.setMode(mode, -5);
        EXPECT_EQ(updatesUntilStill(1000), -1) << "mode " << mode;
        back.reset();
        EXPECT_EQ(back.mode, Back::STILL);
    }
    back.setMode(Back::HIDDEN, 60);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(BackTest, CountdownAtTheBottomOfTheIntRangeStops) {
    back.setMode(Back::HIDDEN, INT_MIN);
    // One more step down from INT_MIN would be signed overflow, which is undefined in C++, so the
    // timer has to stay where it is.
    back.update();
    EXPECT_EQ(back.timer, INT_MIN);
    EXPECT_EQ(back.mode, Back::HIDDEN);
}

TEST_F(BackTest, TwistShrinksByThreePercentAndTurnsBothCopies) {
    back.setMode(Back::TWIST, 100);
    auto calls = drawn();
    ASSERT_EQ(calls.size(), 2u);
    // The two copies turn by 4 degrees per timer unit in opposite directions: 4 * 100 = 400.
    EXPECT_EQ(calls[0].angle, -400);
    EXPECT_EQ(calls[1].angle, 400);
    EXPECT_EQ(calls[0].a, 160);
    EXPECT_EQ(calls[1].a, 160);

    std::vector<int> timers;
    for (int i = 0; i < 4; i++) {
        back.update();
        timers.push_back(back.timer);
    }
    // Each step is timer * 97 / 100 with the fraction dropped: 97 * 97 / 100 = 94.09 gives 94,
    // then 91.18 gives 91.
    EXPECT_EQ(timers, (std::vector<int>{97, 94, 91, 88}));
    back.setMode(Back::TWIST, 100);
    // Dropping the fraction takes off at least 1 per update, so the timer really reaches 0 and the
    // mode ends. A fractional timer would only creep toward it.
    EXPECT_EQ(updatesUntilStill(1000), 60);

    // x97 in 64 bits: a huge timer shrinks instead of overflowing.
    back.setMode(Back::TWIST, INT_MAX);
    back.update();
    EXPECT_EQ(back.timer, 2083059137);
    calls = drawn();
    EXPECT_FLOAT_EQ(calls[1].angle, 4.0f * 2083059137.0f);
}

TEST_F(BackTest, DimFadesToHalfAndStaysWithARareFlash) {
    back.setMode(Back::DIM, 127);
    EXPECT_EQ(drawn()[0].a, 255);
    back.update();
    // The alpha is 128 plus the timer, at most 255: 127 gives 255 and 126 gives 254.
    EXPECT_EQ(drawn()[0].a, 254);
    for (int i = 1; i < 127; i++) back.update();
    EXPECT_EQ(back.timer, 0);
    int flashes = 0;
    for (int i = 0; i < 3000; i++) {
        back.update();
        const int a = drawn()[0].a;
        ASSERT_TRUE(a == 128 || a == 192) << a;
        flashes += a == 192 ? 1 : 0;
    }
    // Unlike the countdown modes, this one stays on after its timer has reached 0.
    EXPECT_EQ(back.mode, Back::DIM);
    EXPECT_GT(flashes, 10);
    EXPECT_LT(flashes, 60);

    // Adding 128 to this timer would overflow an int, yet the alpha must still come out as 255.
    back.setMode(Back::DIM, INT_MAX);
    EXPECT_EQ(drawn()[0].a, 255);
}

TEST_F(BackTest, JitterShiftsEachRowByItsOwnAmount) {
    back.setMode(Back::JITTER, 8);
    auto calls = drawn();
    ASSERT_EQ(calls.size(), 480u);
    int lo = 100, hi = -100;
    for (int y = 0; y < 480; y++) {
        EXPECT_EQ(calls[y].srcY, y);
        EXPECT_EQ(calls[y].y, y);
        EXPECT_EQ(calls[y].srcH, 1);
        EXPECT_EQ(calls[y].srcW, 640);
        lo = std::min(lo, static_cast<int>(calls[y].x));
        hi = std::max(hi, static_cast<int>(calls[y].x));
    }
    // A timer of 8 allows shifts from -8 to 7, the upper end being left out. With 480 rows over 16
    // values, both ends turn up.
    EXPECT_EQ(lo, -8);
    EXPECT_EQ(hi, 7);

    for (int i = 0; i < 7; i++) back.update();
    EXPECT_EQ(back.timer, 1);
    for (const auto& c : drawn()) EXPECT_TRUE(c.x == -1 || c.x == 0) << c.x;
    back.update();
    EXPECT_EQ(back.mode, Back::STILL);
}

TEST_F(BackTest, WaveSwingsNeighbouringRowsApartInABlueTint) {
    back.setMode(Back::WAVE, 60);
    auto calls = drawn();
    ASSERT_EQ(calls.size(), 480u);
    for (int y : {0, 1, 2, 7, 100, 479}) {
        int a = 12 * 60 + 12 * y;  // t = 1
        if (y % 2 == 0) a = -a;
        // Even rows take the negated angle, which sends neighbours opposite ways. Row 1 has 732
        // degrees, the same as 12, and moves by 24; row 2 has -744, the same as -24, and moves by
        // -48.
        EXPECT_EQ(calls[y].x, Tarn_truncInt(Tarn_sinDeg(static_cast<float>(a)) * 120)) << y;
        EXPECT_EQ(calls[y].r, 127);
        EXPECT_EQ(calls[y].g, 127);
        EXPECT_EQ(calls[y].b, 255);
        EXPECT_EQ(calls[y].srcY, y);
    }

    back.setMode(Back::WAVE, 15);  // t = 0.25
    calls = drawn();
    // Red and green lose 128 * t, here 32, and blue stays full.
    EXPECT_EQ(calls[0].r, 255 - 32);
    const int a3 = 12 * 15 + Tarn_truncInt(12.0f * 3 * 0.25f);
    EXPECT_EQ(calls[3].x, Tarn_truncInt(Tarn_sinDeg(static_cast<float>(a3)) * 120));

    // No wave length set: t = 0, every row in the same phase, untinted.
    GH::MAIN_SUICIDE_TIMER = 0;
    // The timer is still 15, so the common phase of 12 * 15 = 180 degrees remains, and only the
    // row term and the tint drop out.
    calls = drawn();
    EXPECT_EQ(calls[0].r, 255);
    EXPECT_EQ(calls[1].x, Tarn_truncInt(Tarn_sinDeg(180) * 120));
    EXPECT_EQ(calls[2].x, Tarn_truncInt(Tarn_sinDeg(-180) * 120));
}

TEST_F(BackTest, AnUnknownModeChangesNothing) {
    back.setMode(Back::TWIST, 50);
    back.setMode(9, 10);
    back.setMode(-1, 10);
    EXPECT_EQ(back.mode, Back::TWIST);
    // The timer has to survive too: taking over the 10 from a refused call would cut the running
    // twist short.
    EXPECT_EQ(back.timer, 50);
}

}  // namespace
