// SPDX-License-Identifier: MIT
// The end-of-frame step: the wait arithmetic on the simulated clock, the
// hotkeys, the quit request and the frame counter.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "platform/tarn_frame.h"

namespace {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        headless::advanceTicks(1000);
        Tarn_waitFrame(16);  // the first call starts counting from now
    }
    // Sleeps of one Tarn_waitFrame after ms spent outside it.
    int sleepsAfter(uint32_t ms, int interval = 16) {
        headless::advanceTicks(ms);
        int before = headless::sleepCount();
        Tarn_waitFrame(interval);
        return headless::sleepCount() - before;
    }
};

TEST(WaitArithmetic, RemainingIsUnsignedAndBounded) {
    EXPECT_EQ(tarn::remainingMs(1000, 16, 1005), 11u);
    EXPECT_EQ(tarn::remainingMs(1000, 16, 1030), 0xFFFFFFF2u);  // deadline passed: wraps
    EXPECT_EQ(tarn::remainingMs(0xFFFFFFF0u, 32, 0x8u), 8u);    // across the tick wrap
    EXPECT_FALSE(tarn::keepWaiting(0));
    EXPECT_TRUE(tarn::keepWaiting(1));
    EXPECT_TRUE(tarn::keepWaiting(9999));
    EXPECT_FALSE(tarn::keepWaiting(10000));
    EXPECT_FALSE(tarn::keepWaiting(0xFFFFFFF2u));
}

TEST_F(FrameTest, SleepsOutTheRestOfTheInterval) {
    EXPECT_EQ(sleepsAfter(5), 11);
    EXPECT_EQ(sleepsAfter(0), 16);
    EXPECT_EQ(sleepsAfter(16), 0);
}

TEST_F(FrameTest, LateFrameIsNotMadeUp) {
    EXPECT_EQ(sleepsAfter(30), 0);
    uint32_t endOfLate = headless::ticks();
    // The next deadline counts from the end of the late wait.
    EXPECT_EQ(sleepsAfter(4), 12);
    EXPECT_EQ(headless::ticks(), endOfLate + 16);
}

TEST_F(FrameTest, FarDeadlineDoesNotWait) {
    EXPECT_EQ(sleepsAfter(0, 20000), 0);
    EXPECT_EQ(sleepsAfter(0, 10000), 0);
    EXPECT_EQ(sleepsAfter(0, 9999), 9999);
    EXPECT_EQ(sleepsAfter(0, 66), 66);
}

TEST_F(FrameTest, EscapeHeldAndWindowCloseRaiseTheQuit) {
    headless::setKey(TARN_KEY_ESCAPE, true);
    EXPECT_THROW(Tarn_waitFrame(16), TarnQuit);
    // Held, not only pushed: the next frame quits again.
    try {
        Tarn_waitFrame(16);
        FAIL() << "no quit";
    } catch (const TarnError& e) {
        EXPECT_STREQ(e.what(), "dTarn system quit.");
    }
    headless::setKey(TARN_KEY_ESCAPE, false);
    Tarn_waitFrame(16);
    headless::requestQuit();
    EXPECT_THROW(Tarn_waitFrame(16), TarnQuit);
    EXPECT_NO_THROW(Tarn_waitFrame(16)) << "the close event was consumed";
}

TEST_F(FrameTest, HotkeysActOnPushOnly) {
    headless::setKey(TARN_KEY_F12, true);
    headless::setKey(TARN_KEY_F10, true);
    headless::setKey(TARN_KEY_F5, true);
    for (int i = 0; i < 3; ++i) Tarn_waitFrame(16);
    EXPECT_EQ(headless::screenShotCount(), 1);
    EXPECT_FALSE(headless::cursorShown());
    EXPECT_EQ(headless::iconifyCount(), 1);
    headless::setKey(TARN_KEY_F12, false);
    headless::setKey(TARN_KEY_F10, false);
    Tarn_waitFrame(16);
    headless::setKey(TARN_KEY_F12, true);
    headless::setKey(TARN_KEY_F10, true);
    Tarn_waitFrame(16);
    EXPECT_EQ(headless::screenShotCount(), 2);
    EXPECT_TRUE(headless::cursorShown());
}

TEST_F(FrameTest, FpsIsTheFrameCountOfTheLastWholeSecond) {
    headless::reset();
    headless::advanceTicks(500);
    // Frames of 16 ms from 500 ms: the running second changes at the frame
    // ending at 1012 (32 frames so far), then at 2004 (62 more).
    for (int i = 0; i < 32; ++i) Tarn_waitFrame(16);
    EXPECT_EQ(headless::ticks(), 1012u);
    EXPECT_EQ(Tarn_getFps(), 32);
    for (int i = 0; i < 61; ++i) Tarn_waitFrame(16);
    EXPECT_EQ(Tarn_getFps(), 32) << "still the previous second at " << headless::ticks();
    Tarn_waitFrame(16);
    EXPECT_EQ(headless::ticks(), 2004u);
    EXPECT_EQ(Tarn_getFps(), 62);
}

}  // namespace
