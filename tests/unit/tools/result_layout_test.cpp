// SPDX-License-Identifier: MIT
// The result screen's texts at their widest against the generated backdrop:
// every lit pixel of every glyph the scene draws lies inside its own panel,
// clear of the rim by a margin, on the panel's art and not on the backdrop.
#include "tools/screenart/result_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "tests/support/bmp_image.h"
#include "tests/support/game_folder.h"

namespace {

namespace layout = screenart::result_layout;
using bmp_image::Image;
using bmp_image::readResource;

// Room left between a glyph's pixels and its panel's rim, in pixels.
constexpr double kMargin = 2;

// The texts of one row and what holds them.
enum class Part { Letter, Count, Score, Total };

struct Lit {
    Part part;
    int row;
};

Lit classify(const headless::DrawCall& c) {
    if (c.kind == headless::DrawKind::Glyph && c.y >= 420) return {Part::Total, -1};
    const int row = static_cast<int>(std::floor((c.y + 1 - layout::rowY(0)) / 44));
    if (c.key == "font2") return {Part::Count, row};
    return {c.x < 450 ? Part::Letter : Part::Score, row};
}

// Why the pixel centre (x, y) of that part is out of place, or "" when it is
// where it belongs.
std::string misplaced(const Lit& lit, double x, double y) {
    switch (lit.part) {
        case Part::Letter:
            return layout::letterWell(lit.row).holds(x, y, kMargin) ? "" : "outside its well";
        case Part::Count:
            return layout::countWell(lit.row).holds(x, y, kMargin) ? "" : "outside its well";
        case Part::Total:
            return layout::kTotal.holds(x, y, kMargin) ? "" : "outside the total's panel";
        case Part::Score:
            if (!layout::kTable.holds(x, y, kMargin)) return "outside the table";
            for (int i = 0; i < layout::kRows; ++i) {
                if (layout::letterWell(i).touches(x, y, kMargin) ||
                    layout::countWell(i).touches(x, y, kMargin)) {
                    return "on a well of row " + std::to_string(i);
                }
            }
            return "";
    }
    return "";
}

TEST(ResultLayout, EveryTextAtItsWidestSitsInsideItsPanel) {
    const Image font = readResource("font/font.bmp");
    const Image digits = readResource("image/font2.bmp");
    const Image art = readResource("image/result.bmp");
    ASSERT_TRUE(font.ok) << font.error;
    ASSERT_TRUE(digits.ok) << digits.error;
    ASSERT_TRUE(art.ok) << art.error;

    runner::GameFolder folder("result_layout");
    folder.writeStage(EASY, "LIMIT(120)\nwhile true do coroutine.yield() end\n");
    runner::HeadlessRunner run(folder, 7);
    difficulty = EASY;
    goToGame();
    ASSERT_TRUE(run.runUntil([&] { return run.main().state == SceneMain::Play; }, 40));
    SceneMain& m = run.main();

    // The widest texts: ten figures for a count (an int), two-figure clock
    // parts, six-figure scores and eight for the total. Each score in turn
    // gives one of the five letters.
    shotCount = chainMax = missileCount = moveCount = damageCount = 1888888888;
    limitMinutes = limitSeconds = 88;
    limitMillis = 888;
    m.playTime = 88 * 3600 + 58 * 60 + 59;  // 88:58:983
    m.totalScore = 88888888;
    headless::setRecording(true);
    int checked = 0;
    for (int score : {888888, 8888, 5888, 3888, 888}) {
        SCOPED_TRACE("scores " + std::to_string(score));
        m.shotScore = m.chainScore = m.missileScore = m.moveScore = score;
        m.limitScore = m.timeScore = m.damageScore = score;
        headless::clearRecords();
        m.drawResult(1.0f);
        int texts[4] = {};
        for (const headless::DrawCall& c : headless::drawCalls()) {
            const bool glyph = c.kind == headless::DrawKind::Glyph;
            if (!glyph && c.key != "font2") continue;
            const Image& sheet = glyph ? font : digits;
            const Lit lit = classify(c);
            texts[static_cast<int>(lit.part)] += 1;
            // The pixels whose centres the quad covers, sampled as the
            // renderer samples the sheet (nearest texel).
            for (int py = static_cast<int>(std::floor(c.y)); py < c.y + c.h; ++py) {
                for (int px = static_cast<int>(std::floor(c.x)); px < c.x + c.w; ++px) {
                    const double cx = px + 0.5, cy = py + 0.5;
                    if (cx < c.x || cy < c.y || cx >= c.x + c.w || cy >= c.y + c.h) continue;
                    const int tx = c.srcX + static_cast<int>((cx - c.x) / c.w * c.srcW);
                    const int ty = c.srcY + static_cast<int>((cy - c.y) / c.h * c.srcH);
                    if (sheet.at(tx, ty) == sheet.at(0, 0)) continue;
                    checked += 1;
                    // Besides its place in the layout, the pixel must lie on
                    // a panel, not on the backdrop that shows at the screen's
                    // left edge on the same line.
                    std::string why = misplaced(lit, cx, cy);
                    if (why.empty() && art.at(px, py) == art.at(2, py)) why = "on the backdrop";
                    if (!why.empty()) {
                        ADD_FAILURE() << "pixel (" << px << ", " << py << ") of the glyph at ("
                                      << c.x << ", " << c.y << ") lies " << why;
                        return;
                    }
                }
            }
        }
        // Seven letters, seven scores, five counts of ten figures and two
        // clocks of nine characters, and the total.
        EXPECT_EQ(texts[static_cast<int>(Part::Letter)], 7);
        EXPECT_EQ(texts[static_cast<int>(Part::Score)],
                  7 * static_cast<int>(std::to_string(score).size()));
        EXPECT_EQ(texts[static_cast<int>(Part::Count)], 5 * 10 + 2 * 9);
        EXPECT_EQ(texts[static_cast<int>(Part::Total)], 8);
    }
    EXPECT_GT(checked, 5000);
}

}  // namespace
