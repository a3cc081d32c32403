// SPDX-License-Identifier: MIT
// Input queries on the state sampled by the last Tarn_waitFrame.
#include "platform/tarn_input.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

bool keyHeld(const bool* keys, int key) {
    // The range test comes first, so a binding outside the key table reads as not held instead of
    // indexing past the array.
    return key >= 0 && key < TARN_KEY_COUNT && keys[key];
}

bool padHeld(const std::vector<bool>& buttons, int button) {
    return button >= 0 && static_cast<size_t>(button) < buttons.size() &&
           buttons[static_cast<size_t>(button)];
}

// The action's game button: the pause works as the third.
int buttonOfAction(int action) {
    return action < TARN_ACTION_PAUSE ? action : TARN_ACTION_BUTTON3;
}

// The game buttons held in one sample of the devices, through the bindings.
uint16_t heldButtons(const InputState& s, uint8_t mouse, const bool* keys,
                     const std::vector<bool>& pad) {
    // Only the three game buttons pass; other mouse bits, such as the wheel's, must not mix with
    // the key and pad bits added below.
    uint16_t b =
        mouse & (TARN_SAMPLE_MOUSE_LEFT | TARN_SAMPLE_MOUSE_MIDDLE | TARN_SAMPLE_MOUSE_RIGHT);
    for (int a = 0; a < TARN_ACTION_COUNT; ++a) {
        const int n = buttonOfAction(a);
        // Bits are combined with OR, so two actions that share a game button hold it when either
        // input is down: pause and the third button set the same bit.
        if (keyHeld(keys, s.bindings.keys[a])) b |= static_cast<uint16_t>(TARN_SAMPLE_KEY_Z << n);
        if (padHeld(pad, s.bindings.pads[a])) b |= static_cast<uint16_t>(TARN_SAMPLE_JOY_0 << n);
    }
    return b;
}

// The game buttons of the sample before the devices' last one.
uint16_t sampledButtonsBefore(const InputState& s) {
    // The current bindings are applied to the older sample too, so rebinding to a key that was
    // already down does not look like a push.
    return heldButtons(s, s.prevMouse, s.prevKeys, s.prevJoyButtons);
}

// The key's game-button bit, 0 for a key bound to none.
uint16_t keyBit(int key) {
    const TarnBindings& b = input().bindings;
    // The first matching action wins, so a key bound to several actions reports the bit of the
    // lowest one.
    for (int a = 0; a < TARN_ACTION_COUNT; ++a)
        if (b.keys[a] == key) return static_cast<uint16_t>(TARN_SAMPLE_KEY_Z << buttonOfAction(a));
    return 0;
}

// The pad button's game-button bit, 0 for a button bound to none.
uint16_t padBit(int button) {
    const TarnBindings& b = input().bindings;
    for (int a = 0; a < TARN_ACTION_COUNT; ++a)
        if (b.pads[a] == button)
            return static_cast<uint16_t>(TARN_SAMPLE_JOY_0 << buttonOfAction(a));
    return 0;
}

// Bit pushed: held in the game's sample now and not in the one before.
bool bitPushed(uint16_t bit) {
    const InputState& s = input();
    // Both sides of the comparison come from the same source, replay or devices. Since a bit
    // stands for a game button, pressing a second key bound to it while the first is held is no
    // new push.
    if (s.injecting) return (s.injected.buttons & bit) != 0 && (s.prevInjectedButtons & bit) == 0;
    return (sampledButtons() & bit) != 0 && (sampledButtonsBefore(s) & bit) == 0;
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
    s.mousePressed = s.mouseReleased = 0;
    for (int i = 0; i < TARN_KEY_COUNT; ++i) s.keyPressed[i] = s.keyReleased[i] = false;
    s.axisX = s.axisY = s.prevAxisX = s.prevAxisY = 0;
    s.pointerX = s.pointerY = 0;
    // No real mouse position is expected to equal kNoMouse, so the next samplePointer takes the
    // mouse as moved and adopts its position.
    s.lastMouseX = s.lastMouseY = kNoMouse;
    s.stickFrames = 0;
    s.focusLost = false;
    s.injecting = false;
    s.tap = nullptr;
    s.bindings = TarnBindings{};
    setJoystick(false, 0);
}

void setJoystick(bool present, int buttonCount) {
    InputState& s = input();
    s.hasJoystick = present;
    // All four button lists get this length, which lets the later range checks test joyButtonCount
    // alone. Without a joystick it is 0 and every index is refused.
    s.joyButtonCount = present && buttonCount > 0 ? buttonCount : 0;
    s.joyButtons.assign(static_cast<size_t>(s.joyButtonCount), false);
    s.prevJoyButtons.assign(static_cast<size_t>(s.joyButtonCount), false);
    s.joyPressed.assign(static_cast<size_t>(s.joyButtonCount), false);
    s.joyReleased.assign(static_cast<size_t>(s.joyButtonCount), false);
}

bool latchedState(bool before, bool now, bool pressed, bool released) {
    // A tap between two samples arrives as before up, now up, pressed set, and gives down. A key
    // released and pressed again gives up for one sample; the next then finds it down, which
    // counts as a new push.
    if (!before && pressed) return true;
    if (before && released) return false;
    return now;
}

