// SPDX-License-Identifier: MIT
#include "game/world/token.h"

#include <cstdio>
#include <limits>

#include "platform/tarn2.h"
#include "settings/sysinfo.h"

// Until init() gives real values the NaNs make each comparison in the hit and screen tests false,
// so an unplaced token neither hits anything nor counts as off the screen.
Token::Token()
    : x(std::numeric_limits<float>::quiet_NaN()),
      y(std::numeric_limits<float>::quiet_NaN()),
      prevX(std::numeric_limits<float>::quiet_NaN()),
      prevY(std::numeric_limits<float>::quiet_NaN()),
      prev2X(std::numeric_limits<float>::quiet_NaN()),
      prev2Y(std::numeric_limits<float>::quiet_NaN()),
      vx(std::numeric_limits<float>::quiet_NaN()),
      vy(std::numeric_limits<float>::quiet_NaN()),
      ax(std::numeric_limits<float>::quiet_NaN()),
      ay(std::numeric_limits<float>::quiet_NaN()),
      exists(false),
      width(std::numeric_limits<float>::quiet_NaN()),
      height(std::numeric_limits<float>::quiet_NaN()),
      hitWidth(std::numeric_limits<float>::quiet_NaN()),
      hitHeight(std::numeric_limits<float>::quiet_NaN()),
      angle(0) {}

// The whole position history starts at the new point, so a reused slot shows no jump from its
// former place. The angle is not set here and keeps its earlier value.
void Token::init(float x, float y, float width, float height, float hitWidth, float hitHeight,
                 float vx, float vy, float ax, float ay) {
    this->x = prevX = prev2X = x;
    this->y = prevY = prev2Y = y;
    this->width = width;
    this->height = height;
    this->hitWidth = hitWidth;
    this->hitHeight = hitHeight;
    this->vx = vx;
    this->vy = vy;
    this->ax = ax;
    this->ay = ay;
    exists = true;
}

// The history shifts oldest first; storing x in prevX before prevX is saved would lose a step.
void Token::move() {
    prev2X = prevX;
    prev2Y = prevY;
    prevX = x;
    prevY = y;
    // The new velocity already counts in this step.
    vx += ax;
    // With vy = 2 and ay = 1 the first step moves y by 3, not 2.
    vy += ay;
    x += vx;
    y += vy;
}

// Here x and y are the top-left corner and the edges count as inside, unlike the box tests, which
// take them as the centre.
bool Token::isInside(int px, int py) const {
    return x <= px && px <= x + width && y <= py && py <= y + height;
}

namespace {

// The extents reach out to both sides of the centre: two boxes with w = 10 overlap while their
// centres are less than 20 apart in x, and at exactly 20 they only touch, which is no hit.
bool boxesOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
    return x1 - w1 < x2 + w2 && x1 + w1 > x2 - w2 && y1 - h1 < y2 + h2 && y1 + h1 > y2 - h2;
}

}  // namespace

bool Token::isHitBox(const Token& other) const {
    return boxesOverlap(x, y, width, height, other.x, other.y, other.width, other.height);
}

bool Token::isHitBox2(const Token& other) const {
    return boxesOverlap(x, y, hitWidth, hitHeight, other.x, other.y, other.hitWidth,
                        other.hitHeight);
}

// The token must be more than half its size past an edge: with width 32 it is out below x = -16 or
// above GH::WIDTH + 16.
bool Token::isOutOfScreen() const {
    return x < -width / 2 || x - width / 2 > GH::WIDTH || y < -height / 2 ||
           y - height / 2 > GH::HEIGHT;
}

// The margin is the full size here, so a token stays in play longer than by isOutOfScreen().
bool Token::isOutOfScreen2() const {
    return x < -width || x - width > GH::WIDTH || y < -height || y - height > GH::HEIGHT;
}

void Token::print() const {
    std::printf("(x,y)=(%f,%f)\n", x, y);
}

// The size is truncated before it is halved, so a width of 15 becomes a half of 7 and a box 14
// wide.
void Token::debugDraw(int r, int g, int b) const {
    Tarn_drawRectCenter(Tarn_truncInt(x), Tarn_truncInt(y), Tarn_truncInt(width) / 2,
                        Tarn_truncInt(height) / 2, 0, static_cast<float>(Tarn_truncInt(angle)), r,
                        g, b, 255);
}
