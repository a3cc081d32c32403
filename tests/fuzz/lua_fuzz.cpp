// SPDX-License-Identifier: MIT
// libFuzzer target for the stage-script host. Each input is turned into a
// stage script that calls the twenty host functions (and a few unknown ones)
// with arguments of every Lua type and awkward values: NaN, infinities,
// numbers past the int range, numeric strings, missing and extra arguments,
// calls through pcall and from nested coroutines, yields between them. The
// script is played as the easy stage of the headless game: the gameplay
// scene starts it, the autopilot flies, every pool updates and collides and
// everything is drawn, for a bounded number of frames. The game either runs
// or stops with a TarnError; a crash, a sanitizer report, an object at NaN
// or a script stack that grows between turns is a finding.
//
// An input beginning with "--raw\n" is played as script text as it is (the
// shipped stages are seeded that way).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <iterator>
#include <lua.hpp>
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/objects/player.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "platform/tarn_error.h"
#include "script/levelmanager.h"
#include "settings/sysinfo.h"
#include "tests/support/fmf_builder.h"
#include "tests/support/game_folder.h"
#include "tests/support/world_check.h"
#include "tools/stagecheck/autopilot.h"

namespace {

// Frames a stage may run, and play-state turns the script may take.
constexpr int kMaxFrames = 300;
constexpr int kMaxTurns = 48;
// Lua instructions per input before the script is stopped: a loop that
// never yields would hold the frame forever.
constexpr int kInstructionBudget = 200000;

runner::GameFolder* folder = nullptr;
runner::HeadlessRunner* game = nullptr;
int instructions = 0;

const char* const kHostFunctions[] = {"APPEAR", "ENEMY", "FMF", "WAIT", "WAIT2", "BGM", "BGM2",
                                      "BGMOFF", "LIMIT", "END", "DMG1_VAL", "DMG2_VAL", "DMG2_TIME",
                                      "RANK", "ENEMY_HP", "BANANA", "BACK", "TIMER_REFLECT",
                                      "TIMER_ATTACK", "KINGYO",
                                      // Not host functions: the script fails on them and stops.
                                      "NO_SUCH_FUNCTION", "tostring"};

const char* const kNumbers[] = {"0",
                                "-1",
                                "1",
                                "2",
                                "10.9",
                                "-10.9",
                                "0.5",
                                "60",
                                "255",
                                "256",
                                "640",
                                "480",
                                "1000",
                                "65535",
                                "2147483647",
                                "2147483648",
                                "-2147483648",
                                "-2147483649",
                                "4294967296",
                                "9007199254740993",
                                "1e300",
                                "-1e300",
                                "(0/0)",
                                "(1/0)",
                                "(-1/0)",
                                "-0.0",
                                "math.huge",
                                "math.pi",
                                "0x7fffffff",
                                "math.maxinteger",
                                "math.mininteger"};

const char* const kStrings[] = {"\"line.fmf\"", "\"boss.fmf\"",   "\"junk.fmf\"",   "\"short.fmf\"",
                                "\"huge.fmf\"", "\"nofile.fmf\"", "\"../run.lua\"", "\"\"",
                                "\"10\"",       "\"1.ogg\"",      "\"stage1.ogg\"", "\"nope.ogg\"",
                                "\"0x10\"",     "\"/\"",          "\"a\\0b\""};

const char* const kOthers[] = {
    "nil", "true", "false", "{}", "function() end", "coroutine.running()", "i"};

class ScriptWriter {
public:
    explicit ScriptWriter(FuzzedDataProvider& in) : in(in) {}

    std::string write() {
        std::string s = "local i = 0\n";
        const int n = in.ConsumeIntegralInRange(1, 40);
        for (int k = 0; k < n && in.remaining_bytes() > 0; ++k) s += statement(0);
        if (in.ConsumeBool()) s += "END()\n";
        s += "while true do coroutine.yield() end\n";
        return s;
    }

private:
    std::string number() {
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0:
                return std::to_string(in.ConsumeIntegralInRange(-20, 700));
            case 1:
                return std::to_string(in.ConsumeIntegral<int32_t>());
            case 2: {
                char text[48];
                std::snprintf(text, sizeof text, "%.17g", in.ConsumeFloatingPoint<double>());
                return std::string("(") + text + ")";
            }
            default:
                return kNumbers[in.ConsumeIntegralInRange<size_t>(0, std::size(kNumbers) - 1)];
        }
    }

    std::string argument() {
        const int pick = in.ConsumeIntegralInRange(0, 9);
        if (pick < 7) return number();
        if (pick < 9)
            return kStrings[in.ConsumeIntegralInRange<size_t>(0, std::size(kStrings) - 1)];
        return kOthers[in.ConsumeIntegralInRange<size_t>(0, std::size(kOthers) - 1)];
    }

    std::string call(bool protectedCall) {
        const char* name =
            kHostFunctions[in.ConsumeIntegralInRange<size_t>(0, std::size(kHostFunctions) - 1)];
        const int args = in.ConsumeIntegralInRange(0, 5);
        std::string list;
        for (int a = 0; a < args; ++a) list += (a > 0 ? ", " : "") + argument();
        if (protectedCall)
            return std::string("pcall(") + name + (args > 0 ? ", " : "") + list + ")\n";
        return std::string(name) + "(" + list + ")\n";
    }

