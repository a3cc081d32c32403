// SPDX-License-Identifier: MIT
// The player: its per-frame order, the two states, the warp and the shot
// through the aim, the edge bounce and the drawing of poses and the absorb
// effect.
#include "game/objects/player.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/effects/sound.h"
#include "tests/support/object_fixture.h"

namespace {

using headless::DrawKind;

// Drives a real Player through the shared object fixture and checks what each frame does to it.
// Most tests either call step(), which samples one frame of input and then runs update(), or set
// the player's public fields and call move(), control(), idleUpdate() or draw() directly. Results
// are read from those fields, from the fixture's counters such as moveCount and damageCount, from
// the shot and particle pools, and from the recorded draws and sounds. Tests that look at draws or
// sounds must turn recording on before the call they check.
class PlayerTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // Built after the settings, as the gameplay scene builds it after
        // loading them.
        owned = std::make_unique<Player>();
        player = owned.get();
        // Later expectations count from this start point, for example the afterimages at 320 -
        // 27.5 * i and the decayed step that ends at 325.
        player->init(320, 240);
    }

    // One frame of play with the given input.
    void step(uint8_t buttons, int mx, int my) {
        sample(buttons, mx, my);
        player->update();
    }

    // Keeps the order of drawing, so index 0 is the sprite laid down first. Circles and other
    // textures are left out, which lets tests assert an exact sprite count.
    std::vector<headless::DrawCall> playerSprites() {
        std::vector<headless::DrawCall> out;
        for (const auto& c : headless::drawCalls()) {
            if (c.kind == DrawKind::Texture && c.key == "player") out.push_back(c);
        }
        return out;
    }

    std::unique_ptr<Player> owned;
    // Non-owning alias of owned, valid only while owned holds the object.
    Player* player = nullptr;
};

// The first frame leaves the aim at (100, 100). The second clicks with the mouse at (300, 300), so
// landing on 100 shows that update() handles the warp before it moves the aim.
TEST_F(PlayerTest, WarpUsesLastFramesAimAndEndsTheDamage) {
    step(0, 100, 100);
    player->damage(0, 8);
    ASSERT_TRUE(player->isDamaged());
    headless::setRecording(true);
    step(TARN_MOUSE_RIGHT, 300, 300);
    // The aim moved to the mouse only after the warp.
    EXPECT_FLOAT_EQ(player->x, 100);
    EXPECT_FLOAT_EQ(player->y, 100);
    EXPECT_FLOAT_EQ(player->aim.x, 300);
    // Seen from the new position the aim is 200 right and 200 down. Screen y grows downward while
    // angles grow upward, hence -45.
    EXPECT_FLOAT_EQ(player->angle, -45);
    EXPECT_FALSE(player->isDamaged());
    EXPECT_EQ(player->vx, 0);
    EXPECT_EQ(player->vy, 0);
    EXPECT_EQ(moveCount, 1);
    // Eight afterimages from the start point toward the aim, living 6 to 48
    // frames.
    ASSERT_EQ(particlesOfKind(Particle::Kind::Blur), 8);
    // The way from (320, 240) to (100, 100) is 220 left and 140 up, and an eighth of it is 27.5
    // and 17.5. The last image, at i = 7, is therefore one step short of the aim. The first one
    // sits exactly on 320, so the push of 8 from the hit did not move the player before the warp.
    for (int i = 0; i < 8; ++i) {
        const Particle& p = (*particleManager)[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(p.x, 320 - 27.5f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(p.y, 240 - 17.5f * static_cast<float>(i));
        EXPECT_EQ(p.life, (i + 1) * 6);
    }
    // Recording began just before the second frame, so only that frame's calls are listed. The
    // channel is halted before the new sound starts on it; the order matters, since a halt
    // afterwards would cut off the new sound.
    const auto& sounds = headless::soundCalls();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].key, "halt");
    EXPECT_EQ(sounds[0].channel, SoundChannel::Warp);
    EXPECT_EQ(sounds[1].key, "move");
    EXPECT_EQ(sounds[1].channel, SoundChannel::Warp);
}

