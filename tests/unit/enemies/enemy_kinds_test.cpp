// SPDX-License-Identifier: MIT
// The kind patterns over whole cycles (what each kind fires on which frame,
// how many, at which angles and speeds), the boss logic of each rank, the
// death sequences and kind 15's missile burst and escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "game/effects/sound.h"
#include "platform/tarn_error.h"
#include "tests/support/enemy_fixture.h"

namespace {

// A copy of the values at launch time. It cannot be a reference, because run() frees the slot
// right after recording it.
struct Launch {
    float x, y;
    float heading;
    float speed;
    int kind;  // 0 for a bullet
};

// Position and aim are taken before the update, the other values after it, so a shot can be
// compared with the place it was fired from even if the enemy moved in the same update.
struct Frame {
    int number;        // 1-based update count
    float x, y;        // the enemy before the update
    float aim;         // the player direction from there
    int counterAfter;  // the enemy's counter after the update
    float angleAfter;
    float speedAfter;
    std::vector<Launch> bullets;
    std::vector<Launch> enemies;
};

class EnemyKindsTest : public EnemyTest {
protected:
    // Updates e alone for n frames and records what each frame launched.
    // Bullets and spawned enemies are removed after each frame (unless
    // keepSpawns), so the pools never fill and each frame shows only its own.
    std::vector<Frame> run(Enemy& e, int n, bool keepSpawns = false) {
        std::vector<Frame> frames;
        // The loop also ends when e dies, so the number of frames returned can be smaller than n
        // and then gives the enemy's lifetime.
        for (int i = 1; i <= n && e.exists; ++i) {
            // Notes which slots were in use, so that after the update a newly launched enemy can
            // be told from one that was there before.
            bool before[EnemyManager::capacity];
            for (int k = 0; k < EnemyManager::capacity; ++k) before[k] = (*enemyManager)[k].exists;
            Frame f{};
            f.number = i;
            f.x = e.x;
            f.y = e.y;
            f.aim = aimFrom(e.x, e.y);
            e.update();
            f.counterAfter = e.counter;
            f.angleAfter = e.angle;
            f.speedAfter = Tarn_hypot(e.vx, e.vy);
            // Bullets need no such list: they are removed after each frame even with keepSpawns,
            // so from the second frame on, those found are this frame's own.
            for (Bullet& b : *bulletManager) {
                if (!b.exists) continue;
                f.bullets.push_back({b.x, b.y, headingOf(b), Tarn_hypot(b.vx, b.vy), 0});
                b.exists = false;
            }
            for (int k = 0; k < EnemyManager::capacity; ++k) {
                Enemy& s = (*enemyManager)[k];
                if (&s == &e || before[k] || !s.exists) continue;
                f.enemies.push_back({s.x, s.y, headingOf(s), s.speed, s.kind});
                // Patterns that count the living enemies need the spawned ones to stay. They are
                // never updated here and remain where they were launched.
                if (!keepSpawns) s.exists = false;
            }
            frames.push_back(f);
        }
        return frames;
    }

    // The numbers returned are the 1-based ones, so the frame with number n stands at index n - 1.
    static std::vector<int> framesWithBullets(const std::vector<Frame>& frames) {
        std::vector<int> out;
        for (const auto& f : frames) {
            if (!f.bullets.empty()) out.push_back(f.number);
        }
        return out;
    }

    static std::vector<int> framesWithSpawns(const std::vector<Frame>& frames) {
        std::vector<int> out;
        for (const auto& f : frames) {
            if (!f.enemies.empty()) out.push_back(f.number);
        }
        return out;
    }

    // Frames after which the enemy moves at exactly the sidestep speed.
    static std::vector<int> sidestepFrames(const std::vector<Frame>& frames) {
        std::vector<int> out;
        for (const auto& f : frames) {
            // A sidestep is recognised by its speed of 8, so this works only for kinds whose other
            // movements do not come within the tolerance of that speed.
            if (std::fabs(f.speedAfter - 8) < 1e-3f) out.push_back(f.number);
        }
        return out;
    }

    // The end is included when a step lands on it: seq(5, 35, 5) gives seven values.
    static std::vector<int> seq(int from, int to, int step) {
        std::vector<int> out;
        for (int v = from; v <= to; v += step) out.push_back(v);
        return out;
    }

