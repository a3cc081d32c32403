#include "game/reflection.h"

#include <cmath>

#include "game/enemy.h"
#include "game/particle.h"
#include "game/pools.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

void Reflection::init(float x, float y, float angle, float speed) {
    float r = static_cast<float>(GH::REFLECT_SIZE);
    Token::init(x, y, r, r, r, r, Tarn_cosDeg(angle) * speed, -Tarn_sinDeg(angle) * speed, 0, 0);
    this->angle = static_cast<float>(Tarn_truncInt(angle));
    turnRate = GH::REFLECT_ROT_INIT;
    age = 0;
}

Reflection* Reflection::create(float x, float y, int power, float angle, float speed) {
    Reflection* r = reflectionManager->getFreeToken();
    if (r == nullptr) return nullptr;
    r->init(x, y, angle, speed);
    r->angle = static_cast<float>(Tarn_truncInt(angle));
    r->power = power;
    return r;
}

void Reflection::destroy() {
    spawnReflectionSpark(x, y);
    exists = false;
}

void Reflection::steerTo(const Token& target) {
    // The rate grows only in frames that steer; the first steer already uses
    // the initial rate plus one increment.
    turnRate += GH::REFLECT_ROT_INC;
    if (turnRate > GH::REFLECT_ROT_MAX) turnRate = GH::REFLECT_ROT_MAX;
    float t = Tarn_atan2Deg(-(target.y - y), target.x - x);
    float d = t - angle;
    if (std::fabs(d) < 3) {
        angle = t;
        return;
    }
    // One unwrap so that the turn goes the short way; the heading is not
    // normalised otherwise.
    if (std::fabs(d) > 180) {
        if (angle > t) {
            angle -= 360;
        } else {
            angle += 360;
        }
    }
    angle = (1 - turnRate) * angle + turnRate * t;
}

void Reflection::update() {
    age += 1;
    bool steered = false;
    Enemy* boss = findBoss();
    if (boss != nullptr && boss->isHittable() && GH::REFLECT_BOSS_GUIDE) {
        steerTo(*boss);
        steered = true;
    } else {
        float best = static_cast<float>(GH::WIDTH) * static_cast<float>(GH::WIDTH) +
                     static_cast<float>(GH::HEIGHT) * static_cast<float>(GH::HEIGHT);
        Enemy* target = nullptr;
        for (Enemy& e : *enemyManager) {
            if (!e.exists || !e.isHittable()) continue;
            float d = Tarn_hypot(e.x - x, e.y - y);
            // Strictly nearer: of two at the same distance the first in the
            // pool wins.
            if (d < best) {
                best = d;
                target = &e;
            }
        }
        if (target != nullptr) {
            steerTo(*target);
            steered = true;
        }
    }
    // Nothing to home on: circle until something can be hit.
    if (!steered) angle += 2;
    // The cruise speed replaces whatever speed the reflection was launched at.
    vx = Tarn_cosDeg(angle) * GH::REFLECT_SPEED;
    vy = -Tarn_sinDeg(angle) * GH::REFLECT_SPEED;
    Token::move();
    float m = static_cast<float>(GH::REFLECT_MARGIN);
    if (x < -m || y < -m || x > GH::WIDTH + m || y > GH::HEIGHT + m) exists = false;
}

void Reflection::draw() {
    Tarn_setBlend(BLEND_ALPHA);
    float s = 1.0f;
    switch (power) {
        case 2:
            s = 1.2f;
            break;
        case 4:
            s = 1.4f;
            break;
        case 8:
            s = 1.6f;
            break;
        case 16:
            s = 1.8f;
            break;
        case 32:
            s = 2.0f;
            break;
        default:
            s = 1.0f;
            break;
    }
    int srcX = 384 + 32 * ((age % 80) / 20);
    Tarn_drawTextureCenter("enemy", x, y, srcX, 224, 32, 32, s, s, angle, 255, 255, 255, 255);
}
