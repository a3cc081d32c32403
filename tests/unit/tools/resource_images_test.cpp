// SPDX-License-Identifier: MIT
// The generated sheets of the font, the player, the effects, the comment
// figure, the result screen and the tutorial, read back from the game folder
// the build wrote: their BMP headers, sizes, keys and the cells the drawing
// code cuts out of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

// A 24-bit BMP as the game's loader reads it; header fields kept for checks.
struct Bmp {
    bool ok = false;
    std::string error;
    uint32_t fileSize = 0, headerFileSize = 0, dataOffset = 0, infoSize = 0, compression = 0;
    int32_t width = 0, height = 0;
    uint16_t planes = 0, bits = 0;
    std::vector<Rgb> pixels;  // top-down

    Rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
           uint32_t(d[at + 3]) << 24;
}

Bmp readBmp(const std::string& relative) {
    Bmp bmp;
    const std::string path = std::string(RUNELLE_GAME_DIR) + "/resource/" + relative;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        bmp.error = "missing " + path;
        return bmp;
    }
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') {
        bmp.error = "not a BMP: " + path;
        return bmp;
    }
    bmp.fileSize = uint32_t(d.size());
    bmp.headerFileSize = le32(d, 2);
    bmp.dataOffset = le32(d, 10);
    bmp.infoSize = le32(d, 14);
    bmp.width = int32_t(le32(d, 18));
    bmp.height = int32_t(le32(d, 22));
    bmp.planes = uint16_t(d[26] | d[27] << 8);
    bmp.bits = uint16_t(d[28] | d[29] << 8);
    bmp.compression = le32(d, 30);
    if (bmp.bits != 24 || bmp.width <= 0 || bmp.height <= 0) {
        bmp.error = "not 24-bit bottom-up: " + path;
        return bmp;
    }
    const size_t row = (size_t(bmp.width) * 3 + 3) / 4 * 4;
    if (d.size() < bmp.dataOffset + row * bmp.height) {
        bmp.error = "truncated: " + path;
        return bmp;
    }
    bmp.pixels.resize(size_t(bmp.width) * bmp.height);
    for (int y = 0; y < bmp.height; ++y) {
        const uint8_t* p = d.data() + bmp.dataOffset + row * (bmp.height - 1 - y);
        for (int x = 0; x < bmp.width; ++x)
            bmp.pixels[size_t(y) * bmp.width + x] = Rgb{p[3 * x + 2], p[3 * x + 1], p[3 * x]};
    }
    bmp.ok = true;
    return bmp;
}

bool isPow2(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// Pixels of the rectangle that are not the key.
int artPixels(const Bmp& b, int x0, int y0, int w, int h, Rgb key) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += !(b.at(x, y) == key);
    return n;
}

// Pixels on the one-pixel ring just inside the rectangle's edge that are not
// the key: art there would show on a neighbour's quad or at a rotated edge.
int ringPixels(const Bmp& b, int x0, int y0, int w, int h, Rgb key) {
    int n = 0;
    for (int x = x0; x < x0 + w; ++x) {
        n += !(b.at(x, y0) == key);
        n += !(b.at(x, y0 + h - 1) == key);
    }
    for (int y = y0 + 1; y < y0 + h - 1; ++y) {
        n += !(b.at(x0, y) == key);
        n += !(b.at(x0 + w - 1, y) == key);
    }
    return n;
}

double meanLuma(const Bmp& b, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            Rgb p = b.at(x, y);
            sum += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
        }
    return sum / (w * h);
}

// Icon: a whole opaque picture, no key and no padding.
enum class Key { None, Green, Magenta, Pixel, Icon };

struct SheetCase {
    const char* file;
    int width, height;
    Key key;
};

