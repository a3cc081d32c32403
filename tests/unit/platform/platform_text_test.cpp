// SPDX-License-Identifier: MIT
// Bitmap text layout: glyph cells, the truncated advance, skipped and
// unknown bytes, the digit font and the frame counter position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/scenedispatch.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "platform/tarn_text.h"

namespace {

using headless::DrawCall;
using headless::DrawKind;

// Draws text through the platform calls and reads the headless backend's records back, so
// position, size and sheet cell of each glyph can be checked without a window. Set-up resets the
// backend, loads the font and starts recording last, which keeps the records to what a test draws
// itself. Tests that draw several texts clear the records in between, because glyphs() returns
// everything recorded since the last clearing. The digit font is a separate texture that a test
// must add itself.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        Tarn_loadFont();
        headless::setRecording(true);
    }
    void TearDown() override { headless::setRecording(false); }
    static std::vector<DrawCall> glyphs() {
        std::vector<DrawCall> out;
        for (const DrawCall& c : headless::drawCalls())
            if (c.kind == DrawKind::Glyph) out.push_back(c);
        return out;
    }
};

// Digits take 0 to 9, capitals start at 10, small letters at 36 (10 + 26) and punctuation at 62
// (36 + 26). The result -1 means no glyph; it does not say whether the byte still takes up room,
// which differs between a comma and 0xE9 when drawn.
TEST_F(TextTest, CharacterTable) {
    EXPECT_EQ(tarn::fontGlyph('0'), 0);
    EXPECT_EQ(tarn::fontGlyph('A'), 10);
    EXPECT_EQ(tarn::fontGlyph('a'), 36);
    EXPECT_EQ(tarn::fontGlyph('.'), 62);
    EXPECT_EQ(tarn::fontGlyph('\''), 71);
    EXPECT_EQ(tarn::fontGlyph('"'), 72);
    EXPECT_EQ(tarn::fontGlyph('!'), 73);
    EXPECT_EQ(tarn::fontGlyph(':'), 82);
    EXPECT_EQ(tarn::fontGlyph(' '), -1);
    EXPECT_EQ(tarn::fontGlyph(','), -1);
    EXPECT_EQ(tarn::fontGlyph(0xE9), -1);
    EXPECT_EQ(tarn::fontGlyph(0xFF), -1);
}

TEST_F(TextTest, TwoLettersAtScaleOne) {
    Tarn_drawText("AB", 0, 0, 1, 255, 255, 255, 255);
    auto g = glyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].glyph, 10);
    EXPECT_FLOAT_EQ(g[0].x, 0);
    EXPECT_FLOAT_EQ(g[0].w, 32);
    EXPECT_FLOAT_EQ(g[0].h, 48);
    EXPECT_EQ(g[1].glyph, 11);
    EXPECT_FLOAT_EQ(g[1].x, 32);
    // Cell of glyph 11: column 11, row 0 of the sheet.
    EXPECT_EQ(g[1].srcX, 11 * 32);
    EXPECT_EQ(g[1].srcY, 0);
}

TEST_F(TextTest, AdvanceIsTruncatedScaleTimes32) {
    struct Case {
        float scale;
        int advance;
        float w, h;
    };
    // Only the step to the next glyph is cut to a whole number. At 0.7 the step is 22, from 22.4,
    // while the glyph keeps its width of 22.4 and height of 33.6, so neighbours overlap slightly.
    const Case cases[] = {{0.5f, 16, 16, 24}, {0.7f, 22, 22.4f, 33.6f}, {2, 64, 64, 96}};
    for (const Case& c : cases) {
        headless::clearRecords();
        Tarn_drawText("11", 10, 5, c.scale, 255, 255, 255, 255);
        auto g = glyphs();
        ASSERT_EQ(g.size(), 2u);
        EXPECT_FLOAT_EQ(g[1].x - g[0].x, static_cast<float>(c.advance)) << c.scale;
        EXPECT_FLOAT_EQ(g[0].w, c.w);
        EXPECT_FLOAT_EQ(g[0].h, c.h);
        EXPECT_FLOAT_EQ(g[0].y, 5);
    }
}

TEST_F(TextTest, UnknownBytesAdvanceAndHighBytesAreSkipped) {
    struct Case {
        std::string text;
        std::vector<float> xs;
    };
    // A space, comma or line feed takes one 32-pixel step without drawing, which puts the "b" at
    // 64; a line feed starts no new line. The literal with \xE9 is split because "b" is a hex
    // digit and would be read as part of the escape.
    const Case cases[] = {
        {"a b", {0, 64}},
        {"a,b", {0, 64}},
        {"a\nb", {0, 64}},
        {"a\xE9"
         "b",
         {0, 32}},  // no glyph and no advance
        {"\xFF\x80z", {0}},
        {"", {}},
    };
    for (const Case& c : cases) {
        headless::clearRecords();
        Tarn_drawText(c.text.c_str(), 0, 0, 1, 255, 255, 255, 255);
        auto g = glyphs();
        ASSERT_EQ(g.size(), c.xs.size()) << c.text;
        for (size_t i = 0; i < g.size(); ++i) EXPECT_FLOAT_EQ(g[i].x, c.xs[i]) << c.text;
    }
}

