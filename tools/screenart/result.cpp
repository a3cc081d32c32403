// SPDX-License-Identifier: MIT
// The result screen background: resource/image/result.bmp, 640 x 480 art on
// a 1024 x 512 sheet keyed by (0, 255, 0), drawn whole at (0, 0) over the
// dimmed stage.
//
// The panels lie where result_layout.h says, around every text the screen
// prints with room to spare: one table for the seven rows, each row a band
// with its caption and pictogram left of x 340 and dark wells under the
// letter and the count; the total's panel and the medal's seat centred on
// (598, 410) below it. The picture is opaque edge to edge: a dark backdrop
// fills the room around the panels, so neither the stage nor its HUD shows
// through and competes with the numbers.
#include <string>

#include "tools/screenart/pictograms.h"
#include "tools/screenart/result_layout.h"
#include "tools/screenart/screens.h"

namespace screenart {

using namespace artkit;
namespace layout = result_layout;

namespace {

void well(cairo_t* cr, const layout::Box& b) {
    roundedRectPath(cr, b.x, b.y, b.w, b.h, b.radius);
    setColour(cr, hex(0x050816));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x3a4a80));
    cairo_set_line_width(cr, layout::kWellRimWidth);
    cairo_stroke(cr);
}

void boxPanel(cairo_t* cr, const layout::Box& b, Rgb top, Rgb bottom, Rgb rim) {
    screenart::panel(cr, b.x, b.y, b.w, b.h, b.radius, top, bottom, rim, layout::kPanelRimWidth);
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
    // Column heads just above the table.
    useFont(cr, sansBold(), 12);
    drawText(cr, "GRADE", 358, 59, 0.5, kText, kInk, 1.6);
    drawText(cr, "COUNT", 447, 59, 0, kText, kInk, 1.6);
    drawText(cr, "SCORE", 585, 59, 0, kText, kInk, 1.6);

    const char* captions[7] = {"SHOTS",      "MAX CHAIN",  "REFLECTIONS", "WARPS",
                               "LIMIT LEFT", "CLEAR TIME", "DAMAGE"};
    const layout::Box& t = layout::kTable;
    boxPanel(cr, t, kPanelTop, kPanelBottom, hex(0x5a8ad0));
    // Every other row a lighter band, inside the rim.
    cairo_save(cr);
    roundedRectPath(cr, t.x + t.rim, t.y + t.rim, t.w - 2 * t.rim, t.h - 2 * t.rim,
                    t.radius - t.rim);
    cairo_clip(cr);
    for (int i = 0; i < layout::kRows; i += 2) {
        cairo_rectangle(cr, t.x, layout::rowY(i) - 2, t.w, 44);
        setColour(cr, hex(0x283c7c));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    for (int i = 0; i < layout::kRows; ++i) {
        const double y = layout::rowY(i);
        rowPictogram(cr, i, 42, y + 18.5);
        useFont(cr, sansBold(), 20);
        drawText(cr, captions[i], 66, y + 27, 0, kText, kInk, 2);
        well(cr, layout::letterWell(i));
        well(cr, layout::countWell(i));
    }
    // Total and the medal's seat.
    boxPanel(cr, layout::kTotal, kPanelTop, kPanelBottom, kPanelRim);
    useFont(cr, sansBold(), 24);
    drawText(cr, "TOTAL", 28, 460, 0, kHighlight, kInk, 2);
    circlePath(cr, 598, 410, 28);
    setRadial(cr, 598, 410, 0, 28, {{0, hex(0x1a2450)}, {1, hex(0x080c22)}});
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
