// SPDX-License-Identifier: MIT
#include "game/objects/bullet.h"

#include <cstdint>

#include "game/effects/particle.h"
#include "game/objects/player.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

Player* Bullet::player = nullptr;

void Bullet::init(float x, float y, float angle, float speed, float ax, float ay) {
    float b = static_cast<float>(GH::BULLET_SIZE);
    Token::init(x, y, b, b, b, b, Tarn_cosDeg(angle) * speed, -Tarn_sinDeg(angle) * speed, ax, ay);
}

void Bullet::vanish() {
    exists = false;
}

void Bullet::update() {
    // Bullets keep no position history.
    vx += ax;
    vy += ay;
    x += vx;
    y += vy;
    if (isOutOfScreen2()) exists = false;
}

void Bullet::draw() {
    Tarn_setBlend(BLEND_ALPHA);
    Tarn_drawTextureCenter("enemy", x, y, 256, 0, 64, 64, 1, 1, 0, 255, 255, 255, 255);
}

Bullet* Bullet::create(float x, float y, float angle, float speed, float ax, float ay) {
    Bullet* b = bulletManager->getFreeToken();
    if (b == nullptr) return nullptr;
    b->init(x, y, angle, speed, ax, ay);
    return b;
}

float Bullet::angleToPlayer(float x, float y) {
    // Without a player (never in play) the patterns fire to the right.
    if (player == nullptr) return 0;
    return Tarn_atan2Deg(-(player->y - y), player->x - x);
}

void Bullet::fireAimed(float x, float y, float speed) {
    create(x, y, angleToPlayer(x, y), speed, 0, 0);
}

void Bullet::fireFan(float x, float y, float speed, float count, float fromAngle, float toAngle) {
    float a = angleToPlayer(x, y) + fromAngle;
    float step = (toAngle - fromAngle) / count;
    // The count is a float on purpose: 2.5 fires three bullets.
    for (int i = 0; static_cast<float>(i) < count; ++i) {
        create(x, y, a, speed, 0, 0);
        a += step;
    }
}

void Bullet::fireRing(float x, float y, float speed, float count, float offsetAngle) {
    float step = 360.0f / count;
    float a = angleToPlayer(x, y) + offsetAngle;
    for (int i = 0; static_cast<float>(i) < count; ++i) {
        create(x, y, a, speed, 0, 0);
        a += step;
    }
}

void Bullet::convertAll() {
    auto& bullets = bulletManager->getTokens();
    for (int i = 0; i < BulletManager::capacity; ++i) {
        Bullet& b = bullets[static_cast<std::size_t>(i)];
        if (!b.exists) continue;
        float a = Tarn_atan2Deg(-(static_cast<float>(GH::HEIGHT / 2) - b.y),
                                static_cast<float>(GH::WIDTH / 2) - b.x);
        // The value follows the slot in the pool, not the order of firing.
        // Wide product: a settings file may allow very large multipliers.
        spawnNumber(b.x, b.y, a, 5, static_cast<float>(static_cast<int64_t>(i + 1) * 10 * ratio),
                    static_cast<float>(ratio));
        spawnDestroy(b.x, b.y, Colour{255, 0, 0});
        b.vanish();
    }
}