TEST_F(TextTest, SheetRowsAndScreenOffset) {
    Tarn_setScreenOffset(3, -4);
    Tarn_drawText(":", 100, 200, 1, 1, 2, 3, 4);
    auto g = glyphs();
    ASSERT_EQ(g.size(), 1u);
    // The sheet has 16 cells to a row, each 32 x 48. Glyph 82 sits in column 2 of row 5, so its
    // source corner is (64, 240).
    EXPECT_EQ(g[0].srcX, (82 % 16) * 32);
    EXPECT_EQ(g[0].srcY, (82 / 16) * 48);
    // The screen offset is added to the text position: 100 + 3 and 200 - 4.
    EXPECT_FLOAT_EQ(g[0].x, 103);
    EXPECT_FLOAT_EQ(g[0].y, 196);
    EXPECT_EQ(g[0].key, "font");
    EXPECT_EQ(g[0].a, 4);
}

TEST_F(TextTest, DrawTextfFormatsItsArguments) {
    Tarn_drawTextf(0, 0, 1, 255, 255, 255, 255, "%d%s", 42, "%n");
    // If the finished text were used as a format a second time, its %n would make the formatter
    // write through an argument that was never passed.
    auto g = glyphs();
    // The argument is data: "42%n" is drawn as four glyphs.
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[2].glyph, tarn::fontGlyph('%'));
    EXPECT_EQ(g[3].glyph, tarn::fontGlyph('n'));
}

TEST_F(TextTest, FpsCounterPosition) {
    // An x of -1 picks the counter's own place near the lower left, at (5, 454), and the y of 0 is
    // not used. The glyph width of 16 corresponds to scale 0.5.
    Tarn_drawFps(-1, 0);
    auto g = glyphs();
    ASSERT_FALSE(g.empty());
    EXPECT_FLOAT_EQ(g[0].x, 5);
    EXPECT_FLOAT_EQ(g[0].y, 480 - 26);
    EXPECT_FLOAT_EQ(g[0].w, 16);
    EXPECT_EQ(g[0].glyph, tarn::fontGlyph('F'));
    EXPECT_EQ(g[0].blend, BLEND_ALPHA);
    headless::clearRecords();
    Tarn_drawFps(280, 448);
    EXPECT_FLOAT_EQ(glyphs()[0].x, 280);
    EXPECT_FLOAT_EQ(glyphs()[0].y, 448);
    EXPECT_EQ(glyphs().size(), 5u);  // "FPS:0"
}

TEST_F(TextTest, NumberTextCentresEachGlyph12Apart) {
    // 132 pixels hold eleven cells of 12: the digits 0 to 9, then the colon in cell 10.
    headless::addTexture("font2", 132, 15);
    drawNumberText("12:34", 100, 50, 255, 255, 255, 255);
    const auto& calls = headless::drawCalls();
    ASSERT_EQ(calls.size(), 5u);
    const int cells[] = {1, 2, 10, 3, 4};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(calls[i].key, "font2");
        EXPECT_FLOAT_EQ(calls[i].x + calls[i].w / 2, 100 + 12.0f * i);
        EXPECT_FLOAT_EQ(calls[i].y + calls[i].h / 2, 50);
        EXPECT_EQ(calls[i].srcX, 12 * cells[i]);
        EXPECT_EQ(calls[i].srcW, 12);
        EXPECT_EQ(calls[i].srcH, 15);
    }
    headless::clearRecords();
    drawNumberText("1 x2", 0, 0, 255, 255, 255, 255);
    ASSERT_EQ(headless::drawCalls().size(), 2u);
    // Space and "x" have no cell but still take their step, so the "2" at index 3 is centred at 3
    // * 12 = 36.
    EXPECT_FLOAT_EQ(headless::drawCalls()[1].x + 6, 36);
}

TEST_F(TextTest, NumberTextWithoutFont2Raises) {
    headless::reset();
    try {
        drawNumberText("1", 0, 0, 255, 255, 255, 255);
        FAIL();
    } catch (const TarnError& e) {
        EXPECT_STREQ(e.what(), "Tarn_drawTexture: Has not exist key: font2");
    }
    // The missing texture is noticed only when a glyph is drawn, and a space never gets that far.
    drawNumberText(" ", 0, 0, 255, 255, 255, 255);  // nothing drawn, nothing raised
}

}  // namespace
