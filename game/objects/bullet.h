// SPDX-License-Identifier: MIT
// Bullet: an enemy projectile, and the firing patterns the enemy kinds use.
#pragma once

#include "game/world/token.h"

class Player;

class Bullet : public Token {
public:
    using Token::init;

    virtual void init(float x, float y, float angle, float speed, float ax, float ay);
    // Removes the bullet without an effect.
    virtual void vanish();
    virtual void update();
    virtual void draw();

    // Lowest free element of the bullet pool; nullptr when it is full (the
    // pattern then simply fires fewer bullets).
    static Bullet* create(float x, float y, float angle, float speed, float ax, float ay);
    static float angleToPlayer(float x, float y);
    static void fireAimed(float x, float y, float speed);
    // count bullets from the player direction + fromAngle on, a step of
    // (toAngle - fromAngle) / count apart; a fractional count rounds up.
    static void fireFan(float x, float y, float speed, float count, float fromAngle, float toAngle);
    static void fireRing(float x, float y, float speed, float count, float offsetAngle);
    // Every live bullet turns into a multiplier number and a red burst (a
    // boss was destroyed).
    static void convertAll();

    // The player the patterns aim at; handed over by the gameplay scene's
    // constructor.
    static Player* player;
};
