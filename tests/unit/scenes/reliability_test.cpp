// SPDX-License-Identifier: MIT
// Bad data on the headless game: settings at the edges of what their getters
// accept, and stage-script values at the edges of the int range, must leave
// a sound world (in the sanitizer build: without a report) or stop with a
// TarnError. The cases that once broke are kept here.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn_error.h"
#include "tests/support/game_folder.h"
#include "tests/support/world_check.h"
#include "tools/stagecheck/autopilot.h"

namespace {

using runner::GameFolder;
using runner::HeadlessRunner;

// Every kind of the game early on: chains, absorbs, bullets, bananas, a boss
// with its death, penalties.
constexpr const char* kBusyStage = R"(
LIMIT(40)
for k = 1, 6 do ENEMY_HP(k, 20) end
for k = 15, 18 do ENEMY_HP(k, 300) end
DMG1_VAL(3)
DMG2_VAL(1)
DMG2_TIME(20)
BANANA(38)
APPEAR(5)
for k = 1, 6 do ENEMY(k, 60 + 90 * k, 100) end
ENEMY(2, 160, 300, 1)
ENEMY(15, 320, 140, 2)
WAIT(120)
coroutine.yield()
ENEMY(16, 320, 200, 2)
for k = 1, 6 do ENEMY(k, 600 - 90 * k, 380) end
WAIT(120)
coroutine.yield()
ENEMY(17, 200, 200, 2)
ENEMY(18, 440, 200, 2)
END()
)";

struct Outcome {
    std::string error;  // a TarnError's message, or empty
    std::string world;  // the first unsound world, or empty
};

Outcome playBusyStage(const std::map<std::string, std::string>& overrides, int frames) {
    Outcome out;
    GameFolder folder("edges", overrides);
    folder.writeStage(EASY, kBusyStage);
    try {
        HeadlessRunner run(folder, 99);
        runner::Autopilot pilot(run);
        difficulty = EASY;
        goToGame();
        for (int f = 0; f < frames && run.currentScene() == 1; ++f) {
            pilot.step();
            run.frame();
            out.world = runner::checkWorld();
            if (!out.world.empty()) break;
        }
    } catch (const TarnError& e) {
        out.error = e.what();
    }
    return out;
}

// The numeric and boolean keys of the shipped game.ini with their texts.
std::vector<std::pair<std::string, std::string>> shippedSettings() {
    std::ifstream in(std::string(RUNELLE_SOURCE_DIR) + "/resource/level/game.ini");
    std::vector<std::pair<std::string, std::string>> keys;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t\r"));
            s.erase(s.find_last_not_of(" \t\r") + 1);
            return s;
        };
        keys.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
    return keys;
}

// Values past any sense: in the sanitizer build the game may wrap its int
// arithmetic on them (objects flung to infinity are drawn at the int range's
// ends); the plain build still checks that they neither hang nor crash.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr const char* kHugeInt = "4096";
constexpr const char* kHugeFloat = "1000.0";
#else
constexpr const char* kHugeInt = "2147483647";
constexpr const char* kHugeFloat = "100000000000000000000000000000.0";
#endif

TEST(SettingsAtTheirEdges, EveryAcceptedValueKeepsTheStageSound) {
    int cases = 0;
    for (const auto& [key, text] : shippedSettings()) {
        // The window size is the display's business (an absurd one cannot
        // open), the save file name and the kind count are not numbers of
        // the play, and the BEST_ keys are never used.
        if (key == "WIDTH" || key == "HEIGHT" || key == "SAVE_DATA" || key == "ENEMY_KIND_COUNT" ||
            key.rfind("BEST_", 0) == 0)
            continue;
        // RUNELLE_EDGES_ONLY=KEY narrows the run to one key.
        const char* only = std::getenv("RUNELLE_EDGES_ONLY");
        if (only != nullptr && key != only) continue;
        std::vector<std::string> values;
        if (text == "true" || text == "false") {
            values = {text == "true" ? "false" : "true"};
        } else if (key == "SE_VOLUME" || key == "BGM_VOLUME") {
            values = {"0", "1", "128"};  // the whole accepted range
        } else if (key == "PICTURE") {
            values = {"AUTO", "SCALED", "NATIVE"};
        } else if (text.find('.') != std::string::npos) {
            // 9.2 for 0.92: a factor above 1 makes its speed grow to infinity.
            values = {"0", "9.2", kHugeFloat};
        } else {
            values = {"0", "1", "65535", kHugeInt};
        }
        for (const std::string& value : values) {
            if (std::getenv("RUNELLE_EDGES_TRACE") != nullptr)
                std::fprintf(stderr, "%s = %s\n", key.c_str(), value.c_str());
            const Outcome o = playBusyStage({{key, value}}, 300);
            EXPECT_EQ(o.world, "") << key << " = " << value;
            EXPECT_EQ(o.error, "") << key << " = " << value;
            cases += 1;
        }
    }
    if (std::getenv("RUNELLE_EDGES_ONLY") == nullptr) {
        EXPECT_GT(cases, 100);
    }
}

