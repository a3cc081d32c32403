// SPDX-License-Identifier: MIT
// Item: a banana that adds seconds to the limit when the player or the aim
// touches it. Thrown up from a point, it floats down slowly.
#pragma once

#include "game/world/token.h"

class Item : public Token {
public:
    enum Kind { Banana = 1, SmallBanana = 2 };

    using Token::init;

    virtual void init(int kind, float x, float y, float angle, float speed, int life, float ax,
                      float ay);
    // Yellow burst, then gone (the scene calls it on collection).
    virtual void collect();
    virtual void update();
    virtual void draw();

    // Lowest free element of the item pool; nullptr when it is full.
    static Item* create(int kind, float x, float y, float angle, float speed, int life, float ax,
                        float ay);
    // count bananas (kind 1) / small bananas (kind 2) thrown up from (x, y).
    static void spawnBananas(float x, float y, int count);
    static void spawnBananas2(float x, float y, int count);

    int kind = 0;
    int life = 0;
};
