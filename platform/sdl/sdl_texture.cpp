// SPDX-License-Identifier: MIT
// Textures under keys, the three transparency forms, textured quads, the
// untextured shapes, blend modes and the screen offset, in OpenGL 1.1
// immediate mode.
#include <GL/gl.h>
#ifndef __EMSCRIPTEN__
#include <GL/glu.h>
#endif
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/sdl/sdl_batch.h"
#include "platform/sdl/sdl_files.h"
#include "platform/sdl/sdl_hooks.h"
#include "platform/sdl/sdl_preload.h"
#include "platform/sdl/sdl_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_geometry.h"

namespace {
// The mode last set; -1 is OpenGL's start-up state (blending on, factors one
// and zero). The batched path skips a call that changes nothing, as every
// pooled object selects its mode before it draws.
int currentBlend = -1;
// The frame buffer keeps alpha: additive blending of a black texel then
// still writes alpha, so additive cells keep every texel that has alpha.
bool framebufferAlpha = true;
}  // namespace

namespace tarn_sdl {

namespace {
std::map<std::string, Texture*>& textures() {
    static std::map<std::string, Texture*> registry;
    return registry;
}
}  // namespace

std::array<int, 3> storedMask(const TarnMask& mask) {
    switch (tarn::maskForm(mask)) {
        case tarn::MaskForm::Colour:
            return {mask.c0, mask.c1, mask.c2};
        case tarn::MaskForm::Pixel:
            return {-2, mask.c1, mask.c2};
        case tarn::MaskForm::Plain:
            break;
    }
    return {-1, 0, 0};
}

Texture::Texture(const std::string& name) : fileName(name), mask{-1, 0, 0} {
    load();
}

Texture::Texture(const std::string& name, int c0, int c1, int c2)
    : fileName(name), mask{c0, c1, c2} {
    load();
}

Texture::Texture(const std::string& name, int px, int py) : fileName(name), mask{-2, px, py} {
    load();
}

void Texture::load() {
    SDL_Surface* image = nullptr;
    if (preload::takeImage(fileName, mask, &image, &coverage)) {
        upload(image);
        preload::giveBack();
        return;
    }
    makeTexture(prepareImage(fileName, mask));
}

SDL_Surface* prepareImage(const std::string& name, const std::array<int, 3>& mask) {
    const TarnMask m{mask[0], mask[1], mask[2]};
    SDL_Surface* image = readRgbaBmp(name);
    switch (tarn::maskForm(m)) {
        case tarn::MaskForm::Plain:
            break;
        case tarn::MaskForm::Colour:
            keyOut(image, tarn::maskColourKey(m));
            break;
        case tarn::MaskForm::Pixel:
            if (tarn::maskPixelInside(m, image->w, image->h)) {
                const uint8_t* row =
                    static_cast<const uint8_t*>(image->pixels) + mask[2] * image->pitch;
                keyOut(image, reinterpret_cast<const uint32_t*>(row)[mask[1]]);
            }
            break;
    }
    return image;
}

Texture::~Texture() {
    if (id != 0) glDeleteTextures(1, &id);
    // The id may come back with another picture.
    cells::forget();
}

const std::string& Texture::getFileName() const {
    return fileName;
}
const std::array<int, 3>& Texture::getMask() const {
    return mask;
}

SDL_Surface* Texture::loadBmp(const std::string& name) {
    return readRgbaBmp(name);
}

void Texture::setColorKey(SDL_Surface* image, uint32_t colour) {
    keyOut(image, colour);
}

SDL_Surface* readRgbaBmp(const std::string& name) {
    std::string why;
    SDL_Surface* loaded = tarn_sdl::loadBmpFile(name, &why);
    if (loaded == nullptr)
        throw TarnError("Tarn_Texture::loadBmp : not found file: " + name +
                        (why.empty() ? "" : ": " + why));
#ifdef __EMSCRIPTEN__
    // The browser build reads BMPs straight into 32-bit RGBA surfaces
    // (platform/web/web_bmp.cpp); the browser's SDL cannot convert them. A
    // BMP has no alpha: every pixel is opaque until a colour key clears it.
    for (int y = 0; y < loaded->h; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(loaded->pixels) + y * loaded->pitch);
        for (int x = 0; x < loaded->w; ++x) row[x] |= 0xFF000000u;
    }
    return loaded;
#else
    // Blue, green, red, alpha in memory: GL_BGRA, the order the renderer
    // keeps texels in, so the upload is a copy (and its fast paths can read
    // the texture). A BMP has no alpha: every pixel is opaque until a colour
    // key clears it.
    SDL_PixelFormat rgba{};
    rgba.BitsPerPixel = 32;
    rgba.BytesPerPixel = 4;
    rgba.Rmask = 0x00FF0000;
    rgba.Gmask = 0x0000FF00;
    rgba.Bmask = 0x000000FF;
    rgba.Amask = 0xFF000000;
    rgba.Rshift = 16;
    rgba.Gshift = 8;
    rgba.Bshift = 0;
    rgba.Ashift = 24;
    rgba.alpha = 255;
    SDL_Surface* converted = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32,
                                                  rgba.Rmask, rgba.Gmask, rgba.Bmask, rgba.Amask);
    if (converted == nullptr) {
        SDL_FreeSurface(loaded);
        throw TarnError("Tarn_Texture::loadBmp : not found file: " + name);
    }
    const SDL_PixelFormat* f = loaded->format;
    const bool plain = f->BytesPerPixel >= 3 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
    if (plain) {
        // The usual 24- or 32-bit file: a plain loop, the same bytes as
        // SDL_ConvertSurface gives for eight bits a channel, in a fraction
        // of its time.
        const int step = f->BytesPerPixel;
        for (int y = 0; y < loaded->h; ++y) {
            const uint8_t* in = static_cast<const uint8_t*>(loaded->pixels) + y * loaded->pitch;
            uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(converted->pixels) +
                                                        y * converted->pitch);
            for (int x = 0; x < loaded->w; ++x, in += step) {
                const uint32_t p =
                    step == 4
                        ? static_cast<uint32_t>(in[0] | in[1] << 8 | in[2] << 16 | in[3] << 24)
                        : static_cast<uint32_t>(in[0] | in[1] << 8 | in[2] << 16);
                out[x] = ((p & f->Rmask) >> f->Rshift) << 16 | ((p & f->Gmask) >> f->Gshift) << 8 |
                         ((p & f->Bmask) >> f->Bshift) | 0xFF000000u;
            }
        }
    } else {
        // Palettes and packed formats: SDL's own conversion.
        SDL_FreeSurface(converted);
        converted = SDL_ConvertSurface(loaded, &rgba, SDL_SWSURFACE);
        if (converted == nullptr) {
            SDL_FreeSurface(loaded);
            throw TarnError("Tarn_Texture::loadBmp : not found file: " + name);
        }
        for (int y = 0; y < converted->h; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(converted->pixels) +
                                                        y * converted->pitch);
            for (int x = 0; x < converted->w; ++x) row[x] |= 0xFF000000u;
        }
    }
    SDL_FreeSurface(loaded);
    return converted;
