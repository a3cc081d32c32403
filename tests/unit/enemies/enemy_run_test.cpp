// SPDX-License-Identifier: MIT
// A headless boss fight for every big kind in every rank: the boss appears,
// summons, is knocked and hit by reflections until it dies, runs its death
// sequence alone as in the scene's boss-death phase, and its aftermath
// clears the field. Everything stays within the pools and no enemy is left.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "tests/support/alloc_counter.h"
#include "tests/support/enemy_fixture.h"

namespace {

class EnemyRunTest : public EnemyTest {
protected:
    struct Tally {
        int spawned = 0;
        int destroyed = 0;
        std::set<int> kindsSeen;
    };

    // Counts spawns and removals by watching the slots: a slot that comes
    // alive, or whose age went back, holds a new enemy.
    void watch(Tally& t) {
        for (int i = 0; i < EnemyManager::capacity; ++i) {
            const Enemy& e = (*enemyManager)[i];
            const bool reused = e.exists && wasAlive[i] && e.age < lastAge[i];
            if (e.exists && (!wasAlive[i] || reused)) {
                ++t.spawned;
                t.kindsSeen.insert(e.kind);
            }
            if (wasAlive[i] && (!e.exists || reused)) ++t.destroyed;
            wasAlive[i] = e.exists;
            lastAge[i] = e.age;
        }
    }

    // Every live enemy is in a state it can be in.
    static void checkInvariants() {
        for (const Enemy& e : *enemyManager) {
            if (!e.exists) continue;
            ASSERT_GE(e.state, Enemy::Appearing);
            ASSERT_LE(e.state, Enemy::Gliding);
            ASSERT_TRUE(isSpawnableKind(e.kind)) << e.kind;
            ASSERT_LE(e.hp, e.maxHp);
            ASSERT_GE(e.shownHp, e.hp);
            ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y));
            ASSERT_GE(e.x, -20);
            ASSERT_LE(e.x, 660);
            ASSERT_GE(e.y, -20);
            ASSERT_LE(e.y, 500);
        }
        ASSERT_LE(enemyManager->count(), EnemyManager::capacity);
        ASSERT_LE(bulletManager->count(), BulletManager::capacity);
    }

    std::array<bool, EnemyManager::capacity> wasAlive{};
    std::array<int, EnemyManager::capacity> lastAge{};
};

TEST_F(EnemyRunTest, EveryBigKindFightsAndDiesInEveryRank) {
    GH::REFLECT_BLOW_SPEED = 1;
    for (int r = 0; r <= 2; ++r) {
        for (int kind : {15, 16, 17, 18}) {
            SCOPED_TRACE(testing::Message() << "rank " << r << " kind " << kind);
            clearPools();
            wasAlive.fill(false);
            rank = r;
            setDefaultAppearTime(30);
            setKindHitPoints(kind, 3000);
            Enemy* boss = spawnAppearingEnemy(kind, 320, 160, 0, 0);
            ASSERT_NE(boss, nullptr);
            boss->setAttribute(2);
            Tally tally;
            int dyingFrames = 0;
            int frame = 0;
            for (; frame < 6000 && boss->exists; ++frame) {
                if (isBossDying()) {
                    // The scene's boss-death phase moves and draws the bosses only.
                    ++dyingFrames;
                    updateBosses();
                    particleManager->updateAll();
                    drawBosses();
                } else {
                    enemyManager->updateAll();
                    itemManager->updateAll();
                    bulletManager->updateAll();
                    particleManager->updateAll();
                    enemyManager->drawAll();
                    // Reflections on the boss, a chain knock now and then, and
                    // shots once the shield is down.
                    if (frame % 6 == 0 && boss->isHittable()) {
                        boss->hitByReflection(static_cast<float>(frame % 360),
                                              GH::REFLECT_BLOW_SPEED, 40);
                    }
                    if (frame % 25 == 0) boss->knock(90, 2, 30);
                    if (frame % 9 == 0 && !boss->isShielded()) boss->knock(180, 4, 0);
                    // The escort is shot down one by one and knocked about.
                    Enemy* first = nullptr;
                    Enemy* last = nullptr;
                    for (Enemy& e : *enemyManager) {
                        if (!e.exists || e.isBoss() || !e.isHittable()) continue;
                        if (first == nullptr) first = &e;
                        last = &e;
                    }
                    if (frame % 10 == 0 && first != nullptr) {
                        first->hitByReflection(0, 1, SMALL_HP);
                        if (first->isDead()) {
                            first->multiplier = ratio;
                            first->destroy();
                        }
                    }
                    if (frame % 7 == 0 && last != nullptr && last != first && last->isActive()) {
                        last->knock(45, 3, 0);
                    }
                }
                watch(tally);
                checkInvariants();
                if (HasFatalFailure()) return;
            }
            EXPECT_FALSE(boss->exists) << "still alive after " << frame << " frames";
            EXPECT_EQ(dyingFrames, GH::MAIN_SUICIDE_TIMER);
            // The aftermath: no enemy and no bullet left.
            EXPECT_EQ(enemyManager->count(), 0);
            EXPECT_EQ(bulletManager->count(), 0);
            EXPECT_EQ(tally.spawned, tally.destroyed);
            // Each rank summoned its escort; kind 15's missile bursts keep the
            // pool full, so its escort may never find a slot.
            const std::set<int> escort = r == 0   ? std::set<int>{1}
                                         : r == 1 ? std::set<int>{2, 4}
                                                  : std::set<int>{2, 4, 5};
            if (kind == 15) {
                EXPECT_EQ(tally.kindsSeen.count(3), 1u);
            } else {
                for (int k : escort) EXPECT_EQ(tally.kindsSeen.count(k), 1u) << "escort " << k;
            }
            EXPECT_GT(tally.spawned, 3);
            RecordProperty("frames", frame);
        }
    }
}

// Enemies run on the per-frame path: patterns, summons, hits, shields,
// deaths, drawing and the boss aftermath allocate nothing.
TEST_F(EnemyRunTest, AFightAllocatesNothing) {
    rank = 2;
    setDefaultAppearTime(10);
    setKindHitPoints(17, 2000);
    Enemy* boss = spawnAppearingEnemy(17, 320, 160, 0, 0);
    ASSERT_NE(boss, nullptr);
    boss->setAttribute(2);
    spawnEnemy(15, 100, 100, 0, 0);
    alloc_counter::Scope counting;
    for (int frame = 0; frame < 1500 && boss->exists; ++frame) {
        if (isBossDying()) {
            updateBosses();
            drawBosses();
        } else {
            enemyManager->updateAll();
            bulletManager->updateAll();
            particleManager->updateAll();
            enemyManager->drawAll();
            if (frame % 5 == 0 && boss->isHittable()) boss->hitByReflection(30, 1, 25);
            if (frame % 20 == 0) boss->knock(0, 2, 40);
            for (Enemy& e : *enemyManager) {
                if (!e.exists || e.isBoss() || !e.isHittable()) continue;
                if (frame % 3 == 0 && e.isActive()) e.knock(120, 3, 0);
                e.hitByReflection(0, 1, 10);
                if (e.isDead()) e.destroy();
                break;
            }
        }
    }
    const std::size_t allocations = alloc_counter::count();
    alloc_counter::stop();
    EXPECT_FALSE(boss->exists);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
