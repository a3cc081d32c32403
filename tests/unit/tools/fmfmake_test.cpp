// SPDX-License-Identifier: MIT
// Formation sources: the text format of tools/fmfmake, read back through the
// game's FMF loader, and the formations the build generated from
// resource/level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/fmfloader.h"
#include "tests/support/enemy_fixture.h"
#include "tools/fmfmake/fmftext.h"

namespace {

// Parses the source under the name "test", encodes the result to FMF bytes and hands those to the
// loader, so a check on the returned object covers all three steps. A SourceError from the parser
// is not caught here and fails the calling test.
FMFLoader loaded(const std::string& source) {
    return FMFLoader("test.fmf", fmfmake::encodeFmf(fmfmake::parseFormationText(source, "test")));
}

TEST(FmfMakeTest, BothRowStylesGiveTheSameCellsAndTheHeaderIsComplete) {
    const FMFLoader f = loaded(R"(
        # a comment line
        chip 24 16   # and a trailing one
        layer kinds
        .1.G
        0 1 0 16
        18,15,6,.
        layer attributes
        .1.2
        0 0 0 2
        . . . 0
    )");
    EXPECT_EQ(std::string(f.identifier, 4), "FMF_");
    EXPECT_EQ(f.mapWidth, 4);
    EXPECT_EQ(f.mapHeight, 3);
    EXPECT_EQ(f.chipWidth, 24);
    EXPECT_EQ(f.chipHeight, 16);
    EXPECT_EQ(f.layerCount, 2);
    EXPECT_EQ(f.bitCount, 8);
    // 4 columns x 3 rows x 2 layers at one byte per cell.
    EXPECT_EQ(f.dataSize, 24);
    const Layer2D* kinds = f.getLayer(0);
    const Layer2D* attributes = f.getLayer(1);
    // These must be fatal, since both pointers are dereferenced below.
    ASSERT_NE(kinds, nullptr);
    ASSERT_NE(attributes, nullptr);
    // The compact row .1.G and the spaced row 0 1 0 16 give the same four cells: letters carry on
    // from 9, so A is 10 and G is 16. In either style a dot is 0.
    EXPECT_EQ(kinds->cells, (std::vector<int>{0, 1, 0, 16, 0, 1, 0, 16, 18, 15, 6, 0}));
    EXPECT_EQ(attributes->cells, (std::vector<int>{0, 1, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0}));
}

// With no chip line the chip width falls back to 32, and the second layer is filled with one zero
// for each of the 3 x 2 cells.
TEST(FmfMakeTest, AKindsLayerAloneGetsEmptyAttributes) {
    const FMFLoader f = loaded("layer kinds\n1..\n..5\n");
    EXPECT_EQ(f.chipWidth, 32);
    EXPECT_EQ(f.layerCount, 2);
    EXPECT_EQ(f.getLayer(1)->cells, std::vector<int>(6, 0));
}

TEST(FmfMakeTest, MistakesAreReportedWithTheirLine) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"", "test:0: no 'layer' in the source"},
        {"1..\n", "test:1: map rows must follow a 'layer' line"},
        {"layer k\n1..\n1.\n", "test:3: row has 2 chips, expected 3"},
        {"layer k\n1..\nlayer a\n...\n...\n", "test:3: layer has 2 rows, the first layer has 1"},
        {"layer k\n1..\nlayer a\n..\n", "test:4: row has 2 chips, expected 3"},
        {"layer k\n1x.\n", "test:2: 'x' is not a chip character ('.', 0-9, A-Z)"},
        {"layer k\n1 256\n", "test:2: '256' is not a chip value (0..255 or '.')"},
        {"layer k\n.7.\n", "test:2: no enemy kind 7 in column 2"},
        {"layer k\n...\nlayer a\n..3\n", "test:4: no attribute 3 in column 3"},
        {"chip 0 32\nlayer k\n1\n", "test:1: 'chip' needs a width and a height from 1 to 255"},
        {"layer k\n1\nchip 8 8\n", "test:3: 'chip' must come before the layers"},
        {"layer k\nlayer a\n1\n", "test:1: layer without rows"},
    };
    for (const Case& c : cases) {
        try {
            fmfmake::parseFormationText(c.source, "test");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const fmfmake::SourceError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.source;
        }
    }
}

class GeneratedFormationTest : public EnemyTest {};

TEST_F(GeneratedFormationTest, TheBuildTurnsTheExampleSourcesIntoFormations) {
    const std::string level = std::string(RUNELLE_GAME_DIR) + "/resource/level/easy/";
    setDefaultAppearTime(50);
    loadFormation(level + "line.fmf");
    // Fatal, because the loop indexes six enemies.
    ASSERT_EQ(enemyManager->count(), 6);
    for (int i = 0; i < 6; i++) {
        const Enemy& e = (*enemyManager)[i];
        EXPECT_EQ(e.kind, 1);
        // Enemies sit at the centre of 32-pixel chips, in every third column from 3: x runs from
        // 112 for i = 0 to 592 for i = 5.
        EXPECT_EQ(e.x, 16 + 32 * (3 + 3 * i));
        EXPECT_EQ(e.y, 16 + 32 * 2);
        EXPECT_EQ(e.attribute, i == 3 ? 1 : 0);
        EXPECT_EQ(e.appearTime, 50);
    }

    // Empties the manager so that the count below is of the second formation alone.
    enemyManager->clear();
    loadFormation(level + "boss.fmf");
    ASSERT_EQ(enemyManager->count(), 5);
    const Enemy& boss = (*enemyManager)[2];
    EXPECT_EQ(boss.kind, 16);
    EXPECT_TRUE(boss.isBoss());
    // 16 + 32 * 10, and y is 16 + 32 * 3: column 10, row 3, counted from 0.
    EXPECT_EQ(boss.x, 336);
    EXPECT_EQ(boss.y, 112);
}

}  // namespace