#endif
}

void keyOut(SDL_Surface* image, uint32_t colour) {
    colour |= 0xFF000000u;
    for (int y = 0; y < image->h; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x)
            if (row[x] == colour) row[x] = 0;
    }
}

namespace {
bool powerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}
}  // namespace

void Texture::makeTexture(SDL_Surface* image) {
    coverage.build(static_cast<const uint32_t*>(image->pixels), image->w, image->h, image->pitch);
    upload(image);
}

void Texture::upload(SDL_Surface* image) {
    width = image->w;
    height = image->h;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The row length must match the surface pitch; a 32-bit surface has no
    // padding, but say so rather than rely on it.
#ifdef __EMSCRIPTEN__
    // WebGL has neither GLU nor a row length; the surface rows are packed and
    // the filters below never read a mipmap. WebGL 1 samples a texture whose
    // sides are not powers of two only when it is clamped.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->w, image->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels);
    if (!powerOfTwo(image->w) || !powerOfTwo(image->h)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
#else
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image->pitch / 4);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (powerOfTwo(width) && powerOfTwo(height) && width <= largest && height <= largest) {
        // Only level 0 is ever sampled (both filters are nearest), so only
        // level 0 is built: the same texels the mipmap builder put there,
        // as it uploads a power-of-two image unscaled. With the filters and
        // the top level set first the driver allocates the one level and
        // copies the pixels straight into it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     image->pixels);
    } else {
        // Any other size is rescaled to a power of two by the builder; keep
        // its pixels exactly.
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_BGRA, GL_UNSIGNED_BYTE,
                          image->pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
#endif
    // OpenGL holds its own copy; nothing reads the pixels again.
    SDL_FreeSurface(image);
}

namespace {
// The reference path's nudge (sdl_hooks.h): texture coordinates moved by
// this many texels of the bound texture.
float nudgeTexelsX = 0;
float nudgeTexelsY = 0;
}  // namespace

void Texture::bind() {
    glBindTexture(GL_TEXTURE_2D, id);
    glEnable(GL_TEXTURE_2D);
    if (nudgeTexelsX != 0 || nudgeTexelsY != 0) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glTranslatef(nudgeTexelsX / static_cast<float>(width),
                     nudgeTexelsY / static_cast<float>(height), 0);
        glMatrixMode(GL_MODELVIEW);
    }
}

