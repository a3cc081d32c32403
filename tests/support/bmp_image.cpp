// SPDX-License-Identifier: MIT
#include "tests/support/bmp_image.h"

#include <fstream>
#include <iterator>

namespace bmp_image {

namespace {

// Loads a BMP into top-down RGB pixels and measures how much of a rectangle differs from a key
// colour. readFile checks signature, format and length before it touches the pixel data, and sets
// ok last, so a failed read carries only an error text. The measuring functions need a loaded
// image and a rectangle inside it, because at() does no bounds check.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
           uint32_t(d[at + 3]) << 24;
}

}  // namespace

Image readFile(const std::string& path) {
    Image image;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        image.error = "missing " + path;
        return image;
    }
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') {
        image.error = "not a BMP: " + path;
        return image;
    }
    const uint32_t offset = le32(d, 10);
    const int32_t w = int32_t(le32(d, 18)), h = int32_t(le32(d, 22));
    const int bits = d[28] | d[29] << 8;
    // A negative height marks a top-down BMP, which is refused because the row flip below assumes
    // bottom-up storage.
    if (bits != 24 || w <= 0 || h <= 0 || le32(d, 30) != 0) {
        image.error = "not an uncompressed 24-bit bottom-up BMP: " + path;
        return image;
    }
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const size_t row = (size_t(w) * 3 + 3) / 4 * 4;
    if (d.size() < offset + row * size_t(h)) {
        image.error = "truncated: " + path;
        return image;
    }
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        // The file stores the bottom row first, so with h = 480 output row 0 comes from stored row
        // 479. Each pixel lies as blue, green, red.
        const uint8_t* p = d.data() + offset + row * size_t(h - 1 - y);
        for (int x = 0; x < w; ++x)
            image.pixels[size_t(y) * w + x] = Rgb{p[3 * x + 2], p[3 * x + 1], p[3 * x]};
    }
    image.ok = true;
    return image;
}

Image readResource(const std::string& relative) {
    return readFile(std::string(RUNELLE_GAME_DIR) + "/resource/" + relative);
}

int artPixels(const Image& image, int x0, int y0, int w, int h, Rgb key) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += !(image.at(x, y) == key);
    return n;
}

int borderPixels(const Image& image, int x0, int y0, int w, int h, int band, Rgb key) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // For a 16x16 rectangle and band 2 the inside is 12x12, leaving 112 pixels to test. A
            // band of half the size or more leaves no inside, and the whole rectangle is tested.
            const bool inside =
                x >= x0 + band && x < x0 + w - band && y >= y0 + band && y < y0 + h - band;
            if (!inside) n += !(image.at(x, y) == key);
        }
    return n;
}

Mean meanArt(const Image& image, int x0, int y0, int w, int h, Rgb key) {
    Mean m;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            Rgb p = image.at(x, y);
            if (p == key) continue;
            m.r += p.r;
            m.g += p.g;
            m.b += p.b;
            ++n;
        }
    // A rectangle holding only the key colour keeps the zero mean instead of dividing by zero.
    if (n > 0) {
        m.r /= n;
        m.g /= n;
        m.b /= n;
    }
    return m;
}

}  // namespace bmp_image
