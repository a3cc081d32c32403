// SPDX-License-Identifier: MIT
// Vector helpers shared by the generators: paths, gradients, shading inside a
// silhouette, glows, star fields and nebulae.
#include <algorithm>
#include <cmath>

#include "tools/artkit/artkit.h"

namespace artkit {

namespace {

// Angles reach these helpers in degrees and cairo takes radians, so they go through rad, while
// full circles and corner arcs use kPi directly.
constexpr double kPi = 3.14159265358979323846;

double rad(double deg) {
    return deg * kPi / 180.0;
}

// Channels come as bytes from 0 to 255 and cairo wants 0 to 1, hence the division. Alpha is
// already a fraction and goes through unchanged.
void addStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.colour.r / 255.0, s.colour.g / 255.0,
                                          s.colour.b / 255.0, s.alpha);
}

}  // namespace

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    // Starting a new sub-path keeps cairo_arc from drawing a line from the current point to the
    // start of the circle, so several circles can be collected in one path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// The path is a unit circle drawn under a stretched matrix. The restore drops that matrix but
// keeps the path, so a stroke made afterwards has an even width instead of one stretched by rx and
// ry. Both radii must be nonzero, because cairo refuses a matrix that cannot be inverted.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angleDeg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // With y pointing down, cairo's positive angles turn clockwise on screen. The minus makes
    // angleDeg counterclockwise, the same as in starPath and polygonPath.
    cairo_rotate(cr, -rad(angleDeg));
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap. A 10 by 4 box with r
    // 5 gets r 2, which turns its short ends into half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // The arcs run clockwise on screen from the top right corner. No side is drawn explicitly:
    // cairo_arc joins its start to the end of the arc before it, and closing the path adds the
    // last side.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Even points lie on the outer radius and odd ones on the inner. With n 5 and angleDeg 90 the
