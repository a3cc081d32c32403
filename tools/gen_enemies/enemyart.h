// SPDX-License-Identifier: MIT
// The enemy sheets of one image set: "enemy" (512 x 256: the six small kinds,
// the bullet, the banana and its glow, the four reflection frames) and
// "enemy2" (512 x 512: the three big kinds of their own). Both are keyed by
// their top-left pixel.
#pragma once

#include <cairo.h>

#include "tools/artkit/artkit.h"
#include "tools/artkit/themes.h"
#include "tools/gen_enemies/skin.h"

namespace enemyart {

struct Cell {
    int x, y, w, h;
};

// Where the drawing code reads every picture. Kind 15 shares kind 1's cell.
// Kind 5's cell starts at x 386 and runs two columns past the sheet's right
// edge; the texture wraps, so columns 0 and 1 of the sheet (inside kind 1's
// cell) must stay key-coloured and kind 5's art ends two pixels short of the
// edge.
inline constexpr int kSheetW = 512, kSheetH = 256;
inline constexpr int kBossSheetW = 512, kBossSheetH = 512;
inline constexpr Cell kKind1{0, 0, 128, 128};
inline constexpr Cell kKind2{128, 0, 128, 128};
inline constexpr Cell kKind3{0, 128, 128, 128};
inline constexpr Cell kKind4{128, 128, 128, 128};
inline constexpr Cell kKind5{386, 0, 128, 128};
inline constexpr Cell kKind6{256, 128, 128, 128};
inline constexpr Cell kBullet{256, 0, 64, 64};
inline constexpr Cell kGlow{320, 0, 64, 64};
inline constexpr Cell kBanana{256, 64, 64, 64};
inline constexpr Cell kReflection[4] = {
    {384, 224, 32, 32}, {416, 224, 32, 32}, {448, 224, 32, 32}, {480, 224, 32, 32}};
inline constexpr Cell kKind16{0, 0, 256, 256};
inline constexpr Cell kKind17{256, 0, 256, 256};
inline constexpr Cell kKind18{0, 256, 256, 256};

// The key of both sheets (the game reads it from pixel (0, 0)); pure green,
// like every other pixel-keyed sheet of the game.
inline constexpr artkit::Rgb kSheetKey = artkit::kKeyGreen;

// The body colour of a kind in a set.
artkit::Rgb kindColour(const artkit::Theme& theme, int kind);

// Draws one kind centred on the current origin of cr, in the frame of its
// cell: the small kinds (1 to 6, 15) fill a 128-pixel square, the big ones
// (16 to 18) a 256-pixel square, each with a few pixels of margin for the
// outline. Scale cr to draw them at other sizes.
void drawKind(cairo_t* cr, const Skin& skin, int kind);
// The big kinds alone (16 to 18); drawKind hands them on to it.
void drawBossKind(cairo_t* cr, const Skin& skin, int kind);

// The props of the "enemy" sheet, centred on the origin of cr.
void drawBullet(cairo_t* cr, const Skin& skin);                 // in a 64 square
void drawBanana(cairo_t* cr, const Skin& skin);                 // in a 64 square
void drawReflection(cairo_t* cr, const Skin& skin, int frame);  // in a 32 square
// The fixed colours of the bullet and the reflection and their rims.
artkit::Rgb bulletColour();
artkit::Rgb bulletRim();
artkit::Rgb reflectionColour();
artkit::Rgb reflectionRim();
// The banana's glow is a dithered halo put straight into the finished sheet
// (it is drawn at half alpha at most, so a soft edge must come from the
// pattern, not from alpha).
void putGlow(artkit::Image& sheet, const Cell& cell);

// The finished, power-of-two, keyed sheets.
artkit::Image enemySheet(const artkit::Theme& theme, unsigned seed);
artkit::Image bossSheet(const artkit::Theme& theme, unsigned seed);

}  // namespace enemyart
