// SPDX-License-Identifier: MIT
// The desktop icons: the window icon (a 32 x 32 BMP) enlarged by whole
// factors with nearest sampling, so every icon size keeps the same crisp
// pixels, and written as PNG into an icon-theme tree:
//
//   iconart <tarn.bmp> <out folder> <name> <size>...
//
// writes <out folder>/<size>x<size>/apps/<name>.png for every size, which
// must be a whole multiple of the window icon's side.
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/artkit/artkit.h"

using namespace artkit;

namespace {

void writeIcon(const Image& icon, int size, const std::string& path) {
    const int factor = size / icon.width;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        throw ArtError("cannot make a " + std::to_string(size) + " pixel surface");
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < size; ++x) {
            const Rgb& p = icon.at(x / factor, y / factor);
            row[x] = 0xff000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
        }
    }
    cairo_surface_mark_dirty(surface);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw ArtError("cannot write " + path);
}

void run(int argc, char** argv) {
    if (argc < 5) throw ArtError("usage: iconart <icon.bmp> <out folder> <name> <size>...");
    const Image icon = readBmp(argv[1]);
    if (icon.width != icon.height) throw ArtError(std::string("not a square icon: ") + argv[1]);
    const std::string out = argv[2];
    const std::string name = argv[3];
    for (int i = 4; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*argv[i] == '\0' || *end != '\0' || size < icon.width || size > 1024 ||
            size % icon.width != 0)
            throw ArtError(std::string("not a whole multiple of the icon's side: ") + argv[i]);
        const std::string side = std::to_string(size);
        writeIcon(icon, int(size), out + "/" + side + "x" + side + "/apps/" + name + ".png");
    }
}

}  // namespace

int main(int argc, char** argv) {
    return runGenerator("iconart", run, argc, argv);
}
