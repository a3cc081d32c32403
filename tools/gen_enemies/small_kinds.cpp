// SPDX-License-Identifier: MIT
// The six small kinds, each shaped after what it does: the drifter is a round
// creature with one big eye (it is mirrored every second, so it looks about),
// the turret a heavy base with a barrel, the missile and the dasher point
// along their heading (angle 0 is to the right), the homing spinner is a
// bladed star and the mine a spiked ball. Every drawing stays within 60
// pixels of the cell centre so the outline keeps clear of the cell edge.
#include <cmath>

#include "tools/gen_enemies/enemyart.h"

namespace enemyart {

using namespace artkit;

namespace {

using P = std::vector<Point>;

// Reflects the points across the x axis and walks them backwards. The flip alone would reverse the
// winding, and the reversed order restores it, so a mirrored fin runs the same way round as its
// twin: (-18, -30), (-54, -46), (-40, -12) becomes (-40, 12), (-54, 46), (-18, 30).
P mirrorY(const P& pts) {
    P out;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) out.push_back({it->x, -it->y});
    return out;
}

// Paints back to front: whatever sticks out behind or above goes down first, so the body covers
// its root. The path lambdas here and below capture locals by reference, so they must run before
// the drawing function returns.
void drifter(cairo_t* cr, const Skin& s, Rgb c) {
    const Motif m = s.motif();
    // Fins or tail behind (to the left), the body, the eye ahead.
    if (m == Motif::Reef) {
        // The front point at x = -28 lies under the body, whose nominal left edge is 4 - 40 = -36;
        // only the forked end shows.
        P tail = {{-28, 0}, {-56, -26}, {-46, 0}, {-56, 26}};
        s.part(
            cr, [&](cairo_t* k) { Skin::smoothPath(k, tail); }, darken(c, 0.15));
    } else if (m == Motif::Circuit) {
        s.part(
            cr, [](cairo_t* k) { cairo_rectangle(k, -50, -14, 16, 28); }, s.metal());
        s.part(
            cr, [](cairo_t* k) { cairo_rectangle(k, -4, -50, 8, 14); }, s.metal());
        s.lamp(cr, 0, -49, 5, s.theme().enemy[1]);
    } else {
        P fin = {{-18, -30}, {-54, -46}, {-40, -12}};
        s.part(
            cr, [&](cairo_t* k) { s.hullPath(k, fin); }, darken(c, 0.2));
        s.part(
            cr, [&](cairo_t* k) { s.hullPath(k, mirrorY(fin)); }, darken(c, 0.2));
        if (m == Motif::Ember) s.exhaust(cr, -36, 0, 18, 8);
    }
    s.body(
        cr, [&](cairo_t* k) { s.roundPath(k, 4, 2, 40); }, c, 4, 2, 40);
    // Drawn after the body or it would be covered. The small positive dy tips the gaze slightly
    // downwards, as y grows down in cairo.
    s.eye(cr, 20, -6, 15, 1, 0.15);
    s.lamp(cr, -12, 22, 5, s.theme().enemyEye);
}

void turret(cairo_t* cr, const Skin& s, Rgb c) {
    const Rgb metal = s.metal();
    // Starts at x = 8, well under the body of radius 40 painted later, so no gap can open at the
    // joint. The muzzle overlaps the barrel's end from 42 to 48 and reaches 54.
    s.part(
        cr, [](cairo_t* k) { cairo_rectangle(k, 8, -9, 40, 18); }, metal);
    s.part(
        cr, [](cairo_t* k) { cairo_rectangle(k, 42, -13, 12, 26); }, darken(metal, 0.2));
    s.body(
        cr, [&](cairo_t* k) { s.roundPath(k, 0, 0, 40); }, c, 0, 0, 40);
    // Bolts round the base, then the dome with its sensor.
    for (int i = 0; i < 8; ++i) {
        // The half step of 22.5 degrees keeps bolts off the barrel's axis; the first lands near
        // (28.6, 11.9). At distance 31 with radius 4 they fill 27 to 35, between the dome at 20
        // and the rim at 40.
        double a = (45.0 * i + 22.5) * 3.14159265358979 / 180;
        s.lamp(cr, std::cos(a) * 31, std::sin(a) * 31, 4, lighten(c, 0.4));
    }
    s.part(
        cr, [&](cairo_t* k) { s.roundPath(k, 0, 0, 20); }, metal);
    s.core(cr, 3, 0, 9, s.theme().bossCore);
}

void missile(cairo_t* cr, const Skin& s, Rgb c) {
    const Motif m = s.motif();
    const Rgb metal = s.metal();
    P fin = {{-14, -12}, {-44, -34}, {-38, -12}};
    // Comes before the motif branch because the squid needs it too, as its tentacles. The flame's
    // first 2 pixels, from -36 back to -38, lie under the hull or mantle.
    s.exhaust(cr, -36, 0, 20, 9);
    if (m == Motif::Reef) {
        // A squid: pointed mantle ahead, side fins, tentacles behind.
        P fin2 = {{24, -12}, {6, -30}, {-4, -14}};
        s.part(
            cr, [&](cairo_t* k) { Skin::smoothPath(k, fin2); }, darken(c, 0.15));
        s.part(
            cr, [&](cairo_t* k) { Skin::smoothPath(k, mirrorY(fin2)); }, darken(c, 0.15));
        P mantle = {{-38, -17}, {10, -20}, {56, 0}, {10, 20}, {-38, 17}};
        s.body(
            cr, [&](cairo_t* k) { Skin::smoothPath(k, mantle); }, c, 4, 0, 40);
        s.eye(cr, -14, -4, 8, 1, 0);
        return;
    }
    s.part(
        cr, [&](cairo_t* k) { s.hullPath(k, fin); }, c);
    s.part(
        cr, [&](cairo_t* k) { s.hullPath(k, mirrorY(fin)); }, c);
    P hull;
    if (m == Motif::Crystal)
        hull = {{-38, -10}, {-20, -17}, {30, -15}, {56, 0}, {30, 15}, {-20, 17}, {-38, 10}};
    else if (m == Motif::Ember)
        hull = {{-38, -16}, {30, -16}, {46, -8}, {50, 0}, {46, 8}, {30, 16}, {-38, 16}};
    else
        hull = {{-38, -15}, {28, -15}, {44, -9}, {56, 0}, {44, 9}, {28, 15}, {-38, 15}};
    // Unlike the other kinds, the body is metal here and the kind's colour goes to the fins and
    // bands.
    s.body(
        cr, [&](cairo_t* k) { s.hullPath(k, hull); }, metal, 0, 0, 40);
    // The warhead band in the kind's colour.
    s.part(
        cr, [](cairo_t* k) { cairo_rectangle(k, 14, -15, 9, 30); }, c);
    s.part(
        cr, [](cairo_t* k) { cairo_rectangle(k, -30, -15, 6, 30); }, c);
    s.lamp(cr, 38, 0, 4, s.theme().enemyEye);
}

void dasher(cairo_t* cr, const Skin& s, Rgb c) {
    s.exhaust(cr, -34, 0, 18, 8);
    P hull = {{56, 0}, {-34, -46}, {-20, -16}, {-38, 0}, {-20, 16}, {-34, 46}};
    s.body(
        cr, [&](cairo_t* k) { s.hullPath(k, hull); }, c, 0, 0, 46);
    // A smaller arrowhead inside the hull, wide enough for the eye: at x = 10 its slanted edges
    // pass about 10.3 pixels from the eye's centre, against a radius of 9.
    P stripe = {{34, 0}, {-12, -22}, {-4, 0}, {-12, 22}};
    s.part(
        cr, [&](cairo_t* k) { s.hullPath(k, stripe); }, lighten(c, 0.45));
    s.eye(cr, 10, 0, 9, 1, 0);
}

void spinner(cairo_t* cr, const Skin& s, Rgb c) {
    const int arms = s.motif() == Motif::Reef ? 5 : 4;
    s.body(
        cr, [&](cairo_t* k) { s.starPath(k, 0, 0, arms, 52, 17, 45); }, c, 0, 0, 52);
    // Grooves from hub to tip.
    for (int i = 0; i < arms; ++i) {
        // The 45 degrees must match the angle given to starPath, or the grooves leave the arms.
        // The sine is negated to count angles anticlockwise while y grows down. Four arms step by
        // 90 degrees, five by 72.
        double a = (45.0 + 360.0 * i / arms) * 3.14159265358979 / 180;
        cairo_move_to(cr, std::cos(a) * 18, -std::sin(a) * 18);
        cairo_line_to(cr, std::cos(a) * 38, -std::sin(a) * 38);
    }
    setColour(cr, lighten(c, 0.5));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One stroke paints all the grooves and clears the path, so the hub starts afresh. The round
    // caps reach 2 pixels past each end, to 16 and 40; the hub of radius 17, drawn next, hides the
    // inner ones.
    cairo_stroke(cr);
    s.part(
        cr, [&](cairo_t* k) { s.roundPath(k, 0, 0, 17); }, s.metal());
    s.core(cr, 0, 0, 9, s.theme().bossCore);
}

void mine(cairo_t* cr, const Skin& s, Rgb c) {
    const Motif m = s.motif();
    const Rgb spikes = s.metal();
    if (m == Motif::Circuit) {
        s.part(
            cr, [&](cairo_t* k) { s.starPath(k, 0, 0, 4, 54, 30, 45); }, spikes);
    } else {
        int n = m == Motif::Reef ? 18 : m == Motif::Crystal ? 8 : 10;
        // The valleys between spikes sit at this radius. At 28 they vanish under the body of 34
        // and the spikes look separate; at 36 a thin metal ring joins them.
        double inner = m == Motif::Reef ? 36 : 28;
        // Calls the plain artkit star, which knows nothing of the skin, so these spikes don't get
        // the motif's tips.
        s.part(
            cr, [&](cairo_t* k) { artkit::starPath(k, 0, 0, n, 54, inner, 90); }, spikes);
    }
    s.body(
        cr, [&](cairo_t* k) { s.roundPath(k, 0, 0, 34); }, c, 0, 0, 34);
    for (int i = 0; i < 4; ++i) {
        double a = (90.0 * i + 45) * 3.14159265358979 / 180;
        s.lamp(cr, std::cos(a) * 20, std::sin(a) * 20, 5, s.theme().bossCore);
    }
    s.core(cr, 0, 0, 10, lighten(c, 0.3));
}

}  // namespace

