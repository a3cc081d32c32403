// SPDX-License-Identifier: MIT
// The renderer draws what the reference path draws. Every scene below is
// drawn on the reference path - each draw call at once by its own matrix
// and glBegin/glEnd, into a buffer with a depth buffer, as the game always
// drew - and read back with glReadPixels:
//   - batched (collected and drawn with vertex arrays) into the same buffer,
//     it must be the reference byte for byte: the batch repeats OpenGL's
//     own arithmetic;
//   - as the game shows it (its own picture, which may lack the depth buffer
//     and so take the rasteriser's other paths), each pixel's R, G and B
//     must lie within one level (two without the depth buffer) of the range
//     the reference spans when its texture coordinates and its vertices are
//     nudged by 1/32 of a texel and of a pixel: roundings a GPU would make
//     differently anyway, but not a wrong texel, a shifted or missing quad,
//     another blend or another colour (TheToleranceCatchesBrokenDraws).
//
// Needs a display: run by with_xvfb.sh, which starts a private Xvfb.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bench/full_world.h"
#include "game/objects/back.h"
#include "game/resources.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "game/world/stagestate.h"
#include "platform/sdl/sdl_hooks.h"
#include "platform/tarn2.h"
#include "platform/tarn_screen.h"
#include "settings/sysinfo.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/wav_builder.h"

namespace fs = std::filesystem;

namespace {

// OpenGL's blend state as the title's opening wait left it, before any test
// draws.
struct BlendState {
    GLboolean blend = GL_FALSE, alphaTest = GL_TRUE;
    GLint src = -1, dst = -1;
} openingBlend;

void recordOpeningBlend() {
    openingBlend.blend = glIsEnabled(GL_BLEND);
    openingBlend.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    glGetIntegerv(GL_BLEND_SRC, &openingBlend.src);
    glGetIntegerv(GL_BLEND_DST, &openingBlend.dst);
}

// The game's own start-up in a private folder holding a link to the built
// resource tree, plus two images of random noise (one with holes made by a
// colour key), which show every wrong texel.
class RenderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("runelle_render_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_symlink(fs::path(RUNELLE_GAME_DIR) / "resource", dir / "resource");
        fs::current_path(dir);
        writeNoise("noise.bmp", 256, 256, false);
        writeNoise("holes.bmp", 100, 60, true);
        writeRings("rings.bmp");
        writeDepth("palette.bmp", 8);
        writeDepth("deep.bmp", 32);
        GH::load();
        // Drawn into the picture's own buffer even at 1x, as every scaled
        // window on a software renderer is.
        Tarn_setPictureMode(TARN_PICTURE_SCALED);
        Tarn_init("RUNELLE DRIVE 2", GH::WIDTH, GH::HEIGHT, false);
        loadResources();
        recordOpeningBlend();
        Tarn_loadTexture("noise", "noise.bmp", TarnMask{-1, 0, 0});
        Tarn_loadTexture("holes", "holes.bmp", TarnMask{255, 0, 255});
        Tarn_loadTexture("rings", "rings.bmp", TarnMask{255, 0, 255});
    }
    void TearDown() override {
        Tarn_quit();
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(dir, ec);
    }

private:
    static void writeNoise(const char* name, int w, int h, bool holes) {
        SDL_Surface* s =
            SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
        uint32_t state = 12345u + static_cast<uint32_t>(w);
        for (int y = 0; y < h; ++y) {
            uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                state = state * 1664525u + 1013904223u;
                row[3 * x] = static_cast<uint8_t>(state >> 24);
                row[3 * x + 1] = static_cast<uint8_t>(state >> 16);
                row[3 * x + 2] = static_cast<uint8_t>(state >> 8);
                // Magenta holes in every third pixel of the keyed image.
                if (holes && (x + y) % 3 == 0) {
                    row[3 * x] = 255;
                    row[3 * x + 1] = 0;
                    row[3 * x + 2] = 255;
                }
            }
        }
        SDL_SaveBMP(s, name);
        SDL_FreeSurface(s);
    }

    // Two 64 x 64 cells of shapes the cut cells are made for: a ringed disc
    // on a keyed (magenta) ground, and a noisy ring on black; a third cell
    // holds one lone texel.
    static void writeRings(const char* name) {
        SDL_Surface* s =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 64, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
        uint32_t state = 777u;
        for (int y = 0; y < 64; ++y) {
            uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < 256; ++x) {
                state = state * 1664525u + 1013904223u;
                const int cx = x % 64 - 31, cy = y - 30;
                const int d2 = cx * cx + cy * cy;
                uint8_t* p = row + 3 * x;
                p[0] = static_cast<uint8_t>(state >> 24);
                p[1] = static_cast<uint8_t>(state >> 16);
                p[2] = static_cast<uint8_t>(state >> 8);
                const bool shape = x < 64    ? d2 < 26 * 26 && (d2 < 8 * 8 || d2 > 18 * 18)
                                   : x < 128 ? d2 > 20 * 20 && d2 < 28 * 28
                                   : x < 192 ? x == 150 && y == 40
                                             : false;
                if (shape) continue;
                const bool keyed = x < 64 || x >= 128;
                p[0] = keyed ? 255 : 0;
                p[1] = 0;
                p[2] = keyed ? 255 : 0;
            }
        }
        SDL_SaveBMP(s, name);
        SDL_FreeSurface(s);
    }

    // The noise image again at another depth (a palette of 256 colours, or
    // 32 bits), for the loader's other conversion.
    static void writeDepth(const char* name, int bits) {
        SDL_Surface* noise = SDL_LoadBMP("noise.bmp");
        SDL_Surface* s = nullptr;
        if (bits == 8) {
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 8, 0, 0, 0, 0);
            SDL_Color colours[256];
            for (int i = 0; i < 256; ++i)
                colours[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                                       static_cast<Uint8>(i * 7), 0};
            SDL_SetColors(s, colours, 0, 256);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] =
                        static_cast<uint8_t*>(noise->pixels)[y * noise->pitch + 3 * x];
        } else {
            s = SDL_ConvertSurface(noise, noise->format, SDL_SWSURFACE);
            SDL_PixelFormat f = *noise->format;
            f.BitsPerPixel = 32;
            f.BytesPerPixel = 4;
            SDL_FreeSurface(s);
            s = SDL_ConvertSurface(noise, &f, SDL_SWSURFACE);
        }
        SDL_SaveBMP(s, name);
        SDL_FreeSurface(s);
        SDL_FreeSurface(noise);
    }

    fs::path dir;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new RenderEnvironment);

