// SPDX-License-Identifier: MIT
#include "game/objects/back.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace {

// The whole picture centred on the fixed play-field centre.
void drawPicture(float rotation, int alpha) {
    Tarn_drawTextureCenter("back", 320, 240, 0, 0, GH::WIDTH, GH::HEIGHT, 1, 1, rotation, 255, 255,
                           255, alpha);
}

int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Whole degrees beyond float's exact integer range are folded into one turn
// first, so a huge timer still gives a sensible sine.
float wholeDegrees(int64_t a) {
    if (a >= (int64_t{1} << 24) || a <= -(int64_t{1} << 24)) a %= 360;
    return static_cast<float>(a);
}

}  // namespace

Back::Back() : timer(0), mode(STILL) {
    reset();
}

void Back::reset() {
    timer = 0;
    mode = STILL;
}

void Back::setMode(int newMode, int newTimer) {
    if (newMode < HIDDEN || newMode > JITTER) return;
    mode = newMode;
    timer = newTimer;
}

void Back::update() {
    switch (mode) {
        case HIDDEN:
        case WAVE:
        case JITTER:
            // Only exactly 0 ends the effect: a timer set to 0 or less counts
            // on (stopping at the bottom of the int range) until the next
            // setMode or reset.
            if (timer > INT_MIN) timer -= 1;
            if (timer == 0) mode = STILL;
            break;
        case TWIST:
            timer = static_cast<int>(static_cast<int64_t>(timer) * 97 / 100);
            if (timer < 1) mode = STILL;
            break;
        case DIM:
            if (timer > 0) timer -= 1;
            break;
        default:
            break;
    }
}

void Back::draw() {
    Tarn_setBlend(BLEND_ALPHA);
    const int w = GH::WIDTH;
    const int h = GH::HEIGHT;
    switch (mode) {
        case STILL:
            drawPicture(0, 255);
            break;
        case WAVE: {
            // t runs from 1 to 0 over the boss-death wave; with no wave length
            // set there is no sweep to follow and the rows stay in phase.
            const float t =
                GH::MAIN_SUICIDE_TIMER != 0
                    ? static_cast<float>(timer) / static_cast<float>(GH::MAIN_SUICIDE_TIMER)
                    : 0.0f;
            const int c = static_cast<int>(std::clamp<int64_t>(
                255 - Tarn_truncInt64(static_cast<double>(t * 128.0f)), 0, 255));
            for (int y = 0; y < h; y++) {
                int64_t a = int64_t{12} * timer +
                            Tarn_truncInt64(static_cast<double>(12.0f * static_cast<float>(y) * t));
                if (y % 2 == 0) a = -a;
                const int d = Tarn_truncInt(Tarn_sinDeg(wholeDegrees(a)) * 120.0f);
                Tarn_drawTexture("back", static_cast<float>(d), static_cast<float>(y), 0, y, w, 1,
                                 1, 1, 0, c, c, 255, 255);
            }
            break;
        }
        case TWIST: {
            const float turn = static_cast<float>(int64_t{4} * timer);
            drawPicture(-turn, 160);
            drawPicture(turn, 160);
            break;
        }
        case DIM:
            if (timer > 0) {
                drawPicture(0, clampToInt(std::min<int64_t>(int64_t{timer} + 128, 255)));
            } else {
                drawPicture(0, Tarn_random(0, 100) == 0 ? 192 : 128);
            }
            break;
        case JITTER: {
            const int lo = timer > INT_MIN ? -timer : INT_MAX;
            for (int y = 0; y < h; y++) {
                const int d = Tarn_random(lo, timer);
                Tarn_drawTexture("back", static_cast<float>(d), static_cast<float>(y), 0, y, w, 1,
                                 1, 1, 0, 255, 255, 255, 255);
            }
            break;
        }
        default:  // HIDDEN
            break;
    }
}