TEST_F(PlayerTest, ShotsFireOnlyInNormalAtLastFramesAim) {
    step(0, 200, 150);
    player->damage(90, 4);
    // The player is still damaged here, so the click must neither create a shot nor raise the
    // counter.
    step(TARN_MOUSE_LEFT, 210, 150);
    EXPECT_EQ(shotManager->count(), 0);
    EXPECT_EQ(shotCount, 0);
    // A sample without the button, so that the next click follows a release. The player is not
    // updated, and its aim stays at (210, 150).
    sample(0, 210, 150);
    // Set by hand to skip the wait for the damage timer.
    player->state = Player::Normal;
    step(TARN_MOUSE_LEFT, 400, 400);
    ASSERT_EQ(shotManager->count(), 1);
    EXPECT_EQ(shotCount, 1);
    // The blast appears at the aim of the frame before, neither at the player nor at the mouse's
    // new (400, 400).
    EXPECT_FLOAT_EQ((*shotManager)[0].x, 210);
    EXPECT_FLOAT_EQ((*shotManager)[0].y, 150);
}

TEST_F(PlayerTest, ShotOneFrameLaterIsTinyAndRestartsTheReload) {
    step(TARN_MOUSE_LEFT, 100, 100);
    // Button 1 again in the very next frame, through the z key.
    headless::setKey(TARN_KEY_Z, true);
    step(TARN_MOUSE_LEFT, 100, 100);
    ASSERT_EQ(shotManager->count(), 2);
    const Shot& full = (*shotManager)[0];
    const Shot& early = (*shotManager)[1];
    EXPECT_EQ(full.power, 64);
    // One frame of the reload had run: charge 1/30, size trunc(64 / 30).
    EXPECT_EQ(early.power, 2);
    EXPECT_EQ(early.width, 2);
    // The hit size keeps the full 64 although the blast has only power 2.
    EXPECT_EQ(early.hitWidth, 64);
    // The second shot refills the timer, and the same frame then takes one off. Without the refill
    // two frames would have run and the timer would stand at SHOT_RELOAD_TIMER - 2.
    EXPECT_EQ(player->aim.reloadTimer, GH::SHOT_RELOAD_TIMER - 1);
}

// damage() returns whether the player was already damaged: false for the first hit, true for the
// second. Only a false result goes with a raised damageCount, but both hits refill the timer and
// set the push.
TEST_F(PlayerTest, SecondHitWhileDamagedIsNotCountedButPushesAgain) {
    EXPECT_FALSE(player->damage(0, 8));
    EXPECT_EQ(damageCount, 1);
    player->update();
    player->update();
    EXPECT_EQ(player->animCounter, GH::PLAYER_DAMAGE_TIMER - 2);
    EXPECT_TRUE(player->damage(90, 5));
    EXPECT_EQ(damageCount, 1);
    EXPECT_EQ(player->animCounter, GH::PLAYER_DAMAGE_TIMER);
    EXPECT_NEAR(player->vx, 0, 1e-5f);
    // Angle 90 is up, which is negative y. The remains of the first push to the right are
    // replaced, not added to, so vx falls to about zero.
    EXPECT_FLOAT_EQ(player->vy, -5);
}

TEST_F(PlayerTest, DamageLastsTheDamageTimeAndStopsThePlayer) {
    // Must be set before damage(), which copies it into animCounter.
    GH::PLAYER_DAMAGE_TIMER = 3;
    player->damage(0, 2);
    player->update();
    player->update();
    EXPECT_TRUE(player->isDamaged());
    EXPECT_NE(player->vx, 0);
    // Updates one and two leave the counter at 1 with the player still sliding. The third brings
    // it to 0, which restores Normal and clears the velocity.
    player->update();
    EXPECT_FALSE(player->isDamaged());
    EXPECT_EQ(player->vx, 0);
    EXPECT_EQ(player->vy, 0);
}

