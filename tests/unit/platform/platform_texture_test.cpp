// SPDX-License-Identifier: MIT
// Texture source and scale maths, the registry rules and the shapes, as
// both backends compute them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "platform/tarn_geometry.h"

namespace fs = std::filesystem;

namespace {

using headless::DrawKind;

// Checks textures and shapes at two levels. The first tests call the geometry and mask functions
// directly with plain numbers; the later ones go through the drawing calls and inspect the last
// record of the headless backend, where screen offset and blend mode have been applied. Tests that
// load files write small bitmaps into a directory of their own first. Expected failures are
// compared as text, and a call that raises nothing yields "(no error)", so it fails the comparison
// as well.
std::string errorOf(auto&& call) {
    try {
        call();
    } catch (const TarnError& e) {
        return e.what();
    }
    return "(no error)";
}

// A 24-bit BMP of the given size (pixels left black).
void writeBmp(const std::string& path, int w, int h) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16.
    // The widths used below, 64, 16 and 4, come out even at 192, 48 and 12.
    int rowBytes = (w * 3 + 3) & ~3;
    // The 54 bytes are the 14-byte file header and the 40-byte info header; the pixels follow
    // directly.
    uint32_t size = 54 + static_cast<uint32_t>(rowBytes * h);
    unsigned char header[54] = {'B', 'M'};
    // Writes the value lowest byte first, as BMP requires, whatever the byte order of the machine.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(2, size);
    // From here on: where the pixels start, the size of the info header, width and height, then
    // one plane and 24 bits per pixel. Fields left at zero include the compression, which means
    // uncompressed.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    header[26] = 1;
    header[28] = 24;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    std::string pixels(static_cast<size_t>(rowBytes * h), '\0');
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        headless::setRecording(true);
    }
    void TearDown() override { headless::setRecording(false); }
    // Needs at least one recorded draw, since back() on an empty list is undefined. After a call
    // that should draw nothing it would return the older record, so such cases compare the draw
    // count instead.
    const headless::DrawCall& last() { return headless::drawCalls().back(); }
};

TEST(TextureQuad, ZeroSourceSizeMeansTheWholeImage) {
    // A zero in either direction replaces both sizes: 0 x 7 and 7 x 0 give 128 x 64 just as 0 x 0
    // does.
    for (auto [w, h] : {std::pair{0, 7}, std::pair{7, 0}, std::pair{0, 0}}) {
        tarn::TextureQuad q = tarn::textureQuad(128, 64, 0, 0, 5, 9, w, h, 1, 1, 0, false);
        EXPECT_EQ(q.srcW, 128);
        EXPECT_EQ(q.srcH, 64);
        EXPECT_EQ(q.srcX, 5) << "the corner is kept";
        EXPECT_FLOAT_EQ(q.w, 128);
        EXPECT_FLOAT_EQ(q.h, 64);
    }
}

TEST(TextureQuad, SourceRectangleAndScale) {
    // 64 x 32 image, right half at scale 2: a 64 x 64 quad.
    tarn::TextureQuad q = tarn::textureQuad(64, 32, 10, 20, 32, 0, 32, 32, 2, 2, 0, false);
    EXPECT_FLOAT_EQ(q.x, 10);
    EXPECT_FLOAT_EQ(q.y, 20);
    EXPECT_FLOAT_EQ(q.w, 64);
    EXPECT_FLOAT_EQ(q.h, 64);
    // The texture coordinates are fractions of the image: the source runs from 32 to 64 of 64
    // columns, so u goes from 0.5 to 1, and all 32 rows give v from 0 to 1.
    EXPECT_FLOAT_EQ(q.u0, 0.5f);
    EXPECT_FLOAT_EQ(q.u1, 1.0f);
    EXPECT_FLOAT_EQ(q.v0, 0);
    EXPECT_FLOAT_EQ(q.v1, 1.0f);
    // Beyond the image: no clipping, coordinates go past 1.
    q = tarn::textureQuad(64, 32, 0, 0, 48, 16, 32, 32, 1, 1, 0, false);
    // (48 + 32) / 64 = 1.25 across and (16 + 32) / 32 = 1.5 down.
    EXPECT_FLOAT_EQ(q.u1, 1.25f);
    EXPECT_FLOAT_EQ(q.v1, 1.5f);
    // Different scales per axis.
    q = tarn::textureQuad(64, 32, 0, 0, 0, 0, 10, 10, 0.5f, 3, 0, false);
    EXPECT_FLOAT_EQ(q.w, 5);
    EXPECT_FLOAT_EQ(q.h, 30);
}

