// SPDX-License-Identifier: MIT
// FMF maps: the header and layer reader with its rejections, Layer2D, and
// formations placed from a map.
#include "game/enemies/fmfloader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/tarn_error.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/fmf_builder.h"

namespace {

// Only computes the path and creates nothing. The same name gives the same path for the whole run,
// so the tests write a file before they load it, and the checks can repeat the path that the error
// message ends with.
std::string tempPath(const std::string& name) {
    // The process id keeps runs of other users and parallel runs apart.
    return (std::filesystem::temp_directory_path() /
            ("runelle_fmf_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

std::string writeMap(const std::string& name, const fmf::Map& m) {
    const std::string path = tempPath(name);
    fmf::write(path, fmf::build(m));
    return path;
}

// The message of the TarnError that loading raises. A load that succeeds falls through to the last
// return, which equals none of the expected messages, so a wrongly accepted file fails the
// comparison. An exception of another type is not caught here and fails the test, which the folder
// case relies on.
std::string loadError(const std::string& path) {
    try {
        FMFLoader loader(path);
    } catch (const TarnError& e) {
        return e.what();
    }
    return "";
}

TEST(FMFLoaderTest, ReadsTheHeaderAndTheLayersRowByRow) {
    fmf::Map m;
    // Width and height differ, and so do the two chip sizes, so a swapped pair shows.
    m.width = 3;
    m.height = 2;
    m.chipWidth = 16;
    m.chipHeight = 24;
    // Not the real size of the file: the loader hands on the number in the header and does not
    // hold it against the length.
    m.dataSize = 1234;
    m.layers = {{1, 2, 3, 4, 5, 255}, {0, 0, 0, 0, 7, 0}};
    const std::string path = writeMap("header.fmf", m);
    FMFLoader loader(path);
    EXPECT_EQ(std::string(loader.identifier, 4), "FMF_");
    EXPECT_EQ(loader.dataSize, 1234);
    EXPECT_EQ(loader.mapWidth, 3);
    EXPECT_EQ(loader.mapHeight, 2);
    EXPECT_EQ(loader.chipWidth, 16);
    EXPECT_EQ(loader.chipHeight, 24);
    EXPECT_EQ(loader.layerCount, 2);
    EXPECT_EQ(loader.bitCount, 8);
    const Layer2D* l0 = loader.getLayer(0);
    ASSERT_NE(l0, nullptr);
    // A cell's index is x + y * width: (2, 0) is index 2, (0, 1) is index 3 and (2, 1) is index 5.
    EXPECT_EQ(l0->get(2, 0), 3);
    EXPECT_EQ(l0->get(0, 1), 4);
    // Read as signed, this cell would be -1, the value get answers for a position outside the
    // layer.
    EXPECT_EQ(l0->get(2, 1), 255);  // bytes are unsigned
    EXPECT_EQ(loader.getLayer(1)->get(1, 1), 7);
    EXPECT_EQ(loader.getLayer(2), nullptr);
    EXPECT_EQ(loader.getLayer(-1), nullptr);

    testing::internal::CaptureStdout();
    loader.dump();
    // dump puts nothing between the cells of a row, so 4, 5, 255 come out as 45255.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "identifier='FMF_' datasize=1234 (w,h)=(3,2) chip(x,y)=(16,24) layer=2 bit=8\n"
              "Layer-0\n123\n45255\nLayer-1\n000\n070\n");
}

TEST(FMFLoaderTest, SixteenBitsPerChipStillReadsOneBytePerCell) {
    fmf::Map m;
    m.width = 2;
    m.height = 1;
    m.bitCount = 16;
    m.layers = {{4, 5}, {6, 7}};
    // The cell bytes are 4 5 6 7, and a layer takes width x height = 2 of them whatever bitCount
    // says. At two bytes per cell, layer 0 alone would use all four and its second cell would
    // start at the 6.
    FMFLoader loader("mem", fmf::build(m));
    EXPECT_EQ(loader.bitCount, 16);
    EXPECT_EQ(loader.getLayer(0)->get(1, 0), 5);
    EXPECT_EQ(loader.getLayer(1)->get(0, 0), 6);
}

TEST(FMFLoaderTest, RejectsBadFilesNamingThem) {
    fmf::Map good;
    good.width = 4;
    good.height = 4;
    good.layers = {fmf::layer(4, 4), fmf::layer(4, 4)};
    const auto goodBytes = fmf::build(good);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;  // followed by " (path)"
    };
    // Each bad map starts as a copy of the good one, so the changed fields are the only reason to
    // reject it.
    fmf::Map negative = good;
    negative.width = -4;
    fmf::Map huge = good;  // 65536 x 65536 wraps to 0 in 32 bits
    huge.width = 65536;
    huge.height = 65536;
    fmf::Map wide = good;
    // 0x7fffffff x 2 is 4294967294 cells, which is -2 in signed 32 bits; a size check done in that
    // width would let the map through.
    wide.width = 0x7fffffff;
    wide.height = 2;
    wide.layerCount = 255;
    fmf::Map wrongId = good;
    wrongId.identifier = "FMF-";
    // The two 4 x 4 layers need 32 bytes of cells and this leaves 31, the nearest miss.
    std::vector<uint8_t> shortLayers(goodBytes.begin(), goodBytes.end() - 1);
    // 14 bytes hold the whole identifier but not the whole header, so the format check passes and
    // the cut is found after it.
    std::vector<uint8_t> shortHeader(goodBytes.begin(), goodBytes.begin() + 14);

    const Case cases[] = {
        {"tiny.fmf", {'F', 'M', 'F'}, "FMFLoader: file too short"},
        {"empty.fmf", {}, "FMFLoader: file too short"},
        {"id.fmf", fmf::build(wrongId), "Invalid FMF format"},
        {"header.fmf", shortHeader, "FMFLoader: header cut short"},
        {"negative.fmf", fmf::build(negative), "FMFLoader: negative map size -4 x 4"},
        {"short.fmf", shortLayers, "FMFLoader: layers run past the end of the file"},
        {"huge.fmf", fmf::build(huge), "FMFLoader: layers run past the end of the file"},
        {"wide.fmf", fmf::build(wide), "FMFLoader: layers run past the end of the file"},
    };
    for (const auto& c : cases) {
        const std::string path = tempPath(c.name);
        fmf::write(path, c.bytes);
        EXPECT_EQ(loadError(path), std::string(c.message) + " (" + path + ")") << c.name;
    }
    const std::string missing = tempPath("missing.fmf");
    // remove does nothing when the file is absent, so the path is free whether or not something
    // was left there.
    std::filesystem::remove(missing);
    EXPECT_EQ(loadError(missing), "FMFLoader: cannot read file (" + missing + ")");
    // A folder opens, then fails to read: the loader's message, not the
    // stream library's exception (FMF("") names the stage folder itself).
    const std::string folder = tempPath("folder.fmf");
    std::filesystem::create_directories(folder);
    EXPECT_EQ(loadError(folder), "FMFLoader: cannot read file (" + folder + ")");
    // A layer count of 0 is a valid map (loadFormation refuses it).
    fmf::Map none = good;
    none.layers.clear();
    FMFLoader empty("mem", fmf::build(none));
    EXPECT_EQ(empty.layerCount, 0);
    EXPECT_EQ(empty.getLayer(0), nullptr);
}

TEST(FMFLoaderTest, LayerSizesThatWrapTheSixtyFourBitTotalAreRejected) {
    // 2^29 x 2^29 cells per layer times 64 layers is 2^64: the total wraps
    // to 0, so only a check layer by layer sees that nothing is there.
    fmf::Map m;
    m.width = 1 << 29;
    m.height = 1 << 29;
    m.layerCount = 64;
    std::string message;
    try {
        // The name only goes into the message; the bytes come from memory and no file is opened.
        // Each layer claims 2^58 cells.
        FMFLoader loader("wrap.fmf", fmf::build(m));
    } catch (const TarnError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "FMFLoader: layers run past the end of the file (wrap.fmf)");
}

TEST(Layer2DTest, GetSetFillCopyAndDump) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    Layer2D l;
    l.load(3, 2, bytes);
    // Each axis has its own bounds: (3, 0) would be index 3 in the flat array, which is the valid
    // cell (0, 1), yet it must give -1.
    struct Probe {
        int x, y, want;
    } probes[] = {{0, 0, 1}, {2, 1, 6}, {-1, 0, -1}, {3, 0, -1}, {0, 2, -1}, {0, -1, -1}};
    for (const auto& p : probes) EXPECT_EQ(l.get(p.x, p.y), p.want) << p.x << "," << p.y;
    // set ignores positions outside the layer. An unchecked (3, 0) would turn the 4 at index 3
    // into 9; only (1, 1), index 4, may change.
    l.set(-1, 0, 9);
    l.set(3, 0, 9);
    l.set(1, 1, 9);
    EXPECT_EQ(l.cells, (std::vector<int>{1, 2, 3, 4, 9, 6}));

    Layer2D other;
    other.load(3, 2, bytes);
    other.fill(7);
    l.copyFrom(other);
    EXPECT_EQ(l.cells, std::vector<int>(6, 7));
    Layer2D small;
    small.load(2, 3, bytes);  // same cell count, other shape: ignored
    l.copyFrom(small);
    EXPECT_EQ(l.get(0, 0), 7);

    Layer2D part;
    part.load(3, 2, std::span<const uint8_t>(bytes, 4));  // cells past the bytes stay 0
    EXPECT_EQ(part.cells, (std::vector<int>{1, 2, 3, 4, 0, 0}));
    // A negative size empties a layer that already held cells, so none of the old ones can be read
    // afterwards.
    part.load(-2, 5, bytes);
    EXPECT_EQ(part.width, 0);
    EXPECT_EQ(part.get(0, 0), -1);

    testing::internal::CaptureStdout();
    // The same six bytes in two columns and three rows: dump breaks the lines by the layer's own
    // width.
    small.dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "12\n34\n56\n");
}

