// SPDX-License-Identifier: MIT
#include "game/effects/message.h"

#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace {

// Runs one small figure with a caption plate through a single showing at a time. A show call or
// chatter() picks the kind, puts the figure at its start and sets the timer to 60; update() counts
// that timer down, moves the figure by it and finally returns the kind to NONE, the idle state.
// draw() only reads this state and builds the picture from fixed texture cells. A show call
// replaces a running showing, while chatter() gives way to one.
void drawCell(float x, float y, int srcX, int srcY, int w, int h, float rotation) {
    Tarn_drawTexture("tama", x, y, srcX, srcY, w, h, 1, 1, rotation, 255, 255, 255, 255);
}

float turnOf(int turn) {
    return static_cast<float>(turn % 360);
}

}  // namespace

Message::Message() : x(0), y(0), vx(0), vy(0), timer(0), kind(NONE), value(0), special(0) {}

void Message::reset() {
    timer = 0;
    kind = NONE;
}

// Every showing starts just off the lower left corner and slides in
// diagonally.
void Message::startShowing() {
    // The timer is the whole schedule: it goes from 59 to 45 sliding in (60 pixels, so x ends at
    // -4), from 44 to 12 at rest and from 11 to 0 sliding out.
    timer = 60;
    x = -64;
    y = static_cast<float>(GH::HEIGHT);
    vx = 4;
    vy = -4;
}

void Message::showChain(int n) {
    value = n;
    kind = CHAIN;
    startShowing();
    special = 0;
    // The random draw is made only from 32 upwards, because && stops early, so smaller chains
    // leave the random sequence untouched.
    if (n >= 32 && Tarn_random(0, 3) == 0) special = 1;
}

void Message::showCount(int n) {
    value = n;
    kind = COUNT;
    startShowing();
    special = 0;
    if (n >= 100 && Tarn_random(0, 3) == 0) special = 1;
}

void Message::chatter() {
    if (kind != NONE) return;
    startShowing();
    kind = CHAT1 + Tarn_random(0, 6);
}

void Message::update() {
    if (kind == NONE) {
        if (Tarn_random(0, 6000) == 0) chatter();
        return;
    }
    timer -= 1;
    if (timer > 44) {  // 15 frames sliding in
        x += vx;
        y += vy;
    }
    if (timer < 12) {  // 12 frames sliding out at twice the speed
        x -= 2 * vx;
        y -= 2 * vy;
    }
    if (timer < 1) kind = NONE;
}

void Message::draw() {
    if (kind == NONE) return;
    Tarn_setBlend(BLEND_ALPHA);
    const float plateY = y - 48;
    switch (kind) {
        case CHAIN:
        case COUNT: {
            // A chain of 20 gets the big face but can never be special, since that needs 32.
            const int bigFrom = kind == CHAIN ? 16 : 100;
            if (value >= bigFrom) {
                drawBigFace(x, y);
            } else {
                drawFace(x, y);
            }
            if (special == 1) {
                drawPlateSpecial(x, plateY);
            } else {
                drawPlateNumber(x, plateY);
                // The number is drawn after the plate so that it lies on top of it, about ten
                // pixels below the plate's own y.
                const int tx = Tarn_truncInt(x) + 30;
                const int ty = Tarn_truncInt(y) - 38;
                if (kind == CHAIN) {
                    Tarn_drawTextf(tx, ty, 0.7f, 255, 255, 255, 255, "x%d", value);
                } else {
                    Tarn_drawTextf(tx, ty, 0.7f, 160, 255, 160, 255, "%d", value);
                }
            }
            break;
        }
        case CHAT1:
            drawFace(x, y);
            drawPlateChat1(x, plateY);
            break;
        case CHAT2:
            drawFace(x, y);
            drawPlateChat2(x, plateY);
            break;
        case ICON1:
            drawFace(x, y);
            // The timer drives the spin: 59 gives 354 degrees and each frame takes off 6, which
            // makes one full turn per showing.
            drawIcon1(x + 64, y, timer * 6);
            break;
        case ICON1 + 1:
            drawFace(x, y);
            drawIcon2(x + 64, y, timer * 6);
            break;
        case ICON1 + 2:
            drawFace(x, y);
            drawIcon3(x + 64, y, timer * 6);
            break;
        case ICON4:
            drawFace(x, y);
            drawIcon4(x + 64, y, timer * 6);
            break;
        // A kind without a case draws nothing, but its timer still runs down as usual.
        default:
            break;
    }
}

void Message::drawPlateSpecial(float px, float py) {
    drawCell(px, py, 128, 64, 128, 64, 0);
}
void Message::drawPlateChat1(float px, float py) {
    drawCell(px, py, 0, 64, 128, 64, 0);
}
void Message::drawPlateChat2(float px, float py) {
    drawCell(px, py, 0, 128, 128, 64, 0);
}
void Message::drawPlateNumber(float px, float py) {
    drawCell(px, py, 128, 0, 128, 64, 0);
}
void Message::drawFace(float px, float py) {
    drawCell(px, py, 192, 192, 64, 64, 0);
}
void Message::drawBigFace(float px, float py) {
    drawCell(px, py, 128, 128, 128, 128, 0);
}
void Message::drawIcon1(float px, float py, int turn) {
    drawCell(px, py, 64, 0, 64, 64, turnOf(turn));
}
void Message::drawIcon2(float px, float py, int turn) {
    drawCell(px, py, 0, 192, 64, 64, turnOf(turn));
}
void Message::drawIcon3(float px, float py, int turn) {
    drawCell(px, py, 0, 0, 64, 64, turnOf(turn));
}
void Message::drawIcon4(float px, float py, int turn) {
    drawCell(px, py, 128, 192, 64, 64, turnOf(turn));
}
