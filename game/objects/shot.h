// SPDX-License-Identifier: MIT
// Shot: the player's blast. Placed at the aim when the player fires, it
// knocks every enemy it overlaps and wipes out bullets, and fades away as its
// power decays. It does no damage of its own.
#pragma once

#include "game/world/token.h"

class Shot : public Token {
public:
    using Token::init;

    // Kind 1 is the only kind the game fires.
    virtual void init(int kind, float x, float y, float angle, float speed, int power);
    // Direction from the blast's centre to (px, py), in degrees.
    virtual float angleTo(float px, float py) const;
    virtual void update();
    virtual void draw();

    // Takes the lowest free element of the shot pool; nullptr when it is full.
    static Shot* create(int kind, float x, float y, float angle, float speed, int power);
    // A blast at (x, y) scaled by charge (0..1): size and power shrink with
    // it, the hit sizes stay at the full Shot::size.
    static void fireBlast(float x, float y, float charge);

    // The full blast size, copied from GH.SHOT_SIZE once by the gameplay
    // scene's constructor.
    static int size;

    int kind = 0;
    int power = 0;
    int age = 0;
};
