// SPDX-License-Identifier: MIT
#include "game/effects/particle.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "game/world/pools.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace {

// Turns spawn calls into pooled effects that move, age and free themselves. A spawn function goes
// through create(), which takes a pool element and has init() fill it; the kind name is matched
// once there, and update() and draw() then switch on the resulting code. The remaining life is the
// clock for nearly everything: fading, blinking, sizes and spins are computed from it in draw(),
// while update() changes speed and width and counts life down. A full pool simply drops the
// effect, so callers must allow for a null particle.
Particle::Kind kindFromName(std::string_view name) {
    using K = Particle::Kind;
    if (name == "blur") return K::Blur;
    if (name == "destroy") return K::Destroy;
    if (name == "destroy2") return K::Destroy2;
    if (name == "destroy3") return K::Destroy3;
    if (name == "circle") return K::Circle;
    if (name == "number") return K::Number;
    if (name == "message") return K::Message;
    if (name == "message2") return K::Message2;
    if (name == "reflection") return K::Reflection;
    if (name == "barrier") return K::Barrier;
    if (name == "shot") return K::Shot;
    if (name == "cut") return K::Cut;
    if (name == "flare") return K::Flare;
    return K::Unknown;
}

// Full alpha n until the last f frames of life, then a linear fade to 0.
int fade(int life, int n, int f) {
    // Multiplying before dividing keeps the integer fade smooth: with n 255 and f 30, life 15
    // gives 127, where dividing first would give 0.
    return life > f ? n : life * n / f;
}

// Solid in the first part of life, then on and off every four frames.
int blink(int life) {
    // The limit is on the frames left, so long and short lives end alike: 15 to 12 dark, 11 to 8
    // lit, 7 to 4 dark, 3 to 0 lit.
    if (life > 16) return 255;
    return life % 8 >= 4 ? 0 : 255;
}

// Gives fractional values from an integer generator: 16 and 128 stand for speeds between 1.6 and
// 12.8.
float randomTenths(int min, int max) {
    return static_cast<float>(Tarn_random(min, max)) / 10.0f;
}

// Moves a text left by 8 pixels per byte, so five characters start 40 pixels left of the given
// point.
float textShift(std::string_view text) {
    return 8.0f * static_cast<float>(text.size());
}

}  // namespace

Particle::Particle()
    : life(0), colour(kNoColour), value1(0), value2(0), orbitSpeed(0), kindCode(Kind::Unknown) {}

void Particle::init(std::string_view kindName, float px, float py, float w, float h, float a,
                    float speed, int lifeFrames, const Colour& c, std::string_view txt, float accX,
                    float accY) {
    // assign() reuses the strings' inline buffers: no allocation per spawn.
    kind.assign(kindName);
    kindCode = kindFromName(kindName);
    life = lifeFrames;
    colour = c;
    text.assign(txt);
    // The sine is negated because y grows downwards on the screen: an angle of 90 degrees moves
    // the particle up.
    Token::init(px, py, w, h, w, h, Tarn_cosDeg(a) * speed, -Tarn_sinDeg(a) * speed, accX, accY);
}

Particle* Particle::create(std::string_view kindName, float px, float py, float w, float h, float a,
                           float speed, int lifeFrames, const Colour& c, std::string_view txt,
                           float accX, float accY) {
    Particle* p = particleManager->getFreeToken();
    if (p == nullptr) return nullptr;
    p->init(kindName, px, py, w, h, a, speed, lifeFrames, c, txt, accX, accY);
    return p;
}

