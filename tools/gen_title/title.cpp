// SPDX-License-Identifier: MIT
// The title picture: the right-hand 400 x 480 of the title screen, slid in
// from the right edge behind the typed logo and the menu. The logo text and
// the menu rows are drawn by the game over it (the logo across the top 100
// rows, the rows' text up to about x 300 from y 200 to 415), so the picture
// keeps its bright parts to the right and the top band clear: a ringed "2"
// emblem on the right, the night side of a planet in the lower corner, a few
// sparkles, and the player's ship racing past. Keyed on pure green (0, 255, 0).
#include <cmath>

#include "tools/gen_title/titleart.h"
#include "tools/playerart/ship.h"

namespace titleart {

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;

const Rgb kOutline = hex(0x080a1c);
const Rgb kGold = hex(0xffc83a);
const Rgb kCyan = hex(0x3fd6ff);
const Rgb kBlue = hex(0x4a6ae8);

void planet(cairo_t* cr) {
    const double cx = 370, cy = 440, r = 110;
    cairo_save(cr);
    // The far half of the ring, the planet, then the near half over it.
    auto ring = [&](bool front) {
        cairo_save(cr);
        if (front) {
            cairo_rectangle(cr, 0, cy - 10, kTitleW, kTitleH);
            cairo_clip(cr);
        }
        ellipsePath(cr, cx, cy - 6, r * 1.7, r * 0.32, 12);
        setColour(cr, kOutline);
        cairo_set_line_width(cr, 14);
        cairo_stroke_preserve(cr);
        setColour(cr, hex(0x8fa8e8));
        cairo_set_line_width(cr, 8);
        cairo_stroke_preserve(cr);
        setColour(cr, hex(0xd8e4ff));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    ring(false);
    circlePath(cr, cx, cy, r);
    // Lit from the upper right: the side under the menu text stays dark.
    setRadial(
        cr, cx + r * 0.55, cy - r * 0.6, 0, r * 1.7,
        {{0, hex(0x9fb8ff)}, {0.25, hex(0x4a5aa8)}, {0.55, hex(0x1a2050)}, {1, hex(0x080a1e)}});
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 4; ++i) {
        ellipsePath(cr, cx + 10, cy - 60 + i * 34, r * 1.2, 6, -8);
        setColour(cr, hex(0x6a7ad0), 0.35);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    circlePath(cr, cx, cy, r);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ring(true);
    cairo_restore(cr);
}

void emblem(cairo_t* cr) {
    // Drawn at three quarters of its size, between the logo and the rows.
    cairo_save(cr);
    cairo_translate(cr, 335, 176);
    cairo_scale(cr, 0.75, 0.75);
    const double cx = 0, cy = 0;
    // Three rings, the middle one broken into arcs like a drive turning.
    for (double r : {74.0, 58.0}) {
        circlePath(cr, cx, cy, r);
        setColour(cr, kOutline);
        cairo_set_line_width(cr, r > 70 ? 10 : 12);
        cairo_stroke_preserve(cr);
        setColour(cr, r > 70 ? kCyan : kBlue);
        cairo_set_line_width(cr, r > 70 ? 4 : 6);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 6; ++i) {
        double a0 = (60.0 * i + 10) * kPi / 180, a1 = a0 + 40 * kPi / 180;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 86, a0, a1);
        setColour(cr, kOutline);
        cairo_set_line_width(cr, 9);
        cairo_stroke_preserve(cr);
        setColour(cr, hex(0x9fe8ff));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // The disc and the big "2".
    circlePath(cr, cx, cy, 48);
    setRadial(cr, cx - 16, cy - 16, 0, 70,
              {{0, hex(0x2a3a90)}, {0.7, hex(0x121a50)}, {1, hex(0x0a0c28)}});
    cairo_fill_preserve(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    useFont(cr, sansBold(), 84);
    drawText(cr, "2", cx + 3, cy + 33, 0.5, kGold, kOutline, 4);
    cairo_restore(cr);
}

void sparkles(cairo_t* cr) {
    static constexpr double kSpots[][3] = {
        {384, 112, 8}, {262, 150, 5}, {388, 262, 7}, {300, 270, 5}, {360, 296, 4}};
    for (const auto& s : kSpots) {
        artkit::starPath(cr, s[0], s[1], 4, s[2], s[2] * 0.22, 90);
        setColour(cr, kOutline);
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        setColour(cr, hex(0xfff4c0));
        cairo_fill(cr);
    }
}

// The player's ship of the first set, racing up towards the emblem between
// the logo and the menu, its trail streaming back to the picture's edge.
void hero(cairo_t* cr) {
    const double x = 176, y = 150, angle = 12;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = -1; i <= 1; ++i) {
        const double a = angle * kPi / 180;
        const double bx = x - std::cos(a) * 40 + i * 12 * std::sin(a);
        const double by = y + std::sin(a) * 40 + i * 12 * std::cos(a);
        const double len = 118 - 30 * std::abs(i);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx - std::cos(a) * len, by + std::sin(a) * len);
        setColour(cr, kOutline);
        cairo_set_line_width(cr, i == 0 ? 10 : 7);
        cairo_stroke_preserve(cr);
        setColour(cr, i == 0 ? hex(0x9fe8ff) : kCyan);
        cairo_set_line_width(cr, i == 0 ? 4 : 3);
        cairo_stroke(cr);
    }
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -angle * kPi / 180);
    cairo_scale(cr, 0.8, 0.8);
    playerart::drawShip(cr, kThemes[0], playerart::Pose::Cruise);
    cairo_restore(cr);
}

}  // namespace

Image titleSheet() {
    Canvas canvas(kTitleW, kTitleH);
    cairo_t* cr = canvas.cr();
    planet(cr);
    emblem(cr);
    hero(cr);
    sparkles(cr);
    return finishKeyed(canvas, kKeyGreen, kOutline, 1.5, false);
}

}  // namespace titleart
