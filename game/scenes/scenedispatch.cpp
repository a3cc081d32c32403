// SPDX-License-Identifier: MIT
#include "game/scenes/scenedispatch.h"

#include "game/replay/replay.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"

// Passes every frame to the scene that currentScene names, and changes scene by setting that
// number before starting the new one.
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
    // Asked before endStage(), so the answer is about the stage being left; it is used after the
    // title has started.
    const bool watched = replay::watching();
    replay::endStage();
    currentScene = 0;
    sceneTitle->start();
    // Back from a watched replay: straight to the menu it was chosen on.
    if (watched) sceneTitle->state = SceneTitle::Menu;
}

void sceneFocusLost() {
    if (currentScene == 1) sceneMain->focusLost();
}