void Particle::update() {
    switch (kindCode) {
        case Kind::Cut:
        case Kind::Flare:
        case Kind::Barrier:
        case Kind::Reflection:
            // This drag leaves about half the speed after 23 frames and about a sixth after 60.
            vx *= 0.97f;
            vy *= 0.97f;
            break;
        case Kind::Number:
            // The random acceleration from the spawn dies away faster than the speed does: under a
            // tenth of it is left after 22 frames.
            ax *= 0.9f;
            ay *= 0.9f;
            vx *= 0.97f;
            vy *= 0.97f;
            break;
        case Kind::Destroy:
            // Width serves as the drawn size, with 128 as full scale. A fragment of 24 reaches the
            // floor of 1 after 23 frames and stays a dot; the floor keeps the scale from turning
            // negative.
            width = std::max(width - 1.0f, 1.0f);
            vx *= 0.97f;
            vy *= 0.97f;
            break;
        case Kind::Destroy2:
            // Grows from the 92 set at the spawn to 392 after 60 frames, a scale of about 0.7 to
            // 3.
            width += 5.0f;
            break;
        case Kind::Destroy3:
            width = std::max(width - 1.0f, 1.0f);
            // Turning the direction by 8 degrees a frame closes a circle in 45 frames, with a
            // radius of about 7 times orbitSpeed. The velocity is rebuilt from angle and
            // orbitSpeed each time, so whoever spawns this kind has to set both after create().
            angle -= 8.0f;
            vx = Tarn_cosDeg(angle) * orbitSpeed;
            vy = -Tarn_sinDeg(angle) * orbitSpeed;
            break;
        case Kind::Message2:
            vx *= 0.97f;
            // Holds the number still vertically while it fades. The acceleration keeps its spawn
            // value, so the speed is cleared on each of these frames and not just once.
            if (life < 20) vy = 0.0f;
            break;
        default:
            break;
    }
    life -= 1;
    // A life of 60 lasts 60 updates; clearing exists is what gives the element back to the pool.
    if (life < 1) exists = false;
    // The move still happens in the frame the particle ends.
    move();
    if (isOutOfScreen2()) exists = false;
}

