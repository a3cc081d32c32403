// Reflection: the player's homing counter-attack. It cruises at a constant
// speed and turns toward the boss or the nearest hittable enemy with a
// turning rate that grows whenever it steers.
#pragma once

#include "game/token.h"

class Reflection : public Token {
public:
    using Token::init;

    virtual void init(float x, float y, float angle, float speed);
    // Spark effect, then gone (the scene calls it on a hit).
    virtual void destroy();
    virtual void steerTo(const Token& target);
    virtual void update();
    virtual void draw();

    // Lowest free element of the reflection pool; nullptr when it is full.
    static Reflection* create(float x, float y, int power, float angle, float speed);

    int age = 0;
    // The multiplier it carries; only sets the drawn size.
    int power = 0;
    float turnRate = 0;
};
