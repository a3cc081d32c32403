// SPDX-License-Identifier: MIT
// Opaque pictures, the BMP format and the sheet padding rules.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/artkit/artkit.h"

namespace artkit {

namespace {

// Adding 0.5 before the cast rounds to the nearest byte: halfway from 0 to 255 is 127.5 and gives
// 128. A t outside 0 to 1 goes past the end colours and is held to the byte range by the clamp.
uint8_t blendByte(uint8_t a, uint8_t b, double t) {
    double v = a + (b - a) * t;
    return uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
}

// The low byte goes first, as BMP requires, whatever the byte order of the machine.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Does no range check, so at + 3 must lie inside the data. readBmp makes sure of 54 bytes before
// it reads the header.
uint32_t get32(const std::vector<uint8_t>& in, size_t at) {
    return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8 | uint32_t(in[at + 2]) << 16 |
           uint32_t(in[at + 3]) << 24;
}

}  // namespace

Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{blendByte(a.r, b.r, t), blendByte(a.g, b.g, t), blendByte(a.b, b.b, t)};
}

Rgb lighten(Rgb c, double t) {
    return mix(c, kWhite, t);
}
Rgb darken(Rgb c, double t) {
    return mix(c, kBlack, t);
}

Image::Image(int w, int h, Rgb fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}

// Copies without blending and drops whatever falls outside this image, so x and y may be negative:
// at x -2 the copy starts with the source's third column.
void Image::blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= width) continue;
            at(dx, dy) = src.at(sx, sy);
        }
    }
}

void writeBmp(const std::string& path, const Image& image) {
    // BMP rows fill up to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (image.width * 3 + 3) / 4 * 4;
    const uint32_t dataSize = uint32_t(rowBytes) * image.height;
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + dataSize);
    put32(out, 0);
    // The pixels start right after the two headers, which are 14 and 40 bytes long.
    put32(out, 54);
    // BITMAPINFOHEADER: positive height means rows bottom-up.
    put32(out, 40);
    put32(out, uint32_t(image.width));
    put32(out, uint32_t(image.height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // BI_RGB
    put32(out, dataSize);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.at(x, y);
            // BMP stores blue first and red last, the reverse of Rgb.
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (int pad = image.width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    std::filesystem::path file(path);
    if (file.has_parent_path()) {
        // An error here is not reported by itself: if the directory is still missing, opening the
        // file below fails and throws.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw ArtError("cannot write " + path);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!f) throw ArtError("cannot write " + path);
}

Image readBmp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw ArtError("cannot read " + path);
    std::vector<uint8_t> in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (in.size() < 54 || in[0] != 'B' || in[1] != 'M') throw ArtError("not a BMP: " + path);
    // The start of the pixels is taken from the header rather than assumed to be 54, so a file
    // with a longer header is read from the right place.
    const uint32_t offset = get32(in, 10);
    const int w = int(get32(in, 18));
    const int h = int(get32(in, 22));
    const int bits = in[28] | in[29] << 8;
    // A negative height marks a top-down BMP, which is refused here along with empty pictures.
    if (bits != 24 || w <= 0 || h <= 0) throw ArtError("not a 24-bit bottom-up BMP: " + path);
    const size_t rowBytes = size_t(w * 3 + 3) / 4 * 4;
    if (in.size() < offset + rowBytes * h) throw ArtError("truncated BMP: " + path);
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        // The first row in the file is the bottom one, so the top row of the picture is read from
        // the end.
        const uint8_t* row = in.data() + offset + rowBytes * (h - 1 - y);
        for (int x = 0; x < w; ++x)
            image.at(x, y) = Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    }
    return image;
}

// Averages each factor by factor block into one pixel. Columns and rows that do not fill a block
// are dropped: a width of 10 with factor 4 gives 2 pixels and leaves out the last two columns.
Image downsample(const Image& image, int factor) {
    if (factor <= 1) return image;
    Image out(image.width / factor, image.height / factor);
    const int n = factor * factor;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const Rgb& p = image.at(x * factor + dx, y * factor + dy);
                    r += p.r;
                    g += p.g;
                    b += p.b;
                }
            }
            // Adding n / 2 rounds to nearest: with factor 2 a sum of 6 gives 2, where plain
            // division would give 1.
            out.at(x, y) =
                Rgb{uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n)};
        }
    }
    return out;
}

// A power of two stays as it is and 65 becomes 128, while zero and less give 1. Values above 2^30
// have no answer that fits an int.
int nextPow2(int n) {
    int p = 1;
    while (p < n) p <<= 1;
    return p;
}

// The picture stays in the top left corner, so coordinates into it remain valid and the fill
// appears only to the right and below.
Image padPow2(const Image& image, Rgb fill) {
    Image out(nextPow2(image.width), nextPow2(image.height), fill);
    out.blit(image, 0, 0);
    return out;
}

// Moves pixels that happen to equal the key to a colour next to it, so they no longer match.
// Magenta (255, 0, 255) has red as its first brightest channel and becomes (254, 0, 255). Black
// cannot go down and becomes (0, 1, 0).
void nudgeKey(Image& image, Rgb key) {
    // One step in the brightest channel, away from the key's value there.
    Rgb near = key;
    if (key.g >= key.r && key.g >= key.b) {
        near.g = key.g > 0 ? key.g - 1 : 1;
    } else if (key.r >= key.b) {
        near.r = key.r > 0 ? key.r - 1 : 1;
    } else {
        near.b = key.b > 0 ? key.b - 1 : 1;
    }
    for (Rgb& p : image.pixels)
        if (p == key) p = near;
}

// Overwrites the top left pixel whatever it held. It has to come after nudgeKey, which would
// change that pixel away from the key again.
void forceKeyPixel(Image& image, Rgb key) {
    if (!image.pixels.empty()) image.at(0, 0) = key;
}

}  // namespace artkit
