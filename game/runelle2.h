// The game unit: program entry, the endless frame loop and the dispatch to
// the current scene, the three game buttons and the digit font.
#pragma once

#include <string>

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

// The game buttons: key z / x / c, joystick button 0 / 1 / 2, mouse left /
// right / middle, pushed in the last sample.
bool isButton1Pushed();
bool isButton2Pushed();
bool isButton3Pushed();

// Draws text with the digit font "font2" ("0123456789:", 12 x 15 cells);
// (x, y) is the centre of the first glyph, each next glyph 12 pixels right.
void drawNumberText(const std::string& text, int x, int y, int r, int g, int b, int a);

// The whole program: settings, platform, resources and the frame loop.
// Returns the process exit status.
int runelle2Main(int argc, char** argv);
