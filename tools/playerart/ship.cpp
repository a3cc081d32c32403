// SPDX-License-Identifier: MIT
// The five ship designs and their poses.
#include "tools/playerart/ship.h"

#include <cmath>

namespace playerart {

using namespace artkit;

namespace {

// Paints the ship as stacked Cairo shapes, back to front: exhaust and side parts first, then the
// body over their inner ends, then details on top. drawShip sets the offset and scale, turns the
// pose into a flame length and a lit flag, and passes them to hull, which picks the design by the
// theme's motif. The damaged pose makes the same hull call inside an off-screen group so that tint
// and cracks stay on the ship. The helpers share the context's current path and use it up, so one
// shape must be filled or stroked before the next begins.
constexpr double kPi = 3.14159265358979323846;

// Centre and radius of a round blob, used for the reef spots and the smoke puffs.
struct Dot {
    double x, y, r;
};

// Fills the current path in base with a light from the upper left kept inside
// the shape, and a darker inner edge; consumes the path.
void shade(cairo_t* cr, Rgb base, double light = 0.6) {
    // The light sits at a fixed point in ship coordinates, not relative to the shape, so the
    // separate parts of a hull look lit by one source.
    fillShaded(cr, base, lighten(base, light), -16, -26, 78, darken(base, 0.45), 1.4);
}

// A flame pointing to -x from (x, y): outer tongue in the engine colour, hot
// core near white. Solid shapes: the sheet is keyed, so no soft glow.
void flame(cairo_t* cr, const Theme& t, double x, double y, double length, double half) {
    // A length of zero or less draws nothing; a negative one would turn the flame round into the
    // hull.
    if (length <= 0) return;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - half);
    cairo_curve_to(cr, x - length * 0.45, y - half * 1.05, x - length * 0.85, y - half * 0.45,
                   x - length, y);
    cairo_curve_to(cr, x - length * 0.85, y + half * 0.45, x - length * 0.45, y + half * 1.05, x,
                   y + half);
    cairo_close_path(cr);
    setLinear(cr, x, y, x - length, y,
              {{0, lighten(t.engine, 0.5)}, {0.5, t.engine}, {1, darken(t.engine, 0.25)}});
    cairo_fill(cr);
    // The fill above has used up the outer path, so the core can start with a plain move. At 55
    // percent of both sizes, a flame of length 34 and half width 8 gets a core 18.7 long and 4.4
    // in half width.
    const double l2 = length * 0.55, h2 = half * 0.55;
    cairo_move_to(cr, x, y - h2);
    cairo_curve_to(cr, x - l2 * 0.5, y - h2, x - l2 * 0.9, y - h2 * 0.4, x - l2, y);
    cairo_curve_to(cr, x - l2 * 0.9, y + h2 * 0.4, x - l2 * 0.5, y + h2, x, y + h2);
    cairo_close_path(cr);
    setColour(cr, lighten(t.engine, 0.8));
    cairo_fill(cr);
}

// A cockpit bubble: glass with a dark rim and a white glint.
void canopy(cairo_t* cr, const Theme& t, double cx, double cy, double rx, double ry) {
    ellipsePath(cr, cx, cy, rx, ry);
    fillShaded(cr, darken(t.canopy, 0.35), lighten(t.canopy, 0.35), cx - rx * 0.3, cy - ry * 0.5,
               rx * 1.6, darken(t.canopy, 0.7), 1.6);
    // The glint is placed and sized from the radii, so it keeps its spot in the upper left of the
    // glass for a bubble of any size.
    ellipsePath(cr, cx - rx * 0.25, cy - ry * 0.4, rx * 0.38, ry * 0.22, 0);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

// A small lamp; lit lamps carry a white centre.
void lamp(cairo_t* cr, Rgb colour, double x, double y, double r, bool lit) {
    circlePath(cr, x, y, r);
    setColour(cr, lit ? lighten(colour, 0.3) : darken(colour, 0.45));
    cairo_fill(cr);
    if (lit) {
        // The centre lies about 0.35 r from the middle and the radius is 0.45 r, so the white
        // reaches 0.8 r and stays inside the lamp.
        circlePath(cr, x - r * 0.25, y - r * 0.25, r * 0.45);
        setColour(cr, kWhite);
        cairo_fill(cr);
    }
}

// Strokes an open line through the points in xy, given as x, y, x, y. The round caps add half the
// width beyond each end, so end points near an edge need that much room.
void stripe(cairo_t* cr, Rgb colour, double width, std::initializer_list<double> xy) {
    cairo_new_path(cr);
    bool first = true;
    // The second test keeps it[1] inside the list: with five values the loop uses two points and
    // ignores the fifth value.
    for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2) {
        if (first)
            cairo_move_to(cr, it[0], it[1]);
        else
            cairo_line_to(cr, it[0], it[1]);
        first = false;
    }
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// ---- set 0: a swept arrow jet ------------------------------------------------
void sleek(cairo_t* cr, const Theme& t, double flameLen, bool lit) {
    // Painted first so that the nozzle, which spans x -47 to -35, hides the root. With the length
    // 6 of the damaged pose the tip is at -46, still under the nozzle, so no fire shows.
    flame(cr, t, -40, 0, flameLen, 8);
    // Multiplying y by side mirrors a part across the long axis; -1 is the upper half, as y grows
    // downwards. Both halves come before the fuselage so that it covers the wing roots.
    for (int side : {-1, 1}) {
        // Swept delta wing with a trim edge.
        pointsPath(cr,
                   {-4.0, side * 8.0, -30.0, side * 48.0, -44.0, side * 47.0, -36.0, side * 10.0});
        shade(cr, t.hullMid);
        stripe(cr, t.trim, 3.5, {-30.0, side * 44.0, -41.0, side * 44.0});
        // Tail fin.
        pointsPath(cr,
                   {-22.0, side * 6.0, -44.0, side * 22.0, -48.0, side * 20.0, -40.0, side * 5.0});
        shade(cr, t.hullDark, 0.5);
        lamp(cr, t.trim, -38, side * 45.5, 3.2, lit);
    }
    // Nozzle.
    roundedRectPath(cr, -47, -9, 12, 18, 3);
    shade(cr, t.hullDark, 0.4);
    // Fuselage.
    cairo_new_path(cr);
    // The outline runs from the nose along the upper edge to the flat tail and returns with the y
    // values negated. Change both halves together or the hull loses its symmetry.
    cairo_move_to(cr, 57, 0);
    cairo_curve_to(cr, 44, -6, 20, -15, 0, -15);
    cairo_curve_to(cr, -20, -15, -36, -13, -41, -9);
    cairo_line_to(cr, -41, 9);
    cairo_curve_to(cr, -36, 13, -20, 15, 0, 15);
    cairo_curve_to(cr, 20, 15, 44, 6, 57, 0);
    cairo_close_path(cr);
    shade(cr, t.hullLight, 0.7);
    stripe(cr, t.trim, 3, {-34.0, -8.0, 2.0, -10.0});
    stripe(cr, t.trim, 3, {-34.0, 8.0, 2.0, 10.0});
    canopy(cr, t, 16, 0, 15, 7.5);
}

// ---- set 1: an armoured gunship ---------------------------------------------
void ember(cairo_t* cr, const Theme& t, double flameLen, bool lit) {
    for (int side : {-1, 1}) {
        // Each pod has its own engine, a little shorter than the pose asks: 34 becomes 28.9. The
        // pod is painted next, back to x -42, and covers the first 2 pixels of the flame.
        flame(cr, t, -40, side * 29, flameLen * 0.85, 7);
        // Side pods with flame vents.
        roundedRectPath(cr, -42, side * 29 - 10, 58, 20, 8);
        shade(cr, t.hullMid);
        for (int k = 0; k < 3; ++k) {
            // The vents start at x -30, -19 and -8. Taking off 3.5, half their height, centres
            // them on the pod's axis at y 29.
            roundedRectPath(cr, -30 + k * 11, side * 29 - 3.5, 7, 7, 1.5);
            setColour(cr, lit ? t.engine : darken(t.engine, 0.4));
            cairo_fill(cr);
        }
        // Struts.
        pointsPath(cr,
                   {-14.0, side * 12.0, 6.0, side * 12.0, 0.0, side * 21.0, -20.0, side * 21.0});
        // The struts overlap both neighbours so that no gap opens: they start at y 12, under the
        // main hull painted later, and end at y 21, past the pod's inner edge at 19.
        shade(cr, t.hullDark, 0.4);
        // Pod nose cannon.
        roundedRectPath(cr, 14, side * 29 - 4, 16, 8, 3);
        shade(cr, t.hullDark, 0.5);
    }
    // Main hull: blunt, heavy, with an armour seam.
    cairo_new_path(cr);
    cairo_move_to(cr, -38, -16);
    cairo_line_to(cr, 22, -18);
    cairo_curve_to(cr, 46, -18, 54, -8, 54, 0);
    cairo_curve_to(cr, 54, 8, 46, 18, 22, 18);
    cairo_line_to(cr, -38, 16);
    cairo_close_path(cr);
    shade(cr, t.hullLight, 0.6);
    stripe(cr, darken(t.hullMid, 0.3), 2, {-4.0, -17.0, -4.0, 17.0});
    stripe(cr, darken(t.hullMid, 0.3), 2, {-22.0, -16.0, -22.0, 16.0});
    stripe(cr, t.trim, 4, {-34.0, 0.0, -8.0, 0.0});
    // Visor slit.
    roundedRectPath(cr, 22, -7, 22, 14, 6);
    fillShaded(cr, darken(t.canopy, 0.3), lighten(t.canopy, 0.4), 28, -5, 22, darken(t.canopy, 0.7),
               1.6);
    stripe(cr, kWhite, 2.2, {27.0, -3.0, 36.0, -3.0});
    lamp(cr, t.trim, -30, -8, 2.8, lit);
    lamp(cr, t.trim, -30, 8, 2.8, lit);
}

// ---- set 2: a manta-like cruiser --------------------------------------------
void reef(cairo_t* cr, const Theme& t, double flameLen, bool lit) {
    // Bubbles trail where the others burn.
    const double n = flameLen > 18 ? 3 : 2;
    // The flame length acts here as a switch at 18, not as a size. Cruise (34) and Pulse (20) both
    // give three bubbles, while Damaged (6) gives two, set closer to the tail. The radii fall 6,
    // 4.5, 3, so a fifth bubble would have none left.
    for (int k = 0; k < n; ++k) {
        double r = 6 - k * 1.5;
        double x = -48 - k * 10 - (flameLen > 18 ? 4 : 0), y = (k % 2 ? 5 : -4);
        circlePath(cr, x, y, r);
        fillShaded(cr, darken(t.engine, 0.2), kWhite, x - r * 0.4, y - r * 0.4, r * 1.4,
                   darken(t.engine, 0.5), 1.2);
    }
    // Forked tail.
    const double flap = lit ? 4 : 0;
    // flap spreads the tail and the wings together when the lamps are lit, so the two normal poses
    // read as a beat of the fins. The tail tips move from y 24 to 28 on each side.
    pointsPath(cr, {-30.0, 0.0, -56.0, -24.0 - flap, -50.0, 0.0, -56.0, 24.0 + flap});
    shade(cr, t.trim, 0.5);
    for (int side : {-1, 1}) {
        // Broad curved wing fins.
        cairo_new_path(cr);
        cairo_move_to(cr, 20, side * 12.0);
        cairo_curve_to(cr, 6, side * (40.0 + flap), -18, side * (52.0 + flap), -40,
                       side * (50.0 + flap));
        cairo_curve_to(cr, -26, side * 34.0, -20, side * 22.0, -22, side * 10.0);
        cairo_close_path(cr);
        shade(cr, t.hullMid);
        // The outer end moves with flap as well, which keeps the stripe in place on the fin.
        stripe(cr, t.trim, 2.5, {4.0, side * 24.0, -26.0, side * (44.0 + flap)});
    }
    // Body.
    cairo_new_path(cr);
    cairo_move_to(cr, 54, 2);
    cairo_curve_to(cr, 50, -18, 10, -24, -14, -18);
    cairo_curve_to(cr, -30, -14, -38, -6, -38, 0);
    cairo_curve_to(cr, -38, 6, -30, 14, -14, 18);
    cairo_curve_to(cr, 10, 24, 50, 20, 54, 2);
    cairo_close_path(cr);
    shade(cr, t.hullLight, 0.6);
    // Spots.
    for (Dot d : {Dot{-18, -8, 4}, Dot{-26, 4, 3}, Dot{-10, 10, 3}}) {
        circlePath(cr, d.x, d.y, d.r);
        setColour(cr, t.trim);
        cairo_fill(cr);
    }
    canopy(cr, t, 22, -3, 12, 10);
    lamp(cr, t.engine, 46, 6, 2.6, lit);
}

// ---- set 3: a faceted shard -------------------------------------------------
void facet(cairo_t* cr, Rgb c, std::initializer_list<double> xy) {
    pointsPath(cr, xy);
    setColour(cr, c);
    // The path must survive the fill, because the outline below strokes it again. That pale line
    // is centred on the border, so where two facets share an edge the one drawn later shows its
    // line.
    cairo_fill_preserve(cr);
    setColour(cr, lighten(c, 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void crystal(cairo_t* cr, const Theme& t, double flameLen, bool lit) {
    // A shard-shaped exhaust.
    if (flameLen > 0) {
        // Both triangles grow with the length, the inner one at 60 percent: for 34 the tips are at
        // x -64 and -50.4.
        facet(cr, t.engine, {-30.0, -7.0, -30.0 - flameLen, 0.0, -30.0, 7.0});
        facet(cr, lighten(t.engine, 0.6), {-30.0, -3.5, -30.0 - flameLen * 0.6, 0.0, -30.0, 3.5});
    }
    for (int side : {-1, 1}) {
        // Long crystal blades swept back.
        facet(cr, t.hullMid, {8.0, side * 10.0, -38.0, side * 52.0, -22.0, side * 14.0});
        facet(cr, t.hullDark, {-22.0, side * 14.0, -38.0, side * 52.0, -30.0, side * 12.0});
        // Small forward spur.
        facet(cr, t.trim, {24.0, side * 8.0, 6.0, side * 28.0, 2.0, side * 10.0});
    }
    // The core diamond in four facets, lit from the upper left.
    facet(cr, t.hullLight, {57.0, 0.0, 4.0, -22.0, -4.0, 0.0});
    // The four facets share the inner point (-4, 0); moving it means changing it in each of them,
    // or a gap opens in the core.
    facet(cr, t.hullMid, {57.0, 0.0, -4.0, 0.0, 4.0, 22.0});
    facet(cr, lighten(t.hullMid, 0.25), {4.0, -22.0, -36.0, 0.0, -4.0, 0.0});
    facet(cr, t.hullDark, {-4.0, 0.0, -36.0, 0.0, 4.0, 22.0});
    // Gem cockpit.
    facet(cr, darken(t.canopy, 0.25), {34.0, 0.0, 20.0, -8.0, 8.0, 0.0, 20.0, 8.0});
    facet(cr, lighten(t.canopy, 0.5), {30.0, -1.0, 20.0, -6.0, 14.0, -1.0});
    // The lamps sit on the leading edges of the blades: at x -14 that edge is at y 30.1, so they
    // must move along if the blades change.
    lamp(cr, t.trim, -14, -30, 2.6, lit);
    lamp(cr, t.trim, -14, 30, 2.6, lit);
}

// ---- set 4: a modular block craft -------------------------------------------
void circuit(cairo_t* cr, const Theme& t, double flameLen, bool lit) {
    // Blocky exhaust pulses.
    for (int k = 0; k < 3; ++k) {
        // Each square trails by 30 percent less of the length than the one before, so 34 gives 34,
        // 23.8 and 13.6.
        double len = flameLen * (1.0 - k * 0.3);
        if (len <= 0) continue;
        double s = 9 - k * 2.5;
        // The length shifts the squares but leaves their sizes at 9, 6.5 and 4. For 34 their left
        // edges are at x -51.9, -57.3 and -62.8. For 6 the first one spans -42.1 to -33.1, and the
        // core block, painted later from -40 on, hides most of it.
        cairo_rectangle(cr, -40 - len * 0.35 - k * 9, -s / 2, s, s);
        setColour(cr, k == 0 ? lighten(t.engine, 0.5) : t.engine);
        cairo_fill(cr);
    }
    // The boxes are given by their upper left corner, so a mirrored one needs its own number, not
    // the other times side: the span 16 to 44 becomes -44 to -16.
    for (int side : {-1, 1}) {
        // Side modules.
        roundedRectPath(cr, -34, side > 0 ? 16 : -44, 34, 28, 3);
        shade(cr, t.hullMid, 0.5);
        roundedRectPath(cr, -28, side > 0 ? 24 : -36, 12, 12, 2);
        setColour(cr, lit ? t.trim : darken(t.trim, 0.5));
        cairo_fill(cr);
        // Traces with pads.
        stripe(cr, t.trim, 2, {-10.0, side * 22.0, -4.0, side * 22.0, -4.0, side * 38.0});
        circlePath(cr, -4, side * 38.0, 2.5);
        setColour(cr, t.trim);
        cairo_fill(cr);
        // Forward prongs.
        roundedRectPath(cr, 20, side > 0 ? 12 : -20, 26, 8, 2);
        shade(cr, t.hullDark, 0.5);
    }
    // Core block and nose.
    cairo_new_path(cr);
    cairo_move_to(cr, -40, -16);
    cairo_line_to(cr, 30, -16);
    cairo_line_to(cr, 52, -6);
    cairo_line_to(cr, 52, 6);
    cairo_line_to(cr, 30, 16);
    cairo_line_to(cr, -40, 16);
    cairo_close_path(cr);
    shade(cr, t.hullLight, 0.5);
    stripe(cr, t.trim, 2.5, {-36.0, -8.0, -10.0, -8.0, -4.0, -2.0, 8.0, -2.0});
    stripe(cr, t.trim, 2.5, {-36.0, 8.0, -16.0, 8.0});
    roundedRectPath(cr, 14, -8, 18, 16, 2);
    fillShaded(cr, darken(t.canopy, 0.3), lighten(t.canopy, 0.5), 18, -6, 16, darken(t.canopy, 0.7),
               1.6);
    cairo_rectangle(cr, 17, -5, 5, 4);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

void hull(cairo_t* cr, const Theme& t, double flameLen, bool lit) {
    // There is no default, so a motif without a case leaves the cell without a ship. A new design
    // needs a function with the same parameters and a case here.
    switch (t.motif) {
        case Motif::Sleek:
            sleek(cr, t, flameLen, lit);
            break;
        case Motif::Ember:
            ember(cr, t, flameLen, lit);
            break;
        case Motif::Reef:
            reef(cr, t, flameLen, lit);
            break;
        case Motif::Crystal:
            crystal(cr, t, flameLen, lit);
            break;
        case Motif::Circuit:
            circuit(cr, t, flameLen, lit);
            break;
    }
}

// A jagged spark burst: white core, hot rim.
void spark(cairo_t* cr, Rgb hot, double x, double y, double r, double turn) {
    starPath(cr, x, y, 5, r, r * 0.38, turn);
    setColour(cr, hot);
    cairo_fill(cr);
    // The tips of a five-pointed star are 72 degrees apart, so another 36 puts the core's tips in
    // the rim's notches. For r 11 they reach 6.05 against notches at 4.18, which gives the burst
    // ten uneven points.
    starPath(cr, x, y, 5, r * 0.55, r * 0.22, turn + 36);
    setColour(cr, lighten(hot, 0.85));
    cairo_fill(cr);
}

void crack(cairo_t* cr, Rgb ink, std::initializer_list<double> xy) {
    stripe(cr, ink, 2.4, xy);
}

// Smoke and sparks are drawn outside the save and restore pair, so they stay level while the hull
// between them is tilted.
void damaged(cairo_t* cr, const Theme& t) {
    const Rgb hurt{255, 52, 36};
    const Rgb hot = mix(hex(0xffe040), t.damage, 0.25);
    // Smoke puffs trail behind the stalled engine.
    for (Dot d : {Dot{-46, -6, 9}, Dot{-55, 6, 7}, Dot{-40, 10, 6}}) {
        circlePath(cr, d.x, d.y, d.r);
        fillShaded(cr, hex(0x4a4a52), hex(0x9a9aa4), d.x - 3, d.y - 3, d.r * 1.5, hex(0x2a2a30),
                   1.2);
    }
    cairo_save(cr);
    // Knocked off course.
    cairo_rotate(cr, -14 * kPi / 180);
    // The group starts out transparent and holds the hull alone. Drawn straight onto the target,
    // the ATOP paints below would also colour the smoke and anything else already there.
    cairo_push_group(cr);
    hull(cr, t, 6, false);
    // Scorched red, only where the hull is: ATOP keeps the silhouette.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setColour(cr, hurt, 0.45);
    cairo_paint(cr);
    // The scorch fades to zero alpha at its outer radius, so painting the whole group leaves no
    // visible rim.
    setRadial(cr, -6, 6, 0, 30, {{0, hex(0x1a0a08), 0.85}, {1, hex(0x1a0a08), 0.0}});
    cairo_paint(cr);
    // ATOP still holds for the cracks. One set of points can serve all five designs, since a
    // stretch that misses the hull leaves no mark.
    crack(cr, t.outline, {30.0, -12.0, 20.0, -4.0, 24.0, 2.0, 12.0, 10.0});
    crack(cr, t.outline, {-4.0, -14.0, -10.0, -4.0, -2.0, 0.0, -12.0, 12.0});
    crack(cr, t.outline, {-20.0, 30.0, -26.0, 20.0, -20.0, 14.0});
    // Popping the group also brings back the graphics state from before the push, so the paint
    // below uses the normal operator again.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
    spark(cr, hot, 26, -20, 11, 10);
    spark(cr, hot, -16, 22, 9, 40);
    spark(cr, hot, 6, 2, 7, 70);
}

}  // namespace

void drawShip(cairo_t* cr, const Theme& theme, Pose pose) {
    cairo_save(cr);
    // The hulls are drawn on a 116-pixel grid; shrink and shift them forward
    // so the exhaust has room inside the cell.
    cairo_translate(cr, 4, 0);
    // Scaling after the shift leaves the 4 unscaled, so x becomes 0.9x + 4. The sleek nose at 57
    // lands on 55.3 and its Cruise flame tip at -74 on -62.6, inside the half cell of 64.
    cairo_scale(cr, 0.9, 0.9);
    switch (pose) {
        case Pose::Cruise:
            hull(cr, theme, 34, false);
            break;
        case Pose::Pulse:
            hull(cr, theme, 20, true);
            break;
        case Pose::Damaged:
            damaged(cr, theme);
            break;
    }
    cairo_restore(cr);
}

void drawFinOverlay(cairo_t* cr, const Theme& theme) {
    const Rgb fin = hex(0xff7a30), tip = hex(0xfff0e0);
    const Rgb edge = mix(fin, theme.trim, 0.3);
    cairo_save(cr);
    // Shift and scale must equal those in drawShip, or the fins come away from the hull. The tilt
    // of the damaged pose is not applied here.
    cairo_translate(cr, 4, 0);
    cairo_scale(cr, 0.9, 0.9);
    // A veil tail of three flowing lobes behind the ship.
    for (int k = -1; k <= 1; ++k) {
        cairo_new_path(cr);
        cairo_move_to(cr, -30, k * 5.0);
        // The roots lie 5 apart and the tips 30 apart, so the lobes fan out from y -30 to 30. The
        // fixed offsets do not change sign with k, which makes the outer lobes differ instead of
        // mirroring each other.
        cairo_curve_to(cr, -44, k * 16.0 - 14, -58, k * 26.0 - 10, -58, k * 30.0);
        cairo_curve_to(cr, -52, k * 24.0 + 6, -44, k * 14.0 + 8, -30, k * 5.0 + 6);
        cairo_close_path(cr);
        setLinear(cr, -30, 0, -58, 0, {{0, fin}, {0.7, lighten(fin, 0.4)}, {1, tip}});
        cairo_fill_preserve(cr);
        setColour(cr, edge);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Pectoral fins on both sides, flowing back.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 10, side * 16.0);
        cairo_curve_to(cr, 0, side * 34.0, -14, side * 44.0, -26, side * 52.0);
        cairo_curve_to(cr, -18, side * 40.0, -12, side * 30.0, -4, side * 18.0);
        cairo_close_path(cr);
        // The gradient runs from the root to the tip of each fin, with its y values mirrored too,
        // so both sides fade alike.
        setLinear(cr, 10, side * 16.0, -26, side * 52.0, {{0, fin}, {1, tip}});
        cairo_fill_preserve(cr);
        setColour(cr, edge);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Fin rays.
        stripe(cr, darken(fin, 0.2), 1.2, {2.0, side * 22.0, -18.0, side * 44.0});
    }
    cairo_restore(cr);
}

}  // namespace playerart