TEST(TextureQuad, CentreAndRotation) {
    tarn::TextureQuad q = tarn::textureQuad(64, 64, 100, 100, 0, 0, 20, 10, 1, 1, 0, true);
    // Centring takes half the drawn size off the given point: 100 - 20 / 2 = 90 and 100 - 10 / 2 =
    // 95.
    EXPECT_FLOAT_EQ(q.x, 90);
    EXPECT_FLOAT_EQ(q.y, 95);
    EXPECT_FLOAT_EQ(q.x + q.w, 110);
    EXPECT_FLOAT_EQ(q.y + q.h, 105);
    EXPECT_FALSE(q.rotated);
    // Negative zero compares equal to zero, so it must not count as a rotation.
    EXPECT_FALSE(tarn::textureQuad(64, 64, 0, 0, 0, 0, 1, 1, 1, 1, -0.0f, false).rotated);
    EXPECT_TRUE(tarn::textureQuad(64, 64, 0, 0, 0, 0, 1, 1, 1, 1, 90, false).rotated);
}

TEST(Masks, FormsAndColourKey) {
    // The first value selects the form: zero and above is part of a colour, -1 is plain, -2 names
    // a pixel by the two values after it, and the lower values tried are refused.
    EXPECT_EQ(tarn::maskForm({0, 255, 0}), tarn::MaskForm::Colour);
    EXPECT_EQ(tarn::maskForm({255, 0, 255}), tarn::MaskForm::Colour);
    EXPECT_EQ(tarn::maskForm({-1, 0, 0}), tarn::MaskForm::Plain);
    EXPECT_EQ(tarn::maskForm({-2, 0, 0}), tarn::MaskForm::Pixel);
    for (int c0 : {-3, -100}) {
        EXPECT_EQ(errorOf([&] {
                      tarn::maskForm({c0, 0, 0});
                  }),
                  "Tarn_loadTexture: Invalid parameter 'mask'");
    }
    // (c0 << 16) | (c1 << 8) | c2 with alpha: c0 meets the pixel's blue byte.
    EXPECT_EQ(tarn::maskColourKey({0, 255, 0}), 0xFF00FF00u);
    EXPECT_EQ(tarn::maskColourKey({255, 0, 255}), 0xFFFF00FFu);
    EXPECT_EQ(tarn::maskColourKey({1, 2, 3}), 0xFF010203u);
    EXPECT_TRUE(tarn::maskPixelInside({-2, 0, 0}, 1, 1));
    // Valid positions run from 0 to size - 1, so 256 in an image 256 high is already outside.
    EXPECT_FALSE(tarn::maskPixelInside({-2, 500, 0}, 256, 256));
    EXPECT_FALSE(tarn::maskPixelInside({-2, 0, 256}, 256, 256));
    EXPECT_FALSE(tarn::maskPixelInside({-2, -1, 0}, 256, 256));
}

