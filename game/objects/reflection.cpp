// SPDX-License-Identifier: MIT
#include "game/objects/reflection.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/world/pools.h"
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

static_assert(Reflection::Targets::kCapacity == EnemyManager::capacity);

namespace {

// The targets of the reflection pass in progress, if any.
const Reflection::Targets* homingPass = nullptr;

// Four floats at a time; every lane computes exactly what the scalar
// expression computes.
typedef float Lanes __attribute__((vector_size(16)));
constexpr int kLanes = 4;

}  // namespace

void Reflection::Targets::gather() {
    boss = nullptr;
    count = 0;
    for (Enemy& e : *enemyManager) {
        if (!e.exists) continue;
        if (boss == nullptr && e.isBoss()) boss = &e;
        if (!e.isHittable()) continue;
        enemy[count] = &e;
        x[count] = e.x;
        y[count] = e.y;
        count += 1;
    }
    // Infinitely far: never the nearest.
    for (int i = count; i % kLanes != 0; ++i) {
        x[i] = y[i] = std::numeric_limits<float>::infinity();
    }
}

int Reflection::Targets::nearest(float fromX, float fromY) const {
    // The rule: best = W^2 + H^2; for each enemy in pool order d =
    // Tarn_hypot(e.x - x, e.y - y), taken when d < best (strictly). That is
    // the first enemy whose d equals the least d, provided the least d is
    // below the start value. d is the root of dx^2 + dy^2 and the root never
    // falls as the sum grows, so the least d is the root of the least sum,
    // and an enemy has it exactly when its sum is at most the largest float
    // whose root is still that d.
    if (count == 0) return -1;
    const float inf = std::numeric_limits<float>::infinity();
    alignas(16) float squares[kCapacity];
    Lanes least = {inf, inf, inf, inf};
    for (int i = 0; i < count; i += kLanes) {
        Lanes ex, ey;
        std::memcpy(&ex, x + i, sizeof ex);
        std::memcpy(&ey, y + i, sizeof ey);
        const Lanes dx = ex - fromX;
        const Lanes dy = ey - fromY;
        const Lanes square = dx * dx + dy * dy;
        std::memcpy(squares + i, &square, sizeof square);
        // A sum that is not a number never wins, as its d never is below.
        least = square < least ? square : least;
    }
    float leastSquare = inf;
    for (int k = 0; k < kLanes; ++k) {
        if (least[k] < leastSquare) leastSquare = least[k];
    }
    const float start = static_cast<float>(GH::WIDTH) * static_cast<float>(GH::WIDTH) +
                        static_cast<float>(GH::HEIGHT) * static_cast<float>(GH::HEIGHT);
    const float d = std::sqrt(leastSquare);
    if (!(d < start)) return -1;
    float highest = leastSquare;
    for (;;) {
        const float next = std::nextafter(highest, inf);
        if (std::sqrt(next) != d) break;
        highest = next;
    }
    for (int i = 0; i < count; ++i) {
        if (squares[i] <= highest) return i;
    }
    return -1;
}

Reflection::HomingPass::HomingPass() : previous(homingPass) {
    targets.gather();
    homingPass = &targets;
}

Reflection::HomingPass::~HomingPass() {
    homingPass = previous;
}

void Reflection::update() {
    age += 1;
    bool steered = false;
    Targets own;
    const Targets* t = homingPass;
    if (t == nullptr) {
        own.gather();
        t = &own;
    }
    // The boss (findBoss(): the first live one) when it can be hit,
    // otherwise the nearest hittable enemy.
    if (t->boss != nullptr && t->boss->isHittable() && GH::REFLECT_BOSS_GUIDE) {
        steerTo(*t->boss);
        steered = true;
    } else {
        const int target = t->nearest(x, y);
        if (target >= 0) {
            steerTo(*t->enemy[target]);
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
