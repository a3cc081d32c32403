// SPDX-License-Identifier: MIT
// preview_sheets <resource folder> <output folder>: renders every picture of
// the resource tree as the game shows it (the key made transparent by the
// sheet's own rule, additive sheets added onto a dark ground) over a
// checkerboard, outlines the cells the drawing code reads, and lays all of
// them out on one contact sheet. Missing files get a red tile and make the
// run fail after everything else was drawn.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/artkit/artkit.h"
#include "tools/preview/scenes.h"
#include "tools/preview/sheets.h"

namespace {

using namespace artkit;
using preview::CellRect;
using preview::Mask;
using preview::SheetSpec;

// Turns each listed sheet into a PNG and gathers all pictures on one contact sheet. For each entry
// of allSheets, run loads the bitmap and has render paint it, or takes a tile from missingTile,
// then writes the surface and keeps it in a Rendered. The scenes from writeScenes are read back
// from their files and join the same list, which contactSheet then scales into a grid. Copies of a
// Rendered share one surface pointer and nothing frees it automatically, so run destroys each
// surface once, after the contact sheet is done.
struct Rendered {
    std::string title;
    cairo_surface_t* surface = nullptr;  // owned
};

// The switch covers the four rules and has no default; the return after it serves a value outside
// them.
std::string maskName(Mask m) {
    switch (m) {
        case Mask::None:
            return "no key";
        case Mask::Green:
            return "key (0,255,0)";
        case Mask::Magenta:
            return "key (255,0,255)";
        case Mask::Corner:
            return "key = pixel (0,0)";
    }
    return "";
}

void label(cairo_t* cr, double x, double y, const std::string& text, Rgb colour) {
    // The font has to be set before the width is measured, as the dark box behind the text is
    // sized from it.
    useFont(cr, monoBold(), 10);
    const double w = textWidth(cr, text);
    cairo_rectangle(cr, x, y, w + 4, 12);
    setColour(cr, kBlack, 0.65);
    cairo_fill(cr);
    drawText(cr, text, x + 2, y + 10, 0, colour);
}

// Works in two passes: pixels are written straight into the surface memory, then Cairo draws the
// cell outlines on top. The caller owns the surface returned.
cairo_surface_t* render(const SheetSpec& sheet, const Image& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    // Cairo needs a flush before its memory is touched directly, and the mark_dirty call after the
    // loops before it draws again.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // The corner rule reads pixel (0,0), so the image must have at least one pixel. Without a mask
    // the key is a filler that keyed keeps out of the comparison.
    const Rgb key = sheet.mask == Mask::Green     ? kKeyGreen
                    : sheet.mask == Mask::Magenta ? kKeyMagenta
                    : sheet.mask == Mask::Corner  ? image.at(0, 0)
                                                  : Rgb{};
    const bool keyed = sheet.mask != Mask::None;
    for (int y = 0; y < image.height; ++y) {
        // Rows are found through the stride, since Cairo may pad them beyond four bytes a pixel.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(stride) * y);
        for (int x = 0; x < image.width; ++x) {
            // Squares of 8 pixels: (0,0) is light, (8,0) dark and (8,8) light again.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            // Neutral greys; additive sheets go on a dark ground as in play.
            int ground = sheet.additive ? (light ? 0x24 : 0x18) : (light ? 0x88 : 0x70);
            Rgb p = image.at(x, y);
            Rgb out{uint8_t(ground), uint8_t(ground), uint8_t(ground)};
            if (sheet.additive) {
                // The sum is made in int and capped before it is narrowed; 36 + 240 would
                // otherwise wrap round to 20 instead of showing 255.
                out =
                    Rgb{uint8_t(std::min(255, ground + p.r)), uint8_t(std::min(255, ground + p.g)),
                        uint8_t(std::min(255, ground + p.b))};
            } else if (!keyed || !(p == key)) {
                // The match is exact, so a pixel one step away from the key stays visible and
                // shows up as a fringe.
                out = p;
            }
            row[x] = uint32_t(out.r) << 16 | uint32_t(out.g) << 8 | out.b;
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_t* cr = cairo_create(s);
    cairo_set_line_width(cr, 1);
    for (const CellRect& c : sheet.cells) {
        setColour(cr, hex(0xffe000), 0.9);
        cairo_rectangle(cr, c.x + 0.5, c.y + 0.5, c.w - 1, c.h - 1);
        cairo_stroke(cr);
        // A cell past the right edge samples the left columns (the texture
        // repeats): mark the part that wraps.
        if (c.x + c.w > image.width) {
            // On a sheet 512 wide, a cell at 386 with width 128 ends at 514, so 2 columns wrap.
            setColour(cr, hex(0xff6020), 0.95);
            cairo_rectangle(cr, 0.5, c.y + 0.5, c.x + c.w - image.width - 1 + 1, c.h - 1);
            cairo_stroke(cr);
        }
        if (!c.label.empty() && c.w >= 48) label(cr, c.x + 2, c.y + 2, c.label, hex(0xffe000));
    }
    cairo_destroy(cr);
    return s;
}

// Returns the same kind of surface as render, also owned by the caller, so run can save, show and
// destroy both alike.
cairo_surface_t* missingTile(const std::string& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 128);
    cairo_t* cr = cairo_create(s);
    setColour(cr, hex(0x801010));
    cairo_paint(cr);
    useFont(cr, monoBold(), 14);
    drawText(cr, "MISSING", 128, 56, 0.5, kWhite);
    useFont(cr, monoBold(), 10);
    drawText(cr, file, 128, 80, 0.5, kWhite);
    cairo_destroy(cr);
    return s;
}

void writePng(cairo_surface_t* s, const std::string& path) {
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw ArtError("cannot write " + path);
}

void contactSheet(const std::vector<Rendered>& tiles, const std::string& path) {
    constexpr int kCols = 4, kBoxW = 512, kBoxH = 384, kCaption = 18, kGap = 10;
    // Rounds up: 9 tiles in 4 columns give (9 + 3) / 4 = 3 rows.
    const int rows = (int(tiles.size()) + kCols - 1) / kCols;
    const int w = kCols * (kBoxW + kGap) + kGap, h = rows * (kBoxH + kCaption + kGap) + kGap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(sheet);
    setColour(cr, hex(0x303034));
    cairo_paint(cr);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int col = int(i) % kCols, row = int(i) / kCols;
        const double x = kGap + col * (kBoxW + kGap), y = kGap + row * (kBoxH + kCaption + kGap);
        useFont(cr, monoBold(), 12);
        drawText(cr, tiles[i].title, x, y + 13, 0, hex(0xe0e0e0));
        cairo_surface_t* t = tiles[i].surface;
        const double tw = cairo_image_surface_get_width(t), th = cairo_image_surface_get_height(t);
        // The 1.0 keeps small sheets at their own size. A 1024 x 512 sheet gets min(1, 0.5, 0.75)
        // = 0.5, a 640 x 480 scene 0.8.
        const double scale = std::min({1.0, kBoxW / tw, kBoxH / th});
        cairo_save(cr);
        cairo_translate(cr, x, y + kCaption);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, t, 0, 0);
        // Nearest filtering, as the game samples its textures.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    writePng(sheet, path);
    cairo_surface_destroy(sheet);
}

void run(int argc, char** argv) {
    if (argc != 3) throw ArtError("usage: preview_sheets <resource folder> <output folder>");
    const std::string root = std::string(argv[1]) + "/", out = std::string(argv[2]) + "/";
    std::filesystem::create_directories(out);
    std::vector<Rendered> tiles;
    std::vector<std::string> missing;
    for (const SheetSpec& sheet : preview::allSheets()) {
        std::string name = sheet.file;
        std::replace(name.begin(), name.end(), '/', '_');
        // Flattens the path into one file name: image/back.bmp becomes image_back. Cutting four
        // characters relies on an extension of three letters.
        name = name.substr(0, name.size() - 4);
        Rendered r;
        if (std::filesystem::exists(root + sheet.file)) {
            Image image = readBmp(root + sheet.file);
            r.surface = render(sheet, image);
            r.title = sheet.file + "  " + std::to_string(image.width) + "x" +
                      std::to_string(image.height) + "  " + maskName(sheet.mask) +
                      (sheet.additive ? ", additive" : "");
        } else {
            r.surface = missingTile(sheet.file);
            r.title = sheet.file + "  MISSING";
            // Only noted here; the error waits until the other pictures are written.
            missing.push_back(sheet.file);
        }
        writePng(r.surface, out + name + ".png");
        tiles.push_back(r);
    }
    // The mock screens join the contact sheet after the sheets.
    for (const std::string& scene : preview::writeScenes(root, out)) {
        Rendered r;
        r.surface = cairo_image_surface_create_from_png(scene.c_str());
        r.title = std::filesystem::path(scene).filename().string() + "  (as drawn in the game)";
        tiles.push_back(r);
    }
    contactSheet(tiles, out + "contact.png");
    // The contact sheet reads these surfaces, so they can go only after it is finished.
    for (Rendered& r : tiles) cairo_surface_destroy(r.surface);
    // The count includes the scenes and the red tiles, not just the sheets found.
    std::printf("preview: %zu sheets in %scontact.png\n", tiles.size(), out.c_str());
    if (!missing.empty()) {
        std::string list;
        for (const std::string& m : missing) list += " " + m;
        throw ArtError("missing in " + root + ":" + list);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return runGenerator("preview_sheets", run, argc, argv);
}
