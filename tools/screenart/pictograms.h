// SPDX-License-Identifier: MIT
// Small pictures of the game's things, for the screens that explain or score
// it: the cursor, a blast, an enemy, a bullet, a banana, the clock, the
// reflections, the medals and the warning sign; and the panels and lines of
// highlighted text they sit in. All draw centred on (x, y) at a size in
// pixels, on an opaque panel or a transparent canvas to be keyed.
#pragma once

#include <string>

#include "tools/artkit/artkit.h"

namespace screenart {

using artkit::Rgb;

constexpr Rgb kInk{10, 12, 30};
constexpr Rgb kText{236, 242, 255};
constexpr Rgb kHighlight{255, 214, 64};
constexpr Rgb kPanelTop{30, 44, 96};
constexpr Rgb kPanelBottom{8, 12, 34};
constexpr Rgb kPanelRim{130, 210, 255};

// A rounded panel with a vertical gradient and a bright rim.
void panel(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb top, Rgb bottom,
           Rgb rim, double rimWidth = 3);
// Text whose parts between '*' are highlighted, baseline at (x, y), ringed
// dark; squeezed to maxWidth when longer.
void richText(cairo_t* cr, const std::string& text, double x, double y, double size,
              double maxWidth, Rgb normal = kText, Rgb highlight = kHighlight);

void cursor(cairo_t* cr, double x, double y, double radius);
void blast(cairo_t* cr, double x, double y, double radius);
void enemyBlob(cairo_t* cr, double x, double y, double radius, Rgb body);
void bullet(cairo_t* cr, double x, double y, double radius);
void banana(cairo_t* cr, double x, double y, double size);
void stopwatch(cairo_t* cr, double x, double y, double radius, Rgb face);
void reflectionSpark(cairo_t* cr, double x, double y, double size, double angleDeg);
void mouse(cairo_t* cr, double x, double y, double height,
           int litButton);  // 0 left, 1 right, 2 middle
void burstMark(cairo_t* cr, double x, double y, double radius, Rgb colour);
void speedLines(cairo_t* cr, double x, double y, double length, double angleDeg, Rgb colour);
void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb colour, double width);

// The medals: 0 gold, 1 silver, 2 bronze, filling a 20 x 20 cell.
void medal(cairo_t* cr, double x, double y, int frame);
// The warning sign, two blink frames, filling a 32 x 32 cell.
void warning(cairo_t* cr, double x, double y, int frame);

}  // namespace screenart
