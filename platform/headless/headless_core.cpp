// SPDX-License-Identifier: MIT
// Headless life cycle, frame step and input: the shared frame logic driven
// by a simulated clock and scripted input instead of SDL.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/headless/headless_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_file.h"
#include "platform/tarn_frame.h"
#include "platform/tarn_input.h"
#include "platform/tarn_log.h"
#include "platform/tarn_quit.h"
#include "platform/tarn_screen.h"
#include "platform/tarn_text.h"

namespace headless::detail {

// A local static is built on first use, so tests may script input before Tarn_init without
// depending on the order in which globals are set up.
State& state() {
    static State s;
    return s;
}

// Storing a call copies its key string and may grow the vector, so with recording off only the
// counter moves.
void record(const DrawCall& call) {
    State& s = state();
    s.drawCount += 1;
    if (s.recording) s.draws.push_back(call);
}

// 26 bytes are just enough: the width lies at offset 18 and the height at 22, four bytes each.
// Width and height can be written even when the answer is false, so use them only after true.
bool readBmpSize(const std::string& fileName, int& width, int& height, std::string* why) {
    const tarn::DataFile file = tarn::readDataFile(fileName, tarn::DataKind::Image, 26);
    if (why != nullptr) *why = file.why;
    if (!file.ok || file.bytes.size() < 26) return false;
    const auto* header = reinterpret_cast<const unsigned char*>(file.bytes.data());
    if (header[0] != 'B' || header[1] != 'M') return false;
    // The lowest byte comes first, so 0x80 0x02 0x00 0x00 gives 640. The bytes are joined
    // unsigned, as a shift into the sign bit of an int is best avoided, and only the result is
    // read as signed.
    auto le32 = [&](int at) {
        uint32_t v = static_cast<uint32_t>(header[at]) |
                     (static_cast<uint32_t>(header[at + 1]) << 8) |
                     (static_cast<uint32_t>(header[at + 2]) << 16) |
                     (static_cast<uint32_t>(header[at + 3]) << 24);
        return static_cast<int32_t>(v);
    };
    int32_t w = le32(18);
    int32_t h = le32(22);
    // A negative height marks a top-down BMP; the image is as high either way.
    width = w;
    height = h < 0 ? -h : h;
    return width > 0 && height > 0;
}

namespace {

// The shared frame step asks for time and input through this class. It has no data of its own and
// works on state(), so scripted values set between frames are seen by the next one.
class HeadlessFrame : public tarn::FrameBackend {
public:
    uint32_t ticks() override { return state().clock; }
    // Sleeping is what moves the simulated clock during a wait, so a frame's wait ends without
    // real time passing.
    void sleepOneMs() override {
        state().clock += 1;
        state().sleeps += 1;
    }
    // The pointer is latched along with the buttons, so with setLatchedPointer(true) the getters
    // answer with the position that belonged to this sample.
    uint8_t mouseButtons() override {
        state().sampledMouseX = state().mouseX;
        state().sampledMouseY = state().mouseY;
        return state().mouseButtons;
    }
    const uint8_t* keyStates(int* count) override {
        *count = TARN_KEY_COUNT;
        return state().keys;
    }
    void updateJoystick() override {}
    // The range check comes before the vector access; with no joystick the count is 0 and any
    // button reads as up.
    bool joyButton(int button) override {
        const State& s = state();
        return button >= 0 && button < s.joyButtonCount &&
               s.joyButtons[static_cast<size_t>(button)];
    }
    int16_t joyAxis(int axis) override {
        // Without a joystick the axes read 0, as SDL reports them.
        if (!tarn::input().hasJoystick) return 0;
        const State& s = state();
        // Axis 0 is x and axis 1 is y; other axes read as centred.
        return axis == 0 ? s.joyAxisX : axis == 1 ? s.joyAxisY : 0;
    }
    void mousePosition(int* x, int* y) override {
        *x = state().mouseX;
        *y = state().mouseY;
    }
    bool hasInputFocus() override { return state().hasFocus; }
    // The countdown fires once: from 3 the calls answer false, false, true, and then false again
    // because it rests at 0.
    bool pollQuitEvent() override {
        int& countdown = state().quitCountdown;
        if (countdown <= 0) return false;
        return --countdown == 0;
    }
    void iconify() override { state().iconifyCount += 1; }
    void toggleCursor() override { Tarn_toggleCursor(); }
    void screenShot() override { Tarn_screenShot(); }
};

}  // namespace
}  // namespace headless::detail

using headless::detail::state;