void setReferenceNudge(float texelsX, float texelsY, float pixelsX, float pixelsY) {
    batch::finish();
    nudgeTexelsX = texelsX;
    nudgeTexelsY = texelsY;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // The projection is otherwise the identity (the game's own matrix is
    // the model-view's); a translation in clip units moves every vertex.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (pixelsX != 0 || pixelsY != 0) {
        GLint view[4];
        glGetIntegerv(GL_VIEWPORT, view);
        glTranslatef(2 * pixelsX / static_cast<float>(view[2]),
                     -2 * pixelsY / static_cast<float>(view[3]), 0);
    }
    glMatrixMode(GL_MODELVIEW);
}

namespace {

void colour(int r, int g, int b, int a) {
    glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
               static_cast<GLubyte>(a));
}

// Whether every pixel centre the rectangles can cover samples the texel a
// draw of the whole quad samples there. The two draws interpolate the
// texture coordinates from different vertices, so their roundings differ
// in the last bits: they agree wherever a pixel centre is clearly inside a
// texel, and may not where it sits on a texel edge (a half-pixel position
// at scale 1, say). Only unrotated, unmirrored quads are cut, and only
// when no pixel column or row of the cut part meets a texel edge closer
// than a few thousandths of a texel; anything else is drawn whole. The
// same margin keeps the rectangles' own edges off pixel centres, so the
// pixels they cover are decided alike on both sides of each edge.
bool cutSafely(const Xform& m, const tarn::TextureQuad& q, const cells::Mesh& mesh, int viewW,
               int viewH) {
    if (q.rotated || !(q.w > 0) || !(q.h > 0) || mesh.count == 0) return mesh.count == 0;
    int tx0 = 65535, tx1 = 0, ty0 = 65535, ty1 = 0;
    for (int i = 0; i < mesh.count; ++i) {
        tx0 = std::min<int>(tx0, mesh.rects[i].x0);
        tx1 = std::max<int>(tx1, mesh.rects[i].x1);
        ty0 = std::min<int>(ty0, mesh.rects[i].y0);
        ty1 = std::max<int>(ty1, mesh.rects[i].y1);
    }
    // Window coordinates of the quad's corners.
    float cx0, cy0, cx1, cy1;
    m.apply(0, 0, cx0, cy0);
    m.apply(q.w, q.h, cx1, cy1);
    const double wx0 = (cx0 + 1.0) * 0.5 * viewW, wx1 = (cx1 + 1.0) * 0.5 * viewW;
    const double wy0 = (cy0 + 1.0) * 0.5 * viewH, wy1 = (cy1 + 1.0) * 0.5 * viewH;
    // One axis: texel t of the image sits at window position from + (t - src) * per.
    auto safeAxis = [](double from, double to, int src, int size, int t0, int t1, int limit) {
        const double per = (to - from) / size;  // window units per texel, either sign
        double a = from + (t0 - src) * per, b = from + (t1 - src) * per;
        if (a > b) std::swap(a, b);
        const int first = std::max(0, static_cast<int>(std::floor(a - 0.5)));
        const int last = std::min(limit - 1, static_cast<int>(std::ceil(b - 0.5)));
        for (int p = first; p <= last; ++p) {
            const double t = src + (p + 0.5 - from) / per;
            const double f = t - std::floor(t);
            if (f < 0.004 || f > 0.996) return false;
        }
        return true;
    };
    return safeAxis(wx0, wx1, q.srcX, q.srcW, tx0, tx1, viewW) &&
           safeAxis(wy0, wy1, q.srcY, q.srcH, ty0, ty1, viewH);
}

