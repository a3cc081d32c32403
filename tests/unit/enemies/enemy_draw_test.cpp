// SPDX-License-Identifier: MIT
// Enemy drawing: sprite cells, state tints, mirroring (with the sign of the
// remainder for negative counters), the blinking appearance, item marks, the
// multiplier label, the shield glow and rings, and the hit-point bar or text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/enemy_fixture.h"

namespace {

using headless::DrawCall;
using headless::DrawKind;

// Each test draws an enemy into the recorder of the headless platform and inspects the recorded
// calls, which stand in drawing order. The helpers narrow them down by kind and texture key.
class EnemyDrawTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The base set-up runs first; recording is switched on after it and stays on for the whole
        // test.
        headless::setRecording(true);
    }

    static std::vector<DrawCall> drawn(Enemy& e) {
        // Clearing first means that the result holds the calls of this one draw(). It is returned
        // by value, so it outlives the next clear.
        headless::clearRecords();
        e.draw();
        return headless::drawCalls();
    }

    // Keeps the order of the calls, so an index into the result is a position in the drawing
    // order. Without a key, calls with every key pass.
    static std::vector<DrawCall> only(const std::vector<DrawCall>& calls, DrawKind kind,
                                      const char* key = nullptr) {
        std::vector<DrawCall> out;
        for (const auto& c : calls) {
            if (c.kind == kind && (key == nullptr || c.key == key)) out.push_back(c);
        }
        return out;
    }

    // The sprite call: the first texture call.
    static DrawCall sprite(Enemy& e) {
        auto t = only(drawn(e), DrawKind::Texture);
        EXPECT_FALSE(t.empty());
        // EXPECT does not leave the function, so an empty list has to be handled here; a default
        // DrawCall lets the caller's checks fail without reading past the end.
        return t.empty() ? DrawCall{} : t[0];
    }
};

TEST_F(EnemyDrawTest, EachKindDrawsItsCellAtTwiceItsSize) {
    struct Case {
        int kind;
        const char* key;
        int srcX, srcY, srcW, srcH;
    } cases[] = {
        {1, "enemy", 0, 0, 128, 128},     {2, "enemy", 128, 0, 128, 128},
        {3, "enemy", 0, 128, 128, 128},   {4, "enemy", 128, 128, 128, 128},
        {5, "enemy", 386, 0, 128, 128},   {6, "enemy", 256, 128, 128, 128},
        {15, "enemy", 0, 0, 128, 128},    {16, "enemy2", 0, 0, 256, 256},
        {17, "enemy2", 256, 0, 256, 256}, {18, "enemy2", 0, 256, 256, 256},
    };
    for (const auto& c : cases) {
        clearPools();
        Enemy& e = spawn(c.kind, 300, 200);
        // An arbitrary angle that has to arrive unchanged in the call.
        e.angle = 33;
        const DrawCall d = sprite(e);
        EXPECT_EQ(d.key, c.key) << c.kind;
        EXPECT_EQ(d.srcX, c.srcX) << c.kind;
        EXPECT_EQ(d.srcY, c.srcY) << c.kind;
        EXPECT_EQ(d.srcW, c.srcW) << c.kind;
        EXPECT_EQ(d.srcH, c.srcH) << c.kind;
        EXPECT_FLOAT_EQ(d.w, 2 * e.width) << c.kind;
        EXPECT_FLOAT_EQ(d.h, 2 * e.height) << c.kind;
        // x is the left edge of the drawn rectangle, so half of the width leads back to the
        // enemy's centre.
        EXPECT_FLOAT_EQ(d.x + d.w / 2, 300);
        EXPECT_EQ(d.angle, 33);
        EXPECT_EQ(d.blend, BLEND_ALPHA);
        // No channel exceeds 255, so the sum reaches 1020 only if all four are at their maximum:
        // no tint and full opacity.
        EXPECT_EQ(d.r + d.g + d.b + d.a, 4 * 255);
    }
}

