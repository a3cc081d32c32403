// SPDX-License-Identifier: MIT
// A 24-bit BMP read back from the game folder the build wrote, for the tests
// of the generated pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmp_image {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kMagenta{255, 0, 255};

struct Image {
    bool ok = false;
    std::string error;  // why ok is false
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // rows top-down

    Rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Reads resource/<relative> of the game folder (RUNELLE_GAME_DIR).
Image readResource(const std::string& relative);
// Reads any path.
Image readFile(const std::string& path);

// Pixels of the rectangle that are not the key.
int artPixels(const Image& image, int x, int y, int w, int h, Rgb key);
// Pixels that are not the key on the band of the given width just inside the
// rectangle's edge.
int borderPixels(const Image& image, int x, int y, int w, int h, int band, Rgb key);
// The mean colour of the rectangle's pixels that are not the key.
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean meanArt(const Image& image, int x, int y, int w, int h, Rgb key);

}  // namespace bmp_image
