// SPDX-License-Identifier: MIT
// The stage backgrounds of the five image sets: a 640 x 480 picture of dark
// space for each set, with the set's own scenery, padded with the green key
// to 1024 x 512. The game draws the top-left 640 x 480 of the texture (whole,
// rotated, or row by row for its wave and jitter effects); the padding is
// transparent, and the picture itself holds no pure green.
#pragma once

#include "tools/artkit/artkit.h"
#include "tools/artkit/themes.h"

namespace backart {

inline constexpr int kWidth = 640, kHeight = 480;

// Paints the set's background onto an opaque 640 x 480 canvas.
void paintBack(artkit::Canvas& canvas, const artkit::Theme& theme, unsigned seed);

// The finished sheet: no pure green inside the picture, key padding outside.
artkit::Image backSheet(const artkit::Theme& theme, unsigned seed);

}  // namespace backart
