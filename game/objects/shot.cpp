// SPDX-License-Identifier: MIT
#include "game/objects/shot.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/world/pools.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

int Shot::size = 0;

void Shot::init(int kind, float x, float y, float angle, float speed, int power) {
    this->kind = kind;
    this->angle = angle;
    this->power = power;
    float s = static_cast<float>(size);
    Token::init(x, y, s, s, s, s, Tarn_cosDeg(angle) * speed, -Tarn_sinDeg(angle) * speed, 0, 0);
    age = 0;
}

float Shot::angleTo(float px, float py) const {
    return Tarn_atan2Deg(-(py - y), px - x);
}

Shot* Shot::create(int kind, float x, float y, float angle, float speed, int power) {
    Shot* s = shotManager->getFreeToken();
    if (s == nullptr) return nullptr;
    s->init(kind, x, y, angle, speed, power);
    return s;
}

void Shot::fireBlast(float x, float y, float charge) {
    // Small blasts drift to the right; a size of 0 in the settings would
    // divide by zero, so such a blast stands still.
    int speed = size != 0 ? Tarn_truncInt(charge * 60.0f / static_cast<float>(size)) : 0;
    int blastSize = Tarn_truncInt(static_cast<float>(size) * charge);
    Shot* s = create(1, x, y, 0, static_cast<float>(speed), blastSize);
    if (s != nullptr) {
        // Only the drawn and knocking size shrinks; the hit sizes stay full.
        s->width = s->height = static_cast<float>(blastSize);
    }
}

void Shot::update() {
    // Integer percent, truncating: 64 -> 57 -> 51 -> 45 ... at 90 %. Widened
    // so that a decay above 100 % cannot overflow the product.
    int64_t next = static_cast<int64_t>(power) * GH::SHOT_DECAY / 100;
    power = static_cast<int>(std::clamp<int64_t>(next, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
    age += 1;
    if (power < 1) exists = false;
    Token::move();
}

void Shot::draw() {
    Tarn_setBlend(BLEND_ADD);
    float t = static_cast<float>(power) / 60.0f;
    // Blasts above the reference size of 60 would ask for more than full
    // opacity, which the colour bytes would wrap to almost transparent.
    int a = std::min(Tarn_truncInt(t * 255.0f), 255);
    float rotation = static_cast<float>(power) * 4.0f;
    float scale = t * 1.3f;
    Tarn_drawTextureCenter("shot", x, y, 0, 0, 0, 0, scale, scale, rotation, 255, 255, 255, a);
    if (age < 6) {
        float flash = (static_cast<float>(age) / 60.0f + t) * 1.3f;
        Tarn_drawTextureCenter("shot", x, y, 0, 0, 0, 0, flash, flash, rotation, 0, 255, 0, a);
    }
}
