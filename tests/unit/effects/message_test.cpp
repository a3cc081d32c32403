// SPDX-License-Identifier: MIT
// The comment figure: slide timings, what replaces what, and which cells
// and texts each kind draws.
#include "game/effects/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "platform/tarn_text.h"
#include "settings/sysinfo.h"

namespace {

// Drives one Message through its show calls and update(), and checks both its fields and what
// draw() hands to the headless platform. Each test starts from a fixed random seed, a screen
// height of 480 and a reset message, so positions and random picks repeat from run to run. drawn()
// records a single draw, and cells() and textOf() split that record into texture cells and
// readable text. TearDown turns the recording off again for the tests that follow.
class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        headless::addTexture("tama", 256, 256);
        Tarn_seedRandom(7);
        GH::HEIGHT = 480;
        message.reset();
    }
    void TearDown() override { headless::setRecording(false); }

    // Clears the record before drawing, so the result holds this one draw and nothing from earlier
    // calls.
    std::vector<headless::DrawCall> drawn() {
        headless::setRecording(true);
        headless::clearRecords();
        message.draw();
        return headless::drawCalls();
    }

    // Keeps the draw order, which lets the tests take cell 0 as the face and cell 1 as the plate
    // or icon drawn after it.
    static std::vector<headless::DrawCall> cells(const std::vector<headless::DrawCall>& calls) {
        std::vector<headless::DrawCall> out;
        for (const auto& c : calls) {
            if (c.kind == headless::DrawKind::Texture) out.push_back(c);
        }
        return out;
    }

    static std::string textOf(const std::vector<headless::DrawCall>& calls) {
        std::string s;
        for (const auto& c : calls) {
            if (c.kind == headless::DrawKind::Glyph) s += tarn::kFontTable[c.glyph];
        }
        return s;
    }

    Message message;
};

// The way in is 4 pixels a frame on each axis: 15 * 4 = 60 takes (-64, 480) to (-4, 420). The way
// out is 8 a frame: 12 * 8 = 96 takes x to -100 and y to 516. path[i] is the place after update i
// + 1, so index 14 is the fifteenth frame.
TEST_F(MessageTest, SlidesInRestsAndSlidesOut) {
    message.showChain(4);
    EXPECT_EQ(message.x, -64);
    EXPECT_EQ(message.y, 480);
    std::vector<std::pair<float, float>> path;
    for (int i = 0; i < 60; i++) {
        message.update();
        path.emplace_back(message.x, message.y);
        if (i < 59) {
            EXPECT_EQ(message.kind, Message::CHAIN) << i;
        }
    }
    EXPECT_EQ(message.kind, Message::NONE);
    EXPECT_EQ(path[14], (std::pair<float, float>{-4, 420}));           // in after 15 frames
    for (int i = 14; i <= 47; i++) EXPECT_EQ(path[i], path[14]) << i;  // 33 frames at rest
    EXPECT_EQ(path[48], (std::pair<float, float>{-12, 428}));
    EXPECT_EQ(path[59], (std::pair<float, float>{-100, 516}));  // out after 12 more
}

TEST_F(MessageTest, ChainShowsTheMultiplierAndItsFace) {
    message.showChain(15);
    auto calls = drawn();
    auto c = cells(calls);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].srcX, 192);  // small face
    EXPECT_EQ(c[1].srcX, 128);  // number plate
    EXPECT_EQ(c[1].srcY, 0);
    EXPECT_EQ(c[1].y, 480 - 48);
    EXPECT_EQ(textOf(calls), "x15");

    message.showChain(16);
    calls = drawn();
    c = cells(calls);
    EXPECT_EQ(c[0].srcX, 128);  // big face
    EXPECT_EQ(c[0].srcW, 128);
    EXPECT_EQ(textOf(calls), "x16");
    for (const auto& g : calls) {
        if (g.kind != headless::DrawKind::Glyph) continue;
        EXPECT_EQ(g.y, 480 - 38);
        EXPECT_EQ(g.r, 255);
        EXPECT_EQ(g.g, 255);
    }
}

