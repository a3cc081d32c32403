// SPDX-License-Identifier: MIT
// Aim: the player's cursor. It jumps to the mouse and spins every frame,
// fires the blasts and shows the reload as a gauge. It also destroys the
// bullets and picks up the items it touches (the gameplay scene tests that).
#pragma once

#include "game/world/token.h"

class Player;

class Aim : public Token {
public:
    using Token::init;

    // Called once, by the player's constructor; never again, so the reload
    // and the pulse counter carry over from stage to stage.
    virtual void init(Player* owner, float x, float y);
    virtual bool canFire() const;
    // Fires whether or not the reload has run out: an early blast is smaller.
    virtual void fire();
    virtual void update();
    virtual void spinAndFollow();
    virtual void draw(bool limitLow);
    virtual void drawCross(int notReady);
    virtual void drawRing(int notReady, float radius, float rotation, int r, int g, int b);

    static Player* player;

    int counter = 0;
    int reloadTimer = 0;
};
