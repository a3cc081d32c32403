// SPDX-License-Identifier: MIT
// The fast forms of the stage step's hottest loops against the plain loops
// they replaced: the reflections' homing (gathered once per pass, distances
// four at a time), the reflection pass (hittable enemies gathered, circle
// tests four at a time) and the bullet pass (live shots gathered). Each
// plain loop below is the rule written out the obvious way; on crowded,
// tied and degenerate boards the fast form must choose exactly the same
// objects and leave exactly the same world.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenepools.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"
#include "tests/support/game_folder.h"

namespace {

using runner::GameFolder;
using runner::HeadlessRunner;

// ---- the plain loops --------------------------------------------------------

// findBoss(), then the nearest hittable enemy by Tarn_hypot, strictly nearer
// only, from W^2 + H^2.
Enemy* plainHomingTarget(const Reflection& r) {
    Enemy* boss = findBoss();
    if (boss != nullptr && boss->isHittable() && GH::REFLECT_BOSS_GUIDE) return boss;
    float best = static_cast<float>(GH::WIDTH) * static_cast<float>(GH::WIDTH) +
                 static_cast<float>(GH::HEIGHT) * static_cast<float>(GH::HEIGHT);
    Enemy* target = nullptr;
    for (Enemy& e : *enemyManager) {
        if (!e.exists || !e.isHittable()) continue;
        const float d = Tarn_hypot(e.x - r.x, e.y - r.y);
        if (d < best) {
            best = d;
            target = &e;
        }
    }
    return target;
}

Enemy* fastHomingTarget(const Reflection& r) {
    Reflection::Targets t;
    t.gather();
    if (t.boss != nullptr && t.boss->isHittable() && GH::REFLECT_BOSS_GUIDE) return t.boss;
    const int i = t.nearest(r.x, r.y);
    return i < 0 ? nullptr : t.enemy[i];
}

void plainReflectionPass(SceneMain& m) {
    for (Reflection& r : *reflectionManager) {
        if (!r.exists) continue;
        for (Enemy& e : *enemyManager) {
            if (!e.exists || !e.isHittable() || !e.isHitCircle(r)) continue;
            e.hitByReflection(r.angle, GH::REFLECT_BLOW_SPEED, GH::REFLECT_DAMAGE);
            r.destroy();
            m.reflectionHit = true;
            m.state = SceneMain::AttackStop;
            if (e.isDead()) {
                e.multiplier = ratio;
                e.destroy();
                m.enemyDestroyed = true;
                m.timer = GH::MAIN_ATTACK_TIMER;
            } else {
                m.timer = GH::MAIN_REFLECT_TIMER;
            }
            break;
        }
    }
}

// Pass A up to the aim, which the fast form leaves as it was.
void plainBulletShotLoop() {
    for (Bullet& b : *bulletManager) {
        if (!b.exists) continue;
        for (Shot& s : *shotManager) {
            if (!s.exists || !s.isHitCircle(b)) continue;
            spawnDestroySingle(b.x, b.y, Colour{255, 0, 0});
            b.vanish();
        }
    }
}

// ---- a world that can be played twice ----------------------------------------

struct Pools {
    std::array<Shot, ShotManager::capacity> shots;
    std::array<Reflection, ReflectionManager::capacity> reflections;
    std::array<Enemy, EnemyManager::capacity> enemies;
    std::array<Bullet, BulletManager::capacity> bullets;
    std::array<Particle, ParticleManager::capacity> particles;

