// SPDX-License-Identifier: MIT
// Particle: every short-lived visual effect of play (bursts, rings, warp
// afterimages, shield and reflection sparks, slashes, flares, floating texts).
// The kind name decides how a particle moves and how it is drawn. Particles
// live in particleManager; game code makes them through the spawn functions
// below, never by hand (except the enemies' orbiting "destroy3").
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/world/token.h"

// An (r, g, b) triple, each 0-255. Kinds that are not drawn in a colour get
// the empty colour (all zero).
using Colour = std::array<int, 3>;
inline constexpr Colour kNoColour{0, 0, 0};

class Particle : public Token {
public:
    Particle();

    using Token::init;
    // Keeps angle, value1, value2 and orbitSpeed of the reused element: the
    // spawn functions set them where they need them.
    virtual void init(std::string_view kind, float x, float y, float width, float height,
                      float angle, float speed, int life, const Colour& colour,
                      std::string_view text, float ax, float ay);
    virtual void update();
    virtual void draw();

    // Takes the lowest free element of particleManager and initialises it;
    // returns nullptr (and drops the particle) when the pool is full.
    static Particle* create(std::string_view kind, float x, float y, float width, float height,
                            float angle, float speed, int life, const Colour& colour,
                            std::string_view text, float ax, float ay);

    std::string kind;
    int life;
    std::string text;
    Colour colour;
    float value1;
    float value2;
    float orbitSpeed;

    // Kind names are short, so the strings above stay in their inline
    // buffers; the per-frame dispatch uses this code instead of comparing.
    enum class Kind {
        Unknown,
        Blur,
        Destroy,
        Destroy2,
        Destroy3,
        Circle,
        Number,
        Message,
        Message2,
        Reflection,
        Barrier,
        Shot,
        Cut,
        Flare
    };
    Kind kindCode;
};

// ---- spawn functions ------------------------------------------------------
// Positions, sizes, angles (degrees) and speeds (pixels per frame) are floats.
void spawnBlur(float x, float y, int life, float angle);
void spawnDestroy(float x, float y, const Colour& colour);
void spawnDestroy2(float x, float y, const Colour& colour);
void spawnDestroySingle(float x, float y, const Colour& colour);
void spawnCircle(float x, float y, const Colour& colour);
void spawnNumber(float x, float y, float angle, float speed, float value1, float value2);
void spawnMessage(float x, float y, std::string_view text, const Colour& colour);
void spawnMessage2(float x, float y, std::string_view text, const Colour& colour, float value);
void spawnReflectionSpark(float x, float y);
void spawnBarrier(float x, float y);
void spawnShotRing(float x, float y);
void spawnCut(float x, float y, float angle, float speed, const Colour& colour);
void spawnFlare(float x, float y, float angle, float speed);
