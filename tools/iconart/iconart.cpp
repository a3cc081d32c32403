// SPDX-License-Identifier: MIT
// The desktop icons, written into an icon-theme tree:
//
//   iconart <out folder> <name> <size>...
//
// writes <out folder>/<size>x<size>/apps/<name>.png for every size and
// <out folder>/scalable/apps/<name>.svg. Every icon is the first image set's
// ship climbing across a dark rounded badge. From 48 pixels up (and in the
// SVG) it is the game's own ship drawing with a dark rim; below that the
// ship's stripes and lights would blur into noise, so the small sizes get a
// drawing of their own: a bold delta with a light hull, a cockpit and a
// flame, its rim one whole pixel wide, placed on the pixel grid.
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/artkit/artkit.h"
#include "tools/artkit/themes.h"
#include "tools/playerart/ship.h"

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSmallest = 16;
constexpr int kDetailed = 48;  // the first size drawn with the full ship
constexpr double kSvgSide = 256;

// The badge: a rounded square of the sky's gradient, framed by a lighter line.
void drawBadge(cairo_t* cr, const Theme& theme, double side) {
    const double inset = side / 32;
    const double radius = side * 0.2;
    roundedRectPath(cr, inset, inset, side - 2 * inset, side - 2 * inset, radius);
    setLinear(cr, 0, 0, 0, side, {{0, lighten(theme.spaceMid, 0.15)}, {1, theme.spaceDeep}});
    cairo_fill_preserve(cr);
    setColour(cr, lighten(theme.spaceMid, 0.45));
    cairo_set_line_width(cr, std::max(1.0, side / 48));
    cairo_stroke(cr);
}

// The game's ship with its dark rim: the drawing as a group, its silhouette
// painted in the outline colour around it first.
void drawDetailed(cairo_t* cr, const Theme& theme, double side) {
    const double scale = side / 128 * 0.95;
    cairo_push_group(cr);
    cairo_translate(cr, side / 2, side / 2);
    cairo_rotate(cr, -35 * kPi / 180);
    cairo_scale(cr, scale, scale);
    playerart::drawShip(cr, theme, playerart::Pose::Pulse);
    cairo_pattern_t* ship = cairo_pop_group(cr);
    const double rim = std::max(1.0, side / 64);
    setColour(cr, theme.outline);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_save(cr);
        cairo_translate(cr, rim * std::cos(a), rim * std::sin(a));
        cairo_mask(cr, ship);
        cairo_restore(cr);
    }
    cairo_set_source(cr, ship);
    cairo_paint(cr);
    cairo_pattern_destroy(ship);
}

// The small sizes' ship on a 16-unit grid, nose to the upper right along the
// diagonal, so that the scaled outlines fall on whole pixels at 16, 24 and 32.
void drawSimple(cairo_t* cr, const Theme& theme, double side) {
    const double u = side / kSmallest;
    cairo_save(cr);
    cairo_scale(cr, u, u);
    // The flame behind the tail.
    pointsPath(cr, {3, 13, 3.5, 10, 6, 12.5});
    setColour(cr, theme.engine);
    cairo_fill(cr);
    // The hull: a delta whose wings reach out across the diagonal.
    pointsPath(cr, {13.5, 2.5, 10.5, 12, 8.5, 9.5, 5, 11, 6.5, 7.5, 4, 5.5});
    setColour(cr, theme.hullLight);
    cairo_fill_preserve(cr);
    setColour(cr, theme.outline);
    cairo_set_line_width(cr, 1.0 / u);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    // The stripe along the spine and the cockpit.
    cairo_move_to(cr, 12.5, 3.5);
    cairo_line_to(cr, 7, 9);
    setColour(cr, theme.trim);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    circlePath(cr, 10.6, 5.4, 1.35);
    setColour(cr, theme.canopy);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawIcon(cairo_t* cr, double side, bool detailed) {
    const Theme& theme = kThemes[0];
    drawBadge(cr, theme, side);
    if (detailed)
        drawDetailed(cr, theme, side);
    else
        drawSimple(cr, theme, side);
}

void checkWritten(cairo_surface_t* surface, cairo_status_t status, const std::string& path) {
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw ArtError("cannot write " + path);
}

void makeParent(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
}

void writePng(int size, const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, size, size >= kDetailed);
    cairo_destroy(cr);
    makeParent(path);
    checkWritten(surface, cairo_surface_write_to_png(surface, path.c_str()), path);
}

void writeSvg(const std::string& path) {
    makeParent(path);
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kSvgSide, kSvgSide);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, kSvgSide, true);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    checkWritten(surface, CAIRO_STATUS_SUCCESS, path);
}

void run(int argc, char** argv) {
    if (argc < 4) throw ArtError("usage: iconart <out folder> <name> <size>...");
    const std::string out = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*argv[i] == '\0' || *end != '\0' || size < kSmallest || size > 1024)
            throw ArtError(std::string("not an icon size from 16 to 1024: ") + argv[i]);
        const std::string side = std::to_string(size);
        writePng(int(size), out + "/" + side + "x" + side + "/apps/" + name + ".png");
    }
    writeSvg(out + "/scalable/apps/" + name + ".svg");
}

}  // namespace

int main(int argc, char** argv) {
    return runGenerator("iconart", run, argc, argv);
}