    void save() {
        shots = shotManager->getTokens();
        reflections = reflectionManager->getTokens();
        enemies = enemyManager->getTokens();
        bullets = bulletManager->getTokens();
        particles = particleManager->getTokens();
    }
    void restore() const {
        shotManager->getTokens() = shots;
        reflectionManager->getTokens() = reflections;
        enemyManager->getTokens() = enemies;
        bulletManager->getTokens() = bullets;
        particleManager->getTokens() = particles;
    }
};

bool same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything a pass may change, compared field by field.
void expectSameWorld(const Pools& a, const Pools& b) {
    for (std::size_t i = 0; i < a.enemies.size(); ++i) {
        const Enemy& x = a.enemies[i];
        const Enemy& y = b.enemies[i];
        EXPECT_EQ(x.exists, y.exists) << "enemy " << i;
        if (!x.exists && !y.exists) continue;
        EXPECT_EQ(x.state, y.state) << "enemy " << i;
        EXPECT_EQ(x.hp, y.hp) << "enemy " << i;
        EXPECT_EQ(x.multiplier, y.multiplier) << "enemy " << i;
        EXPECT_EQ(x.damageSum, y.damageSum) << "enemy " << i;
        EXPECT_TRUE(same(x.vx, y.vx) && same(x.vy, y.vy)) << "enemy " << i;
    }
    for (std::size_t i = 0; i < a.reflections.size(); ++i)
        EXPECT_EQ(a.reflections[i].exists, b.reflections[i].exists) << "reflection " << i;
    for (std::size_t i = 0; i < a.bullets.size(); ++i)
        EXPECT_EQ(a.bullets[i].exists, b.bullets[i].exists) << "bullet " << i;
    for (std::size_t i = 0; i < a.particles.size(); ++i) {
        EXPECT_EQ(a.particles[i].exists, b.particles[i].exists) << "particle " << i;
        if (a.particles[i].exists && b.particles[i].exists) {
            EXPECT_EQ(a.particles[i].kind, b.particles[i].kind) << "particle " << i;
            EXPECT_TRUE(same(a.particles[i].x, b.particles[i].x)) << "particle " << i;
        }
    }
}

class HotLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<GameFolder>("hotloops");
        folder->writeStage(EASY, "LIMIT(120)\nwhile true do coroutine.yield() end\n");
        run = std::make_unique<HeadlessRunner>(*folder, 11);
        difficulty = EASY;
        goToGame();
        ASSERT_TRUE(run->runUntil([&] { return run->main().state == SceneMain::Play; }, 40));
        m = &run->main();
        clearPools();
        for (int kind = 1; kind <= 6; ++kind) setKindHitPoints(kind, 20);
        setKindHitPoints(16, 400);
    }

    // Enemies on a coarse grid, so that many stand at exactly the same
    // distance from a point, in every state, some of them bosses, one in
    // eight at a place that is not a number.
    void crowdEnemies(int spread, int step) {
        enemyManager->clear();
        for (int i = 0; i < EnemyManager::capacity; ++i) {
            const float x = static_cast<float>(320 + step * Tarn_random(-spread, spread + 1));
            const float y = static_cast<float>(240 + step * Tarn_random(-spread, spread + 1));
            Enemy* e = spawnEnemy(Tarn_random(0, 6) == 0 ? 16 : 1 + i % 6, x, y, 0, 0);
            ASSERT_NE(e, nullptr);
            e->state = Tarn_random(0, 5);  // Appearing .. Gliding
            if (e->kind == 16 && Tarn_random(0, 3) == 0) e->attribute = 2;
            e->hp = Tarn_random(1, 25);
            if (Tarn_random(0, 8) == 0) e->x = std::numeric_limits<float>::quiet_NaN();
            if (Tarn_random(0, 4) == 0) e->exists = false;
        }
    }

    std::unique_ptr<GameFolder> folder;
    std::unique_ptr<HeadlessRunner> run;
    SceneMain* m = nullptr;
};

TEST_F(HotLoopTest, HomingChoosesTheSameEnemyOnTiedCrowdedAndFarBoards) {
    Reflection r;
    int boards = 0, tiesSeen = 0, noTarget = 0;
    // Small grids give exact ties of whole distances, the wide one distances
    // whose squares are rounded, so that different sums share one root.
    const int grids[][2] = {{3, 10}, {6, 7}, {40, 150}, {200, 30}};
    for (const auto& grid : grids) {
        for (int board = 0; board < 120; ++board, ++boards) {
            crowdEnemies(grid[0], grid[1]);
            GH::REFLECT_BOSS_GUIDE = board % 3 != 0;
            for (int k = 0; k < 24; ++k) {
                r.x = static_cast<float>(320 + grid[1] * Tarn_random(-grid[0], grid[0] + 1));
                r.y = static_cast<float>(240 + grid[1] * Tarn_random(-grid[0], grid[0] + 1));
                if (k == 0) r.x = 3.0e6f;  // beyond the start value W^2 + H^2
                if (k == 1) r.y = std::numeric_limits<float>::infinity();
                Enemy* expected = plainHomingTarget(r);
                ASSERT_EQ(fastHomingTarget(r), expected) << "board " << boards << " probe " << k;
                if (expected == nullptr) noTarget += 1;
                // A tie: another hittable enemy at the very same distance.
                for (Enemy& e : *enemyManager) {
                    if (expected == nullptr || &e == expected || !e.exists || !e.isHittable())
                        continue;
                    if (Tarn_hypot(e.x - r.x, e.y - r.y) ==
                        Tarn_hypot(expected->x - r.x, expected->y - r.y)) {
                        tiesSeen += 1;
                        break;
                    }
                }
            }
        }
    }
    GH::REFLECT_BOSS_GUIDE = true;
    // The boards did test what they are for.
    EXPECT_GT(tiesSeen, 200);
    EXPECT_GT(noTarget, 50);
}