void Particle::draw() {
    const int c0 = colour[0], c1 = colour[1], c2 = colour[2];
    switch (kindCode) {
        case Kind::Circle:
            Tarn_setBlend(BLEND_ADD);
            // The radius grows from 0 to 236 as life falls from 60 to 1, and the alpha drops from
            // 255 to 4. A starting life above 60 would make the radius negative.
            Tarn_drawCircle(x, y, static_cast<float>((60 - life) * 4), 3, c0, c1, c2,
                            life * 255 / 60);
            break;
        case Kind::Blur: {
            Tarn_setBlend(BLEND_ADD);
            // The sine reaches 1 at life 64, where both scales are 0.5. As life runs out the
            // picture stretches and flattens: at 32 it is about 1.09 wide and 0.35 high, near 0 it
            // is 2.5 wide and almost flat.
            const float s = Tarn_sinDeg(static_cast<float>(life * 90 / 64));
            Tarn_drawTextureCenter("player", x, y, 0, 0, 128, 128, (1.0f - s) * 2.0f + 0.5f,
                                   s * 0.5f, angle, 0, 255, 0, life * 4);
            break;
        }
        case Kind::Destroy:
        case Kind::Destroy3: {
            Tarn_setBlend(BLEND_ADD);
            // The blend mode is set before this skip, so a Shot drawn next inherits the same mode
            // on dark frames as on lit ones.
            if (life < 30 && life % 4 >= 2) break;  // flicker while fading
            const float sc = width / 128.0f;
            Tarn_drawTextureCenter("effect", x, y, 0, 0, 128, 128, sc, sc, 0.0f, c0, c1, c2,
                                   fade(life, 255, 30));
            break;
        }
        case Kind::Destroy2: {
            Tarn_setBlend(BLEND_ADD);
            const float sc = width / 128.0f;
            Tarn_drawTextureCenter("effect", x, y, 128, 0, 128, 128, sc, sc, 0.0f, c0, c1, c2,
                                   fade(life, 255, 30));
            break;
        }
        case Kind::Number: {
            Tarn_setBlend(BLEND_ALPHA);
            int n;
            // Counts up during the first 45 frames, then holds the final value. For value2 20,
            // life 60 shows 20 * 30 / 45 = 13, and the lower limit of 1 keeps the first frames
            // from showing 0.
            if (life < 45) {
                n = Tarn_truncInt(value2);
            } else {
                n = std::max(1, Tarn_truncInt(value2 * static_cast<float>(90 - life) / 45.0f));
            }
            // Larger multipliers are drawn larger: 1 gives about 0.52, 16 gives 0.75 and 32 gives
            // 1.
            const float sc = value2 * 0.5f / 32.0f + 0.5f;
            // The alpha is a triangle with its peak at life 45: 0 at 90, 170 at 60, 255 at 45 and
            // back to 0. It relies on a life of at most 90.
            const int a = (45 - std::abs(life - 45)) * 255 / 45;
            const int tx = Tarn_truncInt(x - sc * 32.0f);
            const int ty = Tarn_truncInt(y - sc * 48.0f);
            // The test is on the final value, not on n, so the width stays fixed while counting:
            // on the way to 20, a 3 is padded to two places and nothing jumps at 10.
            if (value2 >= 10.0f) {
                Tarn_drawTextf(tx, ty, sc, 255, 255, 255, a, "x%2d", n);
            } else {
                Tarn_drawTextf(tx, ty, sc, 255, 255, 255, a, "x%d", n);
            }
            break;
        }
        case Kind::Message:
            Tarn_setBlend(BLEND_ALPHA);
            Tarn_drawText(text.c_str(), Tarn_truncInt(x), Tarn_truncInt(y), 0.7f, c0, c1, c2,
                          fade(life, 255, 30));
            break;
        case Kind::Message2: {
            Tarn_setBlend(BLEND_ALPHA);
            // Settings of 0 would divide by zero: such a damage number is not shown.
            const int64_t ratioDamage = static_cast<int64_t>(GH::MAIN_RATIO_MAX) *
                                        static_cast<int64_t>(GH::ENEMY_BASE_DAMAGE);
            if (GH::ENEMY_BASE_DAMAGE == 0 || ratioDamage == 0) break;
            // Damage is shown in tenths of the base damage: with a base of 100, a hit of 250 reads
            // 25, and one below 10 is not shown at all.
            const float t = value1 / static_cast<float>(GH::ENEMY_BASE_DAMAGE) * 10.0f;
            if (t < 1.0f) break;
            // The size starts at 0.4 and reaches its limit of 2 when the damage equals the base
            // damage times the highest ratio; half of that gives 1.2.
            const float sc = std::min(value1 * 1.6f / static_cast<float>(ratioDamage) + 0.4f, 2.0f);
            Tarn_drawTextf(Tarn_truncInt(x), Tarn_truncInt(y), sc, c0, c1, c2, fade(life, 255, 30),
                           "%d", Tarn_truncInt(t));
            break;
        }
        case Kind::Reflection:
            Tarn_setBlend(BLEND_ADD);
            Tarn_drawTriangle(x, y, 6.0f, static_cast<float>(life * 13), 0, 0, 255, 0, blink(life));
            break;
        case Kind::Barrier:
            Tarn_setBlend(BLEND_ADD);
            Tarn_drawTriangle(x, y, static_cast<float>(life + 6), static_cast<float>(life * 4), 0,
                              255, 0, 255, blink(life));
            break;
        case Kind::Shot:
            // No blend mode of its own: the rings take whatever was set last.
            for (int i = 0; i < 3; i++) {
                // Each further ring runs 10 frames ahead of the one before. At life 60 the three
                // have 60, 50 and 40 frames left; once one is below 0 the later ones are too, so
                // the loop can stop.
                const int k = life - 10 * i;
                if (k < 0) break;
                Tarn_drawCircle(x, y, static_cast<float>((60 - k) * 32 / 60 + 32), 1, 64, 255, 64,
                                k * 255 / 60);
            }
            break;
        case Kind::Cut:
            Tarn_setBlend(BLEND_ADD);
            Tarn_drawTextureCenter("effect", x, y, 0, 128, 256, 128, 3.0f, 3.0f,
                                   angle + static_cast<float>(life * 4), c0, c1, c2,
                                   fade(life, 255, 30));
            break;
        case Kind::Flare:
            Tarn_setBlend(BLEND_ADD);
            Tarn_drawTextureCenter("shot", x, y, 0, 0, 256, 256, 2.0f, 2.0f,
                                   angle + static_cast<float>(life * 4), 255, 255, 255,
                                   fade(life, 128, 30));
            break;
        case Kind::Unknown:
            // init() and update() accept an unknown name, so a misspelt kind shows up only here,
            // at its first drawing.
            throw TarnError("Particle.draw(): unknown particle kind '" + kind + "'");
    }
}

// ---- spawn functions ------------------------------------------------------

void spawnBlur(float x, float y, int life, float angle) {
    Particle* p = Particle::create("blur", x, y, 0, 0, 0, 0, life, kNoColour, "", 0, 0);
    // init() does not write the angle, so without this line the picture would keep the rotation of
    // the element's previous use.
    if (p != nullptr) p->angle = angle;
}

