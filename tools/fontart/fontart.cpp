// SPDX-License-Identifier: MIT
// Writes resource/font/font.bmp and resource/image/font2.bmp.
//
// font.bmp: the text layer looks glyph i up in column i mod 16, row i div 16
// of 32 x 48 cells, in the fixed character order below, with (0, 255, 0)
// transparent. Six rows are 288 pixels, which the mipmap builder would squash
// to 256, so the sheet is padded to 512 x 512.
//
// font2.bmp: the digit font, "0123456789:" as 12 x 15 cells along row 0, and
// the chain multiplier labels x2, x4, x8, x16, x32 as 36 x 16 cells at
// y = 16, 32, 48, 64, 80. Its key is the colour of pixel (0, 0).
#include <cmath>
#include <string>

#include "tools/artkit/artkit.h"

using namespace artkit;

namespace {

// The glyph order of the general font.
const std::string kGlyphs =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.()[]#$%&'\"!?^+-*/=;:";

constexpr int kCellW = 32, kCellH = 48, kColumns = 16;
constexpr Rgb kInk{12, 12, 34};

// One glyph, centred on its advance in the cell, white fading to a cool grey
// at the foot so large text has some body; the dark rim is added afterwards.
void drawGlyph(cairo_t* cr, char ch, int cellX, int cellY) {
    cairo_save(cr);
    // Keep one key pixel on every side so a neighbour never shows at the edge
    // of a scaled quad.
    cairo_rectangle(cr, cellX + 1, cellY + 1, kCellW - 2, kCellH - 2);
    cairo_clip(cr);
    const double size = 42, stretch = 1.14, baseline = 36;
    cairo_translate(cr, cellX + kCellW / 2.0, cellY + baseline);
    cairo_scale(cr, stretch, 1.0);
    useFont(cr, monoBold(), size);
    const std::string s(1, ch);
    const double w = textWidth(cr, s);
    cairo_move_to(cr, -w / 2, 0);
    cairo_text_path(cr, s.c_str());
    setLinear(cr, 0, -31, 0, 8, {{0, kWhite}, {0.55, hex(0xf4f6ff)}, {1, hex(0xb8c0dc)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

Image makeFont() {
    const int rows = (int(kGlyphs.size()) + kColumns - 1) / kColumns;
    Canvas canvas(kColumns * kCellW, rows * kCellH);
    for (size_t i = 0; i < kGlyphs.size(); ++i)
        drawGlyph(canvas.cr(), kGlyphs[i], int(i % kColumns) * kCellW, int(i / kColumns) * kCellH);
    canvas.threshold();
    for (size_t i = 0; i < kGlyphs.size(); ++i)
        canvas.outline(kInk, 2.0, int(i % kColumns) * kCellW + 1, int(i / kColumns) * kCellH + 1,
                       kCellW - 2, kCellH - 2);
    return padPow2(canvas.toKeyed(kKeyGreen), kKeyGreen);
}

// The digit font: drawn tinted by the game (white, grey on the result
// screen), so white with a dark rim.
constexpr int kDigitW = 12, kDigitH = 15;
const std::string kDigits = "0123456789:";

struct Label {
    const char* text;
    Rgb colour;
};

// Hotter colours for longer chains.
const Label kLabels[5] = {
    {"x2", hex(0xfff4a0)},  {"x4", hex(0xffd040)},  {"x8", hex(0xff9a30)},
    {"x16", hex(0xff5a40)}, {"x32", hex(0xff50d0)},
};

Image makeDigits() {
    Canvas canvas(11 * kDigitW, 6 * 16);
    cairo_t* cr = canvas.cr();
    for (size_t i = 0; i < kDigits.size(); ++i) {
        cairo_save(cr);
        const int x0 = int(i) * kDigitW;
        cairo_rectangle(cr, x0 + 1, 1, kDigitW - 2, kDigitH - 2);
        cairo_clip(cr);
        useFont(cr, monoBold(), 17.5);
        const std::string s(1, kDigits[i]);
        // A thin stroke in the fill colour thickens the strokes: at 12 x 15
        // the face's own stems are barely two pixels.
        drawText(cr, s, x0 + kDigitW / 2.0, 13.5, 0.5, kWhite, kWhite, 0.45);
        cairo_restore(cr);
    }
    for (int row = 1; row <= 5; ++row) {
        const Label& label = kLabels[row - 1];
        cairo_save(cr);
        const int y0 = row * 16;
        cairo_rectangle(cr, 1, y0 + 1, 34, 14);
        cairo_clip(cr);
        useFont(cr, sansBold(), 15);
        // Squeeze the three-character labels into the 36-pixel cell.
        const double w = textWidth(cr, label.text);
        const double fit = std::min(1.0, 30.0 / w);
        cairo_translate(cr, 18, y0 + 13);
        cairo_scale(cr, fit, 1.0);
        drawText(cr, label.text, 0, 0, 0.5, label.colour);
        cairo_restore(cr);
    }
    canvas.threshold();
    for (size_t i = 0; i < kDigits.size(); ++i)
        canvas.outline(kInk, 1.0, int(i) * kDigitW, 0, kDigitW, kDigitH);
    for (int row = 1; row <= 5; ++row) canvas.outline(kInk, 1.0, 0, row * 16, 36, 16);
    Image image = canvas.toKeyed(kKeyGreen);
    forceKeyPixel(image, kKeyGreen);
    return padPow2(image, kKeyGreen);
}

void run(int argc, char** argv) {
    if (argc < 2) throw ArtError("usage: fontart <resource folder>");
    const std::string out = argv[1];
    writeBmp(out + "/font/font.bmp", makeFont());
    writeBmp(out + "/image/font2.bmp", makeDigits());
}

}  // namespace

int main(int argc, char** argv) {
    return runGenerator("fontart", run, argc, argv);
}
