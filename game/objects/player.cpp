// SPDX-License-Identifier: MIT
#include "game/objects/player.h"

#include <cstdint>

#include "game/effects/particle.h"
#include "game/effects/sound.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

bool kingyoMode = false;

Player::Player() {
    // The aim is set up once here, at the still unset origin; stage starts
    // never touch it again.
    aim.init(this, 0, 0);
}

void Player::init(float x, float y) {
    animCounter = 0;
    state = Normal;
    countTimer = 0;
    float s = static_cast<float>(GH::PLAYER_SIZE);
    Token::init(x, y, s, s, s, s, 0, 0, 0, 0);
    kingyoMode = false;
}

void Player::move() {
    // Bounce off the margins first; the step after it may carry the player
    // past them until the next frame's check.
    if (x < width) {
        x = width;
        vx = -vx;
    }
    if (y < height) {
        y = height;
        vy = -vy;
    }
    if (x > GH::WIDTH - width) {
        x = GH::WIDTH - width;
        vx = -vx;
    }
    if (y > GH::HEIGHT - height) {
        y = GH::HEIGHT - height;
        vy = -vy;
    }
    Token::move();
}

void Player::explode() {
    spawnDestroy(x, y, Colour{255, 0, 0});
    spawnDestroy2(x, y, Colour{255, 0, 0});
    exists = false;
}

bool Player::isDamaged() const {
    return state == Damaged;
}

float Player::getAimAngle() const {
    return Tarn_atan2Deg(-(aim.y - y), aim.x - x);
}

void Player::update() {
    vx *= GH::PLAYER_DECAY_SPEED;
    vy *= GH::PLAYER_DECAY_SPEED;
    if (state == Damaged) damageStep();
    control();
    move();
}

void Player::control() {
    if (countTimer > 0) countTimer -= 1;
    // Firing and warping use where the aim was last frame: it follows the
    // mouse only in aim.update() below.
    if (state == Normal) shotAction();
    if (isButton2Pushed()) {
        countMove();
        warp();
        restartSound("move", SoundChannel::Warp);
        state = Normal;
        vx = vy = 0;
    }
    aim.update();
    angle = getAimAngle();
}

void Player::idleUpdate() {
    if (countTimer > 0) countTimer -= 1;
    if (state == Damaged) {
        animCounter -= 1;
    } else {
        animCounter += 1;
    }
}

void Player::shotAction() {
    // The counter runs on, so the normal pose alternates every 16 frames and
    // the body wobbles.
    animCounter += 1;
    if (animCounter > 32) animCounter = 0;
    if (isButton1Pushed()) {
        countShot();
        aim.fire();
    }
}

void Player::damageStep() {
    animCounter -= 1;
    if (animCounter < 1) {
        state = Normal;
        vx = vy = 0;
    }
}

void Player::warp() {
    float dx = (aim.x - x) / 8;
    float dy = (aim.y - y) / 8;
    for (int i = 0; i < 8; ++i) {
        spawnBlur(x + static_cast<float>(i) * dx, y + static_cast<float>(i) * dy, (i + 1) * 6,
                  angle);
    }
    x = aim.x;
    y = aim.y;
}

bool Player::damage(float angle, float speed) {
    bool wasDamaged = state == Damaged;
    if (!wasDamaged) countDamage();
    setVelocity(angle, speed);
    state = Damaged;
    animCounter = GH::PLAYER_DAMAGE_TIMER;
    return wasDamaged;
}

void Player::absorbKnock(float angle, float speed) {
    startCount();
    setVelocity(angle, speed);
}

void Player::startCount() {
    countTimer = GH::PLAYER_COUNT_TIMER;
}

void Player::setVelocity(float angle, float speed) {
    vx = Tarn_cosDeg(angle) * speed;
    vy = -Tarn_sinDeg(angle) * speed;
}

void Player::draw(bool limitLow) {
    if (!exists) return;
    Tarn_setBlend(BLEND_ALPHA);
    if (countTimer > 0) {
        drawCount();
        Tarn_setBlend(BLEND_ADD);
    }
    // Wide product: a damage time of a billion frames must not wrap.
    float rotation =
        angle + 2 * Tarn_sinDeg(static_cast<float>(static_cast<int64_t>(animCounter) * 11));
    if (state == Damaged) {
        Tarn_drawTextureCenter("player", x, y, 256, 0, 128, 128, 0.7f, 0.7f, rotation, 255, 255,
                               255, 255);
    } else {
        // Kept to the two pose cells even if a negative damage time in the
        // settings left the counter below 0.
        int pose = ((animCounter / 16) % 2 + 2) % 2;
        Tarn_drawTextureCenter("player", x, y, 128 * pose, 0, 128, 128, 0.7f, 0.7f, rotation, 255,
                               255, 255, 255);
        if (kingyoMode) {
            Tarn_drawTextureCenter("player", x, y, 384, 0, 128, 128, 0.7f, 0.7f, rotation, 255, 255,
                                   255, 255);
        }
    }
    aim.draw(limitLow);
}

void Player::drawCount() {
    const int full = GH::PLAYER_COUNT_TIMER;
    if (full <= 0) return;
    float t = static_cast<float>(countTimer) / static_cast<float>(full);
    Tarn_setBlend(BLEND_ALPHA);
    float s = t * 0.7f + 0.7f;
    Tarn_drawTextureCenter("player", x, y, 128, 0, 128, 128, s, s, angle, 255, 255, 255,
                           Tarn_truncInt((1 - t) * 255));
    Tarn_setBlend(BLEND_ADD);
    for (int i = 0; i < 3; ++i) {
        int k = countTimer - 10 * i;
        if (k < 0) break;
        float r = width + width * static_cast<float>(full - k) / static_cast<float>(full);
        Tarn_drawCircle(x, y, r, 3, 255, 0, 0,
                        static_cast<int>(static_cast<int64_t>(k) * 255 / full));
    }
}