struct Frame {
    std::vector<unsigned char> pixels;  // RGBA rows, bottom-up
    long drawCalls = 0;
    double filled = 0;  // pixels' worth of batched polygons
};

void noiseBackdrop();

// Where a frame is drawn: the game's own picture (whatever the window or
// the picture's buffer has), or the test's frame buffer object with a depth
// buffer, the configuration the reference path was always drawn in.
enum class Target { Game, Reference };

struct ReferenceBuffer {
    GLuint fbo = 0, colour = 0, depth = 0;
    void bind() {
        if (fbo == 0) {
            const int w = Tarn_getScreenWidth(), h = Tarn_getScreenHeight();
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colour);
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, colour);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      colour);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum{GL_FRAMEBUFFER_COMPLETE});
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
} referenceBuffer;

// The game picture's own buffer: 0 for the window, or the buffer the
// backend draws its 1x picture into.
GLint gameBuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

Frame render(bool immediate, const std::function<void()>& scene, Target target = Target::Game) {
    tarn_sdl::setImmediateDrawing(immediate);
    tarn_sdl::flushDrawing();  // the last frame shown
    const GLint game = gameBuffer();
    if (target == Target::Reference) referenceBuffer.bind();
    // Whatever the last frame left: a clear left out shows.
    Tarn_setScreenOffset(3, 2);
    noiseBackdrop();
    tarn_sdl::flushDrawing();
    Tarn_setScreenOffset(0, 0);
    Tarn_seedRandom(99);
    Tarn_clearScreen();
    const long before = tarn_sdl::drawCallCount();
    const double filledBefore = tarn_sdl::filledPixelCount();
    scene();
    tarn_sdl::flushDrawing();
    Frame f;
    f.drawCalls = tarn_sdl::drawCallCount() - before;
    f.filled = tarn_sdl::filledPixelCount() - filledBefore;
    const int w = Tarn_getScreenWidth(), h = Tarn_getScreenHeight();
    f.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, f.pixels.data());
    if (target == Target::Reference) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(game));
    Tarn_swapBuffers();
    Tarn_setScreenOffset(0, 0);
    return f;
}

// What the reference path draws with its texture coordinates and its
// vertices nudged by 1/32 of a texel and of a pixel along each axis: per
// pixel and channel (R, G, B) the lowest and highest value of the nine.
struct Span {
    std::vector<unsigned char> low, high;
    Frame plain;
};

Span referenceSpan(const std::function<void()>& scene) {
    constexpr float d = 1.0f / 32;
    const float nudges[9][4] = {{0, 0, 0, 0},  {d, d, 0, 0},   {d, -d, 0, 0},
                                {-d, d, 0, 0}, {-d, -d, 0, 0}, {0, 0, d, d},
                                {0, 0, d, -d}, {0, 0, -d, d},  {0, 0, -d, -d}};
    Span span;
    for (const auto& n : nudges) {
        tarn_sdl::setReferenceNudge(n[0], n[1], n[2], n[3]);
        Frame f = render(true, scene, Target::Reference);
        tarn_sdl::setReferenceNudge(0, 0, 0, 0);
        if (span.low.empty()) {
            span.low = span.high = f.pixels;
            span.plain = std::move(f);
            continue;
        }
        for (std::size_t i = 0; i < f.pixels.size(); ++i) {
            span.low[i] = std::min(span.low[i], f.pixels[i]);
            span.high[i] = std::max(span.high[i], f.pixels[i]);
        }
    }
    return span;
}

// How far a value may lie outside the span: one level, two where the game's
// picture has no depth buffer (the rasteriser then takes rectangles and
// texel-for-pixel copies down paths of their own, with their own roundings).
int gameTolerance() {
    tarn_sdl::flushDrawing();
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits == 0 ? 2 : 1;
}

