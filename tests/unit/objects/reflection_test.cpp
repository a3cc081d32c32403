// SPDX-License-Identifier: MIT
// Reflections: launch, steering toward the boss or the nearest hittable
// enemy, circling without a target, leaving the margin, and drawing.
#include "game/objects/reflection.h"

#include <gtest/gtest.h>

#include "tests/support/object_fixture.h"

namespace {

using headless::DrawKind;

class ReflectionTest : public ObjectTest {
protected:
    // An enemy placed directly into the pool slot, without its kind logic.
    static Enemy& placeEnemy(std::size_t slot, float x, float y, int state = Enemy::Active,
                             int attribute = 0) {
        Enemy& e = (*enemyManager)[slot];
        e.init(x, y, 16, 16, 16, 16, 0, 0, 0, 0);
        e.state = state;
        e.attribute = attribute;
        return e;
    }

    static Token pointAt(float x, float y) {
        Token t;
        t.init(x, y, 1, 1, 1, 1, 0, 0, 0, 0);
        return t;
    }
};

TEST_F(ReflectionTest, LaunchAngleIsTruncatedAndPowerKept) {
    struct Case {
        float angle, heading;
    };
    const Case cases[] = {{45.9f, 45}, {-45.9f, -45}, {359.99f, 359}, {0.5f, 0}};
    for (const auto& c : cases) {
        reflectionManager->clear();
        Reflection* r = Reflection::create(100, 100, 4, c.angle, 3);
        ASSERT_NE(r, nullptr);
        EXPECT_FLOAT_EQ(r->angle, c.heading) << c.angle;
        EXPECT_EQ(r->power, 4);
        EXPECT_EQ(r->age, 0);
        EXPECT_FLOAT_EQ(r->turnRate, GH::REFLECT_ROT_INIT);
        EXPECT_EQ(r->width, 8);
        // The launch velocity uses the untruncated angle.
        EXPECT_NEAR(r->vx, Tarn_cosDeg(c.angle) * 3, 1e-5f);
    }
}

TEST_F(ReflectionTest, SteeringTakesTheShortWayAcrossZero) {
    Reflection* r = Reflection::create(100, 100, 1, 350, 0);
    // A target at 10 degrees: d = -340, one unwrap to -10, then 0.15 of the
    // gap (the rate grew by one increment before it was used).
    Token target = pointAt(100 + 100 * Tarn_cosDeg(10), 100 - 100 * Tarn_sinDeg(10));
    r->steerTo(target);
    EXPECT_FLOAT_EQ(r->turnRate, 0.15f);
    EXPECT_NEAR(r->angle, 0.85f * -10 + 0.15f * 10, 1e-3f);
    r->steerTo(target);
    EXPECT_FLOAT_EQ(r->turnRate, 0.2f);
    EXPECT_NEAR(r->angle, 0.8f * -7 + 0.2f * 10, 1e-3f);
}

TEST_F(ReflectionTest, SnapsUnderThreeDegreesAndCapsTheRate) {
    struct Case {
        float heading, target;
        float result;  // heading after one steer
        float rate;
    };
    Reflection* r = Reflection::create(0, 0, 1, 0, 0);
    const Case cases[] = {
        {7.1f, 10, 10, 0.15f},                          // 2.9 away: snap
        {12.9f, 10, 10, 0.15f},                         // from above too
        {6.9f, 10, 0.85f * 6.9f + 0.15f * 10, 0.15f},   // 3.1 away: a turn
        {-170, 170, 0.85f * 190 + 0.15f * 170, 0.15f},  // unwrap upward
        {540, 10, 0.85f * 180 + 0.15f * 10, 0.15f},     // only one unwrap
    };
    for (const auto& c : cases) {
        r->turnRate = GH::REFLECT_ROT_INIT;
        r->angle = c.heading;
        r->steerTo(pointAt(1000 * Tarn_cosDeg(c.target), -1000 * Tarn_sinDeg(c.target)));
        EXPECT_NEAR(r->angle, c.result, 1e-2f) << c.heading << " -> " << c.target;
        EXPECT_FLOAT_EQ(r->turnRate, c.rate);
    }
    r->turnRate = 0.29f;
    r->steerTo(pointAt(0, 1000));
    EXPECT_FLOAT_EQ(r->turnRate, GH::REFLECT_ROT_MAX);
}

TEST_F(ReflectionTest, WithoutTargetItCirclesAtCruiseSpeed) {
    placeEnemy(0, 500, 100, Enemy::Appearing);
    placeEnemy(1, 300, 300, Enemy::Dying);
    Reflection* r = Reflection::create(320, 240, 1, 90, 20);
    r->update();
    // The first update replaces the launch speed.
    EXPECT_FLOAT_EQ(r->angle, 92);
    EXPECT_NEAR(r->x, 320 + 6 * Tarn_cosDeg(92), 1e-4f);
    EXPECT_NEAR(r->y, 240 - 6 * Tarn_sinDeg(92), 1e-4f);
    EXPECT_FLOAT_EQ(r->turnRate, GH::REFLECT_ROT_INIT);
    EXPECT_EQ(r->age, 1);
    r->update();
    EXPECT_FLOAT_EQ(r->angle, 94);
}

TEST_F(ReflectionTest, HomesOnTheNearestHittableEnemyFirstInPoolOnTies) {
    placeEnemy(0, 100, 400, Enemy::Appearing);  // nearest but not hittable
    placeEnemy(3, 300, 100);                    // up, 100 away
    placeEnemy(5, 400, 200, Enemy::Blown);      // right, 100 away: a tie
    Reflection* r = Reflection::create(300, 200, 1, 0, 0);
    r->update();
    // Toward slot 3 at 90 degrees: 0.15 of the way.
    EXPECT_NEAR(r->angle, 13.5f, 1e-3f);
    (*enemyManager)[3].exists = false;
    r->angle = 0;
    r->x = 300;
    r->y = 200;
    r->update();
    EXPECT_FLOAT_EQ(r->angle, 0);  // onto slot 5, already within 3 degrees
}

TEST_F(ReflectionTest, BossGuideOverridesNearestOnlyWhileTheBossIsHittable) {
    GH::REFLECT_BOSS_GUIDE = true;
    placeEnemy(0, 400, 200);                                   // near, right
    Enemy& boss = placeEnemy(1, 300, 0, Enemy::Appearing, 2);  // far, up
    Reflection* r = Reflection::create(300, 200, 1, 0, 0);
    r->update();
    EXPECT_FLOAT_EQ(r->angle, 0);  // boss appearing: the nearest one
    boss.state = Enemy::Active;
    r->update();
    EXPECT_NEAR(r->angle, 0.2f * Tarn_atan2Deg(-(0 - r->prevY), 300 - r->prevX), 1e-2f);
    GH::REFLECT_BOSS_GUIDE = false;
    const float before = r->angle;
    r->update();
    EXPECT_LT(r->angle, before);  // back toward the nearer enemy on the right
}

TEST_F(ReflectionTest, LeavesOnlyBeyondTheMargin) {
    struct Case {
        float x, y;
        bool stays;
    };
    // Heading 0 at speed 6, no enemies, so each update adds 2 degrees.
    const Case cases[] = {{-40, 240, false}, {-30, 240, true},  {660, 240, true},
                          {669, 240, false}, {320, 513, false}, {320, -32, true}};
    for (const auto& c : cases) {
        reflectionManager->clear();
        Reflection* r = Reflection::create(c.x, c.y, 1, 0, 0);
        r->angle = -2;  // becomes 0 before the move
        r->update();
        EXPECT_EQ(r->exists, c.stays) << c.x << "," << c.y;
    }
}

TEST_F(ReflectionTest, DestroySparksAndRemoves) {
    Reflection* r = Reflection::create(50, 60, 1, 0, 0);
    r->destroy();
    EXPECT_FALSE(r->exists);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Reflection), 1);
}

