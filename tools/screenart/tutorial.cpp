// SPDX-License-Identifier: MIT
// The tutorial picture: resource/image/tutorial.bmp, keyed by (255, 0, 255),
// a 1024 x 512 sheet. The title menu draws its 640 x 480 picture whole at
// (0, 0); beside it the same sheet holds the small icons the menus and the
// HUD cut out of it:
//   medals (640, 0), (660, 0), (680, 0), 20 x 20: gold, silver, bronze;
//   warning sign (640, 22) and (672, 22), 32 x 32: its two blink frames.
// Hovering the banana at (85, 192) makes the title scene spin a ring of "10"
// around it: the banana's ten seconds.
#include <cmath>
#include <string>

#include "tools/artkit/themes.h"
#include "tools/playerart/ship.h"
#include "tools/screenart/pictograms.h"
#include "tools/screenart/screens.h"

namespace screenart {

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Lesson {
    const char* line1;
    const char* line2;
};

// One row per rule, top to bottom, each beside its picture.
const Lesson kLessons[7] = {
    {"*LEFT CLICK* or *Z*: fire a blast at the cursor.",
     "Fire again too soon and the blast comes out small."},
    {"The blast *KNOCKS* enemies away. A knocked enemy",
     "smashes the next one: each *CHAIN* link doubles the score."},
    {"*BANANAS* add time to the limit.", "Touch them with your ship or with the cursor."},
    {"Blasts pass through a shielded *BOSS*: *CATCH* knocked enemies",
     "with your ship, each bursts into *REFLECTIONS* that wear it down."},
    {"*RIGHT CLICK* or *X*: *WARP* onto the cursor.",
     "A warp also shakes off the daze of a hit at once."},
    {"The cursor *ERASES* the enemy bullets it touches.",
     "Every hit on your ship is a *PENALTY*: it costs time."},
    {"Clear every enemy before the *LIMIT* runs out.",
     "Few shots, few warps, no damage: a better grade and medal."},
};

constexpr double kRowY[7] = {88, 140, 192, 244, 296, 348, 400};

void ship(cairo_t* cr, double x, double y, double scale, double angleDeg) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -angleDeg * kPi / 180);
    cairo_scale(cr, scale, scale);
    playerart::drawShip(cr, kThemes[0], playerart::Pose::Cruise);
    cairo_restore(cr);
}

// A warp afterimage: the ship's silhouette in translucent green.
void ghost(cairo_t* cr, double x, double y, double scale, double alpha) {
    cairo_push_group(cr);
    ship(cr, x, y, scale, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setColour(cr, hex(0x40ff70));
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void illustrate(cairo_t* cr, int row, double y) {
    const Theme& t = kThemes[0];
    switch (row) {
        case 0:  // fire
            mouse(cr, 46, y, 40, 0);
            blast(cr, 110, y, 22);
            cursor(cr, 110, y, 14);
            break;
        case 1:  // knock and chain
            blast(cr, 34, y, 16);
            speedLines(cr, 64, y, 16, 0, kText);
            enemyBlob(cr, 74, y, 10, t.enemy[0]);
            burstMark(cr, 116, y + 4, 14, hex(0xff9a30));
            enemyBlob(cr, 122, y + 6, 7, t.enemy[1]);
            useFont(cr, sansBold(), 14);
            drawText(cr, "x2", 116, y - 12, 0.5, kHighlight, kInk, 1.6);
            break;
        case 2:  // bananas, centred where the hover effect spins
            banana(cr, 85, 192, 40);
            for (double dx : {-30.0, 30.0}) {
                starPath(cr, 85 + dx, y - 8, 4, 6, 1.8, 90);
                setColour(cr, kHighlight);
                cairo_fill(cr);
            }
            break;
        case 3: {  // a knocked enemy caught, its reflections flying at a shielded boss
            // The knocked enemy glows green, as in the game, where the ship
            // meets it.
            circlePath(cr, 30, y + 10, 10);
            setColour(cr, hex(0x40ff70), 0.7);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            enemyBlob(cr, 30, y + 10, 7, t.enemy[2]);
            ship(cr, 46, y - 2, 0.26, 0);
            for (int k = 0; k < 3; ++k)
                reflectionSpark(cr, 72 + 13 * k, y - 13 + 5 * k * (k - 1), 7.5, 20.0 * k);
            circlePath(cr, 124, y, 19);
            setColour(cr, hex(0x9ad8ff), 0.8);
            cairo_set_line_width(cr, 2.2);
            const double dash[2] = {4, 3};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            enemyBlob(cr, 124, y, 13, t.boss);
            break;
        }
        case 4:  // warp
            ghost(cr, 30, y, 0.26, 0.35);
            ghost(cr, 58, y, 0.26, 0.6);
            cursor(cr, 110, y, 16);
            ship(cr, 110, y, 0.3, 0);
            break;
        case 5:  // the cursor erases bullets
            for (double dx : {108.0, 126.0}) bullet(cr, dx, y + (dx > 120 ? 8 : -6), 5);
            burstMark(cr, 84, y + 2, 9, hex(0xff70a8));
            cursor(cr, 62, y, 16);
            break;
        default:  // the clock
            stopwatch(cr, 85, y + 3, 18, hex(0xffb0a0));
            break;
    }
}

void icons(cairo_t* cr) {
    for (int frame = 0; frame < 3; ++frame) medal(cr, 640 + 20 * frame, 0, frame);
    for (int frame = 0; frame < 2; ++frame) warning(cr, 640 + 32 * frame, 22, frame);
}

}  // namespace

Image tutorialPicture() {
    Canvas canvas(704, 480);
    cairo_t* cr = canvas.cr();
    panel(cr, 3, 3, 634, 474, 18, kPanelTop, kPanelBottom, kPanelRim, 3);
    // A few stars in the panel, behind everything.
    cairo_save(cr);
    roundedRectPath(cr, 8, 8, 624, 464, 14);
    cairo_clip(cr);
    Rng rng(0x7070a1);
    starField(cr, rng, 8, 8, 624, 464, 160, kThemes[0].starTint);
    cairo_restore(cr);

    useFont(cr, sansBold(), 30);
    drawText(cr, "HOW TO PLAY", 320, 44, 0.5, kHighlight, kInk, 2.4);
    for (int i = 0; i < 7; ++i) {
        const double y = kRowY[i];
        if (i > 0) {
            cairo_move_to(cr, 24, y - 26);
            cairo_line_to(cr, 616, y - 26);
            setColour(cr, hex(0x3a5aa0), 0.7);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        illustrate(cr, i, y);
        richText(cr, kLessons[i].line1, 160, y - 4, 15, 462);
        richText(cr, kLessons[i].line2, 160, y + 15, 15, 462);
    }
    panel(cr, 16, 432, 608, 34, 10, hex(0x1a2858), hex(0x0a1030), hex(0x5a8ad0), 2);
    richText(cr, "*MIDDLE CLICK* or *C*: pause", 32, 455, 14, 280);
    richText(cr, "*LEFT CLICK*: back to the menu", 370, 455, 14, 240);

    icons(cr);
    canvas.threshold();
    for (int frame = 0; frame < 3; ++frame) canvas.outline(kInk, 1.0, 640 + 20 * frame, 0, 20, 20);
    for (int frame = 0; frame < 2; ++frame) canvas.outline(kInk, 1.0, 640 + 32 * frame, 22, 32, 32);
    return padPow2(canvas.toKeyed(kKeyMagenta), kKeyMagenta);
}

}  // namespace screenart