// The pixels of a frame outside the span by more than tolerance in R, G or
// B (alpha is left out: the window has no alpha bits to show); the first
// few described.
long outsideSpan(const Span& span, const Frame& f, int tolerance, std::string* first = nullptr) {
    const int w = Tarn_getScreenWidth();
    long count = 0;
    for (std::size_t i = 0; i < f.pixels.size(); i += 4) {
        bool out = false;
        for (std::size_t c = i; c < i + 3; ++c)
            out = out || f.pixels[c] + tolerance < span.low[c] ||
                  f.pixels[c] > span.high[c] + tolerance;
        if (!out) continue;
        if (count++ < 5 && first != nullptr) {
            const int p = static_cast<int>(i / 4);
            char text[128];
            std::snprintf(text, sizeof text, " (%d,%d) %d,%d,%d not in %d-%d,%d-%d,%d-%d", p % w,
                          Tarn_getScreenHeight() - 1 - p / w, f.pixels[i], f.pixels[i + 1],
                          f.pixels[i + 2], span.low[i], span.high[i], span.low[i + 1],
                          span.high[i + 1], span.low[i + 2], span.high[i + 2]);
            *first += text;
        }
    }
    return count;
}

// Pixels whose four bytes differ (alpha too: both are drawn into the test's
// own buffer, which keeps it).
long differingPixels(const Frame& a, const Frame& b, std::string* first) {
    const int w = Tarn_getScreenWidth();
    long count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        if (std::equal(a.pixels.begin() + static_cast<long>(i),
                       a.pixels.begin() + static_cast<long>(i) + 4,
                       b.pixels.begin() + static_cast<long>(i)))
            continue;
        if (count++ < 5) {
            const int p = static_cast<int>(i / 4);
            char text[96];
            std::snprintf(text, sizeof text, " (%d,%d) %d,%d,%d,%d vs %d,%d,%d,%d", p % w,
                          Tarn_getScreenHeight() - 1 - p / w, a.pixels[i], a.pixels[i + 1],
                          a.pixels[i + 2], a.pixels[i + 3], b.pixels[i], b.pixels[i + 1],
                          b.pixels[i + 2], b.pixels[i + 3]);
            *first += text;
        }
    }
    return count;
}

enum class Rule {
    Tolerance,  // the game's picture within the nudged reference's span
    Exact,      // many stacked translucent layers: roundings compound, so
                // such scenes are checked only on the reference path
};

// Draws the scene on the reference path (plain and nudged) and batched:
// the batched frame in the reference configuration must be the reference
// exactly (the batch repeats OpenGL's own arithmetic), and unless the rule
// is Exact the game's own picture must lie within the tolerance of the
// span. Returns the batched frame's draw calls (and its filled pixels
// through filled).
long expectSamePixels(const std::function<void()>& scene, const char* what,
                      double* filled = nullptr, Rule rule = Rule::Tolerance) {
    const Span span = referenceSpan(scene);
    const Frame& reference = span.plain;
    const Frame batched = render(false, scene, Target::Reference);
    if (filled != nullptr) *filled = batched.filled;
    std::string first;
    EXPECT_EQ(differingPixels(reference, batched, &first), 0)
        << what << ": the batched path's pixels differ, first at" << first;
    if (rule == Rule::Tolerance) {
        const Frame game = render(false, scene);
        first.clear();
        const int tolerance = gameTolerance();
        EXPECT_EQ(outsideSpan(span, game, tolerance, &first), 0)
            << what << ": the picture leaves the reference's span by more than " << tolerance
            << ", first at" << first;
    }
    // Something was drawn at all.
    long lit = 0;
    for (std::size_t i = 0; i < reference.pixels.size(); i += 4)
        lit += reference.pixels[i] | reference.pixels[i + 1] | reference.pixels[i + 2] ? 1 : 0;
    EXPECT_GT(lit, 500) << what;
    EXPECT_LE(batched.drawCalls, reference.drawCalls) << what;
    return batched.drawCalls;
}

// A small deterministic generator of its own, so that a scene is the same
// both times whatever the game's generator did in between.
struct Dice {
    uint32_t s;
    int next(int low, int high) {
        s = s * 1103515245u + 12345u;
        return low + static_cast<int>((s >> 8) % static_cast<uint32_t>(high - low));
    }
    float real(float low, float high) {
        return low + (high - low) * static_cast<float>(next(0, 1 << 20)) / (1 << 20);
    }
};

void noiseBackdrop() {
    Tarn_setBlend(BLEND_NONE);
    Tarn_drawTexture("noise", 0, 0, 0, 0, 256, 256, 2.5f, 1.875f, 0, 255, 255, 255, 255);
}

