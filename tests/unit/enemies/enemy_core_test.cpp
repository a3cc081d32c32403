// SPDX-License-Identifier: MIT
// The enemy core: spawning and its checks, the life cycle, knocks against
// reflections, the 30 % shield rule, destruction and the boss aftermath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/effects/sound.h"
#include "platform/tarn_error.h"
#include "settings/configparser.h"
#include "tests/support/enemy_fixture.h"

namespace {

using EnemyCoreTest = EnemyTest;

// Takes a plain function pointer, so only lambdas without captures can be passed. A call that
// throws nothing yields the empty string, which then fails the comparison with the expected
// message; any exception other than TarnError passes through to the test.
std::string errorOf(void (*f)()) {
    try {
        f();
    } catch (const TarnError& e) {
        return e.what();
    }
    return "";
}

TEST_F(EnemyCoreTest, SetupTakesTheKindsSettingsAndIsActiveAtOnce) {
    Enemy* e = spawnEnemy(16, 100, 120, 90, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, 16);
    EXPECT_EQ(e->state, Enemy::Active);
    EXPECT_EQ(e->width, 48);
    EXPECT_EQ(e->hitHeight, 48);
    EXPECT_EQ(e->score, 160);
    EXPECT_EQ(e->hp, BIG_HP);
    EXPECT_EQ(e->shownHp, BIG_HP);
    EXPECT_EQ(e->maxHp, BIG_HP);
    EXPECT_EQ(e->multiplier, 1);
    EXPECT_EQ(e->attribute, 0);
    EXPECT_EQ(e->speed, 2);
    // The cosine of 90 degrees is not exactly 0 in floating point, hence a tolerance here and on
    // the next line.
    EXPECT_NEAR(e->vx, 0, 1e-5);
    EXPECT_NEAR(e->vy, -2, 1e-5);  // 90 degrees is up on the screen
}

TEST_F(EnemyCoreTest, AppearanceCountsDownAndThePatternStartsFromTheCounterLeft) {
    // The module default is copied into the enemy when it spawns, so it has to be set first; both
    // counter and appearTime then start at 3.
    setDefaultAppearTime(3);
    Enemy* e = spawnAppearingEnemy(2, 100, 100, 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->state, Enemy::Appearing);
    EXPECT_EQ(e->counter, 3);
    EXPECT_EQ(e->appearTime, 3);
    e->vx = 1;  // no movement while appearing
    e->update();
    e->update();
    EXPECT_EQ(e->state, Enemy::Appearing);
    EXPECT_EQ(e->x, 100);
    // The third update takes the counter from 1 to 0 and switches the state in the same call, so
    // three frames of appearance mean exactly three updates.
    e->update();
    EXPECT_EQ(e->state, Enemy::Active);
    EXPECT_EQ(e->counter, 0);

    // An appearance of 0 frames ends after one update with the counter at
    // -1, so the pattern starts one frame early.
    setDefaultAppearTime(0);
    Enemy* f = spawnAppearingEnemy(2, 300, 100, 0, 0);
    ASSERT_NE(f, nullptr);
    f->update();
    EXPECT_EQ(f->state, Enemy::Active);
    EXPECT_EQ(f->counter, -1);
}

TEST_F(EnemyCoreTest, KindsWithoutPatternSettingsOrHitPointsAreRefusedBeforeASlotIsTaken) {
    GH::ENEMY_KIND_COUNT = 17;  // kind 18 now has no settings
    // Kind 5 passes the check of the kind number but has no hit points, which is a separate
    // refusal with its own longer message.
    setKindHitPoints(5, 0);
    // The table covers numbers below the range (0, -3), gaps inside it (7, 9, 14), numbers above
    // the reduced count (18, 19, 255) and a known kind without hit points.
    struct Case {
        int kind;
        std::string message;
    } cases[] = {
        {0, "spawnEnemy: invalid enemy kind 0"},
        {-3, "spawnEnemy: invalid enemy kind -3"},
        {7, "spawnEnemy: invalid enemy kind 7"},
        {9, "spawnEnemy: invalid enemy kind 9"},
        {14, "spawnEnemy: invalid enemy kind 14"},
        {18, "spawnEnemy: invalid enemy kind 18"},
        {19, "spawnEnemy: invalid enemy kind 19"},
        {255, "spawnEnemy: invalid enemy kind 255"},
        {5, "spawnEnemy: invalid enemy kind 5 (no hit points set by ENEMY_HP)"},
    };
    for (const auto& c : cases) {
        // Written out instead of EXPECT_THROW because the text is compared as well; ADD_FAILURE
        // covers the path on which nothing is thrown.
        try {
            spawnEnemy(c.kind, 10, 10, 0, 0);
            ADD_FAILURE() << "kind " << c.kind << " was spawned";
        } catch (const TarnError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_THROW(spawnAppearingEnemy(c.kind, 10, 10, 0, 0), TarnError);
        // A slot taken before the check would stay occupied and add up over the loop, so the count
        // must be 0 after each refusal.
        EXPECT_EQ(enemyManager->count(), 0) << "kind " << c.kind;
    }
    // The same with a full pool: the check comes first.
    for (int i = 0; i < EnemyManager::capacity; ++i) spawn(1);
    // An invalid kind throws even with no room left, while a valid kind returns nullptr. Callers
    // can therefore read nullptr as a full pool and must test for it.
    EXPECT_THROW(spawnEnemy(9, 10, 10, 0, 0), TarnError);
    EXPECT_EQ(spawnEnemy(1, 10, 10, 0, 0), nullptr);
    EXPECT_EQ(spawnAppearingEnemy(1, 10, 10, 0, 0), nullptr);
    EXPECT_EQ(enemyManager->count(), EnemyManager::capacity);
}

TEST_F(EnemyCoreTest, KindHitPointsTableHas32Entries) {
    // 0 and 31 are the first and last valid indices, 32 and -1 the nearest invalid ones. Entry 0
    // can be written although kind 0 cannot be spawned.
    setKindHitPoints(0, 5);
    setKindHitPoints(31, 7);
    EXPECT_EQ(getKindHitPoints(31), 7);
    EXPECT_EQ(errorOf([] { setKindHitPoints(32, 1); }), "setKindHitPoints: invalid enemy kind 32");
    EXPECT_EQ(errorOf([] { setKindHitPoints(-1, 1); }), "setKindHitPoints: invalid enemy kind -1");
    // The reset covers the module's globals as well as the table: the default appearance time
    // returns to 120 and the rank to 0.
    resetEnemyModule();
    EXPECT_EQ(getKindHitPoints(31), 0);
    EXPECT_EQ(defaultAppearTime, 120);
    EXPECT_EQ(rank, 0);
}

TEST_F(EnemyCoreTest, MoveBouncesOffTheScreenEdgesUsingTheSizeAsMargin) {
    Enemy& e = spawn(1, 5, 470);
    e.vx = -2;
    e.vy = 3;
    // move() first clamps the position to the margin, then flips the velocity, stores the clamped
    // point as the previous one and only then takes the step. In x, 5 becomes 16 and the step of
    // +2 gives 18; in y, 470 becomes 464 and the step of -3 gives 461.
    e.move();
    EXPECT_EQ(e.prevX, 16);
    EXPECT_EQ(e.prevY, 480 - 16);
    EXPECT_EQ(e.vx, 2);
    EXPECT_EQ(e.vy, -3);
    EXPECT_EQ(e.x, 18);
    EXPECT_EQ(e.y, 480 - 19);
}

TEST_F(EnemyCoreTest, KnockReplacesTheVelocityAndBlowsANormalEnemyAway) {
    Enemy& e = spawn(2);
    e.vx = 5;
    e.vy = 5;
    // The arguments are angle, speed and damage. The old velocity (5, 5) is dropped, so the result
    // is (3, 0); adding would have given (8, 5).
    e.knock(0, 3, 50);
    EXPECT_EQ(e.state, Enemy::Blown);
    EXPECT_FLOAT_EQ(e.vx, 3);
    EXPECT_NEAR(e.vy, 0, 1e-6);
    EXPECT_EQ(e.hp, SMALL_HP);  // knocks cost normal enemies nothing

    // While blown a further shot pushes only with SHOT_DAMAGE_ENEMY.
    e.knock(90, 4, 0);
    EXPECT_FLOAT_EQ(e.vx, 3);
    GH::SHOT_DAMAGE_ENEMY = true;
    // With the setting on, the second knock replaces the velocity again: 90 degrees at speed 4
    // turns (3, 0) into (0, -4), and the enemy stays Blown.
    e.knock(90, 4, 0);
    EXPECT_NEAR(e.vx, 0, 1e-6);
    EXPECT_FLOAT_EQ(e.vy, -4);
    EXPECT_EQ(e.state, Enemy::Blown);
}

TEST_F(EnemyCoreTest, KnockDoesNothingWhileAppearingDyingOrGliding) {
    for (int s : {Enemy::Appearing, Enemy::Dying, Enemy::Gliding}) {
        // A boss is used because knocks cost normal enemies no hit points; only on a boss would
        // the ignored damage of 500 show.
        Enemy& e = spawnBoss(16);
        e.state = s;
        e.vx = 1;
        e.knock(180, 9, 500);
        EXPECT_EQ(e.state, s);
        EXPECT_EQ(e.vx, 1);
        EXPECT_EQ(e.hp, BIG_HP);
        // Giving the slot back by hand leaves no enemy from one state alive in the next round.
        e.exists = false;
    }
}

TEST_F(EnemyCoreTest, BlownEnemyComesToRestWithItsPatternRestarted) {
    Enemy& e = spawn(4);
    // The counter and the multiplier start away from their defaults so that the reset on coming to
    // rest can be seen.
    e.counter = -40;  // waiting between dashes
    e.multiplier = 8;
    e.knock(0, 2, 0);
    int frames = 0;
    // The limit of 100 frames ends the loop even if the enemy never comes to rest.
    while (e.isBlown() && frames < 100) {
        e.update();
        ++frames;
    }
    // 2 * 0.9^n < 0.5 first at n = 14.
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(e.state, Enemy::Active);
    EXPECT_EQ(e.counter, 0);
    EXPECT_EQ(e.multiplier, 1);
    EXPECT_EQ(e.angle, 0);
    EXPECT_EQ(e.vx, 0);
    EXPECT_TRUE(e.exists);
    // The next Active frame starts a new spin at once.
    e.update();
    EXPECT_EQ(e.counter, 1);

    // A missile dies when it comes to rest.
    Enemy& m = spawn(3);
    // Kind 3 gets the same knock and the same 14 updates, but its slot is freed at the moment when
    // the other kind returns to Active.
    m.knock(0, 2, 0);
    for (int i = 0; i < 14; ++i) m.update();
    EXPECT_FALSE(m.exists);
}

TEST_F(EnemyCoreTest, ShieldUsesIntegerPercentages) {
    Enemy& boss = spawnBoss(16);
    struct Case {
        int hp;
        bool shielded;
        bool critical;
    } cases[] = {
        {1000, true, false}, {310, true, false},  {309, false, false},  // 30.9 % counts as 30
        {300, false, false}, {110, false, false}, {109, false, true},  {1, false, true},
    };
    // The percentage is hp * 100 / maxHp in integers; a shield needs more than 30 and critical
    // means 10 or less. So 310 gives 31 and is shielded, 309 gives 30 and is not, 110 gives 11 and
    // is not critical, 109 gives 10 and is.
    for (const auto& c : cases) {
        boss.hp = c.hp;
        EXPECT_EQ(boss.isShielded(), c.shielded) << c.hp;
        EXPECT_EQ(boss.isCritical(), c.critical) << c.hp;
    }
    // Only bosses have a shield.
    Enemy& normal = spawn(16);
    EXPECT_FALSE(normal.isShielded());
    // Percentages of large hit points do not overflow.
    boss.maxHp = 30000000;
    // 25000000 * 100 is 2.5 billion, more than a signed 32-bit integer holds, so the product has
    // to be formed in a wider type. The result is 83 %.
    boss.hp = 25000000;
    EXPECT_TRUE(boss.isShielded());
    boss.hp = 2000000;
    EXPECT_TRUE(boss.isCritical());
}

TEST_F(EnemyCoreTest, KnockCannotKillAShieldedBossButBreaksItsShield) {
    // Recording is switched on before the knocks whose sounds are counted below.
    headless::setRecording(true);
    Enemy& boss = spawnBoss(16);
    setHpPercent(boss, 40);
    // 40 % is 400 hit points, so 700 damage would kill. Because the boss is shielded when the
    // knock lands, it is left with 1, which is 0 % and breaks the shield in the same call.
    boss.knock(0, 4, 700);
    EXPECT_EQ(boss.hp, 1);
    EXPECT_EQ(boss.state, Enemy::Active);  // bosses are pushed, not blown
    EXPECT_FLOAT_EQ(boss.vx, 4);
    EXPECT_EQ(boss.hpBarDelay, 3);
    EXPECT_FALSE(boss.isShielded());
    EXPECT_EQ(soundsPlayed("crash"), 1);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Barrier), 8);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Message2), 1);

    // Unshielded, the next knock finishes it.
    boss.knock(0, 4, 5);
    EXPECT_EQ(boss.state, Enemy::Dying);
    EXPECT_EQ(boss.counter, GH::MAIN_SUICIDE_TIMER);
    EXPECT_EQ(soundsPlayed("crash"), 1);
    EXPECT_TRUE(isBossDying());
}

