// SPDX-License-Identifier: MIT
// The sprite batch of the SDL backend. With a software OpenGL every
// glBegin/glEnd between two matrix changes is a draw call of its own and
// costs microseconds, so the draw calls collect their vertices here instead,
// already transformed, and one glDrawArrays draws a whole run of them.
//
// Every pixel must stay what the immediate path draws, so the CPU repeats
// OpenGL's own float arithmetic: the matrix of each draw is built with the
// operations glTranslatef and glRotatef perform, in the same order, each
// vertex goes through it as the vertex stage would, and the batch is drawn
// with an identity model-view matrix. Polygons are cut into triangles the
// way the driver cuts a GL_POLYGON, so each triangle gets the same three
// vertices in the same order and is rasterised and textured identically.
#pragma once

#include <GL/gl.h>

namespace tarn_sdl {

// The x and y rows of the model-view matrix (column-major names: m0 m4 m12
// is the x row, m1 m5 m13 the y row). The z column of these rows stays 0
// and the w row is (0, 0, 0, 1) in every matrix the backend builds, so
// their terms add nothing.
struct Xform {
    float m0, m1, m4, m5, m12, m13;

    // glTranslatef(x, y, 0).
    void translate(float x, float y);
    // glRotatef(angle, 0, 0, -1): counterclockwise on the y-down screen.
    void rotate(float angle);
    // The vertex stage: clip coordinates of (x, y, 0, 1).
    void apply(float x, float y, float& outX, float& outY) const;
};

struct BatchVertex {
    float x, y;        // clip coordinates
    float u, v;        // texture coordinates
    float r, g, b, a;  // the colour as glColor4ub stores it
};

struct BatchColour {
    float r, g, b, a;
};

namespace batch {

// After the context exists and the projection is set: keeps the model-view
// matrix as the immediate path's base, reads OpenGL's byte-to-float colour
// conversion and sets up the vertex arrays.
void init();
// Forgets pending vertices (the context is going away).
void shutdown();

bool immediate();
// Counts a draw of the immediate path (one glBegin/glEnd).
void countImmediate(int vertices);

// The base matrix moved by the screen offset: where every draw call starts.
Xform screenXform(int offsetX, int offsetY);
BatchColour colour(int r, int g, int b, int a);
// The colour is opaque white (each int taken as a byte, as colour does):
// the texels are drawn as they are (polygon's white).
bool opaqueWhite(int r, int g, int b, int a);

// A convex polygon of n points (n <= 32), filled, textured with texture
// (0: untextured); uv may be null without a texture. xy and uv are the
// points before the matrix, in the order the immediate path sends them.
// A polygon wholly outside the clip square draws nothing and is dropped.
// opaque: every pixel it covers gets a value that does not depend on what
// was there (no blending, or alpha blending of opaque texels at full
// alpha); when such a polygon is the first draw after a clear and covers
// the whole window, the clear is left out and the polygon drawn unblended.
// white: the colour is opaque white, so each texel is drawn as it is (a
// texel times 1 is the texel); the rasteriser is then told to skip the
// multiplication, which saves it work on every pixel.
void polygon(GLuint texture, const Xform& m, int n, const float* xy, const float* uv,
             const BatchColour& c, bool opaque = false, bool white = false);
// The outline of the same polygon as a closed loop of lines of lineWidth.
void lineLoop(const Xform& m, int lineWidth, int n, const float* xy, const BatchColour& c);

// Draws the pending vertices.
void flush();
// Textured fragments of alpha 0 are discarded (the alpha test) while on:
// for the blend modes where such a fragment leaves the pixel as it was,
// so that the rasteriser skips blending and writing them.
void discardClearFragments(bool on);
// The viewport's size as of the last clear.
int viewWidth();
int viewHeight();
// Clears the screen; with the batch, only when the frame's first draw
// does not cover it anyway (decided at that draw, or at finish).
void clear();
// Draws the pending vertices and a clear still pending: before the frame
// is shown or read back.
void finish();
// Finishes the frame and waits until the rasteriser is done with it; the
// buffer swap waits for showNow (or any drawing that comes first), so
// that frames are shown at the cadence of the frame wait rather than
// whenever the rasteriser happens to finish.
void present();
void showNow();

}  // namespace batch

// Tarn_setBlend's memory of the mode set last, forgotten with the context.
void resetBlendState();

}  // namespace tarn_sdl