TEST(Shapes, RectangleRules) {
    // One zero side is enough to make the rectangle cover the whole 640 x 480 area; the 10 given
    // for the other side is dropped. A negative side is kept as it is, as the last case shows.
    tarn::RectGeometry g = tarn::rectGeometry(5, 6, 0, 10, 0, 640, 480);
    EXPECT_EQ(g.w, 640);
    EXPECT_EQ(g.h, 480);
    g = tarn::rectGeometry(5, 6, 7, 0, 0, 640, 480);
    EXPECT_EQ(g.w, 640);
    g = tarn::rectGeometry(0, 0, 7, -5, 30, 640, 480);
    // Halves are whole numbers: 7 / 2 gives 3, so the rotated shape spans 6 across. For -5 the
    // division gives -2, where an arithmetic shift would give -3.
    EXPECT_EQ(g.halfW, 3);
    EXPECT_EQ(g.backHalfW, -3);
    EXPECT_EQ(g.halfH, -2);  // rounded toward zero
    EXPECT_EQ(g.backHalfH, 2);
    EXPECT_TRUE(g.rotated);
}

TEST(Shapes, TriangleAndCircle) {
    EXPECT_FALSE(tarn::triangleVisible(0.5f));
    EXPECT_TRUE(tarn::triangleVisible(1));
    // Three corners as x, y pairs: the tip at (0, -10), then the two lower corners at y = 5, with
    // x at 0.8565 times the size on either side.
    float v[6];
    tarn::triangleVertices(10, v);
    EXPECT_FLOAT_EQ(v[0], 0);
    EXPECT_FLOAT_EQ(v[1], -10);
    EXPECT_FLOAT_EQ(v[2], -8.565f);
    EXPECT_FLOAT_EQ(v[3], 5);
    EXPECT_FLOAT_EQ(v[4], 8.565f);
    EXPECT_FALSE(tarn::circleVisible(0));
    EXPECT_TRUE(tarn::circleVisible(0.1f));
    EXPECT_EQ(tarn::kCirclePoints, 21);
    EXPECT_FLOAT_EQ(tarn::circleAngle(0), 0);
    // Twenty steps reach 6.0 radians, an average of 0.3 each, which leaves the last point about
    // 0.283 short of a full turn.
    EXPECT_NEAR(tarn::circleAngle(20), 6.0f, 1e-5);
}

TEST_F(TextureTest, DrawRecordsResolvedQuadWithOffset) {
    headless::addTexture("player", 256, 128);
    Tarn_setBlend(BLEND_ADD);
    Tarn_setScreenOffset(4, -2);
    // The source width of 0 selects the whole 256 x 128 image and drops the height of 5 too;
    // scales 2 and 1 then give 512 x 128. The offset moves the corner from (10, 20) to (14, 18).
    Tarn_drawTexture("player", 10, 20, 64, 32, 0, 5, 2, 1, 45, 1, 2, 3, 4);
    EXPECT_EQ(last().kind, DrawKind::Texture);
    EXPECT_EQ(last().key, "player");
    EXPECT_FLOAT_EQ(last().x, 14);
    EXPECT_FLOAT_EQ(last().y, 18);
    EXPECT_FLOAT_EQ(last().w, 512);
    EXPECT_FLOAT_EQ(last().h, 128);
    EXPECT_EQ(last().srcX, 64);
    EXPECT_EQ(last().srcW, 256);
    EXPECT_FLOAT_EQ(last().angle, 45);
    EXPECT_EQ(last().blend, BLEND_ADD);
    Tarn_setBlend(99);  // unknown: changes nothing
    Tarn_drawTextureCenter("player", 100, 100, 0, 0, 20, 10, 1, 1, 0, 1, 2, 3, 4);
    EXPECT_EQ(last().blend, BLEND_ADD);
    // Centring and offset add up: 100 - 10 + 4 = 94 and 100 - 5 - 2 = 93.
    EXPECT_FLOAT_EQ(last().x, 94);
    EXPECT_FLOAT_EQ(last().y, 93);
    EXPECT_EQ(errorOf([] { Tarn_drawTexture("nope", 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0); }),
              "Tarn_drawTexture: Has not exist key: nope");
}