TEST_F(EnemyCoreTest, OnlyCrossingThe30PercentLinePlaysTheShieldBreak) {
    headless::setRecording(true);
    // Of 1000 hit points, 350 - 100 = 250 crosses the line, 350 - 40 = 310 is still 31 %, and 250
    // starts below it. Each pair runs through both knock and hitByReflection, which must agree.
    struct Case {
        int fromPercent;
        int damage;
        bool reflection;
        int crashes;
    } cases[] = {
        {35, 100, false, 1}, {35, 100, true, 1},  {35, 40, false, 0},
        {35, 40, true, 0},   {25, 100, false, 0}, {25, 100, true, 0},
    };
    for (const auto& c : cases) {
        // Both the pools and the records are emptied, so the sounds and particles counted below
        // belong to this case alone.
        clearPools();
        headless::clearRecords();
        Enemy& boss = spawnBoss(17);
        setHpPercent(boss, c.fromPercent);
        if (c.reflection) {
            boss.hitByReflection(0, 1, c.damage);
        } else {
            boss.knock(0, 1, c.damage);
        }
        EXPECT_EQ(soundsPlayed("crash"), c.crashes) << c.fromPercent << " " << c.reflection;
        EXPECT_EQ(particlesOfKind(Particle::Kind::Barrier), 8 * c.crashes);
    }
}

