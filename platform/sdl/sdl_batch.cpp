// SPDX-License-Identifier: MIT
// The sprite batch: OpenGL's matrix and vertex arithmetic repeated on the
// CPU, a fixed vertex array and the flush rules.
//
// The float expressions below are written in the order OpenGL evaluates
// them and must not be contracted into fused multiply-adds (ISO C++ mode
// and the baseline x86-64 target keep them apart).
#include "platform/sdl/sdl_batch.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

#include "platform/sdl/sdl_hooks.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_state.h"

namespace tarn_sdl {

void Xform::translate(float x, float y) {
    // m[12] = m[0] * x + m[4] * y + m[8] * z + m[12], with z = 0 and m[8] = 0.
    m12 = m0 * x + m4 * y + m12;
    m13 = m1 * x + m5 * y + m13;
}

void Xform::rotate(float angle) {
    // The rotation about -z: c on the diagonal, s above and -s below it,
    // from the float sine and cosine of the angle converted in double
    // precision; then the current matrix times the rotation.
    const float s = sinf(static_cast<float>(angle * M_PI / 180.0));
    const float c = cosf(static_cast<float>(angle * M_PI / 180.0));
    const float n0 = m0 * c + m4 * -s;
    const float n4 = m0 * s + m4 * c;
    const float n1 = m1 * c + m5 * -s;
    const float n5 = m1 * s + m5 * c;
    m0 = n0;
    m4 = n4;
    m1 = n1;
    m5 = n5;
}

void Xform::apply(float x, float y, float& outX, float& outY) const {
    outX = m0 * x + m4 * y + m12;
    outY = m1 * x + m5 * y + m13;
}

namespace {

// Enough for the longest runs of one texture (the background's 480 rows are
// 2880 vertices); a full array is simply drawn and refilled.
constexpr int kMaxVertices = 24576;
constexpr int kMaxPolygon = 32;

enum class Primitive { None, Triangles, Lines };

struct Batch {
    BatchVertex vertices[kMaxVertices];
    int count = 0;
    Primitive primitive = Primitive::None;
    GLuint texture = 0;
    int lineWidth = 0;
    bool unblended = false;
    bool white = false;
    bool alphaTest = false;
    bool clearPending = false;
    bool swapPending = false;
    GLint viewport[4] = {0, 0, 1, 1};

    bool immediate = false;
    bool ready = false;
    GLfloat base[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float colourTable[256] = {};

    long drawCalls = 0;
    long drawnVertices = 0;
    double filled = 0;
};

Batch& theBatch() {
    static Batch b;
    return b;
}

void enableArrays(Batch& b) {
    glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), &b.vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &b.vertices[0].u);
    glColorPointer(4, GL_FLOAT, sizeof(BatchVertex), &b.vertices[0].r);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // The vertices are in clip coordinates already.
    glLoadIdentity();
}

void disableArrays(Batch& b) {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glLoadMatrixf(b.base);
}

// Room for n vertices of one kind; flushes when the kind changes or the
// array is full.
BatchVertex* reserve(Primitive primitive, GLuint texture, int lineWidth, int n,
                     bool unblended = false, bool white = false) {
    Batch& b = theBatch();
    if (b.count > 0 &&
        (b.primitive != primitive || b.texture != texture || b.unblended != unblended ||
         b.white != white || (primitive == Primitive::Lines && b.lineWidth != lineWidth))) {
        batch::flush();
    }
    if (b.count + n > kMaxVertices) batch::flush();
    b.primitive = primitive;
    b.texture = texture;
    b.lineWidth = lineWidth;
    b.unblended = unblended;
    b.white = white;
    BatchVertex* out = &b.vertices[b.count];
    b.count += n;
    return out;
}

// Nothing of the polygon can reach a pixel: all of it beyond one side of
// the clip square, where OpenGL clips everything away.
bool outsideClip(const BatchVertex* p, int n) {
    bool left = true, right = true, below = true, above = true;
    for (int i = 0; i < n; ++i) {
        left = left && p[i].x < -1.0f;
        right = right && p[i].x > 1.0f;
        below = below && p[i].y < -1.0f;
        above = above && p[i].y > 1.0f;
    }
    return left || right || below || above;
}

// The axis-aligned quad p covers every pixel centre of what is drawn into:
// the viewport is the whole window or picture buffer (a letterboxed picture
// leaves borders only a clear reaches) and the quad reaches a quarter pixel
// past each edge of the viewport.
bool coversWindow(const BatchVertex* p, int n) {
    if (n != 4) return false;
    const bool aligned =
        (p[0].x == p[3].x && p[1].x == p[2].x && p[0].y == p[1].y && p[2].y == p[3].y) ||
        (p[0].y == p[3].y && p[1].y == p[2].y && p[0].x == p[1].x && p[2].x == p[3].x);
    if (!aligned) return false;
    const GLint* view = theBatch().viewport;
    if (view[0] != 0 || view[1] != 0 || view[2] != picture::targetWidth() ||
        view[3] != picture::targetHeight())
        return false;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, p[i].x);
        x1 = std::fmax(x1, p[i].x);
        y0 = std::fmin(y0, p[i].y);
        y1 = std::fmax(y1, p[i].y);
    }
    const float mx = 0.5f / static_cast<float>(view[2]);
    const float my = 0.5f / static_cast<float>(view[3]);
    return x0 <= -1.0f + mx && x1 >= 1.0f - mx && y0 <= -1.0f + my && y1 >= 1.0f - my;
}

