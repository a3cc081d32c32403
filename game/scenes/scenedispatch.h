// SPDX-License-Identifier: MIT
// Which scene runs: the title or the gameplay scene, both made once for the
// whole run, and the switches between them.
#pragma once

class SceneTitle;
class SceneMain;

// 0 = the title scene is current, 1 = the gameplay scene.
extern int currentScene;
// Both scenes are created once by loadResources() and live for the whole run.
extern SceneTitle* sceneTitle;
extern SceneMain* sceneMain;
// Milliseconds per frame; the gameplay scene slows it to 66 for its slowed
// phase and sets it back to 16.
extern int frameInterval;

// One frame of the current scene: move() then draw().
void dispatchScene();
// Scene switches: the new scene is started at once, the next frame's dispatch
// runs it.
void goToGame();
void goToTitle();
// The player left the game: another window took the input focus, the window
// was iconified or the page was hidden. The gameplay scene pauses
// (SceneMain::focusLost); the title does not mind.
void sceneFocusLost();
