// SPDX-License-Identifier: MIT
// The autopilot profiles against one bullet and against a crowd: the
// expert warps away at the last moment, the new player only after a
// person's reaction time and never from a bullet about to land; the new
// player fires on a rhythm of its own, not on every frame the aim is ready.
// The first run warps late, cannot see through an explosion's flash and
// never warps onto a knocked enemy to catch it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/player.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenepools.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "settings/sysinfo.h"
#include "tests/support/game_folder.h"
#include "tools/stagecheck/autopilot.h"

namespace {

using runner::Autopilot;
using runner::GameFolder;
using runner::HeadlessRunner;
using runner::PilotProfile;

class PilotTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    // A fresh game in play, the player alone at the centre.
    void start() {
        run.reset();
        folder.reset();
        folder = std::make_unique<GameFolder>("pilot");
        folder->writeStage(EASY,
                           "LIMIT(120)\nENEMY_HP(1, 1000)\nAPPEAR(1)\n"
                           "while true do coroutine.yield() end\n");
        run = std::make_unique<HeadlessRunner>(*folder, 3);
        difficulty = EASY;
        goToGame();
        ASSERT_TRUE(run->runUntil([&] { return run->main().state == SceneMain::Play; }, 200));
        run->frame();
        clearPools();
        Player& p = *run->main().player;
        p.x = 320;
        p.y = 240;
        p.vx = p.vy = 0;
    }

    // A bullet from the left that reaches the player `frames` frames from
    // now; the frames until the pilot warps (-1: it never did before the
    // bullet arrived).
    int warpAfter(PilotProfile profile, int frames, bool flash = false) {
        Autopilot pilot(*run, profile, 5);
        const Player& p = *run->main().player;
        Bullet* b = Bullet::create(p.x - 4.0f * frames - p.width, p.y, 0, 4, 0, 0);
        EXPECT_NE(b, nullptr);
        // An explosion over the whole field, at full brightness for its
        // first 30 frames.
        if (flash) {
            EXPECT_NE(Particle::create("destroy", 320, 240, 2000, 2000, 0, 0, 60 + frames,
                                       {255, 255, 255}, "", 0, 0),
                      nullptr);
        }
        for (int f = 0; f < frames + 2; ++f) {
            pilot.step();
            if (pilot.warpPresses > 0) return f;
            run->frame();
        }
        return -1;
    }

    std::unique_ptr<GameFolder> folder;
    std::unique_ptr<HeadlessRunner> run;
};

TEST_F(PilotTest, TheNewPlayerWarpsAfterAReactionAndFreezesUnderALateBullet) {
    // Half a second away: the expert waits for the last frames, the new
    // player reacts after 150 to 250 ms and is gone well before it lands.
    const int expert = warpAfter(PilotProfile::Expert, 30);
    EXPECT_GE(expert, 20);
    start();
    const int person = warpAfter(PilotProfile::NewPlayer, 30);
    EXPECT_GE(person, 9);
    EXPECT_LE(person, 20);
    // A bullet that lands within 10 frames: the expert still gets away, the
    // new player does not.
    start();
    EXPECT_GE(warpAfter(PilotProfile::Expert, 8), 0);
    start();
    EXPECT_EQ(warpAfter(PilotProfile::NewPlayer, 8), -1);
}

TEST_F(PilotTest, TheFirstRunWarpsLateAndNotFromWhatAFlashHides) {
    // Half a second away: it sees the bullet 100 to 300 ms late and moves
    // only once it is about a third of a second from landing.
    const int first = warpAfter(PilotProfile::FirstRun, 30);
    EXPECT_GE(first, 30 - 22 + 6);
    EXPECT_LE(first, 30 - 22 + 18 + 1);
    // The same bullet inside an explosion's flash: the new player, reading
    // the game, gets away; the first run never saw it.
    start();
    EXPECT_GE(warpAfter(PilotProfile::NewPlayer, 30, true), 0);
    start();
    EXPECT_EQ(warpAfter(PilotProfile::FirstRun, 30, true), -1);
}

TEST_F(PilotTest, OnlyTheFirstRunNeverWarpsToCatch) {
    // A knocked enemy coming to rest beside the player, nothing else about.
    for (PilotProfile profile :
         {PilotProfile::Expert, PilotProfile::NewPlayer, PilotProfile::FirstRun}) {
        start();
        Enemy* e = spawnEnemy(1, 420, 240, 0, 0);
        ASSERT_NE(e, nullptr);
        e->state = Enemy::Blown;
        e->vx = 2;
        e->vy = 0;
        Autopilot pilot(*run, profile, 3);
        for (int f = 0; f < 40 && pilot.warpPresses == 0; ++f) {
            e->vx = 2;  // keep it drifting, knocked
            pilot.step();
            run->frame();
        }
        EXPECT_EQ(pilot.warpPresses > 0, profile != PilotProfile::FirstRun);
    }
}

TEST_F(PilotTest, TheNewPlayerFiresOnAPersonsRhythm) {
    // Drifters that come back whenever the crowd thins: there is always
    // something to blast.
    for (PilotProfile profile : {PilotProfile::Expert, PilotProfile::NewPlayer}) {
        SCOPED_TRACE(profile == PilotProfile::Expert ? "expert" : "new player");
        start();
        Autopilot pilot(*run, profile, 9);
        std::vector<int> fired;
        for (int f = 0; f < 1200 && run->main().state != SceneMain::TimeOver; ++f) {
            if (f % 30 == 0 && enemyManager->count() < 4) {
                for (int i = 0; i < 4; ++i) spawnEnemy(1, 140.0f + 120 * i, 100, 0, 0);
            }
            const int before = pilot.firePresses;
            pilot.step();
            if (pilot.firePresses > before) fired.push_back(f);
            run->frame();
        }
        ASSERT_GT(fired.size(), 4u);
        std::vector<int> gaps;
        for (size_t i = 1; i < fired.size(); ++i) gaps.push_back(fired[i] - fired[i - 1]);
        const int shortest = *std::min_element(gaps.begin(), gaps.end());
        const int reload = GH::SHOT_RELOAD_TIMER;
        if (profile == PilotProfile::NewPlayer) {
            // Never on the frame the aim is ready, and not like clockwork.
            EXPECT_GE(shortest, reload + 9);
            EXPECT_NE(shortest, *std::max_element(gaps.begin(), gaps.end()));
        } else {
            EXPECT_LE(shortest, reload + 2);
        }
    }
}

}  // namespace
