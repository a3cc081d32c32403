// SPDX-License-Identifier: MIT
// Enemy bullets: the firing patterns around the player direction, the
// history-free flight, removal off screen and the conversion on a boss kill.
#include "game/objects/bullet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/object_fixture.h"

namespace {

using headless::DrawKind;

// Fires patterns into the shared bullet pool and reads the result back from its slots. Aiming goes
// through the static pointer Bullet::player, so the fixture sets it before a test runs, and the
// helpers compare headings relative to the player's direction instead of absolute ones. The
// conversion tests rely on the slot order: what a bullet is worth depends on the slot it sits in,
// and the number particles are read in pool order.
class BulletTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        player = std::make_unique<Player>();
        player->init(300, 200);
        Bullet::player = player.get();
    }
    void TearDown() override {
        // The pointer is static and outlives the fixture, whose player is about to be destroyed,
        // so it must not be left pointing there.
        Bullet::player = nullptr;
        ObjectTest::TearDown();
    }

    // Headings of the live bullets relative to the player direction from
    // (x, y), in pool order.
    std::vector<float> relativeHeadings(float x, float y) {
        std::vector<float> out;
        const float toPlayer = Bullet::angleToPlayer(x, y);
        for (const Bullet& b : *bulletManager) {
            if (!b.exists) continue;
            // The raw difference can leave one turn: a heading of 190 against a player direction
            // of -45 gives 235, which the loops bring to -125. The result lies above -180 and at
            // most at 180.
            float d = headingOf(b) - toPlayer;
            while (d > 180) d -= 360;
            while (d <= -180) d += 360;
            out.push_back(d);
        }
        return out;
    }

    static void expectAngles(const std::vector<float>& got, const std::vector<float>& want) {
        // A failed assertion here leaves only this helper, not the test, but it does keep the loop
        // from reading past the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << i;
    }

    std::unique_ptr<Player> player;
};

TEST_F(BulletTest, AimedAtThePlayer) {
    EXPECT_FLOAT_EQ(Bullet::angleToPlayer(200, 200), 0);
    // The player is straight above this point. Screen y grows downward, so up counts as 90
    // degrees.
    EXPECT_FLOAT_EQ(Bullet::angleToPlayer(300, 300), 90);
    Bullet::fireAimed(100, 400, 2);
    const Bullet& b = (*bulletManager)[0];
    EXPECT_NEAR(headingOf(b), 45, 1e-3f);
    EXPECT_FLOAT_EQ(b.width, 8);
    EXPECT_FLOAT_EQ(b.hitHeight, 8);
}

TEST_F(BulletTest, FanAndRingAngles) {
    struct Case {
        bool ring;
        float speed, count, from, to;
        std::vector<float> angles;
    };
    // A fan steps by (to - from) / count and never fires at the end angle: 60 / 5 = 12 gives -30
    // up to 18, not 30. A ring steps by 360 / count from its start angle, so 2.5 gives 0, 144 and
    // 288, the last being -72. The step uses the fractional count even though three bullets fly.
    const Case cases[] = {
        {false, 4, 5, -30, 30, {-30, -18, -6, 6, 18}},
        {false, 4, 2.5f, 0, 30, {0, 12, 24}},  // a fractional count rounds up
        {false, 4, 1, -10, 10, {-10}},
        {false, 4, 0, -10, 10, {}},
        {true, 3, 8, 0, 0, {0, 45, 90, 135, 180, -135, -90, -45}},
        {true, 3, 3, 10, 0, {10, 130, -110}},
        {true, 3, 2.5f, 0, 0, {0, 144, -72}},
    };
    for (const auto& c : cases) {
        bulletManager->clear();
        if (c.ring) {
            Bullet::fireRing(100, 100, c.speed, c.count, c.from);
        } else {
            Bullet::fireFan(100, 100, c.speed, c.count, c.from, c.to);
        }
        SCOPED_TRACE(c.count);
        expectAngles(relativeHeadings(100, 100), c.angles);
        for (const Bullet& b : *bulletManager) {
            if (!b.exists) continue;
            EXPECT_NEAR(Tarn_hypot(b.vx, b.vy), c.speed, 1e-4f);
        }
    }
}

TEST_F(BulletTest, PatternsFireFewerIntoAFullPool) {
    for (int i = 0; i < 250; ++i) Bullet::create(0, 0, 0, 0, 0, 0);
    Bullet::fireRing(100, 100, 3, 16, 0);
    // Only 6 of the ring's 16 bullets find a slot after the first 250. The rest are dropped, and
    // create reports a full pool with a null pointer.
    EXPECT_EQ(bulletManager->count(), 256);
    EXPECT_EQ(Bullet::create(0, 0, 0, 0, 0, 0), nullptr);
}

