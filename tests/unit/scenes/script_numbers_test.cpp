// SPDX-License-Identifier: MIT
// Numbers from stage scripts never freeze play: every numeric argument of
// every host function, given NaN, the infinities, +-1e300, the int limits,
// math.mininteger, -1 and 0, in a small stage played headless by the
// autopilot. Each stage ends by its clear or its time over, or (for kinds
// that do not exist) with the game's message naming the kind; none runs on
// past a bound, and the sanitizer build sees no undefined behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/stagestate.h"
#include "platform/tarn_error.h"
#include "settings/sysinfo.h"
#include "tests/support/game_folder.h"
#include "tools/stagecheck/autopilot.h"

namespace {

struct Call {
    const char* name;
    std::vector<std::string> args;
    // Which argument may end the run with the game's message (a kind, hit
    // points that leave a kind unplaceable), 1-based; 0: none.
    int rejectable[2];
};

// A stage of eight small enemies (two that take more than one hit) that the autopilot clears in a
// few seconds, with every numeric host function called once.
const std::vector<Call> kStage = {
    {"LIMIT", {"4"}, {0, 0}},
    {"ENEMY_HP", {"1", "1"}, {1, 2}},
    {"APPEAR", {"20"}, {0, 0}},
    {"DMG1_VAL", {"1"}, {0, 0}},
    {"DMG2_VAL", {"1"}, {0, 0}},
    {"DMG2_TIME", {"20"}, {0, 0}},
    {"BANANA", {"10"}, {0, 0}},
    {"RANK", {"0"}, {0, 0}},
    {"TIMER_REFLECT", {"2"}, {0, 0}},
    {"TIMER_ATTACK", {"6"}, {0, 0}},
    {"BACK", {"3", "30"}, {0, 0}},
    {"BGMOFF", {"100"}, {0, 0}},
    {"ENEMY", {"1", "320", "300", "1"}, {1, 0}},
    {"WAIT", {"10"}, {0, 0}},
    {"WAIT2", {"60"}, {0, 0}},
};

const char* const kExtremes[] = {
    "0/0",        "math.huge",   "-math.huge",      "1e300", "-1e300", "-1e10",
    "2147483647", "-2147483648", "math.mininteger", "-1",    "0",
};

std::string stageScript(std::size_t callIndex, std::size_t argIndex, const char* value) {
    std::string lua;
    for (std::size_t c = 0; c < kStage.size(); ++c) {
        const Call& call = kStage[c];
        lua += call.name;
        lua += "(";
        for (std::size_t a = 0; a < call.args.size(); ++a) {
            if (a > 0) lua += ", ";
            lua += c == callIndex && a == argIndex ? value : call.args[a];
        }
        lua += ")\n";
        if (std::string(call.name) == "BGMOFF") {
            lua += "ENEMY_HP(2, 12)\n";
            lua += "for i = 1, 5 do ENEMY(1, 180 + 50 * i, 200) end\n";
            lua += "ENEMY(2, 200, 120) ENEMY(2, 440, 120)\n";
        }
        if (std::string(call.name).rfind("WAIT", 0) == 0) lua += "coroutine.yield()\n";
    }
    return lua + "END()\n";
}

TEST(ScriptNumbers, NoNumberFreezesPlay) {
    runner::GameFolder folder("script_numbers");
    runner::HeadlessRunner run(folder, 7);
    SceneMain& m = run.main();
    runner::Autopilot pilot(run);
    const int reflectTimer = GH::MAIN_REFLECT_TIMER;
    const int attackTimer = GH::MAIN_ATTACK_TIMER;
    // The intro, the four seconds, and every hit stop at its longest.
    constexpr int kMaxFrames = 12000;

    int cases = 0, clears = 0;
    for (std::size_t c = 0; c < kStage.size(); ++c) {
        for (std::size_t a = 0; a < kStage[c].args.size(); ++a) {
            for (const char* value : kExtremes) {
                const std::string call = std::string(kStage[c].name) + " argument " +
                                         std::to_string(a + 1) + " = " + value;
                SCOPED_TRACE(call);
                folder.writeStage(EASY, stageScript(c, a, value));
                GH::MAIN_REFLECT_TIMER = reflectTimer;
                GH::MAIN_ATTACK_TIMER = attackTimer;
                resetEnemyModule();
                std::string error;
                int frame = 0;
                try {
                    difficulty = EASY;
                    goToGame();
                    for (; frame < kMaxFrames; ++frame) {
                        if (m.state == SceneMain::ClearSlow || m.state == SceneMain::TimeOver)
                            break;
                        pilot.step();
                        run.frame();
                    }
                } catch (const TarnError& e) {
                    error = e.what();
                }
                cases += 1;
                if (!error.empty()) {
                    const int arg = static_cast<int>(a) + 1;
                    EXPECT_TRUE(kStage[c].rejectable[0] == arg || kStage[c].rejectable[1] == arg)
                        << error;
                    continue;
                }
                clears += m.state == SceneMain::ClearSlow ? 1 : 0;
                EXPECT_TRUE(m.state == SceneMain::ClearSlow || m.state == SceneMain::TimeOver)
                    << "still in state " << m.state << " after " << frame << " frames";
            }
        }
    }
    // The stage is a real one: most cases are cleared, not only timed out.
    EXPECT_GT(clears, cases / 2);
    GH::MAIN_REFLECT_TIMER = reflectTimer;
    GH::MAIN_ATTACK_TIMER = attackTimer;
}

}  // namespace