    // Each of base + offsets is the heading of exactly one launch, and there
    // are no others.
    static void expectHeadings(const std::vector<Launch>& launches, float base,
                               const std::vector<float>& offsets) {
        // Equal sizes together with exactly one match per offset rule out strays. A failed ASSERT
        // leaves this helper only; the calling test goes on.
        ASSERT_EQ(launches.size(), offsets.size());
        for (float o : offsets) {
            int n = 0;
            // The difference is taken round the circle, so a launch at -45 matches an expected
            // 315.
            for (const auto& l : launches) n += std::fabs(angleDiff(l.heading, base + o)) < 0.05f;
            EXPECT_EQ(n, 1) << "offset " << o;
        }
    }
};

TEST_F(EnemyKindsTest, KindOneCoastsInRankZeroAndHeadsForTheCentreLaterInHigherRanks) {
    Enemy& coaster = spawnEnemy(1, 100, 100, 0, 2)[0];
    auto frames = run(coaster, 40);
    // From a speed of 2, a damping of 0.95 per frame leaves about 0.257 after 40 frames.
    EXPECT_NEAR(frames.back().speedAfter, 2 * std::pow(0.95f, 40), 1e-4);

    struct Case {
        int rank;
        float low, high;
    } cases[] = {{1, 0.50f, 0.59f}, {2, 0.70f, 0.79f}};
    for (const auto& c : cases) {
        clearPools();
        rank = c.rank;
        setDefaultAppearTime(10);
        Enemy* e = spawnAppearingEnemy(1, 100, 100, 0, 0);
        ASSERT_NE(e, nullptr);
        auto fr = run(*e, 40);
        // Still for 20 frames after the appearance ends, then off at once.
        for (int i = 0; i < 29; ++i) EXPECT_EQ(fr[i].speedAfter, 0) << i;
        const float s = fr[29].speedAfter;
        EXPECT_GE(s, c.low - 1e-4f);
        EXPECT_LE(s, c.high + 1e-4f);
        EXPECT_NEAR(std::round(s * 100), s * 100, 1e-3);  // Random / 100 in floats
        // The goal is the screen centre (320, 240). The y difference is negated because headings
        // count upwards while screen y grows downwards.
        EXPECT_NEAR(headingOf(*e), Tarn_atan2Deg(-(240 - 100.0f), 320 - 100.0f), 0.01);
        EXPECT_FLOAT_EQ(fr[39].speedAfter, s);  // not damped afterwards
    }
}

TEST_F(EnemyKindsTest, KindTwoFansThenSpinsUpAtDoubleStepToItsRingAndSpinsDown) {
    Enemy& e = spawn(2);
    auto frames = run(e, 760);
    // The last entry belongs to the second cycle: the counter returns to 0 at update 630, and 120
    // frames later the fan fires again.
    EXPECT_EQ(framesWithBullets(frames), (std::vector<int>{120, 240, 360, 450, 750}));
    for (int n : {120, 240, 360, 750}) {
        const Frame& f = frames[n - 1];
        // The three shots are 10/3 degrees apart starting at -5, so the fan ends at about 1.67 and
        // is not centred on the aim.
        expectHeadings(f.bullets, f.aim, {-5, -5 + 10.0f / 3, -5 + 20.0f / 3});
        for (const auto& b : f.bullets) EXPECT_FLOAT_EQ(b.speed, 1);
    }
    const Frame& ring = frames[449];
    expectHeadings(ring.bullets, ring.aim, {0, 45, 90, 135, 180, 225, 270, 315});
    for (const auto& b : ring.bullets) EXPECT_NEAR(b.speed, 3, 1e-5);

    // Spin angles are squares divided in integers.
    EXPECT_EQ(frames[360].counterAfter, 362);
    EXPECT_EQ(frames[360].angleAfter, 0);  // 2 * 2 / 10
    EXPECT_EQ(frames[361].angleAfter, 1);  // 16 / 10
    EXPECT_EQ(frames[450].counterAfter, 541);
    // 541 is 179 steps before the end at 720. The spin-down squares the steps left, just as the
    // spin-up squares the steps done since 360.
    EXPECT_EQ(frames[450].angleAfter, 3204);  // 179 * 179 / 10
    EXPECT_EQ(frames[629].counterAfter, 0);   // cycle of 720 counter steps
    EXPECT_EQ(frames[630].counterAfter, 1);
}

TEST_F(EnemyKindsTest, KindThreeFacesItsFlightAndSteersItsSpeedBack) {
    Enemy& e = spawnEnemy(3, 300, 240, 30, 3)[0];
    // The flight is slowed to 0.75 while the speed field keeps the wanted 3; the update has to
    // close that gap.
    e.vx *= 0.25f;
    e.vy *= 0.25f;
    e.update();
    EXPECT_NEAR(e.angle, 30, 1e-3);
    // d = 3 - 0.75, added along the heading at a tenth.
    EXPECT_NEAR(Tarn_hypot(e.vx, e.vy), 0.75f + 2.25f * 0.1f, 1e-4);
    for (int i = 0; i < 60; ++i) e.update();
    const float s = Tarn_hypot(e.vx, e.vy);
    EXPECT_GT(s, 2.8f - 1e-3f);
    // Adding a fraction of the gap brings the speed close to 3 without passing it.
    EXPECT_LE(s, 3.0f);
    // The missile's pattern does not use the counter.
    EXPECT_EQ(e.counter, 0);
}

TEST_F(EnemyKindsTest, KindFourSpinsLocksItsAimDashesAndWaitsByRank) {
    struct Case {
        int rank;
        int lockAt, dashAt;
        float dashSpeed;
        int waitMin, waitMax;
        int angleAt7;  // 49 / divisor in integers
    } cases[] = {
        {0, 80, 90, 7, 50, 59, 9}, {1, 160, 180, 8, 100, 119, 4}, {2, 80, 90, 7, 50, 59, 9}};
    for (const auto& c : cases) {
        clearPools();
        rank = c.rank;
        // The previous case moved the player, so the position has to be restored before the next
        // aim is taken.
        player.x = PLAYER_X;
        player.y = PLAYER_Y;
        Enemy& e = spawn(4, 200, 150);
        auto early = run(e, 7);
        // In integers 49 / 5 is 9; the slower spin of rank 1 reaches only 4 in the same time.
        EXPECT_EQ(early.back().angleAfter, c.angleAt7) << c.rank;
        run(e, c.lockAt - 7);
        // Computed right after the lock frame while the player is still at the old place; it is
        // the value that aimAngle has to keep.
        const float locked = aimFrom(e.x, e.y);
        EXPECT_NEAR(e.aimAngle, locked, 1e-3);
        // The player moves after the lock: the dash still goes to the old aim.
        player.x = 600;
        player.y = 60;
        auto dash = run(e, c.dashAt - c.lockAt);
        EXPECT_NEAR(headingOf(e), locked, 0.01) << c.rank;
        EXPECT_NEAR(dash.back().speedAfter, c.dashSpeed, 1e-4);
        // The dash sets the counter to a negative value, and the enemy waits while it counts up to
        // 0. The length is random within the limits of the rank.
        EXPECT_GE(-e.counter, c.waitMin);
        EXPECT_LE(-e.counter, c.waitMax);
        const int wait = -e.counter;
        auto waiting = run(e, wait);
        EXPECT_EQ(e.counter, 0);
        // The dash is damped by 0.95 in each waiting frame: a speed of 7 is down to about 0.54
        // after 50 frames.
        EXPECT_NEAR(waiting.back().speedAfter, c.dashSpeed * std::pow(0.95f, wait), 1e-3);
    }
}

TEST_F(EnemyKindsTest, TurnToPlayerBlendsTheAngleTheShortWayRound) {
    Enemy& e = spawn(5, 100, 240);
    player.x = 300;
    // Same height and to the right of the enemy, so the aim is 0 and a blend simply leaves (1 -
    // rate) of the angle.
    player.y = 240;  // aim 0
    struct Case {
        float from;
        float rate;
        float want;
    } cases[] = {
        {2, 0.5f, 0},         // within 3 degrees: snaps to the aim
        {-40, 0.5f, -20},     // a plain blend
        {350, 0.25f, -7.5f},  // the long way round: 350 becomes -10 first
        {-350, 0.5f, 5},      // -350 becomes 10 first
    };
    for (const auto& c : cases) {
        e.angle = c.from;
        // 350 is first taken as -10, and three quarters of that is -7.5. Blending 350 directly
        // would give 262.5 and turn the enemy the long way round.
        e.turnToPlayer(c.rate);
        EXPECT_NEAR(e.angle, c.want, 1e-4) << c.from;
    }
}

TEST_F(EnemyKindsTest, KindFiveSpinsHomesAndCoasts) {
    Enemy& e = spawn(5, 200, 100);
    auto frames = run(e, 579);
    EXPECT_FLOAT_EQ(frames[9].angleAfter, 180);  // 18 per frame while spinning
    // By update 99, the last before homing starts, the enemy faces the player.
    EXPECT_NEAR(frames[98].angleAfter, frames[98].aim, 1e-3);
    // Homing accelerates by 0.1 per frame up to 2 and turns by about 1 %.
    EXPECT_NEAR(frames[99].speedAfter, 0.1f, 1e-4);
    EXPECT_NEAR(frames[108].speedAfter, 1.0f, 1e-3);
    // While homing, the speed is checked against a band around 2 and not for an exact value, since
    // turning and accelerating act together.
    for (int i = 130; i < 339; ++i) {
        EXPECT_GE(frames[i].speedAfter, 1.95f) << i;
        EXPECT_LE(frames[i].speedAfter, 2.1f) << i;
    }
    // From update 341 on, the enemy coasts: the speed stays as it was at the end of the homing.
    for (int i = 340; i < 578; ++i) EXPECT_NEAR(frames[i].speedAfter, frames[340].speedAfter, 1e-3);
    EXPECT_EQ(frames[577].counterAfter, 578);
    // The counter reaches 578 and the next update sets it back to 0, so the cycle takes 579
    // updates.
    EXPECT_EQ(frames[578].counterAfter, 0);
    EXPECT_TRUE(framesWithBullets(frames).empty());
}

TEST_F(EnemyKindsTest, KindFiveTurnRateIsAFloatFraction) {
    // An integer Random(8, 12) / 1000 would never turn the enemy.
    Enemy& e = spawn(5, 100, 240);
    player.x = 500;
    player.y = 240;
    // Places the enemy straight in the homing phase without running the spin before it.
    e.counter = 150;
    e.angle = 90;
    e.update();
    // The aim is 0, so one update takes the turn rate off the 90 degrees. The two limits admit
    // rates from 0.008 to 0.011, which means angles from about 89.01 to 89.28.
    EXPECT_LT(e.angle, 90 - 90 * 0.0079f);
    EXPECT_GT(e.angle, 90 - 90 * 0.0111f);
}

TEST_F(EnemyKindsTest, KindSixBurstsFollowThePeriodsAimAndItDiesAtItsSecondVolley) {
    struct Case {
        int rank;
        // The times are counter values, while frame numbers are one higher because the first
        // update sees counter 0. A period has five bursts 6 frames apart; it lasts 90 frames in
        // rank 0 and 135 in rank 2.
        std::vector<int> burstTimes;
        float angleAfter4;
    } cases[] = {
        {0, {0, 6, 12, 18, 24, 90, 96, 102, 108, 114, 180, 186, 192, 198, 204}, 87},  // 22+22+22+21
        // The bursts follow t mod 6, so the second period (135) starts at 138.
        {2, {0, 6, 12, 18, 24, 138, 144, 150, 156, 162}, 88},  // 4 x 22
    };
    for (const auto& c : cases) {
        clearPools();
        rank = c.rank;
        player.x = PLAYER_X;
        player.y = PLAYER_Y;
        Enemy& e = spawn(6, 200, 150);
        const float firstAim = aimFrom(200, 150);
        auto start = run(e, 4);
        EXPECT_EQ(start.back().angleAfter, c.angleAfter4) << c.rank;
        // The first Active frame sees counter 0 and fires.
        EXPECT_EQ(start[0].bullets.size(), 1u);
        player.x = 600;  // moved after the period began: bursts keep the old aim
        auto rest = run(e, 700);
        std::vector<Frame> frames = start;
        frames.insert(frames.end(), rest.begin(), rest.end());
        // run() numbers from 1 on each call, so the frames of the second call are renumbered to
        // continue after the first four.
        for (std::size_t i = 4; i < frames.size(); ++i) frames[i].number = static_cast<int>(i) + 1;

        std::vector<int> want;
        for (int t : c.burstTimes) want.push_back(t + 1);
        // The volley fires at counter 270. The second cycle begins 361 updates after the first,
        // hence the offset for everything that follows.
        want.push_back(271);
        for (int t : c.burstTimes) want.push_back(361 + t + 1);
        want.push_back(361 + 271);
        EXPECT_EQ(framesWithBullets(frames), want) << c.rank;
        // Index 6 is update 7, the second burst. The player has moved by then, but the aim taken
        // at the start of the period still holds.
        EXPECT_NEAR(frames[6].bullets[0].heading, firstAim, 1e-3);
        EXPECT_NEAR(frames[6].bullets[0].speed, 2, 1e-5);

        // The volley: eight points on a circle of 40, each aimed from there.
        const Frame& volley = frames[270];
        ASSERT_EQ(volley.bullets.size(), 8u);
        for (const auto& b : volley.bullets) {
            EXPECT_NEAR(Tarn_hypot(b.x - 200, b.y - 150), 40, 1e-3);
            // The volley takes a fresh aim for each bullet from its own starting point, so all
            // eight paths meet at the player's new position.
            EXPECT_NEAR(b.heading, aimFrom(b.x, b.y), 1e-3);
            EXPECT_NEAR(b.speed, 3, 1e-5);
        }
        // One full cycle has been completed; the second ends early with the enemy's death.
        EXPECT_EQ(e.cycles, 1);
        EXPECT_FALSE(e.exists);
        // 361 + 271 = 632. More updates were asked for, but run() stops when the enemy no longer
        // exists.
        EXPECT_EQ(frames.size(), 632u);  // died on its second volley
    }
}

TEST_F(EnemyKindsTest, KindFifteenCycleOfStreamsCrossAndMines) {
    Enemy& e = spawn(15, 320, 200);
    auto frames = run(e, 1541);
    // Missile streams: 5..35, then 360..395; mines at 1480, 1500, 1520.
    std::vector<int> want = seq(5, 35, 5);
    for (int t : seq(360, 395, 5)) want.push_back(t);
    for (int t : {1480, 1500, 1520}) want.push_back(t);
    EXPECT_EQ(framesWithSpawns(frames), want);
    for (int t : seq(5, 35, 5)) {
        const Frame& f = frames[t - 1];
        ASSERT_EQ(f.enemies.size(), 1u);
        EXPECT_EQ(f.enemies[0].kind, 3);
        // The speed rises by 0.4 from missile to missile: 1.1 at frame 5, 3.5 at frame 35. The
        // later missiles are faster and close up on the earlier ones.
        EXPECT_NEAR(f.enemies[0].speed, t * 0.4f / 5 + 0.7f, 1e-5);
        EXPECT_NEAR(angleDiff(f.enemies[0].heading, f.aim), 0, 0.01);
    }
    // The second stream starts its count anew, so frame 360 is back at 0.7, and its eighth missile
    // at 395 reaches 3.5.
    EXPECT_NEAR(frames[359].enemies[0].speed, 0.7f, 1e-5);
    EXPECT_NEAR(frames[394].enemies[0].speed, 3.5f, 1e-5);
    struct Mine {
        int t;
        float offset;
    } mines[] = {{1480, -90}, {1500, 180}, {1520, 90}};
    for (const auto& m : mines) {
        const Frame& f = frames[m.t - 1];
        EXPECT_EQ(f.enemies[0].kind, 6);
        EXPECT_EQ(f.enemies[0].speed, 8);
        EXPECT_NEAR(std::fabs(angleDiff(f.enemies[0].heading, f.aim + m.offset)), 0, 0.01);
    }
    // The cross: four bullets every 4 frames from 760 to 1116, turning.
    EXPECT_EQ(framesWithBullets(frames), seq(760, 1116, 4));
    const Frame& cross = frames[759];
    ASSERT_EQ(cross.bullets.size(), 4u);
    // The base is a fixed 40 degrees and not the aim. Only the first cross is compared, since the
    // later ones have turned on.
    expectHeadings(cross.bullets, 40, {0, 90, 180, 270});
    EXPECT_EQ(sidestepFrames(frames), (std::vector<int>{200, 360, 400, 600, 1200, 1400}));
    // Index 1539 is update 1540, at which the cycle starts over.
    EXPECT_EQ(frames[1539].counterAfter, 0);
}

TEST_F(EnemyKindsTest, KindSixteenFansSidestepsAndSummonsWhileFewerThanThreeNormals) {
    Enemy& e = spawn(16, 320, 150);
    // The spawned enemies are kept because the condition for summoning depends on how many normal
    // enemies are alive.
    auto frames = run(e, 260, true);
    EXPECT_EQ(framesWithBullets(frames), (std::vector<int>{130, 260}));
    // Five shots 18 degrees apart starting at -45 end at 27, so the fan leans to one side of the
    // aim.
    expectHeadings(frames[129].bullets, frames[129].aim, {-45, -27, -9, 9, 27});
    EXPECT_NEAR(frames[129].bullets[0].speed, 1.2f, 1e-5);
    // It counts itself: one summon of two, then three normal enemies live.
    EXPECT_EQ(framesWithSpawns(frames), (std::vector<int>{60}));
    const auto& pair = frames[59].enemies;
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].kind, 1);
    EXPECT_EQ(pair[0].speed, 10);
    // Brings negative headings into 0 to 360, so that the halves above and below the horizontal
    // can be compared as plain numbers.
    const float up = std::fmod(pair[0].heading + 360, 360.0f);
    const float down = std::fmod(pair[1].heading + 360, 360.0f);
    EXPECT_LT(up, 179);
    EXPECT_GE(down, 179.99f);
    EXPECT_EQ(sidestepFrames(frames), (std::vector<int>{200}));
}