TEST_F(BulletTest, UpdateKeepsNoHistoryAndLeavesTheScreenForGood) {
    Bullet* b = Bullet::create(600, 240, 0, 1, 0.5f, 0);
    const float startPrev = b->prevX;
    int frames = 0;
    // The cap of 100 frames keeps the test from hanging if the bullet never leaves the screen.
    while (b->exists && frames < 100) {
        b->update();
        ++frames;
        EXPECT_EQ(b->prevX, startPrev);
    }
    // Speeds 1.5, 2, 2.5, ...: x = 644 after eleven frames, 651 after
    // twelve, past 640 + the margin of 8.
    EXPECT_EQ(frames, 12);
    // The slot keeps its last values after exists turns false, so they can still be read here.
    EXPECT_FLOAT_EQ(b->x, 651);
    EXPECT_FLOAT_EQ(b->vx, 7);
}

TEST_F(BulletTest, ConvertAllValuesComeFromThePoolSlot) {
    ratio = 4;
    for (int i = 0; i < 6; ++i) Bullet::create(100, 100, 0, 0, 0, 0);
    // Clearing the flag frees slots 1 to 4 but moves nothing, so the survivors stay in slots 0 and
    // 5.
    for (int i = 1; i < 5; ++i) (*bulletManager)[static_cast<std::size_t>(i)].exists = false;
    (*bulletManager)[5].x = 320;
    (*bulletManager)[5].y = 400;
    Bullet::convertAll();
    EXPECT_EQ(bulletManager->count(), 0);
    std::vector<const Particle*> numbers;
    for (const Particle& p : *particleManager) {
        if (p.exists && p.kindCode == Particle::Kind::Number) numbers.push_back(&p);
    }
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0]->value1, 10 * 4);
    // The value is (slot + 1) * 10 * ratio, so slot 5 gives 60 * 4 = 240. Numbering only the live
    // bullets would give 20 * 4 = 80.
    EXPECT_EQ(numbers[1]->value1, 60 * 4);
    EXPECT_EQ(numbers[0]->value2, 4);
    EXPECT_EQ(numbers[1]->value2, 4);
    // Flying toward the screen centre at 5 pixels per frame.
    EXPECT_NEAR(headingOf(*numbers[0]), Tarn_atan2Deg(-(240 - 100), 320 - 100), 1e-3f);
    // This bullet was moved to (320, 400), right below the centre (320, 240), so its number flies
    // straight up.
    EXPECT_NEAR(headingOf(*numbers[1]), 90, 1e-3f);
    EXPECT_NEAR(Tarn_hypot(numbers[1]->vx, numbers[1]->vy), 5, 1e-4f);
    EXPECT_GE(particlesOfKind(Particle::Kind::Destroy), 2);
}

TEST_F(BulletTest, ConvertAllValueDoesNotWrapForLargeMultipliers) {
    // A settings file may allow multipliers far above the shipped 64; the
    // last slot's value (256 * 10 * ratio) must not wrap around.
    ratio = 1 << 20;
    for (int i = 0; i < BulletManager::capacity; ++i) Bullet::create(100, 100, 0, 0, 0, 0);
    for (int i = 1; i < BulletManager::capacity - 1; ++i) {
        (*bulletManager)[static_cast<std::size_t>(i)].exists = false;
    }
    Bullet::convertAll();
    std::vector<float> values;
    for (const Particle& p : *particleManager) {
        if (p.exists && p.kindCode == Particle::Kind::Number) values.push_back(p.value1);
    }
    ASSERT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values[0], 10.0f * (1 << 20));
    // 2560 * 1048576 = 2684354560 is beyond the int range, but a float holds it exactly.
    EXPECT_FLOAT_EQ(values[1], 2560.0f * (1 << 20));
}

TEST_F(BulletTest, DrawsTheBulletCell) {
    headless::setRecording(true);
    Bullet::create(50, 60, 0, 0, 0, 0);
    bulletManager->drawAll();
    auto quads = drawsOfKind(DrawKind::Texture);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].key, "enemy");
    EXPECT_EQ(quads[0].srcX, 256);
    EXPECT_EQ(quads[0].srcY, 0);
    EXPECT_EQ(quads[0].srcW, 64);
    // The 64-pixel picture is centred on the bullet and is much larger than its 8-pixel hit box.
    EXPECT_EQ(quads[0].x, 50 - 32);
    EXPECT_EQ(quads[0].blend, BLEND_ALPHA);
}

}  // namespace
