// SPDX-License-Identifier: MIT
// Writes the player sheet of every image set (resource/image/player.bmp and
// image1/ ... image4/player.bmp) and the window icon resource/tarn.bmp.
//
// player.bmp: 512 x 128, four 128 x 128 cells in one row: x 0 and x 128 the
// two normal poses (the game alternates them and uses the second for the
// absorb effect, the first for the warp afterimage), x 256 the damaged pose,
// x 384 the overlay drawn over the normal poses. The loader keys the colour
// of pixel (0, 0), which is forced to the key.
#include <cmath>
#include <string>

#include "tools/artkit/artkit.h"
#include "tools/artkit/themes.h"
#include "tools/playerart/ship.h"

using namespace artkit;

namespace {

constexpr int kCell = 128;

Image playerSheet(const Theme& theme) {
    Canvas canvas(4 * kCell, kCell);
    cairo_t* cr = canvas.cr();
    for (int cell = 0; cell < 4; ++cell) {
        cairo_save(cr);
        cairo_rectangle(cr, cell * kCell + 3, 3, kCell - 6, kCell - 6);
        cairo_clip(cr);
        cairo_translate(cr, cell * kCell + kCell / 2.0, kCell / 2.0);
        if (cell == 3)
            playerart::drawFinOverlay(cr, theme);
        else
            playerart::drawShip(cr, theme,
                                cell == 0   ? playerart::Pose::Cruise
                                : cell == 1 ? playerart::Pose::Pulse
                                            : playerart::Pose::Damaged);
        cairo_restore(cr);
    }
    canvas.threshold();
    // The rim stays inside each cell: a rotated quad samples up to its edge.
    for (int cell = 0; cell < 4; ++cell)
        canvas.outline(theme.outline, 1.5, cell * kCell + 1, 1, kCell - 2, kCell - 2);
    Image image = canvas.toKeyed(kKeyGreen);
    forceKeyPixel(image, kKeyGreen);
    return padPow2(image, kKeyGreen);
}

// The window icon: the first set's ship climbing across a dark badge, drawn
// four times larger with its rim and reduced to 32 x 32.
Image icon() {
    const Theme& theme = kThemes[0];
    Canvas ship(128, 128);
    cairo_t* cr = ship.cr();
    cairo_translate(cr, 64, 64);
    cairo_rotate(cr, -35 * 3.14159265358979323846 / 180);
    cairo_scale(cr, 1.05, 1.05);
    playerart::drawShip(cr, theme, playerart::Pose::Pulse);
    ship.threshold();
    ship.outline(theme.outline, 4.0);
    Canvas badge(128, 128);
    cairo_t* bg = badge.cr();
    setLinear(bg, 0, 0, 0, 128, {{0, theme.spaceMid}, {1, theme.spaceDeep}});
    cairo_paint(bg);
    cairo_set_source_surface(bg, ship.surface(), 0, 0);
    cairo_paint(bg);
    return downsample(badge.toOpaque(theme.spaceDeep), 4);
}

void run(int argc, char** argv) {
    if (argc < 2) throw ArtError("usage: playerart <resource folder>");
    const std::string out = argv[1];
    for (const Theme& theme : kThemes)
        writeBmp(out + "/" + theme.folder + "player.bmp", playerSheet(theme));
    writeBmp(out + "/tarn.bmp", icon());
}

}  // namespace

int main(int argc, char** argv) {
    return runGenerator("playerart", run, argc, argv);
}
