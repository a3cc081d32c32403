// Program entry and the frame loop: settings first (a bad game.ini ends the
// program before any window opens), then the platform, the resources and
// one frame after another until an error - the quit request is one - ends
// the run.
#include "game/runelle2.h"

#include <cstdio>
#include <exception>

#include "game/resources.h"
#include "game/scenemain.h"
#include "game/scenetitle.h"
#include "platform/tarn2.h"
#include "platform/tarn_text.h"
#include "settings/sysinfo.h"

int currentScene = 0;
SceneTitle* sceneTitle = nullptr;
SceneMain* sceneMain = nullptr;
int frameInterval = 16;

void dispatchScene() {
    if (currentScene == 0) {
        sceneTitle->move();
        sceneTitle->draw();
    } else {
        sceneMain->move();
        sceneMain->draw();
    }
}

void goToGame() {
    currentScene = 1;
    sceneMain->start();
}

void goToTitle() {
    currentScene = 0;
    sceneTitle->start();
}

bool isButton1Pushed() {
    return Tarn_isKeyPushed(TARN_KEY_Z) || Tarn_isJoyButtonPushed(0) ||
           (Tarn_getMousePushed() & TARN_MOUSE_LEFT) != 0;
}

bool isButton2Pushed() {
    return Tarn_isKeyPushed(TARN_KEY_X) || Tarn_isJoyButtonPushed(1) ||
           (Tarn_getMousePushed() & TARN_MOUSE_RIGHT) != 0;
}

bool isButton3Pushed() {
    return Tarn_isKeyPushed(TARN_KEY_C) || Tarn_isJoyButtonPushed(2) ||
           (Tarn_getMousePushed() & TARN_MOUSE_MIDDLE) != 0;
}

void drawNumberText(const std::string& text, int x, int y, int r, int g, int b, int a) {
    tarn::layoutNumberText(text.c_str(), x, [&](int glyph, int cx) {
        Tarn_drawTextureCenter("font2", static_cast<float>(cx), static_cast<float>(y),
                               tarn::kDigitCellW * glyph, 0, tarn::kDigitCellW, tarn::kDigitCellH,
                               1, 1, 0, r, g, b, a);
    });
}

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
        Tarn_clearScreen();
        dispatchScene();
        if (GH::DEBUG) Tarn_drawFps(280, GH::HEIGHT - 32);
        Tarn_swapBuffers();
        Tarn_waitFrame(frameInterval);
    }
}

}  // namespace

int runelle2Main(int argc, char** argv) {
    (void)argv;
    try {
        GH::load();
    } catch (const std::exception& e) {
        std::fputs("Error: ", stdout);
        std::fputs(e.what(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return 1;
    }

    // Any argument at all, whatever it says, asks for full screen.
    const bool fullScreen = argc > 1;
    PlatformShutdown shutdown;
    try {
        Tarn_init("RUNELLE DRIVE 2", GH::WIDTH, GH::HEIGHT, fullScreen);
        loadResources();
        runFrames();
    } catch (const TarnError& e) {
        Tarn_logException(e);
    } catch (const std::exception& e) {
        // Not raised by the game itself (out of memory and the like), but it
        // must still be logged and shut the platform down cleanly.
        Tarn_logException(TarnError(e.what()));
    }
    return 0;
}
