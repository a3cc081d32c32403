// SPDX-License-Identifier: MIT
// The Cairo canvas and the finishing steps of keyed and additive sheets.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/artkit/artkit.h"

namespace artkit {

namespace {

// Cairo's ARGB32 is a native-endian 32-bit word with premultiplied colour.
struct Argb {
    // The order matters: unpack fills the fields by position, from the highest byte of the word
    // down.
    uint8_t a, r, g, b;
};

Argb unpack(uint32_t v) {
    return Argb{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// Does not premultiply. Callers pass alpha 255, where plain and premultiplied colour are the same.
uint32_t pack(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 would divide
// by zero and has no colour to recover, so it gives 0.
uint8_t unpremultiply(uint8_t c, uint8_t a) {
    if (a == 0) return 0;
    unsigned v = (unsigned(c) * 255 + a / 2) / a;
    return uint8_t(v > 255 ? 255 : v);
}

// The stride is in bytes, so it is applied before the cast to 32-bit words. Callers flush the
// surface before reading and mark it dirty after writing; y is not checked.
uint32_t* row(cairo_surface_t* s, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       size_t(cairo_image_surface_get_stride(s)) * y);
}

}  // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the status of the returned surface, not through a null
    // pointer.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw ArtError("cannot create a canvas of " + std::to_string(width) + " x " +
                       std::to_string(height));
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Rgb Canvas::colourAt(int x, int y) const {
    cairo_surface_flush(surface_);
    Argb p = unpack(row(surface_, y)[x]);
    return Rgb{unpremultiply(p.r, p.a), unpremultiply(p.g, p.a), unpremultiply(p.b, p.a)};
}

int Canvas::alphaAt(int x, int y) const {
    cairo_surface_flush(surface_);
    return unpack(row(surface_, y)[x]).a;
}

// An alpha equal to cut is kept. A second run with the default cut changes nothing, because the
// pixels are by then at alpha 255 or 0, so toKeyed can repeat it freely.
void Canvas::threshold(int cut) {
    cairo_surface_flush(surface_);
    for (int y = 0; y < height_; ++y) {
        uint32_t* r = row(surface_, y);
        for (int x = 0; x < width_; ++x) {
            Argb p = unpack(r[x]);
            if (p.a >= cut) {
                r[x] = pack(255, unpremultiply(p.r, p.a), unpremultiply(p.g, p.a),
                            unpremultiply(p.b, p.a));
            } else {
                r[x] = 0;
            }
        }
    }
    // The pixels were changed directly in memory, so Cairo must be told before it draws on the
    // surface again.
    cairo_surface_mark_dirty(surface_);
}

void Canvas::outline(Rgb colour, double radius, int x0, int y0, int w, int h) {
    // One non-positive side is enough to select the whole canvas, and then the given corner is
    // ignored too.
    if (w <= 0 || h <= 0) {
        x0 = 0;
        y0 = 0;
        w = width_;
        h = height_;
    }
    cairo_surface_flush(surface_);
    // The far edges are computed before the corner is clamped: x0 = -5 with w = 20 must end at 15,
    // not at 20.
    const int x1 = std::min(width_, x0 + w), y1 = std::min(height_, y0 + h);
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    const int reach = int(std::ceil(radius));
    // The small surplus keeps offsets lying exactly on the radius despite rounding. Radius 1.5
    // gives 2.26: the diagonal neighbour (1 + 1 = 2) counts, the pixel two steps away (4) does
    // not.
    const double r2 = radius * radius + 0.01;
    // Decide on a copy of the alpha so the new rim does not grow itself.
    std::vector<uint8_t> solid(size_t(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        uint32_t* r = row(surface_, y);
        for (int x = 0; x < width_; ++x) solid[size_t(y) * width_ + x] = (r[x] >> 24) >= 128;
    }
    const uint32_t rim = pack(255, colour.r, colour.g, colour.b);
    for (int y = y0; y < y1; ++y) {
        uint32_t* r = row(surface_, y);
        for (int x = x0; x < x1; ++x) {
            if (solid[size_t(y) * width_ + x]) continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy) {
                int yy = y + dy;
                // Opaque pixels outside the rectangle are ignored, so art in a neighbouring cell
                // of a sheet casts no rim into this one.
                if (yy < y0 || yy >= y1) continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    int xx = x + dx;
                    if (xx < x0 || xx >= x1) continue;
                    if (dx * dx + dy * dy > r2) continue;
                    if (solid[size_t(yy) * width_ + xx]) {
                        near = true;
                        break;
                    }
                }
            }
            if (near) r[x] = rim;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

// Changes the canvas itself through threshold, not just the returned image.
Image Canvas::toKeyed(Rgb key) {
    threshold();
    cairo_surface_flush(surface_);
    Image out(width_, height_, key);
    for (int y = 0; y < height_; ++y) {
        uint32_t* r = row(surface_, y);
        for (int x = 0; x < width_; ++x) {
            Argb p = unpack(r[x]);
            if (p.a == 255) {
                Rgb c{p.r, p.g, p.b};
                out.at(x, y) = c;
            }
        }
    }
    // Only art pixels can equal the key after this if the art used it: nudge
    // them, then restore the transparent ones.
    for (int y = 0; y < height_; ++y) {
        uint32_t* r = row(surface_, y);
        for (int x = 0; x < width_; ++x) {
            // The background in out has the key colour too; only the alpha on the canvas tells
            // key-coloured art from it.
            if ((r[x] >> 24) == 255 && out.at(x, y) == key) {
                // nudgeKey changes every key pixel of its image, so it gets a copy of this one
                // pixel and the background stays intact.
                Image one(1, 1, key);
                nudgeKey(one, key);
                out.at(x, y) = one.at(0, 0);
            }
        }
    }
    return out;
}

Image Canvas::toOpaque(Rgb bg) const {
    cairo_surface_flush(surface_);
    Image out(width_, height_, bg);
    for (int y = 0; y < height_; ++y) {
        uint32_t* r = row(surface_, y);
        for (int x = 0; x < width_; ++x) {
            Argb p = unpack(r[x]);
            // Premultiplied "over": c + bg * (1 - a).
            auto over = [&](uint8_t c, uint8_t b) {
                // The colour already carries its alpha, so only the background is scaled; 127
                // rounds to nearest. On black the second term is 0 and a glow keeps its
                // premultiplied brightness.
                unsigned v = c + (unsigned(b) * (255 - p.a) + 127) / 255;
                return uint8_t(v > 255 ? 255 : v);
            };
            out.at(x, y) = Rgb{over(p.r, bg.r), over(p.g, bg.g), over(p.b, bg.b)};
        }
    }
    return out;
}

Image finishKeyed(Canvas& canvas, Rgb key, Rgb outlineColour, double outlineRadius,
                  bool forceCorner) {
    // Comes before the outline, which treats alpha below 128 as empty and would paint the rim over
    // soft edges.
    canvas.threshold();
    if (outlineRadius > 0) canvas.outline(outlineColour, outlineRadius);
    Image image = canvas.toKeyed(key);
    // Padding keeps coordinates, so the corner forced here is still pixel (0, 0) of the padded
    // sheet.
    if (forceCorner) forceKeyPixel(image, key);
    return padPow2(image, key);
}

// Black adds no light in additive blending, so neither the background nor the padding shows.
Image finishAdditive(const Canvas& canvas) {
    return padPow2(canvas.toOpaque(kBlack), kBlack);
}

}  // namespace artkit
