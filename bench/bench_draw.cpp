// SPDX-License-Identifier: MIT
// runelle2-bench-draw: the drawing figures, with the real SDL / OpenGL
// renderer. It needs a display and starts none itself: run it under Xvfb
// (with Mesa's software renderer, LP_NUM_THREADS=2 as on the target).
//
// Without options it draws the busiest frame (bench/full_world.h) with the
// batched path and then with the immediate path it replaced:
//   draw_full_pools_ms_p50        clear, draw and glFinish of that frame
//   draw_full_pools_cpu_ms_p50    CPU time of the process for the same (the
//                                 software renderer's threads included)
//   draw_full_pools_issue_cpu_ms_p50  CPU time of the game's thread issuing
//                                 the frame's drawing, up to glFinish
//   swap_full_pools_ms_p50        the buffer swap after it
//   draw_calls_full_pools         OpenGL draw calls of the frame
//   draw_fill_full_pools_screens  screens' worth of pixels the batched
//                                 polygons of that frame cover (after the
//                                 cells are cut and off-screen quads dropped)
//   ..._immediate_...             the same with every shape drawn at once
//
// --loop KIND SECONDS runs the real frame loop (clear, move, draw, swap,
// frame wait) for that long and prints the process's CPU use, its peak
// memory and the distribution of the intervals between presented frames.
// KIND: empty (clear and swap only), title, stage (the HELL stage played by
// a simple pointer bot through the real input sampling), full (the busiest
// frame, restored before every frame). --immediate selects the immediate
// path for the loop.
#include <GL/gl.h>
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/full_world.h"
#include "game/enemies/enemy.h"
#include "game/objects/player.h"
#include "game/resources.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/sdl/sdl_hooks.h"
#include "platform/tarn2.h"
#include "platform/tarn_frame.h"
#include "settings/sysinfo.h"

namespace fs = std::filesystem;