TEST_F(EnemyCoreTest, KindFifteenTakesAtMost100FromOneKnock) {
    Enemy& boss = spawnBoss(15);
    // The cap turns 400 into 100 for kind 15. Kind 16 takes the full 400 and stays at 60 %, so the
    // rule that a shielded boss keeps 1 hit point does not interfere with the comparison.
    boss.knock(0, 1, 400);
    EXPECT_EQ(boss.hp, BIG_HP - 100);
    Enemy& other = spawnBoss(16);
    other.knock(0, 1, 400);
    EXPECT_EQ(other.hp, BIG_HP - 400);
}

TEST_F(EnemyCoreTest, ReflectionAddsToTheVelocityAndCanFinishAShieldedBoss) {
    Enemy& e = spawn(2);
    e.vx = 1;
    e.vy = 1;
    // (1, 1) plus 2 towards the right is (3, 1). Unlike a knock, a reflection costs a normal enemy
    // hit points and leaves it Active.
    e.hitByReflection(0, 2, 30);
    EXPECT_FLOAT_EQ(e.vx, 3);  // added, not replaced
    EXPECT_FLOAT_EQ(e.vy, 1);
    EXPECT_EQ(e.state, Enemy::Active);
    EXPECT_EQ(e.hp, SMALL_HP - 30);
    // The damage is collected here and shown only after damageShowTimer has run out, so that
    // several hits give one number.
    EXPECT_EQ(e.damageSum, 30);
    EXPECT_EQ(e.damageShowTimer, 30);
    EXPECT_EQ(e.hpBarDelay, 3);
    // The damage is larger than what is left; hp stops at 0 instead of going negative, and
    // isDead() reports it.
    e.hitByReflection(0, 0, 500);
    EXPECT_EQ(e.hp, 0);
    EXPECT_TRUE(e.isDead());

    Enemy& boss = spawnBoss(16);
    EXPECT_TRUE(boss.isShielded());
    // Being shielded does not help against a reflection, whereas a knock would leave the boss at 1
    // and Active. Here hp is held at 1 as well, but with the state Dying, so isDead() stays false
    // during the death sequence.
    boss.hitByReflection(0, 0, BIG_HP + 5);
    EXPECT_EQ(boss.state, Enemy::Dying);
    EXPECT_EQ(boss.hp, 1);
    EXPECT_FALSE(boss.isDead());  // the scene leaves it to its death sequence

    // Not hittable while appearing or dying.
    const int hp = boss.hp;
    boss.hitByReflection(0, 0, 1);
    EXPECT_EQ(boss.hp, hp);
}