// The cell's rectangles, each a part of the quad with the texture
// coordinates of its texel edges, under the quad's own matrix.
void drawRects(const Texture& t, const Xform& m, const tarn::TextureQuad& q,
               const cells::Mesh& mesh, const BatchColour& c, bool white) {
    const float iw = static_cast<float>(t.width);
    const float ih = static_cast<float>(t.height);
    const float sw = static_cast<float>(q.srcW);
    const float sh = static_cast<float>(q.srcH);
    for (int i = 0; i < mesh.count; ++i) {
        const cells::Rect& r = mesh.rects[i];
        const float x0 = q.w * (static_cast<float>(r.x0 - q.srcX) / sw);
        const float x1 = q.w * (static_cast<float>(r.x1 - q.srcX) / sw);
        const float y0 = q.h * (static_cast<float>(r.y0 - q.srcY) / sh);
        const float y1 = q.h * (static_cast<float>(r.y1 - q.srcY) / sh);
        const float u0 = static_cast<float>(r.x0) / iw, u1 = static_cast<float>(r.x1) / iw;
        const float v0 = static_cast<float>(r.y0) / ih, v1 = static_cast<float>(r.y1) / ih;
        const float xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
        const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
        batch::polygon(t.id, m, 4, xy, uv, c, false, white);
    }
}

void drawQuad(const std::string& key, float x, float y, int srcX, int srcY, int srcW, int srcH,
              float scaleX, float scaleY, float angle, int r, int g, int b, int a, bool centre) {
    auto it = textures().find(key);
    if (it == textures().end()) throw TarnError("Tarn_drawTexture: Has not exist key: " + key);
    Texture* t = it->second;
    tarn::TextureQuad q = tarn::textureQuad(t->width, t->height, x, y, srcX, srcY, srcW, srcH,
                                            scaleX, scaleY, angle, centre);
    if (!batch::immediate()) {
        Xform m = batch::screenXform(state().screenOffsetX, state().screenOffsetY);
        m.translate(q.x, q.y);
        if (q.rotated) {
            m.translate(q.w / 2, q.h / 2);
            m.rotate(angle);
            m.translate(-q.w / 2, -q.h / 2);
        }
        const BatchColour c = batch::colour(r, g, b, a);
        // Blended the two usual ways, only the texels that can change a
        // pixel are drawn (sdl_cells.h).
        cells::Mesh mesh;
        if (currentBlend == BLEND_ALPHA || currentBlend == BLEND_ADD)
            mesh = cells::cell(t->id, t->coverage, q.srcX, q.srcY, q.srcW, q.srcH,
                               currentBlend == BLEND_ALPHA || framebufferAlpha
                                   ? cells::Kind::Alpha
                                   : cells::Kind::Additive);
        const bool white = batch::opaqueWhite(r, g, b, a);
        if (!mesh.whole && cutSafely(m, q, mesh, batch::viewWidth(), batch::viewHeight())) {
            drawRects(*t, m, q, mesh, c, white);
            return;
        }
        const bool opaque =
            currentBlend == BLEND_NONE ||
            (currentBlend == BLEND_ALPHA && mesh.opaque && static_cast<GLubyte>(a) == 255);
        const float xy[8] = {0, 0, q.w, 0, q.w, q.h, 0, q.h};
        const float uv[8] = {q.u0, q.v0, q.u1, q.v0, q.u1, q.v1, q.u0, q.v1};
        batch::polygon(t->id, m, 4, xy, uv, c, opaque, white);
        return;
    }
    t->bind();
    glPushMatrix();
    glTranslatef(static_cast<float>(state().screenOffsetX),
                 static_cast<float>(state().screenOffsetY), 0);
    colour(r, g, b, a);
    glTranslatef(q.x, q.y, 0);
    if (q.rotated) {
        glTranslatef(q.w / 2, q.h / 2, 0);
        glRotatef(angle, 0, 0, -1);  // counterclockwise on a y-down screen
        glTranslatef(-q.w / 2, -q.h / 2, 0);
    }
    glBegin(GL_POLYGON);
    glTexCoord2f(q.u0, q.v0);
    glVertex2f(0, 0);
    glTexCoord2f(q.u1, q.v0);
    glVertex2f(q.w, 0);
    glTexCoord2f(q.u1, q.v1);
    glVertex2f(q.w, q.h);
    glTexCoord2f(q.u0, q.v1);
    glVertex2f(0, q.h);
    glEnd();
    batch::countImmediate(4);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

// The untextured shapes of the batched path: filled for lineWidth <= 0,
// an outline of that width otherwise.
void batchShape(const Xform& m, int lineWidth, int n, const float* xy, int r, int g, int b, int a) {
    if (lineWidth > 0) {
        batch::lineLoop(m, lineWidth, n, xy, batch::colour(r, g, b, a));
    } else {
        batch::polygon(0, m, n, xy, nullptr, batch::colour(r, g, b, a));
    }
}

// Filled polygon for lineWidth <= 0, outline of that width otherwise.
void beginShape(int lineWidth) {
    if (lineWidth > 0) {
        glLineWidth(windowLineWidth(lineWidth));
        glBegin(GL_LINE_LOOP);
    } else {
        glBegin(GL_POLYGON);
    }
}

}  // namespace
}  // namespace tarn_sdl