namespace {

double wallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void figure(const std::string& name, double value, const char* unit) {
    std::printf("%s %.3f %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

// A private working folder: the built resource tree linked in, and room for
// the save file and run.log the game writes.
fs::path makeFolder() {
    fs::path dir = fs::temp_directory_path() / ("runelle_benchdraw_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_symlink(fs::path(RUNELLE_GAME_DIR) / "resource", dir / "resource");
    return dir;
}

void startStage(int level) {
    difficulty = level;
    goToGame();
    // Through the intro without drawing.
    for (int i = 0; i < 600 && sceneMain->state != SceneMain::Play; ++i) sceneMain->move();
}

void measureFullFrame(int frames, bool immediate) {
    tarn_sdl::setImmediateDrawing(immediate);
    const std::string suffix = immediate ? "_immediate" : "";
    bench::WorldSnapshot world;
    world.save();
    std::vector<double> wall, cpu, issue, swap;
    long calls = 0;
    double fill = 0;
    for (int i = 0; i < frames + 10; ++i) {
        world.restore();
        const double w0 = wallMs();
        const double c0 = cpuMs();
        const double t0 = threadCpuMs();
        const long d0 = tarn_sdl::drawCallCount();
        const double f0 = tarn_sdl::filledPixelCount();
        Tarn_clearScreen();
        sceneMain->draw();
        tarn_sdl::flushDrawing();
        // The game's own thread is done here; the rasteriser's threads go on.
        const double t1 = threadCpuMs();
        glFinish();
        const double w1 = wallMs();
        const double c1 = cpuMs();
        calls = tarn_sdl::drawCallCount() - d0;
        fill =
            (tarn_sdl::filledPixelCount() - f0) / (Tarn_getScreenWidth() * Tarn_getScreenHeight());
        Tarn_swapBuffers();
        const double w2 = wallMs();
        if (i < 10) continue;  // warm-up
        wall.push_back(w1 - w0);
        cpu.push_back(c1 - c0);
        issue.push_back(t1 - t0);
        swap.push_back(w2 - w1);
    }
    figure("draw_full_pools" + suffix + "_ms_p50", bench::percentile(wall, 50), "ms");
    figure("draw_full_pools" + suffix + "_ms_p99", bench::percentile(wall, 99), "ms");
    figure("draw_full_pools" + suffix + "_cpu_ms_p50", bench::percentile(cpu, 50), "ms");
    figure("draw_full_pools" + suffix + "_issue_cpu_ms_p50", bench::percentile(issue, 50), "ms");
    figure("swap_full_pools" + suffix + "_ms_p50", bench::percentile(swap, 50), "ms");
    figure("draw_calls_full_pools" + suffix, static_cast<double>(calls), "calls");
    if (!immediate) figure("draw_fill_full_pools_screens", fill, "screens");
    world.restore();
}

// ---- the frame loop with a pointer bot -------------------------------------

// The real frame step (tarn::waitFrame on SDL's clock, keyboard and events);
// only the mouse buttons come from the bot, and the pointer is moved with
// SDL_WarpMouse so that SDL's own motion handling places it.
class BotFrame : public tarn::FrameBackend {
public:
    uint8_t buttons = 0;
    uint32_t ticks() override { return SDL_GetTicks(); }
    void sleepOneMs() override { SDL_Delay(1); }
    uint8_t mouseButtons() override { return buttons; }
    const uint8_t* keyStates(int* count) override { return SDL_GetKeyState(count); }
    void updateJoystick() override {}
    bool joyButton(int) override { return false; }
    int16_t joyAxis(int) override { return 0; }
    // The bench's window is unscaled: window pixels are game pixels.
    void mousePosition(int* x, int* y) override {
        int wx = 0;
        int wy = 0;
        SDL_GetMouseState(&wx, &wy);
        *x = wx;
        *y = wy;
    }
    bool hasInputFocus() override { return true; }
    bool pollQuitEvent() override {
        bool quit = false;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        return quit;
    }
    void iconify() override {}
    void toggleCursor() override {}
    void screenShot() override {}
};

// Fires at the enemy nearest to the middle of the screen every few frames
// and warps onto knocked enemies as they slow down, which starts chains and
// fills the screen with reflections: a busy stage, not a good player.
class PointerBot {
public:
    void step(int frame, BotFrame& input) {
        input.buttons = 0;
        if (pressNext != 0) {
            input.buttons = static_cast<uint8_t>(pressNext);
            pressNext = 0;
            return;
        }
        const Enemy* target = nullptr;
        const Enemy* blown = nullptr;
        float best = 1e9f;
        for (Enemy& e : *enemyManager) {
            if (!e.exists) continue;
            if (e.isBlown() && std::hypot(e.vx, e.vy) < 3) blown = &e;
            if (!e.isActive()) continue;
            const float d = std::hypot(e.x - 320, e.y - 200);
            if (d < best) {
                best = d;
                target = &e;
            }
        }
        const Enemy* spot = blown != nullptr ? blown : target;
        if (spot == nullptr || frame % 6 != 0) return;
        const int x = std::clamp(static_cast<int>(spot->x), 0, GH::WIDTH - 1);
        const int y = std::clamp(static_cast<int>(spot->y), 0, GH::HEIGHT - 1);
        SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
        // Pressed once the pointer has been sampled there.
        pressNext = blown != nullptr ? TARN_MOUSE_RIGHT : TARN_MOUSE_LEFT;
    }

private:
    int pressNext = 0;
};

bool verbose = false;

int runLoop(const std::string& kind, double seconds) {
    bench::WorldSnapshot world;
    if (kind == "stage") startStage(3);  // HELL
    if (kind == "full") {
        startStage(1);
        bench::fillPools(7);
        world.save();
    }
    BotFrame input;
    PointerBot bot;
    std::vector<double> intervals;
    intervals.reserve(static_cast<std::size_t>(seconds * 70) + 16);
    const double w0 = wallMs();
    const double c0 = cpuMs();
    const double t0 = threadCpuMs();
    double lastSwap = -1;
    int frame = 0;
    try {
        while (wallMs() - w0 < seconds * 1000) {
            const double f0 = wallMs();
            Tarn_clearScreen();
            if (kind == "full") world.restore();
            if (kind != "empty") dispatchScene();
            const double f1 = wallMs();
            Tarn_swapBuffers();
            const double now = wallMs();
            if (verbose && now - f0 > 25) {
                std::fprintf(stderr,
                             "frame %d: %.1f ms (scene %.1f, swap %.1f), scene %d state %d\n",
                             frame, now - f0, f1 - f0, now - f1, currentScene,
                             currentScene == 1 ? sceneMain->state : -1);
            }
            if (lastSwap >= 0) intervals.push_back(now - lastSwap);
            lastSwap = now;
            if (kind == "stage") bot.step(frame, input);
            tarn::waitFrame(input, frameInterval);
            frame += 1;
        }
    } catch (const TarnError& e) {
        std::fprintf(stderr, "runelle2-bench-draw: %s\n", e.what());
    }
    const double wall = wallMs() - w0;
    const double cpu = cpuMs() - c0;
    const double mainCpu = threadCpuMs() - t0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const std::string name = "loop_" + kind;
    figure(name + "_seconds", wall / 1000, "s");
    figure(name + "_frames", frame, "frames");
    figure(name + "_cpu_percent", 100 * cpu / wall, "%");
    // The game's own thread; the rest is the software renderer's threads.
    figure(name + "_main_thread_cpu_percent", 100 * mainCpu / wall, "%");
    figure(name + "_frame_interval_ms_p50", bench::percentile(intervals, 50), "ms");
    figure(name + "_frame_interval_ms_p99", bench::percentile(intervals, 99), "ms");
    figure(name + "_frame_interval_ms_max", bench::percentile(intervals, 100), "ms");
    figure(name + "_peak_rss_kb", static_cast<double>(usage.ru_maxrss), "kB");
    if (kind == "stage") {
        figure(name + "_enemies_at_end", enemyManager->count(), "enemies");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 200;
    bool immediate = false;
    std::string loop;
    double seconds = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--immediate") == 0) immediate = true;
        if (std::strcmp(argv[i], "--verbose") == 0) verbose = true;
        if (std::strcmp(argv[i], "--loop") == 0 && i + 2 < argc) {
            loop = argv[++i];
            seconds = std::atof(argv[++i]);
        }
    }
    const fs::path dir = makeFolder();
    fs::current_path(dir);
    int status = 0;
    try {
        GH::load();
        Tarn_init("RUNELLE DRIVE 2", GH::WIDTH, GH::HEIGHT, false);
        loadResources();
        if (!loop.empty()) {
            tarn_sdl::setImmediateDrawing(immediate);
            status = runLoop(loop, seconds);
        } else {
            startStage(1);
            bench::fillPools(7);
            if (!bench::poolsFull()) std::fprintf(stderr, "runelle2-bench-draw: pools not full\n");
            measureFullFrame(frames, false);
            measureFullFrame(frames, true);
        }
        Tarn_quit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runelle2-bench-draw: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(dir, ec);
    return status;
}