// Each limit is tested from both sides: 31 and 32 for chains, 99 and 100 for counts. One in three
// of 300 showings is about 100, and the bounds of 60 and 140 leave room for chance.
TEST_F(MessageTest, BigChainsAndCountsShowTheSpecialPlateInAboutOneOfThree) {
    struct Case {
        bool count;
        int n;
        bool canBeSpecial;
    };
    for (const Case& k : {Case{false, 31, false}, Case{false, 32, true}, Case{true, 99, false},
                          Case{true, 100, true}}) {
        int special = 0;
        for (int i = 0; i < 300; i++) {
            k.count ? message.showCount(k.n) : message.showChain(k.n);
            special += message.special;
            auto c = cells(drawn());
            ASSERT_EQ(c.size(), 2u);
            // Special plate at (128, 64), number plate at (128, 0).
            EXPECT_EQ(c[1].srcY, message.special ? 64 : 0);
        }
        if (k.canBeSpecial) {
            EXPECT_GT(special, 60) << k.n;
            EXPECT_LT(special, 140) << k.n;
        } else {
            EXPECT_EQ(special, 0) << k.n;
        }
    }
}

TEST_F(MessageTest, CountReplacesAnIdleCommentAndChatterWaitsItsTurn) {
    message.chatter();
    EXPECT_GE(message.kind, Message::CHAT1);
    // Twenty updates move the idle comment on, so the x of -64 and the timer of 60 below must come
    // from showCount().
    for (int i = 0; i < 20; i++) message.update();

    message.showCount(5);
    EXPECT_EQ(message.kind, Message::COUNT);
    EXPECT_EQ(message.timer, 60);
    EXPECT_EQ(message.x, -64);
    auto calls = drawn();
    EXPECT_EQ(textOf(calls), "5");
    for (const auto& g : calls) {
        if (g.kind == headless::DrawKind::Glyph) {
            EXPECT_EQ(g.r, 160);
        }
    }

    message.chatter();
    EXPECT_EQ(message.kind, Message::COUNT);
    EXPECT_EQ(message.timer, 60);
}

TEST_F(MessageTest, IdleCommentsComeByThemselvesAndDrawTheirCells) {
    int showings = 0;
    std::vector<int> kindsSeen(9, 0);
    for (int frame = 0; frame < 120000; frame++) {
        const int before = message.kind;
        message.update();
        // Only the step from no comment to a comment counts, so one showing is not counted again
        // in each of its frames.
        if (before == Message::NONE && message.kind != Message::NONE) {
            showings++;
            ASSERT_GE(message.kind, 3);
            ASSERT_LE(message.kind, 8);
            kindsSeen[message.kind]++;
        }
    }
    EXPECT_GT(showings, 8);  // about 20 expected
    EXPECT_LT(showings, 40);

    // Comments with an icon turn it by 6 degrees per frame of the timer.
    message.reset();
    // chatter() picks the kind itself; kind and timer are then overwritten so that the cells and
    // the angle are known.
    message.chatter();
    message.kind = Message::ICON1 + 2;  // icon 3
    message.timer = 61;
    auto c = cells(drawn());
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].srcX, 192);
    EXPECT_EQ(c[1].srcX, 0);
    EXPECT_EQ(c[1].srcY, 0);
    EXPECT_EQ(c[1].x, message.x + 64);
    // 61 * 6 = 366 is past a full turn, so the drawn angle has to wrap to 6.
    EXPECT_EQ(c[1].angle, (61 * 6) % 360);

    message.kind = Message::CHAT2;
    c = cells(drawn());
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].srcY, 128);
    EXPECT_EQ(c[1].srcX, 0);

    message.reset();
    EXPECT_TRUE(drawn().empty());
}

}  // namespace