TEST_F(EnemyKindsTest, KindSeventeenVolleyHasThreeWaysWhenShieldedAndEightOtherwise) {
    struct Case {
        bool boss;
        // Without a shield the eight ways are 45 degrees apart starting at -7.5, with the values
        // past 180 written as negatives: 217.5 is -142.5.
        std::vector<float> ways;
    } cases[] = {
        {true, {-30, 0, 30}},
        {false, {-7.5f, 37.5f, 82.5f, 127.5f, 172.5f, -142.5f, -97.5f, -52.5f}},
    };
    for (const auto& c : cases) {
        clearPools();
        spawn(1, 600, 450);  // a normal enemy keeps the rank-0 boss logic quiet
        // Both branches return a reference, so e is the pool slot itself and not a copy.
        Enemy& e = c.boss ? spawnBoss(17, 320, 150) : spawn(17, 320, 150);
        auto frames = run(e, 560);
        EXPECT_EQ(framesWithSpawns(frames), (std::vector<int>{360, 520, 540, 560}));
        const Frame& v = frames[359];
        const std::vector<float>& ways = c.ways;
        expectHeadings(v.enemies, v.aim, ways);
        for (const auto& m : v.enemies) {
            EXPECT_EQ(m.kind, 3);
            EXPECT_EQ(m.speed, 3);
        }
        // Each way carries one missile and eight bullets, so the bullets number 24 with a shield
        // and 64 without.
        ASSERT_EQ(v.bullets.size(), 8 * ways.size());
        std::multiset<int> speeds;
        // Speeds are turned into whole tenths so that they can be counted exactly. They run from
        // 1.4 to 2.8 in steps of 0.2, each found once per way.
        for (const auto& b : v.bullets) speeds.insert(static_cast<int>(std::lround(b.speed * 10)));
        for (int k = 0; k < 8; ++k) EXPECT_EQ(speeds.count(14 + 2 * k), ways.size()) << k;
        EXPECT_EQ(frames[519].enemies[0].kind, 6);
        EXPECT_EQ(frames[559].counterAfter, 0);
        EXPECT_EQ(sidestepFrames(frames), (std::vector<int>{200, 440}));
    }
}