class FormationTest : public EnemyTest {};

TEST_F(FormationTest, PlacesOneEnemyPerCellAtTheCellCentreRowByRow) {
    // Set before the load, because the placed enemies take over the default in force at that time.
    setDefaultAppearTime(40);
    fmf::Map m;
    m.width = 5;
    m.height = 3;
    // Each entry is column, row, value. The first layer gives the kinds, the second the attributes
    // of the same cells. The entries are not in row order, while the enemies must come out that
    // way.
    m.layers = {fmf::layer(5, 3, {{3, 1, 2}, {1, 0, 4}, {0, 2, 16}, {4, 2, 1}}),
                fmf::layer(5, 3, {{0, 2, 2}, {4, 2, 1}})};
    loadFormation(writeMap("formation.fmf", m));
    ASSERT_EQ(enemyManager->count(), 4);
    // The chips here are 32 pixels, so a centre is column * 32 + 16, row * 32 + 16: column 3, row
    // 1 gives 112, 48. A cell without a value in the second layer gets attribute 0.
    struct Want {
        int kind;
        float x, y;
        int attribute;
    } want[] = {{4, 48, 16, 0}, {2, 112, 48, 0}, {16, 16, 80, 2}, {1, 144, 80, 1}};
    for (int i = 0; i < 4; ++i) {
        const Enemy& e = (*enemyManager)[i];
        EXPECT_EQ(e.kind, want[i].kind) << i;
        EXPECT_EQ(e.x, want[i].x) << i;
        EXPECT_EQ(e.y, want[i].y) << i;
        EXPECT_EQ(e.attribute, want[i].attribute) << i;
        EXPECT_EQ(e.state, Enemy::Appearing);
        EXPECT_EQ(e.appearTime, 40);
    }
    EXPECT_TRUE((*enemyManager)[2].isBoss());
}

