// SPDX-License-Identifier: MIT
// Player: the character. It is never steered directly: it drifts with a
// decaying velocity, bounces off the screen edges, fires through its aim
// (button 1) and warps onto the aim (button 2). Hits knock it into a damaged
// state in which it cannot fire.
#pragma once

#include "game/objects/aim.h"
#include "game/world/token.h"

// Set by the stage script's KINGYO command; cleared by Player::init.
extern bool kingyoMode;

class Player : public Token {
public:
    enum State { Normal = 0, Damaged = 1 };

    // Creates the aim and initialises it once, at the player's position of
    // the moment (0, 0).
    Player();

    using Token::init;

    void move() override;
    virtual void init(float x, float y);
    virtual void explode();
    virtual bool isDamaged() const;
    virtual float getAimAngle() const;
    virtual void update();
    virtual void control();
    virtual void idleUpdate();
    virtual void shotAction();
    virtual void damageStep();
    virtual void warp();
    // Returns whether the player was already damaged (then the hit is not
    // counted and the scene takes no penalty).
    virtual bool damage(float angle, float speed);
    virtual void absorbKnock(float angle, float speed);
    virtual void startCount();
    virtual void setVelocity(float angle, float speed);
    virtual void draw(bool limitLow);
    virtual void drawCount();

    Aim aim;
    // Pose counter in Normal; frames of damage left in Damaged.
    int animCounter = 0;
    int state = Normal;
    // Frames left of the absorb effect.
    int countTimer = 0;
};