namespace headless {

// Replacing the whole State also drops scripted input, textures and the initialised mark, so
// Tarn_init does its work again. Input, frame and quit state live outside State in the shared code
// and need their own resets, or one test would leak into the next.
void reset(int screenWidth, int screenHeight) {
    detail::State& s = state();
    s = detail::State{};
    s.screenWidth = screenWidth;
    s.screenHeight = screenHeight;
    tarn::resetInput();
    tarn::setPointerBounds(screenWidth, screenHeight);
    tarn::resetFrameState();
    tarn::resetQuitSignal();
}

void setRecording(bool on) {
    state().recording = on;
}
// This is a reference to the live list: later draws add to it and clearRecords() or reset()
// empties it, so copy what must last.
const std::vector<DrawCall>& drawCalls() {
    return state().draws;
}
const std::vector<SoundCall>& soundCalls() {
    return state().sounds;
}
const std::vector<MusicCall>& musicCalls() {
    return state().music;
}
const std::vector<std::string>& preloadedFiles() {
    return state().preloads;
}
const std::vector<std::string>& loadedFiles() {
    return state().loads;
}

// The recording switch and the lists of preloaded and loaded files are kept.
void clearRecords() {
    detail::State& s = state();
    s.draws.clear();
    s.sounds.clear();
    s.music.clear();
    s.drawCount = 0;
}

int drawCallCount() {
    return state().drawCount;
}
bool isMusicPlaying() {
    return state().musicPlaying;
}
// Empty while nothing plays, even if a file name is still stored.
std::string currentMusic() {
    return state().musicPlaying ? state().musicFile : std::string();
}

// An entry already under this key is replaced, size and all.
void addTexture(const std::string& key, int width, int height) {
    state().textures[key] = detail::TextureInfo{width, height, std::string()};
}

void setMouse(int x, int y) {
    state().mouseX = x;
    state().mouseY = y;
}
void setLatchedPointer(bool on) {
    state().latchPointer = on;
}
void setMouseButtons(uint8_t mask) {
    state().mouseButtons = mask;
}
// Keys out of range are ignored, which keeps the write within the key table.
void setKey(int key, bool down) {
    if (key >= 0 && key < TARN_KEY_COUNT) state().keys[key] = down ? 1 : 0;
}
// The buttons start released and the axes centred, so nothing held on an earlier joystick carries
// over. The shared input code is told as well, because joyAxis() goes by its hasJoystick.
void setJoystick(int buttonCount) {
    detail::State& s = state();
    s.joyButtonCount = buttonCount > 0 ? buttonCount : 0;
    s.joyButtons.assign(static_cast<size_t>(s.joyButtonCount), false);
    s.joyAxisX = s.joyAxisY = 0;
    tarn::setJoystick(buttonCount > 0, buttonCount);
}
void setJoyButton(int button, bool down) {
    detail::State& s = state();
    if (button >= 0 && button < s.joyButtonCount) s.joyButtons[static_cast<size_t>(button)] = down;
}
void setJoyAxes(int16_t x, int16_t y) {
    state().joyAxisX = x;
    state().joyAxisY = y;
}
// The mask has eight bits, hence buttons 1 to 8: button 3 sets bit 2, the value 4. The mask holds
// only the final state, so the latch is what keeps a press that is released before the next frame.
void mouseButtonEvent(int button, bool down) {
    if (button < 1 || button > 8) return;
    const auto bit = static_cast<uint8_t>(1u << (button - 1));
    uint8_t& mask = state().mouseButtons;
    mask = down ? static_cast<uint8_t>(mask | bit) : static_cast<uint8_t>(mask & ~bit);
    tarn::latchMouseButton(button, down);
}
// The key table alone would forget a press undone before the next frame; the latch carries it
// over.
void keyEvent(int key, bool down) {
    setKey(key, down);
    tarn::latchKey(key, down);
}
void joyButtonEvent(int button, bool down) {
    setJoyButton(button, down);
    tarn::latchJoyButton(button, down);
}
void failInit(const std::string& message) {
    state().initError = message;
}
void setFocus(bool has) {
    state().hasFocus = has;
}
void requestQuit() {
    requestQuitAfter(1);
}
void requestQuitAfter(int waits) {
    state().quitCountdown = waits;
}

// The target is stored as an absolute count: after 5 polls, asking for 2 sets it to 7, so the
// second poll from now answers true. Zero or less cancels the request.
void requestQuitAtPoll(int polls) {
    detail::State& s = state();
    s.pollQuitAt = polls > 0 ? s.polls + polls : 0;
}
int pollCount() {
    return state().polls;
}

uint32_t ticks() {
    return state().clock;
}
// The clock is unsigned and wraps to 0 past its top value.
void advanceTicks(uint32_t ms) {
    state().clock += ms;
}
int sleepCount() {
    return state().sleeps;
}
int screenShotCount() {
    return state().screenShots;
}

bool cursorShown() {
    return state().cursorShown;
}
int iconifyCount() {
    return state().iconifyCount;
}
int swapCount() {
    return state().swaps;
}
int blendMode() {
    return state().blend;
}
std::string caption() {
    return state().caption;
}
void setDesktop(int width, int height) {
    state().desktopW = width;
    state().desktopH = height;
}
int videoModeCount() {
    return state().videoModes;
}
int pictureMode() {
    return state().pictureMode;
}

}  // namespace headless

