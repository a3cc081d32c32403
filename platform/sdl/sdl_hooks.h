// SPDX-License-Identifier: MIT
// Entry points of the SDL backend for the pixel-comparison test and the
// benchmark only; the game never calls them and offers no switch for them.
#pragma once

namespace tarn_sdl {

// true: every draw call is drawn at once with its own matrix and
// glBegin/glEnd, the reference the batched path is compared with.
// false (the default): quads, triangles and lines are collected and drawn
// with vertex arrays. Pending vertices are drawn before the switch.
void setImmediateDrawing(bool on);
bool isImmediateDrawing();

// OpenGL draw calls issued since the start (one per glBegin/glEnd pair or
// glDrawArrays), and the vertices they carried.
long drawCallCount();
long drawnVertexCount();
// Pixels' worth of area of the batched polygons since the start (what the
// rasteriser is asked to fill; lines and the immediate path not counted).
double filledPixelCount();

// Images and sounds the loading ahead (sdl_preload.h) has handed over since
// the start, and how many steps of the opening wait's warm-up of the shader
// variants (sdl_core.cpp) were done.
long preloadedHandOvers();
int warmUpStepsDone();

// Moves what the immediate path draws: texture coordinates by a fraction of
// a texel and vertices by a fraction of a window pixel along each axis (all
// 0: as it always draws). The pixel test draws its reference so, to learn
// which values roundings alone can give each pixel.
void setReferenceNudge(float texelsX, float texelsY, float pixelsX, float pixelsY);

// Draws whatever the batch holds now, as a swap or a screenshot would
// (after showing a frame whose swap still waits).
void flushDrawing();

}  // namespace tarn_sdl
