// SPDX-License-Identifier: MIT
// Layout of the two bitmap fonts, shared by both backends and the digit
// font of the game: which glyph each byte shows and where it lands.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "platform/tarn2.h"

namespace tarn {

// The general font: a sheet of 16 columns of 32 x 48 cells, 83 glyphs.
constexpr int kFontColumns = 16;
constexpr int kFontCellW = 32;
constexpr int kFontCellH = 48;
constexpr int kFontGlyphCount = 83;
extern const char kFontTable[kFontGlyphCount + 1];

// Glyph index of a byte in the general font, or -1 (a space, a byte not in
// the table, or a byte above 127, which the layout skips entirely).
int fontGlyph(unsigned char byte);
// Advance of one glyph: scale * 32 truncated toward zero.
int fontAdvance(float scale);

// Calls draw(glyph, x) for every drawn glyph of text starting at x, in order.
template <typename Draw>
void layoutText(const char* text, int x, float scale, Draw&& draw) {
    int advance = fontAdvance(scale);
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char byte = static_cast<unsigned char>(*p);
        if (byte > 127) continue;  // no glyph and no advance
        int glyph = fontGlyph(byte);
        if (glyph >= 0) draw(glyph, x);
        x += advance;
    }
}

// The digit font "font2": "0123456789:", 12 x 15 cells in one row.
constexpr int kDigitCellW = 12;
constexpr int kDigitCellH = 15;
int digitGlyph(unsigned char byte);  // -1 when not a digit or colon

// Calls draw(glyph, centreX) for every drawn glyph; the first glyph is
// centred on x, each next one 12 pixels further right.
template <typename Draw>
void layoutNumberText(const char* text, int x, Draw&& draw) {
    for (const char* p = text; *p != '\0'; ++p) {
        int glyph = digitGlyph(static_cast<unsigned char>(*p));
        if (glyph >= 0) draw(glyph, x);
        x += kDigitCellW;
    }
}

// printf-style formatting into a string (the format is the caller's literal,
// never data).
std::string vformat(const char* format, va_list args);
// The same into the caller's buffer when the text fits, so that drawing the
// HUD's formatted texts every frame allocates nothing; a longer text goes
// into spill. Returns the text (empty on a format error).
const char* formatInto(char* buffer, std::size_t size, std::string& spill, const char* format,
                       va_list args);

// Tarn_drawFps's position rule: a negative coordinate means the bottom-left
// default (5, screen height - 26).
void fpsPosition(int& x, int& y, int screenHeight);

}  // namespace tarn
