// SPDX-License-Identifier: MIT
// Input queries on the state sampled by the last Tarn_waitFrame.
#include "platform/tarn_input.h"

namespace tarn {

namespace {

// The game buttons of the sample before the devices' last one.
uint16_t sampledButtonsBefore(const InputState& s) {
    uint16_t b =
        s.prevMouse & (TARN_SAMPLE_MOUSE_LEFT | TARN_SAMPLE_MOUSE_MIDDLE | TARN_SAMPLE_MOUSE_RIGHT);
    if (s.prevKeys[TARN_KEY_Z]) b |= TARN_SAMPLE_KEY_Z;
    if (s.prevKeys[TARN_KEY_X]) b |= TARN_SAMPLE_KEY_X;
    if (s.prevKeys[TARN_KEY_C]) b |= TARN_SAMPLE_KEY_C;
    for (int i = 0; i < 3 && i < s.joyButtonCount; ++i) {
        if (s.prevJoyButtons[static_cast<size_t>(i)]) {
            b |= static_cast<uint16_t>(TARN_SAMPLE_JOY_0 << i);
        }
    }
    return b;
}

// The key's game-button bit, 0 for any other key.
uint16_t keyBit(int key) {
    switch (key) {
        case TARN_KEY_Z:
            return TARN_SAMPLE_KEY_Z;
        case TARN_KEY_X:
            return TARN_SAMPLE_KEY_X;
        case TARN_KEY_C:
            return TARN_SAMPLE_KEY_C;
        default:
            return 0;
    }
}

}  // namespace

InputState& input() {
    static InputState state;
    return state;
}

void resetInput() {
    InputState& s = input();
    for (int i = 0; i < TARN_KEY_COUNT; ++i) s.keys[i] = s.prevKeys[i] = false;
    s.mouse = s.prevMouse = 0;
    s.axisX = s.axisY = s.prevAxisX = s.prevAxisY = 0;
    s.injecting = false;
    s.tap = nullptr;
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

uint16_t sampledButtons() {
    const InputState& s = input();
    uint16_t b =
        s.mouse & (TARN_SAMPLE_MOUSE_LEFT | TARN_SAMPLE_MOUSE_MIDDLE | TARN_SAMPLE_MOUSE_RIGHT);
    if (s.keys[TARN_KEY_Z]) b |= TARN_SAMPLE_KEY_Z;
    if (s.keys[TARN_KEY_X]) b |= TARN_SAMPLE_KEY_X;
    if (s.keys[TARN_KEY_C]) b |= TARN_SAMPLE_KEY_C;
    for (int i = 0; i < 3 && i < s.joyButtonCount; ++i) {
        if (s.joyButtons[static_cast<size_t>(i)])
            b |= static_cast<uint16_t>(TARN_SAMPLE_JOY_0 << i);
    }
    return b;
}

void runInputTap() {
    InputState& s = input();
    if (s.tap == nullptr) return;
    TarnInputSample sample;
    sample.buttons = sampledButtons();
    if (s.tap(sample)) {
        s.prevInjectedButtons = s.injecting ? s.injected.buttons : sampledButtonsBefore(s);
        s.injected = sample;
        s.injected.buttons &= TARN_SAMPLE_ALL;
        s.injecting = true;
    } else {
        s.injecting = false;
    }
}

uint16_t sampledButtonsBefore() {
    return sampledButtonsBefore(input());
}

bool injectedPointer(int* x, int* y) {
    const InputState& s = input();
    if (!s.injecting) return false;
    *x = s.injected.x;
    *y = s.injected.y;
    return true;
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
    if (s.injecting) return static_cast<uint8_t>(s.injected.buttons & ~s.prevInjectedButtons & 7);
    return static_cast<uint8_t>(s.mouse & ~s.prevMouse);
}

bool Tarn_isKeyDown(int key) {
    if (key < 0 || key >= TARN_KEY_COUNT) return false;
    const tarn::InputState& s = tarn::input();
    const uint16_t bit = tarn::keyBit(key);
    if (s.injecting && bit != 0) return (s.injected.buttons & bit) != 0;
    return s.keys[key];
}

bool Tarn_isKeyPushed(int key) {
    if (key < 0 || key >= TARN_KEY_COUNT) return false;
    const tarn::InputState& s = tarn::input();
    const uint16_t bit = tarn::keyBit(key);
    if (s.injecting && bit != 0) {
        return (s.injected.buttons & bit) != 0 && (s.prevInjectedButtons & bit) == 0;
    }
    return s.keys[key] && !s.prevKeys[key];
}

bool Tarn_isJoyButtonPushed(int button) {
    const tarn::InputState& s = tarn::input();
    if (s.injecting && button >= 0 && button < 3) {
        const uint16_t bit = static_cast<uint16_t>(TARN_SAMPLE_JOY_0 << button);
        return (s.injected.buttons & bit) != 0 && (s.prevInjectedButtons & bit) == 0;
    }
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

void Tarn_setInputTap(TarnInputTap tap) {
    tarn::input().tap = tap;
}

void Tarn_injectInput(const TarnInputSample& sample, uint16_t previousButtons) {
    tarn::InputState& s = tarn::input();
    s.injected = sample;
    s.injected.buttons &= TARN_SAMPLE_ALL;
    s.prevInjectedButtons = previousButtons & TARN_SAMPLE_ALL;
    s.injecting = true;
}

void Tarn_stopInjecting() {
    tarn::input().injecting = false;
}
