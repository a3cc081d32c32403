// SPDX-License-Identifier: MIT
#include "tests/support/soak.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <lua.hpp>
#include <random>
#include <sstream>

#include "game/scenes/savedata.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "platform/tarn_error.h"
#include "script/levelmanager.h"
#include "settings/configparser.h"
#include "settings/sysinfo.h"
#include "tests/support/game_folder.h"
#include "tests/support/stage_play.h"
#include "tests/support/world_check.h"
#include "tools/stagecheck/autopilot.h"

namespace runner {

namespace fs = std::filesystem;

namespace {

// Plays stage after stage in one headless process and stops at the first fault. runSoak builds a
// Soak, whose go() fills the game folder, starts the runner and calls playOne for each stage;
// playOne enters through the title and drives frame() until the scene changes back. frame() checks
// the world after each tick, while go() checks the save file and compares the records between
// stages. Faults go through fail(), and a non-empty report.failure is what ends the stage loops.
const char* const kStages[4] = {"easy", "normal", "hard", "hell"};

// The stage played where no script was shipped at all: three short waves.
constexpr const char* kFallbackStage = R"(
LIMIT(90)
DMG1_VAL(3)
DMG2_VAL(1)
DMG2_TIME(30)
BANANA(45)
APPEAR(30)
for i = 1, 5 do ENEMY(1, 80 + 100 * i, 100) end
WAIT2(600)
coroutine.yield()
ENEMY(2, 160, 120, 1)
ENEMY(4, 480, 120)
ENEMY(5, 320, 360)
WAIT2(600)
coroutine.yield()
ENEMY(15, 320, 140, 2)
WAIT2(1200)
coroutine.yield()
END()
)";

// Gives every difficulty a stage: the shipped one, or a copy of the first
// shipped folder, or the fallback.
void provideStages(GameFolder& folder) {
    installShippedStages(folder);
    // The lowest difficulty that has a run.lua becomes the source for the others; -1 means none
    // has one, and the fallback script is written instead.
    int shipped = -1;
    for (int d = 0; d < 4 && shipped < 0; ++d) {
        if (folder.exists(std::string("resource/level/") + kStages[d] + "/run.lua")) shipped = d;
    }
    for (int d = 0; d < 4; ++d) {
        const fs::path dir = folder.root() / "resource/level" / kStages[d];
        if (fs::exists(dir / "run.lua")) continue;
        if (shipped < 0) {
            folder.writeStage(d, kFallbackStage);
            continue;
        }
        // The whole folder is copied, not just run.lua, because installShippedStages puts encoded
        // .fmf files beside the script.
        const fs::path from = folder.root() / "resource/level" / kStages[shipped];
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(entry.path(), dir / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
}

// Lua reports LUA_OK for a thread that has finished or not yet started and LUA_YIELD for one that
// is suspended, so any other status means an error ended the script. Having no thread does not
// count as stopped.
bool scriptStopped(const SceneMain& m) {
    lua_State* thread = m.levelManager->lua->scriptThread();
    if (thread == nullptr) return false;
    const int status = lua_status(thread);
    return status != LUA_OK && status != LUA_YIELD;
}

// Random input with a player's habits: the pointer wanders and sometimes
// jumps, button 1 is pressed often, button 2 now and then, button 3 (pause)
// rarely.
class RandomHands {
public:
    explicit RandomHands(uint64_t seed) : rng(seed) {}

    void step(HeadlessRunner& run) {
        // The draw runs from 0 to 999, so the thresholds are tenths of a percent: below 20 is a 2%
        // chance of a jump, below 150 a 15% chance of the left button, below 3 a 0.3% chance of
        // the middle one.
        std::uniform_int_distribution<int> percent(0, 999);
        if (percent(rng) < 20) {
            x = std::uniform_int_distribution<int>(0, 639)(rng);
            y = std::uniform_int_distribution<int>(0, 479)(rng);
        } else {
            x += std::uniform_int_distribution<int>(-12, 12)(rng);
            y += std::uniform_int_distribution<int>(-12, 12)(rng);
        }
        // The pointer may leave the window a little, as the real one can.
        x = std::clamp(x, -20, 660);
        y = std::clamp(y, -20, 500);
        // Rebuilt from zero on each call, so a button stays held over two frames only if both
        // draws hit. Each button has its own draw, so several can be down at once.
        uint8_t buttons = 0;
        if (percent(rng) < 150) buttons |= TARN_MOUSE_LEFT;
        if (percent(rng) < 25) buttons |= TARN_MOUSE_RIGHT;
        if (percent(rng) < 3) buttons |= TARN_MOUSE_MIDDLE;
        run.setMouse(x, y);
        run.setButtons(buttons);
    }

private:
    // Carries on from frame to frame. The input repeats for a given seed only while the draws keep
    // their number and order, so an added draw changes everything after it.
    std::mt19937_64 rng;
    int x = 320, y = 240;
};

struct Records {
    int time[4], score[4], grade[4];
    bool hellClear;
};

Records readRecords(const std::string& path) {
    ConfigParser p;
    p.load(path);
    Records r{};
    for (int d = 0; d < 4; ++d) {
        r.time[d] = p.getInt(saveTimeKey(d));
        r.score[d] = p.getInt(saveScoreKey(d));
        r.grade[d] = p.getInt(saveGradeKey(d));
    }
    r.hellClear = p.getBool("HELL_CLEAR");
    return r;
}

// Records only ever improve.
std::string compareRecords(const Records& before, const Records& after) {
    // A lower time is better but a higher score or grade is, hence the reversed test for time.
    // Equal values pass, and only the first regression found is returned.
    for (int d = 0; d < 4; ++d) {
        if (after.time[d] > before.time[d]) return std::string(saveTimeKey(d)) + " got worse";
        if (after.score[d] < before.score[d]) return std::string(saveScoreKey(d)) + " got worse";
        if (after.grade[d] < before.grade[d]) return std::string(saveGradeKey(d)) + " got worse";
    }
    if (before.hellClear && !after.hellClear) return "HELL_CLEAR was lost";
    return "";
}

class Soak {
public:
    // Both arguments are kept as references and must outlive the object. The runner stays null
    // until go() has put the stages in the folder.
    Soak(const SoakOptions& options, SoakReport& report)
        : options(options), report(report), folder("soak"), run(nullptr) {}

    void go() {
        provideStages(folder);
        run = new HeadlessRunner(folder, options.seed);
        try {
            Records records = readRecords(GH::SAVE_DATA);
            for (int i = 0; i < options.stages && report.failure.empty(); ++i) {
                playOne(i);
                if (!report.failure.empty()) break;
                const std::string save = checkSaveFile(GH::SAVE_DATA);
                report.saveChecks += 1;
                if (!save.empty()) {
                    fail(i, "save file: " + save);
                    break;
                }
                const Records now = readRecords(GH::SAVE_DATA);
                const std::string worse = compareRecords(records, now);
                if (!worse.empty()) fail(i, worse);
                // The baseline moves on with each stage, so the next comparison is against the
                // latest save and not the one the soak began with.
                records = now;
                if (options.reportEvery > 0 && (i + 1) % options.reportEvery == 0) {
                    std::printf("soak: %d stages, %ld frames, %d clears, %d time overs\n", i + 1,
                                report.frames, report.clears, report.timeOvers);
                    std::fflush(stdout);
                }
            }
        } catch (const TarnError& e) {
            fail(current, std::string("game error: ") + e.what());
        }
        // Reached after a normal end and after a caught TarnError alike, so the runner is gone
        // before the folder member is destroyed.
        delete run;
        run = nullptr;
    }

private:
    // Keeps the first fault and ignores later ones. The stage number alone gives difficulty and
    // driver: stage 5 has 5 / 2 % 4 = 2, which is hard, and is odd, so random input played it.
    void fail(int stage, const std::string& what) {
        if (!report.failure.empty()) return;
        std::ostringstream out;
        out << "stage " << stage << " (" << kStages[stage / 2 % 4] << ", "
            << (stage % 2 == 0 ? "autopilot" : "random input") << ", seed " << options.seed
            << ") frame " << stageFrame << ": " << what;
        report.failure = out.str();
    }

    void frame(int stage) {
        run->frame();
        report.frames += 1;
        // Counted from the start of playOne, so the frame named in a failure includes the frames
        // spent on the title.
        stageFrame += 1;
        const std::string world = checkWorld();
        if (!world.empty()) fail(stage, world);
    }

    // From wherever the title is to the chosen difficulty's stage, by the
    // menu as a player would use it.
    bool startFromTitle(int stage, int d) {
        SceneTitle& t = run->title();
        // Each pass is two frames, one with the chosen input and one with the buttons released, so
        // the next push is a new press. In the menu the pointer first moves to the row (y = 340
        // for difficulty 2), and the click waits until t.choice has followed it.
        for (int guard = 0; guard < 2000; ++guard) {
            if (run->currentScene() == 1) return true;
            if (t.state == SceneTitle::PressButton || t.state == SceneTitle::Tutorial ||
                t.state == SceneTitle::Staff) {
                run->setMouse(320, 100);
                run->setButtons(TARN_MOUSE_LEFT);
            } else if (t.state == SceneTitle::Menu && t.choice != d) {
                run->setMouse(320, 260 + 40 * d);
                run->setButtons(0);
            } else if (t.state == SceneTitle::Menu) {
                run->setButtons(TARN_MOUSE_LEFT);
            } else {
                run->setButtons(0);
            }
            frame(stage);
            run->setButtons(0);
            frame(stage);
        }
        fail(stage, "the title never started the stage");
        return false;
    }

    void playOne(int stage) {
        current = stage;
        stageFrame = 0;
        const int d = stage / 2 % 4;
        const bool pilotFlies = stage % 2 == 0;
        if (!startFromTitle(stage, d)) return;
        if (difficulty != d) fail(stage, "the title started another difficulty");
        report.stages += 1;
        report.byDifficulty[d] += 1;

        SceneMain& m = run->main();
        Autopilot pilot(*run);
        // Mixing in the stage number gives each stage its own input while the run stays fixed by
        // the seed: seed 1 and stage 3 give 1000006.
        RandomHands hands(options.seed * 1000003u + static_cast<uint64_t>(stage));
        bool sawClear = false, sawTimeOver = false, stopped = false;
        int lastState = m.state;
        for (int f = 0; run->currentScene() == 1 && report.failure.empty(); ++f) {
            // With the default cap of 12000, giveUp() takes over the input at frame 12000 and has
            // 2000 frames to reach the title before this counts as a failure.
            if (f >= options.maxStageFrames + 2000) {
                fail(stage, "the stage never returned to the title");
                return;
            }
            if (f >= options.maxStageFrames) {
                giveUp();
            } else if (m.state == SceneMain::ClearShown || m.state == SceneMain::TimeOverShown ||
                       m.state >= SceneMain::ResultFade) {
                // On the closing screens both drivers just confirm.
                run->setButtons(f % 2 == 0 ? TARN_MOUSE_LEFT : 0);
            } else if (pilotFlies) {
                pilot.step();
            } else {
                hands.step(*run);
            }
            frame(stage);
            // Entering Intro again from another state means the stage was restarted. The f > 0
            // test keeps the first frame of the visit from counting as one.
            if (m.state == SceneMain::Intro && lastState != SceneMain::Intro && f > 0)
                report.restarts += 1;
            lastState = m.state;
            sawClear = sawClear || m.state == SceneMain::ClearShown;
            sawTimeOver = sawTimeOver || m.state == SceneMain::TimeOverShown;
            stopped = stopped || scriptStopped(m);
        }
        // The flags stay set across restarts within one visit, so a visit adds to just one of the
        // three counters, and a clear outranks a time over.
        if (sawClear) {
            report.clears += 1;
        } else if (sawTimeOver) {
            report.timeOvers += 1;
        } else {
            report.givenUp += 1;
        }
        if (stopped) report.scriptsStopped += 1;
        run->setButtons(0);
    }

    // Pause, then the menu's "back to title" row.
    void giveUp() {
        SceneMain& m = run->main();
        // Called once per frame, so it works as a small state machine: open the pause from Play,
        // click the row once paused, and click through other states until one of those two comes
        // up. Pushes alternate with releases so that each one is a new press.
        if (m.state == SceneMain::Pause) {
            run->setMouse(320, 280);
            run->setButtons(m.timer % 2 == 0 ? TARN_MOUSE_LEFT : 0);
        } else if (m.state == SceneMain::Play) {
            run->setButtons(stageFrame % 2 == 0 ? TARN_MOUSE_MIDDLE : 0);
        } else {
            run->setButtons(stageFrame % 2 == 0 ? TARN_MOUSE_LEFT : 0);
        }
    }

    const SoakOptions& options;
    SoakReport& report;
    GameFolder folder;
    HeadlessRunner* run;
    int current = 0;
    int stageFrame = 0;
};

}  // namespace

SoakReport runSoak(const SoakOptions& options) {
    SoakReport report;
    Soak soak(options, report);
    soak.go();
    return report;
}

}  // namespace runner