TEST(BatchPixels, EveryBlendModeOverNoise) {
    expectSamePixels(
        [] {
            noiseBackdrop();
            Dice d{1};
            for (int mode = BLEND_NONE; mode <= BLEND_EXCLUSION; ++mode) {
                Tarn_setBlend(mode);
                for (int i = 0; i < 12; ++i) {
                    const float y = static_cast<float>(mode * 66 + d.next(0, 30));
                    Tarn_drawTexture(i % 2 ? "holes" : "noise", d.real(0, 600), y, d.next(0, 40),
                                     d.next(0, 40), 40, 30, d.real(0.5f, 2), d.real(0.5f, 2),
                                     i % 3 ? d.real(-400, 400) : 0, d.next(0, 256), d.next(0, 256),
                                     d.next(0, 256), d.next(0, 256));
                    Tarn_drawRect(d.next(0, 600), mode * 66 + 40, 30, 12, 0, 0, d.next(0, 256),
                                  d.next(0, 256), d.next(0, 256), d.next(0, 256));
                }
                // Opaque white, drawn as the bare texels, unrotated, turned
                // and in the font.
                Tarn_drawTexture("holes", d.real(0, 600), static_cast<float>(mode * 66), 0, 0, 48,
                                 40, 1, 1, 0, 255, 255, 255, 255);
                Tarn_drawTexture("noise", d.real(0, 600), static_cast<float>(mode * 66 + 20),
                                 d.next(0, 40), d.next(0, 40), 40, 30, d.real(0.5f, 2),
                                 d.real(0.5f, 2), d.real(-400, 400), 255, 255, 255, 255);
                Tarn_drawText("WHITE", d.next(0, 560), mode * 66 + 30, d.real(0.4f, 1.2f), 255, 255,
                              255, 255);
            }
            // An unknown mode changes nothing.
            Tarn_setBlend(42);
            Tarn_drawTexture("holes", 500, 400, 0, 0, 0, 0, 1, 1, 0, 255, 255, 255, 128);
        },
        "blend modes");
}

// Deliberate faults on single quads, each of which the tolerance must
// catch: the scene drawn right is the reference, the faulty one the game's
// picture.
TEST(BatchPixels, TheToleranceCatchesBrokenDraws) {
    enum Fault { None, WrongCell, OnePixel, HalfPixel, Missing, OtherBlend, Darker, TexelOff };
    struct Quad {
        const char* what;
        float x, y, scale, angle;
    };
    const Quad quads[] = {{"texel for pixel", 200, 120, 1, 0},
                          {"turned, scaled", 420, 300, 1.5f, 30}};
    struct Case {
        Fault fault;
        const char* what;
    };
    const Case cases[] = {{WrongCell, "wrong cell"},     {OnePixel, "1 px shift"},
                          {HalfPixel, "0.5 px shift"},   {Missing, "missing quad"},
                          {OtherBlend, "another blend"}, {Darker, "colour x 0.75"},
                          {TexelOff, "texels one off"}};
    const int tolerance = gameTolerance();
    for (const Quad& quad : quads) {
        auto scene = [&quad](Fault fault) {
            noiseBackdrop();
            Tarn_setBlend(fault == OtherBlend ? BLEND_ADD : BLEND_ALPHA);
            const int c = fault == Darker ? 255 * 3 / 4 : 255;
            const float shift = fault == OnePixel ? 1 : fault == HalfPixel ? 0.5f : 0;
            const int srcX = fault == WrongCell ? 104 : fault == TexelOff ? 65 : 64;
            if (fault != Missing)
                Tarn_drawTexture("noise", quad.x + shift, quad.y, srcX, 32, 40, 30, quad.scale,
                                 quad.scale, quad.angle, c, c, c, 200);
            // A neighbour that stays right.
            Tarn_setBlend(BLEND_ALPHA);
            Tarn_drawTexture("holes", quad.x - 60, quad.y + 40, 0, 0, 48, 40, 1, 1, 0, 255, 255,
                             255, 255);
        };
        const Span span = referenceSpan([&] { scene(None); });
        EXPECT_EQ(outsideSpan(span, render(false, [&] { scene(None); }), tolerance), 0)
            << quad.what;
        for (const Case& c : cases) {
            EXPECT_GT(outsideSpan(span, render(false, [&] { scene(c.fault); }), tolerance), 0)
                << quad.what << ": " << c.what << " passed";
        }
    }
}

TEST(BatchPixels, RotationsSourceRectanglesScalesAndOffsets) {
    const long calls = expectSamePixels(
        [] {
            noiseBackdrop();
            Tarn_setBlend(BLEND_ALPHA);
            Dice d{2};
            const float angles[] = {0.0f, -0.0f, 90, -90, 180, 45.5f, 1000, -720, 0.001f, 33.3f};
            for (int i = 0; i < 400; ++i) {
                // Whole pixels, half pixels and anything between.
                float x = static_cast<float>(d.next(-20, 640));
                float y = static_cast<float>(d.next(-20, 480));
                if (i % 3 == 1) x += 0.5f, y += 0.5f;
                if (i % 3 == 2) x += d.real(0, 1), y += d.real(0, 1);
                const int srcW = i % 17 == 0 ? 0 : d.next(1, 80);  // 0: the whole image
                const int srcX = i % 13 == 0 ? d.next(200, 400) : d.next(0, 200);  // wraps
                const float angle = i % 2 ? angles[i % 10] : d.real(-360, 360);
                const float scale = i % 4 ? d.real(0.25f, 3) : 1;
                if (i % 50 == 0) Tarn_setScreenOffset(d.next(-8, 9), d.next(-8, 9));
                const char* key = i % 5 ? "noise" : "holes";
                if (i % 2) {
                    Tarn_drawTextureCenter(key, x, y, srcX, d.next(0, 200), srcW, d.next(1, 60),
                                           scale, d.real(0.25f, 3), angle, 255, d.next(0, 256), 255,
                                           d.next(64, 256));
                } else {
                    Tarn_drawTexture(key, x, y, srcX, d.next(0, 200), srcW, d.next(1, 60), scale,
                                     scale, angle, d.next(0, 256), 255, 255, d.next(64, 256));
                }
            }
        },
        "rotations");
    // Two textures interleaved, a blend and the offsets: still far fewer
    // draws than quads.
    EXPECT_LT(calls, 400);
}

