// SPDX-License-Identifier: MIT
#include "tools/stagecheck/headless_runner.h"

#include "game/enemies/enemy.h"
#include "game/resources.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace runner {

namespace fs = std::filesystem;

// oldDir is captured in the initialiser list, before the body changes the working directory. That
// change comes first so that relative resource paths resolve under gameRoot.
HeadlessRunner::HeadlessRunner(const fs::path& gameRoot, uint64_t seed, const std::string& saveFile)
    : oldDir(fs::current_path()) {
    fs::current_path(gameRoot);
    headless::reset();
    GH::load();
    // Must follow GH::load(), which would otherwise put the value from game.ini back.
    if (!saveFile.empty()) GH::SAVE_DATA = saveFile;
    // What the program start leaves: every shared value 0 or empty.
    resetEnemyModule();
    // These are globals that outlive a runner, so a second one in the same process would inherit
    // the first one's values.
    difficulty = 0;
    dmg1Val = dmg2Val = dmg2Time = 0;
    ::currentScene = 0;
    frameInterval = 16;
    Tarn_init("RUNELLE DRIVE 2", GH::WIDTH, GH::HEIGHT, false);
    Tarn_setVolumeScale(GH::SE_VOLUME, GH::BGM_VOLUME);
    Tarn_seedRandom(seed);
    loadResources();
}

// The scenes go before the platform shuts down, and the global pointers are cleared so none
// dangles.
HeadlessRunner::~HeadlessRunner() {
    delete sceneTitle;
    delete sceneMain;
    sceneTitle = nullptr;
    sceneMain = nullptr;
    Tarn_quit();
    headless::setRecording(false);
    std::error_code ec;
    // The error_code form does not throw, so a vanished folder cannot end the program from a
    // destructor.
    fs::current_path(oldDir, ec);
}

// Input is sampled in the wait at the end, so what is set before this call reaches the scene in
// the following frame.
void HeadlessRunner::frame() {
    Tarn_clearScreen();
    dispatchScene();
    if (GH::DEBUG) Tarn_drawFps(280, GH::HEIGHT - 32);
    Tarn_swapBuffers();
    Tarn_waitFrame(frameInterval);
    frameCount += 1;
}

void HeadlessRunner::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void HeadlessRunner::setMouse(int x, int y) {
    headless::setMouse(x, y);
}

void HeadlessRunner::setButtons(uint8_t mouseMask) {
    headless::setMouseButtons(mouseMask);
}

// The second frame's scene sees the push; the release is sampled at its end.
void HeadlessRunner::click(int x, int y, uint8_t mouseMask) {
    setMouse(x, y);
    setButtons(mouseMask);
    frame();
    setButtons(0);
    frame();
}

SceneMain& HeadlessRunner::main() const {
    return *sceneMain;
}
SceneTitle& HeadlessRunner::title() const {
    return *sceneTitle;
}
int HeadlessRunner::currentScene() const {
    // The leading :: picks the global variable; without it the name would mean this method.
    return ::currentScene;
}

}  // namespace runner
