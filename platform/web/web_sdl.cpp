// SPDX-License-Identifier: MIT
// The SDL calls the browser answers differently from the desktop, defined
// here so the SDL backend compiles unchanged for the browser; the browser's
// own SDL provides everything else.
#include <SDL.h>
#include <emscripten.h>

#include <cstring>

#include "platform/web/web_focus.h"
#include "platform/web/web_save.h"

// A page may never hold the browser's thread: every sleep of the game hands
// it back to the browser (ASYNCIFY unwinds and rewinds the stack). The first
// sleep after a frame was drawn lasts until the next display frame, so at
// 60 Hz each game frame takes one display frame; a wait that goes on past it
// (a display faster than the 16 ms frame, or a longer wait of the game)
// continues in 1 ms timer steps.
// clang-format off
EM_ASYNC_JS(void, tarn_web_next_frame, (), {
    await new Promise(function(resume) { requestAnimationFrame(function() { resume(); }); });
});
// clang-format on

// clang-format off
EM_JS(void, tarn_web_frame_shown, (), {
    // When each frame was handed to the page (performance.now() ms) in a ring
    // of the last 8192: the time to the first frame and the frame intervals
    // the browser test reads.
    if (!Module.frameTimes) {
        Module.frameTimes = new Float64Array(8192);
        Module.frameCount = 0;
    }
    Module.frameTimes[Module.frameCount % 8192] = performance.now();
    Module.frameCount += 1;
});
// clang-format on

// clang-format off
EM_JS(int, tarn_web_gamepads, (), {
    // Browsers list empty gamepad slots as null; count the connected ones
    // from the first slot on, so joystick 0 can be opened.
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var count = 0;
    while (count < pads.length && pads[count]) ++count;
    return count;
});
// clang-format on

// clang-format off
EM_JS(int, tarn_web_cursor, (int toggle), {
    // Hidden over the canvas, as in the game's window; F10 shows it.
    var canvas = Module['canvas'];
    var shown = getComputedStyle(canvas).cursor !== 'none';
    if (toggle === 0) canvas.style.cursor = 'none';
    if (toggle === 1) canvas.style.cursor = 'default';
    return toggle === -1 ? (shown ? 1 : 0) : toggle;
});
// clang-format on

// clang-format off
EM_JS(int, tarn_web_app_state, (), {
    // As the desktop's SDL_GetAppState: input focus and shown; 0x100 when the
    // page was hidden or lost the focus since the last look, even if it is
    // back now (a hidden page draws no frames, so the game sees none of the
    // time it was away); web_post.js notes it.
    var left = Module.focusLostSince;
    var lost = left || document.hidden;
    var blurred = lost || !document.hasFocus();
    Module.focusLostSince = false;
    return (blurred ? 0 : 0x03) | (lost ? 0 : 0x04) | (left ? 0x100 : 0);
});
// clang-format on

// clang-format off
EM_JS(int, tarn_web_peep_events, (SDL_Event* events, int count, int take, unsigned from, unsigned to, int size), {
    // The browser's SDL only takes events out of its queue; peeking (a long
    // script turn looks for a quit event and leaves it there) goes through
    // the same queue without taking them.
    var found = 0;
    for (var i = 0; i < SDL.events.length && found < count;) {
        var type = SDL.DOMEventToSDLEvent[SDL.events[i].type];
        var match = type >= from && type <= to;
        if (match && events && SDL.makeCEvent(SDL.events[i], events + found * size) === false) match = false;
        if (match) ++found;
        if (match && take) SDL.events.splice(i, 1);
        else ++i;
    }
    return found;
});
// clang-format on

namespace tarn_web {

void (*focusLostHandler)() = nullptr;

}  // namespace tarn_web

namespace {

// SDL 1.2 key symbols of the keys the browser's SDL files under 1024 plus
// their SDL 1.3 scan code (below 256 both use the same codes).
struct KeyMove {
    int from, to, count;
};
constexpr KeyMove kKeyMoves[] = {
    {1024 + 58, 282, 12},  // F1..F12
    {1024 + 104, 294, 3},  // F13..F15
    {1024 + 82, 273, 1},   // up
    {1024 + 81, 274, 1},   // down
    {1024 + 79, 275, 1},   // right
    {1024 + 80, 276, 1},   // left
    {1024 + 73, 277, 1},   // insert
    {1024 + 74, 278, 1},   // home
    {1024 + 77, 279, 1},   // end
    {1024 + 75, 280, 1},   // page up
    {1024 + 78, 281, 1},   // page down
    {1024 + 98, 256, 1},   // keypad 0
    {1024 + 89, 257, 9},   // keypad 1..9
    {1024 + 225, 304, 1},  // left shift
    {1024 + 229, 303, 1},  // right shift
    {1024 + 224, 306, 1},  // left control
    {1024 + 228, 305, 1},  // right control
    {1024 + 226, 308, 1},  // left alt
    {1024 + 230, 307, 1},  // right alt
};

constexpr int kSdl12Keys = 323;

// A frame was drawn since the last sleep.
bool frameDrawn = true;

}  // namespace

extern "C" {

Uint8* SDL_GetKeyState(int* numkeys) {
    static Uint8 keys[kSdl12Keys];
    int browserCount = 0;
    const Uint8* browser = SDL_GetKeyboardState(&browserCount);
    std::memcpy(keys, browser, 256);
    std::memset(keys + 256, 0, kSdl12Keys - 256);
    for (const KeyMove& m : kKeyMoves)
        for (int i = 0; i < m.count; ++i) keys[m.to + i] = browser[m.from + i];
    if (numkeys != nullptr) *numkeys = kSdl12Keys;
    return keys;
}

void SDL_Delay(Uint32 ms) {
    tarn_web::mirrorSave();
    if (frameDrawn) {
        frameDrawn = false;
        tarn_web_next_frame();
    } else {
        emscripten_sleep(ms);
    }
}

int SDL_ShowCursor(int toggle) {
    return tarn_web_cursor(toggle);
}

// The page shows the canvas whenever the game hands the thread back.
void SDL_GL_SwapBuffers() {
    frameDrawn = true;
    tarn_web_frame_shown();
}

int SDL_NumJoysticks() {
    return tarn_web_gamepads();
}

int SDL_PeepEvents(SDL_Event* events, int count, SDL_eventaction action, Uint32 from, Uint32 to) {
    if (action == SDL_ADDEVENT || count < 0) return -1;
    return tarn_web_peep_events(events, count, action == SDL_GETEVENT ? 1 : 0, from, to,
                                static_cast<int>(sizeof(SDL_Event)));
}

// SDL_APPMOUSEFOCUS, SDL_APPINPUTFOCUS, SDL_APPACTIVE as the page has them,
// asked once a frame before the scenes run. A page that was away since the
// last frame also tells the game's focus-loss entry: the frame that sees it
// may be one where play is stopped (a hit, a knock) and would not pause,
// and by the next one the page is back.
Uint8 SDL_GetAppState() {
    const int state = tarn_web_app_state();
    if ((state & 0x100) != 0 && tarn_web::focusLostHandler != nullptr) tarn_web::focusLostHandler();
    return static_cast<Uint8>(state & 0xff);
}

// A page has no window to iconify and no window icon.
int SDL_WM_IconifyWindow() {
    return 0;
}

void SDL_WM_SetIcon(SDL_Surface*, Uint8*) {}

}  // extern "C"