TEST_F(PlayerTest, MoveBouncesOffTheMarginBeforeTheStep) {
    struct Case {
        float x, y, vx, vy;
        float nx, ny, nvx, nvy;
    };
    // Margins are 16 from each edge. A centre beyond one is first set onto it with that velocity
    // component turned round, and then the step is added: 10 becomes 16, -3 becomes 3, and the
    // result is 19. The fifth row starts at 17, which is not beyond 16, so it steps to 12 and
    // would be caught only by the next move().
    const Case cases[] = {
        {10, 240, -3, 0, 19, 240, 3, 0},    // left edge, moving left
        {630, 240, 2, 0, 622, 240, -2, 0},  // past the right margin 624
        {320, 5, 0, -1, 320, 17, 0, 1},     // top
        {320, 470, 0, 4, 320, 460, 0, -4},  // past the bottom margin 464
        {17, 240, -5, 0, 12, 240, -5, 0},   // inside: may end past the margin
        {5, 475, -1, 1, 17, 463, 1, -1},    // corner
    };
    for (const auto& c : cases) {
        player->init(c.x, c.y);
        player->vx = c.vx;
        player->vy = c.vy;
        // Called directly because update() would decay the velocity first.
        player->move();
        EXPECT_FLOAT_EQ(player->x, c.nx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(player->y, c.ny) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(player->vx, c.nvx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(player->vy, c.nvy) << c.x << "," << c.y;
    }
}

TEST_F(PlayerTest, VelocityDecaysBeforeTheMove) {
    // 10 decays to 5 and the step then gives 325. Moving before the decay would give 330.
    GH::PLAYER_DECAY_SPEED = 0.5f;
    player->vx = 10;
    player->update();
    EXPECT_FLOAT_EQ(player->vx, 5);
    EXPECT_FLOAT_EQ(player->x, 325);
}

TEST_F(PlayerTest, AbsorbKnockShowsTheEffectWithoutChangingTheState) {
    player->damage(0, 1);
    // Angle 180 pushes left and replaces the damage push, while the Damaged state stays as it was.
    player->absorbKnock(180, 3);
    EXPECT_TRUE(player->isDamaged());
    EXPECT_EQ(player->countTimer, GH::PLAYER_COUNT_TIMER);
    EXPECT_FLOAT_EQ(player->vx, -3);
    player->control();
    EXPECT_EQ(player->countTimer, GH::PLAYER_COUNT_TIMER - 1);
}

TEST_F(PlayerTest, IdleUpdateOnlyCountsTimers) {
    sample(TARN_MOUSE_RIGHT | TARN_MOUSE_LEFT, 50, 60);
    player->startCount();
    player->vx = 4;
    player->animCounter = 40;
    player->idleUpdate();
    EXPECT_EQ(player->countTimer, GH::PLAYER_COUNT_TIMER - 1);
    EXPECT_EQ(player->animCounter, 41);  // no wrap here
    EXPECT_FLOAT_EQ(player->x, 320);
    EXPECT_EQ(moveCount + shotCount, 0);
    // Changes only the state, so the counter goes on from 41. Damaged counts down where Normal
    // counts up.
    player->state = Player::Damaged;
    player->idleUpdate();
    EXPECT_EQ(player->animCounter, 40);
    EXPECT_TRUE(player->isDamaged());
}

TEST_F(PlayerTest, InitRestartsThePlayerButNotItsAim) {
    player->aim.reloadTimer = 7;
    player->aim.counter = 99;
    kingyoMode = true;
    player->damage(0, 3);
    player->startCount();
    player->init(0, 600);
    EXPECT_EQ(player->aim.reloadTimer, 7);
    EXPECT_EQ(player->aim.counter, 99);
    EXPECT_FALSE(kingyoMode);
    EXPECT_EQ(player->state, Player::Normal);
    EXPECT_EQ(player->countTimer, 0);
    EXPECT_EQ(player->width, 16);
    EXPECT_EQ(Aim::player, player);
}

TEST_F(PlayerTest, NormalPoseAlternatesEverySixteenFrames) {
    headless::setRecording(true);
    // The pose follows counter / 16 in whole numbers, even for the cell at 0 and odd for the one
    // at 128: 15 gives 0, 16 and 31 give 1, 32 gives 2.
    const int expected[] = {0, 0, 128, 128, 0};
    const int counters[] = {0, 15, 16, 31, 32};
    for (int i = 0; i < 5; ++i) {
        headless::clearRecords();
        player->animCounter = counters[i];
        player->angle = 10;
        player->draw(false);
        auto sprites = playerSprites();
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0].srcX, expected[i]) << counters[i];
        EXPECT_EQ(sprites[0].srcW, 128);
        EXPECT_FLOAT_EQ(sprites[0].w, 128 * 0.7f);
        EXPECT_FLOAT_EQ(sprites[0].angle,
                        10 + 2 * Tarn_sinDeg(static_cast<float>(counters[i] * 11)));
        EXPECT_EQ(sprites[0].blend, BLEND_ALPHA);
    }
    // Play advances the counter: after 16 frames of Normal the second pose.
    player->animCounter = 0;
    for (int i = 0; i < 16; ++i) player->update();
    EXPECT_EQ(player->animCounter, 16);
    // 16 + 17 is 33, one past the last allowed value of 32, so the counter restarts at 0.
    for (int i = 0; i < 17; ++i) player->update();
    EXPECT_EQ(player->animCounter, 0);
}