// Cells cut to their visible texels: alpha-blended on a keyed ground and
// additive on black, at whole, half and any positions, every kind of
// scale, mirrored, rotated, partly and wholly off the screen.
TEST(BatchPixels, CellsCutToTheirVisibleTexels) {
    double filled = 0;
    double whole = 0;
    expectSamePixels(
        [&whole] {
            noiseBackdrop();
            Dice d{5};
            whole = 0;
            for (int i = 0; i < 600; ++i) {
                Tarn_setBlend(i % 2 ? BLEND_ADD : BLEND_ALPHA);
                float x = static_cast<float>(d.next(-80, 720));
                float y = static_cast<float>(d.next(-80, 560));
                if (i % 4 == 1) x += 0.5f, y += 0.5f;
                if (i % 4 == 2) x += d.real(0, 1), y += d.real(0, 1);
                const float scales[] = {1, 2, 3, 0.5f, 0.25f};
                float sx = i % 3 ? scales[i % 5] : d.real(0.2f, 4);
                float sy = i % 7 ? sx : d.real(0.2f, 4);
                if (i % 23 == 0) sx = -sx;  // mirrored
                const float angle = i % 11 == 0 ? d.real(-360, 360) : 0;
                const int cell = i % 3;
                whole += std::fabs(64 * sx * 64 * sy);
                Tarn_drawTextureCenter("rings", x, y, 64 * cell, 0, 64, 64, sx, sy, angle,
                                       d.next(0, 256), 255, d.next(0, 256), d.next(1, 256));
            }
        },
        "cut cells", &filled);
    // The cut is real: well under the quads' own area is filled.
    EXPECT_LT(filled, 0.8 * whole);
}

// The frame's first draw covers the window with opaque texels: the clear
// is left out and the picture drawn unblended; anything less clears.
TEST(BatchPixels, TheClearLeftOutOnlyUnderAnOpaqueWindowCover) {
    struct Case {
        int blend, alpha, offsetX;
        float scale;
        const char* what;
    };
    const Case cases[] = {
        {BLEND_ALPHA, 255, 0, 1, "opaque cover"}, {BLEND_NONE, 128, 0, 1, "unblended cover"},
        {BLEND_ALPHA, 254, 0, 1, "translucent"},  {BLEND_ALPHA, 255, 2, 1, "shifted"},
        {BLEND_ALPHA, 255, 0, 0.99f, "smaller"},  {BLEND_ADD, 255, 0, 1, "additive"}};
    for (const Case& c : cases) {
        expectSamePixels(
            [&c] {
                Tarn_setBlend(c.blend);
                Tarn_setScreenOffset(c.offsetX, 0);
                Tarn_drawTextureCenter("noise", 320, 240, 0, 0, 256, 256, 2.5f * c.scale,
                                       1.875f * c.scale, 0, 255, 255, 255, c.alpha);
                Tarn_setBlend(BLEND_ALPHA);
                Tarn_drawTexture("holes", 10, 10, 0, 0, 0, 0, 1, 1, 0, 255, 255, 255, 200);
            },
            c.what);
    }
}

// A texture holds the file's pixels exactly, whatever the file's depth:
// drawn unblended at 1:1 it puts them on the screen as they are (keyed
// texels black). Power-of-two sizes, as every sheet of the game has (other
// sizes are rescaled to one, as they always were).
TEST(BatchPixels, TexturesHoldTheFilesPixels) {
    for (const char* file : {"noise.bmp", "palette.bmp", "deep.bmp", "rings.bmp"}) {
        const bool keyed = std::string(file) == "rings.bmp";
        Tarn_loadTexture("probe", file, keyed ? TarnMask{255, 0, 255} : TarnMask{-1, 0, 0});
        SDL_Surface* image = SDL_LoadBMP(file);
        ASSERT_NE(image, nullptr);
        const int w = image->w, h = image->h;
        tarn_sdl::setImmediateDrawing(false);
        Tarn_clearScreen();
        Tarn_setBlend(BLEND_NONE);
        Tarn_drawTexture("probe", 0, 0, 0, 0, 0, 0, 1, 1, 0, 255, 255, 255, 255);
        tarn_sdl::flushDrawing();
        std::vector<unsigned char> shown(static_cast<std::size_t>(w) * h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, Tarn_getScreenHeight() - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, shown.data());
        Tarn_swapBuffers();
        long differing = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Uint8 r, g, b;
                const uint8_t* p = static_cast<uint8_t*>(image->pixels) + y * image->pitch +
                                   x * image->format->BytesPerPixel;
                Uint32 v = 0;
                for (int i = 0; i < image->format->BytesPerPixel; ++i) v |= Uint32{p[i]} << 8 * i;
                SDL_GetRGB(v, image->format, &r, &g, &b);
                if (keyed && r == 255 && g == 0 && b == 255) r = b = 0;
                const unsigned char* s = &shown[3 * (static_cast<std::size_t>(h - 1 - y) * w + x)];
                differing += s[0] != r || s[1] != g || s[2] != b;
            }
        }
        SDL_FreeSurface(image);
        Tarn_disposeTexture("probe");
        EXPECT_EQ(differing, 0) << file;
    }
}

