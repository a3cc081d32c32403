// SPDX-License-Identifier: MIT
// Ten seconds of play of the player-side objects together: the aim follows a
// scripted mouse, the player fires and warps, enemies placed on the screen
// fire fans and rings at it, bananas are thrown, bullets caught by the aim
// and absorbed enemies turn into homing reflections. Every pool stays within
// its capacity and nothing touches the heap once the scene is built.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/support/alloc_counter.h"
#include "tests/support/object_fixture.h"

namespace {

class ObjectSceneTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        player = std::make_unique<Player>();
        player->init(320, 400);
        Bullet::player = player.get();
        setEnemyPlayer(player.get());
        const float spots[][2] = {{100, 80}, {540, 80}, {320, 60}, {80, 300}, {560, 300}};
        for (std::size_t i = 0; i < 5; ++i) placeEnemy(i, spots[i][0], spots[i][1]);
    }
    void TearDown() override {
        Bullet::player = nullptr;
        setEnemyPlayer(nullptr);
        ObjectTest::TearDown();
    }

    static void placeEnemy(std::size_t slot, float x, float y) {
        Enemy& e = (*enemyManager)[slot];
        e.init(x, y, 24, 24, 24, 24, 0, 0, 0, 0);
        e.state = Enemy::Active;
        e.attribute = 0;
    }

    // The mouse path: a slow figure over most of the screen.
    static void mouseAt(int frame, int& mx, int& my) {
        mx = 320 + Tarn_truncInt(260 * Tarn_cosDeg(static_cast<float>(frame * 3)));
        my = 240 + Tarn_truncInt(200 * Tarn_sinDeg(static_cast<float>(frame * 2)));
    }

    // One frame: input, the player, the pools in play order, the hits the
    // gameplay scene would test, then drawing.
    void frame(int n) {
        int mx = 0, my = 0;
        mouseAt(n, mx, my);
        uint8_t buttons = 0;
        if (n % 12 == 0) buttons |= TARN_MOUSE_LEFT;
        if (n % 97 == 50) buttons |= TARN_MOUSE_RIGHT;
        sample(buttons, mx, my);

        player->update();
        shotManager->updateAll();
        reflectionManager->updateAll();
        itemManager->updateAll();
        bulletManager->updateAll();

        auto& enemies = enemyManager->getTokens();
        const Enemy& shooter = enemies[static_cast<std::size_t>(n / 30 % 5)];
        if (n % 30 == 0) Bullet::fireFan(shooter.x, shooter.y, 4, 5, -30, 30);
        if (n % 45 == 0) Bullet::fireRing(shooter.x, shooter.y, 3, 16, 0);
        if (n % 7 == 0) Bullet::fireAimed(shooter.x, shooter.y, 5);
        if (n % 50 == 0) Item::spawnBananas(shooter.x, shooter.y, 2);
        if (n % 75 == 0) Item::spawnBananas2(320, 200, 1);

        collide(n);

        // The other effects a frame of play makes, so the particle pool fills.
        if (n % 40 == 0) {
            spawnCircle(player->x, player->y, Colour{255, 255, 255});
            spawnMessage(320, 240, "+5", Colour{255, 255, 0});
            spawnMessage2(300, 200, "120", Colour{255, 0, 0}, 120);
            spawnBarrier(320, 60);
            spawnCut(320, 60, 30, 6, Colour{255, 255, 255});
            spawnFlare(320, 240, 45, 3);
            spawnDestroy2(100, 100, Colour{0, 255, 0});
        }
        particleManager->updateAll();

        Tarn_setScreenOffset(0, 0);
        shotManager->drawAll();
        itemManager->drawAll();
        bulletManager->drawAll();
        reflectionManager->drawAll();
        player->draw(n > 500);
        particleManager->drawAll();

        maxShots = std::max(maxShots, shotManager->count());
        maxReflections = std::max(maxReflections, reflectionManager->count());
        maxItems = std::max(maxItems, itemManager->count());
        maxBullets = std::max(maxBullets, bulletManager->count());
        maxParticles = std::max(maxParticles, particleManager->count());
    }

    void collide(int n) {
        for (Bullet& b : *bulletManager) {
            if (!b.exists) continue;
            for (const Shot& s : *shotManager) {
                if (s.exists && s.isHitCircle(b)) {
                    spawnDestroySingle(b.x, b.y, Colour{255, 0, 0});
                    b.vanish();
                }
            }
            if (!b.exists) continue;
            if (player->aim.isHitCircle(b)) {
                const Aim& aim = player->aim;
                if (Reflection::create(aim.x, aim.y, 1, Tarn_atan2Deg(-(b.y - aim.y), b.x - aim.x),
                                       6) != nullptr) {
                    ++reflected;
                    addMissiles(1);
                }
                b.vanish();
            } else if (player->isHitCircle(b)) {
                const float a = Tarn_atan2Deg(-(player->y - b.y), player->x - b.x);
                if (!player->damage(a, GH::PLAYER_DAMAGE_SPEED)) ++hits;
            }
        }
        for (Item& item : *itemManager) {
            if (item.exists && (player->isHitCircle(item) || player->aim.isHitCircle(item))) {
                item.collect();
                ++collected;
            }
        }
        for (Reflection& r : *reflectionManager) {
            if (!r.exists) continue;
            for (Enemy& e : *enemyManager) {
                if (e.exists && e.isHittable() && e.isHitCircle(r)) {
                    spawnNumber(e.x, e.y, 90, 2, 10, 1);
                    spawnMessage2(e.x, e.y, "8", Colour{255, 255, 255}, 8);
                    r.destroy();
                    ++homed;
                    break;
                }
            }
        }
        // An absorbed enemy every two seconds: a ring of reflections around
        // the player, as the gameplay scene launches them.
        if (n % 120 == 60) {
            player->absorbKnock(270, GH::PLAYER_DAMAGE_SPEED);
            for (int i = 0; i < 24; ++i) {
                Reflection::create(player->x, player->y, 8, static_cast<float>(i * 15), 4);
            }
            addMissiles(24);
        }
        if (n % 200 == 199) Bullet::convertAll();
    }

    std::unique_ptr<Player> player;
    int maxShots = 0, maxReflections = 0, maxItems = 0, maxBullets = 0, maxParticles = 0;
    int reflected = 0, homed = 0, collected = 0, hits = 0;
};

