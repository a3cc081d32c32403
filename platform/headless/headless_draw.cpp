// SPDX-License-Identifier: MIT
// Headless textures, shapes and text: the same registry rules and geometry
// as the real backend, recorded instead of drawn.
#include <cstdarg>

#include "platform/headless/headless_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_geometry.h"
#include "platform/tarn_text.h"

using headless::DrawCall;
using headless::DrawKind;
using headless::detail::state;

namespace {

// Answers the drawing interface without a screen. Loading reads the size of a BMP into the texture
// registry of the shared state, and a draw call computes its geometry, packs it into a DrawCall
// and hands that to record. Blend mode and screen offset live in the same state and are copied
// into a call when it is made, so changing them affects later draws only. A texture must be
// registered under its key before it is drawn or disposed of by that key; otherwise those calls
// throw TarnError.
constexpr const char* kFontFile = "resource/font/font.bmp";

// Colour values are stored as passed, without clamping. A glyph of -1 marks a call that is not
// text; Tarn_drawText overwrites it.
DrawCall baseCall(DrawKind kind, int r, int g, int b, int a) {
    DrawCall c{};
    c.kind = kind;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    c.blend = state().blend;
    c.glyph = -1;
    return c;
}

// Both texture entry points end here and differ only in centre. The lookup comes first, so an
// unknown key throws before anything is recorded.
void drawTextureQuad(const std::string& key, float x, float y, int srcX, int srcY, int srcW,
                     int srcH, float scaleX, float scaleY, float angle, int r, int g, int b, int a,
                     bool centre) {
    auto& textures = state().textures;
    auto it = textures.find(key);
    if (it == textures.end()) throw TarnError("Tarn_drawTexture: Has not exist key: " + key);
    tarn::TextureQuad q = tarn::textureQuad(it->second.width, it->second.height, x, y, srcX, srcY,
                                            srcW, srcH, scaleX, scaleY, angle, centre);
    DrawCall c = baseCall(DrawKind::Texture, r, g, b, a);
    // The string copy is made only while recording.
    if (state().recording) c.key = key;
    // The screen offset is added after the geometry is worked out, so it moves the quad without
    // influencing textureQuad.
    c.x = q.x + static_cast<float>(state().screenOffsetX);
    c.y = q.y + static_cast<float>(state().screenOffsetY);
    c.w = q.w;
    c.h = q.h;
    // The source rectangle comes from textureQuad's result, not straight from the arguments.
    c.srcX = q.srcX;
    c.srcY = q.srcY;
    c.srcW = q.srcW;
    c.srcH = q.srcH;
    c.angle = angle;
    headless::detail::record(c);
}

}  // namespace

namespace {
// Preloads and loads share this format, so their entries can be compared as text: a.bmp with mask
// 255, 0, 255 gives "image a.bmp 255 0 255".
std::string imageEntry(const std::string& fileName, TarnMask mask) {
    return "image " + fileName + " " + std::to_string(mask.c0) + " " + std::to_string(mask.c1) +
           " " + std::to_string(mask.c2);
}
}  // namespace

// Loading ahead only saves time: nothing here to hand over, only the name.
void Tarn_preloadTexture(const std::string& fileName, TarnMask mask) {
    state().preloads.push_back(imageEntry(fileName, mask));
}

namespace {
// What a load reads of the file, failing with the load's words.
headless::detail::TextureInfo readTexture(const std::string& fileName, TarnMask mask) {
    // Logged before the file is read, so a failed load leaves its entry too.
    state().loads.push_back(imageEntry(fileName, mask));
    tarn::maskForm(mask);
    headless::detail::TextureInfo info;
    std::string why;
    if (!headless::detail::readBmpSize(fileName, info.width, info.height, &why))
        throw TarnError("Tarn_Texture::loadBmp : not found file: " + fileName +
                        (why.empty() ? "" : ": " + why));
    info.fileName = fileName;
    return info;
}
}  // namespace

void Tarn_loadTexture(const std::string& key, const std::string& fileName, TarnMask mask) {
    auto& textures = state().textures;
    // Replacing a key disposes the old texture first, as the real backend does.
    auto old = textures.find(key);
    if (old != textures.end()) textures.erase(old);
    // The right side is evaluated first (C++17), so when readTexture throws, no empty entry is
    // created; the old texture is already gone and the key stays unregistered.
    textures[key] = readTexture(fileName, mask);
}

// Logs and fails exactly as a load does, but drops the result and leaves the registry alone.
void Tarn_checkTexture(const std::string& fileName, TarnMask mask) {
    readTexture(fileName, mask);
}

void Tarn_disposeTexture(const std::string& key) {
    auto& textures = state().textures;
    // An empty key means every texture, and succeeds even when none is loaded.
    if (key.empty()) {
        textures.clear();
        return;
    }
    auto it = textures.find(key);
    if (it == textures.end()) throw TarnError("Tarn_disposeTexture: Has exist key: " + key);
    textures.erase(it);
}

