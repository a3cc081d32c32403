// SPDX-License-Identifier: MIT
// Token: the base of every moving game object (position with a two-step
// history, velocity, acceleration, extents, angle) and TokenManager, the fixed
// pool that holds one class of them. Pools are created once; play only
// switches elements on and off.
#pragma once

#include <array>
#include <cstddef>

class Token {
public:
    Token();
    virtual ~Token() = default;

    virtual void init(float x, float y, float width, float height, float hitWidth, float hitHeight,
                      float vx, float vy, float ax, float ay);
    virtual void move();
    virtual bool isInside(int px, int py) const;
    virtual bool isHitBox(const Token& other) const;
    // Defined here so that the collision passes inline it. The sum of the
    // squared radii, not the square of their sum: the game's hit ranges are
    // tuned to it.
    virtual bool isHitCircle(const Token& other) const {
        float dx = other.x - x;
        float dy = other.y - y;
        return other.width * other.width + width * width > dx * dx + dy * dy;
    }
    virtual bool isHitBox2(const Token& other) const;
    virtual bool isOutOfScreen() const;
    virtual bool isOutOfScreen2() const;
    virtual void print() const;
    virtual void debugDraw(int r, int g, int b) const;

    float x, y;
    float prevX, prevY;
    float prev2X, prev2Y;
    float vx, vy;
    float ax, ay;
    bool exists;
    float width, height;
    float hitWidth, hitHeight;
    float angle;
};

// A fixed pool of N elements of class T (T derives from Token and offers
// update() and draw()). Iteration is by index; spawns take the lowest free
// slot; nothing is allocated after construction.
template <class T, int N>
class TokenManager {
public:
    static constexpr int capacity = N;

    TokenManager() = default;
    virtual ~TokenManager() = default;
    TokenManager(const TokenManager&) = delete;
    TokenManager& operator=(const TokenManager&) = delete;

    virtual T* getFreeToken() {
        for (auto& t : tokens) {
            if (!t.exists) return &t;
        }
        return nullptr;
    }
    virtual std::array<T, N>& getTokens() { return tokens; }
    virtual int count() const {
        int n = 0;
        for (const auto& t : tokens) n += t.exists ? 1 : 0;
        return n;
    }
    virtual void updateAll() {
        for (auto& t : tokens) {
            if (t.exists) t.update();
        }
    }
    virtual void drawAll() {
        for (auto& t : tokens) {
            if (t.exists) t.draw();
        }
    }
    virtual void clear() {
        for (auto& t : tokens) t.exists = false;
    }

    T& operator[](std::size_t i) { return tokens[i]; }
    auto begin() { return tokens.begin(); }
    auto end() { return tokens.end(); }

private:
    std::array<T, N> tokens{};
};
