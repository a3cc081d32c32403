// SPDX-License-Identifier: MIT
// Five skies of dark space, one per image set. They share a base (a sky
// gradient, a nebula, stars, a vignette) and differ in what floats in them:
// a guide grid and a ringed planet for deep blue, a burning planet rim and
// embers for ember, light shafts, bubbles and a reef for reef, floating
// shards and sparkles for crystal, circuit traces and a data ring for
// circuit. Everything stays dark enough for the sprites to read over it.
#include "tools/gen_backs/backs.h"

#include <algorithm>
#include <cmath>

namespace backart {

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;

void sky(cairo_t* cr, const Theme& t) {
    setLinear(cr, 0, 0, kWidth, kHeight, {{0, t.spaceDeep}, {0.6, t.spaceMid}, {1, t.spaceDeep}});
    cairo_paint(cr);
}

void vignette(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, kWidth / 2.0, kHeight / 2.0);
    cairo_scale(cr, 1.0, double(kHeight) / kWidth);
    setRadial(cr, 0, 0, kWidth * 0.3, kWidth * 0.75, {{0, kBlack, 0.0}, {1, kBlack, 0.55}});
    cairo_paint(cr);
    cairo_restore(cr);
}

// A bright star with a short cross of light.
void flareStar(cairo_t* cr, double x, double y, double r, Rgb c) {
    glow(cr, x, y, r * 3, c, 0.5);
    cairo_save(cr);
    for (int i = 0; i < 2; ++i) {
        setLinear(cr, x - r * 4 * (1 - i), y - r * 4 * i, x + r * 4 * (1 - i), y + r * 4 * i,
                  {{0, c, 0.0}, {0.5, kWhite, 0.9}, {1, c, 0.0}});
        cairo_rectangle(cr, i ? x - 0.75 : x - r * 4, i ? y - r * 4 : y - 0.75, i ? 1.5 : r * 8,
                        i ? r * 8 : 1.5);
        cairo_fill(cr);
    }
    circlePath(cr, x, y, std::max(1.0, r * 0.5));
    setColour(cr, kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

void stars(cairo_t* cr, const Theme& t, Rng& rng, int dim, int bright) {
    starField(cr, rng, 0, 0, kWidth, kHeight, dim, t.starTint);
    for (int i = 0; i < bright; ++i)
        flareStar(cr, rng.range(20, kWidth - 20), rng.range(20, kHeight - 20), rng.range(1.5, 3),
                  t.starTint);
}

// ---- deep blue: a guide grid over the nebula, a small ringed planet ----------

void deepBlue(Canvas& canvas, const Theme& t, Rng& rng, unsigned seed) {
    cairo_t* cr = canvas.cr();
    nebula(canvas, seed, t.nebulaDark, t.nebulaMid, t.nebulaBright, 230, 0.8);
    stars(cr, t, rng, 650, 7);
    cairo_save(cr);
    setColour(cr, t.grid, 0.55);
    cairo_set_line_width(cr, 1);
    for (int x = 32; x < kWidth; x += 64) {
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + 0.5, kHeight);
    }
    for (int y = 16; y < kHeight; y += 64) {
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, kWidth, y + 0.5);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The planet, lit from the upper left, its ring tilted across it.
    const double px = 548, py = 388, pr = 36;
    cairo_save(cr);
    ellipsePath(cr, px, py, pr * 2.0, pr * 0.5, 18);
    setColour(cr, t.starTint, 0.35);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    circlePath(cr, px, py, pr);
    setRadial(cr, px - pr * 0.4, py - pr * 0.4, 0, pr * 1.5,
              {{0, t.nebulaBright}, {0.45, t.nebulaMid}, {1, t.spaceDeep}});
    cairo_fill(cr);
    // The near half of the ring passes in front of the planet.
    cairo_rectangle(cr, 0, py, kWidth, kHeight);
    cairo_clip(cr);
    ellipsePath(cr, px, py + 2, pr * 2.0, pr * 0.5, 18);
    setColour(cr, t.starTint, 0.5);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- ember: the glowing rim of a planet below, embers rising -----------------

void ember(Canvas& canvas, const Theme& t, Rng& rng, unsigned seed) {
    cairo_t* cr = canvas.cr();
    nebula(canvas, seed, t.nebulaDark, t.nebulaMid, t.nebulaBright, 260, 0.85);
    // Dust lanes: a second, darker cloud layer.
    nebula(canvas, seed + 11, t.spaceDeep, darken(t.nebulaDark, 0.5), t.spaceDeep, 120, 0.45);
    stars(cr, t, rng, 380, 4);
    const double cx = 250, cy = kHeight + 700, r = 780;
    cairo_save(cr);
    // The lit atmosphere: many faint rings fade smoothly outwards.
    for (int i = 16; i >= 1; --i) {
        circlePath(cr, cx, cy, r);
        setColour(cr, t.nebulaBright, 0.035);
        cairo_set_line_width(cr, i * 4);
        cairo_stroke(cr);
    }
    circlePath(cr, cx, cy, r);
    setRadial(cr, cx, cy - r, 0, 260,
              {{0, darken(t.nebulaDark, 0.3)}, {1, darken(t.spaceDeep, 0.4)}});
    cairo_fill_preserve(cr);
    setColour(cr, lighten(t.nebulaBright, 0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Lava seams glowing on the dark side.
    circlePath(cr, cx, cy, r - 1);
    cairo_clip(cr);
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(0, kWidth), y = rng.range(415, kHeight);
        const double dir = rng.chance(0.5) ? 1 : -1;
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 4; ++s) {
            x += rng.range(12, 30) * dir;
            y += rng.range(-3, 6);
            cairo_line_to(cr, x, y);
        }
        setColour(cr, t.nebulaMid, 0.3);
        cairo_set_line_width(cr, rng.range(1, 2.5));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Embers, denser near the planet.
    for (int i = 0; i < 180; ++i) {
        double x = rng.range(0, kWidth);
        double y = kHeight - std::pow(rng.uniform(), 1.8) * kHeight;
        Rgb c = mix(t.nebulaMid, hex(0xffe080), rng.uniform());
        double s = rng.range(0.8, 2.2);
        glow(cr, x, y, s * 3, c, 0.35);
        circlePath(cr, x, y, s * 0.6);
        setColour(cr, lighten(c, 0.4));
        cairo_fill(cr);
    }
}

// ---- reef: light from above, bubbles, a reef's dark edge below ---------------

void reef(Canvas& canvas, const Theme& t, Rng& rng, unsigned seed) {
    cairo_t* cr = canvas.cr();
    nebula(canvas, seed, t.nebulaDark, t.nebulaMid, t.nebulaBright, 200, 0.75);
    cairo_save(cr);
    for (int i = 0; i < 6; ++i) {
        double x = rng.range(-60, kWidth), w = rng.range(30, 90), slant = rng.range(90, 180);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w, 0);
        cairo_line_to(cr, x + w + slant, kHeight);
        cairo_line_to(cr, x + slant, kHeight);
        cairo_close_path(cr);
        setLinear(cr, 0, 0, 0, kHeight * 0.9,
                  {{0, t.nebulaBright, 0.16}, {1, t.nebulaBright, 0.0}});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    stars(cr, t, rng, 450, 3);
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, kWidth), y = rng.range(0, kHeight), r = rng.range(2, 9);
        circlePath(cr, x, y, r);
        setColour(cr, t.starTint, 0.35);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        circlePath(cr, x - r * 0.35, y - r * 0.35, std::max(0.8, r * 0.25));
        setColour(cr, kWhite, 0.6);
        cairo_fill(cr);
    }
    // The reef: a dark ridge with branching fronds.
    const Rgb rock = darken(t.spaceDeep, 0.3);
    cairo_save(cr);
    cairo_move_to(cr, 0, kHeight);
    for (int x = 0; x <= kWidth; x += 16)
        cairo_line_to(cr, x, 452 + 10 * std::sin(x * 0.021) + 7 * std::sin(x * 0.057 + 1));
    cairo_line_to(cr, kWidth, kHeight);
    cairo_close_path(cr);
    setColour(cr, rock);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(10, kWidth - 10), y = 462;
        double a = -90 + rng.range(-20, 20), w = rng.range(5, 8);
        for (int s = 0; s < 6; ++s) {
            double len = rng.range(10, 22);
            double nx = x + std::cos(a * kPi / 180) * len, ny = y + std::sin(a * kPi / 180) * len;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, nx, ny);
            setColour(cr, mix(rock, t.nebulaDark, 0.35));
            cairo_set_line_width(cr, w);
            cairo_stroke(cr);
            x = nx;
            y = ny;
            a += rng.range(-35, 35);
            w *= 0.8;
        }
    }
    cairo_restore(cr);
}

