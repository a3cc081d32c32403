// SPDX-License-Identifier: MIT
// The small pictures that share the "enemy" sheet: the enemy bullet, the
// banana and its glow, and the four frames of the player's reflection.
#include <cmath>

#include "tools/gen_enemies/enemyart.h"

namespace enemyart {

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Bullets must stand out against the set's sky and differ from every enemy
// body: hot pink on blue, cyan on red, coral on teal, lemon on violet,
// magenta on the dark green boards.
Rgb bulletColour(Motif m) {
    switch (m) {
        case Motif::Sleek:
            return hex(0xff3d7f);
        case Motif::Ember:
            return hex(0x40e0ff);
        case Motif::Reef:
            return hex(0xff7048);
        case Motif::Crystal:
            return hex(0xf8f040);
        case Motif::Circuit:
            return hex(0xff40c8);
    }
    return hex(0xff4080);
}

}  // namespace

void drawBullet(cairo_t* cr, const Skin& s) {
    const Rgb c = bulletColour(s.motif());
    cairo_save(cr);
    if (s.motif() == Motif::Circuit)
        roundedRectPath(cr, -8, -8, 16, 16, 4);
    else if (s.motif() == Motif::Crystal)
        polygonPath(cr, 0, 0, 4, 11, 90);
    else
        circlePath(cr, 0, 0, 9);
    setRadial(cr, -2, -2, 0, 11,
              {{0, kWhite}, {0.4, lighten(c, 0.35)}, {0.8, c}, {1, darken(c, 0.3)}});
    cairo_fill_preserve(cr);
    setColour(cr, s.edge());
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    circlePath(cr, -3, -3, 2.5);
    setColour(cr, kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawBanana(cairo_t* cr, const Skin& s) {
    // The same ripe yellow in every set: a banana must read as a banana.
    const Rgb peel = hex(0xffd93a), shade = hex(0xd89a18), tip = hex(0x5a3a18);
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 0.82, 0.82);
    auto crescent = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, 0, -22, 34, 0.42, kPi - 0.42);
        cairo_arc_negative(k, 0, -34, 32, kPi - 0.66, 0.66);
        cairo_close_path(k);
    };
    crescent(cr);
    setLinear(cr, 0, 0, 0, 12, {{0, lighten(peel, 0.3)}, {0.6, peel}, {1, shade}});
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x3a2208));
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A pale ridge along the peel.
    cairo_arc(cr, 0, -24, 32, 0.75, kPi - 0.75);
    setColour(cr, lighten(peel, 0.6));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Stalk and tip.
    for (double a : {0.5, kPi - 0.5}) {
        double x = std::cos(a) * 31, y = -26 + std::sin(a) * 31;
        circlePath(cr, x, y, 3.5);
        setColour(cr, tip);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    (void)s;
}

void drawReflection(cairo_t* cr, const Skin& s, int frame) {
    const Theme& t = s.theme();
    // The tail flickers long, longer, longest, longer over the four frames.
    static constexpr double kTail[4] = {3, 5, 7, 5};
    cairo_save(cr);
    const double len = kTail[frame & 3];
    cairo_move_to(cr, -4, -4);
    cairo_line_to(cr, -4 - len, 0);
    cairo_line_to(cr, -4, 4);
    cairo_close_path(cr);
    setColour(cr, t.engine);
    cairo_fill(cr);
    Skin::straightPath(cr, {{12, 0}, {-6, -9}, {-2, 0}, {-6, 9}});
    setLinear(cr, -6, 0, 12, 0, {{0, t.canopy}, {1, lighten(t.canopy, 0.7)}});
    cairo_fill_preserve(cr);
    setColour(cr, s.edge());
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    circlePath(cr, 3, 0, 1.5 + 0.5 * (frame & 1));
    setColour(cr, kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

void putGlow(Image& sheet, const Cell& cell) {
    // An 8 x 8 ordered dither: the halo thins out towards its rim.
    static constexpr int kBayer[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    const double cx = cell.x + cell.w / 2.0 - 0.5, cy = cell.y + cell.h / 2.0 - 0.5;
    const double radius = cell.w / 2.0 - 4;
    const Rgb inner = hex(0xfffbe0), outer = hex(0xffd030);
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        for (int x = cell.x; x < cell.x + cell.w; ++x) {
            double d = std::hypot(x - cx, y - cy) / radius;
            if (d >= 1) continue;
            double density = std::pow(1 - d, 1.4) * 1.1;
            if (density * 64 > kBayer[y & 7][x & 7]) sheet.at(x, y) = mix(inner, outer, d);
        }
    }
}

}  // namespace enemyart