void latchMouseButton(int button, bool down) {
    // Buttons 1 to 8 have a bit in the state; the wheel's 4 and 5 among them.
    if (button < 1 || button > 8) return;
    InputState& s = input();
    // Button 1 is bit 0 and button 3 is bit 2, value 4, the layout the mouse state uses.
    const auto bit = static_cast<uint8_t>(1u << (button - 1));
    if (down) {
        s.mousePressed |= bit;
    } else {
        s.mouseReleased |= bit;
    }
}

void latchKey(int key, bool down) {
    if (key < 0 || key >= TARN_KEY_COUNT) return;
    InputState& s = input();
    (down ? s.keyPressed : s.keyReleased)[key] = true;
}

void latchJoyButton(int button, bool down) {
    InputState& s = input();
    if (button < 0 || button >= s.joyButtonCount) return;
    (down ? s.joyPressed : s.joyReleased)[static_cast<size_t>(button)] = true;
}

void sampleMouse(uint8_t buttons) {
    InputState& s = input();
    uint8_t sampled = 0;
    for (int i = 0; i < 8; ++i) {
        const auto bit = static_cast<uint8_t>(1u << i);
        // s.mouse still holds the previous sample during the loop, so it may be replaced only
        // afterwards. The latches are cleared once read, so an event affects a single sample.
        if (latchedState((s.mouse & bit) != 0, (buttons & bit) != 0, (s.mousePressed & bit) != 0,
                         (s.mouseReleased & bit) != 0))
            sampled |= bit;
    }
    s.mousePressed = s.mouseReleased = 0;
    s.prevMouse = s.mouse;
    s.mouse = sampled;
}

void sampleKeys(const uint8_t* keyStates, int count) {
    InputState& s = input();
    for (int i = 0; i < TARN_KEY_COUNT; ++i) {
        s.prevKeys[i] = s.keys[i];
        // Keys beyond the library's array count as up, and the i < count test must precede the
        // read. A latched press can still mark such a key down for a frame.
        s.keys[i] = latchedState(s.prevKeys[i], i < count && keyStates[i] == 1, s.keyPressed[i],
                                 s.keyReleased[i]);
        s.keyPressed[i] = s.keyReleased[i] = false;
    }
}

void sampleJoyButton(int button, bool down) {
    InputState& s = input();
    if (button < 0 || button >= s.joyButtonCount) return;
    const auto i = static_cast<size_t>(button);
    s.prevJoyButtons[i] = s.joyButtons[i];
    // The previous value was saved just above and serves as the "before" state, so these two lines
    // must keep their order.
    s.joyButtons[i] = latchedState(s.prevJoyButtons[i], down, s.joyPressed[i], s.joyReleased[i]);
    s.joyPressed[i] = s.joyReleased[i] = false;
}

void sampleAxes(int16_t x, int16_t y) {
    InputState& s = input();
    s.prevAxisX = s.axisX;
    s.prevAxisY = s.axisY;
    s.axisX = x;
    s.axisY = y;
}

void stickStep(int16_t x, int16_t y, int heldFrames, float& dx, float& dy) {
    dx = dy = 0;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float m = std::sqrt(fx * fx + fy * fy);
    // This return also covers a stick at rest, where m is 0 and the divisions by m below would
    // fail.
    if (m <= static_cast<float>(kStickDeadZone)) return;
    // Square sticks report corners beyond the circle: full deflection there.
    const float d = (std::min(m, 32767.0f) - kStickDeadZone) / (32767.0f - kStickDeadZone);
    const float ramp =
        static_cast<float>(std::clamp(heldFrames, 0, kStickRampFrames)) / kStickRampFrames;
    // Held for 15 of the 30 frames, the ramp is 0.5 and the top speed is 4 + 12 * 0.5 = 10 pixels
    // per frame.
    const float top = kStickStartSpeed + (kStickTopSpeed - kStickStartSpeed) * ramp;
    // stickSpeed is a percentage. With top 10, d 0.5 and stickSpeed 100 the speed is 1 + 9 * 0.25
    // = 3.25 pixels per frame.
    const float speed = (kStickFineSpeed + (top - kStickFineSpeed) * d * d) *
                        static_cast<float>(input().bindings.stickSpeed) / 100.0f;
    // Dividing by the unclamped m leaves a pure direction, so the step's length equals speed even
    // in the corners of a square stick.
    dx = fx / m * speed;
    dy = fy / m * speed;
}

