// SPDX-License-Identifier: MIT
// Writes resource/image/tama.bmp (256 x 256, key (0, 255, 0)): the little
// figure that slides in at the lower left corner with a caption plate.
//
// Cells (x, y, w, h):
//   (0, 0, 64, 64) icon 3: heart        (64, 0, 64, 64) icon 1: star
//   (128, 0, 128, 64) number plate      (0, 64, 128, 64) chat plate 1
//   (128, 64, 128, 64) special plate    (0, 128, 128, 64) chat plate 2
//   (0, 192, 64, 64) icon 2: banana     (128, 192, 64, 64) icon 4: twinkle
//   (192, 192, 64, 64) face             (128, 128, 128, 128) big face
// The big face overlaps icon 4 and the face: its own art is the upper half,
// (128, 128, 128, 64). That is all the screen shows of it, since the figure
// rests with its top 60 pixels above the screen's bottom edge.
//
// The plate is drawn 48 pixels above the figure and over it, so a plate's
// balloon keeps to its top 46 rows and only its tail reaches lower; the face
// keeps its top rows clear. The game prints the number plate's value at
// (30, 10) in the plate at scale 0.7, in white or light green: the plate is
// dark there.
#include <cmath>
#include <string>

#include "tools/artkit/artkit.h"

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgb kInk{14, 12, 30};
constexpr Rgb kSkin = hex(0xffc83a), kSkinLight = hex(0xfff2a0), kBlush = hex(0xff7a8a);
constexpr Rgb kPlate = hex(0x16204a), kPlateLight = hex(0x34458a), kPlateRim = hex(0x8fe8ff);

struct Cell {
    int x, y, w, h;
};

void clipTo(cairo_t* cr, Cell c, int margin = 2) {
    cairo_rectangle(cr, c.x + margin, c.y + margin, c.w - 2 * margin, c.h - 2 * margin);
    cairo_clip(cr);
}