using tarn_sdl::state;
using tarn_sdl::Texture;
using tarn_sdl::textures;

void Tarn_loadTexture(const std::string& key, const std::string& fileName, TarnMask mask) {
    // Pending quads name texture ids, which a new texture may reuse.
    tarn_sdl::batch::flush();
    if (textures().count(key) != 0) Tarn_disposeTexture(key);
    Texture* t = nullptr;
    switch (tarn::maskForm(mask)) {
        case tarn::MaskForm::Plain:
            t = new Texture(fileName);
            break;
        case tarn::MaskForm::Colour:
            t = new Texture(fileName, mask.c0, mask.c1, mask.c2);
            break;
        case tarn::MaskForm::Pixel:
            t = new Texture(fileName, mask.c1, mask.c2);
            break;
    }
    textures()[key] = t;
}

void Tarn_checkTexture(const std::string& fileName, TarnMask mask) {
    const std::array<int, 3> stored = tarn_sdl::storedMask(mask);
    SDL_Surface* image = nullptr;
    tarn_sdl::Coverage coverage;
    if (tarn_sdl::preload::takeImage(fileName, stored, &image, &coverage)) {
        SDL_FreeSurface(image);
    } else {
        SDL_FreeSurface(tarn_sdl::prepareImage(fileName, stored));
    }
    tarn_sdl::preload::giveBack();
}

void Tarn_disposeTexture(const std::string& key) {
    tarn_sdl::batch::flush();
    auto& registry = textures();
    if (key.empty()) {
        for (auto& entry : registry) delete entry.second;
        registry.clear();
        return;
    }
    auto it = registry.find(key);
    if (it == registry.end()) throw TarnError("Tarn_disposeTexture: Has exist key: " + key);
    delete it->second;
    registry.erase(it);
}

void Tarn_drawTexture(const std::string& key, float x, float y, int srcX, int srcY, int srcW,
                      int srcH, float scaleX, float scaleY, float angle, int r, int g, int b,
                      int a) {
    tarn_sdl::drawQuad(key, x, y, srcX, srcY, srcW, srcH, scaleX, scaleY, angle, r, g, b, a, false);
}

void Tarn_drawTextureCenter(const std::string& key, float x, float y, int srcX, int srcY, int srcW,
                            int srcH, float scaleX, float scaleY, float angle, int r, int g, int b,
                            int a) {
    tarn_sdl::drawQuad(key, x, y, srcX, srcY, srcW, srcH, scaleX, scaleY, angle, r, g, b, a, true);
}

void Tarn_drawRect(int x, int y, int w, int h, int lineWidth, float angle, int r, int g, int b,
                   int a) {
    tarn::RectGeometry geo =
        tarn::rectGeometry(x, y, w, h, angle, state().screenWidth, state().screenHeight);
    if (!tarn_sdl::batch::immediate()) {
        tarn_sdl::Xform m =
            tarn_sdl::batch::screenXform(state().screenOffsetX, state().screenOffsetY);
        m.translate(static_cast<float>(geo.x), static_cast<float>(geo.y));
        if (geo.rotated) {
            m.translate(static_cast<float>(geo.halfW), static_cast<float>(geo.halfH));
            m.rotate(angle);
            m.translate(static_cast<float>(geo.backHalfW), static_cast<float>(geo.backHalfH));
        }
        const float w = static_cast<float>(geo.w);
        const float h = static_cast<float>(geo.h);
        const float xy[8] = {0, 0, w, 0, w, h, 0, h};
        tarn_sdl::batchShape(m, lineWidth, 4, xy, r, g, b, a);
        return;
    }
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    tarn_sdl::colour(r, g, b, a);
    glTranslatef(static_cast<float>(state().screenOffsetX),
                 static_cast<float>(state().screenOffsetY), 0);
    glTranslatef(static_cast<float>(geo.x), static_cast<float>(geo.y), 0);
    if (geo.rotated) {
        glTranslatef(static_cast<float>(geo.halfW), static_cast<float>(geo.halfH), 0);
        glRotatef(angle, 0, 0, -1);
        glTranslatef(static_cast<float>(geo.backHalfW), static_cast<float>(geo.backHalfH), 0);
    }
    tarn_sdl::beginShape(lineWidth);
    glVertex2i(0, 0);
    glVertex2i(geo.w, 0);
    glVertex2i(geo.w, geo.h);
    glVertex2i(0, geo.h);
    glEnd();
    tarn_sdl::batch::countImmediate(4);
    glPopMatrix();
}