TEST_F(EnemyDrawTest, RoundKindsMirrorEverySixtyFrames) {
    struct Case {
        int kind;
        int state;
        int counter;
        bool mirrored;
    } cases[] = {
        {1, Enemy::Active, 0, false},   {1, Enemy::Active, 59, false},
        {1, Enemy::Active, 60, true},   {1, Enemy::Active, 119, true},
        {1, Enemy::Active, 120, false}, {1, Enemy::Active, -10, false},  // -10 mod 120 is -10
        {15, Enemy::Active, 70, true},  {16, Enemy::Active, 70, true},
        {17, Enemy::Active, 70, true},  {18, Enemy::Active, 70, true},
        {1, Enemy::Blown, 70, false},   {18, Enemy::Dying, 70, false},
        {15, Enemy::Gliding, 70, true}, {2, Enemy::Active, 70, false},
        {6, Enemy::Active, 70, false},
    };
    // Mirrored means counter % 120 >= 60: 119 is mirrored, 120 wraps to 0 and is not. The rule
    // holds for kinds 1 and 15 to 18 while Active, and for kind 15 while Gliding too.
    for (const auto& c : cases) {
        clearPools();
        Enemy& e = spawn(c.kind);
        e.state = c.state;
        e.counter = c.counter;
        const DrawCall d = sprite(e);
        // A mirrored sprite is drawn with a negative width; the height stays positive, so the flip
        // is horizontal only.
        EXPECT_EQ(d.w < 0, c.mirrored) << c.kind << " " << c.state << " " << c.counter;
        EXPECT_GT(d.h, 0);
    }
}

TEST_F(EnemyDrawTest, StateTints) {
    Enemy& boss = spawnBoss(16);
    // Critical (10 % or less): red for 20 of every 32 frames.
    struct Case {
        int percent;
        int counter;
        bool red;
    } cases[] = {{10, 0, true},   {10, 19, true}, {10, 20, false},
                 {10, 31, false}, {10, 32, true}, {10, -5, true},  // -5 mod 32 is -5
                 {11, 0, false}};
    for (const auto& c : cases) {
        setHpPercent(boss, c.percent);
        boss.counter = c.counter;
        const DrawCall d = sprite(boss);
        EXPECT_EQ(d.r, 255);
        // Green and blue drop to 0 together while red stays at 255. The test is counter % 32 < 20,
        // so 19 is red, 20 is not, and 32 wraps to 0 and is red again.
        EXPECT_EQ(d.g, c.red ? 0 : 255) << c.percent << " " << c.counter;
        EXPECT_EQ(d.b, d.g);
    }
    // The delay of the hit-point bar doubles as the flash timer: while it is above 0 the sprite is
    // drawn with additive blending.
    boss.hpBarDelay = 2;  // the hit flash
    EXPECT_EQ(sprite(boss).blend, BLEND_ADD);

    Enemy& e = spawn(2);
    e.state = Enemy::Blown;
    // The widths fit 1 + 0.5 * sin(6 degrees * (counter % 30)): 5 gives 1.25, 15 gives 1.5, 35
    // wraps to 5, and -5 stays negative and gives 0.75.
    struct Pulse {
        int counter;
        float scale;
    } pulses[] = {{0, 1}, {5, 1.25f}, {35, 1.25f}, {-5, 0.75f}, {15, 1.5f}};
    for (const auto& p : pulses) {
        e.counter = p.counter;
        const DrawCall d = sprite(e);
        EXPECT_EQ(d.r, 0);
        EXPECT_EQ(d.g, 255);
        EXPECT_EQ(d.b, 0);
        EXPECT_NEAR(d.w, 32 * p.scale, 1e-3) << p.counter;
        // Only the width pulses; the height keeps its 32 pixels.
        EXPECT_FLOAT_EQ(d.h, 32);
    }
    e.state = Enemy::Dying;
    EXPECT_EQ(sprite(e).blend, BLEND_EXCLUSION);
}

