// SPDX-License-Identifier: MIT
// Shots: the blast's size, drift and integer-percent decay, and its drawing.
#include "game/objects/shot.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/object_fixture.h"

namespace {

using headless::DrawKind;

// Fires blasts with Shot::fireBlast(), or builds a shot of chosen speed and power with
// Shot::create(), and follows it through update() and drawing. The shots live in the shared
// shotManager pool, so tests that loop over cases clear it first and then find their shot in slot
// 0. Shot::size and GH::SHOT_DECAY are shared settings that a test must set before the calls that
// use them. Power drives both the life and the look of a shot, while its hit size stays at the
// full blast size.
class ShotTest : public ObjectTest {};

TEST_F(ShotTest, PowerDecaysInIntegerPercentWhileTheHitSizeStays) {
    Shot::fireBlast(200, 100, 1);
    Shot& s = (*shotManager)[0];
    ASSERT_TRUE(s.exists);
    std::vector<int> powers{s.power};
    for (int i = 0; i < 5; ++i) {
        s.update();
        powers.push_back(s.power);
        EXPECT_EQ(s.width, 64);
        EXPECT_EQ(s.hitWidth, 64);
        EXPECT_FLOAT_EQ(s.x, 200);  // speed trunc(60 / 64) = 0
    }
    // Each step keeps 90 percent and drops the fraction: 64 gives 57.6, so 57, then 51.3, so 51,
    // then 45.9, so 45.
    EXPECT_EQ(powers, (std::vector<int>{64, 57, 51, 45, 40, 36}));
    EXPECT_EQ(s.age, 5);
}

TEST_F(ShotTest, BlastSizeAndDriftFollowTheCharge) {
    struct Case {
        int shotSize;
        float charge;
        float vx;
        int power;
        float width;
    };
    // Power is size * charge and speed is 60 / size * charge, both truncated. Size 20 at charge
    // 0.3 gives power 6 and speed 0.9, so 0. The hit size ignores the charge.
    const Case
        cases[] =
            {
                {30, 1, 2, 30, 30},    {30, 0.5f, 1, 15, 15}, {64, 1, 0, 64, 64},
                {64, 0.5f, 0, 32, 32}, {20, 1, 3, 20, 20},    {20, 0.3f, 0, 6, 6},
                {0, 1, 0, 0, 0},  // no size: no division, a still blast that dies at once
            };
    for (const auto& c : cases) {
        shotManager->clear();
        Shot::size = c.shotSize;
        Shot::fireBlast(10, 20, c.charge);
        const Shot& s = (*shotManager)[0];
        ASSERT_TRUE(s.exists) << c.shotSize << " " << c.charge;
        EXPECT_FLOAT_EQ(s.vx, c.vx) << c.shotSize << " " << c.charge;
        EXPECT_NEAR(s.vy, 0, 1e-6f);
        EXPECT_EQ(s.power, c.power) << c.shotSize << " " << c.charge;
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.width);
        EXPECT_EQ(s.hitWidth, static_cast<float>(c.shotSize));
        EXPECT_EQ(s.hitHeight, static_cast<float>(c.shotSize));
        EXPECT_EQ(s.kind, 1);
    }
}

TEST_F(ShotTest, DyingShotStillMovesInItsLastUpdate) {
    Shot* s = Shot::create(1, 0, 0, 0, 3, 1);
    // 90 percent of 1 truncates to 0, which ends the shot, yet the step of 3 is still made in the
    // same update.
    s->update();
    EXPECT_EQ(s->power, 0);
    EXPECT_FALSE(s->exists);
    EXPECT_FLOAT_EQ(s->x, 3);
}

TEST_F(ShotTest, FullDecayNeverEndsAShotSoThePoolFills) {
    // At 100 percent the power never falls, so no slot is freed. The pool holds 32 shots, and the
    // last 8 of the 40 blasts find no room.
    GH::SHOT_DECAY = 100;
    for (int i = 0; i < 40; ++i) {
        Shot::fireBlast(100, 100, 1);
        shotManager->updateAll();
    }
    EXPECT_EQ(shotManager->count(), 32);
    EXPECT_EQ((*shotManager)[0].power, 64);
}

TEST_F(ShotTest, GrowingDecayDoesNotOverflow) {
    // The power grows tenfold per update. After five it would be 6,400,000, and the sixth product
    // with 1000 exceeds a 32-bit int; a wrap to a negative or zero power would end the shot.
    GH::SHOT_DECAY = 1000;
    Shot* s = Shot::create(1, 0, 0, 0, 0, 64);
    for (int i = 0; i < 20; ++i) s->update();
    EXPECT_TRUE(s->exists);
    EXPECT_GT(s->power, 0);
}

TEST_F(ShotTest, AngleToPointsFromTheCentre) {
    Shot* s = Shot::create(1, 100, 100, 0, 0, 10);
    EXPECT_FLOAT_EQ(s->angleTo(200, 100), 0);
    EXPECT_FLOAT_EQ(s->angleTo(100, 0), 90);
    // The target is left and below. With y growing downward, below means a negative angle.
    EXPECT_FLOAT_EQ(s->angleTo(0, 200), -135);
}

TEST_F(ShotTest, DrawScalesFadesAndFlashesGreenWhileYoung) {
    headless::setRecording(true);
    struct Case {
        int power;
        int age;
        int alpha;
        int calls;
    };
    // Alpha is 255 * power / 60, capped at 255, so 30 gives 127 and 120 stays at 255. The second,
    // green quad is drawn up to age 5 and gone at 6.
    const Case cases[] = {
        {60, 0, 255, 2}, {30, 5, 127, 2}, {30, 6, 127, 1}, {120, 9, 255, 1},  // clamped
    };
    for (const auto& c : cases) {
        shotManager->clear();
        headless::clearRecords();
        Shot* s = Shot::create(1, 320, 240, 0, 0, c.power);
        s->age = c.age;
        shotManager->drawAll();
        auto quads = drawsOfKind(DrawKind::Texture);
        ASSERT_EQ(quads.size(), static_cast<std::size_t>(c.calls)) << c.power << " " << c.age;
        const float t = static_cast<float>(c.power) / 60;
        EXPECT_EQ(quads[0].key, "shot");
        EXPECT_EQ(quads[0].srcW, 256);  // a zero source size means the whole image
        EXPECT_NEAR(quads[0].w, 256 * t * 1.3f, 1e-3f);
        EXPECT_FLOAT_EQ(quads[0].angle, static_cast<float>(c.power * 4));
        EXPECT_EQ(quads[0].a, c.alpha);
        EXPECT_EQ(quads[0].r, 255);
        EXPECT_EQ(quads[0].blend, BLEND_ADD);
        if (c.calls == 2) {
            // The green quad starts as large as the white one and outgrows it by age / 60 of the
            // image: at age 5 and power 30 the factor is 5/60 + 0.5.
            EXPECT_NEAR(quads[1].w, 256 * (static_cast<float>(c.age) / 60 + t) * 1.3f, 1e-3f);
            EXPECT_EQ(quads[1].r, 0);
            EXPECT_EQ(quads[1].g, 255);
            EXPECT_EQ(quads[1].b, 0);
            EXPECT_EQ(quads[1].a, c.alpha);
        }
    }
}

}  // namespace
