// SPDX-License-Identifier: MIT
// The gameplay scene piece by piece: the time limit with its banana times,
// voices and volume; the partial scores; the six collision passes; the HUD,
// pause and result drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/effects/particle.h"
#include "game/effects/sound.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenepools.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"
#include "tests/support/drawn_text.h"
#include "tests/support/game_folder.h"

namespace {

using runner::GameFolder;
using runner::HeadlessRunner;

// A stage in play: the endless script, the player at the centre, the pointer
// parked in a corner, the pools empty.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<GameFolder>("stage", overrides);
        folder->writeStage(EASY, "LIMIT(120)\nwhile true do coroutine.yield() end\n");
        run = std::make_unique<HeadlessRunner>(*folder, 7);
        run->setMouse(630, 470);
        difficulty = EASY;
        goToGame();
        ASSERT_TRUE(run->runUntil([&] { return run->main().state == SceneMain::Play; }, 40));
        run->frame();  // the script's first turn
        m = &run->main();
        p = m->player;
        p->x = 320;
        p->y = 240;
        p->vx = p->vy = 0;
        p->aim.x = 600;
        p->aim.y = 60;
        clearPools();
        for (int kind : {1, 2, 3, 15, 16}) setKindHitPoints(kind, 50);
        setKindHitPoints(16, 1000);
        headless::setRecording(true);
        headless::clearRecords();
    }

    Enemy* enemyAt(float x, float y, int kind = 1) {
        Enemy* e = spawnEnemy(kind, x, y, 0, 0);
        EXPECT_NE(e, nullptr);
        return e;
    }
    Enemy* blownAt(float x, float y, int multiplier, int chain = 0) {
        Enemy* e = enemyAt(x, y);
        e->state = Enemy::Blown;
        e->multiplier = multiplier;
        e->chain = chain;
        return e;
    }
    static int count(const std::string& key) {
        const auto& calls = headless::soundCalls();
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(),
                          [&](const headless::SoundCall& c) { return c.key == key; }));
    }

    std::map<std::string, std::string> overrides;
    std::unique_ptr<GameFolder> folder;
    std::unique_ptr<HeadlessRunner> run;
    SceneMain* m = nullptr;
    Player* p = nullptr;
};

// ---- time limit ----------------------------------------------------------

TEST_F(StageTest, BananaTimeCallsAnItemCarrierWheneverTheLimitCrossesItDownward) {
    bananaTimes.push_back(120 * 60);
    m->setLimit(7202, 7201);
    EXPECT_EQ(enemyManager->count(), 0);
    m->setLimit(7201, 7200);
    ASSERT_EQ(enemyManager->count(), 1);
    EXPECT_EQ((*enemyManager)[0].attribute, 1);
    EXPECT_EQ((*enemyManager)[0].kind, 1);
    EXPECT_EQ((*enemyManager)[0].state, Enemy::Appearing);

    // Time added back above the mark never calls one; running down again does.
    m->addLimit(5);
    EXPECT_EQ(enemyManager->count(), 1);
    m->setLimit(7201, 7200);
    EXPECT_EQ(enemyManager->count(), 2);
    // A penalty that jumps past the mark calls one too.
    limit = 125 * 60;
    m->addLimit(-10);
    EXPECT_EQ(enemyManager->count(), 3);
    EXPECT_EQ(limit, 115 * 60);

    // With the pool full nothing is spawned and nothing fails.
    while (enemyManager->getFreeToken() != nullptr) enemyAt(10, 10);
    m->setLimit(7201, 7200);
    EXPECT_EQ(enemyManager->count(), 64);
}

TEST_F(StageTest, LimitIsClampedToItsMaximumAndZero) {
    limitMax = 600;
    m->setLimit(100, 700);
    EXPECT_EQ(limit, 600);
    m->setLimit(100, -50);
    EXPECT_EQ(limit, 0);
    EXPECT_TRUE(m->isTimeOver());
}