TEST_F(EnemyKindsTest, KindEighteenSpreadsFourteenBulletsInAVWithFloatSpeeds) {
    Enemy& e = spawn(18, 320, 150);
    auto frames = run(e, 720);
    EXPECT_EQ(framesWithSpawns(frames), (std::vector<int>{360, 720}));
    EXPECT_EQ(framesWithBullets(frames), (std::vector<int>{360, 720}));
    const Frame& f = frames[359];
    ASSERT_EQ(f.bullets.size(), 14u);
    for (const auto& b : f.bullets) {
        const float rel = angleDiff(b.heading, f.aim);
        // Recovers the index of the bullet from its distance to the aim: 30 degrees to either side
        // is i = 3. The seven indices on two sides make 14 bullets.
        const int i = static_cast<int>(std::lround(std::fabs(rel) / 10));
        EXPECT_GE(i, 1);
        EXPECT_LE(i, 7);
        EXPECT_NEAR(std::fabs(rel), 10.0f * i, 0.05);
        // For i = 3 the speed is 5 / 3, about 1.67; an integer division would give 1.
        EXPECT_NEAR(b.speed, (8 - i) / 3.0f, 1e-4) << rel;
    }
    EXPECT_EQ(f.enemies[0].kind, 3);
    // Since the counter keeps growing, the boss logic can test this kind for multiples far beyond
    // one cycle.
    EXPECT_EQ(frames[719].counterAfter, 720);  // never reset
    EXPECT_EQ(sidestepFrames(frames), (std::vector<int>{200, 400, 600}));
}

