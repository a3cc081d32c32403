// SPDX-License-Identifier: MIT
// How each motif paints an enemy body: the shapes a kind is built from and the
// surface detail that goes inside them.
#include "tools/gen_enemies/skin.h"

#include <algorithm>
#include <cmath>

namespace enemyart {

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;

double rad(double deg) {
    return deg * kPi / 180.0;
}

// Screen y points down: counterclockwise on the screen is -sin.
Point polar(double cx, double cy, double r, double deg) {
    // At 90 degrees the sine is 1, so the point lands at cy - r, straight above the centre.
    return {cx + std::cos(rad(deg)) * r, cy - std::sin(rad(deg)) * r};
}

// The weights add up to 1, so a grey comes out as its own channel value. The limits of 110 in
// neonOf and 128 in eye are on that scale.
double luminance(Rgb c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// A seed mixed from the part's place, so two parts of a sheet get different
// spots and traces while the same part always gets the same ones.
uint64_t placeSeed(unsigned seed, double cx, double cy, double r) {
    // Only the rounded sum of the place counts: the summoner's inner plate at (14, -2) with radius
    // 54 gives 98 - 262 + 54 = -110, which the cast wraps to a large unsigned value. Moving or
    // resizing a part can therefore reshuffle its spots or traces.
    return uint64_t(seed) * 0x9E3779B97F4A7C15ull ^ uint64_t(std::lround(cx * 7 + cy * 131 + r));
}

}  // namespace

Skin::Skin(const Theme& theme, unsigned seed) : theme_(theme), seed_(seed) {}

Rgb Skin::edge() const {
    return theme_.outline;
}

// Enemy metal is warm in every set, so armour and barrels stay in the
// enemies' red family instead of greying them towards the player's colours.
Rgb Skin::metal() const {
    switch (theme_.motif) {
        case Motif::Sleek:
            return hex(0x9a7a80);
        case Motif::Ember:
            return hex(0x7a5048);
        case Motif::Reef:
            return hex(0xc89088);
        case Motif::Crystal:
            return hex(0xb888a0);
        case Motif::Circuit:
            return hex(0x583838);
    }
    // Reached only by a motif value outside the five cases.
    return hex(0xa0a0a0);
}

Rgb Skin::flame() const {
    return theme_.engine;
}

// Takes the base itself if it is bright enough to glow. Circuit's own metal, 0x583838, has a
// luminance of about 66, so metal parts light up in the core colour.
Rgb Skin::neonOf(Rgb base) const {
    return luminance(base) < 110 ? theme_.bossCore : base;
}

// ---- paths -------------------------------------------------------------------

void Skin::straightPath(cairo_t* cr, const std::vector<Point>& pts) {
    // The shape is added to the current path, not put in its place, so body and part clear the
    // path before they call their callback.
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, pts[i].x, pts[i].y);
        else
            cairo_line_to(cr, pts[i].x, pts[i].y);
    }
    cairo_close_path(cr);
}

void Skin::smoothPath(cairo_t* cr, const std::vector<Point>& pts) {
    // Quadratic curves from edge midpoint to edge midpoint, each bent by the
    // corner between them: a closed outline that stays inside the polygon.
    const size_t n = pts.size();
    // Two points or fewer enclose no area to round off, so they go through the straight version.
    if (n < 3) return straightPath(cr, pts);
    auto mid = [&](size_t a, size_t b) {
        return Point{(pts[a].x + pts[b].x) / 2, (pts[a].y + pts[b].y) / 2};
    };
    // The outline starts on the midpoint of the edge from the last point to the first, which is
    // also where the final curve ends, so it closes without a kink.
    Point start = mid(n - 1, 0);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, start.x, start.y);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i =
        // 0, where the previous corner is n - 1.
        Point a = mid((i + n - 1) % n, i), c = pts[i], b = mid(i, (i + 1) % n);
        // Cairo has only cubic curves; a quadratic one becomes cubic by placing both controls two
        // thirds of the way to the corner. With a = (0, 6), c = (0, 0) and b = (6, 0) they are (0,
        // 2) and (2, 0), and the curve passes (1.5, 1.5), never the corner.
        cairo_curve_to(cr, a.x + (c.x - a.x) * 2 / 3, a.y + (c.y - a.y) * 2 / 3,
                       b.x + (c.x - b.x) * 2 / 3, b.y + (c.y - b.y) * 2 / 3, b.x, b.y);
    }
    cairo_close_path(cr);
}