void clearNow() {
    theBatch().clearPending = false;
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

namespace batch {

void discardClearFragments(bool on) {
    flush();
    theBatch().alphaTest = on;
}

int viewWidth() {
    return theBatch().viewport[2];
}
int viewHeight() {
    return theBatch().viewport[3];
}

void clear() {
    Batch& b = theBatch();
    showNow();
    flush();
    glGetIntegerv(GL_VIEWPORT, b.viewport);
    if (b.immediate || !b.ready) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    b.clearPending = true;
}

void finish() {
    flush();
    if (theBatch().clearPending) clearNow();
}

void present() {
    finish();
    picture::toWindow();
    glFinish();
    theBatch().swapPending = true;
}

void showNow() {
    Batch& b = theBatch();
    if (!b.swapPending) return;
    b.swapPending = false;
    SDL_GL_SwapBuffers();
}

void init() {
    Batch& b = theBatch();
    glGetFloatv(GL_MODELVIEW_MATRIX, b.base);
    // glColor4ub stores each byte as a float through a table of its own;
    // the colour array must carry exactly those floats.
    for (int i = 0; i < 256; ++i) {
#ifdef __EMSCRIPTEN__
        // The browser's GL emulation cannot be asked; it divides by 255.
        b.colourTable[i] = static_cast<float>(i / 255.0);
#else
        glColor4ub(static_cast<GLubyte>(i), 0, 0, 255);
        GLfloat current[4];
        glGetFloatv(GL_CURRENT_COLOR, current);
        b.colourTable[i] = current[0];
#endif
    }
    glColor4f(1, 1, 1, 1);
    b.count = 0;
    b.primitive = Primitive::None;
    glGetIntegerv(GL_VIEWPORT, b.viewport);
    glAlphaFunc(GL_GREATER, 0);
    b.alphaTest = false;
    b.ready = true;
    if (!b.immediate) enableArrays(b);
}

void shutdown() {
    Batch& b = theBatch();
    b.count = 0;
    b.clearPending = false;
    b.swapPending = false;
    b.ready = false;
}

bool immediate() {
    return theBatch().immediate;
}

void countImmediate(int vertices) {
    Batch& b = theBatch();
    b.drawCalls += 1;
    b.drawnVertices += vertices;
}

Xform screenXform(int offsetX, int offsetY) {
    const Batch& b = theBatch();
    Xform m{b.base[0], b.base[1], b.base[4], b.base[5], b.base[12], b.base[13]};
    m.translate(static_cast<float>(offsetX), static_cast<float>(offsetY));
    return m;
}

BatchColour colour(int r, int g, int b, int a) {
    const float* t = theBatch().colourTable;
    // Like glColor4ub: each int is taken as an unsigned byte.
    return BatchColour{t[static_cast<GLubyte>(r)], t[static_cast<GLubyte>(g)],
                       t[static_cast<GLubyte>(b)], t[static_cast<GLubyte>(a)]};
}

bool opaqueWhite(int r, int g, int b, int a) {
    return (r & g & b & a & 0xFF) == 0xFF;
}

void polygon(GLuint texture, const Xform& m, int n, const float* xy, const float* uv,
             const BatchColour& c, bool opaque, bool white) {
    if (n < 3 || n > kMaxPolygon) return;
    BatchVertex points[kMaxPolygon];
    for (int i = 0; i < n; ++i) {
        BatchVertex& p = points[i];
        m.apply(xy[2 * i], xy[2 * i + 1], p.x, p.y);
        p.u = uv != nullptr ? uv[2 * i] : 0.0f;
        p.v = uv != nullptr ? uv[2 * i + 1] : 0.0f;
        p.r = c.r;
        p.g = c.g;
        p.b = c.b;
        p.a = c.a;
    }
    if (outsideClip(points, n)) return;
    bool unblended = false;
    if (theBatch().clearPending) {
        if (opaque && coversWindow(points, n)) {
            theBatch().clearPending = false;
            unblended = true;
        } else {
            clearNow();
        }
    }
    double twiceArea = 0;
    for (int i = 0; i < n; ++i) {
        const BatchVertex& a = points[i];
        const BatchVertex& z = points[(i + 1) % n];
        twiceArea += static_cast<double>(a.x) * z.y - static_cast<double>(z.x) * a.y;
    }
    theBatch().filled += std::fabs(twiceArea) / 8 * theBatch().viewport[2] * theBatch().viewport[3];
    // The driver draws a polygon as the fan of triangles (i + 1, i + 2, 0).
#ifdef __EMSCRIPTEN__
    white = false;  // the browser's GL emulation keeps to the one texture mode
#endif
    BatchVertex* out =
        reserve(Primitive::Triangles, texture, 0, 3 * (n - 2), unblended, white && texture != 0);
    for (int i = 0; i + 2 < n; ++i) {
        *out++ = points[i + 1];
        *out++ = points[i + 2];
        *out++ = points[0];
    }
}

void lineLoop(const Xform& m, int lineWidth, int n, const float* xy, const BatchColour& c) {
    if (n < 2 || n > kMaxPolygon) return;
    BatchVertex points[kMaxPolygon];
    for (int i = 0; i < n; ++i) {
        BatchVertex& p = points[i];
        m.apply(xy[2 * i], xy[2 * i + 1], p.x, p.y);
        p.u = p.v = 0.0f;
        p.r = c.r;
        p.g = c.g;
        p.b = c.b;
        p.a = c.a;
    }
    if (theBatch().clearPending) clearNow();
    // A loop is its n segments, each rasterised on its own either way.
    BatchVertex* out = reserve(Primitive::Lines, 0, lineWidth, 2 * n);
    for (int i = 0; i < n; ++i) {
        *out++ = points[i];
        *out++ = points[(i + 1) % n];
    }
}

void flush() {
    Batch& b = theBatch();
    if (b.count == 0) return;
    showNow();  // the finished frame first: this draws into its buffer
    if (!b.ready) {
        b.count = 0;
        return;
    }
    if (b.texture != 0) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (b.primitive == Primitive::Lines) glLineWidth(windowLineWidth(b.lineWidth));
    // Blending that cannot change a byte, left out (see polygon).
    const bool blending = b.unblended && glIsEnabled(GL_BLEND);
    if (blending) glDisable(GL_BLEND);
    const bool test = b.alphaTest && b.texture != 0 && !b.unblended;
    if (test) glEnable(GL_ALPHA_TEST);
    if (b.white) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDrawArrays(b.primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES, 0, b.count);
    if (b.white) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (test) glDisable(GL_ALPHA_TEST);
    if (blending) glEnable(GL_BLEND);
    // Like every immediate draw, leave texturing off.
    if (b.texture != 0) glDisable(GL_TEXTURE_2D);
    b.drawCalls += 1;
    b.drawnVertices += b.count;
    b.count = 0;
}

}  // namespace batch

void setImmediateDrawing(bool on) {
    Batch& b = theBatch();
    if (b.immediate == on) return;
    batch::finish();
    b.immediate = on;
    if (!b.ready) return;
    if (on) {
        disableArrays(b);
    } else {
        enableArrays(b);
    }
}

bool isImmediateDrawing() {
    return theBatch().immediate;
}

long drawCallCount() {
    return theBatch().drawCalls;
}

double filledPixelCount() {
    return theBatch().filled;
}

long drawnVertexCount() {
    return theBatch().drawnVertices;
}

void flushDrawing() {
    batch::showNow();
    batch::finish();
}

}  // namespace tarn_sdl