TEST_F(TextureTest, ShapesDrawnOrSkipped) {
    Tarn_drawRect(10, 10, 0, 5, 0, 0, 0, 0, 0, 128);
    EXPECT_FLOAT_EQ(last().w, 640);
    EXPECT_FLOAT_EQ(last().h, 480);
    Tarn_drawRectCenter(50, 60, 5, 7, 2, 0, 0, 0, 0, 255);
    // This call takes half sizes: 5 and 7 around (50, 60) give the corner (45, 53) and a size of
    // 10 x 14.
    EXPECT_FLOAT_EQ(last().x, 45);
    EXPECT_FLOAT_EQ(last().y, 53);
    EXPECT_FLOAT_EQ(last().w, 10);
    EXPECT_FLOAT_EQ(last().h, 14);
    EXPECT_EQ(last().lineWidth, 2);
    int before = headless::drawCallCount();
    Tarn_drawTriangle(0, 0, 0.5f, 0, 0, 0, 0, 0, 0);
    Tarn_drawCircle(0, 0, 0, 0, 0, 0, 0, 0);
    Tarn_drawCircle(0, 0, -3, 0, 0, 0, 0, 0);
    EXPECT_EQ(headless::drawCallCount(), before);
    Tarn_drawCircle(7, 8, 3, 1, 0, 0, 0, 0);
    EXPECT_EQ(last().kind, DrawKind::Circle);
    // The record holds the circle's size as it was passed, not doubled.
    EXPECT_FLOAT_EQ(last().w, 3);
}

// Adds a scratch directory to the recording set-up. The base set-up runs first and the base
// tear-down last, so the backend is ready for as long as the files exist.
class TextureFileTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        dir = fs::temp_directory_path() / ("runelle2_tex_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        TextureTest::TearDown();
    }
    std::string file(const std::string& name) { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(TextureFileTest, LoadReadsSizeAndReplaces) {
    writeBmp(file("a.bmp"), 64, 32);
    writeBmp(file("b.bmp"), 16, 8);
    Tarn_loadTexture("back", file("a.bmp"), {0, 255, 0});
    // With source sizes of zero the whole image is drawn at scale 1, so the recorded size is the
    // size read from the file.
    Tarn_drawTexture("back", 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(last().w, 64);
    EXPECT_FLOAT_EQ(last().h, 32);
    // Loading under a key already in use raises nothing and replaces the image, with no dispose in
    // between.
    Tarn_loadTexture("back", file("b.bmp"), {-1, 0, 0});
    Tarn_drawTexture("back", 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(last().w, 16);
}

TEST_F(TextureFileTest, LoadAndDisposeErrors) {
    EXPECT_EQ(errorOf([&] {
                  Tarn_loadTexture("x", file("missing.bmp"), {-1, 0, 0});
              }),
              "Tarn_Texture::loadBmp : not found file: " + file("missing.bmp"));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it. A file that exists but is no image gets the same message as a missing one.
    std::ofstream(file("text.bmp")) << "not an image at all, just text";
    EXPECT_EQ(errorOf([&] {
                  Tarn_loadTexture("x", file("text.bmp"), {-1, 0, 0});
              }),
              "Tarn_Texture::loadBmp : not found file: " + file("text.bmp"));
    writeBmp(file("a.bmp"), 4, 4);
    EXPECT_EQ(errorOf([&] {
                  Tarn_loadTexture("x", file("a.bmp"), {-5, 0, 0});
              }),
              "Tarn_loadTexture: Invalid parameter 'mask'");
    EXPECT_EQ(errorOf([] { Tarn_disposeTexture("x"); }), "Tarn_disposeTexture: Has exist key: x");
    Tarn_loadTexture("x", file("a.bmp"), {-2, 0, 0});
    Tarn_loadTexture("y", file("a.bmp"), {-2, 0, 0});
    Tarn_disposeTexture("x");
    EXPECT_EQ(errorOf([] { Tarn_drawTexture("x", 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0); }),
              "Tarn_drawTexture: Has not exist key: x");
    Tarn_disposeTexture("");
    EXPECT_EQ(errorOf([] { Tarn_drawTexture("y", 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0); }),
              "Tarn_drawTexture: Has not exist key: y");
}

}  // namespace
