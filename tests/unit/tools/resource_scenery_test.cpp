// SPDX-License-Identifier: MIT
// The generated enemy sheets, stage backgrounds, title and staff pictures,
// read back from the game folder: sizes, keys, and that every picture lies
// inside the cell the drawing code cuts out for it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/bmp_image.h"

namespace {

using bmp_image::artPixels;
using bmp_image::borderPixels;
using bmp_image::Image;
using bmp_image::kGreen;
using bmp_image::readResource;
using bmp_image::Rgb;

const char* const kSets[] = {"image/", "image1/", "image2/", "image3/", "image4/"};

struct Rect {
    int x, y, w, h;
    const char* name;
    int minArt;  // pixels of art the cell must at least hold
};

// Source rectangles of "enemy" as the enemies, bullets, items, reflections and
// the title's followers read them. Kind 5's cell runs past the right edge.
const Rect kEnemyCells[] = {
    {0, 0, 128, 128, "kind 1 and 15", 3000},
    {128, 0, 128, 128, "kind 2", 3000},
    {0, 128, 128, 128, "kind 3", 2000},
    {128, 128, 128, 128, "kind 4", 2500},
    {386, 0, 126, 128, "kind 5 (up to the sheet edge)", 2500},
    {256, 128, 128, 128, "kind 6", 3000},
    {256, 0, 64, 64, "bullet", 200},
    {320, 0, 64, 64, "banana glow", 600},
    {256, 64, 64, 64, "banana", 300},
    {384, 224, 32, 32, "reflection 1", 60},
    {416, 224, 32, 32, "reflection 2", 60},
    {448, 224, 32, 32, "reflection 3", 60},
    {480, 224, 32, 32, "reflection 4", 60},
};

const Rect kBossCells[] = {
    {0, 0, 256, 256, "kind 16", 15000},
    {256, 0, 256, 256, "kind 17", 15000},
    {0, 256, 256, 256, "kind 18", 12000},
};

struct Sheet {
    std::string file;
    int width, height;
    bool keyedCorner;  // (0, 0) is the key (the back is picture there)
};

TEST(ResourceScenery, SheetSizesAndKeyCorners) {
    // Power-of-two sides, so the mipmap builder never rescales a cell; the
    // pixel-keyed enemy sheets start with their key at (0, 0), the green-keyed
    // pictures are padded with green.
    std::vector<Sheet> sheets = {{"image/title.bmp", 512, 512, true},
                                 {"image/staff.bmp", 1024, 512, true}};
    for (const char* set : kSets) {
        sheets.push_back({std::string(set) + "enemy.bmp", 512, 256, true});
        sheets.push_back({std::string(set) + "enemy2.bmp", 512, 512, true});
        sheets.push_back({std::string(set) + "back.bmp", 1024, 512, false});
    }
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.file);
        Image b = readResource(s.file);
        ASSERT_TRUE(b.ok) << b.error;
        EXPECT_EQ(b.width, s.width);
        EXPECT_EQ(b.height, s.height);
        if (s.keyedCorner) {
            EXPECT_EQ(b.at(0, 0), kGreen);
        }
        EXPECT_EQ(b.at(b.width - 1, b.height - 1), kGreen);
    }
}

TEST(ResourceScenery, EnemyPicturesStayInsideTheirCells) {
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        Image e = readResource(std::string(set) + "enemy.bmp");
        ASSERT_TRUE(e.ok) << e.error;
        ASSERT_EQ(e.width, 512);
        const Rgb key = e.at(0, 0);
        for (const Rect& c : kEnemyCells) {
            SCOPED_TRACE(c.name);
            EXPECT_GE(artPixels(e, c.x, c.y, c.w, c.h, key), c.minArt);
            // Two key pixels round every picture: nearest sampling at a cell's
            // edge or a rotated quad never picks up a neighbour's art.
            EXPECT_EQ(borderPixels(e, c.x, c.y, c.w, c.h, 2, key), 0);
        }
        // Nothing is drawn from the rest of the sheet.
        EXPECT_EQ(artPixels(e, 320, 64, 64, 64, key), 0);
        EXPECT_EQ(artPixels(e, 384, 0, 2, 128, key), 0);
        EXPECT_EQ(artPixels(e, 384, 128, 128, 96, key), 0);

        Image b = readResource(std::string(set) + "enemy2.bmp");
        ASSERT_TRUE(b.ok) << b.error;
        ASSERT_EQ(b.width, 512);
        const Rgb bossKey = b.at(0, 0);
        for (const Rect& c : kBossCells) {
            SCOPED_TRACE(c.name);
            EXPECT_GE(artPixels(b, c.x, c.y, c.w, c.h, bossKey), c.minArt);
            EXPECT_EQ(borderPixels(b, c.x, c.y, c.w, c.h, 2, bossKey), 0);
        }
        EXPECT_EQ(artPixels(b, 256, 256, 256, 256, bossKey), 0);
    }
}

