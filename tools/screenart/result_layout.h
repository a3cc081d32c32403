// SPDX-License-Identifier: MIT
// Where the result screen's panels lie: the backdrop draws them from these
// numbers and the layout test holds the screen's texts against them.
//
// The screen prints row i (i = 0 to 6: shots, chain, reflections, warps,
// limit left, clear time, damage) at y = 70 + 44 i: the grade letter at
// (350, y) at scale 0.5, the count in the digit font centred from (453,
// y + 32), 12 pixels a figure, the partial score "%6d" from (536, y) at
// scale 0.5; the total "%8d" at (145, 432) at scale 1.
#pragma once

#include <algorithm>
#include <cmath>

namespace screenart::result_layout {

// A rounded rectangle with a rim drawn centred on its edge; rim is how far
// the rim reaches inside the edge.
struct Box {
    double x, y, w, h, radius, rim;

    // Whether the point lies inside the rim with at least margin to spare.
    bool holds(double px, double py, double margin) const {
        const double d = rim + margin;
        const double x0 = x + d, y0 = y + d, x1 = x + w - d, y1 = y + h - d;
        if (px < x0 || px > x1 || py < y0 || py > y1) return false;
        const double r = std::max(0.0, radius - d);
        const double cx = std::clamp(px, x0 + r, x1 - r), cy = std::clamp(py, y0 + r, y1 - r);
        return std::hypot(px - cx, py - cy) <= r;
    }
    // Whether the point lies within margin of the box's outer edge or inside it.
    bool touches(double px, double py, double margin) const {
        return px > x - margin && px < x + w + margin && py > y - margin && py < y + h + margin;
    }
};

constexpr int kRows = 7;
constexpr double rowY(int i) {
    return 70 + 44.0 * i;
}

// Rims: a panel's is 2 pixels of colour on 5 of ink, a well's 1.5.
constexpr double kPanelRimWidth = 2, kPanelRim = (kPanelRimWidth + 3) / 2;
constexpr double kWellRimWidth = 1.5, kWellRim = kWellRimWidth / 2;

// One panel holds the seven rows, wide enough for a score's last figure at
// x 629; each row's letter and count sit in dark wells inside it.
constexpr Box kTable{8, 65, 628, 313, 10, kPanelRim};
constexpr Box letterWell(int i) {
    return {345, rowY(i) - 3, 26, 26, 4, kWellRim};
}
constexpr Box countWell(int i) {
    return {441, rowY(i) + 21, 132, 21.5, 4, kWellRim};
}
constexpr Box kTotal{16, 424, 528, 52, 12, kPanelRim};

}  // namespace screenart::result_layout