TEST_F(FormationTest, OddChipsCentreWithIntegerHalves) {
    fmf::Map m;
    m.width = 3;
    m.height = 2;
    m.chipWidth = 33;
    m.chipHeight = 17;
    m.layers = {fmf::layer(3, 2, {{2, 1, 3}}), fmf::layer(3, 2)};
    loadFormation(writeMap("odd.fmf", m));
    ASSERT_EQ(enemyManager->count(), 1);
    // In integers 33 / 2 is 16 and 17 / 2 is 8, so column 2, row 1 lands at 82, 25. Exact halves
    // would give 82.5, 25.5.
    EXPECT_EQ((*enemyManager)[0].x, 16 + 66);
    EXPECT_EQ((*enemyManager)[0].y, 8 + 17);
}

TEST_F(FormationTest, EmptyMapPlacesNothingAndAFullPoolSkipsQuietly) {
    fmf::Map m;
    m.width = 4;
    m.height = 1;
    m.layers = {fmf::layer(4, 1), fmf::layer(4, 1)};
    loadFormation(writeMap("empty.fmf", m));
    EXPECT_EQ(enemyManager->count(), 0);

    // Two places stay free for the four cells that follow. Kinds 2 and 3 come first in the row and
    // take them; 4 and 5 are dropped without an exception.
    for (int i = 0; i < EnemyManager::capacity - 2; ++i) spawn(1);
    m.layers[0] = {2, 3, 4, 5};
    loadFormation(writeMap("four.fmf", m));
    EXPECT_EQ(enemyManager->count(), EnemyManager::capacity);
    EXPECT_EQ(countEnemiesOfKind(2), 1);
    EXPECT_EQ(countEnemiesOfKind(3), 1);
}