TEST_F(StageTest, LastTenSecondsLowerTheMusicAndCountDownWithVoices) {
    Tarn_setBgmVolume(128);
    headless::clearRecords();
    limitMax = 20 * 60;
    const uint32_t before = headless::ticks();
    for (int l = 12 * 60; l > 0; --l) m->setLimit(l, l - 1);
    std::vector<std::string> voices;
    for (const auto& c : headless::soundCalls()) {
        if (c.key[0] == 'v') voices.push_back(c.key);
    }
    const std::vector<std::string> expected = {"v10", "v9", "v8", "v7", "v6",
                                               "v5",  "v4", "v3", "v2", "v1"};
    EXPECT_EQ(voices, expected);
    EXPECT_EQ(count("clock"), 10);
    EXPECT_EQ(Tarn_getBgmVolume(), 32);
    int volumeChanges = 0;
    for (const auto& c : headless::musicCalls()) volumeChanges += c.op == "volume" ? 1 : 0;
    EXPECT_EQ(volumeChanges, 1);
    // The change holds the game for up to a tenth of a second.
    EXPECT_GE(headless::ticks() - before, 100u);

    // Ten seconds or more: full volume again.
    m->addLimit(30);
    EXPECT_EQ(Tarn_getBgmVolume(), 128);
}

TEST_F(StageTest, RatioOnlyRisesThroughRaiseRatioAndStopsAtItsMaximum) {
    ratio = 2;
    m->raiseRatio(8);
    EXPECT_EQ(ratio, 8);
    m->raiseRatio(1);
    EXPECT_EQ(ratio, 8);
    m->raiseRatio(GH::MAIN_RATIO_MAX * 4);
    EXPECT_EQ(ratio, GH::MAIN_RATIO_MAX);
}

// ---- scores --------------------------------------------------------------

TEST_F(StageTest, PartialScoresFollowTheirTables) {
    struct Case {
        int shots, moves, chain, missiles, left, max, time, damage;
        int shotScore, moveScore, limitScore, timeScore, damageScore, total, grade;
    } cases[] = {
        {0, 0, 0, 0, 3600, 3600, 2, 0, 11000, 11000, 10000, 22000, 13000, 67000, 5},
        {1, 10, 3, 7, 1234, 3600, 59, 13, 10000, 10000, 3420, 22000, 0, 48490, 3},
        {11, 100, 8, 0, 0, 3600, 60, 14, 9000, 1000, 0, 21900, 0, 39900, 3},
        {100, 101, 0, 1000, 1, 3600, 13200, 5, 1000, 0, 0, 0, 8000, 19000, 2},
        {101, 0, 0, 0, 0, 0, 215999, 0, 0, 11000, 0, 0, 13000, 24000, 2},
    };
    for (const Case& c : cases) {
        shotCount = c.shots;
        moveCount = c.moves;
        chainMax = c.chain;
        missileCount = c.missiles;
        limit = c.left;
        limitMax = c.max;
        m->playTime = c.time;
        damageCount = c.damage;
        m->calcResult();
        SCOPED_TRACE(c.shots);
        EXPECT_EQ(m->shotScore, c.shotScore);
        EXPECT_EQ(m->moveScore, c.moveScore);
        EXPECT_EQ(m->chainScore, c.chain * 1000);
        EXPECT_EQ(m->missileScore, c.missiles * 10);
        EXPECT_EQ(m->limitScore, c.limitScore);
        EXPECT_EQ(m->timeScore, c.timeScore);
        EXPECT_EQ(m->damageScore, c.damageScore);
        EXPECT_EQ(m->totalScore, c.total);
        EXPECT_EQ(m->grade, c.grade);
    }
    // A limit of more than an hour does not overflow the share.
    limitMax = 4000 * 60;
    limit = limitMax / 2;
    m->calcResult();
    EXPECT_EQ(m->limitScore, 5000);
}

TEST_F(StageTest, HugeCountersSaturateThePartialScores) {
    // A stage with an enormous REFLECT_BULLET_CNT counts hundreds of millions
    // of missiles; the scores must stay positive so the records stay
    // readable.
    shotCount = moveCount = 200;
    chainMax = 3000000;
    missileCount = INT_MAX / 5;
    damageCount = INT_MAX / 500;
    limit = 0;
    limitMax = 3600;
    m->playTime = 215999;
    m->calcResult();
    EXPECT_EQ(m->chainScore, INT_MAX);
    EXPECT_EQ(m->missileScore, INT_MAX);
    EXPECT_EQ(m->damageScore, 0);
    EXPECT_EQ(m->totalScore, INT_MAX);
    EXPECT_EQ(m->grade, 2);
}