// The bytes a texture shows drawn unblended at 1:1 in the top-left corner.
std::vector<unsigned char> shownTexture(const char* key, int w, int h) {
    tarn_sdl::setImmediateDrawing(false);
    Tarn_clearScreen();
    Tarn_setBlend(BLEND_NONE);
    Tarn_drawTexture(key, 0, 0, 0, 0, 0, 0, 1, 1, 0, 255, 255, 255, 255);
    tarn_sdl::flushDrawing();
    std::vector<unsigned char> shown(static_cast<std::size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, Tarn_getScreenHeight() - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, shown.data());
    Tarn_swapBuffers();
    return shown;
}

// A texture loaded ahead (converted and keyed on the worker) is the texture
// loaded at once, texel for texel, in every mask form and file depth, and the
// load takes it instead of reading the file again.
TEST(BatchPixels, PreloadedTexturesAreTheLoadedOnes) {
    struct Case {
        const char* file;
        TarnMask mask;
    };
    const Case cases[] = {
        {"noise.bmp", TARN_MASK_OPAQUE},         {"holes.bmp", TarnMask{255, 0, 255}},
        {"rings.bmp", TARN_MASK_TOP_LEFT_PIXEL}, {"palette.bmp", TarnMask{0, 0, 0}},
        {"deep.bmp", TARN_MASK_OPAQUE},
    };
    for (const Case& c : cases) {
        SDL_Surface* image = SDL_LoadBMP(c.file);
        ASSERT_NE(image, nullptr);
        const int w = image->w, h = image->h;
        SDL_FreeSurface(image);
        Tarn_loadTexture("direct", c.file, c.mask);
        const std::vector<unsigned char> direct = shownTexture("direct", w, h);
        Tarn_disposeTexture("direct");
        const long before = tarn_sdl::preloadedHandOvers();
        Tarn_preloadTexture(c.file, c.mask);
        Tarn_loadTexture("ahead", c.file, c.mask);
        EXPECT_EQ(tarn_sdl::preloadedHandOvers(), before + 1) << c.file;
        EXPECT_TRUE(shownTexture("ahead", w, h) == direct) << c.file;
        Tarn_disposeTexture("ahead");
    }
}

