// SPDX-License-Identifier: MIT
#include "platform/tarn_geometry.h"

#include <array>

namespace tarn {

TextureQuad textureQuad(int imageWidth, int imageHeight, float x, float y, int srcX, int srcY,
                        int srcW, int srcH, float scaleX, float scaleY, float angle, bool centre) {
    TextureQuad q{};
    // A zero width or height selects the whole image; the source corner is
    // kept as given.
    if (srcW == 0 || srcH == 0) {
        // One zero is enough to replace both sizes: srcW 0 with srcH 16 on a 64 by 32 image
        // selects 64 by 32.
        srcW = imageWidth;
        srcH = imageHeight;
    }
    q.srcX = srcX;
    q.srcY = srcY;
    q.srcW = srcW;
    q.srcH = srcH;
    q.w = static_cast<float>(srcW) * scaleX;
    q.h = static_cast<float>(srcH) * scaleY;
    // The size is already scaled here, so a centred quad shifts by half of what is drawn: 32
    // pixels at scale 2 draw 64 wide, and x 100 becomes 68.
    q.x = centre ? x - q.w / 2 : x;
    q.y = centre ? y - q.h / 2 : y;
    // An image of size 0 cannot come from a BMP; guard the division anyway.
    float iw = imageWidth > 0 ? static_cast<float>(imageWidth) : 1.0f;
    float ih = imageHeight > 0 ? static_cast<float>(imageHeight) : 1.0f;
    q.u0 = static_cast<float>(srcX) / iw;
    q.v0 = static_cast<float>(srcY) / ih;
    // The far edge is the near edge plus the source's share of the image: srcX 16 and srcW 32 of
    // 64 give u0 0.25 and u1 0.75. Scale plays no part.
    q.u1 = q.u0 + static_cast<float>(srcW) / iw;
    q.v1 = q.v0 + static_cast<float>(srcH) / ih;
    q.rotated = angle != 0.0f;
    return q;
}

MaskForm maskForm(const TarnMask& mask) {
    // c0 does two jobs: from 0 up it is a colour component, below 0 it selects the form. In the
    // pixel form c1 and c2 are then a position, as maskPixelInside reads them.
    if (mask.c0 >= 0) return MaskForm::Colour;
    if (mask.c0 == -1) return MaskForm::Plain;
    if (mask.c0 == -2) return MaskForm::Pixel;
    throw TarnError("Tarn_loadTexture: Invalid parameter 'mask'");
}

uint32_t maskColourKey(const TarnMask& mask) {
    // Components 255, 128, 0 give 0xFFFF8000. Nothing trims them to 8 bits before the shifts, so a
    // larger one would spill into its neighbour.
    uint32_t c = (static_cast<uint32_t>(mask.c0) << 16) | (static_cast<uint32_t>(mask.c1) << 8) |
                 static_cast<uint32_t>(mask.c2);
    return c | 0xFF000000u;
}

bool maskPixelInside(const TarnMask& mask, int imageWidth, int imageHeight) {
    return mask.c1 >= 0 && mask.c1 < imageWidth && mask.c2 >= 0 && mask.c2 < imageHeight;
}

RectGeometry rectGeometry(int x, int y, int w, int h, float angle, int screenWidth,
                          int screenHeight) {
    RectGeometry g{};
    if (w == 0 || h == 0) {
        w = screenWidth;
        h = screenHeight;
    }
    g.x = x;
    g.y = y;
    g.w = w;
    g.h = h;
    g.halfW = w / 2;
    g.halfH = h / 2;
    // Integer division drops the fraction on both sides: w 5 gives halves 2 and -2, not -3.
    g.backHalfW = (-w) / 2;
    g.backHalfH = (-h) / 2;
    g.rotated = angle != 0.0f;
    return g;
}

bool triangleVisible(float size) {
    return size >= 1.0f;
}

void triangleVertices(float size, float out[6]) {
    // 1.713 rather than the square root of 3: the game's triangles are a
    // little wider than equilateral.
    float half = size * 1.713f / 2;
    // y grows downward, so the tip is the negative one. Size 10 gives (0, -10), (-8.565, 5) and
    // (8.565, 5).
    out[0] = 0;
    out[1] = -size;
    out[2] = -half;
    out[3] = size / 2;
    out[4] = half;
    out[5] = size / 2;
}

bool circleVisible(float radius) {
    return radius > 0.0f;
}

namespace {
std::array<float, kCirclePoints> makeCircleAngles() {
    std::array<float, kCirclePoints> a{};
    float t = 0.0f;
    int i = 0;
    // Steps of 0.3 reach about 6.0 at the 21st point and the next would pass the limit. The index
    // test keeps the writes inside the array however the sum rounds.
    while (t < 6.284271f && i < kCirclePoints) {
        a[static_cast<size_t>(i++)] = t;
        t += 0.3f;
    }
    return a;
}
}  // namespace

float circleAngle(int i) {
    // The table is built once, on the first call. The index is not checked, so callers must stay
    // within 0 to kCirclePoints - 1.
    static const std::array<float, kCirclePoints> angles = makeCircleAngles();
    return angles[static_cast<size_t>(i)];
}

}  // namespace tarn