    std::string statement(int depth) {
        const int pick = in.ConsumeIntegralInRange(0, depth < 2 ? 11 : 8);
        switch (pick) {
            case 0:
            case 1:
            case 2:
            case 3:
                return call(false);
            case 4:
                return call(true);
            case 5:
                return "coroutine.yield()\n";
            case 6:
                return "WAIT(" + std::to_string(in.ConsumeIntegralInRange(0, 30)) +
                       ")\ncoroutine.yield()\n";
            case 7:
                return "WAIT2(" + std::to_string(in.ConsumeIntegralInRange(0, 60)) +
                       ")\ncoroutine.yield()\n";
            case 8:
                return "ENEMY(" + std::to_string(in.ConsumeIntegralInRange(-1, 20)) + ", " +
                       std::to_string(in.ConsumeIntegralInRange(-50, 700)) + ", " +
                       std::to_string(in.ConsumeIntegralInRange(-50, 530)) + ", " +
                       std::to_string(in.ConsumeIntegralInRange(0, 3)) + ")\n";
            case 9: {
                std::string body;
                const int n = in.ConsumeIntegralInRange(1, 3);
                for (int k = 0; k < n; ++k) body += statement(depth + 1);
                return "for j = 1, " + std::to_string(in.ConsumeIntegralInRange(1, 12)) +
                       " do\ni = j\n" + body + "end\n";
            }
            case 10:
                // Host functions called from a coroutine of the script's own.
                return "coroutine.wrap(function()\n" + statement(depth + 1) +
                       "coroutine.yield()\n" + statement(depth + 1) + "end)()\n";
            default:
                return "pcall(function()\n" + statement(depth + 1) + "error(\"x\")\nend)\n";
        }
    }

    FuzzedDataProvider& in;
};

void countInstructions(lua_State* L, lua_Debug*) {
    instructions += 1000;
    if (instructions > kInstructionBudget) luaL_error(L, "instruction budget spent");
}

[[noreturn]] void finding(const std::string& what, const std::string& script) {
    std::fprintf(stderr, "finding: %s\n--- script ---\n%s\n", what.c_str(), script.c_str());
    std::abort();
}

void play(const std::string& script) {
    // To read a finding's script: run the target on the crash file with
    // RUNELLE_FUZZ_PRINT=1.
    static const bool print = std::getenv("RUNELLE_FUZZ_PRINT") != nullptr;
    if (print) std::fprintf(stderr, "--- script ---\n%s--- end ---\n", script.c_str());
    folder->writeStage(EASY, script);
    // Each input starts from the program's start values, so that a finding
    // replays from its input alone.
    GH::load();
    resetEnemyModule();
    dmg1Val = dmg2Val = dmg2Time = 0;
    frameInterval = 16;
    Tarn_seedRandom(12345);
    difficulty = EASY;
    game->setButtons(0);
    instructions = 0;

    SceneMain& m = *sceneMain;
    try {
        goToGame();
        if (lua_State* thread = m.levelManager->lua->scriptThread())
            lua_sethook(thread, countInstructions, LUA_MASKCOUNT, 1000);
        runner::Autopilot pilot(*game);
        int turns = 0;
        for (int f = 0; f < kMaxFrames && turns < kMaxTurns; ++f) {
            if (currentScene != 1) break;
            if (m.state == SceneMain::Play && levelmanager::waitCounter == 0) turns += 1;
            pilot.step();
            game->frame();
            const std::string world = runner::checkWorld();
            if (!world.empty()) finding(world, script);
            // Before its first turn the chunk itself waits there; afterwards
            // nothing may pile up between turns.
            if (m.levelManager->lua->threadStackSize() > 1) finding("script stack grows", script);
        }
    } catch (const std::exception&) {
        // A refused call ends the run with its message: a valid outcome. The
        // entry point logs any std::exception the same way as a TarnError.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The game folder becomes the working directory, so the inputs and
    // corpus folders named relative to where the fuzzer was started are
    // made absolute first (libFuzzer opens them only after this returns).
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        std::error_code ec;
        if (arg[0] == '-' || !std::filesystem::exists(arg, ec)) continue;
        (*argv)[i] = strdup(std::filesystem::absolute(arg).c_str());
    }
    folder = new runner::GameFolder("lua_fuzz");
    // Formations for FMF: a good one, a boss, garbage, a cut one and one
    // far larger than the screen.
    fmf::Map line;
    line.width = 8;
    line.height = 2;
    line.layers = {fmf::layer(8, 2, {{1, 0, 1}, {3, 0, 2}, {5, 1, 3}, {7, 1, 16}}),
                   fmf::layer(8, 2, {{1, 0, 1}, {7, 1, 2}})};
    const auto bytes = fmf::build(line);
    auto put = [](const std::string& name, const std::vector<uint8_t>& b) {
        folder->writeFile("resource/level/easy/" + name, std::string(b.begin(), b.end()));
    };
    put("line.fmf", bytes);
    fmf::Map boss = line;
    boss.layers = {fmf::layer(8, 2, {{4, 0, 15}}), fmf::layer(8, 2, {{4, 0, 2}})};
    put("boss.fmf", fmf::build(boss));
    put("junk.fmf", {'F', 'M', 'F', '_', 0xff, 0xff, 0xff, 0x7f});
    put("short.fmf", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3));
    fmf::Map huge;
    huge.width = 200;
    huge.height = 150;
    huge.chipWidth = 255;
    huge.chipHeight = 255;
    std::vector<uint8_t> kinds(200 * 150);
    for (std::size_t k = 0; k < kinds.size(); ++k) kinds[k] = static_cast<uint8_t>(k % 19);
    huge.layers = {kinds, kinds};
    put("huge.fmf", fmf::build(huge));
    game = new runner::HeadlessRunner(*folder, 1);
    std::atexit([] {
        delete game;
        delete folder;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string raw = "--raw\n";
    if (size >= raw.size() && std::equal(raw.begin(), raw.end(), data)) {
        play(std::string(reinterpret_cast<const char*>(data) + raw.size(), size - raw.size()));
        return 0;
    }
    FuzzedDataProvider in(data, size);
    play(ScriptWriter(in).write());
    return 0;
}