// Smoothing pulls the Reef hulls in from their listed points: the warship's nose at x = 118,
// between edge midpoints at x = 100, only reaches x = 109. Straight hulls touch every point.
void Skin::hullPath(cairo_t* cr, const std::vector<Point>& pts) const {
    if (motif() == Motif::Reef)
        smoothPath(cr, pts);
    else
        straightPath(cr, pts);
}

void Skin::roundPath(cairo_t* cr, double cx, double cy, double r) const {
    switch (motif()) {
        case Motif::Sleek:
            circlePath(cr, cx, cy, r);
            break;
        case Motif::Ember:
            polygonPath(cr, cx, cy, 8, r * 1.03, 22.5);
            break;
        case Motif::Reef: {
            // A shell's scalloped rim.
            std::vector<Point> pts;
            for (int i = 0; i < 120; ++i) {
                double a = 3.0 * i;
                // The cosine runs ten times round the circle, giving ten scallops of twelve points
                // each. The radius swings between 0.9 r and r, so the shell never reaches past r.
                double rr = r * (0.95 + 0.05 * std::cos(rad(a * 10)));
                pts.push_back(polar(cx, cy, rr, a));
            }
            straightPath(cr, pts);
            break;
        }
        case Motif::Crystal:
            polygonPath(cr, cx, cy, 6, r * 1.06, 90);
            break;
        case Motif::Circuit:
            // The sides lie 0.9 r from the centre but the rounded corners reach about 1.16 r, so
            // the space round a part has to allow for more than r.
            roundedRectPath(cr, cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8, r * 0.28);
            break;
    }
}

void Skin::starPath(cairo_t* cr, double cx, double cy, int n, double outer, double inner,
                    double angleDeg) const {
    // Half the angle between two tips. For the fortress, with n = 8 and a first tip at 90 degrees,
    // step is 22.5: the notch falls at 112.5 and the next tip at 135. Each case adds its points in
    // rising angle, or the outline would cross itself.
    const double step = 180.0 / n;
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) {
        double tip = angleDeg + 2 * step * i, in = tip + step;
        switch (motif()) {
            case Motif::Sleek:
                // Swept blades: each tip leans ahead of its arm.
                pts.push_back(polar(cx, cy, outer, tip + step * 0.3));
                pts.push_back(polar(cx, cy, inner, in));
                break;
            case Motif::Ember:
                // Blunt, cut-off tips.
                pts.push_back(polar(cx, cy, outer * 0.97, tip - step * 0.16));
                // With eight arms the two corners stand 3.6 degrees either side of the tip's
                // direction, so a short flat edge joins them.
                pts.push_back(polar(cx, cy, outer * 0.97, tip + step * 0.16));
                pts.push_back(polar(cx, cy, inner, in));
                break;
            case Motif::Reef:
                pts.push_back(polar(cx, cy, outer * 1.05, tip));
                pts.push_back(polar(cx, cy, inner * 0.9, in));
                break;
            case Motif::Crystal:
                pts.push_back(polar(cx, cy, outer, tip));
                pts.push_back(polar(cx, cy, inner * 0.85, in));
                break;
            case Motif::Circuit: {
                // Square-ended prongs.
                Point t = polar(cx, cy, outer * 0.95, tip);
                double w = outer * 0.12;
                // A vector of length w at right angles to the arm, so the prong is 0.24 of outer
                // wide, 26.4 for an outer radius of 110. For a tip pointing up it points left; the
                // side at minus p comes first because it has the smaller angle.
                double px = -std::sin(rad(tip)) * w, py = -std::cos(rad(tip)) * w;
                // The prong's foot depends on outer alone; changing inner moves just the notch
                // between two prongs.
                Point b = polar(cx, cy, outer * 0.62, tip);
                pts.push_back({b.x - px, b.y - py});
                pts.push_back({t.x - px, t.y - py});
                pts.push_back({t.x + px, t.y + py});
                pts.push_back({b.x + px, b.y + py});
                pts.push_back(polar(cx, cy, inner, in));
                break;
            }
        }
    }
    // The curves cut the tips short. With outer 110 and inner 82 on eight arms, the tips are set
    // at 115.5 and the notches at 73.8, and the finished star reaches about 104.
    if (motif() == Motif::Reef)
        smoothPath(cr, pts);
    else
        straightPath(cr, pts);
}