TEST_F(EnemyCoreTest, DamageShowsOnBossesWhenTheTimerRunsOutAndTheBarFollowsLate) {
    Enemy& boss = spawnBoss(16);
    boss.hitByReflection(0, 0, 10);
    boss.hitByReflection(0, 0, 12);
    EXPECT_EQ(boss.damageSum, 22);
    // The timer starts at 30 and loses one per update: after 29 updates nothing is shown yet, and
    // the 30th shows the sum and clears it.
    for (int i = 0; i < 29; ++i) boss.update();
    EXPECT_EQ(particlesOfKind(Particle::Kind::Message2), 0);
    boss.update();
    EXPECT_EQ(particlesOfKind(Particle::Kind::Message2), 1);
    EXPECT_EQ(boss.damageSum, 0);

    // shownHp waits out hpBarDelay, then follows 3 per frame down to hp.
    Enemy& e = spawnBoss(18);
    // A hit of 7 sets the delay to 3. Two updates leave the bar alone, the third already lowers
    // it, and the steps are 3, 3 and then only 1, because shownHp must not fall below hp.
    e.hitByReflection(0, 0, 7);
    EXPECT_EQ(e.shownHp, BIG_HP);
    e.update();
    e.update();
    EXPECT_EQ(e.shownHp, BIG_HP);
    e.update();
    EXPECT_EQ(e.shownHp, BIG_HP - 3);
    e.update();
    e.update();
    EXPECT_EQ(e.shownHp, BIG_HP - 7);
}

