// SPDX-License-Identifier: MIT
// What the preview knows about every picture of the resource tree: the file,
// the transparency rule the game loads it with, whether it is drawn additively,
// and the cells the drawing code reads from it. The numbers are the game's
// own source rectangles, written out here on their own so a generator that
// puts art in the wrong place shows up against them.
#pragma once

#include <string>
#include <vector>

namespace preview {

struct CellRect {
    int x, y, w, h;
    std::string label;
};

enum class Mask {
    None,     // (-1, 0, 0): every pixel opaque
    Green,    // (0, 255, 0)
    Magenta,  // (255, 0, 255)
    Corner,   // (-2, 0, 0): the colour of pixel (0, 0)
};

struct SheetSpec {
    std::string file;  // relative to the resource folder
    Mask mask;
    bool additive;  // drawn with BLEND_ADD (shown over black)
    std::vector<CellRect> cells;
};

// Every picture of the tree, the per-set ones once for each of the five sets.
std::vector<SheetSpec> allSheets();

}  // namespace preview