TEST_F(EnemyKindsTest, RankZeroBossSummonsAPairOnlyWhenAlone) {
    struct Case {
        int percent;
        // The sizes of attack that are allowed. Below the shield line it has to be 24 bullets;
        // above it either 32 or 7 is accepted.
        std::set<std::size_t> bulletCounts;
    } cases[] = {{20, {24}}, {80, {32, 7}}};
    for (const auto& c : cases) {
        // Repeated because a shielded boss has more than one attack, and each round must give an
        // allowed one.
        for (int round = 0; round < 6; ++round) {
            clearPools();
            Enemy& boss = spawnBoss(18, 320, 150);
            setHpPercent(boss, c.percent);
            // The pair is kept, as the boss would otherwise be alone again in the next frame.
            auto first = run(boss, 1, true);
            const Frame& f = first[0];
            ASSERT_EQ(f.enemies.size(), 2u);
            expectHeadings(f.enemies, f.aim, {-90, 90});
            EXPECT_EQ(f.enemies[0].speed, 10);
            EXPECT_EQ(f.enemies[0].kind, 1);
            EXPECT_EQ(c.bulletCounts.count(f.bullets.size()), 1u) << f.bullets.size();
            if (f.bullets.size() == 24) {
                std::multiset<int> speeds;
                for (const auto& b : f.bullets)
                    speeds.insert(static_cast<int>(std::lround(b.speed * 10)));
                // Three rings of eight bullets each, at speeds 1.8, 1.2 and 0.6.
                EXPECT_EQ(speeds.count(18), 8u);
                EXPECT_EQ(speeds.count(12), 8u);
                EXPECT_EQ(speeds.count(6), 8u);
            }
            // With one of the pair left it fires nothing.
            liveEnemiesOfKind(1)[0]->exists = false;
            auto next = run(boss, 5, true);
            EXPECT_TRUE(framesWithBullets(next).empty());
            EXPECT_TRUE(framesWithSpawns(next).empty());
            // With the second of the pair gone the boss is alone, and the very next update summons
            // again; there is no waiting time.
            liveEnemiesOfKind(1)[0]->exists = false;
            EXPECT_EQ(run(boss, 1, true)[0].enemies.size(), 2u);
        }
    }
}