TEST_F(ObjectSceneTest, SixHundredFramesWithinThePoolsAndWithoutAllocation) {
    std::size_t allocations = 0;
    {
        alloc_counter::Scope counting;
        for (int n = 0; n < 600; ++n) frame(n);
        allocations = alloc_counter::count();
    }
    EXPECT_EQ(allocations, 0u);

    EXPECT_LE(maxShots, ShotManager::capacity);
    EXPECT_LE(maxReflections, ReflectionManager::capacity);
    EXPECT_LE(maxItems, ItemManager::capacity);
    EXPECT_LE(maxBullets, BulletManager::capacity);
    EXPECT_LE(maxParticles, ParticleManager::capacity);

    // The scene really played: every kind of object was in use.
    EXPECT_GE(shotCount, 20);  // presses while damaged do not fire
    EXPECT_GE(moveCount, 5);
    EXPECT_GT(maxShots, 0);
    EXPECT_GT(maxBullets, 20);
    EXPECT_GT(maxItems, 0);
    EXPECT_GT(maxReflections, 24);
    EXPECT_GT(reflected, 0);
    EXPECT_GT(homed, 0);
    EXPECT_GT(collected, 0);
    EXPECT_GT(maxParticles, 50);
    EXPECT_GT(headless::drawCallCount(), 600);
    EXPECT_EQ(missileCount, reflected + 5 * 24);
}

// The measurement above means something only if the counter sees what the
// game code would do wrong.
// Kept in a volatile place so the compiler cannot leave the allocations out.
int* volatile sink = nullptr;

TEST(AllocCounterTest, SeesAnAllocationOnlyWhileCounting) {
    std::size_t seen = 0;
    {
        alloc_counter::Scope counting;
        sink = new int(2);
        seen = alloc_counter::count();
        delete sink;
    }
    sink = new int(3);
    delete sink;
    EXPECT_EQ(seen, 1u);
    EXPECT_EQ(alloc_counter::count(), 1u);
}

}  // namespace