TEST_F(EnemyDrawTest, AppearanceFadesInAndBlinksThroughItsLastFifth) {
    Enemy& e = spawnBoss(16, 300, 200);
    e.setAppearTime(100);
    // The boss attribute brings in the overlays, so the hidden frames can show that they vanish
    // together with the sprite.
    e.setAttribute(2);
    // The counter runs down from 100. Colour is (100 - counter) * 255 / 100 in integers and scale
    // goes from a half to 1: at 12 that is 88 * 255 / 100 = 224 and 0.94. Below 20 the sprite
    // blinks, so 12 is drawn while 10 and 19 are not.
    struct Case {
        int counter;
        bool drawn;
        int colour;
        float scale;
    } cases[] = {
        {100, true, 0, 0.5f},   {50, true, 127, 0.75f}, {10, false, 0, 0},
        {12, true, 224, 0.94f}, {19, false, 0, 0},      {20, true, 204, 0.9f},
    };
    for (const auto& c : cases) {
        e.counter = c.counter;
        auto calls = drawn(e);
        if (!c.drawn) {
            EXPECT_TRUE(calls.empty()) << c.counter;  // overlays too
            continue;
        }
        auto t = only(calls, DrawKind::Texture);
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t[0].r, c.colour) << c.counter;
        EXPECT_EQ(t[0].blend, BLEND_ADD);
        // Mirrored by the counter here too (at 100 it is).
        EXPECT_NEAR(std::fabs(t[0].w), 96 * c.scale, 1e-3) << c.counter;
    }
    // An appearance of 0 frames counts as complete instead of dividing by 0.
    e.setAppearTime(0);
    e.counter = 4;
    const DrawCall d = sprite(e);
    EXPECT_EQ(d.r, 255);
    EXPECT_FLOAT_EQ(d.w, 96);
}

TEST_F(EnemyDrawTest, GlidingLeavesABlueTrail) {
    Enemy& e = spawn(15, 300, 200);
    // The last two positions are set by hand, since draw() takes the trail from them and no update
    // has run.
    e.prev2X = 260;
    e.prev2Y = 180;
    e.prevX = 280;
    e.prevY = 190;
    e.state = Enemy::Gliding;
    auto t = only(drawn(e), DrawKind::Texture);
    // The oldest position comes first and the present one last, so the sprite lies over its trail.
    // The alpha values rise in the same order.
    ASSERT_EQ(t.size(), 3u);
    const float xs[] = {260, 280, 300};
    const int alphas[] = {64, 128, 255};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(t[i].x + t[i].w / 2, xs[i]);
        EXPECT_EQ(t[i].a, alphas[i]);
        EXPECT_EQ(t[i].r, 0);
        EXPECT_EQ(t[i].g, 0);
        EXPECT_EQ(t[i].b, 255);
        EXPECT_EQ(t[i].blend, BLEND_ADD);
    }
}

TEST_F(EnemyDrawTest, ItemCarrierShowsTwoOrbitingBananas) {
    Enemy& e = spawn(2, 300, 200);
    e.setAttribute(1);
    // The marks sit 16 pixels from the centre on opposite sides and turn 2 degrees per frame of
    // age: at 45 frames they have gone 90 degrees, and the first one stands above the enemy.
    struct Case {
        int age;
        float x0, y0, x1, y1;
    } cases[] = {{0, 316, 200, 284, 200}, {45, 300, 184, 300, 216}};
    for (const auto& c : cases) {
        e.age = c.age;
        // The marks come from the same texture as the sprite, so the key alone cannot separate
        // them; the loop below skips index 0 instead.
        auto marks = only(drawn(e), DrawKind::Texture, "enemy");
        ASSERT_EQ(marks.size(), 3u);  // the sprite, then the two marks
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(marks[i].srcX, 256);
            EXPECT_EQ(marks[i].srcY, 64);
            EXPECT_NEAR(marks[i].w, 64 * 0.3f, 1e-4);
        }
        EXPECT_NEAR(marks[1].x + marks[1].w / 2, c.x0, 1e-3);
        EXPECT_NEAR(marks[1].y + marks[1].h / 2, c.y0, 1e-3);
        EXPECT_NEAR(marks[2].x + marks[2].w / 2, c.x1, 1e-3);
        EXPECT_NEAR(marks[2].y + marks[2].h / 2, c.y1, 1e-3);
    }
}