TEST_F(EnemyKindsTest, RankOneAndTwoBossesReadTheCounterAfterThePatternStep) {
    struct Case {
        int rank;
        int counterBefore;  // kind 18 adds one before the boss logic
        // The expected summons as kind and number. In rank 1, kind 2 comes at multiples of 200 and
        // kind 4 at multiples of 160, so 800 brings both. In rank 2 the steps are 240, 200 and 160
        // for kinds 2, 5 and 4, which coincide at 2400.
        std::map<int, int> spawned;
    } cases[] = {
        {1, 199, {{2, 1}}},
        {1, 159, {{4, 3}}},
        {1, 799, {{2, 1}, {4, 3}}},
        {1, 200, {}},
        {2, 239, {{2, 1}}},
        {2, 199, {{5, 1}}},
        {2, 159, {{4, 3}}},
        {2, 2399, {{2, 1}, {5, 1}, {4, 3}}},
        {2, 240, {}},
    };
    for (const auto& c : cases) {
        clearPools();
        rank = c.rank;
        setDefaultAppearTime(50);
        Enemy& boss = spawnBoss(18, 320, 150);
        boss.counter = c.counterBefore;
        auto f = run(boss, 1, true)[0];
        std::map<int, int> got;
        for (const auto& s : f.enemies) {
            // Kind 3 missiles are left out, because they belong to the boss's own pattern and not
            // to the summons.
            if (s.kind != 3) ++got[s.kind];
        }
        EXPECT_EQ(got, c.spawned) << c.rank << " " << c.counterBefore;
        for (Enemy& s : *enemyManager) {
            if (!s.exists || &s == &boss) continue;
            EXPECT_EQ(s.state, Enemy::Appearing);
            // The summoned enemies have not been updated yet, so the counter still holds the whole
            // default time set above.
            EXPECT_EQ(s.counter, 50);
            // Places are random but keep 32 pixels from each edge; the upper limits are exclusive.
            EXPECT_GE(s.x, 32);
            EXPECT_LT(s.x, 640 - 32);
            EXPECT_GE(s.y, 32);
            EXPECT_LT(s.y, 480 - 32);
        }
    }
}

TEST_F(EnemyKindsTest, UnshieldedBossesRefillTheirEscortEveryFrame) {
    struct Case {
        int rank;
        std::map<int, int> escort;
    } cases[] = {{1, {{2, 4}, {4, 5}}}, {2, {{4, 4}, {5, 3}}}};
    for (const auto& c : cases) {
        clearPools();
        rank = c.rank;
        Enemy& boss = spawnBoss(16, 320, 150);
        boss.counter = 5;  // away from every multiple
        // Exactly 30 % already counts as unshielded, so the escort is due in the first update.
        setHpPercent(boss, 30);
        run(boss, 1, true);
        for (auto [k, n] : c.escort) EXPECT_EQ(countEnemiesOfKind(k), n) << c.rank << " " << k;
        // One of each kind is removed, and a single update has to bring both back to the full
        // number. The comparison for equality also shows that no surplus is spawned.
        for (auto [k, n] : c.escort) liveEnemiesOfKind(k)[0]->exists = false;
        run(boss, 1, true);
        for (auto [k, n] : c.escort) EXPECT_EQ(countEnemiesOfKind(k), n) << c.rank << " " << k;
    }
}

TEST_F(EnemyKindsTest, BossLogicWithTheEnemyPoolNearlyFull) {
    rank = 1;
    Enemy& boss = spawnBoss(18, 320, 150);
    boss.counter = 5;
    setHpPercent(boss, 20);
    // Together with the boss this leaves two free slots.
    for (int i = 0; i < EnemyManager::capacity - 3; ++i) spawn(1, 100, 100);
    run(boss, 3, true);  // keepCount gives up once the pool is full
    EXPECT_EQ(enemyManager->count(), EnemyManager::capacity);
    // Kind 2 is filled up first and takes both slots, so nothing is left for kind 4. Further
    // updates with the full pool neither throw nor change this.
    EXPECT_EQ(countEnemiesOfKind(2), 2);
    EXPECT_EQ(countEnemiesOfKind(4), 0);

    // Rank 0 with a full pool summons nothing and fires its rings.
    clearPools();
    rank = 0;
    Enemy& b0 = spawnBoss(16, 320, 150);
    setHpPercent(b0, 20);
    b0.counter = 5;
    Enemy* filler[EnemyManager::capacity];
    int n = 0;
    while (Enemy* f = spawnEnemy(1, 100, 100, 0, 0)) filler[n++] = f;
    // Done only after the pool is full: the fillers keep their slots but no longer count as normal
    // enemies, so the boss wants to summon and finds no room.
    for (int i = 0; i < n; ++i) filler[i]->setAttribute(2);  // bosses, so b0 is "alone"
    auto f = run(b0, 1, true)[0];
    EXPECT_TRUE(f.enemies.empty());
    EXPECT_EQ(f.bullets.size(), 24u);
}

