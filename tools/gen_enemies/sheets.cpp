// SPDX-License-Identifier: MIT
// Lays the pictures out on the two enemy sheets and finishes them: every
// picture is drawn clipped to its own cell, thresholded, ringed with the set's
// outline inside that cell only, keyed and padded.
#include "tools/gen_enemies/enemyart.h"

namespace enemyart {

using namespace artkit;

namespace {

// The rectangle is in sheet coordinates, so it has to be set before the translation. After that
// the origin is the cell's centre, (192, 64) for kKind2, and the restore undoes both for the next
// cell.
template <typename Draw>
void inCell(cairo_t* cr, const Cell& c, Draw&& draw) {
    cairo_save(cr);
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    cairo_clip(cr);
    cairo_translate(cr, c.x + c.w / 2.0, c.y + c.h / 2.0);
    draw();
    cairo_restore(cr);
}

// The ring one cell gets. The entries are collected while drawing, because outlining waits until
// the whole canvas has been thresholded.
struct Placed {
    Cell cell;
    double outline;
    Rgb colour;
};

}  // namespace

Image enemySheet(const Theme& theme, unsigned seed) {
    Canvas canvas(kSheetW, kSheetH);
    cairo_t* cr = canvas.cr();
    Skin skin(theme, seed);
    const Cell kinds[6] = {kKind1, kKind2, kKind3, kKind4, kKind5, kKind6};
    std::vector<Placed> placed;
    skin.setEdgeWidth(3.5);
    for (int k = 0; k < 6; ++k) {
        // Slot k holds kind k + 1, so the order of the kinds array must follow the kind numbers.
        inCell(cr, kinds[k], [&] { drawKind(cr, skin, k + 1); });
        placed.push_back({kinds[k], 3, theme.outline});
    }
    skin.setEdgeWidth(2.5);
    inCell(cr, kBullet, [&] { drawBullet(cr, skin); });
    inCell(cr, kBanana, [&] { drawBanana(cr, skin); });
    placed.push_back({kBullet, 1.5, bulletRim()});
    placed.push_back({kBanana, 1.5, hex(0x6a4408)});
    skin.setEdgeWidth(1.5);
    for (int f = 0; f < 4; ++f) {
        inCell(cr, kReflection[f], [&] { drawReflection(cr, skin, f); });
        placed.push_back({kReflection[f], 1, reflectionRim()});
    }
    canvas.threshold();
    for (const Placed& p : placed)
        canvas.outline(p.colour, p.outline, p.cell.x, p.cell.y, p.cell.w, p.cell.h);
    Image sheet = canvas.toKeyed(kSheetKey);
    // The glow goes in after thresholding, outlining and keying, so none of them touches its
    // dither pattern, and it has no Placed entry. The key pixel is forced last, after everything
    // that writes to the sheet.
    putGlow(sheet, kGlow);
    forceKeyPixel(sheet, kSheetKey);
    return padPow2(sheet, kSheetKey);
}

Image bossSheet(const Theme& theme, unsigned seed) {
    Canvas canvas(kBossSheetW, kBossSheetH);
    cairo_t* cr = canvas.cr();
    Skin skin(theme, seed);
    skin.setEdgeWidth(4);
    const Cell cells[3] = {kKind16, kKind17, kKind18};
    // The three bosses take three quarters of the sheet; the lower right one gets no picture.
    for (int k = 0; k < 3; ++k) inCell(cr, cells[k], [&] { drawKind(cr, skin, 16 + k); });
    canvas.threshold();
    for (const Cell& c : cells) canvas.outline(theme.outline, 3, c.x, c.y, c.w, c.h);
    Image sheet = canvas.toKeyed(kSheetKey);
    forceKeyPixel(sheet, kSheetKey);
    return padPow2(sheet, kSheetKey);
}

}  // namespace enemyart
