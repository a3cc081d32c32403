// SPDX-License-Identifier: MIT
#include "tools/stagecheck/stage_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <lua.hpp>

#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn_error.h"
#include "script/levelmanager.h"
#include "tools/stagecheck/autopilot.h"
#include "tools/stagecheck/headless_runner.h"

namespace runner {

namespace {

// Plays one stage with the autopilot and sums the run up as numbers and one line of text.
// playStage advances pilot and game frame by frame, follows the game's global clock and the enemy
// slots, and stops on an end state, an error or the frame limit. Clock losses and gains are summed
// in frames and become whole seconds only after the loop. describeRun formats the finished result.
const char* const kNames[4] = {"EASY", "NORMAL", "HARD", "HELL"};

// A stage script that failed on its own Lua error stops without a word (the
// stage then goes on without it); its coroutine keeps the error status.
bool scriptFailed(const SceneMain& m) {
    lua_State* thread = m.levelManager->lua->scriptThread();
    if (thread == nullptr) return false;
    const int status = lua_status(thread);
    // A yielded script is only waiting to be resumed, so it does not count as failed.
    return status != LUA_OK && status != LUA_YIELD;
}

}  // namespace

// The seed is only recorded here; the caller has to build the runner with the same one for the
// report to be true.
StageRun playStage(HeadlessRunner& run, int difficultyToPlay, uint64_t seed, int maxFrames) {
    StageRun result;
    result.difficulty = difficultyToPlay;
    result.seed = seed;
    SceneMain& m = run.main();
    Autopilot pilot(run);
    bool bossCounted[EnemyManager::capacity] = {};
    int bossKind[EnemyManager::capacity] = {};
    int bossSince[EnemyManager::capacity] = {};
    int frame = 0;
    auto logBoss = [&](int slot, const char* end) {
        result.bossLog += std::to_string(bossKind[slot]) + " " +
                          std::to_string((frame - bossSince[slot]) / 60) + "s" + end + " ";
    };
    // RUNELLE_STAGE_TRACE prints the clock and the crowd once a second.
    const bool trace = std::getenv("RUNELLE_STAGE_TRACE") != nullptr;
    // -1 means no reading yet, so the first one is taken whatever its value.
    result.lowestLimit = -1;

    // The scene start is inside the try too, so a TarnError thrown there also becomes a failed
    // run.
    try {
        difficulty = difficultyToPlay;
        goToGame();
        for (; frame < maxFrames; ++frame) {
            if (m.state == SceneMain::ClearSlow || m.state == SceneMain::TimeOver) break;
            const int stateBefore = m.state;
            const int limitBefore = limit;
            const int limitMaxBefore = limitMax;
            pilot.step();
            run.frame();
            // Besides the frame that ran down, only hits and bananas move the
            // clock, except when the script sets a new limit.
            const int change = (limit - limitBefore) - (stateBefore == SceneMain::Play ? -1 : 0);
            if (m.state != SceneMain::Intro &&
                (result.lowestLimit < 0 || limit < result.lowestLimit)) {
                result.lowestLimit = limit;
            }
            if (limitMax == limitMaxBefore) {
                if (change < 0) result.secondsLost -= change;
                // A Play frame in which the clock stood still gives 1, which is no banana.
                if (change > 1) result.bananas += change;
            }
            if (findBoss() != nullptr) result.bossFrames += 1;
            for (int e = 0; e < EnemyManager::capacity; ++e) {
                const Enemy& enemy = (*enemyManager)[static_cast<std::size_t>(e)];
                if (!enemy.exists || !enemy.isBoss()) {
                    // The flag marks a boss already being timed, so it is logged once, when its
                    // slot no longer holds a boss.
                    if (bossCounted[e]) logBoss(e, "");
                    bossCounted[e] = false;
                } else if (!bossCounted[e]) {
                    bossCounted[e] = true;
                    bossKind[e] = enemy.kind;
                    bossSince[e] = frame;
                    result.bossesSeen += 1;
                }
            }
            if (trace && frame % 60 == 0) {
                std::printf("frame %5d state %2d limit %5d enemies %2d bullets %3d end %d\n", frame,
                            m.state, limit, enemyManager->count(), bulletManager->count(),
                            stageEnd ? 1 : 0);
            }
            if (scriptFailed(m)) {
                result.failed = true;
                result.failure = "the stage script stopped on a Lua error";
                break;
            }
        }
    } catch (const TarnError& e) {
        result.failed = true;
        result.failure = e.what();
    }

    // Bosses still there when the run stops were not logged in the loop.
    for (int e = 0; e < EnemyManager::capacity; ++e) {
        if (bossCounted[e]) logBoss(e, "+");
    }
    // Read from the state after the loop, so an end reached in the very last allowed frame still
    // counts.
    result.cleared = m.state == SceneMain::ClearSlow;
    result.timeOver = m.state == SceneMain::TimeOver;
    result.playTime = m.playTime;
    result.limitLeft = limit;
    result.damageCount = damageCount;
    result.chainMax = chainMax;
    result.shotCount = shotCount;
    result.moveCount = moveCount;
    result.missileCount = missileCount;
    result.lowestLimit = std::max(result.lowestLimit, 0);
    result.secondsLost /= 60;
    result.bananas /= 60;
    if (const Enemy* boss = findBoss()) {
        result.bossAlive = true;
        // The 64-bit product keeps large hit points from overflowing, and the divisor is at least
        // 1. The result rounds down: 1 of 200 gives 0.
        result.bossHpPercent =
            static_cast<int>(static_cast<int64_t>(boss->hp) * 100 / std::max(1, boss->maxHp));
    }
    // Without a clear, score and grade stay 0.
    if (result.cleared) {
        m.calcResult();
        result.totalScore = m.totalScore;
        result.grade = m.grade;
    }
    run.setButtons(0);
    return result;
}

std::string clockText(double frames) {
    // Rounds to the nearest second: 3629 frames give 1:00, 3630 give 1:01.
    const int seconds = static_cast<int>(frames / 60 + 0.5);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string describeRun(const StageRun& r) {
    std::string boss;
    if (r.bossAlive) boss = " boss hp " + std::to_string(r.bossHpPercent) + "%";
    char line[512];
    // The difficulty must be 0 to 3 to index kNames. A run that merely used up its frames also
    // reads "failed", and text beyond 511 characters is cut.
    std::snprintf(line, sizeof line,
                  "%-6s seed %3llu: %-9s %s hits %2d chain %2d score %6d grade %d lost %3ds "
                  "banana %3ds low %s bosses: %s%s",
                  kNames[r.difficulty], static_cast<unsigned long long>(r.seed),
                  r.cleared ? "clear" : (r.timeOver ? "time over" : "failed"),
                  clockText(r.playTime).c_str(), r.damageCount, r.chainMax, r.totalScore, r.grade,
                  r.secondsLost, r.bananas, clockText(r.lowestLimit).c_str(), r.bossLog.c_str(),
                  boss.c_str());
    return line;
}

}  // namespace runner