// Sizes the cell layouts need, padded to powers of two so the mipmap builder
// keeps every pixel where the drawing code expects it.
const SheetCase kSheets[] = {
    {"font/font.bmp", 512, 512, Key::Green},
    {"image/font2.bmp", 256, 128, Key::Pixel},
    {"image/player.bmp", 512, 128, Key::Pixel},
    {"image1/player.bmp", 512, 128, Key::Pixel},
    {"image2/player.bmp", 512, 128, Key::Pixel},
    {"image3/player.bmp", 512, 128, Key::Pixel},
    {"image4/player.bmp", 512, 128, Key::Pixel},
    {"image/shot.bmp", 256, 256, Key::None},
    {"image/effect.bmp", 256, 256, Key::None},
    {"image/tama.bmp", 256, 256, Key::Green},
    {"image/result.bmp", 1024, 512, Key::Green},
    {"image/tutorial.bmp", 1024, 512, Key::Magenta},
    {"tarn.bmp", 32, 32, Key::Icon},
};

TEST(ResourceImages, HeadersSizesAndKeys) {
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.file);
        Bmp b = readBmp(c.file);
        ASSERT_TRUE(b.ok) << b.error;
        EXPECT_EQ(b.headerFileSize, b.fileSize);
        EXPECT_EQ(b.dataOffset, 54u);
        EXPECT_EQ(b.infoSize, 40u);
        EXPECT_EQ(b.planes, 1);
        EXPECT_EQ(b.compression, 0u);
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, c.height);
        EXPECT_TRUE(isPow2(b.width) && isPow2(b.height));
        // The loader keys a pixel-form sheet by whatever pixel (0, 0) holds.
        if (c.key == Key::Pixel) {
            EXPECT_EQ(b.at(0, 0), kGreen);
        }
        // The padding beyond the art is the key (or black on the additive
        // sheets), never stray art.
        if (c.key != Key::Icon) {
            const Rgb fill = c.key == Key::Magenta ? kMagenta
                             : c.key == Key::None  ? kBlack
                                                   : kGreen;
            EXPECT_EQ(b.at(b.width - 1, b.height - 1), fill);
        }
    }
}

TEST(ResourceImages, FontGlyphCells) {
    const std::string glyphs =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.()[]#$%&'\"!?^+-*/=;:";
    ASSERT_EQ(glyphs.size(), 83u);
    Bmp b = readBmp("font/font.bmp");
    ASSERT_TRUE(b.ok) << b.error;
    for (int i = 0; i < 16 * 6; ++i) {
        const int x = (i % 16) * 32, y = (i / 16) * 48;
        SCOPED_TRACE(i < 83 ? std::string("glyph ") + glyphs[i] : "cell " + std::to_string(i));
        if (i < 83) {
            // Big enough to survive the 0.4 scale of the HUD.
            EXPECT_GT(artPixels(b, x, y, 32, 48, kGreen), 60);
            EXPECT_EQ(ringPixels(b, x, y, 32, 48, kGreen), 0);
        } else {
            EXPECT_EQ(artPixels(b, x, y, 32, 48, kGreen), 0);
        }
    }
    // Rows below the sixth are padding.
    EXPECT_EQ(artPixels(b, 0, 288, 512, 512 - 288, kGreen), 0);
    // Glyphs are light (tinted by the text colour) with a dark rim.
    const int zero = 0, m = int(glyphs.find('M'));
    for (int i : {zero, m}) {
        bool light = false, dark = false;
        for (int y = (i / 16) * 48; y < (i / 16 + 1) * 48; ++y)
            for (int x = (i % 16) * 32; x < (i % 16 + 1) * 32; ++x) {
                Rgb p = b.at(x, y);
                if (p == kGreen) continue;
                light |= p.r > 230 && p.g > 230 && p.b > 230;
                dark |= p.r < 40 && p.g < 40 && p.b < 60;
            }
        EXPECT_TRUE(light && dark) << "glyph " << glyphs[i];
    }
}