TEST_F(StageTest, GradeLettersColoursAndTopGrades) {
    const struct {
        int score;
        const char* letter;
    } letters[] = {{0, "D"},    {2999, "D"}, {3000, "C"}, {4999, "C"},  {5000, "B"},
                   {7999, "B"}, {8000, "A"}, {9999, "A"}, {10000, "S"}, {22000, "S"}};
    for (const auto& l : letters) EXPECT_EQ(m->gradeLetter(l.score), l.letter) << l.score;
    EXPECT_EQ(m->toColor(300.0f), 255);
    EXPECT_EQ(m->toColor(255.9f), 255);
    EXPECT_EQ(m->toColor(12.7f), 12);
    EXPECT_EQ(m->toColor(-0.5f), 0);
    EXPECT_EQ(m->toColor(-40.0f), 0);
    const std::string grades[] = {"A", "S", "B", "a", "D", "S"};
    EXPECT_EQ(m->countTopGrades(grades, 6), 3);
}

// ---- collision passes ----------------------------------------------------

TEST_F(StageTest, ChainKnocksEverythingTouchedWithTheDoubledMultiplier) {
    Enemy* e1 = blownAt(100, 100, 2, 1);
    Enemy* e2 = enemyAt(130, 100);
    Enemy* e3 = enemyAt(100, 130);
    m->passChains();
    EXPECT_FALSE(e1->exists);
    for (Enemy* e : {e2, e3}) {
        EXPECT_EQ(e->state, Enemy::Blown);
        EXPECT_EQ(e->multiplier, 4);
        EXPECT_EQ(e->chain, 2);
    }
    // Knocked away from the knocker.
    EXPECT_GT(e2->vx, 0);
    EXPECT_GT(e3->vy, 0);
    EXPECT_EQ(chainMax, 1);
    // Multiplier 4 drops one small banana per hit.
    EXPECT_EQ(itemManager->count(), 2);
    EXPECT_EQ((*itemManager)[0].kind, Item::SmallBanana);
    EXPECT_TRUE(m->enemyDestroyed);
    EXPECT_EQ(m->state, SceneMain::AttackStop);
    EXPECT_EQ(m->timer, GH::MAIN_ATTACK_TIMER);
}

TEST_F(StageTest, EnemyKnockedInTheChainPassKnocksOnLaterInTheSamePass) {
    // Pool order: a knocked enemy further down the pool is visited as a
    // knocker in this same pass; one further up is not.
    Enemy* early = enemyAt(400, 300);  // touches `mid` only
    Enemy* knocker = blownAt(100, 100, 1);
    Enemy* next = enemyAt(130, 100);  // touches the knocker
    Enemy* last = enemyAt(160, 100);  // touches `next`, not the knocker
    Enemy* mid = enemyAt(430, 300);
    Enemy* starter = blownAt(460, 300, 1);  // touches `mid` only, after it
    m->passChains();

    EXPECT_FALSE(knocker->exists);
    EXPECT_FALSE(next->exists);  // it knocked `last` and was destroyed
    EXPECT_EQ(next->multiplier, 2);
    EXPECT_EQ(last->state, Enemy::Blown);
    EXPECT_EQ(last->multiplier, 4);
    EXPECT_EQ(last->chain, 2);
    EXPECT_EQ(chainMax, 1);

    EXPECT_FALSE(starter->exists);
    EXPECT_EQ(mid->state, Enemy::Blown);
    EXPECT_EQ(early->state, Enemy::Active);  // `mid` lies after `early`
}

TEST_F(StageTest, ChainDamageUsesTheKnockersMultiplierBeforeDoubling) {
    GH::ENEMY_BASE_DAMAGE = 10;
    Enemy* boss = enemyAt(130, 100, 16);
    boss->setAttribute(2);
    blownAt(100, 100, 4);
    m->passChains();
    // log10(40)^2 * 10 = 25.67, truncated; the doubled 8 would give 36.
    EXPECT_EQ(boss->hp, 1000 - 25);
    EXPECT_EQ(boss->multiplier, 8);
    // A shielded boss is not knocked into Blown.
    EXPECT_EQ(boss->state, Enemy::Active);

    Enemy* small = enemyAt(300, 300);
    blownAt(300, 270, 1);
    m->passChains();
    EXPECT_EQ(small->multiplier, 2);
    EXPECT_EQ(itemManager->count(), 1);  // only the first hit reached 4 or more
}