// What fails ahead is loaded again at its turn and fails there with the
// words of a load that was never ahead; a sound loaded ahead is handed over
// and plays.
TEST(BatchPixels, PreloadedFilesFailAsTheirLoads) {
    std::ofstream("broken.bmp", std::ios::binary) << "BM not an image";
    std::ofstream("broken.wav", std::ios::binary) << "RIFF not a sound";
    wavtest::writeTinyWav("good.wav");
    auto failure = [](const std::function<void()>& load) {
        try {
            load();
        } catch (const TarnError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    for (const char* file : {"missing.bmp", "broken.bmp"}) {
        const std::string direct =
            failure([&] { Tarn_loadTexture("bad", file, TARN_MASK_OPAQUE); });
        Tarn_preloadTexture(file, TARN_MASK_OPAQUE);
        EXPECT_EQ(failure([&] { Tarn_loadTexture("bad", file, TARN_MASK_OPAQUE); }), direct);
        EXPECT_NE(direct, "no error");
    }
    for (const char* file : {"missing.wav", "broken.wav"}) {
        const std::string direct = failure([&] { Tarn_loadWAV("bad", file); });
        Tarn_preloadWAV(file);
        EXPECT_EQ(failure([&] { Tarn_loadWAV("bad", file); }), direct);
        EXPECT_NE(direct, "no error");
    }
    const long before = tarn_sdl::preloadedHandOvers();
    Tarn_preloadWAV("good.wav");
    Tarn_loadWAV("good", "good.wav");
    EXPECT_EQ(tarn_sdl::preloadedHandOvers(), before + 1);
    Tarn_playWAV("good", 0, -1);
    Tarn_disposeWAV("good");
}

// The title's opening wait compiled the first frames' shader variants in
// its sleeps and left OpenGL's blend state as OpenGL starts, which is what
// the first frame starts from.
TEST(BatchPixels, TheOpeningWaitWarmsUpAndLeavesTheBlendState) {
    EXPECT_GE(tarn_sdl::warmUpStepsDone(), 1);
    EXPECT_EQ(openingBlend.blend, GL_TRUE);
    EXPECT_EQ(openingBlend.alphaTest, GL_FALSE);
    EXPECT_EQ(openingBlend.src, GL_ONE);
    EXPECT_EQ(openingBlend.dst, GL_ZERO);
}

TEST(BatchPixels, TextInBothFonts) {
    expectSamePixels(
        [] {
            Tarn_setBlend(BLEND_ALPHA);
            const float scales[] = {0.5f, 0.7f, 1.0f, 1.3f, 2.0f, 0.33f};
            int y = 0;
            for (float scale : scales) {
                Tarn_drawText("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, y, scale, 255, 255, 255,
                              255);
                Tarn_drawText("abcdefghijklmnopqrstuvwxyz.()[]#$%&'\"!?^+-*/=;:", 3, y + 20, scale,
                              255, 200, 64, 180);
                y += static_cast<int>(scale * 48) + 16;
            }
            Tarn_setScreenOffset(2, -3);
            Tarn_drawText("a b,c\n\xe9", 400, 300, 1.1f, 0, 255, 255, 255);
            Tarn_drawTextf(400, 360, 0.9f, 255, 0, 0, 200, "TIME %02d:%02d:%03d", 1, 2, 345);
            Tarn_setBlend(BLEND_ADD);
            drawNumberText("12:34 56789", 420, 420, 255, 255, 0, 255);
            Tarn_drawFps(-1, 0);
        },
        "text");
}

TEST(BatchPixels, RectanglesTrianglesAndCircles) {
    expectSamePixels(
        [] {
            noiseBackdrop();
            Tarn_setBlend(BLEND_ALPHA);
            Dice d{3};
            for (int i = 0; i < 60; ++i) {
                const int line = i % 4 == 0 ? 0 : i % 4 == 1 ? -1 : i % 4 == 2 ? 1 : d.next(2, 7);
                const float angle = i % 3 ? d.real(-200, 200) : 0;
                Tarn_drawRect(d.next(0, 600), d.next(0, 440), d.next(1, 61), d.next(1, 41), line,
                              angle, d.next(0, 256), d.next(0, 256), d.next(0, 256),
                              d.next(64, 256));
                Tarn_drawRectCenter(d.next(0, 640), d.next(0, 480), d.next(1, 20), d.next(1, 20),
                                    line, angle + 0.5f, 255, 255, 0, 160);
                Tarn_drawTriangle(d.real(0, 640), d.real(0, 480), i % 9 == 0 ? 0.5f : d.real(1, 40),
                                  angle, line, 0, 255, d.next(0, 256), d.next(64, 256));
                Tarn_drawCircle(d.real(0, 640), d.real(0, 480),
                                i % 11 == 0 ? 0.0f : d.real(0.5f, 90), line, d.next(0, 256), 64,
                                255, d.next(64, 256));
                if (i == 30) {
                    Tarn_setBlend(BLEND_ADD);
                    Tarn_setScreenOffset(-5, 4);
                }
            }
            // Zero width or height: the whole screen, as the fades use it.
            Tarn_setBlend(BLEND_ALPHA);
            Tarn_drawRect(0, 0, 0, 10, 0, 0, 255, 0, 0, 40);
            Tarn_drawRect(0, 0, 640, 480, 2, 0, 255, 255, 255, 255);
        },
        "shapes");
}

TEST(BatchPixels, EveryBackgroundMode) {
    struct Case {
        int mode, timer;
    };
    const Case cases[] = {{Back::STILL, 0}, {Back::WAVE, 240}, {Back::WAVE, 17}, {Back::TWIST, 100},
                          {Back::TWIST, 3}, {Back::DIM, 127},  {Back::DIM, 0},   {Back::JITTER, 8}};
    for (const Case& c : cases) {
        const long calls = expectSamePixels(
            [&] {
                back->setMode(c.mode, c.timer);
                back->draw();
            },
            ("background mode " + std::to_string(c.mode) + " timer " + std::to_string(c.timer))
                .c_str());
        // The row-by-row modes are one draw, not 480.
        EXPECT_LE(calls, 2);
    }
    back->reset();
}

TEST(BatchPixels, TheBusiestGameplayFrameAndTheTitle) {
    difficulty = NORMAL;
    goToGame();
    for (int i = 0; i < 600 && sceneMain->state != SceneMain::Play; ++i) sceneMain->move();
    bench::fillPools(7);
    ASSERT_TRUE(bench::poolsFull());
    bench::WorldSnapshot world;
    world.save();
    const long calls = expectSamePixels(
        [&] {
            world.restore();
            sceneMain->draw();
        },
        "full pools");
    EXPECT_LT(calls, 200);
    expectSamePixels(
        [&] {
            world.restore();
            Tarn_setScreenOffset(4, -3);  // a shake
            sceneMain->draw();
        },
        "full pools, shaken");
    // The pause menu and the result screen over the same world.
    for (int state : {SceneMain::Pause, SceneMain::Result, SceneMain::TimeOverShown}) {
        expectSamePixels(
            [&] {
                world.restore();
                sceneMain->state = state;
                sceneMain->timer = 30;
                sceneMain->draw();
            },
            ("gameplay state " + std::to_string(state)).c_str());
    }
    world.restore();

    goToTitle();
    for (int frame = 0; frame < 200; ++frame) {
        sceneTitle->move();
        if (frame % 50 != 49) continue;
        expectSamePixels([] { sceneTitle->draw(); }, "title");
    }
}

TEST(BatchPixels, TheBatchedFrameAllocatesNothing) {
    difficulty = NORMAL;
    goToGame();
    for (int i = 0; i < 600 && sceneMain->state != SceneMain::Play; ++i) sceneMain->move();
    bench::fillPools(8);
    tarn_sdl::setImmediateDrawing(false);
    Tarn_clearScreen();
    sceneMain->draw();  // the first frame may settle OpenGL's own state
    Tarn_swapBuffers();
    std::size_t allocations = 0;
    {
        alloc_counter::Scope counting;
        Tarn_clearScreen();
        sceneMain->draw();
        Tarn_swapBuffers();
        allocations = alloc_counter::count();
    }
    EXPECT_EQ(allocations, 0u);
}

// On a desktop with room for a 2x window (its own run, on a 1920 x 1080
// screen): scaled, the window shows the 1x picture with every pixel doubled
// and F12 saves that picture; native, the window is drawn at its own scale
// and F12 still saves the game's size. The pointer maps to game pixels the
// same way in both.
TEST(PictureScale, ScaledShowsThePictureDoubledAndBothSaveTheGamesSize) {
    const SDL_Surface* screen = SDL_GetVideoSurface();
    const int w = Tarn_getScreenWidth(), h = Tarn_getScreenHeight();
    if (screen->w != 2 * w || screen->h != 2 * h) GTEST_SKIP() << "needs a 2x window";
    auto scene = [] {
        noiseBackdrop();
        Tarn_setBlend(BLEND_ALPHA);
        Tarn_drawTexture("holes", 200, 120, 0, 0, 48, 40, 1.5f, 1.5f, 30, 255, 200, 160, 230);
        Tarn_drawText("SCALE 0.5", 300, 300, 0.5f, 255, 255, 255, 255);
    };
    struct Shown {
        std::vector<unsigned char> window, shot;
    };
    auto show = [&](int mode) {
        Tarn_setPictureMode(mode);
        tarn_sdl::setImmediateDrawing(false);
        Tarn_clearScreen();
        scene();
        Tarn_swapBuffers();  // the picture reaches the window's back buffer
        Shown s;
        GLint game = gameBuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint depthBits = -1;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        EXPECT_EQ(depthBits, 0) << "the game never tests depth";
        s.window.resize(static_cast<std::size_t>(screen->w) * screen->h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, screen->w, screen->h, GL_RGB, GL_UNSIGNED_BYTE, s.window.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(game));
        std::remove("tarnshot.bmp");
        Tarn_screenShot();
        SDL_Surface* shot = SDL_LoadBMP("tarnshot.bmp");
        EXPECT_NE(shot, nullptr);
        if (shot == nullptr) return s;
        EXPECT_EQ(shot->w, w);
        EXPECT_EQ(shot->h, h);
        // Bottom-up RGB rows, as the window's.
        s.shot.resize(static_cast<std::size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch +
                                   x * shot->format->BytesPerPixel;
                Uint32 v = 0;
                for (int i = 0; i < shot->format->BytesPerPixel; ++i) v |= Uint32{p[i]} << 8 * i;
                unsigned char* out = &s.shot[3 * (static_cast<std::size_t>(h - 1 - y) * w + x)];
                SDL_GetRGB(v, shot->format, &out[0], &out[1], &out[2]);
            }
        SDL_FreeSurface(shot);
        // The pointer over game pixel (100, 50), wherever the window puts it.
        SDL_WarpMouse(2 * 100 + 1, 2 * 50 + 1);
        SDL_PumpEvents();
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        EXPECT_EQ(tarn::windowToGame(mx, 0, 2.0f, w), 100);
        return s;
    };
    auto doubledDiffers = [&](const Shown& s) {
        long differing = 0;
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x)
                for (int c = 0; c < 3; ++c)
                    differing += s.window[3 * (static_cast<std::size_t>(y) * screen->w + x) + c] !=
                                 s.shot[3 * (static_cast<std::size_t>(y / 2) * w + x / 2) + c];
        return differing;
    };
    const Shown scaled = show(TARN_PICTURE_SCALED);
    ASSERT_FALSE(scaled.shot.empty());
    EXPECT_EQ(doubledDiffers(scaled), 0);
    const Shown native = show(TARN_PICTURE_NATIVE);
    ASSERT_FALSE(native.shot.empty());
    // Drawn at 2x: the turned quad's edges and the small text have pixels
    // of their own.
    EXPECT_GT(doubledDiffers(native), 0);
    Tarn_setPictureMode(TARN_PICTURE_SCALED);
}

}  // namespace