TEST_F(HotLoopTest, EqualRootsOfDifferentSumsKeepThePoolOrder) {
    // Two enemies whose squared distances differ but whose distances, as
    // floats, are the same: the first in the pool is the nearest, although
    // the second has the smaller sum.
    // Whole-number sums between 2^23 and 2^24 are consecutive floats whose
    // roots often round together.
    float farX = 0, farY = 0, nearX = 0, nearY = 0;
    bool found = false;
    for (int a = 2900; a < 3600 && !found; ++a) {
        for (int b = 0; b < 60 && !found; ++b) {
            const float fa = static_cast<float>(a), fb = static_cast<float>(b);
            const float far = fa * fa + fb * fb;
            for (int c = 0; c < 200 && !found; ++c) {
                const float fc = static_cast<float>(c), fd = static_cast<float>(a - 1);
                const float near = fd * fd + fc * fc;
                if (near < far && std::sqrt(near) == std::sqrt(far)) {
                    farX = fa, farY = fb, nearX = fd, nearY = fc;
                    found = true;
                }
            }
        }
    }
    ASSERT_TRUE(found);
    enemyManager->clear();
    Enemy* first = spawnEnemy(1, 100 + farX, 100 + farY, 0, 0);
    Enemy* second = spawnEnemy(1, 100 + nearX, 100 + nearY, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Reflection r;
    r.x = r.y = 100;
    EXPECT_EQ(plainHomingTarget(r), first);
    EXPECT_EQ(fastHomingTarget(r), first);
}

TEST_F(HotLoopTest, UpdateInsideAHomingPassEqualsUpdateOnItsOwn) {
    crowdEnemies(20, 12);
    for (int i = 0; i < 200; ++i) {
        Reflection::create(static_cast<float>(Tarn_random(0, 640)),
                           static_cast<float>(Tarn_random(0, 480)), 1,
                           static_cast<float>(Tarn_random(0, 360)), GH::REFLECT_SPEED);
    }
    const std::array<Reflection, ReflectionManager::capacity> start =
        reflectionManager->getTokens();
    for (int frame = 0; frame < 30; ++frame) reflectionManager->updateAll();
    const std::array<Reflection, ReflectionManager::capacity> alone =
        reflectionManager->getTokens();
    reflectionManager->getTokens() = start;
    for (int frame = 0; frame < 30; ++frame) {
        const Reflection::HomingPass pass;
        reflectionManager->updateAll();
    }
    int live = 0;
    for (std::size_t i = 0; i < start.size(); ++i) {
        const Reflection& a = alone[i];
        const Reflection& b = (*reflectionManager)[i];
        ASSERT_EQ(a.exists, b.exists) << i;
        live += a.exists ? 1 : 0;
        EXPECT_TRUE(same(a.x, b.x) && same(a.y, b.y) && same(a.angle, b.angle) &&
                    same(a.turnRate, b.turnRate))
            << i;
    }
    EXPECT_GT(live, 100);
}

TEST_F(HotLoopTest, ReflectionPassLeavesTheSameWorldAsThePlainLoops) {
    int hits = 0;
    for (int board = 0; board < 60; ++board) {
        crowdEnemies(8, 20);
        reflectionManager->clear();
        particleManager->clear();
        // Reflections heaped on the enemies, so that many touch several and
        // hits kill, knock and shield-break in every order.
        for (int i = 0; i < 400; ++i) {
            Reflection::create(static_cast<float>(320 + Tarn_random(-170, 171)),
                               static_cast<float>(240 + Tarn_random(-170, 171)), 1,
                               static_cast<float>(Tarn_random(0, 360)), GH::REFLECT_SPEED);
        }
        Pools before, fast, plain;
        before.save();
        const int state = m->state, timer = m->timer;
        const uint64_t seed = 1000 + static_cast<uint64_t>(board);

        Tarn_seedRandom(seed);
        m->passReflections();
        fast.save();
        const int fastState = m->state, fastTimer = m->timer;

        before.restore();
        m->state = state;
        m->timer = timer;
        Tarn_seedRandom(seed);
        plainReflectionPass(*m);
        plain.save();
        EXPECT_EQ(fastState, m->state);
        EXPECT_EQ(fastTimer, m->timer);
        expectSameWorld(fast, plain);
        for (std::size_t i = 0; i < before.reflections.size(); ++i)
            hits += before.reflections[i].exists && !plain.reflections[i].exists ? 1 : 0;
        if (HasFailure()) return;
    }
    EXPECT_GT(hits, 1000);
}

TEST_F(HotLoopTest, BulletPassWipesTheSameBulletsAsThePlainLoops) {
    int wiped = 0;
    auto* player = m->player;
    for (int board = 0; board < 40; ++board) {
        clearPools();
        // The pointer and the player far away: only the shots matter here.
        player->x = player->aim.x = 2000;
        player->y = player->aim.y = 2000;
        for (int i = 0; i < ShotManager::capacity; ++i) {
            if (Tarn_random(0, 4) == 0) continue;
            Shot::create(1, static_cast<float>(Tarn_random(0, 640)),
                         static_cast<float>(Tarn_random(0, 480)), 0, 0, Tarn_random(1, 100));
        }
        for (int i = 0; i < BulletManager::capacity; ++i) {
            Bullet::create(static_cast<float>(Tarn_random(0, 640)),
                           static_cast<float>(Tarn_random(0, 480)), 0, 0, 0, 0);
        }
        Pools before, fast, plain;
        before.save();
        m->passBullets();
        fast.save();
        before.restore();
        plainBulletShotLoop();
        plain.save();
        expectSameWorld(fast, plain);
        for (std::size_t i = 0; i < before.bullets.size(); ++i)
            wiped += before.bullets[i].exists && !plain.bullets[i].exists ? 1 : 0;
        if (HasFailure()) return;
    }
    EXPECT_GT(wiped, 2000);
}

}  // namespace