TEST_F(FormationTest, RejectsMapsWithOneLayerOrCellsThatAreNoKind) {
    fmf::Map one;
    one.width = 2;
    one.height = 2;
    one.layers = {fmf::layer(2, 2, {{0, 0, 1}})};
    const std::string p1 = writeMap("one.fmf", one);
    try {
        loadFormation(p1);
        // Reached only when the load did not throw.
        ADD_FAILURE();
    } catch (const TarnError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "loadFormation: a formation needs two layers, found 1 (" + p1 + ")");
    }

    // Without hit points kind 5 counts as no kind, although the same number passes in the map of
    // the test before.
    setKindHitPoints(5, 0);
    struct Case {
        uint8_t kind;
        const char* name;
    } cases[] = {{9, "nine.fmf"}, {19, "nineteen.fmf"}, {200, "many.fmf"}, {5, "nohp.fmf"}};
    for (const auto& c : cases) {
        fmf::Map m;
        m.width = 3;
        m.height = 2;
        // A valid cell first: nothing at all is placed.
        m.layers = {fmf::layer(3, 2, {{0, 0, 1}, {2, 1, c.kind}}), fmf::layer(3, 2)};
        const std::string path = writeMap(c.name, m);
        try {
            loadFormation(path);
            ADD_FAILURE() << c.name;
        } catch (const TarnError& e) {
            EXPECT_EQ(std::string(e.what()), "loadFormation: invalid enemy kind " +
                                                 std::to_string(c.kind) + " at column 2, row 1 (" +
                                                 path + ")");
        }
        // The valid cell is met before the bad one at (2, 1), so loadFormation has to check the
        // whole map before it places the first enemy. A check made while placing would leave one
        // enemy here.
        EXPECT_EQ(enemyManager->count(), 0);
    }
}

}  // namespace
