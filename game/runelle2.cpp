// SPDX-License-Identifier: MIT
// Program entry and the frame loop: settings first (a bad game.ini ends the
// program before any window opens), then the platform, the resources and
// one frame after another until an error - the quit request is one - ends
// the run.
#include "game/runelle2.h"

#include <csignal>
#include <cstdio>
#include <exception>

#include "game/replay/replay.h"
#include "game/resources.h"
#include "game/scenes/optionsscreen.h"
#include "game/scenes/savedata.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "platform/tarn2.h"
#include "settings/playeroptions.h"
#include "settings/sysinfo.h"

namespace {

// Runs Tarn_quit however the run ends, after the handler has logged. The
// scenes, made once for the whole run, go with it, so that a program that
// runs the game more than once (the entry tests) gets a fresh set each time.
struct PlatformShutdown {
    ~PlatformShutdown() {
        delete sceneTitle;
        delete sceneMain;
        sceneTitle = nullptr;
        sceneMain = nullptr;
        Tarn_quit();
    }
};

[[noreturn]] void runFrames() {
    for (;;) {
        // Fast-forward through a watched replay: the steps in between are
        // drawn too (drawing draws random numbers) but never shown.
        for (int step = replay::stepsPerFrame(); step > 1; --step) {
            Tarn_clearScreen();
            dispatchScene();
            Tarn_waitFrame(0);
        }
        Tarn_clearScreen();
        dispatchScene();
        if (GH::DEBUG) Tarn_drawFps(280, GH::HEIGHT - 32);
        Tarn_swapBuffers();
        Tarn_waitFrame(frameInterval);
    }
}

}  // namespace

int runelle2Main(int argc, char** argv, void (*beforeFirstFrame)()) {
    (void)argv;
    // A closed standard output (the game piped into a program that quit)
    // must not kill the game: its writes there just fail.
    std::signal(SIGPIPE, SIG_IGN);
    PlayerOptions options;
    try {
        GH::load();
        // The player's own options, after game.ini; a damaged file is set
        // aside and game.ini's stand.
        options = loadPlayerOptions(optionsFilePath());
    } catch (const std::exception& e) {
        std::fputs("Error: ", stdout);
        std::fputs(e.what(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return 1;
    }

    // Any argument at all, whatever it says, asks for full screen (for this
    // run: the options keep the player's choice).
    const bool fullScreen = options.fullScreen || argc > 1;
    playerOptions() = options;
    // A platform that never started (no display, no OpenGL) is a failure to
    // run at all: its reason is logged as any error's, the status is 1.
    bool started = false;
    PlatformShutdown shutdown;
    try {
        // The files load on a worker while the window and OpenGL start.
        preloadResources();
        Tarn_setStartWindowScale(options.windowScale);
        Tarn_setPictureMode(pictureModeOf(options.picture));
        Tarn_init("RUNELLE DRIVE 2", GH::WIDTH, GH::HEIGHT, fullScreen);
        started = true;
        applyPlayerOptions(options);
        loadResources();
        if (beforeFirstFrame != nullptr) beforeFirstFrame();
        runFrames();
    } catch (const TarnError& e) {
        Tarn_logException(e);
    } catch (const std::exception& e) {
        // Not raised by the game itself (out of memory and the like), but it
        // must still be logged and shut the platform down cleanly.
        Tarn_logException(TarnError(e.what()));
    }
    return started ? 0 : 1;
}
