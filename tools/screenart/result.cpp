// SPDX-License-Identifier: MIT
// The result screen background: resource/image/result.bmp, 640 x 480 art on
// a 1024 x 512 sheet keyed by (0, 255, 0), drawn whole at (0, 0) over the
// dimmed stage.
//
// The screen prints row i (i = 0 to 6: shots, chain, reflections, warps,
// limit left, clear time, damage) at y = 70 + 44 i: the grade letter at
// (350, y) at scale 0.5, the count in the digit font centred from (453,
// y + 32), the partial score from (585, y) at scale 0.8; the total at (145,
// 432) at scale 1 and the medal centred on (598, 410). Each row gets a bar
// with its caption and pictogram left of x 340 and dark wells under the
// letter and the count. The picture is opaque edge to edge: a dark backdrop
// fills the room between the bars, so neither the stage nor its HUD shows
// through and competes with the numbers.
#include <string>

#include "tools/screenart/pictograms.h"
#include "tools/screenart/screens.h"

namespace screenart {

using namespace artkit;

namespace {

constexpr int kRowY0 = 70, kRowStep = 44;

void well(cairo_t* cr, double x, double y, double w, double h) {
    roundedRectPath(cr, x, y, w, h, 4);
    setColour(cr, hex(0x050816));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x3a4a80));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void rowPictogram(cairo_t* cr, int row, double x, double y) {
    switch (row) {
        case 0:
            cursor(cr, x, y, 13);
            break;
        case 1:
            burstMark(cr, x, y, 14, hex(0xff9a30));
            break;
        case 2:
            reflectionSpark(cr, x - 6, y - 6, 8, 30);
            reflectionSpark(cr, x + 6, y + 5, 8, -20);
            break;
        case 3:
            speedLines(cr, x + 2, y, 14, 0, hex(0x60ff80));
            reflectionSpark(cr, x + 8, y, 8, 0);
            break;
        case 4:
            stopwatch(cr, x, y + 2, 12, hex(0xa0ffb0));
            break;
        case 5:
            stopwatch(cr, x, y + 2, 12, hex(0xa0d8ff));
            break;
        default:
            warning(cr, x - 16, y - 16, 1);
            break;
    }
}

}  // namespace

Image resultPicture() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.cr();
    // The backdrop: a deep night gradient with faint guide lines.
    cairo_rectangle(cr, 0, 0, 640, 480);
    setLinear(cr, 0, 0, 0, 480, {{0, hex(0x0a1030)}, {1, hex(0x03050f)}});
    cairo_fill(cr);
    setColour(cr, hex(0x141e48));
    cairo_set_line_width(cr, 1);
    for (int x = 20; x < 640; x += 40) {
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + 0.5, 480);
    }
    for (int y = 20; y < 480; y += 40) {
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, 640, y + 0.5);
    }
    cairo_stroke(cr);
    // Title banner.
    panel(cr, 16, 6, 292, 50, 14, kPanelTop, kPanelBottom, kPanelRim);
    useFont(cr, sansBold(), 34);
    drawText(cr, "RESULT", 34, 45, 0, kHighlight, kInk, 2.2);
    // Column heads just above the first row.
    useFont(cr, sansBold(), 12);
    drawText(cr, "GRADE", 358, 66, 0.5, kText, kInk, 1.6);
    drawText(cr, "COUNT", 447, 66, 0, kText, kInk, 1.6);
    drawText(cr, "SCORE", 585, 66, 0, kText, kInk, 1.6);

    const char* captions[7] = {"SHOTS",      "MAX CHAIN",  "REFLECTIONS", "WARPS",
                               "LIMIT LEFT", "CLEAR TIME", "DAMAGE"};
    for (int i = 0; i < 7; ++i) {
        const double y = kRowY0 + kRowStep * i;
        const Rgb top = i % 2 ? hex(0x22346e) : hex(0x283c7c);
        panel(cr, 16, y - 3, 608, 43, 10, top, kPanelBottom, hex(0x5a8ad0), 2);
        rowPictogram(cr, i, 42, y + 18.5);
        useFont(cr, sansBold(), 20);
        drawText(cr, captions[i], 66, y + 27, 0, kText, kInk, 2);
        well(cr, 345, y - 0.5, 26, 26);
        well(cr, 440, y + 22, 128, 18);
    }
    // Total and the medal's seat.
    panel(cr, 16, 424, 528, 52, 12, kPanelTop, kPanelBottom, kPanelRim);
    useFont(cr, sansBold(), 24);
    drawText(cr, "TOTAL", 28, 460, 0, kHighlight, kInk, 2);
    circlePath(cr, 598, 410, 30);
    setRadial(cr, 598, 410, 0, 30, {{0, hex(0x1a2450)}, {1, hex(0x080c22)}});
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0xffd040));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    useFont(cr, sansBold(), 11);
    drawText(cr, "MEDAL", 598, 456, 0.5, kText, kInk, 1.4);

    canvas.threshold();
    canvas.outline(kInk, 1.0);
    return padPow2(canvas.toKeyed(kKeyGreen), kKeyGreen);
}

}  // namespace screenart
