// SPDX-License-Identifier: MIT
// Items: the clamped rise and fall, the sideways drift, life, the two throw
// functions and the drawing of banana and glow.
#include "game/objects/item.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/object_fixture.h"

namespace {

using headless::DrawKind;

// Creates items in the shared pool, runs update on them and compares position, life and the exists
// flag with values worked out by hand. For kinds 1 and 2 an update limits the vertical speed, adds
// the acceleration, damps the sideways speed and then moves, and several expected numbers hold
// only for that order. Another kind, 3 here, shows what is left without these rules. The remaining
// tests cover the throws, collecting and the two quads drawn per item.
class ItemTest : public ObjectTest {};

TEST_F(ItemTest, ThrownBananaRisesSlowlyThenFalls) {
    Item* item = Item::create(1, 320, 100, 90, 5, 10000, 0, 0.01f);
    // The throw speed of 5 is cut to 1 at once, so the first step is 0.99, the next 0.98 and so
    // on. These add up to about 50 pixels over some 100 frames, which gives the expected top and
    // turning point.
    float top = item->y;
    int turn = -1;
    for (int frame = 1; frame <= 200 && item->exists; ++frame) {
        item->update();
        if (frame == 1) {
            EXPECT_FLOAT_EQ(item->y, 100 - 1 + 0.01f);  // clamped before the move
        }
        if (item->y < top) {
            top = item->y;
        } else if (turn < 0) {
            turn = frame;
        }
        // The limit is applied before the acceleration, so a falling item may pass 1 by one step
        // of 0.01.
        EXPECT_LE(std::fabs(item->vy), 1.0f + 0.01f);
    }
    EXPECT_NEAR(top, 50, 1.0f);
    EXPECT_NEAR(turn, 100, 2);
}

TEST_F(ItemTest, ClampAndDriftComeBeforeTheMove) {
    struct Case {
        float vx, vy;
        float dx, dy;
    };
    // Sideways speed is multiplied by 0.97 before the move: 10 gives 9.7 and -4 gives -3.88.
    const Case cases[] = {
        {10, -5, 9.7f, -1 + 0.01f},  // a strong pull upward: 1 per frame at most
        {-4, 3, -3.88f, 1 + 0.01f},
        {0, 0.5f, 0, 0.51f},
    };
    for (const auto& c : cases) {
        itemManager->clear();
        Item* item = Item::create(2, 320, 240, 0, 0, 100, 0, 0.01f);
        item->vx = c.vx;
        item->vy = c.vy;
        item->update();
        EXPECT_NEAR(item->x - 320, c.dx, 1e-4f);
        EXPECT_NEAR(item->y - 240, c.dy, 1e-4f);
    }
}

TEST_F(ItemTest, LifeEndsBelowOneAndOtherKindsOnlyCount) {
    Item* banana = Item::create(1, 320, 240, 0, 0, 2, 0, 0);
    banana->update();
    EXPECT_TRUE(banana->exists);
    banana->update();
    EXPECT_FALSE(banana->exists);
    // For this kind the life still counts down, but reaching 0 does not remove the item.
    Item* odd = Item::create(3, 320, 240, 0, 0, 1, 0, 0);
    odd->vy = -4;
    odd->update();
    EXPECT_TRUE(odd->exists);
    EXPECT_EQ(odd->life, 0);
    EXPECT_FLOAT_EQ(odd->y, 236);  // no clamp for other kinds
}

TEST_F(ItemTest, LeavingTheScreenRemovesIt) {
    Item* item = Item::create(1, 320, -7, 90, 1, 100, 0, 0);
    item->update();
    EXPECT_TRUE(item->exists);  // y -8: within the 8-pixel margin
    // The second step leads to -9, beyond the margin, and the item is gone.
    item->update();
    EXPECT_FALSE(item->exists);
}

TEST_F(ItemTest, ThrowsGoUpWithTheirOwnRandomValues) {
    Item::spawnBananas(200, 300, 5);
    Item::spawnBananas2(100, 100, 2);
    ASSERT_EQ(itemManager->count(), 7);
    int sameAngle = 0;
    for (int i = 0; i < 7; ++i) {
        const Item& it = (*itemManager)[static_cast<std::size_t>(i)];
        // The first call fills slots 0 to 4 with kind 1, and the second goes on in slots 5 and 6
        // with kind 2.
        EXPECT_EQ(it.kind, i < 5 ? 1 : 2);
        EXPECT_GE(it.angle, 60);
        EXPECT_LT(it.angle, 120);
        const float speed = Tarn_hypot(it.vx, it.vy);
        // The small tolerance is for the rounding when the speed is rebuilt from vx and vy.
        EXPECT_GE(speed, 5 - 1e-4f);
        EXPECT_LE(speed, 5.99f + 1e-4f);
        EXPECT_GE(it.life, 9999);
        EXPECT_LT(it.life, 9999 + 359);
        EXPECT_FLOAT_EQ(it.ay, 0.01f);
        EXPECT_EQ(it.ax, 0);
        EXPECT_EQ(it.width, 8);
        if (i > 0 && it.angle == (*itemManager)[0].angle) ++sameAngle;
    }
    // Six items are compared with the first. If all six matched, the angle would have been drawn
    // once and shared.
    EXPECT_LT(sameAngle, 6);
}

TEST_F(ItemTest, PoolOfThirtyTwoDropsTheRest) {
    Item::spawnBananas(200, 300, 40);
    // Asking for more than the pool holds is allowed: 32 of the 40 are made and the other 8 are
    // left out.
    EXPECT_EQ(itemManager->count(), 32);
}

TEST_F(ItemTest, CollectBurstsYellow) {
    Item* item = Item::create(1, 320, 240, 0, 0, 100, 0, 0);
    item->collect();
    EXPECT_FALSE(item->exists);
    ASSERT_GE(particlesOfKind(Particle::Kind::Destroy), 1);
    EXPECT_EQ((*particleManager)[0].colour, (Colour{255, 255, 0}));
}

TEST_F(ItemTest, DrawsBananaAndPulsingGlow) {
    headless::setRecording(true);
    struct Case {
        int kind, life;
        float scale;
        int glow;
    };
    // The glow's alpha is 128 * sin(life * 4 mod 180). Life 50 gives 200, which becomes 20
    // degrees. The remainder keeps the sine from going negative, so the alpha does too.
    const Case cases[] = {
        {1, 10, 1.0f, Tarn_truncInt(Tarn_sinDeg(40) * 128)},
        {2, 22, 0.5f, Tarn_truncInt(Tarn_sinDeg(88) * 128)},
        {1, 45, 1.0f, 0},  // 180 mod 180
        {2, 50, 0.5f, Tarn_truncInt(Tarn_sinDeg(20) * 128)},
    };
    for (const auto& c : cases) {
        // Both the pool and the records are emptied, or the quads of the case before would be
        // counted again.
        itemManager->clear();
        headless::clearRecords();
        Item::create(c.kind, 100, 100, 0, 0, c.life, 0, 0);
        itemManager->drawAll();
        auto quads = drawsOfKind(DrawKind::Texture);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].srcX, 256);
        EXPECT_EQ(quads[0].srcY, 64);
        EXPECT_EQ(quads[0].a, 255);
        EXPECT_EQ(quads[1].srcX, 320);
        EXPECT_EQ(quads[1].srcY, 0);
        EXPECT_EQ(quads[1].a, c.glow) << c.life;
        for (const auto& q : quads) {
            EXPECT_FLOAT_EQ(q.w, 64 * c.scale);
            // The picture turns by 2 degrees per unit of life, so it spins as the life runs down.
            EXPECT_FLOAT_EQ(q.angle, static_cast<float>(c.life * 2));
            EXPECT_EQ(q.blend, BLEND_ALPHA);
        }
    }
}

}  // namespace