// The figure: a round, bright little ball with big eyes, seen from the front.
void eye(cairo_t* cr, double x, double y, double rx, double ry) {
    ellipsePath(cr, x, y, rx, ry);
    setColour(cr, kInk);
    cairo_fill(cr);
    ellipsePath(cr, x - rx * 0.3, y - ry * 0.35, rx * 0.42, ry * 0.3);
    setColour(cr, kWhite);
    cairo_fill(cr);
    circlePath(cr, x + rx * 0.35, y + ry * 0.4, rx * 0.2);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

void face(cairo_t* cr, Cell c) {
    cairo_save(cr);
    clipTo(cr, c);
    const double cx = c.x + 32, cy = c.y + 39, r = 22;
    // Two small ears give the ball its own silhouette.
    for (int side : {-1, 1}) {
        starPath(cr, cx + side * 13, cy - 17, 3, 9, 5, side > 0 ? 60 : 120);
        fillShaded(cr, kSkin, kSkinLight, cx + side * 12, cy - 22, 10, darken(kSkin, 0.4), 1.2);
    }
    circlePath(cr, cx, cy, r);
    fillShaded(cr, kSkin, kSkinLight, cx - 8, cy - 10, 26, darken(kSkin, 0.35), 1.4);
    eye(cr, cx - 8, cy - 3, 4.2, 6);
    eye(cr, cx + 8, cy - 3, 4.2, 6);
    for (int side : {-1, 1}) {
        ellipsePath(cr, cx + side * 14, cy + 6, 4.5, 2.6);
        setColour(cr, kBlush);
        cairo_fill(cr);
    }
    // Smile.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 5, 6, 0.15 * kPi, 0.85 * kPi);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The big face: the same figure close up and overjoyed, cut by the cell's
// lower edge as the screen's edge cuts it in the game.
void bigFace(cairo_t* cr, Cell c) {
    cairo_save(cr);
    cairo_rectangle(cr, c.x + 2, c.y + 2, c.w - 4, c.h - 2);
    cairo_clip(cr);
    // Rows 16 to 60 are what shows below the plate: eyes and laugh sit there.
    const double cx = c.x + 64, cy = c.y + 84, r = 64;
    for (int side : {-1, 1}) {
        starPath(cr, cx + side * 36, cy - 58, 3, 20, 11, side > 0 ? 60 : 120);
        fillShaded(cr, kSkin, kSkinLight, cx + side * 34, cy - 64, 20, darken(kSkin, 0.4), 1.4);
    }
    circlePath(cr, cx, cy, r);
    fillShaded(cr, kSkin, kSkinLight, cx - 18, cy - 40, 60, darken(kSkin, 0.35), 1.6);
    // Sparkling star eyes.
    const double eyeY = c.y + 29, mouthY = c.y + 40;
    for (int side : {-1, 1}) {
        starPath(cr, cx + side * 24, eyeY, 5, 11, 5, 90);
        setColour(cr, kInk);
        cairo_fill(cr);
        starPath(cr, cx + side * 24, eyeY, 5, 5.5, 2.5, 90);
        setColour(cr, hex(0xfff8d0));
        cairo_fill(cr);
        ellipsePath(cr, cx + side * 42, eyeY + 14, 8, 4);
        setColour(cr, kBlush);
        cairo_fill(cr);
    }
    // A wide open laugh.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 20, mouthY);
    cairo_curve_to(cr, cx - 16, mouthY + 20, cx + 16, mouthY + 20, cx + 20, mouthY);
    cairo_close_path(cr);
    setColour(cr, hex(0x8a1a2a));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    ellipsePath(cr, cx, mouthY + 11, 8, 3.5);
    setColour(cr, hex(0xff6a7a));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A caption balloon: dark panel, bright rim, tail pointing down at the face.
void balloon(cairo_t* cr, Cell c, Rgb rim) {
    const double x = c.x + 3, y = c.y + 3, w = c.w - 6, h = 42;
    cairo_new_path(cr);
    roundedRectPath(cr, x, y, w, h, 12);
    pointsPath(cr, {c.x + 20.0, y + h - 4, c.x + 18.0, c.y + 58.0, c.x + 38.0, y + h - 4});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setLinear(cr, 0, y, 0, y + h, {{0, kPlateLight}, {0.5, kPlate}, {1, darken(kPlate, 0.3)}});
    cairo_fill_preserve(cr);
    setColour(cr, rim);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A glint along the top.
    roundedRectPath(cr, x + 10, y + 4, w - 20, 4, 2);
    setColour(cr, lighten(kPlateLight, 0.35));
    cairo_fill(cr);
}

void caption(cairo_t* cr, Cell c, const char* line1, const char* line2, Rgb colour, double size) {
    useFont(cr, sansBold(), size);
    const double cx = c.x + c.w / 2.0;
    if (line2 == nullptr) {
        drawTextFit(cr, line1, cx, c.y + 31, 0.5, 92, colour, kInk, 1.6);
    } else {
        drawTextFit(cr, line1, cx, c.y + 23, 0.5, 110, colour, kInk, 1.6);
        drawTextFit(cr, line2, cx, c.y + 39, 0.5, 110, colour, kInk, 1.6);
    }
}

void plateNumber(cairo_t* cr, Cell c) {
    cairo_save(cr);
    clipTo(cr, c, 1);
    balloon(cr, c, kPlateRim);
    // A chain link mark left of where the number goes.
    for (int k = 0; k < 2; ++k) {
        ellipsePath(cr, c.x + 13 + k * 7, c.y + 24, 5.5, 3.5, 35);
        setColour(cr, hex(0xffd040));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void plateChat(cairo_t* cr, Cell c, const char* line1, const char* line2) {
    cairo_save(cr);
    clipTo(cr, c, 1);
    balloon(cr, c, kPlateRim);
    caption(cr, c, line1, line2, kWhite, 12);
    cairo_restore(cr);
}

void plateSpecial(cairo_t* cr, Cell c) {
    cairo_save(cr);
    clipTo(cr, c, 1);
    balloon(cr, c, hex(0xffd040));
    for (double sx : {13.0, 115.0}) {
        starPath(cr, c.x + sx, c.y + 25, 5, 7, 3);
        setColour(cr, hex(0xffe060));
        cairo_fill(cr);
    }
    caption(cr, c, "AMAZING!!", nullptr, hex(0xffe060), 17);
    cairo_restore(cr);
}

// ---- icons: turned about their centre by the game -----------------------------

void iconStar(cairo_t* cr, Cell c) {
    cairo_save(cr);
    clipTo(cr, c);
    const double cx = c.x + 32, cy = c.y + 32;
    starPath(cr, cx, cy, 5, 26, 11);
    fillShaded(cr, hex(0xffc820), hex(0xfff8b0), cx - 6, cy - 8, 26, hex(0xb07000), 1.4);
    eye(cr, cx - 5, cy - 1, 2.2, 3.4);
    eye(cr, cx + 5, cy - 1, 2.2, 3.4);
    cairo_restore(cr);
}

void iconHeart(cairo_t* cr, Cell c) {
    cairo_save(cr);
    clipTo(cr, c);
    const double cx = c.x + 32, cy = c.y + 34;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + 20);
    cairo_curve_to(cr, cx - 30, cy, cx - 22, cy - 26, cx, cy - 12);
    cairo_curve_to(cr, cx + 22, cy - 26, cx + 30, cy, cx, cy + 20);
    cairo_close_path(cr);
    fillShaded(cr, hex(0xff3a6a), hex(0xffb0c8), cx - 10, cy - 10, 22, hex(0x8a1030), 1.4);
    ellipsePath(cr, cx - 11, cy - 8, 5, 3, 30);
    setColour(cr, kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconBanana(cairo_t* cr, Cell c) {
    cairo_save(cr);
    clipTo(cr, c);
    const double cx = c.x + 32, cy = c.y + 32;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 16, cy - 20);
    cairo_curve_to(cr, cx - 24, cy + 4, cx - 6, cy + 22, cx + 20, cy + 16);
    cairo_curve_to(cr, cx + 4, cy + 10, cx - 8, cy - 2, cx - 8, cy - 20);
    cairo_close_path(cr);
    fillShaded(cr, hex(0xffd830), hex(0xfff8b8), cx - 12, cy - 2, 18, hex(0xa07800), 1.4);
    // Stem.
    roundedRectPath(cr, cx - 16, cy - 25, 8, 7, 2);
    setColour(cr, hex(0x6a4a1a));
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconTwinkle(cairo_t* cr, Cell c) {
    cairo_save(cr);
    clipTo(cr, c);
    const double cx = c.x + 32, cy = c.y + 32;
    starPath(cr, cx, cy, 4, 27, 7, 90);
    fillShaded(cr, hex(0x60e8ff), kWhite, cx, cy, 20, hex(0x2080a0), 1.4);
    starPath(cr, cx + 15, cy - 15, 4, 8, 2.5, 45);
    setColour(cr, hex(0xc8f8ff));
    cairo_fill(cr);
    cairo_restore(cr);
}

Image tamaSheet() {
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    const Cell icon3{0, 0, 64, 64}, icon1{64, 0, 64, 64}, number{128, 0, 128, 64},
        chat1{0, 64, 128, 64}, special{128, 64, 128, 64}, chat2{0, 128, 128, 64},
        icon2{0, 192, 64, 64}, icon4{128, 192, 64, 64}, faceCell{192, 192, 64, 64},
        bigTop{128, 128, 128, 64};
    iconHeart(cr, icon3);
    iconStar(cr, icon1);
    plateNumber(cr, number);
    plateChat(cr, chat1, "KNOCK THEM", "INTO EACH OTHER!");
    plateSpecial(cr, special);
    plateChat(cr, chat2, "BANANAS ADD", "TIME - GRAB THEM!");
    iconBanana(cr, icon2);
    iconTwinkle(cr, icon4);
    face(cr, faceCell);
    bigFace(cr, bigTop);
    canvas.threshold();
    for (Cell c : {icon3, icon1, number, chat1, special, chat2, icon2, icon4, faceCell})
        canvas.outline(kInk, 2.0, c.x + 1, c.y + 1, c.w - 2, c.h - 2);
    // The big face runs on below its strip on screen: no rim along the cut.
    canvas.outline(kInk, 2.0, bigTop.x + 1, bigTop.y + 1, bigTop.w - 2, bigTop.h - 1);
    return padPow2(canvas.toKeyed(kKeyGreen), kKeyGreen);
}

void run(int argc, char** argv) {
    if (argc < 2) throw ArtError("usage: tamaart <resource folder>");
    writeBmp(std::string(argv[1]) + "/image/tama.bmp", tamaSheet());
}

}  // namespace

int main(int argc, char** argv) {
    return runGenerator("tamaart", run, argc, argv);
}