void samplePointer(int mouseX, int mouseY) {
    InputState& s = input();
    // The comparison is with the last mouse position, not the pointer, so a mouse lying still does
    // not pull back a pointer the stick has moved.
    if (mouseX != s.lastMouseX || mouseY != s.lastMouseY) {
        s.pointerX = static_cast<float>(mouseX);
        s.pointerY = static_cast<float>(mouseY);
        s.lastMouseX = mouseX;
        s.lastMouseY = mouseY;
    }
    if (!s.hasJoystick) return;
    float dx = 0;
    float dy = 0;
    stickStep(s.axisX, s.axisY, s.stickFrames, dx, dy);
    // Rest restarts the ramp. stickStep has already used the old count, so the first frame out of
    // rest runs at ramp 0.
    if (dx == 0 && dy == 0) {
        s.stickFrames = 0;
        return;
    }
    s.stickFrames = std::min(s.stickFrames + 1, kStickRampFrames);
    // The pointer stays a float so that steps below one pixel add up. A width of 640 stops it at
    // 639.
    s.pointerX = std::clamp(s.pointerX + dx, 0.0f, static_cast<float>(s.pointerW - 1));
    s.pointerY = std::clamp(s.pointerY + dy, 0.0f, static_cast<float>(s.pointerH - 1));
}

void currentPointer(int mouseX, int mouseY, int& x, int& y) {
    const InputState& s = input();
    if (mouseX != s.lastMouseX || mouseY != s.lastMouseY) {
        x = mouseX;
        y = mouseY;
        return;
    }
    x = static_cast<int>(s.pointerX);
    y = static_cast<int>(s.pointerY);
}

void setPointerBounds(int width, int height) {
    // At least 1 keeps the upper limit of the clamps in samplePointer from falling below 0, which
    // std::clamp does not allow.
    input().pointerW = std::max(1, width);
    input().pointerH = std::max(1, height);
}

void pinPointer(int x, int y) {
    InputState& s = input();
    s.pointerX = static_cast<float>(x);
    s.pointerY = static_cast<float>(y);
    // Without this, the next sample would take a mouse standing at (x, y) as having moved.
    s.lastMouseX = x;
    s.lastMouseY = y;
}

void sampleFocus(bool hasFocus) {
    input().focusLost = !hasFocus;
}

uint16_t sampledButtons() {
    const InputState& s = input();
    return heldButtons(s, s.mouse, s.keys, s.joyButtons);
}

bool gameKeyPushed(int n) {
    return n >= 0 && n < 3 && bitPushed(static_cast<uint16_t>(TARN_SAMPLE_KEY_Z << n));
}

bool gamePadPushed(int n) {
    if (n < 0 || n >= 3) return false;
    // An injected sample can carry pad bits, so a replay works with no pad connected.
    if (!input().hasJoystick && !input().injecting) return false;
    return bitPushed(static_cast<uint16_t>(TARN_SAMPLE_JOY_0 << n));
}

void runInputTap() {
    InputState& s = input();
    if (s.tap == nullptr) return;
    TarnInputSample sample;
    sample.buttons = sampledButtons();
    if (s.tap(sample)) {
        // This must run before s.injected is overwritten. On the first injected frame the devices'
        // earlier sample stands in, so a button held across the switch is not pushed again.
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
            // Up is negative y. The comparison is strict, so a value of exactly 26214 is not held,
            // and a diagonal can hold two directions at once.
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
    // The 7 keeps the three mouse bits and drops the key and pad bits that share the injected
    // word. The device path returns all eight.
    if (s.injecting) return static_cast<uint8_t>(s.injected.buttons & ~s.prevInjectedButtons & 7);
    return static_cast<uint8_t>(s.mouse & ~s.prevMouse);
}

bool Tarn_isKeyDown(int key) {
    if (key < 0 || key >= TARN_KEY_COUNT) return false;
    const tarn::InputState& s = tarn::input();
    const uint16_t bit = tarn::keyBit(key);
    // During a replay only keys bound to a game button come from the sample; the others still read
    // the keyboard.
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
    const uint16_t bit = tarn::padBit(button);
    // Tested before hasJoystick, so a bound button can be pushed by a replay even without a
    // joystick.
    if (s.injecting && bit != 0) {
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
    // A push is the crossing of the threshold: y going from -20000 to -30000 pushes up once, and
    // holding it there does not repeat.
    return tarn::joyDirHeld(dir, s.axisX, s.axisY) &&
           !tarn::joyDirHeld(dir, s.prevAxisX, s.prevAxisY);
}

bool Tarn_isFocusLost() {
    // A replay being watched is its recording's input alone.
    const tarn::InputState& s = tarn::input();
    return s.focusLost && !s.injecting;
}

void Tarn_setInputTap(TarnInputTap tap) {
    tarn::input().tap = tap;
}

void Tarn_injectInput(const TarnInputSample& sample, uint16_t previousButtons) {
    tarn::InputState& s = tarn::input();
    s.injected = sample;
    s.injected.buttons &= TARN_SAMPLE_ALL;
    // The caller's previous buttons decide what counts as pushed: passing 0 makes every held
    // button of this sample a new push.
    s.prevInjectedButtons = previousButtons & TARN_SAMPLE_ALL;
    s.injecting = true;
}

void Tarn_setBindings(const TarnBindings& bindings) {
    tarn::input().bindings = bindings;
}

const TarnBindings& Tarn_getBindings() {
    return tarn::input().bindings;
}

void Tarn_stopInjecting() {
    // The sampling functions run regardless of injecting, so the queries return to device state
    // that is already current.
    tarn::input().injecting = false;
}