TEST_F(EnemyKindsTest, ARankWithoutBossLogicIsReportedWhenABossActs) {
    rank = 3;
    Enemy& normal = spawn(4);
    Enemy& mine = spawn(6);
    Enemy& drifter = spawn(1);
    // Normal enemies run without trouble in a rank that has no boss logic; the rank is looked at
    // only when a boss acts.
    for (int i = 0; i < 100; ++i) {
        normal.update();
        mine.update();
        drifter.update();
    }
    Enemy& boss = spawnBoss(16);
    try {
        // The boss is Active at once, so its first update already reaches the boss logic and
        // throws.
        boss.update();
        ADD_FAILURE() << "no error";
    } catch (const TarnError& e) {
        EXPECT_STREQ(e.what(), "act: no boss logic for rank 3");
    }
}

TEST_F(EnemyKindsTest, KindFifteenAnswersAReflectionWithSixteenMissiles) {
    Enemy& e = spawn(15, 320, 240);
    auto before = liveEnemiesOfKind(3).size();
    // A single point of damage is enough; the answer does not depend on its size, nor on the enemy
    // being a boss.
    e.hitByReflection(0, 0, 1);
    auto missiles = liveEnemiesOfKind(3);
    ASSERT_EQ(missiles.size() - before, 16u);
    // The missiles are measured against the first one, so the test does not presume a starting
    // direction. Steps of 22.5 degrees take 16 missiles once round the circle.
    const float a0 = headingOf(*missiles[0]);
    for (int i = 0; i < 16; ++i) {
        // The speeds run from 0.7 to 6.7, so the burst spreads as a spiral and not as a ring.
        EXPECT_NEAR(missiles[i]->speed, 0.7f + 0.4f * i, 1e-5);
        EXPECT_NEAR(angleDiff(headingOf(*missiles[i]), a0 + 22.5f * i), 0, 0.01);
    }
    // As many as fit.
    clearPools();
    Enemy& f = spawn(15, 320, 240);
    while (enemyManager->count() < EnemyManager::capacity - 5) spawn(1, 100, 100);
    // Five slots are free, so five missiles are launched and the rest are dropped without an
    // error.
    f.hitByReflection(0, 0, 1);
    EXPECT_EQ(enemyManager->count(), EnemyManager::capacity);
    EXPECT_EQ(countEnemiesOfKind(3), 5);
}

TEST_F(EnemyKindsTest, KindFifteenEscapesToTheOppositeQuadrantKeepingClearOfTheEdges) {
    // With 10000 hit points a hit of 1000 costs only 10 %, so the boss stays shielded while the
    // bar lags far enough.
    setKindHitPoints(15, 10000);
    struct Start {
        float x, y;
        // Each flag asks for the half opposite to the start. The last entry is the exact centre,
        // which counts as right and lower, so its target lies up and to the left.
        bool right, down;  // where the target must lie
    } starts[] = {{100, 100, true, true},
                  {500, 100, false, true},
                  {100, 400, true, false},
                  {500, 400, false, false},
                  {320, 240, false, false}};
    // The distance that the target keeps from the edges. It equals the size of kind 15.
    const int m = 48;
    for (const auto& s : starts) {
        // The target is random within its quadrant, so one round would prove little about the
        // limits.
        for (int round = 0; round < 100; ++round) {
            clearPools();
            Enemy& boss = spawnBoss(15, s.x, s.y);
            // The trigger is shownHp - hp: no update has run, so shownHp is still 10000 while hp
            // is 9000.
            boss.hitByReflection(0, 0, 1000);  // shownHp lags by 1000, still shielded
            ASSERT_EQ(boss.state, Enemy::Gliding);
            EXPECT_EQ(boss.glideTimer, 120);
            EXPECT_EQ(boss.glideFromX, s.x);
            if (s.right) {
                EXPECT_GE(boss.glideToX, 320);
                EXPECT_LT(boss.glideToX, 640 - m);
            } else {
                EXPECT_GE(boss.glideToX, m);
                EXPECT_LT(boss.glideToX, 320);
            }
            if (s.down) {
                EXPECT_GE(boss.glideToY, 240);
                EXPECT_LT(boss.glideToY, 480 - m);
            } else {
                EXPECT_GE(boss.glideToY, m);
                EXPECT_LT(boss.glideToY, 240);
            }
        }
    }
    // A lag of 999 does not move it; neither does a hit below the shield.
    clearPools();
    Enemy& a = spawnBoss(15, 100, 100);
    a.hitByReflection(0, 0, 999);
    EXPECT_EQ(a.state, Enemy::Active);
    Enemy& b = spawnBoss(15, 100, 100);
    setHpPercent(b, 60);
    b.shownHp = b.maxHp;
    // hp goes from 6000 to 2000, which is 20 %. The lag of 8000 would be ample, but without a
    // shield there is no escape.
    b.hitByReflection(0, 0, 4000);
    EXPECT_EQ(b.state, Enemy::Active);
}

TEST_F(EnemyKindsTest, DeathStartsByKind) {
    struct Case {
        int kind;
        float speed;
        // Kind 15 heads for the screen centre at speed 10, kinds 16 and 17 stop, and kind 18 keeps
        // its direction while its speed goes from 5 to 20. The heading of (3, -4) has y turned
        // upwards, hence atan2 of 4 and 3.
        float heading;
    } cases[] = {
        {15, 10, Tarn_atan2Deg(-(240 - 100.0f), 320 - 100.0f)},
        {16, 0, 0},
        {17, 0, 0},
        {18, 20, Tarn_atan2Deg(4, 3)},
    };
    for (const auto& c : cases) {
        clearPools();
        Enemy& boss = spawnBoss(c.kind, 100, 100);
        boss.vx = 3;
        boss.vy = -4;
        boss.hitByReflection(0, 0, BIG_HP);
        ASSERT_TRUE(boss.isDying());
        EXPECT_NEAR(Tarn_hypot(boss.vx, boss.vy), c.speed, 1e-4) << c.kind;
        // A velocity of 0 has no direction, so the heading is compared only for the kinds that
        // move.
        if (c.speed > 0) {
            EXPECT_NEAR(headingOf(boss), c.heading, 0.01) << c.kind;
        }
    }
}

