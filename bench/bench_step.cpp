// SPDX-License-Identifier: MIT
// runelle2-bench: the game logic's figures, on the headless platform.
//
//   step_full_pools_us_p50 / _p99 / _max   one play frame of the gameplay
//       scene (particles, script turn, player, every pool's update, the six
//       collision passes) with all six pools full
//   step_full_pools_allocations            heap allocations in those frames
//   lua_turn_us_p50 / _p99                 one coroutine turn of the shipped
//       NORMAL stage, played from its start by the autopilot
//
// With a display (DISPLAY set) it then runs runelle2-bench-draw next to it
// for the drawing figures; without one it says that they were skipped.
// Options: --frames N (measured step frames, default 3000), --seed N,
// --step-only, --no-record (stages not recorded).
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/full_world.h"
#include "game/effects/particle.h"
#include "game/replay/replay.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "script/levelmanager.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/game_folder.h"
#include "tests/support/stage_play.h"
#include "tools/stagecheck/autopilot.h"

namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// CPU time of this thread: the same frames without the time the shared
// machine gave to other processes.
double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The stage script's interpreter with each turn timed.
class TimedLua : public Lua {
public:
    void resume() override {
        if (isFinished()) return;
        const std::size_t before = alloc_counter::count();
        const auto t0 = Clock::now();
        Lua::resume();
        turns.push_back(microsSince(t0));
        allocations += alloc_counter::count() - before;
    }
    std::vector<double> turns;
    // Made during turns while counting (the file names and loaders of BGM
    // and FMF).
    std::size_t allocations = 0;
};