TEST_F(StageTest, ChainDoublingStopsAtAnUncappedMaximumInsteadOfWrapping) {
    // MAIN_RATIO_MAX may be any int; doubling a multiplier past half of it
    // must stop at the maximum, not turn negative.
    GH::MAIN_RATIO_MAX = INT_MAX;
    Enemy* e2 = enemyAt(130, 100);
    blownAt(100, 100, 1 << 30);
    m->passChains();
    EXPECT_EQ(e2->multiplier, INT_MAX);
    EXPECT_EQ(itemManager->count(), 1);  // a multiplier of 4 or more drops a banana
}

TEST_F(StageTest, FirstBulletHitOnThePlayerEndsTheStep) {
    dmg1Val = 3;
    const int before = limit;
    Bullet::create(p->x, p->y, 0, 0, 0, 0);
    Bullet::create(p->x + 2, p->y, 0, 0, 0, 0);
    Item* item = Item::create(Item::Banana, p->x, p->y, 0, 0, 600, 0, 0);
    ASSERT_NE(item, nullptr);
    m->update();
    EXPECT_EQ(m->state, SceneMain::DamageStop);
    EXPECT_EQ(m->timer, GH::MAIN_DAMAGE_TIMER);
    EXPECT_TRUE(p->isDamaged());
    EXPECT_EQ(damageCount, 1);
    EXPECT_EQ(limit, before - 3 * 60);
    // The rest of the step did not run: the item is still there, no sound.
    EXPECT_TRUE(item->exists);
    EXPECT_EQ(count("item"), 0);
    EXPECT_EQ(count("damage"), 0);
    // Bullets that hit the player stay.
    EXPECT_EQ(bulletManager->count(), 2);

    // Already damaged: no penalty and the step goes on.
    m->state = SceneMain::Play;
    const int limitNow = limit;
    m->update();
    EXPECT_EQ(m->state, SceneMain::Play);
    EXPECT_EQ(limit, std::min(limitMax, limitNow + GH::ITEM_BANANA_POWER * 60));
    EXPECT_FALSE(item->exists);
    EXPECT_EQ(count("item"), 1);
    EXPECT_EQ(damageCount, 1);
}

TEST_F(StageTest, AimDestroysBulletsAndReflectsThemOnlyWhenAllowed) {
    GH::AIM_REFLECT = false;
    // Touching the aim and the player at once: the aim wins.
    p->aim.x = p->x;
    p->aim.y = p->y;
    Bullet* b = Bullet::create(p->x, p->y, 0, 0, 0, 0);
    m->passBullets();
    EXPECT_FALSE(b->exists);
    EXPECT_FALSE(p->isDamaged());
    EXPECT_EQ(reflectionManager->count(), 0);
    EXPECT_EQ(missileCount, 0);

    // In the last ten seconds every such bullet becomes a reflection.
    limit = 600;
    p->aim.x = 100;
    p->aim.y = 100;
    b = Bullet::create(110, 100, 0, 0, 0, 0);
    m->passBullets();
    EXPECT_FALSE(b->exists);
    ASSERT_EQ(reflectionManager->count(), 1);
    EXPECT_EQ((*reflectionManager)[0].angle, 0);  // from the aim toward the bullet
    EXPECT_EQ(missileCount, 1);

    // A bullet wiped by a shot still reaches the aim: two marks, one
    // reflection.
    Shot::create(1, 200, 200, 0, 0, 10);
    p->aim.x = 200;
    p->aim.y = 200;
    const int particles = particleManager->count();
    Bullet::create(200, 200, 0, 0, 0, 0);
    m->passBullets();
    EXPECT_EQ(particleManager->count(), particles + 2);
    EXPECT_EQ(missileCount, 2);
}

TEST_F(StageTest, ItemsAreTakenByAimOrPlayerAndPulledInNearThePlayer) {
    const int before = limit;
    p->aim.x = 100;
    p->aim.y = 100;
    Item* byAim = Item::create(Item::Banana, 100, 100, 0, 0, 600, 0, 0);
    Item* near = Item::create(Item::SmallBanana, p->x + 60, p->y, 0, 0, 600, 0, 0);
    Item* far = Item::create(Item::SmallBanana, p->x + 200, p->y, 0, 0, 600, 0, 0);
    m->passItems();
    EXPECT_FALSE(byAim->exists);
    EXPECT_TRUE(m->itemTaken);
    EXPECT_EQ(limit, std::min(limitMax, before + GH::ITEM_BANANA_POWER * 60));
    EXPECT_NEAR(near->vx, -GH::ITEM_SORB_SPEED, 1e-4);
    EXPECT_NEAR(near->vy, 0, 1e-4);
    EXPECT_EQ(far->vx, 0);
}

