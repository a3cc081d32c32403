// SPDX-License-Identifier: MIT
// Textures under keys, the three transparency forms, textured quads, the
// untextured shapes, blend modes and the screen offset, in OpenGL 1.1
// immediate mode.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <cmath>
#include <map>

#include "platform/sdl/sdl_batch.h"
#include "platform/sdl/sdl_files.h"
#include "platform/sdl/sdl_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_geometry.h"

namespace tarn_sdl {

namespace {
std::map<std::string, Texture*>& textures() {
    static std::map<std::string, Texture*> registry;
    return registry;
}
}  // namespace

Texture::Texture(const std::string& name) : fileName(name), mask{-1, 0, 0} {
    SDL_Surface* image = loadBmp(name);
    makeTexture(image);
}

Texture::Texture(const std::string& name, int c0, int c1, int c2)
    : fileName(name), mask{c0, c1, c2} {
    SDL_Surface* image = loadBmp(name);
    setColorKey(image, tarn::maskColourKey(TarnMask{c0, c1, c2}));
    makeTexture(image);
}

Texture::Texture(const std::string& name, int px, int py) : fileName(name), mask{-2, px, py} {
    SDL_Surface* image = loadBmp(name);
    if (tarn::maskPixelInside(TarnMask{-2, px, py}, image->w, image->h)) {
        const uint8_t* row = static_cast<const uint8_t*>(image->pixels) + py * image->pitch;
        setColorKey(image, reinterpret_cast<const uint32_t*>(row)[px]);
    }
    makeTexture(image);
}

Texture::~Texture() {
    if (id != 0) glDeleteTextures(1, &id);
    if (surface != nullptr) SDL_FreeSurface(surface);
}

const std::string& Texture::getFileName() const {
    return fileName;
}
const std::array<int, 3>& Texture::getMask() const {
    return mask;
}

SDL_Surface* Texture::loadBmp(const std::string& name) {
    std::string why;
    SDL_Surface* loaded = tarn_sdl::loadBmpFile(name, &why);
    if (loaded == nullptr)
        throw TarnError("Tarn_Texture::loadBmp : not found file: " + name +
                        (why.empty() ? "" : ": " + why));
    // Red, green, blue, alpha in memory: what glTexImage wants as GL_RGBA.
    SDL_PixelFormat format{};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = 0x000000FF;
    format.Gmask = 0x0000FF00;
    format.Bmask = 0x00FF0000;
    format.Amask = 0xFF000000;
    format.Rshift = 0;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Ashift = 24;
    format.alpha = 255;
    SDL_Surface* converted = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) throw TarnError("Tarn_Texture::loadBmp : not found file: " + name);
    // A BMP has no alpha: every pixel is opaque until a colour key clears it.
    for (int y = 0; y < converted->h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(converted->pixels) +
                                                    y * converted->pitch);
        for (int x = 0; x < converted->w; ++x) row[x] |= 0xFF000000u;
    }
    return converted;
}

void Texture::setColorKey(SDL_Surface* image, uint32_t colour) {
    colour |= 0xFF000000u;
    for (int y = 0; y < image->h; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x)
            if (row[x] == colour) row[x] = 0;
    }
}

void Texture::makeTexture(SDL_Surface* image) {
    surface = image;
    width = image->w;
    height = image->h;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The row length must match the surface pitch; a 32-bit surface has no
    // padding, but say so rather than rely on it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image->pitch / 4);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, image->w, image->h, GL_RGBA, GL_UNSIGNED_BYTE,
                      image->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Texture::bind() {
    glBindTexture(GL_TEXTURE_2D, id);
    glEnable(GL_TEXTURE_2D);
}

namespace {

void colour(int r, int g, int b, int a) {
    glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
               static_cast<GLubyte>(a));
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
        const float xy[8] = {0, 0, q.w, 0, q.w, q.h, 0, q.h};
        const float uv[8] = {q.u0, q.v0, q.u1, q.v0, q.u1, q.v1, q.u0, q.v1};
        batch::polygon(t->id, m, 4, xy, uv, batch::colour(r, g, b, a));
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
        glLineWidth(static_cast<float>(lineWidth));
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

namespace {
// The mode last set; -1 is OpenGL's start-up state (blending on, factors one
// and zero). The batched path skips a call that changes nothing, as every
// pooled object selects its mode before it draws.
int currentBlend = -1;
}  // namespace

void Tarn_setBlend(int mode) {
    if (mode < BLEND_NONE || mode > BLEND_EXCLUSION) return;  // unknown modes change nothing
    if (!tarn_sdl::batch::immediate()) {
        if (mode == currentBlend) return;
        tarn_sdl::batch::flush();
    }
    currentBlend = mode;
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
}
}  // namespace tarn_sdl

void Tarn_setScreenOffset(int x, int y) {
    state().screenOffsetX = x;
    state().screenOffsetY = y;
}