TEST(SettingsAtTheirEdges, SmallAndLargeWindows) {
    for (const char* size : {"1", "64", "4096"}) {
        const Outcome o = playBusyStage({{"WIDTH", size}, {"HEIGHT", size}}, 400);
        EXPECT_EQ(o.world, "") << size;
        EXPECT_EQ(o.error, "") << size;
    }
}

// The clock against a script's extreme LIMIT, penalties and bananas: it
// empties or fills, never wraps.
TEST(StageScriptEdges, TheClockStaysInItsRange) {
    struct Case {
        const char* script;
        int minFrames;  // frames of play at least
        bool timeOver;
    } cases[] = {
        {"LIMIT(-1e300)\nwhile true do coroutine.yield() end\n", 1, true},
        {"LIMIT(-5)\nwhile true do coroutine.yield() end\n", 1, true},
        {"LIMIT(1e300)\nDMG1_VAL(2147483647)\nDMG2_VAL(2147483647)\nDMG2_TIME(1)\n"
         "BANANA(2147483647)\nwhile true do coroutine.yield() end\n",
         1, false},
    };
    for (const Case& c : cases) {
        GameFolder folder("clock");
        folder.writeStage(EASY, c.script);
        HeadlessRunner run(folder, 5);
        difficulty = EASY;
        goToGame();
        SceneMain& m = run.main();
        ASSERT_TRUE(run.runUntil([&] { return m.state != SceneMain::Intro; }, 200)) << c.script;
        run.frames(c.minFrames + 1);
        EXPECT_EQ(m.state == SceneMain::TimeOver, c.timeOver) << c.script;
        EXPECT_GE(limit, 0) << c.script;
        EXPECT_LE(limit, limitMax < 0 ? 0 : limitMax) << c.script;
        if (!c.timeOver) {
            // A penalty larger than the clock empties it; a banana larger than
            // the room left fills it to its maximum.
            m.addLimit(INT_MAX);
            EXPECT_EQ(limit, limitMax) << c.script;
            const int full = limit;
            m.damagePenalty();
            EXPECT_EQ(limit, std::max(0, full - dmg1Val * 60)) << c.script;
            m.addLimit(INT_MIN);
            EXPECT_EQ(limit, 0) << c.script;
        }
    }
}

// A negative banana mark is never crossed by a clock that stops at 0: the
// stage times out without an item carrier.
TEST(StageScriptEdges, ANegativeBananaMarkCallsNothing) {
    GameFolder folder("negative_banana");
    folder.writeStage(EASY, "LIMIT(1)\nBANANA(-1)\nwhile true do coroutine.yield() end\n");
    HeadlessRunner run(folder, 5);
    difficulty = EASY;
    goToGame();
    SceneMain& m = run.main();
    int most = 0;
    ASSERT_TRUE(run.runUntil(
        [&] {
            most = std::max(most, enemyManager->count());
            return m.state == SceneMain::TimeOverShown;
        },
        400));
    EXPECT_EQ(most, 0);
}

}  // namespace

// FMF("") names the stage folder itself. Reading a directory fails inside the
// stream library; the failure must leave the script as an error of the run
// (which the entry logs), not unwind through the interpreter.
TEST(StageScriptEdges, AFormationThatIsAFolderEndsTheRunWithAnError) {
    GameFolder folder("fmf_folder");
    folder.writeStage(EASY, "LIMIT(30)\nFMF(\"\")\nwhile true do coroutine.yield() end\n");
    HeadlessRunner run(folder, 5);
    difficulty = EASY;
    goToGame();
    bool failed = false;
    try {
        run.frames(120);
    } catch (const std::exception&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
}
