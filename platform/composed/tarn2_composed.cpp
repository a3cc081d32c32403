// SPDX-License-Identifier: MIT
// Platform functions made only of other platform functions. They are compiled
// into each backend (not into the shared logic library, which never calls a
// backend), so the real and the headless game run the very same code here.
#include <cstdarg>
#include <string>

#include "platform/tarn2.h"
#include "platform/tarn_input.h"
#include "platform/tarn_text.h"

// The sizes are half extents, so the drawn sides come out even: halfW = 7 around cx = 100 gives a
// box from 93 that is 14 wide.
void Tarn_drawRectCenter(int cx, int cy, int halfW, int halfH, int lineWidth, float angle, int r,
                         int g, int b, int a) {
    Tarn_drawRect(cx - halfW, cy - halfH, 2 * halfW, 2 * halfH, lineWidth, angle, r, g, b, a);
}

// The text may lie in buffer or in spill, so both have to live until Tarn_drawText has returned.
void Tarn_drawTextf(int x, int y, float scale, int r, int g, int b, int a, const char* format,
                    ...) {
    va_list args;
    va_start(args, format);
    char buffer[256];
    std::string spill;
    const char* text = tarn::formatInto(buffer, sizeof buffer, spill, format, args);
    va_end(args);
    Tarn_drawText(text, x, y, scale, r, g, b, a);
}

// The blend mode is left at BLEND_ALPHA afterwards; a caller that needs another must set it again.
void Tarn_drawFps(int x, int y) {
    Tarn_setBlend(BLEND_ALPHA);
    tarn::fpsPosition(x, y, Tarn_getScreenHeight());
    Tarn_drawTextf(x, y, 0.5f, 255, 255, 255, 255, "FPS:%d", Tarn_getFps());
}

// Key, pad and mouse are asked in turn and one of them is enough. Buttons 2 and 3 work the same
// way with index 1 and 2 and the right and middle mouse button.
bool isButton1Pushed() {
    return tarn::gameKeyPushed(0) || tarn::gamePadPushed(0) ||
           (Tarn_getMousePushed() & TARN_MOUSE_LEFT) != 0;
}

bool isButton2Pushed() {
    return tarn::gameKeyPushed(1) || tarn::gamePadPushed(1) ||
           (Tarn_getMousePushed() & TARN_MOUSE_RIGHT) != 0;
}

bool isButton3Pushed() {
    return tarn::gameKeyPushed(2) || tarn::gamePadPushed(2) ||
           (Tarn_getMousePushed() & TARN_MOUSE_MIDDLE) != 0;
}

// The pointer comes from the usual getters in either case; only the buttons are chosen here.
// previousButtons may be null when the caller has no use for the buttons before.
TarnInputSample Tarn_getInputSample(uint16_t* previousButtons) {
    const tarn::InputState& s = tarn::input();
    TarnInputSample sample;
    sample.x = Tarn_getMouseX();
    sample.y = Tarn_getMouseY();
    // Injected buttons replace the live ones whole, and their predecessor comes from the same
    // source, so a push is never worked out from a mix of the two.
    if (s.injecting) {
        sample.buttons = s.injected.buttons;
        if (previousButtons != nullptr) *previousButtons = s.prevInjectedButtons;
        return sample;
    }
    sample.buttons = tarn::sampledButtons();
    if (previousButtons != nullptr) *previousButtons = tarn::sampledButtonsBefore();
    return sample;
}

// The layout hands back a glyph index and a centre x for each drawn character. Glyphs sit side by
// side in the font2 texture, so glyph 3 starts at three cell widths, and y is the centre of the
// line, not its top.
void drawNumberText(const std::string& text, int x, int y, int r, int g, int b, int a) {
    tarn::layoutNumberText(text.c_str(), x, [&](int glyph, int cx) {
        Tarn_drawTextureCenter("font2", static_cast<float>(cx), static_cast<float>(y),
                               tarn::kDigitCellW * glyph, 0, tarn::kDigitCellW, tarn::kDigitCellH,
                               1, 1, 0, r, g, b, a);
    });
}