void figure(const char* name, double value, const char* unit) {
    std::printf("%s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

// The screen area that one frame's drawing covers, in whole screens:
// textures and glyphs as their quads, filled shapes as their area, outlines
// as their length times their width. With byKey, the share of each texture
// goes to the error stream.
template <class Draw>
double drawnFill(Draw draw, bool byKey) {
    headless::setRecording(true);
    headless::clearRecords();
    draw();
    std::map<std::string, double> area;
    double total = 0;
    for (const headless::DrawCall& c : headless::drawCalls()) {
        double a = 0;
        switch (c.kind) {
            case headless::DrawKind::Circle:
                a = c.lineWidth > 0 ? 2 * M_PI * c.w * c.lineWidth : M_PI * c.w * c.w;
                break;
            case headless::DrawKind::Triangle:
                a = c.lineWidth > 0 ? 5.1 * c.w * c.lineWidth : 1.28 * c.w * c.w;
                break;
            case headless::DrawKind::Rect:
                a = c.lineWidth > 0 ? 2.0 * (c.w + c.h) * c.lineWidth : c.w * c.h;
                break;
            default:
                a = static_cast<double>(c.w) * c.h;
                break;
        }
        area[c.kind == headless::DrawKind::Texture ? c.key : "shapes, text"] += a;
        total += a;
    }
    headless::clearRecords();
    headless::setRecording(false);
    const double screen = static_cast<double>(Tarn_getScreenWidth()) * Tarn_getScreenHeight();
    if (byKey) {
        for (const auto& [key, a] : area) {
            std::fprintf(stderr, "runelle2-bench: fill %-12s %6.2f screens\n", key.c_str(),
                         a / screen);
        }
    }
    return total / screen;
}

void measureTitleFill(runner::HeadlessRunner& run) {
    std::vector<double> fills;
    for (int i = 0; i < 300; ++i) fills.push_back(drawnFill([&] { run.frame(); }, i == 299));
    figure("fill_title_screens_p50", bench::percentile(fills, 50), "screens");
}

void measureLuaTurns(runner::HeadlessRunner& run) {
    SceneMain& m = run.main();
    auto* timed = new TimedLua();
    timed->turns.reserve(20000);
    delete m.levelManager->lua;
    m.levelManager->lua = timed;

    runner::Autopilot pilot(run);
    difficulty = 1;  // NORMAL
    goToGame();
    int played = 0;
    std::vector<double> fills;
    int mostParticles = 0;
    std::string mix;
    for (; played < 200 * 60; ++played) {
        if (m.state == SceneMain::ClearSlow || m.state == SceneMain::TimeOver) break;
        pilot.step();
        if (particleManager->count() > mostParticles) {
            mostParticles = particleManager->count();
            std::map<std::string, int> kinds;
            for (Particle& p : *particleManager)
                if (p.exists) kinds[p.kind] += 1;
            mix.clear();
            for (const auto& [k, n] : kinds) mix += " " + k + " " + std::to_string(n);
        }
        // Every tenth frame, what it draws.
        if (played % 10 == 0) {
            fills.push_back(drawnFill([&] { run.frame(); }, false));
        } else {
            run.frame();
        }
    }
    std::fprintf(stderr, "runelle2-bench: at most %d particles:%s\n", mostParticles, mix.c_str());
    figure("fill_stage_screens_p50", bench::percentile(fills, 50), "screens");
    figure("fill_stage_screens_max", bench::percentile(fills, 100), "screens");
    std::fprintf(stderr, "runelle2-bench: NORMAL played for %d frames, %s\n", played,
                 m.state == SceneMain::ClearSlow ? "cleared" : "not cleared");
    figure("lua_turn_us_p50", bench::percentile(timed->turns, 50), "us");
    figure("lua_turn_us_p99", bench::percentile(timed->turns, 99), "us");
    figure("lua_turns", static_cast<double>(timed->turns.size()), "turns");
}

void measureFullStep(runner::HeadlessRunner& run, int frames, uint64_t seed) {
    SceneMain& m = run.main();
    auto* timed = new TimedLua();
    timed->turns.reserve(static_cast<std::size_t>(frames) + 100);
    delete m.levelManager->lua;
    m.levelManager->lua = timed;
    difficulty = 1;
    goToGame();
    // Through the intro into the play state.
    run.runUntil([&] { return m.state == SceneMain::Play; }, 600);
    bench::fillPools(seed);
    if (!bench::poolsFull()) std::fprintf(stderr, "runelle2-bench: the pools are not full\n");
    bench::WorldSnapshot world;
    world.save();

    std::vector<double> samples, cpu, inputs;
    samples.reserve(static_cast<std::size_t>(frames));
    cpu.reserve(static_cast<std::size_t>(frames));
    inputs.reserve(static_cast<std::size_t>(frames));
    std::size_t allocations = 0;
    timed->allocations = 0;
    for (int i = 0; i < frames; ++i) {
        world.restore();
        alloc_counter::start();
        const double c0 = threadCpuMicros();
        const auto t0 = Clock::now();
        m.move();
        const double us = microsSince(t0);
        cpu.push_back(threadCpuMicros() - c0);
        alloc_counter::stop();
        allocations += alloc_counter::count();
        samples.push_back(us);
        // The frame's input sample, where a recorded stage keeps its input.
        const auto s0 = Clock::now();
        Tarn_waitFrame(0);
        inputs.push_back(microsSince(s0));
    }
    // What drawing that frame asks of the rasteriser.
    world.restore();
    const double fill = drawnFill([&] { m.draw(); }, true);
    figure("fill_full_pools_screens", fill, "screens");
    figure("step_full_pools_us_p50", bench::percentile(samples, 50), "us");
    figure("step_full_pools_us_p99", bench::percentile(samples, 99), "us");
    figure("step_full_pools_us_max", bench::percentile(samples, 100), "us");
    figure("input_sample_us_p50", bench::percentile(inputs, 50), "us");
    figure("input_sample_us_p99", bench::percentile(inputs, 99), "us");
    figure("step_full_pools_cpu_us_p50", bench::percentile(cpu, 50), "us");
    figure("step_full_pools_cpu_us_p99", bench::percentile(cpu, 99), "us");
    // Outside the script's turns, which may load music and formations.
    figure("step_full_pools_allocations", static_cast<double>(allocations - timed->allocations),
           "allocations");
    figure("step_script_load_allocations", static_cast<double>(timed->allocations), "allocations");
}

// The drawing figures come from the binary linked with the real renderer.
int runDrawBench(const char* self, int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        std::printf("# draw_full_pools_ms_p50 skipped: no DISPLAY (run under Xvfb)\n");
        std::printf("# draw_calls_full_pools skipped: no DISPLAY (run under Xvfb)\n");
        return 0;
    }
    std::filesystem::path draw = std::filesystem::path(self).parent_path() / "runelle2-bench-draw";
    std::vector<char*> args;
    std::string program = draw.string();
    args.push_back(program.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execv(program.c_str(), args.data());
        std::perror(program.c_str());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 3000;
    uint64_t seed = 1;
    bool luaTurns = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--step-only") == 0) luaTurns = false;
        // The same figures with the stage not recorded, to weigh the recorder.
        if (std::strcmp(argv[i], "--no-record") == 0) replay::setRecordingEnabled(false);
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    try {
        runner::GameFolder folder("bench");
        runner::installShippedStages(folder);
        if (luaTurns) {
            runner::HeadlessRunner run(folder, seed);
            measureTitleFill(run);
            measureLuaTurns(run);
        }
        {
            runner::HeadlessRunner run(folder, seed);
            measureFullStep(run, frames, seed);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runelle2-bench: %s\n", e.what());
        return 1;
    }
    return runDrawBench(argv[0], argc, argv);
}
