// SPDX-License-Identifier: MIT
// The aim: spin and follow, the reload with its single ready signal, firing
// regardless of the reload, and the cursor's two looks.
#include "game/objects/aim.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/effects/sound.h"
#include "tests/support/object_fixture.h"

namespace {

using headless::DrawKind;

// Exercises the aim through a real Player, because the aim is a member of the player and canFire
// also depends on the player's damage. The behaviour tests write the aim's fields directly, call
// its methods and then read the shot pool, the particle pool or the recorded sounds. The drawing
// tests turn recording on, draw, and pick rectangles by index, so they fix the draw order as well:
// two bars, then two gauge bars if there is a gauge, then the ring of squares.
class AimTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        player = std::make_unique<Player>();
        player->init(320, 240);
    }

    // Goes through player on each call, so it still gives the right aim after a test has replaced
    // the player.
    Aim& aim() { return player->aim; }

    std::unique_ptr<Player> player;
};

TEST_F(AimTest, FollowsTheMouseAndSpinsWithinOneTurn) {
    headless::setMouse(123, 45);
    aim().angle = 357;
    aim().spinAndFollow();
    EXPECT_FLOAT_EQ(aim().angle, 359);
    EXPECT_FLOAT_EQ(aim().x, 123);
    EXPECT_FLOAT_EQ(aim().y, 45);
    aim().spinAndFollow();
    // The spin adds 2 per call and takes off 360 only when the angle is above 360, so 361 becomes
    // 1 while exactly 360 stays.
    EXPECT_FLOAT_EQ(aim().angle, 1);  // 361 -> 1
    aim().angle = 358;
    aim().spinAndFollow();
    EXPECT_FLOAT_EQ(aim().angle, 360);  // 360 is kept
    EXPECT_EQ(aim().counter, 3);
}

TEST_F(AimTest, ReadySignalComesOnceWhenTheReloadRunsOut) {
    aim().fire();
    ASSERT_EQ(aim().reloadTimer, 30);
    // The timer falls by one per update, so frames 1 to 29 must stay silent and the 30th brings
    // the signal.
    for (int frame = 1; frame <= 29; ++frame) {
        aim().update();
        ASSERT_EQ(particlesOfKind(Particle::Kind::Shot), 0) << frame;
    }
    aim().update();
    EXPECT_EQ(aim().reloadTimer, 0);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Shot), 1);
    // The signal belongs to the step from 1 to 0. A test for a timer that is merely 0 would add a
    // particle in each of these ten updates.
    for (int frame = 0; frame < 10; ++frame) aim().update();
    EXPECT_EQ(particlesOfKind(Particle::Kind::Shot), 1);
}

TEST_F(AimTest, FireIgnoresTheReloadAndScalesTheBlast) {
    struct Case {
        int reloadTimer;
        int power;
    };
    // charge = (30 - reloadTimer) / 30, size = trunc(64 * charge).
    const Case cases[] = {{0, 64}, {29, 2}, {15, 32}, {1, 61}, {30, 0}};
    // Worked through: a timer of 29 gives 64 * 1/30 = 2.13, cut to 2, and a timer of 1 gives 64 *
    // 29/30 = 61.87, cut to 61. At 30 the power is 0, yet a shot is still created. The pool is
    // cleared for each case so that slot 0 holds this case's shot.
    for (const auto& c : cases) {
        shotManager->clear();
        aim().reloadTimer = c.reloadTimer;
        aim().fire();
        ASSERT_EQ(shotManager->count(), 1) << c.reloadTimer;
        EXPECT_EQ((*shotManager)[0].power, c.power) << c.reloadTimer;
        EXPECT_EQ(aim().reloadTimer, 30);
    }
}

