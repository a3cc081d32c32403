// SPDX-License-Identifier: MIT
// Geometry of the draw calls, shared by both backends: where a texture quad
// lands and which part of the image it shows, the transparency rule of a
// mask, the rectangle, triangle and circle outlines.
#pragma once

#include <cstdint>

#include "platform/tarn2.h"

namespace tarn {

// A texture quad before the screen offset: the top-left corner, the drawn
// size, the source rectangle after the "0 means whole image" rule and the
// texture coordinates.
struct TextureQuad {
    float x, y;  // top-left corner of the unrotated quad
    float w, h;  // drawn size (source size times scale)
    int srcX, srcY, srcW, srcH;
    float u0, v0, u1, v1;  // image row 0 is v = 0
    bool rotated;          // an angle of 0 (or -0) does not rotate
};

TextureQuad textureQuad(int imageWidth, int imageHeight, float x, float y, int srcX, int srcY,
                        int srcW, int srcH, float scaleX, float scaleY, float angle, bool centre);

enum class MaskForm { Plain, Colour, Pixel };
// Raises "Tarn_loadTexture: Invalid parameter 'mask'" for an unknown form.
MaskForm maskForm(const TarnMask& mask);
// The 32-bit pixel value, in the loaded surface's memory order, that the
// colour form makes transparent (alpha included).
uint32_t maskColourKey(const TarnMask& mask);
// The pixel form reads a pixel only when it lies inside the image.
bool maskPixelInside(const TarnMask& mask, int imageWidth, int imageHeight);

// A rectangle: w or h of 0 covers the whole screen; the rotation pivot uses
// integer halves rounded toward zero.
struct RectGeometry {
    int x, y, w, h;
    int halfW, halfH;          // w / 2, h / 2
    int backHalfW, backHalfH;  // (-w) / 2, (-h) / 2
    bool rotated;
};
RectGeometry rectGeometry(int x, int y, int w, int h, float angle, int screenWidth,
                          int screenHeight);

// The triangle's three vertices relative to its centre, pointing up.
// Nothing is drawn below size 1.
bool triangleVisible(float size);
void triangleVertices(float size, float out[6]);

// The circle polygon: t = 0, 0.3, 0.6, ... while t < 6.284271, accumulated
// in single precision.
constexpr int kCirclePoints = 21;
bool circleVisible(float radius);
// Unit-circle angle of point i (0 .. kCirclePoints - 1).
float circleAngle(int i);

}  // namespace tarn
