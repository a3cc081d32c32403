// SPDX-License-Identifier: MIT
#include "game/objects/aim.h"

#include <algorithm>
#include <cstdint>

#include "game/effects/particle.h"
#include "game/effects/sound.h"
#include "game/objects/player.h"
#include "game/objects/shot.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

Player* Aim::player = nullptr;

namespace {

// Share of the reload that has run out, 0..1. With a reload time of 0 in the
// settings every blast is full and the gauge is always full.
float reloadCharge(int reloadTimer) {
    if (GH::SHOT_RELOAD_TIMER == 0) return 1.0f;
    return static_cast<float>(GH::SHOT_RELOAD_TIMER - reloadTimer) /
           static_cast<float>(GH::SHOT_RELOAD_TIMER);
}

}  // namespace

void Aim::init(Player* owner, float x, float y) {
    player = owner;
    counter = 0;
    reloadTimer = 0;
    float a = static_cast<float>(GH::AIM_SIZE);
    Token::init(x, y, a, a, a, a, 0, 0, 0, 0);
}

void Aim::spinAndFollow() {
    angle += 2;
    if (angle > 360) angle -= 360;
    counter += 1;
    x = static_cast<float>(Tarn_getMouseX());
    y = static_cast<float>(Tarn_getMouseY());
}

void Aim::update() {
    spinAndFollow();
    if (reloadTimer > 0) {
        reloadTimer -= 1;
        if (reloadTimer <= 0) {
            reloadTimer = 0;
            // Tells the user the next blast is full-size again.
            spawnShotRing(x, y);
        }
    }
    Token::move();
}

bool Aim::canFire() const {
    if (reloadTimer > 0) return false;
    if (player != nullptr && player->isDamaged()) return false;
    return true;
}

void Aim::fire() {
    Shot::fireBlast(x, y, reloadCharge(reloadTimer));
    restartSound("shot", SoundChannel::Blast);
    reloadTimer = GH::SHOT_RELOAD_TIMER;
}

void Aim::draw(bool limitLow) {
    Tarn_setBlend(BLEND_ADD);
    int r = 0, g = 255, b = 0;
    if (limitLow) {
        int v = (counter % 32) * 255 / 32;
        r = v;
        b = v;
        // A ring of a new random radius every frame; an aim of 1 pixel or
        // less has no radius to pick from.
        if (GH::AIM_SIZE > 1) {
            Tarn_drawCircle(x, y, static_cast<float>(Tarn_random(1, GH::AIM_SIZE)), 3, 0, 255, 0,
                            255);
        }
    }
    bool ready = canFire();
    int notReady = ready ? 0 : 1;
    drawCross(notReady);
    float radius = static_cast<float>(int64_t{GH::AIM_SIZE} * 7 / 8);
    if (ready) {
        radius = 4 * Tarn_sinDeg(static_cast<float>((counter * 2) % 360)) +
                 static_cast<float>(GH::AIM_SIZE - 2);
    }
    float rotation = ready ? angle : 0;
    drawRing(notReady, radius, rotation, r, g, b);
}

void Aim::drawCross(int notReady) {
    // Bars longer than any screen look the same as bars that just cross it;
    // the drawing functions take their doubled size in an int.
    int h = static_cast<int>(std::min<int64_t>(int64_t{GH::AIM_SIZE} * 3 / 5, 1 << 16));
    int cx = Tarn_truncInt(x);
    int cy = Tarn_truncInt(y);
    // A rectangle of size 0 would cover the whole screen: an aim too small
    // for bars draws none.
    if (h <= 0) return;
    float turn = -angle / 2;
    // Line width 0 fills the bars, 1 outlines them.
    Tarn_drawRectCenter(cx, cy, h, 4, notReady, turn, 0, 255, 0, 255);
    Tarn_drawRectCenter(cx, cy, 4, h, notReady, turn + 180, 0, 255, 0, 255);
    if (notReady != 1) return;
    int p = h;
    if (GH::SHOT_RELOAD_TIMER != 0) {
        // Wide product: long reload times would overflow it.
        p = static_cast<int>(static_cast<int64_t>(GH::SHOT_RELOAD_TIMER - reloadTimer) * h /
                             GH::SHOT_RELOAD_TIMER);
    }
    if (p > 0) {
        Tarn_drawRectCenter(cx, cy, p, 4, 0, turn, 128, 255, 0, 255);
        Tarn_drawRectCenter(cx, cy, 4, p, 0, turn + 180, 128, 255, 0, 255);
    }
}

void Aim::drawRing(int notReady, float radius, float rotation, int r, int g, int b) {
    // The dots repeat every 12 (30 degrees apart) and add up: past 255 on
    // each spot every colour is saturated, so more add nothing to see, and an
    // absurd AIM_SIZE would hold the frame for minutes.
    int n = std::min(GH::AIM_SIZE / 4, 12 * 255);
    // A ring wider than any screen is off it either way.
    radius = std::min(radius, 65536.0f);
    for (int i = 0; i < n; ++i) {
        float a = static_cast<float>(i * 30) + rotation;
        Tarn_drawRectCenter(Tarn_truncInt(x + Tarn_cosDeg(a) * radius),
                            Tarn_truncInt(y - Tarn_sinDeg(a) * radius), 4, 4, notReady, rotation, r,
                            g, b, 255);
    }
}
