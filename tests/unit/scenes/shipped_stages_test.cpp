// SPDX-License-Identifier: MIT
// The four shipped stage scripts: the values that outlive a stage are set by
// each script itself, so the order in which the stages are played does not
// matter; the difficulty rules hold; and a short autopilot check plays every
// stage a few times to its end without an error. The full balance table is
// the balance tool's (tests/balance).
#include <gtest/gtest.h>

#include <string>

#include "game/enemies/enemy.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/stagestate.h"
#include "settings/sysinfo.h"
#include "tests/support/game_folder.h"
#include "tests/support/stage_play.h"
#include "tools/stagecheck/autopilot.h"

namespace {

using runner::GameFolder;
using runner::HeadlessRunner;

const char* const kNames[4] = {"EASY", "NORMAL", "HARD", "HELL"};
constexpr int kKinds[] = {1, 2, 3, 4, 5, 6, 15, 16, 17, 18};

struct Opening {
    int rank, limitMax, dmg1, dmg2, dmg2Time, appear, reflectTimer, attackTimer;
    bool everyKindHasHitPoints;
};

// Starts the stage with every persisting value poisoned, as if a stage that
// sets odd values had been played before, and reads them after the script's
// first turn.
Opening openStage(int stage) {
    GameFolder folder(std::string("opening_") + kNames[stage]);
    runner::installShippedStages(folder);
    HeadlessRunner run(folder, 1);
    rank = 7;
    dmg1Val = dmg2Val = dmg2Time = -1;
    defaultAppearTime = -1;
    GH::MAIN_REFLECT_TIMER = -1;
    GH::MAIN_ATTACK_TIMER = -1;
    difficulty = stage;
    goToGame();
    EXPECT_TRUE(run.runUntil([&] { return run.main().state == SceneMain::Play; }, 200));
    run.frames(2);
    Opening o{rank,
              limitMax,
              dmg1Val,
              dmg2Val,
              dmg2Time,
              defaultAppearTime,
              GH::MAIN_REFLECT_TIMER,
              GH::MAIN_ATTACK_TIMER,
              true};
    for (int kind : kKinds) {
        if (getKindHitPoints(kind) <= 0) {
            ADD_FAILURE() << kNames[stage] << " sets no hit points for kind " << kind;
            o.everyKindHasHitPoints = false;
        }
    }
    return o;
}

TEST(ShippedStages, EachScriptSetsWhatOutlivesAStageAndTheRulesGrowWithDifficulty) {
    const int expectedRank[4] = {0, 1, 1, 2};
    Opening o[4];
    for (int d = 0; d < 4; ++d) {
        o[d] = openStage(d);
        SCOPED_TRACE(kNames[d]);
        EXPECT_EQ(o[d].rank, expectedRank[d]);
        EXPECT_TRUE(o[d].everyKindHasHitPoints);
        // The script's own limit, not the scene's 180 s default.
        EXPECT_GT(o[d].limitMax, 0);
        EXPECT_LT(o[d].limitMax, 180 * 60);
        EXPECT_GT(o[d].appear, 0);
        EXPECT_GT(o[d].reflectTimer, 0);
        EXPECT_GT(o[d].attackTimer, 0);
        EXPECT_GT(o[d].dmg1, 0);
        EXPECT_GT(o[d].dmg2, 0);
        EXPECT_GT(o[d].dmg2Time, 0);
    }
    for (int d = 1; d < 4; ++d) {
        SCOPED_TRACE(kNames[d]);
        // A hit never costs less than one stage down, and the drain never
        // comes slower; the clock never holds more.
        EXPECT_GE(o[d].dmg1, o[d - 1].dmg1);
        EXPECT_GE(o[d].dmg2, o[d - 1].dmg2);
        EXPECT_LE(o[d].dmg2Time, o[d - 1].dmg2Time);
        EXPECT_LE(o[d].limitMax, o[d - 1].limitMax);
    }
    EXPECT_GT(o[HELL].dmg1, o[EASY].dmg1);
    EXPECT_LT(o[HELL].limitMax, o[EASY].limitMax);
}

// A few seeds per stage: every run ends in a clear or a time over, without a
// game error or a script error. EASY to HARD must be cleared within eight
// seeds (the runs stop at the first clear); HELL, cleared only now and then,
// plays three seeds that only have to reach their end.
TEST(ShippedStages, TheAutopilotPlaysEachStageToItsEnd) {
    constexpr int kMaxSeeds = 8;
    constexpr int kHellSeeds = 3;
    constexpr int kBosses[4] = {2, 2, 2, 4};
    for (int d = 0; d < 4; ++d) {
        int clears = 0;
        int runs = 0;
        for (int seed = 1; seed <= (d == HELL ? kHellSeeds : kMaxSeeds); ++seed) {
            const runner::StageRun r = runner::playShippedStage(d, static_cast<uint64_t>(seed));
            runs += 1;
            SCOPED_TRACE(std::string(kNames[d]) + " seed " + std::to_string(seed));
            EXPECT_FALSE(r.failed) << r.failure;
            EXPECT_TRUE(r.cleared || r.timeOver)
                << "still running after " << r.playTime << " frames";
            if (r.cleared) {
                // A clear went through every boss of the stage.
                EXPECT_GE(r.bossesSeen, kBosses[d]);
                clears += 1;
                if (d != HELL) break;
            }
        }
        if (d != HELL) {
            EXPECT_GT(clears, 0) << kNames[d] << " was not cleared in " << runs << " runs";
        }
    }
}

// EASY is meant for a first try: the first-run pilot (only what it sees,
// late, blasting whatever is nearest, never catching) clears it in about
// two runs of three, so eight seeds find a clear.
TEST(ShippedStages, AFirstRunClearsEasy) {
    int runs = 0;
    bool cleared = false;
    for (int seed = 1; seed <= 8 && !cleared; ++seed) {
        const runner::StageRun r = runner::playShippedStage(
            EASY, static_cast<uint64_t>(seed), "", 400 * 60, runner::PilotProfile::FirstRun);
        runs += 1;
        EXPECT_FALSE(r.failed) << "seed " << seed << ": " << r.failure;
        cleared = r.cleared;
    }
    EXPECT_TRUE(cleared) << "EASY was not cleared in " << runs << " first runs";
}

}  // namespace