TEST_F(EnemyCoreTest, ReflectionCountIsMultiplierTimesSettingButAtLeastOne) {
    Enemy& e = spawn(1);
    e.multiplier = 8;
    // The factor from the settings is 4 here, so 8 * 4 = 32. With a factor of 0 the product is 0
    // and is raised to 1.
    EXPECT_EQ(e.reflectionCount(), 32);
    GH::REFLECT_BULLET_CNT = 0;
    EXPECT_EQ(e.reflectionCount(), 1);
}

TEST_F(EnemyCoreTest, GlideEasesOutTowardsItsTarget) {
    Enemy& e = spawn(15, 100, 100);
    // The glide is set up by hand, which keeps the random choice of a target out of this test.
    e.glideFromX = 100;
    e.glideFromY = 100;
    e.glideToX = 500;
    e.glideToY = 300;
    e.glideTimer = 120;
    e.state = Enemy::Gliding;
    // The position comes from the timer before it is reduced: 1 - 120 / 120 is 0, so the first
    // frame does not move. Then the timer becomes 120 * 90 / 100 = 108, which puts the second
    // frame at 140.
    e.update();
    EXPECT_FLOAT_EQ(e.x, 100);
    EXPECT_EQ(e.glideTimer, 108);
    e.update();
    EXPECT_FLOAT_EQ(e.x, 100 + 400 * (1 - 108.0f / 120));
    EXPECT_EQ(e.glideTimer, 97);  // 108 * 90 / 100 in integers
    int frames = 2;
    // The loop has no limit of its own. It ends because the integer division brings the timer down
    // to 0, as 1 * 90 / 100 is 0.
    while (e.state == Enemy::Gliding) {
        e.update();
        ++frames;
    }
    EXPECT_EQ(e.glideTimer, 0);
    // The enemy may stop just short of its target: a timer of 1 gives 100 + 400 * 119 / 120, about
    // 496.7.
    EXPECT_GT(e.x, 490);
    EXPECT_LE(e.x, 500);
    EXPECT_LT(frames, 60);
}