TEST_F(AimTest, FireSoundRestartsOnChannelFour) {
    headless::setRecording(true);
    aim().fire();
    const auto& sounds = headless::soundCalls();
    ASSERT_EQ(sounds.size(), 2u);
    // The halt has to come first: in the other order it would cut off the shot sound just started
    // on the same channel.
    EXPECT_EQ(sounds[0].key, "halt");
    EXPECT_EQ(sounds[0].channel, SoundChannel::Blast);
    EXPECT_EQ(sounds[1].key, "shot");
    EXPECT_EQ(sounds[1].channel, SoundChannel::Blast);
}

TEST_F(AimTest, CanFireNeedsTheReloadDoneAndAnUndamagedPlayer) {
    EXPECT_TRUE(aim().canFire());
    aim().reloadTimer = 1;
    EXPECT_FALSE(aim().canFire());
    // The timer goes back to 0 first, so the last false can only come from the damage.
    aim().reloadTimer = 0;
    player->damage(0, 1);
    EXPECT_FALSE(aim().canFire());
}

TEST_F(AimTest, ZeroReloadTimeGivesFullBlastsAndAFullGauge) {
    // With a reload time of 0 the charge would be 0 / 0, so this case needs its own answer: full
    // power.
    GH::SHOT_RELOAD_TIMER = 0;
    aim().fire();
    ASSERT_EQ(shotManager->count(), 1);
    EXPECT_EQ((*shotManager)[0].power, 64);
    EXPECT_EQ(aim().reloadTimer, 0);
    // The timer is 0 here, so the damage is what brings up the not-ready look with its gauge. The
    // gauge then has the full length, 2 * 28 = 56.
    player->damage(0, 1);
    headless::setRecording(true);
    aim().drawCross(1);
    auto rects = drawsOfKind(DrawKind::Rect);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[2].w, 2 * (48 * 3 / 5));
}

// ---- drawing ---------------------------------------------------------------

TEST_F(AimTest, ReadyLookIsFilledSpinningAndBreathing) {
    headless::setRecording(true);
    aim().x = 100.9f;
    aim().y = 200.2f;
    aim().angle = 40;
    aim().counter = 20;
    aim().draw(false);
    auto rects = drawsOfKind(DrawKind::Rect);
    // Two bars and 48 / 4 = 12 squares.
    ASSERT_EQ(rects.size(), 14u);
    const int h = 48 * 3 / 5;
    EXPECT_EQ(rects[0].w, 2 * h);
    EXPECT_EQ(rects[0].h, 8);
    // The position is cut to whole pixels before half the bar is taken off: 100.9 becomes 100, and
    // 100 - 28 = 72.
    EXPECT_EQ(rects[0].x, 100 - h);
    EXPECT_EQ(rects[0].y, 200 - 4);
    EXPECT_FLOAT_EQ(rects[0].angle, -20);
    EXPECT_FLOAT_EQ(rects[1].angle, 160);
    EXPECT_EQ(rects[1].w, 8);
    const float radius = 4 * Tarn_sinDeg(40) + 46;
    for (int i = 0; i < 12; ++i) {
        const auto& sq = rects[static_cast<std::size_t>(2 + i)];
        // Twelve squares stand 30 degrees apart, and the whole ring is turned by the aim's angle.
        // The sine is subtracted below because screen y grows downward.
        float a = static_cast<float>(i * 30) + 40;
        EXPECT_EQ(sq.x, Tarn_truncInt(100.9f + Tarn_cosDeg(a) * radius) - 4) << i;
        EXPECT_EQ(sq.y, Tarn_truncInt(200.2f - Tarn_sinDeg(a) * radius) - 4) << i;
        EXPECT_FLOAT_EQ(sq.angle, 40);
        EXPECT_EQ(sq.lineWidth, 0);
        EXPECT_EQ(sq.r, 0);
        EXPECT_EQ(sq.g, 255);
    }
    for (const auto& r : rects) EXPECT_EQ(r.blend, BLEND_ADD);
    EXPECT_TRUE(drawsOfKind(DrawKind::Circle).empty());
}