void Tarn_drawTriangle(float x, float y, float size, float angle, int lineWidth, int r, int g,
                       int b, int a) {
    if (!tarn::triangleVisible(size)) return;
    float v[6];
    tarn::triangleVertices(size, v);
    if (!tarn_sdl::batch::immediate()) {
        tarn_sdl::Xform m =
            tarn_sdl::batch::screenXform(state().screenOffsetX, state().screenOffsetY);
        m.translate(x, y);
        if (angle != 0.0f) m.rotate(angle);
        tarn_sdl::batchShape(m, lineWidth, 3, v, r, g, b, a);
        return;
    }
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    tarn_sdl::colour(r, g, b, a);
    glTranslatef(static_cast<float>(state().screenOffsetX),
                 static_cast<float>(state().screenOffsetY), 0);
    glTranslatef(x, y, 0);
    if (angle != 0.0f) glRotatef(angle, 0, 0, -1);
    tarn_sdl::beginShape(lineWidth);
    glVertex2f(v[0], v[1]);
    glVertex2f(v[2], v[3]);
    glVertex2f(v[4], v[5]);
    glEnd();
    tarn_sdl::batch::countImmediate(3);
    glPopMatrix();
}

void Tarn_drawCircle(float x, float y, float radius, int lineWidth, int r, int g, int b, int a) {
    if (!tarn::circleVisible(radius)) return;
    if (!tarn_sdl::batch::immediate()) {
        float xy[2 * tarn::kCirclePoints];
        for (int i = 0; i < tarn::kCirclePoints; ++i) {
            float t = tarn::circleAngle(i);
            xy[2 * i] = radius * std::cos(t) + x;
            xy[2 * i + 1] = radius * std::sin(t) + y;
        }
        tarn_sdl::batchShape(
            tarn_sdl::batch::screenXform(state().screenOffsetX, state().screenOffsetY), lineWidth,
            tarn::kCirclePoints, xy, r, g, b, a);
        return;
    }
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(static_cast<float>(state().screenOffsetX),
                 static_cast<float>(state().screenOffsetY), 0);
    tarn_sdl::colour(r, g, b, a);
    tarn_sdl::beginShape(lineWidth);
    for (int i = 0; i < tarn::kCirclePoints; ++i) {
        float t = tarn::circleAngle(i);
        glVertex2f(radius * std::cos(t) + x, radius * std::sin(t) + y);
    }
    glEnd();
    tarn_sdl::batch::countImmediate(tarn::kCirclePoints);
    glPopMatrix();
}

void Tarn_setBlend(int mode) {
    if (mode < BLEND_NONE || mode > BLEND_EXCLUSION) return;  // unknown modes change nothing
    if (!tarn_sdl::batch::immediate()) {
        if (mode == currentBlend) return;
        tarn_sdl::batch::flush();
    }
    currentBlend = mode;
    tarn_sdl::batch::discardClearFragments(mode == BLEND_ALPHA || mode == BLEND_ADD);
    switch (mode) {
        case BLEND_NONE:
            glDisable(GL_BLEND);
            return;
        case BLEND_ALPHA:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case BLEND_ADD:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            return;
        case BLEND_MUL:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);
            return;
        case BLEND_INVERT:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
            return;
        case BLEND_SCREEN:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
            return;
        case BLEND_EXCLUSION:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR);
            return;
        default:
            return;
    }
}

namespace tarn_sdl {
void resetBlendState() {
    currentBlend = -1;
    GLint bits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &bits);
    framebufferAlpha = bits > 0;
}
}  // namespace tarn_sdl

void Tarn_setScreenOffset(int x, int y) {
    state().screenOffsetX = x;
    state().screenOffsetY = y;
}