TEST_F(StageTest, AReflectionSpendsItselfOnTheFirstEnemyItTouches) {
    ratio = 4;
    Enemy* first = enemyAt(200, 200);
    Enemy* second = enemyAt(205, 200);
    first->hp = 100;
    Reflection* r = Reflection::create(202, 200, 1, 0, 0);
    m->passReflections();
    EXPECT_FALSE(r->exists);
    EXPECT_EQ(first->hp, 100 - GH::REFLECT_DAMAGE);
    EXPECT_EQ(second->hp, 50);
    EXPECT_TRUE(m->reflectionHit);
    EXPECT_EQ(m->state, SceneMain::AttackStop);
    EXPECT_EQ(m->timer, GH::MAIN_REFLECT_TIMER);

    // A killing hit hands the enemy the current ratio and destroys it.
    second->hp = 1;
    Reflection::create(210, 200, 1, 0, 0);
    first->exists = false;
    m->passReflections();
    EXPECT_FALSE(second->exists);
    EXPECT_EQ(second->multiplier, 4);
    EXPECT_EQ(m->timer, GH::MAIN_ATTACK_TIMER);
    EXPECT_TRUE(m->enemyDestroyed);
}

TEST_F(StageTest, ShotsKnockEveryUnshieldedEnemyTheyOverlap) {
    Shot::create(1, 300, 300, 0, 0, 10);
    Enemy* left = enemyAt(290, 300);
    Enemy* boss = enemyAt(310, 300, 16);
    boss->setAttribute(2);
    m->passShots();
    EXPECT_EQ(left->state, Enemy::Blown);
    EXPECT_LT(left->vx, 0);
    EXPECT_EQ(boss->vx, 0);  // shielded: untouched
}

TEST_F(StageTest, PlayerAbsorbsAKnockedEnemyIntoARingOfReflections) {
    ratio = 1;
    Enemy* e = blownAt(p->x + 10, p->y, 2);
    m->passPlayer();
    EXPECT_FALSE(e->exists);
    EXPECT_EQ(ratio, 2);
    const int n = 2 * GH::REFLECT_BULLET_CNT;
    EXPECT_EQ(reflectionManager->count(), n);
    EXPECT_EQ(missileCount, n);
    // Evenly spread.
    const float step = (*reflectionManager)[1].angle - (*reflectionManager)[0].angle;
    EXPECT_NEAR(std::fabs(step), 360.0f / n, 1.0f);
    EXPECT_TRUE(m->enemyAbsorbed);
    EXPECT_TRUE(m->enemyDestroyed);
    EXPECT_EQ(p->countTimer, GH::PLAYER_COUNT_TIMER);
    EXPECT_FALSE(p->isDamaged());
    EXPECT_EQ(m->state, SceneMain::AttackStop);

    // Absorbing a multiplier of 1 with ratio 4 leaves 4.
    ratio = 4;
    blownAt(p->x, p->y + 10, 1);
    m->passPlayer();
    EXPECT_EQ(ratio, 4);
}

TEST_F(StageTest, AbsorbWithAHugeReflectionCountFillsThePoolAndReturns) {
    // REFLECT_BULLET_CNT may be any int: the count is still announced and
    // counted, but launching stops once the pool is full.
    GH::REFLECT_BULLET_CNT = INT_MAX;
    blownAt(p->x + 10, p->y, 1);
    m->passPlayer();
    EXPECT_EQ(reflectionManager->count(), 512);
    EXPECT_EQ(missileCount, INT_MAX);
    EXPECT_EQ(m->state, SceneMain::AttackStop);
}

TEST_F(StageTest, AnActiveEnemyOnThePlayerDamagesItOnceAndThePassGoesOn) {
    dmg1Val = 2;
    const int before = limit;
    enemyAt(p->x + 5, p->y);
    enemyAt(p->x - 5, p->y);
    Enemy* blown = blownAt(p->x, p->y + 10, 1);
    m->passPlayer();
    EXPECT_TRUE(p->isDamaged());
    EXPECT_EQ(damageCount, 1);
    EXPECT_EQ(count("damage"), 1);
    EXPECT_EQ(limit, before - 2 * 60);
    // The knocked enemy after them was still absorbed.
    EXPECT_FALSE(blown->exists);
    EXPECT_EQ(m->state, SceneMain::AttackStop);
}

