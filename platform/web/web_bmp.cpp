// SPDX-License-Identifier: MIT
// BMP files in and out in the browser (the browser build's sdl_files): the
// browser's SDL surfaces keep their pixels in a canvas that C code cannot
// read and it writes no BMP files, so images are decoded here into 32-bit
// surfaces whose pixels live in memory, and a saved BMP (the F12
// screenshot) becomes a download of the page.
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sdl_files.h"
#include "platform/tarn_file.h"

// clang-format off
EM_JS(void, tarn_web_download, (const char* fileName, const uint8_t* bytes, int length), {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], {type: 'image/bmp'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(fileName);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    Module.downloads = (Module.downloads || 0) + 1;
});
// clang-format on

namespace {

uint32_t le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An uncompressed 24- or 32-bit BMP as a 32-bit surface with red, green,
// blue, alpha in memory order (alpha 255); nullptr for anything else.
SDL_Surface* decodeBmp(const std::string& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return nullptr;
    const uint32_t dataAt = le(b, 10, 4);
    const int width = static_cast<int32_t>(le(b, 18, 4));
    const int rawHeight = static_cast<int32_t>(le(b, 22, 4));
    const int bits = static_cast<int>(le(b, 28, 2));
    const uint32_t compression = le(b, 30, 4);
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    if ((bits != 24 && bits != 32) || (compression != 0 && !(bits == 32 && compression == 3)))
        return nullptr;
    const size_t bytesPerPixel = static_cast<size_t>(bits / 8);
    const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~size_t{3};
    if (dataAt > b.size() || (b.size() - dataAt) / stride < static_cast<size_t>(height))
        return nullptr;

    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000FF, 0x0000FF00,
                                          0x00FF0000, 0xFF000000);
    if (s == nullptr) return nullptr;
    if (s->pixels == nullptr) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        const size_t fileRow = static_cast<size_t>(bottomUp ? height - 1 - y : y);
        const uint8_t* in = reinterpret_cast<const uint8_t*>(b.data()) + dataAt + fileRow * stride;
        uint8_t* out = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < width; ++x, in += bytesPerPixel, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
    return s;
}

}  // namespace

namespace tarn_sdl {

SDL_Surface* loadBmpFile(const std::string& fileName, std::string* why) {
    const tarn::DataFile file = tarn::readDataFile(fileName, tarn::DataKind::Image);
    if (why != nullptr) *why = file.why;
    if (!file.ok) return nullptr;
    return decodeBmp(file.bytes);
}

// A 32-bit surface (red, green, blue, alpha in memory) as a 24-bit
// bottom-up BMP, offered as a download under the file's name.
void saveBmpFile(SDL_Surface* surface, const char* fileName) {
    if (surface == nullptr || surface->pixels == nullptr) return;
    const int w = surface->w;
    const int h = surface->h;
    const int stride = (3 * w + 3) & ~3;
    std::vector<uint8_t> out;
    out.reserve(54 + static_cast<size_t>(stride) * h);
    out.push_back('B');
    out.push_back('M');
    put(out, 54 + stride * h, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, w, 4);
    put(out, h, 4);
    put(out, 1, 2);
    put(out, 24, 2);
    put(out, 0, 4);
    put(out, stride * h, 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            out.push_back(row[4 * x + 2]);
            out.push_back(row[4 * x + 1]);
            out.push_back(row[4 * x]);
        }
        for (int pad = 3 * w; pad < stride; ++pad) out.push_back(0);
    }
    tarn_web_download(fileName, out.data(), static_cast<int>(out.size()));
}

}  // namespace tarn_sdl