// Nothing frees a particle while a spawn function runs: once one particle of
// a burst finds the pool full, so would the rest, and the pool is not
// searched again for them. Their random numbers are drawn all the same.

void spawnDestroy(float x, float y, const Colour& colour) {
    bool room = Particle::create("destroy", x, y, 64, 64, 0, 0, 60, colour, "", 0, 0) != nullptr;
    float a = static_cast<float>(Tarn_random(0, 360));
    for (int i = 0; i < 5; i++) {
        const float s = static_cast<float>(Tarn_random(24, 48));
        const float speed = randomTenths(16, 128);
        if (room) {
            room =
                Particle::create("destroy", x, y, s, s, a, speed, 60, colour, "", 0, 0) != nullptr;
        }
        // Steps averaging 60 degrees spread the five fragments around the centre burst without an
        // even pattern.
        a += static_cast<float>(Tarn_random(48, 72));
    }
}

void spawnDestroy2(float x, float y, const Colour& colour) {
    Particle::create("destroy2", x, y, 92, 92, 0, 0, 60, colour, "", 0, 0);
}

void spawnDestroySingle(float x, float y, const Colour& colour) {
    Particle::create("destroy", x, y, 64, 64, 0, 0, 60, colour, "", 0, 0);
}

void spawnCircle(float x, float y, const Colour& colour) {
    Particle::create("circle", x, y, 64, 64, 0, 0, 60, colour, "", 0, 0);
}

void spawnNumber(float x, float y, float angle, float speed, float value1, float value2) {
    // Both random numbers are drawn before the pool is asked, so a full pool does not shift the
    // random sequence.
    const float ax = randomTenths(-5, 5);
    const float ay = randomTenths(-5, 5);
    Particle* p = Particle::create("number", x, y, 0, 0, angle, speed, 90, kNoColour, "", ax, ay);
    if (p == nullptr) return;
    p->value1 = value1;
    p->value2 = value2;
}

void spawnMessage(float x, float y, std::string_view text, const Colour& colour) {
    Particle::create("message", x - textShift(text), y, 0, 0, 90, 1, 60, colour, text, 0, 0);
}

void spawnMessage2(float x, float y, std::string_view text, const Colour& colour, float value) {
    const float a = static_cast<float>(Tarn_random(75, 105));
    // Thrown upwards at speed 4 against an acceleration of 0.1, the number climbs for about 40
    // frames and then sinks. draw() prints a figure worked out from value1, so the text counts
    // here only through its length.
    Particle* p =
        Particle::create("message2", x - textShift(text), y, 0, 0, a, 4, 90, colour, text, 0, 0.1f);
    if (p != nullptr) p->value1 = value;
}

void spawnReflectionSpark(float x, float y) {
    const float a = static_cast<float>(Tarn_random(0, 359));
    const float speed = static_cast<float>(Tarn_random(1, 8));
    const int life = Tarn_random(32, 128);
    Particle::create("reflection", x, y, 0, 0, a, speed, life, kNoColour, "", 0, 0);
}

void spawnBarrier(float x, float y) {
    bool room = true;
    for (int i = 0; i < 8; i++) {
        const float a = static_cast<float>(Tarn_random(0, 359));
        const float speed = static_cast<float>(Tarn_random(3, 12));
        const int life = Tarn_random(32, 128);
        if (room) {
            room = Particle::create("barrier", x, y, 0, 0, a, speed, life, kNoColour, "", 0, 0) !=
                   nullptr;
        }
    }
}

void spawnShotRing(float x, float y) {
    Particle::create("shot", x, y, 0, 0, 0, 0, 60, kNoColour, "", 0, 0);
}

void spawnCut(float x, float y, float angle, float speed, const Colour& colour) {
    Particle* p = Particle::create("cut", x, y, 0, 0, angle, speed, 60, colour, "", 0, 0);
    // The same angle gives the direction of flight and the rotation of the picture; at speed 0
    // only the rotation matters.
    if (p != nullptr) p->angle = angle;
}

// The flare keeps the rotation its pool element last had: it only sets the
// start of a spin, which no one can tell apart.
void spawnFlare(float x, float y, float angle, float speed) {
    Particle::create("flare", x, y, 0, 0, angle, speed, 60, kNoColour, "", 0, 0);
}
