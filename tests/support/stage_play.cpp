// SPDX-License-Identifier: MIT
#include "tests/support/stage_play.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <sstream>

#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn_error.h"
#include "script/levelmanager.h"
#include "tests/support/autopilot.h"
#include "tests/support/headless_runner.h"
#include "tools/fmfmake/fmftext.h"

namespace runner {

namespace fs = std::filesystem;

namespace {

const char* const kStages[4] = {"easy", "normal", "hard", "hell"};
// The tracks the stage scripts name with BGM and BGM2.
const char* const kStageMusic[] = {"stage1.ogg", "stage2.ogg", "stage3.ogg",
                                   "stage4.ogg", "boss1.ogg",  "boss2.ogg"};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A stage script that failed on its own Lua error stops without a word (the
// stage then goes on without it); its coroutine keeps the error status.
bool scriptFailed(const SceneMain& m) {
    lua_State* thread = m.levelManager->lua->scriptThread();
    if (thread == nullptr) return false;
    const int status = lua_status(thread);
    return status != LUA_OK && status != LUA_YIELD;
}

}  // namespace

void installShippedStages(GameFolder& folder, const std::string& levels) {
    const fs::path source =
        levels.empty() ? fs::path(RUNELLE_SOURCE_DIR) / "resource/level" : fs::path(levels);
    for (const char* stage : kStages) {
        const fs::path dir = source / stage;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            const std::string target = std::string("resource/level/") + stage + "/";
            if (name == "run.lua") {
                folder.writeFile(target + name, readText(entry.path()));
            } else if (name.size() > 8 && name.compare(name.size() - 8, 8, ".fmf.txt") == 0) {
                const fmfmake::FormationMap map =
                    fmfmake::parseFormationText(readText(entry.path()), entry.path().string());
                const std::vector<uint8_t> bytes = fmfmake::encodeFmf(map);
                folder.writeFile(target + name.substr(0, name.size() - 4),
                                 std::string(bytes.begin(), bytes.end()));
            }
        }
    }
    for (const char* music : kStageMusic) {
        const std::string relative = std::string("resource/sound/") + music;
        if (folder.exists(relative)) continue;
        const fs::path built = fs::path(RUNELLE_GAME_DIR) / relative;
        std::error_code ec;
        if (fs::is_regular_file(built, ec)) {
            fs::create_symlink(built, folder.root() / relative, ec);
            if (!ec) continue;
        }
        // The headless mixer only checks that the file can be opened.
        folder.writeFile(relative, "OggS");
    }
}

StageRun playShippedStage(int difficultyToPlay, uint64_t seed, const std::string& levels,
                          int maxFrames, PilotProfile profile) {
    StageRun result;
    result.difficulty = difficultyToPlay;
    result.seed = seed;

    GameFolder folder(std::string("stage_") + kStages[difficultyToPlay]);
    installShippedStages(folder, levels);
    HeadlessRunner run(folder, seed);
    SceneMain& m = run.main();
    Autopilot pilot(run, profile, seed);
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
    result.lowestLimit = -1;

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
                if (change > 1) result.bananas += change;
            }
            if (findBoss() != nullptr) result.bossFrames += 1;
            for (int e = 0; e < EnemyManager::capacity; ++e) {
                const Enemy& enemy = (*enemyManager)[static_cast<std::size_t>(e)];
                if (!enemy.exists || !enemy.isBoss()) {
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

    for (int e = 0; e < EnemyManager::capacity; ++e) {
        if (bossCounted[e]) logBoss(e, "+");
    }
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
        result.bossHpPercent =
            static_cast<int>(static_cast<int64_t>(boss->hp) * 100 / std::max(1, boss->maxHp));
    }
    if (result.cleared) {
        m.calcResult();
        result.totalScore = m.totalScore;
        result.grade = m.grade;
    }
    run.setButtons(0);
    return result;
}

}  // namespace runner