TEST(ResourceImages, DigitFontCells) {
    Bmp b = readBmp("image/font2.bmp");
    ASSERT_TRUE(b.ok) << b.error;
    for (int i = 0; i < 11; ++i) EXPECT_GT(artPixels(b, 12 * i, 0, 12, 15, kGreen), 20) << i;
    // Nothing after the colon on the digit row.
    EXPECT_EQ(artPixels(b, 132, 0, 256 - 132, 16, kGreen), 0);
    // The multiplier labels x2 ... x32, 36 x 16 at y = 16 * row.
    for (int row = 1; row <= 5; ++row) {
        EXPECT_GT(artPixels(b, 0, 16 * row, 36, 16, kGreen), 40) << row;
        EXPECT_EQ(artPixels(b, 36, 16 * row, 256 - 36, 16, kGreen), 0) << row;
    }
    EXPECT_EQ(artPixels(b, 0, 96, 256, 32, kGreen), 0);
}

// How much redder than green-blue a cell is, over its art pixels.
double redness(const Bmp& b, int x0) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = x0; x < x0 + 128; ++x) {
            Rgb p = b.at(x, y);
            if (p == kGreen) continue;
            sum += p.r - (p.g + p.b) / 2.0;
            ++n;
        }
    return n ? sum / n : 0;
}

TEST(ResourceImages, PlayerCellsInEverySet) {
    std::vector<std::vector<Rgb>> sets;
    for (const char* folder : {"image", "image1", "image2", "image3", "image4"}) {
        SCOPED_TRACE(folder);
        Bmp b = readBmp(std::string(folder) + "/player.bmp");
        ASSERT_TRUE(b.ok) << b.error;
        for (int cell = 0; cell < 4; ++cell) {
            EXPECT_GT(artPixels(b, 128 * cell, 0, 128, 128, kGreen), 1500) << cell;
            // The body is drawn rotated: its cell's edge must stay clear.
            EXPECT_EQ(ringPixels(b, 128 * cell, 0, 128, 128, kGreen), 0) << cell;
        }
        // The two normal poses differ, so the HUD marker visibly animates.
        int changed = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) changed += !(b.at(x, y) == b.at(128 + x, y));
        EXPECT_GT(changed, 50);
        // The damaged pose reads as hurt whatever the palette: redder.
        EXPECT_GT(redness(b, 256), redness(b, 0) + 25);
        sets.push_back(b.pixels);
    }
    for (size_t i = 0; i < sets.size(); ++i)
        for (size_t j = i + 1; j < sets.size(); ++j) EXPECT_NE(sets[i], sets[j]) << i << " " << j;
}

TEST(ResourceImages, AdditiveCellsFadeToBlackAtTheirEdges) {
    struct Cell {
        const char* file;
        int x, y, w, h;
        bool green;  // the player's own green, else grey-scale for the tint
    };
    // The blast / flare, then the burst, the ring and the slash.
    const Cell cells[] = {{"image/shot.bmp", 0, 0, 256, 256, true},
                          {"image/effect.bmp", 0, 0, 128, 128, false},
                          {"image/effect.bmp", 128, 0, 128, 128, false},
                          {"image/effect.bmp", 0, 128, 256, 128, false}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::string(c.file) + " cell at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        Bmp b = readBmp(c.file);
        ASSERT_TRUE(b.ok) << b.error;
        EXPECT_EQ(ringPixels(b, c.x, c.y, c.w, c.h, kBlack), 0);
        EXPECT_GT(artPixels(b, c.x, c.y, c.w, c.h, kBlack), c.w * c.h / 20);
        // Grey-scale light, so the game's tint decides the colour; the blast
        // green throughout, green its strongest channel in every lit texel.
        int offColour = 0, bright = 0;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x) {
                Rgb p = b.at(x, y);
                if (c.green) {
                    offColour += p.g < std::max(p.r, p.b);
                    bright += p.g > 180;
                } else {
                    offColour += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 70;
                    bright += p.r > 240 && p.g > 240 && p.b > 240;
                }
            }
        EXPECT_EQ(offColour, 0);
        EXPECT_GT(bright, 10);
    }
}

