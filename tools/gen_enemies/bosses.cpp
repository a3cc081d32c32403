// SPDX-License-Identifier: MIT
// The three big kinds of "enemy2", bosses in their own cells: the summoner
// (kind 16) is a mother body ringed with the hangar pods its drifters come
// from and glares with one great eye; the fortress (17) is an eight-armed
// star carrying missile racks and mines round a shield core; the warship
// (18) is a swept V wing that fires its V-shaped spreads from the nose. All
// three are mirrored every second by the game, so the eye and the nose face
// the way they look. Everything stays within 120 pixels of the cell centre.
#include <cmath>

#include "tools/gen_enemies/enemyart.h"

namespace enemyart {

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;

using P = std::vector<Point>;

P mirrorY(const P& pts) {
    P out;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) out.push_back({it->x, -it->y});
    return out;
}

void summoner(cairo_t* cr, const Skin& s, Rgb c) {
    const Theme& t = s.theme();
    // Struts to the pods, the pods, then the body over them.
    for (int i = 0; i < 6; ++i) {
        double a = (60.0 * i + 30) * kPi / 180;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a) * 92, std::sin(a) * 92);
    }
    setColour(cr, s.edge());
    cairo_set_line_width(cr, 22);
    cairo_stroke_preserve(cr);
    setColour(cr, s.metal());
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        double a = (60.0 * i + 30) * kPi / 180;
        double x = std::cos(a) * 94, y = std::sin(a) * 94;
        s.body(
            cr, [&](cairo_t* k) { s.roundPath(k, x, y, 19); }, darken(c, 0.1), x, y, 19);
        s.lamp(cr, x, y, 8, t.enemy[0]);
    }
    s.body(
        cr, [&](cairo_t* k) { s.roundPath(k, 0, 0, 82); }, c, 0, 0, 82);
    s.body(
        cr, [&](cairo_t* k) { s.roundPath(k, 14, -2, 54); }, lighten(c, 0.25), 14, -2, 54);
    s.eye(cr, 20, -4, 34, 1, 0.1);
    for (int i = 0; i < 5; ++i) {
        double a = (150.0 + 15 * i) * kPi / 180;
        s.lamp(cr, std::cos(a) * 66, std::sin(a) * 66, 5, t.bossCore);
    }
}

void fortress(cairo_t* cr, const Skin& s, Rgb c) {
    const Theme& t = s.theme();
    s.body(
        cr, [&](cairo_t* k) { s.starPath(k, 0, 0, 8, 110, 82, 90); }, c, 0, 0, 110);
    s.body(
        cr, [&](cairo_t* k) { s.roundPath(k, 0, 0, 78); }, darken(c, 0.12), 0, 0, 78);
    // Missile racks on the diagonal arms.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, (90.0 * i + 45) * kPi / 180);
        s.part(
            cr, [](cairo_t* k) { cairo_rectangle(k, 54, -17, 34, 34); }, s.metal());
        for (double y : {-8.0, 8.0}) {
            P m = {{60, y - 5}, {86, y - 5}, {96, y}, {86, y + 5}, {60, y + 5}};
            s.part(
                cr, [&](cairo_t* k) { Skin::straightPath(k, m); }, t.enemy[2]);
        }
        cairo_restore(cr);
    }
    // Mines on the straight arms.
    for (int i = 0; i < 4; ++i) {
        double a = 90.0 * i * kPi / 180;
        double x = std::cos(a) * 84, y = std::sin(a) * 84;
        s.part(
            cr, [&](cairo_t* k) { artkit::starPath(k, x, y, 8, 20, 12, 90); }, s.metal());
        s.body(
            cr, [&](cairo_t* k) { s.roundPath(k, x, y, 12); }, kindColour(t, 6), x, y, 12);
        s.lamp(cr, x, y, 4, t.bossCore);
    }
    s.body(
        cr, [&](cairo_t* k) { s.roundPath(k, 0, 0, 58); }, darken(c, 0.25), 0, 0, 58);
    for (int i = 0; i < 8; ++i) {
        double a = (45.0 * i + 22.5) * kPi / 180;
        s.lamp(cr, std::cos(a) * 45, std::sin(a) * 45, 5, lighten(c, 0.5));
    }
    s.core(cr, 0, 0, 30, t.bossCore);
    s.eye(cr, 4, 0, 14, 1, 0);
}

void warship(cairo_t* cr, const Skin& s, Rgb c) {
    const Theme& t = s.theme();
    for (double y : {-24.0, 24.0}) s.exhaust(cr, -94, y, 24, 12);
    // Delta wings with gun pods at their tips, canards ahead of them.
    P wing = {{44, -30}, {-34, -116}, {-72, -112}, {-70, -34}};
    for (const P& w : {wing, mirrorY(wing)})
        s.body(
            cr, [&](cairo_t* k) { s.hullPath(k, w); }, darken(c, 0.15), -20, 0, 110);
    for (double sy : {-1.0, 1.0}) {
        P stripe = {{20, -36 * sy}, {-36, -100 * sy}, {-48, -98 * sy}, {4, -36 * sy}};
        s.part(
            cr, [&](cairo_t* k) { Skin::straightPath(k, stripe); }, lighten(c, 0.45));
        s.part(
            cr, [&](cairo_t* k) { cairo_rectangle(k, -46, -84 * sy - 7, 64, 14); }, s.metal());
        s.lamp(cr, 18, -84 * sy, 6, t.bossCore);
        P canard = {{76, -22 * sy}, {52, -58 * sy}, {38, -56 * sy}, {44, -26 * sy}};
        s.part(
            cr, [&](cairo_t* k) { s.hullPath(k, canard); }, darken(c, 0.1));
    }
    P hull = {{118, 0},  {82, -24}, {24, -42}, {-70, -40}, {-98, -20},
              {-98, 20}, {-70, 40}, {24, 42},  {82, 24}};
    s.body(
        cr, [&](cairo_t* k) { s.hullPath(k, hull); }, c, 0, 0, 100);
    // Spine plates and the engine block.
    s.part(
        cr, [](cairo_t* k) { cairo_rectangle(k, -84, -12, 70, 24); }, s.metal());
    for (double x : {-74.0, -54.0, -34.0}) s.lamp(cr, x, 0, 5, lighten(c, 0.5));
    s.eye(cr, 52, 0, 19, 1, 0);
    s.lamp(cr, 100, 0, 5, t.bossCore);
}

}  // namespace

void drawBossKind(cairo_t* cr, const Skin& skin, int kind) {
    cairo_save(cr);
    const Rgb c = kindColour(skin.theme(), kind);
    switch (kind) {
        case 16:
            summoner(cr, skin, c);
            break;
        case 17:
            fortress(cr, skin, c);
            break;
        case 18:
            warship(cr, skin, c);
            break;
        default:
            break;
    }
    cairo_restore(cr);
}

}  // namespace enemyart