TEST_F(EnemyCoreTest, DestroyDropsTheItemAndShowsTheScore) {
    Enemy& e = spawn(2, 100, 100);
    e.setAttribute(1);
    e.multiplier = 4;
    e.destroy();
    EXPECT_FALSE(e.exists);
    EXPECT_EQ(itemManager->count(), 1);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Number), 1);
    // The pool's iterator visits free slots too, so exists has to be tested before a particle is
    // read.
    for (const Particle& p : *particleManager) {
        if (p.exists && p.kindCode == Particle::Kind::Number) {
            // Score and multiplier are stored apart in the particle, 20 and 4, not as the product
            // 80.
            EXPECT_EQ(p.value1, 20);
            EXPECT_EQ(p.value2, 4);
        }
    }
    Enemy& plain = spawn(2);
    plain.destroy();
    EXPECT_EQ(itemManager->count(), 1);
}

TEST_F(EnemyCoreTest, BossDestructionClearsTheNormalEnemiesAndConvertsTheBullets) {
    headless::setRecording(true);
    // The ratio is handed to the normal enemies that the boss takes with it, which the carrier's
    // multiplier shows below.
    ratio = 4;
    Enemy& boss = spawnBoss(16);
    Enemy& other = spawnBoss(17, 400, 100);
    Enemy& carrier = spawn(1, 300, 300);
    carrier.setAttribute(1);
    spawn(3, 500, 300);
    Bullet::create(100, 100, 0, 0, 0, 0);
    Bullet::create(200, 100, 0, 0, 0, 0);
    // A damage sum is still waiting with 5 frames to go; destroy() has to show it at once, since
    // the boss gets no more updates.
    boss.damageShowTimer = 5;
    boss.damageSum = 40;
    boss.destroy();
    EXPECT_FALSE(boss.exists);
    EXPECT_TRUE(other.exists);  // bosses survive each other
    EXPECT_EQ(countNormalEnemies(), 0);
    // The carrier is gone by now, but the reference still names its pool slot, whose fields can be
    // read until the slot is used again.
    EXPECT_EQ(carrier.multiplier, 4);
    EXPECT_EQ(itemManager->count(), 1);
    EXPECT_EQ(bulletCount(), 0);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Message2), 1);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Destroy2), 1);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Cut), 2);
    // 3 enemy numbers and 2 bullet numbers.
    EXPECT_EQ(particlesOfKind(Particle::Kind::Number), 5);
    const auto& sounds = headless::soundCalls();
    ASSERT_GE(sounds.size(), 2u);
    // The halt has to come before the new sound: both use the Destruction channel, and the other
    // order would cut off the sound just started.
    EXPECT_EQ(sounds[0].key, "halt");
    EXPECT_EQ(sounds[0].channel, SoundChannel::Destruction);
    EXPECT_EQ(sounds[1].key, "destroy3");
    EXPECT_EQ(sounds[1].channel, SoundChannel::Destruction);
}

