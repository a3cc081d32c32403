// SPDX-License-Identifier: MIT
// The BMP reader of the browser build.
#include "platform/web/web_bmp.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace tarn_web {

namespace {

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

bool readFile(const std::string& name, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) return false;
    uint8_t chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    std::fclose(f);
    return true;
}

}  // namespace

SDL_Surface* loadBmpRgba(const std::string& fileName) {
    std::vector<uint8_t> b;
    if (!readFile(fileName, b) || b.size() < 54 || b[0] != 'B' || b[1] != 'M') return nullptr;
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
    if (s == nullptr || s->pixels == nullptr) return nullptr;
    for (int y = 0; y < height; ++y) {
        const size_t fileRow = static_cast<size_t>(bottomUp ? height - 1 - y : y);
        const uint8_t* in = b.data() + dataAt + fileRow * stride;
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

}  // namespace tarn_web
