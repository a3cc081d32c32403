// SPDX-License-Identifier: MIT
// The staff picture, shown whole over the title screen once HELL was cleared.
// The game draws no text over it (the typed logo lies beneath), so the
// picture is an opaque panel that holds everything: the game's name, the
// credits and a parade of the enemies.
#include <cmath>

#include "tools/gen_enemies/enemyart.h"
#include "tools/gen_title/titleart.h"

namespace titleart {

using namespace artkit;

namespace {

const Rgb kOutline = hex(0x080a1c);
const Rgb kGold = hex(0xffc83a);
const Rgb kCyan = hex(0x3fd6ff);
const Rgb kPale = hex(0xe8f0ff);

constexpr const char* kTeam = "the RUNELLE DRIVE 2 team";

struct Credit {
    const char* role;
    const char* who;
};

constexpr Credit kCredits[] = {
    {"PROGRAMMING", kTeam},
    {"ART", kTeam},
    {"SOUND AND MUSIC", kTeam},
    {"STAGES", kTeam},
};

void panel(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    roundedRectPath(cr, 14, 14, kStaffW - 28, kStaffH - 28, 20);
    setLinear(cr, 0, 14, 0, kStaffH - 14,
              {{0, hex(0x121c48)}, {0.55, hex(0x0a0f2c)}, {1, hex(0x060818)}});
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    Rng rng(977);
    starField(cr, rng, 14, 14, kStaffW - 28, kStaffH - 28, 260, hex(0xbcd4ff));
    cairo_restore(cr);
    roundedRectPath(cr, 14, 14, kStaffW - 28, kStaffH - 28, 20);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    setColour(cr, kCyan);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRectPath(cr, 24, 24, kStaffW - 48, kStaffH - 48, 14);
    setColour(cr, hex(0x2a3a80));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void credits(cairo_t* cr) {
    useFont(cr, sansBold(), 46);
    drawText(cr, "RUNELLE DRIVE 2", kStaffW / 2.0, 84, 0.5, kGold, kOutline, 4);
    useFont(cr, monoBold(), 20);
    drawText(cr, "- STAFF -", kStaffW / 2.0, 118, 0.5, kCyan, kOutline, 2);
    double y = 160;
    for (const Credit& c : kCredits) {
        useFont(cr, monoBold(), 16);
        drawText(cr, c.role, kStaffW / 2.0, y, 0.5, kCyan, kOutline, 2);
        useFont(cr, sansBold(), 22);
        drawText(cr, c.who, kStaffW / 2.0, y + 26, 0.5, kPale, kOutline, 2);
        y += 56;
    }
    useFont(cr, sansBold(), 22);
    drawText(cr, "THANK YOU FOR PLAYING!", kStaffW / 2.0, 440, 0.5, kGold, kOutline, 3);
}

void parade(cairo_t* cr) {
    // The six small kinds and the three big ones of the first image set.
    enemyart::Skin skin(kThemes[0], 101);
    skin.setEdgeWidth(4);
    static constexpr int kKinds[] = {16, 1, 2, 3, 4, 5, 6, 17, 18};
    const double spacing = 62, left = kStaffW / 2.0 - spacing * 4;
    for (int i = 0; i < 9; ++i) {
        const int kind = kKinds[i];
        cairo_save(cr);
        cairo_translate(cr, left + spacing * i, 394);
        double s = kind >= 16 ? 0.22 : 0.36;
        cairo_scale(cr, s, s);
        enemyart::drawKind(cr, skin, kind);
        cairo_restore(cr);
    }
}

}  // namespace

Image staffSheet() {
    Canvas canvas(kStaffW, kStaffH);
    panel(canvas);
    credits(canvas.cr());
    parade(canvas.cr());
    return finishKeyed(canvas, kKeyGreen, kOutline, 1.5, false);
}

}  // namespace titleart