TEST(ResourceScenery, KindFiveWrapColumnsAreKeyed) {
    // Kind 5 is read from x 386 to 514 of a 512-wide sheet: the texture
    // repeats, so its last two columns are the sheet's columns 0 and 1, which
    // lie inside kind 1's cell and must stay clear for both.
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        Image e = readResource(std::string(set) + "enemy.bmp");
        ASSERT_TRUE(e.ok) << e.error;
        const Rgb key = e.at(0, 0);
        EXPECT_EQ(artPixels(e, 0, 0, 2, 128, key), 0);
        EXPECT_EQ(artPixels(e, 510, 0, 2, 128, key), 0);
    }
}

TEST(ResourceScenery, BacksAreDarkSkiesWithoutPureGreen) {
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        Image b = readResource(std::string(set) + "back.bmp");
        ASSERT_TRUE(b.ok) << b.error;
        // The whole screen area is picture: one pure green pixel would be a
        // hole in the background.
        EXPECT_EQ(artPixels(b, 0, 0, 640, 480, kGreen), 640 * 480);
        // Everything beyond it is the transparent padding.
        EXPECT_EQ(artPixels(b, 640, 0, 384, 512, kGreen), 0);
        EXPECT_EQ(artPixels(b, 0, 480, 640, 32, kGreen), 0);
        // Dark enough for the sprites to read over it.
        bmp_image::Mean m = bmp_image::meanArt(b, 0, 0, 640, 480, kGreen);
        EXPECT_LT(0.3 * m.r + 0.59 * m.g + 0.11 * m.b, 70.0);
    }
}

TEST(ResourceScenery, ImageSetsDifferInPalette) {
    // The mean colour of the art of each sheet, set against set: no two sets
    // may be near copies of each other.
    for (const char* file : {"back.bmp", "enemy.bmp", "enemy2.bmp"}) {
        std::vector<bmp_image::Mean> means;
        for (const char* set : kSets) {
            Image b = readResource(std::string(set) + file);
            ASSERT_TRUE(b.ok) << b.error;
            means.push_back(bmp_image::meanArt(b, 0, 0, b.width, b.height, b.at(0, 0)));
        }
        for (size_t i = 0; i < means.size(); ++i)
            for (size_t j = i + 1; j < means.size(); ++j) {
                double d = std::hypot(means[i].r - means[j].r, means[i].g - means[j].g,
                                      means[i].b - means[j].b);
                EXPECT_GT(d, 8.0) << file << ": sets " << i << " and " << j;
            }
    }
}

TEST(ResourceScenery, TitlePictureLeavesTheLogoAndTheScreenEdge) {
    Image t = readResource("image/title.bmp");
    ASSERT_TRUE(t.ok) << t.error;
    // Drawn whole with its left edge 400 pixels from the screen's right: art
    // beyond x 400 or y 480 would never show.
    EXPECT_EQ(artPixels(t, 400, 0, 112, 512, kGreen), 0);
    EXPECT_EQ(artPixels(t, 0, 480, 400, 32, kGreen), 0);
    EXPECT_GT(artPixels(t, 0, 0, 400, 480, kGreen), 20000);
    // The typed logo runs across the top, up to x 320 of the picture.
    EXPECT_EQ(artPixels(t, 0, 30, 320, 70, kGreen), 0);
}

TEST(ResourceScenery, StaffPictureCoversTheScreen) {
    Image s = readResource("image/staff.bmp");
    ASSERT_TRUE(s.ok) << s.error;
    // An opaque panel: the typed logo drawn before it must not show through.
    EXPECT_EQ(artPixels(s, 24, 24, 592, 432, kGreen), 592 * 432);
    EXPECT_EQ(artPixels(s, 640, 0, 384, 512, kGreen), 0);
}

}  // namespace
