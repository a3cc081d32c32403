// SPDX-License-Identifier: MIT
#include "game/objects/item.h"

#include <algorithm>

#include "game/effects/particle.h"
#include "game/world/pools.h"
#include "platform/tarn2.h"

void Item::init(int kind, float x, float y, float angle, float speed, int life, float ax,
                float ay) {
    this->kind = kind;
    this->angle = angle;
    this->life = life;
    // Screen y grows downward, hence the minus: angle 90 at speed 5 gives a vy of -5, straight up.
    Token::init(x, y, 8, 8, 8, 8, Tarn_cosDeg(angle) * speed, -Tarn_sinDeg(angle) * speed, ax, ay);
}

void Item::collect() {
    spawnDestroy(x, y, Colour{255, 255, 0});
    exists = false;
}

void Item::update() {
    // Only these two kinds expire by life; another kind counts down too but goes only when it
    // leaves the screen.
    if (kind == Banana || kind == SmallBanana) {
        life -= 1;
        if (life < 1) exists = false;
        // Clamped before the move: the throw of about 5 upward becomes a
        // gentle rise of 1, and the scene's pull cannot exceed 1 vertically.
        vy = std::clamp(vy, -1.0f, 1.0f);
        // Sideways speed halves about every 23 frames, so the spread of a throw soon dies out.
        vx *= 0.97f;
    } else {
        life -= 1;
    }
    Token::move();
    if (isOutOfScreen2()) exists = false;
}

void Item::draw() {
    Tarn_setBlend(BLEND_ALPHA);
    float s = kind == Banana ? 1.0f : 0.5f;
    // The spin comes from life, not angle: 2 degrees a frame, one turn in 180 frames.
    float rotation = static_cast<float>(life * 2);
    Tarn_drawTextureCenter("enemy", x, y, 256, 64, 64, 64, s, s, rotation, 255, 255, 255, 255);
    // The remainder keeps a positive life within the half turn where sine is not negative, so the
    // glow pulses between 0 and 128 every 45 frames; life 9999 gives 36 degrees and a glow of 75.
    int glow = Tarn_truncInt(Tarn_sinDeg(static_cast<float>((life * 4) % 180)) * 128);
    Tarn_drawTextureCenter("enemy", x, y, 320, 0, 64, 64, s, s, rotation, 255, 255, 255, glow);
}

Item* Item::create(int kind, float x, float y, float angle, float speed, int life, float ax,
                   float ay) {
    Item* item = itemManager->getFreeToken();
    if (item == nullptr) return nullptr;
    item->init(kind, x, y, angle, speed, life, ax, ay);
    return item;
}

namespace {

void throwUp(int kind, float x, float y, int count) {
    for (int i = 0; i < count; ++i) {
        // Upward, within 30 degrees of vertical; each item its own throw.
        float a = static_cast<float>(Tarn_random(60, 120));
        float s = static_cast<float>(Tarn_random(0, 100)) / 100.0f + 5.0f;
        // The random part puts items of one throw at different points of their spin and glow.
        int l = Tarn_random(0, 359) + 9999;
        Item::create(kind, x, y, a, s, l, 0, 0.01f);
    }
}

}  // namespace

void Item::spawnBananas(float x, float y, int count) {
    throwUp(Item::Banana, x, y, count);
}

void Item::spawnBananas2(float x, float y, int count) {
    throwUp(Item::SmallBanana, x, y, count);
}
