// SPDX-License-Identifier: MIT
// The pictograms and text panels of the result and tutorial screens.
#include "tools/screenart/pictograms.h"

#include <cmath>

namespace screenart {

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Cairo's y axis points down, so a positive angle turns clockwise on the screen: rad(90) points
// downwards.
double rad(double deg) {
    return deg * kPi / 180;
}

// Strokes and clears the current path. Colour, width, cap and join stay set on the context
// afterwards, so a caller that must keep its own wraps the call in save and restore.
void strokeWith(cairo_t* cr, Rgb colour, double width) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Fill then a dark rim: the look of every sprite in the game.
void inked(cairo_t* cr, Rgb base, double lx, double ly, double radius, double rim = 2) {
    cairo_save(cr);
    setColour(cr, base);
    // The path is kept through the fill and the clip because the rim at the end strokes the same
    // outline.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // The clip confines the paint below to the shape. The inner restore lifts it, but leaves the
    // path, which is not part of cairo's saved state; with the clip still on, the outer half of
    // the rim would be cut off.
    cairo_clip_preserve(cr);
    setRadial(cr, lx, ly, 0, radius, {{0, lighten(base, 0.6), 1}, {1, lighten(base, 0.6), 0}});
    cairo_paint(cr);
    cairo_restore(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, rim);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void panel(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb top, Rgb bottom,
           Rgb rim, double rimWidth) {
    cairo_save(cr);
    roundedRectPath(cr, x, y, w, h, radius);
    setLinear(cr, 0, y, 0, y + h, {{0, top}, {1, bottom}});
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    // The ink goes down first and wider, so 1.5 pixels of it show on each side of the coloured
    // rim. Half the stroke falls outside the box: a rim of 3 gives 6 of ink, reaching 3 pixels
    // out. kPanelRim in result_layout.h repeats this + 3 and must change with it.
    cairo_set_line_width(cr, rimWidth + 3);
    cairo_stroke_preserve(cr);
    setColour(cr, rim);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Each '*' toggles the highlight and is never drawn, so a star cannot be printed, and an unpaired
// one lights the rest of the line. The width is measured without the stars, after the font is set.
void richText(cairo_t* cr, const std::string& text, double x, double y, double size,
              double maxWidth, Rgb normal, Rgb highlight) {
    cairo_save(cr);
    useFont(cr, sansBold(), size);
    std::string plain;
    for (char c : text)
        if (c != '*') plain += c;
    const double width = textWidth(cr, plain);
    cairo_translate(cr, x, y);
    // Scaling after the translate keeps the left end at x and squeezes only the width: text 300
    // wide with a maxWidth of 240 is drawn at 0.8. The pen below therefore counts in unsqueezed
    // units.
    if (width > maxWidth) cairo_scale(cr, maxWidth / width, 1);
    double pen = 0;
    bool lit = false;
    std::string part;
    auto flush = [&] {
        if (part.empty()) return;
        drawText(cr, part, pen, 0, 0, lit ? highlight : normal, kInk, size * 0.11);
        pen += textWidth(cr, part);
        part.clear();
    };
    for (char c : text) {
        if (c == '*') {
            flush();
            lit = !lit;
        } else {
            part += c;
        }
    }
    // Draws what follows the last star, which is the whole text when there is none.
    flush();
    cairo_restore(cr);
}

void cursor(cairo_t* cr, double x, double y, double radius) {
    // The aim: a ring of small squares round two crossed bars, in green.
    const Rgb green{40, 255, 70};
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Cairo transforms points as they are added, so each square keeps its rotation after the
    // restore, and a single fill paints all twelve.
    for (int i = 0; i < 12; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, rad(30 * i + 15));
        cairo_rectangle(cr, radius - radius * 0.12, -radius * 0.12, radius * 0.24, radius * 0.24);
        cairo_restore(cr);
    }
    setColour(cr, green);
    cairo_fill(cr);
    cairo_rotate(cr, rad(20));
    const double h = radius * 0.6, t = radius * 0.13;
    cairo_rectangle(cr, -h, -t, 2 * h, 2 * t);
    cairo_rectangle(cr, -t, -h, 2 * t, 2 * h);
    setColour(cr, green);
    cairo_fill(cr);
    cairo_restore(cr);
}

void blast(cairo_t* cr, double x, double y, double radius) {
    cairo_save(cr);
    setRadial(cr, x, y, 0, radius,
              {{0, kWhite, 1},
               {0.45, hex(0xe8fff0), 0.9},
               {0.8, hex(0x80ffa0), 0.35},
               {1, hex(0x40ff80), 0}});
    circlePath(cr, x, y, radius);
    cairo_fill(cr);
    circlePath(cr, x, y, radius * 0.72);
    setColour(cr, kWhite, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The darker star is painted first and the body, at 0.88 r, covers its middle, leaving the points
// showing round the edge.
void enemyBlob(cairo_t* cr, double x, double y, double r, Rgb body) {
    cairo_save(cr);
    starPath(cr, x, y, 8, r * 1.18, r * 0.92, 90);
    inked(cr, darken(body, 0.25), x - r * 0.3, y - r * 0.4, r * 1.2, 1.6);
    circlePath(cr, x, y, r * 0.88);
    inked(cr, body, x - r * 0.3, y - r * 0.4, r, 1.6);
    for (int side : {-1, 1}) {
        ellipsePath(cr, x + side * r * 0.32, y - r * 0.12, r * 0.22, r * 0.3);
        setColour(cr, kWhite);
        cairo_fill_preserve(cr);
        strokeWith(cr, kInk, 1.2);
        // The eye offset is mirrored by side but the pupil's 0.06 r is not, so both pupils look
        // right: with r 20 they lie at -5.2 and 7.6 from the centre.
        circlePath(cr, x + side * r * 0.32 + r * 0.06, y - r * 0.08, r * 0.11);
        setColour(cr, kInk);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void bullet(cairo_t* cr, double x, double y, double r) {
    circlePath(cr, x, y, r);
    inked(cr, hex(0xf048ff), x - r * 0.35, y - r * 0.35, r * 1.1, 1.5);
    circlePath(cr, x - r * 0.3, y - r * 0.3, r * 0.3);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

void banana(cairo_t* cr, double x, double y, double s) {
    // The shape is laid out in 48 units, so s 24 halves everything, the rim widths included. s
    // must not be 0, since cairo rejects a scale of zero.
    const double k = s / 48;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    // Centre the curved body, not its bounding box, on (x, y).
    cairo_translate(cr, 8, -2);
    cairo_new_path(cr);
    cairo_move_to(cr, -14, -20);
    cairo_curve_to(cr, -24, 4, -6, 22, 22, 14);
    cairo_curve_to(cr, 4, 8, -6, -4, -6, -20);
    cairo_close_path(cr);
    inked(cr, hex(0xffd830), -10, 0, 18, 2.2);
    roundedRectPath(cr, -15, -26, 8, 8, 2);
    setColour(cr, hex(0x6a4a1a));
    cairo_fill_preserve(cr);
    strokeWith(cr, kInk, 1.6);
    cairo_restore(cr);
}

// (x, y) is the centre of the dial, not of the whole picture: the crown reaches 1.32 r above it,
// while the case reaches only r below.
void stopwatch(cairo_t* cr, double x, double y, double r, Rgb face) {
    cairo_save(cr);
    roundedRectPath(cr, x - r * 0.22, y - r * 1.32, r * 0.44, r * 0.3, 2);
    inked(cr, hex(0xc0c8d8), x, y - r * 1.3, r, 1.4);
    circlePath(cr, x, y, r);
    inked(cr, hex(0xc8d0e0), x - r * 0.4, y - r * 0.4, r * 1.2, 2);
    circlePath(cr, x, y, r * 0.8);
    inked(cr, face, x - r * 0.3, y - r * 0.3, r, 1.2);
    for (int i = 0; i < 12; ++i) {
        const double a = rad(30 * i);
        cairo_move_to(cr, x + std::cos(a) * r * 0.62, y + std::sin(a) * r * 0.62);
        cairo_line_to(cr, x + std::cos(a) * r * 0.74, y + std::sin(a) * r * 0.74);
    }
    strokeWith(cr, kInk, 1.4);
    // The long hand stops at 0.58 r, short of the ticks that begin at 0.62 r.
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - r * 0.58);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + r * 0.4, y + r * 0.16);
    strokeWith(cr, kInk, 2.2);
    cairo_restore(cr);
}

void reflectionSpark(cairo_t* cr, double x, double y, double s, double angleDeg) {
    // The reflection as the game draws it: a deep blue four-pointed star.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Negated so that a positive angle turns counter-clockwise on the screen. The highlight is
    // placed in the turned frame and rotates with the star.
    cairo_rotate(cr, -rad(angleDeg));
    // With no current point the first line_to acts as a move_to, so the star is not joined to an
    // earlier path.
    cairo_new_sub_path(cr);
    for (int i = 0; i < 8; ++i) {
        const double r = i % 2 ? s * 0.32 : s, a = i * kPi / 4;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    inked(cr, hex(0x3a58ff), -s * 0.2, -s * 0.2, s, 1.2);
    cairo_restore(cr);
}

void mouse(cairo_t* cr, double x, double y, double h, int litButton) {
    const double w = h * 0.64;
    cairo_save(cr);
    roundedRectPath(cr, x - w / 2, y - h / 2, w, h, w * 0.48);
    inked(cr, hex(0xdde4f0), x - w * 0.2, y - h * 0.2, h * 0.8, 2);
    // Buttons: the lit one glows yellow.
    const double top = y - h / 2, split = top + h * 0.42;
    for (int b = 0; b < 2; ++b) {
        cairo_new_path(cr);
        if (b == 0) {
            cairo_move_to(cr, x - 1, split);
            cairo_line_to(cr, x - w / 2 + 1.5, split);
            cairo_arc(cr, x - 1, top + w * 0.48, w / 2 - 2, kPi, 1.5 * kPi);
        } else {
            cairo_move_to(cr, x + 1, split);
            cairo_line_to(cr, x + w / 2 - 1.5, split);
            // Going from 0 to -90 degrees needs the negative arc; cairo_arc would add a full turn
            // and sweep 270 degrees the other way.
            cairo_arc_negative(cr, x + 1, top + w * 0.48, w / 2 - 2, 0, -0.5 * kPi);
        }
        cairo_close_path(cr);
        // A litButton of 2 matches neither button and lights the wheel below; a value outside 0 to
        // 2 lights nothing.
        setColour(cr, litButton == b ? kHighlight : hex(0xb8c0d0));
        cairo_fill(cr);
    }
    cairo_move_to(cr, x - w / 2 + 2, split);
    cairo_line_to(cr, x + w / 2 - 2, split);
    cairo_move_to(cr, x, top + 2);
    cairo_line_to(cr, x, split);
    strokeWith(cr, kInk, 1.4);
    roundedRectPath(cr, x - w * 0.09, top + h * 0.14, w * 0.18, h * 0.2, w * 0.08);
    setColour(cr, litButton == 2 ? kHighlight : hex(0x8890a0));
    cairo_fill_preserve(cr);
    strokeWith(cr, kInk, 1.2);
    cairo_restore(cr);
}

void burstMark(cairo_t* cr, double x, double y, double r, Rgb colour) {
    starPath(cr, x, y, 9, r, r * 0.5, 10);
    inked(cr, colour, x, y, r, 1.6);
    starPath(cr, x, y, 9, r * 0.5, r * 0.25, 30);
    setColour(cr, lighten(colour, 0.8));
    cairo_fill(cr);
}

void speedLines(cairo_t* cr, double x, double y, double length, double angleDeg, Rgb colour) {
    // The sine is negated for the downward y axis, making (c, s) the heading on screen. The lines
    // trail back from (x, y): at angle 0 and length 14 the middle one runs to x - 14, and its
    // neighbours, 6 pixels to either side, are 9.8 long.
    const double a = rad(angleDeg), c = std::cos(a), s = -std::sin(a);
    for (int k = -1; k <= 1; ++k) {
        const double ox = -s * k * 6, oy = c * k * 6, l = length * (k == 0 ? 1 : 0.7);
        cairo_move_to(cr, x + ox, y + oy);
        cairo_line_to(cr, x + ox - c * l, y + oy - s * l);
    }
    strokeWith(cr, colour, 2.4);
}

void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb colour, double width) {
    const double a = std::atan2(y1 - y0, x1 - x0), head = width * 3;
    cairo_move_to(cr, x0, y0);
    // The shaft ends inside the head so its round cap cannot blunt the tip: at width 4 the head is
    // 12 long and the shaft stops 9.6 short. The two points should lie more than 2.4 widths apart,
    // or the shaft runs backwards.
    cairo_line_to(cr, x1 - std::cos(a) * head * 0.8, y1 - std::sin(a) * head * 0.8);
    strokeWith(cr, colour, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x1 - std::cos(a - 0.5) * head, y1 - std::sin(a - 0.5) * head);
    cairo_line_to(cr, x1 - std::cos(a + 0.5) * head, y1 - std::sin(a + 0.5) * head);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

// Here (x, y) is the cell's top left corner, and frame must be 0 to 2 because it indexes the
// metals directly.
void medal(cairo_t* cr, double x, double y, int frame) {
    const Rgb metal[3] = {hex(0xffc830), hex(0xd8e0ec), hex(0xe08a48)};
    const Rgb m = metal[frame];
    circlePath(cr, x + 10, y + 10, 8.2);
    fillShaded(cr, darken(m, 0.15), lighten(m, 0.7), x + 7, y + 6, 9, darken(m, 0.5), 1.2);
    starPath(cr, x + 10, y + 10.6, 5, 6, 2.6);
    setColour(cr, lighten(m, 0.9));
    cairo_fill_preserve(cr);
    setColour(cr, darken(m, 0.65));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// (x, y) is the cell's top left corner, so a caller centring the sign subtracts 16. Any frame
// other than 0 gives the red face with the white mark.
void warning(cairo_t* cr, double x, double y, int frame) {
    const Rgb face = frame == 0 ? hex(0xffd020) : hex(0xff3a2a);
    const Rgb mark = frame == 0 ? kInk : kWhite;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x + 16, y + 3);
    cairo_line_to(cr, x + 29, y + 27);
    cairo_line_to(cr, x + 3, y + 27);
    cairo_close_path(cr);
    setColour(cr, face);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    cairo_fill_preserve(cr);
    // Stroking in the face colour rounds the corners and grows the triangle by 1.5 pixels, to x
    // 1.5 to 30.5 and y 1.5 to 28.5, still inside the 32-pixel cell.
    cairo_stroke(cr);
    roundedRectPath(cr, x + 14.3, y + 9.5, 3.4, 11, 1.5);
    setColour(cr, mark);
    cairo_fill(cr);
    circlePath(cr, x + 16, y + 23.4, 1.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace screenart
