// SPDX-License-Identifier: MIT
// The end-of-frame step shared by both backends: wait out the frame in 1 ms
// sleeps, sample the input, handle the window events and the hotkeys, raise
// the quit request, count the frame rate. A backend supplies the library
// calls through FrameBackend and keeps nothing of this logic itself.
#pragma once

#include <cstdint>

namespace tarn {

class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    virtual uint32_t ticks() = 0;  // milliseconds of the library's tick counter
    virtual void sleepOneMs() = 0;
    virtual uint8_t mouseButtons() = 0;
    // The library's key state array and its length.
    virtual const uint8_t* keyStates(int* count) = 0;
    virtual void updateJoystick() = 0;
    virtual bool joyButton(int button) = 0;
    virtual int16_t joyAxis(int axis) = 0;  // 0 without a joystick
    // The mouse position in game pixels (the window's scale undone).
    virtual void mousePosition(int* x, int* y) = 0;
    // Drains every pending window event; true when a quit event was among them.
    virtual bool pollQuitEvent() = 0;
    // After the events: the window has the input focus and is not iconified.
    virtual bool hasInputFocus() = 0;
    virtual void iconify() = 0;
    virtual void toggleCursor() = 0;
    virtual void screenShot() = 0;
    // The wait is over: the moment to show a frame finished before it.
    virtual void frameDue() {}
};

// Milliseconds left until last + interval, in unsigned 32-bit arithmetic: a
// deadline in the past wraps to a huge value.
uint32_t remainingMs(uint32_t lastTick, int intervalMs, uint32_t now);
// The wait goes on only while 1 <= remaining <= 9999.
bool keepWaiting(uint32_t remaining);

struct FrameState {
    uint32_t lastTick = 0;
    int frameCount = 0;
    int fps = 0;
    uint32_t fpsTick = 0;
};

FrameState& frameState();
void resetFrameState();

// The whole Tarn_waitFrame step. Raises TarnQuit on a quit request.
void waitFrame(FrameBackend& backend, int intervalMs);

}  // namespace tarn