TEST_F(StageTest, GroupedSoundsPlayOncePerKindOnTheirChannels) {
    m->itemTaken = m->enemyDestroyed = m->enemyAbsorbed = m->reflectionHit = true;
    m->playPassSounds();
    const std::vector<std::pair<std::string, int>> expected = {
        {"halt", SoundChannel::Warp},          {"item", SoundChannel::Warp},
        {"halt", SoundChannel::Destruction},   {"destroy1", SoundChannel::Destruction},
        {"halt", SoundChannel::Blast},         {"destroy2", SoundChannel::Blast},
        {"halt", SoundChannel::ReflectionHit}, {"reflect_hit", SoundChannel::ReflectionHit}};
    std::vector<std::pair<std::string, int>> got;
    for (const auto& c : headless::soundCalls()) got.emplace_back(c.key, c.channel);
    EXPECT_EQ(got, expected);
}

TEST_F(StageTest, NoReflectionLeftResetsTheRatioAtTheNextStep) {
    ratio = 16;
    m->update();
    EXPECT_EQ(ratio, 1);
}

// ---- drawing -------------------------------------------------------------

class DebugStageTest : public StageTest {
protected:
    DebugStageTest() { overrides = {{"DEBUG", "true"}}; }
};

TEST_F(DebugStageTest, DebugCountersAreDrawnInEveryStateButThePause) {
    shotCount = 12;
    m->draw();
    EXPECT_TRUE(runner::wasDrawn("SHOT     :0"));
    EXPECT_TRUE(runner::wasDrawn("SHOT  CNT:12"));
    EXPECT_TRUE(runner::wasDrawn("DAMAGECNT:0"));
    headless::clearRecords();
    m->state = SceneMain::Result;
    m->draw();
    EXPECT_TRUE(runner::wasDrawn("CHAIN MAX:0"));
    headless::clearRecords();
    m->state = SceneMain::Pause;
    m->draw();
    EXPECT_FALSE(runner::wasDrawn("CHAIN MAX:0"));
}

TEST_F(StageTest, WithoutDebugNoCounters) {
    m->draw();
    EXPECT_FALSE(runner::wasDrawn("SHOT     :0"));
    EXPECT_TRUE(runner::wasDrawn("NOW  00:00:016"));
    EXPECT_TRUE(runner::wasDrawn("BEST 59:59:983"));
}

TEST_F(StageTest, TheClockTextShowsEveryLimitAsSoonAsItIsSet) {
    // The script's LIMIT of the first turn shows in the same frame.
    m->draw();
    EXPECT_TRUE(runner::wasDrawn("LIMIT- 02:00:000"));
    run->frame();
    headless::clearRecords();
    m->draw();
    EXPECT_TRUE(runner::wasDrawn("LIMIT- 01:59:983"));

    // A stage ended low on time: the next stage's intro shows its own start
    // value, not what was left of the last one.
    m->setLimit(limit, 5 * 60);
    m->start();
    ASSERT_EQ(m->state, SceneMain::Intro);
    headless::clearRecords();
    m->draw();
    EXPECT_TRUE(runner::wasDrawn("LIMIT- 03:00:000"));

    // A stage cleared on its first turn shows its LIMIT (the result's clock
    // row reads the same fields), not the start value.
    folder->writeStage(EASY, "LIMIT(45)\nEND()\ncoroutine.yield()\n");
    goToGame();
    ASSERT_TRUE(run->runUntil([&] { return m->state == SceneMain::ClearSlow; }, 60));
    headless::clearRecords();
    m->draw();
    EXPECT_TRUE(runner::wasDrawn("LIMIT- 00:45:000"));
    EXPECT_EQ(limitSeconds, 45);
}