// ---- painting -----------------------------------------------------------------

void Skin::detail(cairo_t* cr, Rgb base, double cx, double cy, double r) const {
    // Reef and Circuit draw from this generator, so adding or removing a draw changes all that
    // follow it in the same part. Several shapes below run far past r and count on the clip that
    // body sets to trim them to the outline.
    Rng rng(placeSeed(seed_, cx, cy, r));
    switch (motif()) {
        case Motif::Sleek: {
            // One clean gloss highlight and a faint rim light below.
            ellipsePath(cr, cx - r * 0.3, cy - r * 0.45, r * 0.48, r * 0.24, 15);
            setColour(cr, kWhite, 0.5);
            cairo_fill(cr);
            ellipsePath(cr, cx + r * 0.25, cy + r * 0.7, r * 0.55, r * 0.18, 20);
            setColour(cr, lighten(base, 0.5), 0.35);
            cairo_fill(cr);
            break;
        }
        case Motif::Ember: {
            // Riveted armour plates, the lower one in shadow.
            const double w = std::max(2.0, edge_ * 0.8);
            // The shadow starts at 0.3 r below the centre, the height of the second seam, so the
            // seam covers its upper edge.
            cairo_rectangle(cr, cx - 2 * r, cy + r * 0.3, 4 * r, 2 * r);
            setColour(cr, kBlack, 0.22);
            cairo_fill(cr);
            for (double sy : {-0.38, 0.3}) {
                cairo_move_to(cr, cx - 2 * r, cy + r * sy);
                cairo_line_to(cr, cx + 2 * r, cy + r * sy);
                setColour(cr, darken(base, 0.55));
                cairo_set_line_width(cr, w);
                cairo_stroke(cr);
                // Five rivets, at -0.75, -0.375, 0, 0.375 and 0.75 of r, each 1.4 line widths
                // above its seam.
                for (double sx = -0.75; sx <= 0.76; sx += 0.375) {
                    circlePath(cr, cx + r * sx, cy + r * sy - w * 1.4, std::max(1.6, r * 0.045));
                    setColour(cr, lighten(base, 0.45));
                    cairo_fill(cr);
                }
            }
            ellipsePath(cr, cx - r * 0.35, cy - r * 0.62, r * 0.3, r * 0.1, 0);
            setColour(cr, lighten(base, 0.5), 0.6);
            cairo_fill(cr);
            break;
        }
        case Motif::Reef: {
            // A pale belly and a scatter of spots.
            ellipsePath(cr, cx, cy + r * 0.55, r * 0.85, r * 0.38, 0);
            setColour(cr, lighten(base, 0.35), 0.65);
            cairo_fill(cr);
            int spots = 5 + rng.irange(0, 3);
            for (int i = 0; i < spots; ++i) {
                // A spot's centre is at most 0.72 r out and its radius at most 0.15 r, together
                // 0.87 r, which stays inside the lowest point of the scalloped rim at 0.9 r.
                double a = rng.range(0, 360), d = rng.range(0.2, 0.72) * r;
                Point p = polar(cx, cy, d, a);
                circlePath(cr, p.x, p.y, r * rng.range(0.07, 0.15));
                setColour(cr, lighten(base, 0.55), 0.85);
                cairo_fill(cr);
            }
            break;
        }
        case Motif::Crystal: {
            // Facets fanning from an off-centre apex, light on the upper left.
            const double ax = cx - r * 0.12, ay = cy - r * 0.15;
            for (int k = 0; k < 8; ++k) {
                Point a = polar(ax, ay, r * 1.8, 45.0 * k + 22.5);
                Point b = polar(ax, ay, r * 1.8, 45.0 * (k + 1) + 22.5);
                cairo_move_to(cr, ax, ay);
                cairo_line_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
                cairo_close_path(cr);
                // The facet's middle angle is 45 k + 45, compared with light from 135 degrees, the
                // upper left. Facet 2 faces it and gets white at 0.35; facet 6 faces away, shade
                // is -1, and the minus sign below turns that into black at 0.3.
                double shade = std::cos(rad(45.0 * k + 45 - 135));
                if (shade > 0)
                    setColour(cr, kWhite, 0.35 * shade);
                else
                    setColour(cr, kBlack, -0.3 * shade);
                cairo_fill(cr);
            }
            // The ridges wait until all facets are filled, or the next facet would cover half of
            // each line. Stroking them as one path also keeps the translucent lines from adding up
            // where they meet at the apex.
            for (int k = 0; k < 8; ++k) {
                Point a = polar(ax, ay, r * 1.8, 45.0 * k + 22.5);
                cairo_move_to(cr, ax, ay);
                cairo_line_to(cr, a.x, a.y);
            }
            setColour(cr, lighten(base, 0.6), 0.6);
            cairo_set_line_width(cr, std::max(1.5, r * 0.03));
            cairo_stroke(cr);
            artkit::starPath(cr, cx - r * 0.42, cy - r * 0.42, 4, r * 0.2, r * 0.05, 90);
            setColour(cr, kWhite, 0.9);
            cairo_fill(cr);
            break;
        }
        case Motif::Circuit: {
            // Right-angled traces in the set's neon, ending in pads.
            const double w = std::max(2.0, r * 0.07);
            int traces = 4 + rng.irange(0, 2);
            for (int i = 0; i < traces; ++i) {
                double x = cx + rng.range(-0.7, 0.7) * r, y = cy + rng.range(-0.7, 0.7) * r;
                cairo_move_to(cr, x, y);
                bool horizontal = rng.chance(0.5);
                // Three runs that turn a right angle each time. x and y move along with the line,
                // so the pad after the loop is centred on its end.
                for (int s = 0; s < 3; ++s) {
                    double len = rng.range(0.25, 0.6) * r * (rng.chance(0.5) ? 1 : -1);
                    if (horizontal)
                        x += len;
                    else
                        y += len;
                    cairo_line_to(cr, x, y);
                    horizontal = !horizontal;
                }
                // For this motif body hands in the glow colour as base, not the darkened fill, so
                // the traces stand out from the hull.
                setColour(cr, base, 0.9);
                cairo_set_line_width(cr, w);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_stroke(cr);
                cairo_rectangle(cr, x - w * 1.3, y - w * 1.3, w * 2.6, w * 2.6);
                setColour(cr, lighten(base, 0.5));
                cairo_fill(cr);
            }
            break;
        }
    }
}