TEST_F(EnemyKindsTest, DeathSequencesShowTheirEffectsAndTickEveryThirdFrame) {
    headless::setRecording(true);
    for (int kind : {15, 16, 17, 18}) {
        clearPools();
        headless::clearRecords();
        Enemy& boss = spawnBoss(kind, 320, 240);
        boss.hitByReflection(0, 0, BIG_HP);
        // Taken after the fatal hit, so that it is the angle the first dying update starts from.
        const float angle0 = boss.angle;
        boss.update();  // counter 60: a tick
        switch (kind) {
            case 15: {
                EXPECT_EQ(particlesOfKind(Particle::Kind::Destroy3), 8);
                std::set<int> angles;
                for (const Particle& p : *particleManager) {
                    if (!p.exists || p.kindCode != Particle::Kind::Destroy3) continue;
                    EXPECT_EQ(p.orbitSpeed, 32);
                    // Not updated yet: each shows its start angle r + 45 i.
                    angles.insert(static_cast<int>(std::lround(p.angle)) - 10);
                }
                EXPECT_EQ(angles, (std::set<int>{0, 45, 90, 135, 180, 225, 270, 315}));
                break;
            }
            case 16:
            case 18:
                EXPECT_EQ(particlesOfKind(Particle::Kind::Destroy), 6);
                break;
            case 17:
                EXPECT_EQ(particlesOfKind(Particle::Kind::Cut), 1);
                // Kind 17 spins by 20 degrees in each dying update.
                EXPECT_FLOAT_EQ(boss.angle, angle0 + 20);
                break;
        }
        // Starts at 1 because one update has already been made, so the total is the whole
        // countdown.
        for (int i = 1; i < GH::MAIN_SUICIDE_TIMER; ++i) boss.update();
        EXPECT_FALSE(boss.exists);
        int ticks = 0;
        for (const auto& s : headless::soundCalls())
            ticks += (s.key == "destroy1" && s.channel == SoundChannel::ReflectionHit);
        // The ticks fall on the counters 60, 57 and so on down to 3, which makes 20.
        EXPECT_EQ(ticks, 20) << kind;
    }
}

// Two random values in one call come from the generator in the order they
// are written (x before y, angle before speed), so a seeded run replays the
// same summons and slashes whatever order the compiler picks for arguments.
TEST_F(EnemyKindsTest, RandomValuesAreDrawnInTheirWrittenOrder) {
    constexpr uint64_t seed = 12345;
    // The first two draws are made here with the same limits that keepCount() uses, and serve as
    // the expected coordinates.
    Tarn_seedRandom(seed);
    const int first = Tarn_random(32, GH::WIDTH - 32);
    const int second = Tarn_random(32, GH::HEIGHT - 32);

    Enemy& boss = spawnBoss(16, 320, 150);
    // Seeded again after the boss has been spawned, so that whatever its creation may draw does
    // not shift the sequence.
    Tarn_seedRandom(seed);
    boss.keepCount(2, 1);
    const auto summoned = liveEnemiesOfKind(2);
    ASSERT_EQ(summoned.size(), 1u);
    EXPECT_EQ(summoned[0]->x, static_cast<float>(first));
    EXPECT_EQ(summoned[0]->y, static_cast<float>(second));

    clearPools();
    Tarn_seedRandom(seed);
    const int cutAngle = Tarn_random(0, 359);
    const int cutSpeed = Tarn_random(10, 20);
    // A condition on the seed: if both orders gave the same speed, the checks below would pass for
    // either one. Another seed has to meet it too.
    ASSERT_NE(cutAngle % 10 + 10, cutSpeed);  // the two orders tell apart
    Enemy& dying = spawnBoss(17, 320, 240);
    dying.hitByReflection(0, 0, BIG_HP);
    ASSERT_TRUE(dying.isDying());
    // The fatal hit comes before this seeding, so the slash gets the first two values of the
    // sequence.
    Tarn_seedRandom(seed);
    dying.update();  // counter 60: a slash
    const Particle* cut = nullptr;
    for (const Particle& p : *particleManager) {
        if (p.exists && p.kindCode == Particle::Kind::Cut) cut = &p;
    }
    ASSERT_NE(cut, nullptr);
    EXPECT_FLOAT_EQ(cut->angle, static_cast<float>(cutAngle));
    EXPECT_NEAR(Tarn_hypot(cut->vx, cut->vy), static_cast<float>(cutSpeed), 1e-4);
}

TEST_F(EnemyKindsTest, BigKindsWithoutTheBossAttributeAreOrdinaryEnemies) {
    for (int kind : {15, 16, 17, 18}) {
        clearPools();
        Enemy& e = spawn(kind, 320, 240);
        // Without the attribute the damage of 300 is ignored and the enemy is blown away, where a
        // boss would stay Active and lose hit points.
        e.knock(0, 5, 300);
        EXPECT_EQ(e.state, Enemy::Blown) << kind;
        EXPECT_EQ(e.hp, BIG_HP);
        Enemy& f = spawn(kind, 100, 100);
        f.hitByReflection(0, 0, BIG_HP);
        // There is no death sequence here: the enemy counts as dead at once while its state stays
        // Active, and isBossDying() takes no notice of it.
        EXPECT_TRUE(f.isDead()) << kind;
        EXPECT_EQ(f.state, Enemy::Active);
        EXPECT_FALSE(isBossDying());
    }
}

}  // namespace
