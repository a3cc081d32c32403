// SPDX-License-Identifier: MIT
// Input queries on the state sampled by the last Tarn_waitFrame.
#include "platform/tarn_input.h"

namespace tarn {

InputState& input() {
    static InputState state;
    return state;
}

void resetInput() {
    InputState& s = input();
    for (int i = 0; i < TARN_KEY_COUNT; ++i) s.keys[i] = s.prevKeys[i] = false;
    s.mouse = s.prevMouse = 0;
    s.axisX = s.axisY = s.prevAxisX = s.prevAxisY = 0;
    setJoystick(false, 0);
}

void setJoystick(bool present, int buttonCount) {
    InputState& s = input();
    s.hasJoystick = present;
    s.joyButtonCount = present && buttonCount > 0 ? buttonCount : 0;
    s.joyButtons.assign(static_cast<size_t>(s.joyButtonCount), false);
    s.prevJoyButtons.assign(static_cast<size_t>(s.joyButtonCount), false);
}

void sampleMouse(uint8_t buttons) {
    InputState& s = input();
    s.prevMouse = s.mouse;
    s.mouse = buttons;
}

void sampleKeys(const uint8_t* keyStates, int count) {
    InputState& s = input();
    for (int i = 0; i < TARN_KEY_COUNT; ++i) {
        s.prevKeys[i] = s.keys[i];
        s.keys[i] = i < count && keyStates[i] == 1;
    }
}

void sampleJoyButton(int button, bool down) {
    InputState& s = input();
    if (button < 0 || button >= s.joyButtonCount) return;
    s.prevJoyButtons[static_cast<size_t>(button)] = s.joyButtons[static_cast<size_t>(button)];
    s.joyButtons[static_cast<size_t>(button)] = down;
}

void sampleAxes(int16_t x, int16_t y) {
    InputState& s = input();
    s.prevAxisX = s.axisX;
    s.prevAxisY = s.axisY;
    s.axisX = x;
    s.axisY = y;
}

bool joyDirHeld(int dir, int16_t x, int16_t y) {
    switch (dir) {
        case JOY_UP:
            return y < -kJoyAxisThreshold;
        case JOY_DOWN:
            return y > kJoyAxisThreshold;
        case JOY_RIGHT:
            return x > kJoyAxisThreshold;
        case JOY_LEFT:
            return x < -kJoyAxisThreshold;
        default:
            return false;
    }
}

}  // namespace tarn

uint8_t Tarn_getMousePushed() {
    const tarn::InputState& s = tarn::input();
    return static_cast<uint8_t>(s.mouse & ~s.prevMouse);
}

bool Tarn_isKeyDown(int key) {
    if (key < 0 || key >= TARN_KEY_COUNT) return false;
    return tarn::input().keys[key];
}

bool Tarn_isKeyPushed(int key) {
    if (key < 0 || key >= TARN_KEY_COUNT) return false;
    const tarn::InputState& s = tarn::input();
    return s.keys[key] && !s.prevKeys[key];
}

bool Tarn_isJoyButtonPushed(int button) {
    const tarn::InputState& s = tarn::input();
    if (!s.hasJoystick || button < 0 || button >= s.joyButtonCount) return false;
    size_t i = static_cast<size_t>(button);
    return s.joyButtons[i] && !s.prevJoyButtons[i];
}

bool Tarn_isJoyDirDown(int dir) {
    const tarn::InputState& s = tarn::input();
    if (!s.hasJoystick) return false;
    return tarn::joyDirHeld(dir, s.axisX, s.axisY);
}

bool Tarn_isJoyDirPushed(int dir) {
    const tarn::InputState& s = tarn::input();
    if (!s.hasJoystick) return false;
    return tarn::joyDirHeld(dir, s.axisX, s.axisY) &&
           !tarn::joyDirHeld(dir, s.prevAxisX, s.prevAxisY);
}
