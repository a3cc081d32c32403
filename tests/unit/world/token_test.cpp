// SPDX-License-Identifier: MIT
// The game-object base and the fixed pools: physics step, hit tests,
// off-screen tests and the pool rules every spawn relies on.
#include "game/world/token.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/objects/shot.h"
#include "tests/support/object_fixture.h"

namespace {

// Passes one pair of sizes to init twice, so the box and hit sizes agree, with no velocity or
// acceleration. The token stays where a test puts it.
Token at(float x, float y, float w, float h) {
    Token t;
    t.init(x, y, w, h, w, h, 0, 0, 0, 0);
    return t;
}

// An unused element holds NaN rather than zero in its position and velocity. NaN compares unequal
// even to itself, so the checks need isnan instead of EXPECT_EQ.
TEST(TokenTest, ConstructorLeavesAnUnusedElement) {
    Token t;
    EXPECT_FALSE(t.exists);
    EXPECT_EQ(t.angle, 0);
    EXPECT_TRUE(std::isnan(t.x));
    EXPECT_TRUE(std::isnan(t.vy));
}

// init leaves the angle alone: the 33 set beforehand survives, so code that reuses an element must
// set the angle itself if it matters.
TEST(TokenTest, InitSetsTheHistoryAndKeepsTheAngle) {
    Token t;
    t.angle = 33;
    t.init(5, 7, 1, 2, 3, 4, 0.5f, 0.25f, 0.1f, 0.2f);
    EXPECT_TRUE(t.exists);
    EXPECT_EQ(t.angle, 33);
    // Both history steps start at the spawn position, so nothing of an element's earlier path
    // remains in them.
    EXPECT_EQ(t.prevX, 5);
    EXPECT_EQ(t.prev2X, 5);
    EXPECT_EQ(t.prevY, 7);
    EXPECT_EQ(t.prev2Y, 7);
    EXPECT_EQ(t.hitWidth, 3);
    EXPECT_EQ(t.hitHeight, 4);
}

TEST(TokenTest, MoveShiftsHistoryThenAcceleratesThenMoves) {
    Token t;
    t.init(0, 10, 1, 1, 1, 1, 1, -2, 0.5f, 1);
    t.move();
    // The new velocity already counts in the first step.
    EXPECT_FLOAT_EQ(t.x, 1.5f);
    // The vertical velocity goes from -2 to -1 before it is applied, so y is 10 - 1 = 9.
    EXPECT_FLOAT_EQ(t.y, 9);
    EXPECT_FLOAT_EQ(t.prevX, 0);
    t.move();
    EXPECT_FLOAT_EQ(t.x, 3.5f);
    EXPECT_FLOAT_EQ(t.prevX, 1.5f);
    EXPECT_FLOAT_EQ(t.prev2X, 0);
    // The second step brings the vertical velocity to 0: y rests at 9, yet the history still
    // shifts, leaving prevY at 9 and prev2Y at 10.
    EXPECT_FLOAT_EQ(t.y, 9);
    EXPECT_FLOAT_EQ(t.prevY, 9);
    EXPECT_FLOAT_EQ(t.prev2Y, 10);
}

// Two tokens given by position and one size each; the size serves as both width and height.
struct PairCase {
    float x1, y1, w1, x2, y2, w2;
    bool hit;
};

// The sizes reach out from the centre to each side, so two tokens hit when the distance is below
// the sum of their sizes. At distance 20, 5 + 14.9 = 19.9 misses and 5 + 15.1 = 20.1 hits.
TEST(TokenTest, BoxTestIsStrictOnHalfExtents) {
    const PairCase cases[] = {
        {0, 0, 5, 10, 0, 5, false},   // edges touch
        {0, 0, 5, 9.9f, 0, 5, true},  // overlap
        {0, 0, 5, 0, 10, 5, false},   // touching vertically
        {0, 0, 5, 0, -9.9f, 5, true}, {0, 0, 5, 20, 0, 14.9f, false}, {0, 0, 5, 20, 0, 15.1f, true},
    };
    for (const auto& c : cases) {
        Token a = at(c.x1, c.y1, c.w1, c.w1);
        Token b = at(c.x2, c.y2, c.w2, c.w2);
        EXPECT_EQ(a.isHitBox(b), c.hit) << c.x2 << "," << c.y2;
        // Asked from the other side as well, because the answer must not depend on which token
        // does the asking.
        EXPECT_EQ(b.isHitBox(a), c.hit) << c.x2 << "," << c.y2;
    }
}

// A hit needs the squared distance to be below w1 * w1 + w2 * w2, which is stricter than circles
// that overlap. In the last case 4.9 squared is 24.01, below 9 + 16 = 25.
TEST(TokenTest, CircleTestComparesTheSumOfSquaredRadii) {
    const PairCase cases[] = {
        // 3 + 3 reaches past 5, but 9 + 9 = 18 is not above 25.
        {0, 0, 3, 5, 0, 3, false},   {0, 0, 3, 3, 4, 3, false},
        {0, 0, 4, 5, 0, 4, true},   // 32 > 25
        {0, 0, 3, 0, 5, 4, false},  // 25 is not above 25
        {0, 0, 3, 0, 4.9f, 4, true},
    };
    for (const auto& c : cases) {
        Token a = at(c.x1, c.y1, c.w1, c.w1);
        Token b = at(c.x2, c.y2, c.w2, c.w2);
        EXPECT_EQ(a.isHitCircle(b), c.hit) << c.x2 << "," << c.y2 << " w " << c.w1;
    }
}

TEST(TokenTest, SecondBoxUsesOnlyTheHitSizes) {
    Token a;
    Token b;
    a.init(0, 0, 100, 100, 2, 2, 0, 0, 0, 0);
    b.init(5, 0, 100, 100, 2, 2, 0, 0, 0, 0);
    EXPECT_TRUE(a.isHitBox(b));
    EXPECT_FALSE(a.isHitBox2(b));
    // At distance 5 the hit widths 2 + 2 = 4 fell short; 2 + 3.5 = 5.5 reaches, although the sizes
    // of 100 never changed.
    b.hitWidth = 3.5f;
    EXPECT_TRUE(a.isHitBox2(b));
}

// Here the position is a corner, unlike in the box tests, where it is the centre. The token covers
// x from 10 to 15 and y from 20 to 26, with both limits inside.
TEST(TokenTest, InsideTestUsesTheTopLeftCornerAndIncludesBothEnds) {
    Token t = at(10, 20, 5, 6);
    EXPECT_TRUE(t.isInside(10, 20));
    EXPECT_TRUE(t.isInside(15, 26));
    EXPECT_FALSE(t.isInside(16, 26));
    EXPECT_FALSE(t.isInside(15, 27));
    EXPECT_FALSE(t.isInside(9, 20));
}

class ScreenTest : public ObjectTest {};

// With a size of 20, the first test allows 10 pixels beyond a 640 by 480 screen and the second
// allows 20. The limits themselves still count as on screen: x = 650 passes the first test and x =
// 660 the second.
TEST_F(ScreenTest, OffScreenTestsUseHalfAndWholeExtents) {
    struct Case {
        float x, y;
        bool out, out2;
    };
    const Case cases[] = {
        {650, 240, false, false}, {651, 240, true, false},   {660, 240, true, false},
        {661, 240, true, true},   {-10, 240, false, false},  {-10.5f, 240, true, false},
        {-21, 240, true, true},   {320, 491, true, false},   {320, 501, true, true},
        {320, -20, true, false},  {320, -20.5f, true, true},
    };
    for (const auto& c : cases) {
        Token t = at(c.x, c.y, 20, 20);
        EXPECT_EQ(t.isOutOfScreen(), c.out) << c.x << "," << c.y;
        EXPECT_EQ(t.isOutOfScreen2(), c.out2) << c.x << "," << c.y;
    }
}

TEST_F(ScreenTest, DebugDrawTruncatesBeforeHalving) {
    headless::setRecording(true);
    Token t = at(100.7f, 50.2f, 21.9f, 11.5f);
    t.angle = -30.8f;
    t.debugDraw(1, 2, 3);
    auto rects = drawsOfKind(headless::DrawKind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    // 21.9 -> 21 -> 10, 11.5 -> 11 -> 5; centre (100, 50).
    EXPECT_EQ(rects[0].x, 90);
    EXPECT_EQ(rects[0].y, 45);
    // The width is twice the truncated half, so 21.9 ends as 20 and not 21.
    EXPECT_EQ(rects[0].w, 20);
    EXPECT_EQ(rects[0].h, 10);
    // Truncation goes towards zero; rounding down would give -31.
    EXPECT_EQ(rects[0].angle, -30);
    EXPECT_EQ(rects[0].lineWidth, 0);
    EXPECT_EQ(rects[0].r, 1);
    EXPECT_EQ(rects[0].b, 3);
    EXPECT_EQ(rects[0].a, 255);
}

// ---- pools -----------------------------------------------------------------

class PoolTest : public ObjectTest {};

// A spawn into a full pool returns null and replaces no live element, so callers must expect null.
// After clear the search starts again at slot 0.
TEST_F(PoolTest, FullPoolDropsSpawnsAndClearFreesEverySlot) {
    for (int i = 0; i < 32; ++i) ASSERT_NE(Shot::create(1, 0, 0, 0, 0, 10), nullptr);
    EXPECT_EQ(shotManager->getFreeToken(), nullptr);
    EXPECT_EQ(Shot::create(1, 0, 0, 0, 0, 10), nullptr);
    EXPECT_EQ(shotManager->count(), 32);
    shotManager->clear();
    EXPECT_EQ(shotManager->count(), 0);
    EXPECT_EQ(shotManager->getFreeToken(), &(*shotManager)[0]);
}

// Slots 0 to 4 are taken, then 3 and 1 are freed. The spawns fill 1, 3 and then 5: position
// decides, not the order of freeing.
TEST_F(PoolTest, SpawnsTakeTheLowestFreeSlot) {
    for (int i = 0; i < 5; ++i) Shot::create(1, 0, 0, 0, 0, 10);
    (*shotManager)[3].exists = false;
    (*shotManager)[1].exists = false;
    EXPECT_EQ(Shot::create(1, 7, 0, 0, 0, 10), &(*shotManager)[1]);
    EXPECT_EQ(Shot::create(1, 8, 0, 0, 0, 10), &(*shotManager)[3]);
    EXPECT_EQ(Shot::create(1, 9, 0, 0, 0, 10), &(*shotManager)[5]);
}

TEST_F(PoolTest, PoolCapacitiesAndCreateIsIdempotent) {
    ShotManager* shots = shotManager;
    createPools();
    EXPECT_EQ(shotManager, shots);
    EXPECT_EQ(ShotManager::capacity, 32);
    EXPECT_EQ(ReflectionManager::capacity, 512);
    EXPECT_EQ(ItemManager::capacity, 32);
    EXPECT_EQ(EnemyManager::capacity, 64);
    EXPECT_EQ(BulletManager::capacity, 256);
    EXPECT_EQ(ParticleManager::capacity, 512);
    // The token array spans the full capacity even though this test spawns nothing, so its size is
    // no count of live elements.
    EXPECT_EQ(particleManager->getTokens().size(), 512u);
}

// An element that spawns a sibling into its own pool while being updated.
struct Spawner;
using SpawnerPool = TokenManager<Spawner, 6>;
// update() takes no arguments, so a Spawner finds its pool through this pointer. The test must set
// it before the first updateAll.
SpawnerPool* spawnerPool = nullptr;
// The log of visits in order: update adds the id and draw adds 100 + id, which keeps the two
// apart.
std::vector<int> updated;

struct Spawner : Token {
    int id = 0;
    int spawnAt = -1;  // slot to switch on during update
    bool despawnSelf = false;
    void update() {
        updated.push_back(id);
        if (spawnAt >= 0) {
            (*spawnerPool)[static_cast<std::size_t>(spawnAt)].exists = true;
            // Spawns once only; otherwise the second pass would switch the same slot on again.
            spawnAt = -1;
        }
        if (despawnSelf) exists = false;
    }
    void draw() { updated.push_back(100 + id); }
};

// The pool walks its slots upwards and looks at exists on arrival, not in advance. A spawn into a
// higher slot therefore runs in the same pass, and one into a lower slot waits for the next.
TEST(PoolIterationTest, ExistsIsReadWhenTheLoopReachesAnElement) {
    SpawnerPool pool;
    spawnerPool = &pool;
    // Each id equals its slot index, so the log reads as a list of slots.
    for (int i = 0; i < 6; ++i) pool[static_cast<std::size_t>(i)].id = i;
    pool[2].exists = true;
    pool[2].spawnAt = 4;  // higher: updated in the same pass
    pool[3].exists = true;
    pool[3].spawnAt = 0;  // lower: first updated in the next pass
    pool[3].despawnSelf = true;
    updated.clear();
    pool.updateAll();
    // Slot 2 switches on 4, still ahead of the loop; slot 3 switches on 0, already passed, and
    // then frees itself.
    EXPECT_EQ(updated, (std::vector<int>{2, 3, 4}));
    updated.clear();
    pool.updateAll();
    // Slot 0 gets its first update now, and 3 is skipped because it is no longer in use.
    EXPECT_EQ(updated, (std::vector<int>{0, 2, 4}));
    updated.clear();
    pool.drawAll();
    EXPECT_EQ(updated, (std::vector<int>{100, 102, 104}));
    // The pool is local to this test, so the global pointer must not outlive it.
    spawnerPool = nullptr;
}

}  // namespace
