// SPDX-License-Identifier: MIT
// Frame pacing, sampling order, hotkeys and the frame-rate counter.
#include "platform/tarn_frame.h"

#include "platform/tarn2.h"
#include "platform/tarn_input.h"
#include "platform/tarn_quit.h"

namespace tarn {

uint32_t remainingMs(uint32_t lastTick, int intervalMs, uint32_t now) {
    return lastTick + static_cast<uint32_t>(intervalMs) - now;
}

bool keepWaiting(uint32_t remaining) {
    return remaining >= 1 && remaining <= 9999;
}

FrameState& frameState() {
    static FrameState state;
    return state;
}

void resetFrameState() {
    frameState() = FrameState{};
}

void waitFrame(FrameBackend& backend, int intervalMs) {
    FrameState& f = frameState();
    if (f.lastTick == 0) f.lastTick = backend.ticks();

    // Short sleeps so the frame starts within about a millisecond of its
    // deadline; a deadline too far ahead (or a wrapped one) means no wait.
    uint32_t now = backend.ticks();
    while (keepWaiting(remainingMs(f.lastTick, intervalMs, now))) {
        backend.sleepOneMs();
        now = backend.ticks();
    }
    // Counted from when the wait ended: a late frame is not made up later.
    f.lastTick = now;
    backend.frameDue();

    sampleMouse(backend.mouseButtons());
    int keyCount = 0;
    const uint8_t* keys = backend.keyStates(&keyCount);
    sampleKeys(keys, keyCount);

    backend.updateJoystick();
    const InputState& in = input();
    for (int i = 0; i < in.joyButtonCount; ++i) sampleJoyButton(i, backend.joyButton(i));
    sampleAxes(backend.joyAxis(0), backend.joyAxis(1));
    int mouseX = 0;
    int mouseY = 0;
    backend.mousePosition(&mouseX, &mouseY);
    samplePointer(mouseX, mouseY);

    bool quit = backend.pollQuitEvent();
    sampleFocus(backend.hasInputFocus());

    if (Tarn_isKeyPushed(TARN_KEY_F5)) backend.iconify();
    if (Tarn_isKeyPushed(TARN_KEY_F10)) backend.toggleCursor();
    if (Tarn_isKeyPushed(TARN_KEY_F12)) backend.screenShot();
    // Held, not only pushed: keeping Escape down always ends the program.
    if (Tarn_isKeyDown(TARN_KEY_ESCAPE)) quit = true;
    if (quitSignalled()) quit = true;
    runInputTap();

    if (quit) throw TarnQuit();

    f.frameCount += 1;
    if (f.fpsTick / 1000 != now / 1000) {
        f.fps = f.frameCount;
        f.frameCount = 0;
        f.fpsTick = now;
    }
}

}  // namespace tarn

int Tarn_getFps() {
    return tarn::frameState().fps;
}