// first tip points straight up, the next notch is at 126 degrees and the second tip at 162.
void starPath(cairo_t* cr, double cx, double cy, int n, double outer, double inner,
              double angleDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        double a = rad(angleDeg + 180.0 * i / n);
        double r = i % 2 ? inner : outer;
        // Screen y points down: counterclockwise on screen is -sin.
        double x = cx + std::cos(a) * r, y = cy - std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// The radius runs from the centre to a corner, not to a side: n 4, r 10 and angleDeg 45 give an
// upright square about 14.1 wide.
void polygonPath(cairo_t* cr, double cx, double cy, int n, double r, double angleDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        double a = rad(angleDeg + 360.0 * i / n);
        double x = cx + std::cos(a) * r, y = cy - std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void pointsPath(cairo_t* cr, std::initializer_list<double> xy) {
    cairo_new_sub_path(cr);
    bool first = true;
    // Numbers are taken in x, y pairs, and the second test stops before a last x that has no y.
    for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2) {
        if (first)
            cairo_move_to(cr, it[0], it[1]);
        else
            cairo_line_to(cr, it[0], it[1]);
        first = false;
    }
    cairo_close_path(cr);
}

// Cairo fixes a source to the coordinates in force when it is set, so transforms made after this
// call do not move the gradient.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this gives up only the one made here.
    cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Works on the path the caller has built and uses it up: the base fill comes first, then the light
// inside the silhouette, then the edge on top. The preserve variants keep the path alive from one
// step to the next.
void fillShaded(cairo_t* cr, Rgb base, Rgb light, double lx, double ly, double radius, Rgb edge,
                double edgeWidth) {
    cairo_save(cr);
    setColour(cr, base);
    cairo_fill_preserve(cr);
    // Nested save: restoring drops only this clip (the path survives a
    // restore), never a clip the caller set.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Both stops have the same colour and only alpha falls, so the light fades out without
    // shifting hue. Past the radius the last, transparent stop goes on.
    setRadial(cr, lx, ly, 0, radius, {{0, light, 1.0}, {1, light, 0.0}});
    cairo_paint(cr);
    cairo_restore(cr);
    if (edgeWidth > 0) {
        setColour(cr, edge);
        cairo_set_line_width(cr, edgeWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The inner clip is gone by now. Under it, only the half of the line that lies inside the
        // silhouette would show.
        cairo_stroke_preserve(cr);
    }
    // A restore does not bring back or clear the path, so it is emptied here to keep it out of the
    // caller's next shape.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// The middle stop makes the falloff steep near the centre and slow outside: an alpha of 0.8 is
// down to 0.36 at 35 percent of the radius. The circle joins whatever path cr already holds, so
// that path should be empty.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha) {
    cairo_save(cr);
    setRadial(cr, cx, cy, 0, radius,
              {{0, colour, alpha}, {0.35, colour, alpha * 0.45}, {1, colour, 0.0}});
    circlePath(cr, cx, cy, radius);
    cairo_fill(cr);
    cairo_restore(cr);
}

void starField(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, Rgb tint) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int i = 0; i < count; ++i) {
        // Each star makes the same five calls on rng whatever its kind. Adding or reordering one
        // changes the stars after it and what the caller gets from rng later.
        double sx = std::floor(x + rng.range(0, w)), sy = std::floor(y + rng.range(0, h));
        double bright = rng.range(0.35, 1.0);
        Rgb c = mix(kWhite, tint, rng.range(0, 0.6));
        setColour(cr, c, bright);
        double kind = rng.uniform();
        // About 80 percent of the stars are single pixels, 15 percent are 2 by 2 blocks and the
        // rest are crosses five pixels across.
        if (kind < 0.8) {
            cairo_rectangle(cr, sx, sy, 1, 1);
        } else if (kind < 0.95) {
            cairo_rectangle(cr, sx, sy, 2, 2);
        } else {
            cairo_rectangle(cr, sx - 2, sy, 5, 1);
            cairo_rectangle(cr, sx, sy - 2, 1, 5);
        }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Changes the pixels in memory directly, so the transform and clip of a cairo context have no
// effect on it. A larger scale gives broader clouds.
void nebula(Canvas& canvas, uint64_t seed, Rgb dark, Rgb mid, Rgb bright, double scale,
            double strength) {
    // The warp needs a field of its own, or it would follow the cloud it bends. The derived seed
    // differs from the first for every value, since 6 * seed + 3 is odd and so never wraps to
    // zero.
    Noise n1(seed), n2(seed * 7 + 3);
    cairo_surface_t* s = canvas.surface();
    // Cairo may still hold back drawing, which has to be in memory before the pixels are read.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < canvas.height(); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(stride) * y);
        for (int x = 0; x < canvas.width(); ++x) {
            double u = x / scale, v = y / scale;
            // Domain warp gives the wisps their drift.
            double wx = n2.fbm(u * 0.7, v * 0.7, 3);
            double d = n1.fbm(u + wx * 1.7, v + wx * 1.3, 5);
            // Noise up to 0.35 gives no cloud and 0.85 or more the full one. A value of 0.6
            // becomes 0.5, which is exactly the mid colour.
            d = std::clamp((d - 0.35) / 0.5, 0.0, 1.0);
            Rgb c = d < 0.5 ? mix(dark, mid, d * 2) : mix(mid, bright, (d - 0.5) * 2);
            double t = strength * d;
            uint32_t p = row[x];
            uint8_t a = p >> 24;
            // Blend the cloud over the existing (opaque-ish) pixel.
            auto ch = [&](int shift, uint8_t cc) {
                // Cairo stores colour already multiplied by alpha, so the cloud colour is scaled
                // by a / 255 before mixing, and alpha itself stays as it was. On an opaque pixel,
                // old 100, cloud 200 and t 0.25 give 125.
                double old = (p >> shift) & 255;
                return uint32_t(std::clamp(old + (cc * (a / 255.0) - old) * t + 0.5, 0.0, 255.0));
            };
            row[x] = uint32_t(a) << 24 | ch(16, c.r) << 16 | ch(8, c.g) << 8 | ch(0, c.b);
        }
    }
    // Tells cairo that the pixels changed behind its back, so it does not go on using older cached
    // contents.
    cairo_surface_mark_dirty(s);
}

}  // namespace artkit
