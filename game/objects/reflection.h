// SPDX-License-Identifier: MIT
// Reflection: the player's homing counter-attack. It cruises at a constant
// speed and turns toward the boss or the nearest hittable enemy with a
// turning rate that grows whenever it steers.
#pragma once

#include "game/world/token.h"

class Enemy;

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

    // What the homing reads of the enemy pool: the first live boss and the
    // live hittable enemies in pool order with their positions, padded with
    // unreachable places to whole groups of four for the distance loop.
    struct Targets {
        static constexpr int kCapacity = 64;  // the enemy pool's
        Enemy* boss = nullptr;
        int count = 0;
        Enemy* enemy[kCapacity];
        alignas(16) float x[kCapacity];
        alignas(16) float y[kCapacity];
        void gather();
        // The index of the nearest enemy by the homing rule, or -1.
        int nearest(float fromX, float fromY) const;
    };

    // While one exists, every update() homes on the enemies it gathered at
    // its construction instead of walking the enemy pool itself. The scene
    // holds one around reflectionManager->updateAll(): updating a reflection
    // reads the enemies and changes none of them, so the whole pass sees the
    // same ones either way, and 512 reflections need not walk 64 enemies
    // each.
    class HomingPass {
    public:
        HomingPass();
        ~HomingPass();
        HomingPass(const HomingPass&) = delete;
        HomingPass& operator=(const HomingPass&) = delete;

    private:
        Targets targets;
        const Targets* previous;
    };
};