TEST_F(EnemyDrawTest, MultiplierLabelOnlyForPowersOfTwoUpTo32) {
    struct Case {
        int multiplier;
        int row;  // 0: no label
    } cases[] = {{1, 0}, {2, 1}, {3, 0}, {4, 2}, {8, 3}, {16, 4}, {32, 5}, {64, 0}, {0, 0}};
    Enemy& e = spawn(2, 300, 200);
    for (const auto& c : cases) {
        e.multiplier = c.multiplier;
        auto labels = only(drawn(e), DrawKind::Texture, "font2");
        if (c.row == 0) {
            EXPECT_TRUE(labels.empty()) << c.multiplier;
            continue;
        }
        ASSERT_EQ(labels.size(), 1u) << c.multiplier;
        EXPECT_EQ(labels[0].srcX, 0);
        // The row is the exponent of the power of two, with rows 16 pixels high: a multiplier of 8
        // is 2^3 and reads from 48.
        EXPECT_EQ(labels[0].srcY, c.row * 16);
        EXPECT_EQ(labels[0].srcW, 36);
        EXPECT_EQ(labels[0].srcH, 16);
        // The label is 36 pixels wide and centred on the enemy, hence 18 to the left.
        EXPECT_FLOAT_EQ(labels[0].x, 300 - 18);
        EXPECT_EQ(labels[0].blend, BLEND_ALPHA);
    }
    Enemy& boss = spawnBoss(16);
    boss.multiplier = 4;
    // A boss shows no label even with a multiplier that has a row.
    EXPECT_TRUE(only(drawn(boss), DrawKind::Texture, "font2").empty());
}

TEST_F(EnemyDrawTest, ShieldGlowAbove30PercentAndTheBarAlways) {
    Enemy& boss = spawnBoss(16, 300, 200);
    setHpPercent(boss, 31);
    auto calls = drawn(boss);
    auto glow = only(calls, DrawKind::Circle);
    ASSERT_EQ(glow.size(), 1u);
    // A line width of 0 marks a filled disc, while the rings of the appearance have a width.
    EXPECT_EQ(glow[0].lineWidth, 0);
    EXPECT_FLOAT_EQ(glow[0].w, 48 * 1.2f);
    // The brightness follows the hit points: 310 * 255 / 1000 is 79 in integers, less 25 gives 54.
    EXPECT_EQ(glow[0].r, 310 * 255 / 1000 - 25);
    EXPECT_EQ(glow[0].g, 0);
    EXPECT_EQ(glow[0].b, glow[0].r);
    // The alpha is checked against a range only, not for one exact value.
    EXPECT_GE(glow[0].a, 128);
    EXPECT_LT(glow[0].a, 255);
    EXPECT_EQ(glow[0].blend, BLEND_ADD);
    EXPECT_EQ(only(calls, DrawKind::Rect).size(), 3u);

    // At 30 % the glow is gone and the bar shows the lag in red.
    boss.hp = 300;
    boss.shownHp = 500;
    calls = drawn(boss);
    EXPECT_TRUE(only(calls, DrawKind::Circle).empty());
    auto bar = only(calls, DrawKind::Rect);
    ASSERT_EQ(bar.size(), 3u);
    const int left = 300 - 24;
    const int top = 200 + 33;  // trunc(200 + 48 * 0.7)
    // The order matters: dark frame, then shownHp in red, then hp in yellow over the left part of
    // the red. With 24 and 14 pixels, the 10 red pixels on the right are the damage just taken.
    struct Want {
        int x, y, w, h, r, g, b, a;
    } want[] = {{left - 2, top - 2, 52, 10, 0, 0, 0, 160},
                {left, top, 500 * 48 / 1000, 6, 255, 0, 0, 255},
                {left, top, 300 * 48 / 1000, 6, 255, 255, 0, 255}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar[i].x, want[i].x) << i;
        EXPECT_EQ(bar[i].y, want[i].y) << i;
        EXPECT_EQ(bar[i].w, want[i].w) << i;
        EXPECT_EQ(bar[i].h, want[i].h) << i;
        EXPECT_EQ(bar[i].r, want[i].r) << i;
        EXPECT_EQ(bar[i].g, want[i].g) << i;
        EXPECT_EQ(bar[i].b, want[i].b) << i;
        EXPECT_EQ(bar[i].a, want[i].a) << i;
        EXPECT_EQ(bar[i].blend, BLEND_ALPHA);
    }
    // Never shorter than one pixel; 64-bit products for large hit points.
    boss.hp = 0;
    // 0 * 48 / 1000 would be 0 pixels and is raised to 1.
    EXPECT_EQ(only(drawn(boss), DrawKind::Rect)[2].w, 1);
    boss.maxHp = 50000000;
    boss.hp = boss.shownHp = 45000000;
    // 45000000 * 48 is 2.16 billion, just beyond a signed 32-bit integer. Divided by 50000000 it
    // gives 43.
    EXPECT_EQ(only(drawn(boss), DrawKind::Rect)[2].w, 43);

    // The text form, and nothing while dying.
    GH::ENEMY_HP_STRING = true;
    // The text shows shownHp, the lagging value, as the bar's red part does.
    boss.shownHp = 123;
    boss.hp = 100;
    boss.maxHp = 1000;
    calls = drawn(boss);
    EXPECT_TRUE(only(calls, DrawKind::Rect).empty());
    auto glyphs = only(calls, DrawKind::Glyph);
    EXPECT_EQ(glyphs.size(), 6u);  // "HP:123"
    boss.state = Enemy::Dying;
    EXPECT_TRUE(only(drawn(boss), DrawKind::Glyph).empty());
}