TEST_F(EnemyCoreTest, DyingRunsItsCountdownThenDestroys) {
    Enemy& boss = spawnBoss(18);
    spawn(1, 500, 400);
    boss.hitByReflection(0, 0, BIG_HP);
    ASSERT_TRUE(boss.isDying());
    // One update fewer than the countdown keeps the boss alive; the next one destroys it.
    for (int i = 0; i < GH::MAIN_SUICIDE_TIMER - 1; ++i) {
        boss.update();
        ASSERT_TRUE(boss.exists) << i;
    }
    EXPECT_TRUE(isBossDying());
    boss.update();
    EXPECT_FALSE(boss.exists);
    EXPECT_FALSE(isBossDying());
    // The normal enemy spawned above goes with the boss, so the pool is empty.
    EXPECT_EQ(enemyManager->count(), 0);
}

TEST_F(EnemyCoreTest, ModuleQueriesWalkThePoolInOrder) {
    EXPECT_EQ(findBoss(), nullptr);
    EXPECT_FALSE(isBossDying());
    spawn(1);
    Enemy& b1 = spawnBoss(16);
    Enemy& b2 = spawnBoss(17);
    spawn(1);
    spawn(2);
    EXPECT_EQ(countNormalEnemies(), 3);
    EXPECT_EQ(countEnemiesOfKind(1), 2);
    EXPECT_EQ(countEnemiesOfKind(16), 1);
    // Both bosses are alive, and the one in the earlier slot is returned. isBossDying() follows
    // the same choice, so a dying second boss is not noticed until the first has left.
    EXPECT_EQ(findBoss(), &b1);
    b2.state = Enemy::Dying;
    b2.counter = 30;
    EXPECT_FALSE(isBossDying());  // only the first boss counts
    b1.exists = false;
    EXPECT_EQ(findBoss(), &b2);
    EXPECT_TRUE(isBossDying());

    // updateBosses moves the bosses only.
    Enemy& n = *liveEnemiesOfKind(2).front();
    // The age grows with each update, so it tells which enemies updateBosses() reached.
    const int age = n.age;
    const int bossAge = b2.age;
    updateBosses();
    EXPECT_EQ(n.age, age);
    EXPECT_EQ(b2.age, bossAge + 1);

    ratio = 2;
    destroyAllNormalEnemies();
    // The boss b2 is left: b1 was removed by hand, and the three normal enemies have just been
    // destroyed.
    EXPECT_EQ(enemyManager->count(), 1);
}

}  // namespace

namespace {

// The shipped settings suit the enemy rules: every kind that exists has a
// size that leaves room to escape on the screen, and a knock-back decay
// below 1 so that a knocked enemy comes to rest. Read with the parser alone,
// so GH stays as the fixtures set it.
TEST(EnemySettingsTest, ShippedSettingsSuitEveryKind) {
    ConfigParser ini;
    // The path starts at a directory fixed by the build, so the test does not depend on the
    // directory it is started from.
    ini.load(std::string(RUNELLE_SOURCE_DIR) + "/resource/level/game.ini");
    const int width = ini.getInt("WIDTH");
    const int height = ini.getInt("HEIGHT");
    EXPECT_GE(ini.getInt("ENEMY_KIND_COUNT"), 18);
    // Kinds 7 to 14 are left out because no such kinds exist.
    for (int kind : {1, 2, 3, 4, 5, 6, 15, 16, 17, 18}) {
        char key[32];
        // The number is padded to two digits, so kind 1 reads ENEMY_01_SIZE.
        std::snprintf(key, sizeof key, "ENEMY_%02d_SIZE", kind);
        const int size = ini.getInt(key);
        EXPECT_GT(size, 0) << key;
        // The limit is half of the shorter side; on a screen of 640 by 480 a size has to be below
        // 240.
        EXPECT_LT(size, std::min(width, height) / 2) << key;
        std::snprintf(key, sizeof key, "ENEMY_%02d_DECAY", kind);
        const float decay = ini.getFloat(key);
        EXPECT_GT(decay, 0) << key;
        // At a factor of 1 or more the speed would never fall below the rest threshold and a
        // knocked enemy would stay Blown.
        EXPECT_LT(decay, 1) << key;
    }
}

}  // namespace