// Kind 15 shares the colour of kind 1. Kind 6 has no palette entry of its own and blends those of
// kinds 1 and 5, so editing either shifts it as well. Unlisted numbers fall back to the first
// enemy colour.
Rgb kindColour(const Theme& t, int kind) {
    switch (kind) {
        case 1:
        case 15:
            return t.enemy[0];
        case 2:
            return t.enemy[1];
        case 3:
            return t.enemy[2];
        case 4:
            return t.enemy[3];
        case 5:
            return t.enemy[4];
        case 6:
            return mix(t.enemy[0], t.enemy[4], 0.5);
        case 16:
            return t.boss;
        case 17:
            return mix(t.boss, t.enemy[1], 0.35);
        case 18:
            return mix(t.boss, t.enemy[3], 0.35);
    }
    return t.enemy[0];
}

// Save and restore keep colour, line width and cap changes, such as the spinner's, from reaching
// the caller's next drawing. Cases must therefore leave by break, since a return would skip the
// restore. Any number not listed goes to drawBossKind, which isn't handed the colour.
void drawKind(cairo_t* cr, const Skin& skin, int kind) {
    cairo_save(cr);
    const Rgb c = kindColour(skin.theme(), kind);
    switch (kind) {
        case 1:
        case 15:
            drifter(cr, skin, c);
            break;
        case 2:
            turret(cr, skin, c);
            break;
        case 3:
            missile(cr, skin, c);
            break;
        case 4:
            dasher(cr, skin, c);
            break;
        case 5:
            spinner(cr, skin, c);
            break;
        case 6:
            mine(cr, skin, c);
            break;
        default:
            drawBossKind(cr, skin, kind);
            break;
    }
    cairo_restore(cr);
}

}  // namespace enemyart
