// SPDX-License-Identifier: MIT
// The sampled input state behind the Tarn_* input queries. Both backends
// fill it at the end of every frame (Tarn_waitFrame); the queries only read
// it, so the pushed/held rules are the same for the game and the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/tarn2.h"

namespace tarn {

// An axis beyond about 80 % of its travel counts as a held direction.
constexpr int kJoyAxisThreshold = 26214;

// The stick moves the pointer like a mouse: nothing inside the dead zone,
// kStickFineSpeed pixels per frame just outside it (slow enough to aim a
// pixel at a time, fast enough to be felt at once), then a speed growing
// with the square of the deflection up to a top that rises from
// kStickStartSpeed to kStickTopSpeed pixels per frame over kStickRampFrames
// frames of holding (a flick moves a little, a held stick crosses the
// 640-pixel screen in under a second).
constexpr int kStickDeadZone = 8000;
constexpr float kStickFineSpeed = 1.0f;
constexpr float kStickStartSpeed = 4.0f;
constexpr float kStickTopSpeed = 16.0f;
constexpr int kStickRampFrames = 30;
constexpr int kNoMouse = -0x7fffffff;

enum JoyDir { JOY_UP = 0, JOY_DOWN = 1, JOY_RIGHT = 2, JOY_LEFT = 3 };

struct InputState {
    bool keys[TARN_KEY_COUNT] = {};
    bool prevKeys[TARN_KEY_COUNT] = {};
    uint8_t mouse = 0;
    uint8_t prevMouse = 0;
    bool hasJoystick = false;
    int joyButtonCount = 0;
    // Sized once when the joystick is opened; never resized per frame.
    std::vector<bool> joyButtons;
    std::vector<bool> prevJoyButtons;
    // Presses and releases the window events carried since the last sample:
    // a button that went down and up again between two samples still counts
    // as pushed for one frame (and up and down again as released).
    uint8_t mousePressed = 0;
    uint8_t mouseReleased = 0;
    bool keyPressed[TARN_KEY_COUNT] = {};
    bool keyReleased[TARN_KEY_COUNT] = {};
    std::vector<bool> joyPressed;
    std::vector<bool> joyReleased;
    int16_t axisX = 0, axisY = 0;
    int16_t prevAxisX = 0, prevAxisY = 0;
    // The pointer the game reads (Tarn_getMouseX/Y): the mouse, or where the
    // stick has pushed it since the mouse last moved. Game pixels.
    float pointerX = 0, pointerY = 0;
    int lastMouseX = kNoMouse, lastMouseY = kNoMouse;  // the mouse at the last sample
    int stickFrames = 0;                               // frames the stick has been out of rest
    int pointerW = 640, pointerH = 480;                // the stick keeps the pointer inside
    // The window had no input focus or was iconified at the last sample.
    bool focusLost = false;
    // A replay's sample in place of the devices' game buttons and pointer.
    bool injecting = false;
    TarnInputSample injected;
    uint16_t prevInjectedButtons = 0;
    TarnInputTap tap = nullptr;
    // Which key and pad button each game button reads (platform/tarn_bindings.h).
    TarnBindings bindings;
};

InputState& input();

// All released, no joystick.
void resetInput();
// Opens the joystick slots: count buttons, all released (0 = no joystick).
void setJoystick(bool present, int buttonCount);

// A press (down) or release of a mouse button (1 left, 2 middle, 3 right),
// a key or a joystick button that an event carried; the next sample takes
// it into account, then forgets it.
void latchMouseButton(int button, bool down);
void latchKey(int key, bool down);
void latchJoyButton(int button, bool down);
// The sampled state of one button: the device's state, unless an event
// since the last sample pressed it while it was up (down for this frame) or
// released it while it was down (up for this frame).
bool latchedState(bool before, bool now, bool pressed, bool released);

// One sample, in the order the frame step takes it: each call moves the
// current value to the previous one first.
void sampleMouse(uint8_t buttons);
void sampleKeys(const uint8_t* keyStates, int count);  // a state of 1 means down
void sampleJoyButton(int button, bool down);
void sampleAxes(int16_t x, int16_t y);

// The pointer after one frame: follows the mouse (game pixels) when it
// moved since the last sample, then the stick's displacement, kept inside
// the bounds. Called after sampleAxes.
void samplePointer(int mouseX, int mouseY);
// The stick's displacement in pixels for one frame, held for heldFrames.
void stickStep(int16_t x, int16_t y, int heldFrames, float& dx, float& dy);
// The pointer now: the mouse when it moved since the last sample (so a
// mouse is read as live as before), else the sampled pointer.
void currentPointer(int mouseX, int mouseY, int& x, int& y);
void setPointerBounds(int width, int height);
// The pointer stands at (x, y) and the mouse is taken to be there too (a new
// video mode moved the mouse onto the same game pixel).
void pinPointer(int x, int y);
void sampleFocus(bool hasFocus);
// The game buttons held in the devices' last sample (TARN_SAMPLE_* bits).
uint16_t sampledButtons();
uint16_t sampledButtonsBefore();
// Game button n (0..2) pushed on the keyboard, or on the pad, in the last
// sample: its bit against the sample before, read from the replay when one
// is injected, so that the game reads exactly what a replay records.
bool gameKeyPushed(int n);
bool gamePadPushed(int n);
// Hands the last sample to the input tap, if there is one.
void runInputTap();
// The injected pointer, when a replay drives the game.
bool injectedPointer(int* x, int* y);

// Whether direction dir holds for the given axis values.
bool joyDirHeld(int dir, int16_t x, int16_t y);

}  // namespace tarn
