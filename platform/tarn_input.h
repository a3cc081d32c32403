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
    int16_t axisX = 0, axisY = 0;
    int16_t prevAxisX = 0, prevAxisY = 0;
    // A replay's sample in place of the devices' game buttons and pointer.
    bool injecting = false;
    TarnInputSample injected;
    uint16_t prevInjectedButtons = 0;
    TarnInputTap tap = nullptr;
};

InputState& input();

// All released, no joystick.
void resetInput();
// Opens the joystick slots: count buttons, all released (0 = no joystick).
void setJoystick(bool present, int buttonCount);

// One sample, in the order the frame step takes it: each call moves the
// current value to the previous one first.
void sampleMouse(uint8_t buttons);
void sampleKeys(const uint8_t* keyStates, int count);  // a state of 1 means down
void sampleJoyButton(int button, bool down);
void sampleAxes(int16_t x, int16_t y);

// The game buttons held in the devices' last sample (TARN_SAMPLE_* bits).
uint16_t sampledButtons();
uint16_t sampledButtonsBefore();
// Hands the last sample to the input tap, if there is one.
void runInputTap();
// The injected pointer, when a replay drives the game.
bool injectedPointer(int* x, int* y);

// Whether direction dir holds for the given axis values.
bool joyDirHeld(int dir, int16_t x, int16_t y);

}  // namespace tarn
