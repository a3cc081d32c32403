// SPDX-License-Identifier: MIT
// The small pictures that share the "enemy" sheet: the enemy bullet, the
// banana and its glow, and the four frames of the player's reflection.
#include <cmath>

#include "tools/gen_enemies/enemyart.h"

namespace enemyart {

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The enemy bullet is a bright sky blue in every set: no enemy body, no prop
// of the player's and no sky comes near it, in any kind of colour vision, and
// it stands out against a shielded boss's magenta glow, which the bullets a
// boss fires cross. Its rim is a deeper shade of the same hue, not the set's
// near-black outline, so the little disc reads as one bright spot.
Rgb bulletColour() {
    return hex(0x00e0ff);
}
Rgb bulletRim() {
    return hex(0x0098d8);
}

// The player's reflections are deep blue sparks in every set: a four-pointed
// star unlike any enemy's hull, with no flame.
Rgb reflectionColour() {
    return hex(0x1830f0);
}
Rgb reflectionRim() {
    return hex(0x0a0c60);
}

void drawBullet(cairo_t* cr, const Skin& s) {
    const Rgb c = bulletColour();
    cairo_save(cr);
    if (s.motif() == Motif::Circuit)
        roundedRectPath(cr, -9, -9, 18, 18, 4);
    else if (s.motif() == Motif::Crystal)
        polygonPath(cr, 0, 0, 4, 12.5, 90);
    else
        circlePath(cr, 0, 0, 10.5);
    setRadial(cr, -2, -2, 0, 12, {{0, lighten(c, 0.45)}, {0.5, c}, {1, c}});
    cairo_fill_preserve(cr);
    setColour(cr, darken(c, 0.08));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    circlePath(cr, -3, -3, 2.5);
    setColour(cr, kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawBanana(cairo_t* cr, const Skin& s) {
    // The same ripe yellow in every set: a banana must read as a banana.
    const Rgb peel = hex(0xfff040), shade = hex(0xf0cc28), tip = hex(0x5a3a18);
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 0.86, 0.86);
    auto crescent = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, 0, -22, 34, 0.42, kPi - 0.42);
        cairo_arc_negative(k, 0, -34, 32, kPi - 0.66, 0.66);
        cairo_close_path(k);
    };
    crescent(cr);
    setLinear(cr, 0, 0, 0, 12, {{0, lighten(peel, 0.3)}, {0.6, peel}, {1, shade}});
    cairo_fill_preserve(cr);
    // A golden-brown rim, not a dark one: the thin crescent is mostly edge.
    setColour(cr, hex(0xa06a10));
    cairo_set_line_width(cr, 2);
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
    // The star's points breathe short, long, short, long and it turns a
    // little every frame, so a swarm of them twinkles.
    const double outer = 10.5 + (frame & 1), inner = 3.5;
    const Rgb c = reflectionColour();
    cairo_save(cr);
    cairo_rotate(cr, frame * kPi / 16);
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        const double r = i % 2 ? inner : outer, a = i * kPi / 4;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    setRadial(cr, 0, 0, 0, outer, {{0, lighten(c, 0.55)}, {0.45, c}, {1, darken(c, 0.2)}});
    cairo_fill_preserve(cr);
    setColour(cr, darken(c, 0.45));
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    circlePath(cr, 0, 0, 1.5 + 0.5 * (frame & 1));
    setColour(cr, lighten(c, 0.8));
    cairo_fill(cr);
    cairo_restore(cr);
    (void)s;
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
    const Rgb inner = hex(0xfff890), outer = hex(0xffd828);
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