TEST(ResourceImages, CommentFigureCells) {
    Bmp b = readBmp("image/tama.bmp");
    ASSERT_TRUE(b.ok) << b.error;
    struct Cell {
        const char* name;
        int x, y, w, h;
    };
    const Cell cells[] = {
        {"plate special", 128, 64, 128, 64},
        {"plate chat 1", 0, 64, 128, 64},
        {"plate chat 2", 0, 128, 128, 64},
        {"plate number", 128, 0, 128, 64},
        {"face", 192, 192, 64, 64},
        {"big face", 128, 128, 128, 64},
        {"icon 1", 64, 0, 64, 64},
        {"icon 2", 0, 192, 64, 64},
        {"icon 3", 0, 0, 64, 64},
        {"icon 4", 128, 192, 64, 64},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(artPixels(b, c.x, c.y, c.w, c.h, kGreen), c.w * c.h / 5);
    }
    // Cells drawn alone keep their edges clear (the big face runs off its
    // lower edge on purpose: the screen cuts it there).
    for (const Cell& c : cells)
        if (std::string(c.name) != "big face") {
            EXPECT_EQ(ringPixels(b, c.x, c.y, c.w, c.h, kGreen), 0) << c.name;
        }
    // The number plate is dark where the game prints the white value.
    EXPECT_LT(meanLuma(b, 128 + 30, 10, 86, 32), 90);
    // The unused corner stays transparent.
    EXPECT_EQ(artPixels(b, 64, 192, 64, 64, kGreen), 0);
}

TEST(ResourceImages, ResultRowsSitUnderTheNumbers) {
    Bmp b = readBmp("image/result.bmp");
    ASSERT_TRUE(b.ok) << b.error;
    for (int i = 0; i < 7; ++i) {
        const int y = 70 + 44 * i;
        SCOPED_TRACE("row " + std::to_string(i));
        // The caption on the left.
        EXPECT_GT(meanLuma(b, 66, y + 8, 60, 20), 60);
        // Dark, opaque ground under the grade letter and the count.
        EXPECT_EQ(artPixels(b, 350, y, 16, 24, kGreen), 16 * 24);
        EXPECT_LT(meanLuma(b, 352, y + 4, 12, 18), 40);
        EXPECT_EQ(artPixels(b, 447, y + 25, 100, 14, kGreen), 100 * 14);
        EXPECT_LT(meanLuma(b, 447, y + 25, 100, 14), 40);
    }
    // The game draws the picture whole and opaque over the stage: not one
    // key pixel inside it, or the play field and the HUD would show through.
    EXPECT_EQ(artPixels(b, 0, 0, 640, 480, kGreen), 640 * 480);
    // The total's bar and the medal's seat.
    EXPECT_EQ(artPixels(b, 145, 432, 256, 40, kGreen), 256 * 40);
    EXPECT_EQ(artPixels(b, 588, 400, 20, 20, kGreen), 400);
    // Beyond the 640 x 480 picture: padding only.
    EXPECT_EQ(artPixels(b, 640, 0, 384, 512, kGreen), 0);
    EXPECT_EQ(artPixels(b, 0, 480, 640, 32, kGreen), 0);
}

TEST(ResourceImages, TutorialPictureAndIcons) {
    Bmp b = readBmp("image/tutorial.bmp");
    ASSERT_TRUE(b.ok) << b.error;
    // The picture covers the screen; only its rounded corners are keyed.
    const int keyed = 640 * 480 - artPixels(b, 0, 0, 640, 480, kMagenta);
    EXPECT_LT(keyed, 1200);
    EXPECT_EQ(b.at(0, 0), kMagenta);
    // The banana the hover effect circles, at (85, 192).
    Rgb banana = b.at(85, 192);
    EXPECT_GT(banana.r, 180);
    EXPECT_GT(banana.g, 150);
    // Medals and the two warning frames.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_GT(artPixels(b, 640 + 20 * frame, 0, 20, 20, kMagenta), 150) << frame;
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_GT(artPixels(b, 640 + 32 * frame, 22, 32, 32, kMagenta), 250) << frame;
    // The rest of the sheet is padding.
    EXPECT_EQ(artPixels(b, 704, 0, 320, 512, kMagenta), 0);
    EXPECT_EQ(artPixels(b, 640, 54, 64, 458, kMagenta), 0);
    EXPECT_EQ(artPixels(b, 0, 480, 640, 32, kMagenta), 0);
}

}  // namespace
