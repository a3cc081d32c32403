// SPDX-License-Identifier: MIT
// Which texels of a loaded image can change a pixel, and per cell (a source
// rectangle the game draws) a few rectangles that cover them. Blended the
// usual ways, a texel of alpha 0 (alpha blending) or of alpha 0 or black
// (additive blending) leaves the screen's bytes as they were, so a quad needs
// to be drawn only where its cell has other texels: a round bullet, a ring
// or a glow then costs the rasteriser a fraction of its square.
//
// The texel masks are made when the image is loaded, from whatever picture
// was loaded; a cell's rectangles when the cell is first drawn, and kept in
// fixed arrays until a texture goes away. Each rectangle is the cell's
// visible texels dilated by one texel, so that nearest sampling at its edges
// can only ever pick a texel of the mask's outside, which changes nothing.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn_sdl {

struct Coverage {
    int width = 0;
    int height = 0;
    int wordsPerRow = 0;
    std::vector<uint64_t> alpha;     // alpha is not 0
    std::vector<uint64_t> additive;  // alpha is not 0 and the colour is not black

    // From the image's RGBA pixels (pitch in bytes).
    void build(const uint32_t* pixels, int w, int h, int pitch);
    bool has(const std::vector<uint64_t>& bits, int x, int y) const {
        return (bits[static_cast<size_t>(y * wordsPerRow + (x >> 6))] >> (x & 63)) & 1u;
    }
};

namespace cells {

enum class Kind : uint8_t { Alpha, Additive };

struct Rect {
    uint16_t x0, y0, x1, y1;  // texel edges in the image; x1, y1 exclusive
};

struct Mesh {
    const Rect* rects = nullptr;
    int count = 0;
    bool whole = true;    // draw the cell's own quad
    bool opaque = false;  // every texel of the cell has alpha (Alpha kind only)
};

// The cell srcX, srcY, srcW, srcH of texture id (whose mask is c) as kind
// draws it. A cell reaching outside the image (the quad repeats the image
// there) or one that could not be kept is drawn whole.
Mesh cell(GLuint id, const Coverage& c, int srcX, int srcY, int srcW, int srcH, Kind kind);

// Forgets every cell: a texture was deleted, and its id may come back.
void forget();

}  // namespace cells
}  // namespace tarn_sdl