TEST_F(PlayerTest, OverlayOnlyInNormalAndTheDamagedCell) {
    headless::setRecording(true);
    kingyoMode = true;
    player->draw(false);
    auto sprites = playerSprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[1].srcX, 384);
    headless::clearRecords();
    player->damage(0, 1);
    // The flag adds no second sprite here; the damaged cell at 256 is drawn alone.
    player->draw(false);
    sprites = playerSprites();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].srcX, 256);
}

TEST_F(PlayerTest, AbsorbEffectFadesInAndTheBodyIsAdditive) {
    headless::setRecording(true);
    struct Case {
        int countTimer;
        float scale;
        int alpha;
        std::vector<int> ringAlphas;
        std::vector<float> ringRadii;
    };
    // With t frames left of 30, the scale is 0.7 + 0.7 * t / 30 and the alpha 255 * (1 - t / 30),
    // truncated: t = 15 gives 1.05 and 127. The rings trail by 10 frames each, at t, t - 10 and t
    // - 20, and one whose time is not positive is left out. At t = 15 they have 15 and 5 left, so
    // alphas 127 and 42.
    const Case cases[] = {
        {30, 1.4f, 0, {255, 170, 85}, {16, 16 + 16 * 10 / 30.0f, 16 + 16 * 20 / 30.0f}},
        {15, 1.05f, 127, {127, 42}, {24, 16 + 16 * 25 / 30.0f}},
        {5, 0.7f + 0.7f / 6, 212, {42}, {16 + 16 * 25 / 30.0f}},
    };
    for (const auto& c : cases) {
        headless::clearRecords();
        player->countTimer = c.countTimer;
        player->draw(false);
        auto sprites = playerSprites();
        ASSERT_EQ(sprites.size(), 2u);
        EXPECT_EQ(sprites[0].srcX, 128);
        EXPECT_EQ(sprites[0].blend, BLEND_ALPHA);
        EXPECT_NEAR(sprites[0].w, 128 * c.scale, 1e-3f);
        EXPECT_EQ(sprites[0].a, c.alpha);
        EXPECT_EQ(sprites[1].blend, BLEND_ADD);
        std::vector<int> alphas;
        std::vector<float> radii;
        for (const auto& circle : drawsOfKind(DrawKind::Circle)) {
            if (circle.r != 255 || circle.g != 0) continue;  // the aim's rings are green
            alphas.push_back(circle.a);
            radii.push_back(circle.w);
            EXPECT_EQ(circle.blend, BLEND_ADD);
            EXPECT_EQ(circle.lineWidth, 3);
        }
        EXPECT_EQ(alphas, c.ringAlphas) << c.countTimer;
        ASSERT_EQ(radii.size(), c.ringRadii.size());
        for (std::size_t i = 0; i < radii.size(); ++i) EXPECT_NEAR(radii[i], c.ringRadii[i], 1e-4f);
    }
}

TEST_F(PlayerTest, HugeTimerSettingsDoNotWrapTheDrawing) {
    // Timers of a billion frames ("never recover") must not overflow the
    // ring fade or the wobble.
    headless::setRecording(true);
    // 255 * 10,000,000 is more than a 32-bit int holds, as is 11 * 1,000,000,000 for the wobble.
    // The rings 10 and 20 frames behind come to just under 255 and truncate to 254.
    GH::PLAYER_COUNT_TIMER = 10'000'000;
    GH::PLAYER_DAMAGE_TIMER = 1'000'000'000;
    player->startCount();
    player->damage(0, 0);
    player->angle = 0;
    player->draw(false);
    std::vector<int> alphas;
    for (const auto& circle : drawsOfKind(DrawKind::Circle)) {
        if (circle.r == 255 && circle.g == 0) alphas.push_back(circle.a);
    }
    EXPECT_EQ(alphas, (std::vector<int>{255, 254, 254}));
    auto sprites = playerSprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[1].srcX, 256);
    EXPECT_FLOAT_EQ(sprites[1].angle, 2 * Tarn_sinDeg(static_cast<float>(11'000'000'000LL)));
}

TEST_F(PlayerTest, ExplodedPlayerDrawsNothing) {
    player->explode();
    EXPECT_FALSE(player->exists);
    EXPECT_GE(particlesOfKind(Particle::Kind::Destroy), 1);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Destroy2), 1);
    headless::setRecording(true);
    player->draw(true);
    // The list covers every recorded draw, so the aim's rings must be gone along with the body.
    EXPECT_TRUE(headless::drawCalls().empty());
}

}  // namespace