TEST_F(StageTest, PauseShowsOnlyBackgroundMessageMenuAndPointer) {
    enemyAt(200, 200);
    m->state = SceneMain::Pause;
    m->draw();
    for (const auto& c : headless::drawCalls()) {
        EXPECT_NE(c.key, "enemy");
        EXPECT_NE(c.key, "player");
    }
    EXPECT_TRUE(runner::wasDrawn("RESTART"));
    EXPECT_TRUE(runner::wasDrawn("BACK TO TITLE"));
    EXPECT_TRUE(runner::wasDrawn("CANCEL"));
    for (const auto& t : runner::drawnTexts())
        EXPECT_EQ(t.text.rfind("LIMIT", 0), std::string::npos);
}

TEST_F(StageTest, ResultRowsFadeInOneAfterAnotherAndTheMedalCountsTopRows) {
    shotCount = moveCount = 0;
    chainMax = missileCount = damageCount = 0;
    limit = limitMax;
    m->playTime = 2;
    m->calcResult();
    // Fade 0: only the first row is drawn, transparent.
    m->drawResult(0);
    auto texts = runner::drawnTexts();
    ASSERT_FALSE(texts.empty());
    for (const auto& t : texts) EXPECT_EQ(t.a, 0);
    EXPECT_EQ(texts.size(), 2u);  // the first row's letter and score
    headless::clearRecords();

    m->drawResult(1.0f);
    texts = runner::drawnTexts();
    // Leading spaces of "%8d" and "%6d" draw nothing.
    EXPECT_TRUE(runner::wasDrawn("67000"));
    EXPECT_TRUE(runner::wasDrawn("11000"));
    int medals = 0;
    for (const auto& c : headless::drawCalls()) {
        if (c.key == "tutorial" && c.srcY == 0) {
            medals += 1;
            EXPECT_EQ(c.srcX, 640);  // five top rows: frame 0
            EXPECT_FLOAT_EQ(c.w, 20 * 2.6f);
        }
    }
    EXPECT_EQ(medals, 1);

    // No row of 8000 or more: no medal.
    shotCount = moveCount = 200;
    damageCount = 20;
    limit = 0;
    m->playTime = 100000;
    m->calcResult();
    headless::clearRecords();
    m->drawResult(1.0f);
    for (const auto& c : headless::drawCalls()) EXPECT_FALSE(c.key == "tutorial" && c.srcY == 0);
}

TEST_F(StageTest, ZeroLimitStageClearsWithoutDividingByZero) {
    folder->writeStage(EASY, "LIMIT(0)\nEND()\ncoroutine.yield()\n");
    goToGame();
    ASSERT_TRUE(run->runUntil([&] { return m->state == SceneMain::Play; }, 40));
    run->frames(2);
    ASSERT_EQ(m->state, SceneMain::ClearSlow);
    EXPECT_EQ(limitMax, 0);
    m->draw();  // the HUD marker divides by the maximum
    m->calcResult();
    EXPECT_EQ(m->limitScore, 0);
}

TEST_F(StageTest, UnknownDifficultyRaisesTodo) {
    difficulty = 4;
    try {
        m->start();
        FAIL();
    } catch (const TarnError& e) {
        EXPECT_STREQ(e.what(), "TODO!!!");
    }
}

}  // namespace

TEST_F(StageTest, ResultScoresFitOnTheScreenBesideTheirCounts) {
    // Largest partial scores and long count texts: every glyph of the result
    // screen must lie inside the 640-pixel screen, and a score must not sit
    // on top of its row's count.
    shotCount = moveCount = 0;
    chainMax = 30;
    missileCount = 2000;
    damageCount = 0;
    limit = limitMax;
    m->playTime = 2;
    m->calcResult();
    m->drawResult(1.0f);
    for (const auto& c : headless::drawCalls()) {
        if (c.kind != headless::DrawKind::Glyph) continue;
        EXPECT_LE(c.x + c.w, 640.0f) << "glyph " << c.glyph << " at x " << c.x << " y " << c.y;
    }
    for (int i = 0; i < 7; ++i) {
        const float rowY = 70.0f + 44 * i;
        float scoreBottom = 0, countTop = 1e9f;
        for (const auto& c : headless::drawCalls()) {
            if (c.kind == headless::DrawKind::Glyph && c.y == rowY && c.x > 400)
                scoreBottom = std::max(scoreBottom, c.y + c.h);
            if (c.key == "font2" && c.y > rowY && c.y < rowY + 44)
                countTop = std::min(countTop, c.y);
        }
        EXPECT_LE(scoreBottom, countTop) << "row " << i;
    }
}