// The path callback gives the shape; cx, cy and r just place the shading and the detail and should
// roughly match it. The callback is run again for each pass after the clip, so it must build the
// same outline every time.
void Skin::body(cairo_t* cr, const PathFn& path, Rgb base, double cx, double cy, double r) const {
    cairo_save(cr);
    const bool neon = motif() == Motif::Circuit;
    const Rgb fill = neon ? darken(base, 0.75) : base;
    cairo_new_path(cr);
    path(cr);
    setLinear(cr, cx - r * 0.8, cy - r * 0.8, cx + r * 0.7, cy + r * 0.9,
              {{0, lighten(fill, 0.3)}, {0.5, fill}, {1, darken(fill, 0.4)}});
    cairo_fill_preserve(cr);
    // Clipping uses up the path, which is why it is built anew for the neon rim and for the edge.
    cairo_clip(cr);
    // Neon needs light: a dull base glows in the set's core colour instead.
    const Rgb glowColour = neonOf(base);
    detail(cr, neon ? glowColour : base, cx, cy, r);
    if (neon) {
        // A neon rim just inside the dark edge.
        path(cr);
        setColour(cr, glowColour);
        // The clip hides the outer half of this stroke and the dark edge then covers half an edge
        // width more. With an edge of 4, the stroke is 12.8 wide, 6.4 of it lies inside, and 4.4
        // stays visible.
        cairo_set_line_width(cr, edge_ * 3.2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_reset_clip(cr);
    path(cr);
    setColour(cr, edge());
    cairo_set_line_width(cr, edge_);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A simpler body for small fittings: no surface detail, and the shading is fitted to the path's
// own bounding box, so the caller gives no centre or radius.
void Skin::part(cairo_t* cr, const PathFn& path, Rgb base) const {
    cairo_save(cr);
    const bool neon = motif() == Motif::Circuit;
    cairo_new_path(cr);
    path(cr);
    double x0, y0, x1, y1;
    // The box is measured in the current user space, so on the fortress's rotated racks the
    // shading turns with the part. It has to be read while the path is still there.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    const Rgb fill = neon ? darken(base, 0.7) : base;
    setLinear(cr, x0, y0, x1, y1, {{0, lighten(fill, 0.3)}, {1, darken(fill, 0.3)}});
    cairo_fill_preserve(cr);
    // Without neon the path kept by the fill goes straight to the edge stroke below. The neon
    // branch uses it up twice, in the clip and in the stroke, and so builds it again before
    // leaving.
    if (neon) {
        cairo_clip(cr);
        path(cr);
        setColour(cr, neonOf(base));
        // Narrower than the rim in body: of 2.4 edge widths, 0.7 remain visible between the fill
        // and the dark edge.
        cairo_set_line_width(cr, edge_ * 2.4);
        cairo_stroke(cr);
        cairo_reset_clip(cr);
        path(cr);
    }
    setColour(cr, edge());
    cairo_set_line_width(cr, edge_);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The pair dx, dy is the gaze, a direction of about unit length; (1, 0) looks along +x, the way
// the pictures face.
void Skin::eye(cairo_t* cr, double x, double y, double r, double dx, double dy) const {
    cairo_save(cr);
    const Rgb iris = theme_.enemyEye;
    // A bright iris colour fills the whole eyeball and takes the dark outline colour as its pupil;
    // a dark one becomes the pupil on an off-white ball. Either way the pupil contrasts with what
    // surrounds it.
    const bool lightIris = luminance(iris) > 128;
    const Rgb sclera = lightIris ? iris : hex(0xfafaf4);
    const Rgb pupil = lightIris ? edge() : iris;
    if (motif() == Motif::Circuit) {
        // A camera lens in a square socket.
        roundedRectPath(cr, x - r, y - r, 2 * r, 2 * r, r * 0.3);
        setColour(cr, hex(0x101418));
        cairo_fill_preserve(cr);
        setColour(cr, edge());
        cairo_set_line_width(cr, edge_);
        cairo_stroke(cr);
        // The lens centre shifts by a quarter of r and its radius is 0.6 r, so at full gaze it
        // reaches 0.85 r and stays in the socket.
        core(cr, x + dx * r * 0.25, y + dy * r * 0.25, r * 0.6, theme_.enemy[0]);
        cairo_restore(cr);
        return;
    }
    circlePath(cr, x, y, r);
    setColour(cr, sclera);
    cairo_fill_preserve(cr);
    setColour(cr, edge());
    cairo_set_line_width(cr, edge_);
    cairo_stroke(cr);
    const double pr = r * (motif() == Motif::Reef ? 0.6 : 0.48);
    // The pupil moves 85 percent of the free space. The summoner's eye with r = 34 and a round
    // pupil of 16.3 shifts it by 15, so its far side is at about 31.4, still inside the ball. A
    // gaze much longer than 1 would push it out.
    const double px = x + dx * (r - pr) * 0.85, py = y + dy * (r - pr) * 0.85;
    if (motif() == Motif::Crystal) {
        // A slit pupil.
        ellipsePath(cr, px, py, pr * 0.42, pr * 1.05, 0);
    } else {
        circlePath(cr, px, py, pr);
    }
    setColour(cr, pupil);
    cairo_fill(cr);
    circlePath(cr, px - pr * 0.35, py - pr * 0.4, std::max(1.5, pr * 0.3));
    setColour(cr, kWhite);
    cairo_fill(cr);
    if (motif() == Motif::Ember) {
        // A heavy brow plate: the armoured ones glare.
        cairo_move_to(cr, x - r * 1.2, y - r * 1.25);
        // The plate slopes down towards +x, the side the eye looks to, and reaches 1.2 r sideways
        // and 1.25 r up, so an eye needs more room here than its radius.
        cairo_line_to(cr, x + r * 1.2, y - r * 0.9);
        cairo_line_to(cr, x + r * 1.2, y - r * 0.35);
        cairo_line_to(cr, x - r * 1.2, y - r * 0.55);
        cairo_close_path(cr);
        setColour(cr, metal());
        cairo_fill_preserve(cr);
        setColour(cr, edge());
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Skin::core(cairo_t* cr, double x, double y, double r, Rgb colour) const {
    cairo_save(cr);
    circlePath(cr, x, y, r);
    // The highlight sits up and to the left. The opposite rim is about 1.35 r away from it, beyond
    // the gradient's end at 1.2 r, so the darkest stop is reached before the rim.
    setRadial(cr, x - r * 0.25, y - r * 0.25, 0, r * 1.2,
              {{0, kWhite}, {0.35, lighten(colour, 0.3)}, {0.8, colour}, {1, darken(colour, 0.4)}});
    cairo_fill_preserve(cr);
    setColour(cr, edge());
    cairo_set_line_width(cr, edge_);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Skin::lamp(cairo_t* cr, double x, double y, double r, Rgb colour) const {
    cairo_save(cr);
    if (motif() == Motif::Circuit)
        cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r);
    else
        circlePath(cr, x, y, r);
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    setColour(cr, edge());
    // Lamps are small, so their edge is thinner than a body's: 2.8 for an edge width of 4, but
    // never under 1.5.
    cairo_set_line_width(cr, std::max(1.5, edge_ * 0.7));
    cairo_stroke(cr);
    circlePath(cr, x - r * 0.3, y - r * 0.3, r * 0.35);
    setColour(cr, kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The point (x, y) is the nozzle, the trail runs towards -x, and h is half the flame's height. Its
// nozzle end is cut off flat, so it should be drawn before the hull that covers it, as warship
// does.
void Skin::exhaust(cairo_t* cr, double x, double y, double len, double h) const {
    cairo_save(cr);
    if (motif() == Motif::Reef) {
        // Trailing tentacles instead of a flame; shorter, as their thick
        // round ends reach further than a flame's tip.
        len *= 0.75;
        const Rgb t = lighten(theme_.enemy[2], 0.2);
        // The outer two start 0.6 h above and below the middle one and drift another 0.2 h
        // outwards. All three go into one path, so the dark stroke of one cannot cover the colour
        // of its neighbour.
        for (int i = -1; i <= 1; ++i) {
            double y0 = y + i * h * 0.6;
            cairo_move_to(cr, x + 2, y0);
            cairo_curve_to(cr, x - len * 0.35, y0 - h * 0.5, x - len * 0.65, y0 + h * 0.5, x - len,
                           y0 + i * h * 0.2);
        }
        setColour(cr, edge());
        // The wide dark stroke leaves one edge width showing on each side of the coloured one. For
        // the warship, len 24 shrinks to 18 and the stroke is 5 + 8 = 13 wide, so its round end
        // reaches about 24.5 from the nozzle.
        cairo_set_line_width(cr, h * 0.42 + edge_ * 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColour(cr, t);
        cairo_set_line_width(cr, h * 0.42);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    const Rgb outer = flame();
    // Two mirrored curves that leave the nozzle at full height and meet in a point at x - len.
    cairo_move_to(cr, x, y - h);
    cairo_curve_to(cr, x - len * 0.4, y - h, x - len * 0.8, y - h * 0.3, x - len, y);
    cairo_curve_to(cr, x - len * 0.8, y + h * 0.3, x - len * 0.4, y + h, x, y + h);
    cairo_close_path(cr);
    setLinear(cr, x, y, x - len, y, {{0, kWhite}, {0.3, lighten(outer, 0.4)}, {1, outer}});
    cairo_fill_preserve(cr);
    setColour(cr, edge());
    cairo_set_line_width(cr, std::max(1.5, edge_ * 0.7));
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace enemyart