void Tarn_drawTexture(const std::string& key, float x, float y, int srcX, int srcY, int srcW,
                      int srcH, float scaleX, float scaleY, float angle, int r, int g, int b,
                      int a) {
    drawTextureQuad(key, x, y, srcX, srcY, srcW, srcH, scaleX, scaleY, angle, r, g, b, a, false);
}

void Tarn_drawTextureCenter(const std::string& key, float x, float y, int srcX, int srcY, int srcW,
                            int srcH, float scaleX, float scaleY, float angle, int r, int g, int b,
                            int a) {
    drawTextureQuad(key, x, y, srcX, srcY, srcW, srcH, scaleX, scaleY, angle, r, g, b, a, true);
}

void Tarn_drawRect(int x, int y, int w, int h, int lineWidth, float angle, int r, int g, int b,
                   int a) {
    tarn::RectGeometry geo =
        tarn::rectGeometry(x, y, w, h, angle, state().screenWidth, state().screenHeight);
    DrawCall c = baseCall(DrawKind::Rect, r, g, b, a);
    // The offset is added to the geometry's position before the conversion to float.
    c.x = static_cast<float>(geo.x + state().screenOffsetX);
    c.y = static_cast<float>(geo.y + state().screenOffsetY);
    c.w = static_cast<float>(geo.w);
    c.h = static_cast<float>(geo.h);
    c.angle = angle;
    c.lineWidth = lineWidth;
    headless::detail::record(c);
}

void Tarn_drawTriangle(float x, float y, float size, float angle, int lineWidth, int r, int g,
                       int b, int a) {
    // A triangle judged invisible leaves no record at all.
    if (!tarn::triangleVisible(size)) return;
    DrawCall c = baseCall(DrawKind::Triangle, r, g, b, a);
    c.x = x + static_cast<float>(state().screenOffsetX);
    c.y = y + static_cast<float>(state().screenOffsetY);
    c.w = c.h = size;
    c.angle = angle;
    c.lineWidth = lineWidth;
    headless::detail::record(c);
}

void Tarn_drawCircle(float x, float y, float radius, int lineWidth, int r, int g, int b, int a) {
    if (!tarn::circleVisible(radius)) return;
    DrawCall c = baseCall(DrawKind::Circle, r, g, b, a);
    c.x = x + static_cast<float>(state().screenOffsetX);
    c.y = y + static_cast<float>(state().screenOffsetY);
    // Both width and height hold the radius, not the diameter.
    c.w = c.h = radius;
    c.lineWidth = lineWidth;
    headless::detail::record(c);
}

void Tarn_setBlend(int mode) {
    // A mode outside the range is ignored and the previous one stays in force.
    if (mode >= BLEND_NONE && mode <= BLEND_EXCLUSION) state().blend = mode;
}

void Tarn_setScreenOffset(int x, int y) {
    state().screenOffsetX = x;
    state().screenOffsetY = y;
}

void Tarn_loadFont() {
    headless::detail::State& s = state();
    // Tests may run without the generated resource tree: fall back to the
    // sheet's nominal size of 16 x 6 cells.
    if (!headless::detail::readBmpSize(kFontFile, s.font.width, s.font.height)) {
        s.font.width = tarn::kFontColumns * tarn::kFontCellW;
        s.font.height = 6 * tarn::kFontCellH;
    }
    s.font.fileName = kFontFile;
    s.fontLoaded = true;
}

void Tarn_drawText(const char* text, int x, int y, float scale, int r, int g, int b, int a) {
    const headless::detail::State& s = state();
    float w = scale * tarn::kFontCellW;
    float h = scale * tarn::kFontCellH;
    // layoutText supplies the glyph index and x position; each callback becomes one DrawCall, all
    // sharing the same y and size.
    tarn::layoutText(text, x, scale, [&](int glyph, int gx) {
        DrawCall c = baseCall(DrawKind::Glyph, r, g, b, a);
        if (s.recording) c.key = "font";
        c.x = static_cast<float>(gx + s.screenOffsetX);
        c.y = static_cast<float>(y + s.screenOffsetY);
        c.w = w;
        c.h = h;
        // Glyphs are numbered row by row: with 16 columns, glyph 35 lies in column 3 (35 % 16) of
        // row 2 (35 / 16), counting from 0.
        c.srcX = (glyph % tarn::kFontColumns) * tarn::kFontCellW;
        c.srcY = (glyph / tarn::kFontColumns) * tarn::kFontCellH;
        c.srcW = tarn::kFontCellW;
        c.srcH = tarn::kFontCellH;
        c.glyph = glyph;
        headless::detail::record(c);
    });
}
