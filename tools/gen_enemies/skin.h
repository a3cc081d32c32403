// SPDX-License-Identifier: MIT
// The surface language of one image set applied to enemy bodies. Every kind
// is drawn once, in terms of a few shapes (a round body, a star, a hull
// polygon) and parts (eyes, cores, lamps); the skin turns those into the set's
// motif: smooth gloss, riveted plates, spotted sea creatures, cut gems or
// neon circuit modules. The silhouette of a kind therefore stays the same in
// every set while its material changes.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

#include "tools/artkit/artkit.h"
#include "tools/artkit/themes.h"

namespace enemyart {

using artkit::Motif;
using artkit::Rgb;
using artkit::Theme;

// Builds a path on cr (called again for every layer of a body).
using PathFn = std::function<void(cairo_t*)>;

struct Point {
    double x, y;
};

class Skin {
public:
    Skin(const Theme& theme, unsigned seed);

    const Theme& theme() const { return theme_; }
    Motif motif() const { return theme_.motif; }
    // The width of the inner edge stroke of every part, in pixels of the cell.
    double edgeWidth() const { return edge_; }
    void setEdgeWidth(double w) { edge_ = w; }

    // ---- shapes (paths only) -------------------------------------------------
    // A body of about radius r: a circle, an armour octagon, a scalloped shell,
    // a cut gem or a rounded module, by motif.
    void roundPath(cairo_t* cr, double cx, double cy, double r) const;
    // A star of n points; tips rounded, blunt, soft arms, sharp or stepped.
    void starPath(cairo_t* cr, double cx, double cy, int n, double outer, double inner,
                  double angleDeg) const;
    // A hull through the points: smoothed for the soft motifs, straight for
    // the hard ones.
    void hullPath(cairo_t* cr, const std::vector<Point>& pts) const;
    // Always straight / always smooth, whatever the motif.
    static void straightPath(cairo_t* cr, const std::vector<Point>& pts);
    static void smoothPath(cairo_t* cr, const std::vector<Point>& pts);

    // ---- painting ------------------------------------------------------------
    // Fills the path in base with the motif's surface detail clipped inside it
    // and strokes its edge. (cx, cy, r) is the part's bounding circle, used to
    // place light and detail.
    void body(cairo_t* cr, const PathFn& path, Rgb base, double cx, double cy, double r) const;
    // A plain fill with edge, no surface detail (small parts: barrels, fins).
    void part(cairo_t* cr, const PathFn& path, Rgb base) const;
    // An eye of radius r whose pupil looks along (dx, dy) (unit-ish).
    void eye(cairo_t* cr, double x, double y, double r, double dx, double dy) const;
    // A glowing core (lens, reactor) of radius r in colour.
    void core(cairo_t* cr, double x, double y, double r, Rgb colour) const;
    // A small lamp.
    void lamp(cairo_t* cr, double x, double y, double r, Rgb colour) const;
    // Exhaust: opaque flame from (x, y) backwards along -x, length len,
    // half-height h; a tentacle tuft for the sea creatures.
    void exhaust(cairo_t* cr, double x, double y, double len, double h) const;

    // Colours derived from the theme.
    Rgb edge() const;
    Rgb metal() const;
    Rgb flame() const;
    // The glowing trim of a circuit part in base: base itself, or the set's
    // core colour when base is too dark to glow.
    Rgb neonOf(Rgb base) const;

private:
    void detail(cairo_t* cr, Rgb base, double cx, double cy, double r) const;

    const Theme& theme_;
    unsigned seed_;
    double edge_ = 3.0;
};

}  // namespace enemyart