// A repeated call returns at once. The scripted error is thrown before anything is changed, so a
// failed start leaves the state as it was.
void Tarn_init(const std::string& caption, int width, int height, bool fullScreen) {
    headless::detail::State& s = state();
    if (s.initialised) return;
    if (!s.initError.empty()) throw TarnError(s.initError);
    s.fullScreen = fullScreen;
    s.screenWidth = width;
    s.screenHeight = height;
    tarn::setPointerBounds(width, height);
    // The game draws its own cursor: the system one starts hidden.
    Tarn_toggleCursor();
    // The caption is passed as an argument, not as the format, so a percent sign in it is kept as
    // text.
    Tarn_setCaption("%s", caption.c_str());
    // Like the real start-up: each run's log holds only that run's errors.
    tarn::clearRunLog();
    // The font loads after the log is cleared, so anything logged while loading it stays in this
    // run's log.
    Tarn_loadFont();
    s.screenOffsetX = s.screenOffsetY = 0;
    s.initialised = true;
}

// Only loaded resources and the music state go; the recorded calls, counters and clock stay, so a
// test can still check them after the program has ended.
void Tarn_quit() {
    headless::detail::State& s = state();
    s.fontLoaded = false;
    s.textures.clear();
    s.musicLoaded = s.musicPlaying = false;
    s.musicFile.clear();
    s.samples.clear();
}

void Tarn_setCaption(const char* format, ...) {
    va_list args;
    va_start(args, format);
    state().caption = tarn::vformat(format, args);
    va_end(args);
}

// There are no pixels to clear, and the recorded draw calls are left alone: they gather over
// frames until clearRecords() or reset().
void Tarn_clearScreen() {}
void Tarn_swapBuffers() {
    state().swaps += 1;
}

// A new backend for each frame loses nothing, as what must last between frames is kept in state().
void Tarn_waitFrame(int intervalMs) {
    headless::detail::HeadlessFrame frame;
    tarn::waitFrame(frame, intervalMs);
}

// The poll is counted before any answer, so pollCount() includes those that return early. Once the
// requested count is reached the answer stays true on later polls too, until the request is
// changed or reset; a target of 0 means none is set.
bool Tarn_pollQuit() {
    headless::detail::State& s = state();
    s.polls += 1;
    if (tarn::quitSignalled()) return true;
    if (s.keys[TARN_KEY_ESCAPE] != 0) return true;
    return s.pollQuitAt > 0 && s.polls >= s.pollQuitAt;
}

void Tarn_toggleCursor() {
    state().cursorShown = !state().cursorShown;
}
void Tarn_setPictureMode(int mode) {
    state().pictureMode = mode;
}
void Tarn_screenShot() {
    state().screenShots += 1;
}
int Tarn_getScreenWidth() {
    return state().screenWidth;
}

void Tarn_setStartWindowScale(int scale) {
    state().windowScale = std::max(0, scale);
}
int Tarn_getMaxWindowScale() {
    const headless::detail::State& s = state();
    return tarn::windowScale(s.desktopW, s.desktopH, s.screenWidth, s.screenHeight);
}
// The scale is worked out on each call from the stored wish and the desktop size, so a
// setDesktop() after the mode was set still counts.
int Tarn_getWindowScale() {
    const headless::detail::State& s = state();
    return static_cast<int>(
        tarn::windowFitAt(s.windowScale, s.desktopW, s.desktopH, s.screenWidth, s.screenHeight)
            .scale);
}
bool Tarn_isFullScreen() {
    return state().fullScreen;
}
// Nothing is resized; the values are stored for the getters and the call is counted. A negative
// scale is stored as 0.
void Tarn_setVideoMode(int windowScale, bool fullScreen) {
    headless::detail::State& s = state();
    s.windowScale = std::max(0, windowScale);
    s.fullScreen = fullScreen;
    s.videoModes += 1;
}
int Tarn_getScreenHeight() {
    return state().screenHeight;
}
// An injected pointer goes before the scripted mouse. Otherwise the latched or the current
// position is chosen and passed through the shared pointer code, which fills in both coordinates,
// of which one is used here.
int Tarn_getMouseX() {
    int x = 0;
    int y = 0;
    if (tarn::injectedPointer(&x, &y)) return x;
    const headless::detail::State& s = state();
    tarn::currentPointer(s.latchPointer ? s.sampledMouseX : s.mouseX,
                         s.latchPointer ? s.sampledMouseY : s.mouseY, x, y);
    return x;
}
// The source must be chosen just as in Tarn_getMouseX(), or x and y could come from two different
// pointers.
int Tarn_getMouseY() {
    int x = 0;
    int y = 0;
    if (tarn::injectedPointer(&x, &y)) return y;
    const headless::detail::State& s = state();
    tarn::currentPointer(s.latchPointer ? s.sampledMouseX : s.mouseX,
                         s.latchPointer ? s.sampledMouseY : s.mouseY, x, y);
    return y;
}