TEST_F(EnemyDrawTest, ShieldRingsContractDuringTheAppearance) {
    // The enemy takes this default at spawn and the rings divide by its square, so a counter of 60
    // is the middle of the appearance.
    setDefaultAppearTime(120);
    Enemy* boss = spawnAppearingEnemy(16, 300, 200, 0, 0);
    ASSERT_NE(boss, nullptr);
    boss->setAttribute(2);
    boss->counter = 60;
    auto rings = only(drawn(*boss), DrawKind::Circle);
    ASSERT_EQ(rings.size(), 7u);
    // radius = trunc(48 * 4 * t * t / 120^2) with t = i * i + 60.
    const int radii[] = {48, 49, 54, 63, 77, 96, 122};
    // Full hit points give 255 - 25 = 230 for the first ring. Each further ring is 10 darker,
    // never below 0.
    int level = 1000 * 255 / 1000 - 25;
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(rings[i].w, radii[i]) << i;
        EXPECT_EQ(rings[i].lineWidth, 6);
        EXPECT_EQ(rings[i].r, level);
        level = std::max(level - 10, 0);
    }
    // During the last 20 frames a filled disc is drawn after the seven rings and brightens as the
    // counter falls: at 12 it is 8 * 255 / 20 = 102.
    boss->counter = 12;
    auto withDisc = only(drawn(*boss), DrawKind::Circle);
    ASSERT_EQ(withDisc.size(), 8u);
    EXPECT_EQ(withDisc[7].lineWidth, 0);
    EXPECT_EQ(withDisc[7].r, (20 - 12) * 255 / 20);

    // APPEAR 0 keeps the rings' divisor at 1.
    setDefaultAppearTime(0);
    boss->counter = 4;
    // The enemy's own time stays at 100, which shows that the rings use the module default: 192 *
    // 4 * 4 / 1 = 3072, whereas dividing by 100 * 100 would give 0.
    boss->appearTime = 100;
    auto wide = only(drawn(*boss), DrawKind::Circle);
    ASSERT_EQ(wide.size(), 8u);
    EXPECT_FLOAT_EQ(wide[0].w, 48 * 4 * 4 * 4);

    // No glow while gliding.
    boss->state = Enemy::Gliding;
    EXPECT_TRUE(only(drawn(*boss), DrawKind::Circle).empty());
}

TEST_F(EnemyDrawTest, DrawBossesDrawsTheBossesOnly) {
    spawn(2);
    spawnBoss(16);
    spawnBoss(17);
    // The records are cleared after spawning so that they hold what drawBosses() draws and nothing
    // earlier.
    headless::clearRecords();
    drawBosses();
    int sprites = 0;
    for (const auto& c : only(headless::drawCalls(), DrawKind::Texture)) {
        // Adds 1 for each match. The normal enemy of kind 2 would draw from the texture "enemy",
        // which must not occur at all.
        sprites += c.key == "enemy2";
        EXPECT_NE(c.key, "enemy");
    }
    EXPECT_EQ(sprites, 2);
}

}  // namespace