TEST_F(ReflectionTest, DrawScaleByPowerAndCellByAge) {
    headless::setRecording(true);
    struct Case {
        int power, age;
        float scale;
        int srcX;
    };
    const Case cases[] = {{1, 0, 1.0f, 384},  {2, 19, 1.2f, 384},  {4, 20, 1.4f, 416},
                          {8, 45, 1.6f, 448}, {16, 79, 1.8f, 480}, {32, 80, 2.0f, 384},
                          {3, 60, 1.0f, 480}, {64, 1, 1.0f, 384}};
    for (const auto& c : cases) {
        reflectionManager->clear();
        headless::clearRecords();
        Reflection* r = Reflection::create(100, 100, c.power, 33, 0);
        r->age = c.age;
        reflectionManager->drawAll();
        auto quads = drawsOfKind(DrawKind::Texture);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].key, "enemy");
        EXPECT_EQ(quads[0].srcX, c.srcX) << c.age;
        EXPECT_EQ(quads[0].srcY, 224);
        EXPECT_EQ(quads[0].srcW, 32);
        EXPECT_NEAR(quads[0].w, 32 * c.scale, 1e-4f) << c.power;
        EXPECT_FLOAT_EQ(quads[0].angle, 33);
        EXPECT_EQ(quads[0].blend, BLEND_ALPHA);
    }
}

}  // namespace