// ---- crystal: floating shards and sparkles -------------------------------------

void crystal(Canvas& canvas, const Theme& t, Rng& rng, unsigned seed) {
    cairo_t* cr = canvas.cr();
    nebula(canvas, seed, t.nebulaDark, t.nebulaMid, t.nebulaBright, 240, 0.8);
    stars(cr, t, rng, 600, 3);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (int i = 0; i < 16; ++i) {
        double x = rng.range(0, kWidth), y = rng.range(0, kHeight);
        double len = rng.range(18, 60), w = len * rng.range(0.22, 0.4);
        double a = rng.range(0, 180) * kPi / 180;
        double ux = std::cos(a), uy = std::sin(a), vx = -uy, vy = ux;
        // An elongated hexagon: tip, shoulders, tip.
        double pts[6][2] = {{len, 0},  {len * 0.45, w},   {-len * 0.45, w},
                            {-len, 0}, {-len * 0.45, -w}, {len * 0.45, -w}};
        cairo_new_path(cr);
        for (int k = 0; k < 6; ++k) {
            double px = x + ux * pts[k][0] + vx * pts[k][1];
            double py = y + uy * pts[k][0] + vy * pts[k][1];
            if (k == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        cairo_close_path(cr);
        setColour(cr, t.nebulaMid, rng.range(0.15, 0.3));
        cairo_fill_preserve(cr);
        setColour(cr, t.nebulaBright, 0.55);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // The ridge along the shard.
        cairo_move_to(cr, x + ux * len, y + uy * len);
        cairo_line_to(cr, x - ux * len, y - uy * len);
        setColour(cr, kWhite, 0.3);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 36; ++i) {
        double x = rng.range(0, kWidth), y = rng.range(0, kHeight), s = rng.range(3, 8);
        artkit::starPath(cr, x, y, 4, s, s * 0.18, 90);
        setColour(cr, mix(kWhite, t.starTint, rng.uniform()), rng.range(0.6, 1.0));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// ---- circuit: traces on a dark board, a data ring -------------------------------

void circuit(Canvas& canvas, const Theme& t, Rng& rng, unsigned seed) {
    cairo_t* cr = canvas.cr();
    nebula(canvas, seed, t.nebulaDark, t.nebulaMid, t.nebulaBright, 200, 0.35);
    stars(cr, t, rng, 220, 2);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    for (int i = 0; i < 90; ++i) {
        const bool lit = i % 9 == 0;
        double x = 16 * rng.irange(0, kWidth / 16), y = 16 * rng.irange(0, kHeight / 16);
        cairo_move_to(cr, x, y);
        int dir = rng.irange(0, 8);
        const int steps = rng.irange(3, 8);
        for (int s = 0; s < steps; ++s) {
            double len = 16 * rng.irange(1, 4);
            double a = dir * 45 * kPi / 180;
            x += std::round(std::cos(a)) * len;
            y += std::round(std::sin(a)) * len;
            cairo_line_to(cr, x, y);
            dir = (dir + (rng.chance(0.5) ? 1 : 7)) % 8;
        }
        setColour(cr, lit ? t.nebulaMid : lighten(t.grid, 0.25), lit ? 0.7 : 0.5);
        cairo_set_line_width(cr, lit ? 2 : 1.5);
        cairo_stroke(cr);
        circlePath(cr, x, y, lit ? 3.5 : 2.5);
        setColour(cr, lit ? t.nebulaBright : lighten(t.grid, 0.4), lit ? 0.9 : 0.6);
        cairo_fill(cr);
        if (lit) glow(cr, x, y, 10, t.nebulaMid, 0.35);
    }
    // The data ring: a hexagon of dashes turning about a dim core.
    const double cx = 470, cy = 170;
    polygonPath(cr, cx, cy, 6, 92, 90);
    setColour(cr, t.grid, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const double dash[2] = {12, 8};
    cairo_set_dash(cr, dash, 2, 0);
    polygonPath(cr, cx, cy, 6, 76, 90);
    setColour(cr, t.nebulaMid, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    glow(cr, cx, cy, 40, t.nebulaDark, 0.6);
    cairo_restore(cr);
}

}  // namespace

void paintBack(Canvas& canvas, const Theme& theme, unsigned seed) {
    cairo_t* cr = canvas.cr();
    Rng rng(seed * 2654435761u + 17);
    sky(cr, theme);
    switch (theme.motif) {
        case Motif::Sleek:
            deepBlue(canvas, theme, rng, seed);
            break;
        case Motif::Ember:
            ember(canvas, theme, rng, seed);
            break;
        case Motif::Reef:
            reef(canvas, theme, rng, seed);
            break;
        case Motif::Crystal:
            crystal(canvas, theme, rng, seed);
            break;
        case Motif::Circuit:
            circuit(canvas, theme, rng, seed);
            break;
    }
    vignette(cr);
}

Image backSheet(const Theme& theme, unsigned seed) {
    Canvas canvas(kWidth, kHeight);
    paintBack(canvas, theme, seed);
    Image picture = canvas.toOpaque(kBlack);
    // The back is keyed on pure green: not one pixel of the picture may be it.
    nudgeKey(picture, kKeyGreen);
    return padPow2(picture, kKeyGreen);
}

}  // namespace backart