TEST_F(AimTest, NotReadyLookIsOutlinedWithAGauge) {
    headless::setRecording(true);
    aim().x = 300;
    aim().y = 300;
    aim().angle = 90;
    aim().reloadTimer = 20;
    aim().draw(false);
    auto rects = drawsOfKind(DrawKind::Rect);
    const int h = 48 * 3 / 5;
    // The gauge grows with the time already reloaded, 30 - 20 = 10 frames, and each bar spans p to
    // both sides of the centre, hence 2 * p.
    const int p = 10 * h / 30;  // 28 * 10 / 30 = 9
    ASSERT_EQ(rects.size(), 16u);
    EXPECT_EQ(rects[0].lineWidth, 1);
    EXPECT_EQ(rects[1].lineWidth, 1);
    EXPECT_EQ(rects[2].w, 2 * p);
    EXPECT_EQ(rects[3].h, 2 * p);
    EXPECT_EQ(rects[2].lineWidth, 0);
    EXPECT_EQ(rects[2].r, 128);
    EXPECT_FLOAT_EQ(rects[2].angle, -45);
    // The ring stands still at 7/8 of the size (42) and is outlined.
    const auto& first = rects[4];
    EXPECT_EQ(first.x, 300 + 42 - 4);
    EXPECT_EQ(first.y, 300 - 4);
    EXPECT_FLOAT_EQ(first.angle, 0);
    EXPECT_EQ(first.lineWidth, 1);
}

TEST_F(AimTest, GaugeIsLeftOutWhileItIsEmpty) {
    headless::setRecording(true);
    // A full timer means no progress, so the gauge length is 0 and just the two outlined bars
    // remain.
    aim().reloadTimer = 30;
    aim().drawCross(1);
    EXPECT_EQ(drawsOfKind(DrawKind::Rect).size(), 2u);
}

TEST_F(AimTest, GaugeOfAVeryLongReloadDoesNotWrap) {
    // (reload - timer) * bar length passes the int range for long reloads.
    GH::SHOT_RELOAD_TIMER = 100'000'000;
    // The product is 99999999 * 28 = 2799999972, above the int limit of 2147483647, so it has to
    // be formed in a wider type before the division.
    aim().reloadTimer = 1;
    headless::setRecording(true);
    aim().drawCross(1);
    auto rects = drawsOfKind(DrawKind::Rect);
    ASSERT_EQ(rects.size(), 4u);
    // 99999999 * 28 / 100000000 = 27.
    EXPECT_EQ(rects[2].w, 2 * 27);
    EXPECT_EQ(rects[3].h, 2 * 27);
}

TEST_F(AimTest, LowLimitPulsesWhiteWithARandomRing) {
    headless::setRecording(true);
    aim().counter = 16;
    aim().draw(true);
    auto circles = drawsOfKind(DrawKind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    // The ring's size is random, so only its range can be checked: from 1 up to, but not
    // including, the aim size of 48.
    EXPECT_GE(circles[0].w, 1);
    EXPECT_LT(circles[0].w, 48);
    EXPECT_EQ(circles[0].lineWidth, 3);
    EXPECT_EQ(circles[0].g, 255);
    EXPECT_EQ(circles[0].r, 0);
    auto rects = drawsOfKind(DrawKind::Rect);
    ASSERT_EQ(rects.size(), 14u);
    EXPECT_EQ(rects[0].r, 0);  // the bars stay green
    // Red and blue follow the counter, 16 * 255 / 32 = 127 in whole numbers, while the bars keep
    // their colour.
    EXPECT_EQ(rects[2].r, 16 * 255 / 32);
    EXPECT_EQ(rects[2].b, 16 * 255 / 32);
}

TEST_F(AimTest, TinyAimDrawsNoRandomRingAndNoBars) {
    GH::AIM_SIZE = 1;
    // The player is built again after the size changes, so that its aim is made under the new
    // value.
    player = std::make_unique<Player>();
    headless::setRecording(true);
    aim().draw(true);
    // No radius to pick, no bar length, 1 / 4 = 0 squares: nothing at all
    // (a rectangle of size 0 would fill the screen).
    EXPECT_TRUE(headless::drawCalls().empty());
}

}  // namespace
