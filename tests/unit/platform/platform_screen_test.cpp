// SPDX-License-Identifier: MIT
// Where the picture goes on a desktop: the window scale with its margin, the
// full-screen fit (whole numbers from 2 up, else the aspect-keeping factor)
// and the pointer's way back from window to game pixels.
#include <gtest/gtest.h>

#include "platform/tarn_screen.h"

namespace {

TEST(ScreenFit, WindowTakesTheLargestWholeScaleThatLeavesTheMargin) {
    struct Case {
        int deskW, deskH, scale;
    } cases[] = {
        {1920, 1080, 2},  // 1280 x 960 leaves 120 rows for panels
        {1280, 1024, 1},  // 2 x would touch both edges
        {1024, 768, 1},  {1344, 1056, 2}, {1343, 1056, 1}, {1344, 1055, 1}, {2560, 1440, 2},
        {3840, 2160, 4}, {640, 480, 1},   {320, 200, 1},   {0, 0, 1},  // SDL too old to tell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deskW << "x" << c.deskH);
        const tarn::PictureFit fit = tarn::windowFit(c.deskW, c.deskH, 640, 480);
        EXPECT_EQ(fit.windowW, 640 * c.scale);
        EXPECT_EQ(fit.windowH, 480 * c.scale);
        EXPECT_EQ(fit.x, 0);
        EXPECT_EQ(fit.y, 0);
        EXPECT_EQ(fit.w, fit.windowW);
        EXPECT_FLOAT_EQ(fit.scale, static_cast<float>(c.scale));
    }
}

TEST(ScreenFit, FullScreenIsTheDesktopWithThePictureCentredOnBlack) {
    struct Case {
        int deskW, deskH, x, y, w, h;
        float scale;
    } cases[] = {
        {1920, 1080, 320, 60, 1280, 960, 2.0f},  // covers 960 of 1080 rows: 2 x, not 2.25 x
        {3840, 2160, 640, 120, 2560, 1920, 4.0f}, {1280, 1024, 0, 32, 1280, 960, 2.0f},
        {1024, 768, 0, 0, 1024, 768, 1.6f},    // no whole factor >= 2: aspect kept
        {1366, 768, 171, 0, 1024, 768, 1.6f},  // wide: the height decides
        {800, 1000, 0, 200, 800, 600, 1.25f},  // tall: the width decides
        {640, 480, 0, 0, 640, 480, 1.0f},         {320, 240, 0, 0, 320, 240, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deskW << "x" << c.deskH);
        const tarn::PictureFit fit = tarn::fullScreenFit(c.deskW, c.deskH, 640, 480);
        EXPECT_EQ(fit.windowW, c.deskW) << "the desktop's own mode";
        EXPECT_EQ(fit.windowH, c.deskH);
        EXPECT_EQ(fit.x, c.x);
        EXPECT_EQ(fit.y, c.y);
        EXPECT_EQ(fit.w, c.w);
        EXPECT_EQ(fit.h, c.h);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
    }
    const tarn::PictureFit unknown = tarn::fullScreenFit(0, 0, 640, 480);
    EXPECT_EQ(unknown.windowW, 640);
    EXPECT_EQ(unknown.windowH, 480);
    EXPECT_FLOAT_EQ(unknown.scale, 1.0f);
}

TEST(ScreenFit, WindowPixelsMapBackToGamePixelsClampedToThePicture) {
    struct Case {
        int pos, start;
        float scale;
        int game;
    } cases[] = {
        {320, 320, 2.0f, 0}, {321, 320, 2.0f, 0}, {322, 320, 2.0f, 1},    {1599, 320, 2.0f, 639},
        {319, 320, 2.0f, 0}, {0, 320, 2.0f, 0},   {1600, 320, 2.0f, 639}, {1919, 320, 2.0f, 639},
        {0, 0, 1.6f, 0},     {1, 0, 1.6f, 0},     {2, 0, 1.6f, 1},        {1023, 0, 1.6f, 639},
        {100, 0, 1.0f, 100}, {-5, 0, 1.0f, 0},    {5, 0, 0.5f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << " from " << c.start << " at " << c.scale);
        EXPECT_EQ(tarn::windowToGame(c.pos, c.start, c.scale, 640), c.game);
    }
}

}  // namespace
