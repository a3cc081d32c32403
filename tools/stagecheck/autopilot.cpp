// SPDX-License-Identifier: MIT
#include "tools/stagecheck/autopilot.h"

#include <cmath>
#include <limits>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"
#include "tools/stagecheck/headless_runner.h"

namespace runner {

namespace {

// How far ahead the pilot looks, in frames: an input set now acts in the
// frame after the next one.
constexpr int kLookAhead = 4;

float distance(float ax, float ay, float bx, float by) {
    return std::hypot(bx - ax, by - ay);
}

bool isPlaying(int state) {
    return state == SceneMain::Intro || state == SceneMain::Play ||
           state == SceneMain::AttackStop || state == SceneMain::DamageStop;
}

}  // namespace

bool Autopilot::inDanger() const {
    const Player& p = *run.main().player;
    for (const Bullet& b : *bulletManager) {
        if (!b.exists) continue;
        for (int t = 0; t <= kLookAhead; ++t) {
            const float bx = b.x + b.vx * t;
            const float by = b.y + b.vy * t;
            if (distance(p.x, p.y, bx, by) < p.width + b.width + 10) return true;
        }
    }
    for (const Enemy& e : *enemyManager) {
        if (!e.exists || !e.isActive()) continue;
        for (int t = 0; t <= kLookAhead; ++t) {
            if (distance(p.x, p.y, e.x + e.vx * t, e.y + e.vy * t) < p.width + e.width + 12) {
                return true;
            }
        }
    }
    return false;
}

void Autopilot::safestSpot(float& x, float& y) const {
    float best = -std::numeric_limits<float>::max();
    const float w = static_cast<float>(GH::WIDTH);
    const float h = static_cast<float>(GH::HEIGHT);
    for (int i = 1; i < 12; ++i) {
        for (int j = 1; j < 9; ++j) {
            const float cx = w * i / 12;
            const float cy = h * j / 9;
            float clearance = std::numeric_limits<float>::max();
            for (const Bullet& b : *bulletManager) {
                if (!b.exists) continue;
                for (int t = 0; t <= 2 * kLookAhead; t += 2) {
                    clearance = std::fmin(
                        clearance, distance(cx, cy, b.x + b.vx * t, b.y + b.vy * t) - b.width);
                }
            }
            for (const Enemy& e : *enemyManager) {
                if (!e.exists || e.isBlown()) continue;
                clearance = std::fmin(clearance, distance(cx, cy, e.x, e.y) - e.width * 1.5f);
            }
            // Between equals, stay near the middle where there is room to
            // move on.
            const float score = std::fmin(clearance, 200) - distance(cx, cy, w / 2, h / 2) * 0.05f;
            if (score > best) {
                best = score;
                x = cx;
                y = cy;
            }
        }
    }
}

bool Autopilot::absorbTarget(float& x, float& y) const {
    const Player& p = *run.main().player;
    float nearest = std::numeric_limits<float>::max();
    bool found = false;
    for (const Enemy& e : *enemyManager) {
        if (!e.exists || !e.isBlown()) continue;
        // Let a fast one fly into others first.
        if (std::hypot(e.vx, e.vy) > 6) continue;
        const float px = e.x + e.vx * 2;
        const float py = e.y + e.vy * 2;
        const float d = distance(p.x, p.y, px, py);
        if (d < nearest) {
            nearest = d;
            x = px;
            y = py;
            found = true;
        }
    }
    return found;
}

bool Autopilot::shotTarget(float& x, float& y) const {
    int bestHits = -1;
    float bestDistance = std::numeric_limits<float>::max();
    const Player& p = *run.main().player;
    for (const Enemy& e : *enemyManager) {
        if (!e.exists || !e.isActive() || e.isShielded()) continue;
        const float ex = e.x + e.vx * 2;
        const float ey = e.y + e.vy * 2;
        // Knock it toward its nearest neighbour, or away from the player.
        float dx = ex - p.x;
        float dy = ey - p.y;
        int hits = 0;
        float nearest = std::numeric_limits<float>::max();
        for (const Enemy& o : *enemyManager) {
            if (&o == &e || !o.exists || !o.isActive()) continue;
            const float d = distance(ex, ey, o.x, o.y);
            hits += d < 200 ? 1 : 0;
            if (d < nearest) {
                nearest = d;
                dx = o.x - ex;
                dy = o.y - ey;
            }
        }
        const float len = std::hypot(dx, dy);
        if (len < 1) continue;
        const float d = distance(p.x, p.y, ex, ey);
        if (hits > bestHits || (hits == bestHits && d < bestDistance)) {
            bestHits = hits;
            bestDistance = d;
            const float offset = e.width * 0.6f;
            x = ex - dx / len * offset;
            y = ey - dy / len * offset;
        }
    }
    return bestHits >= 0;
}

bool Autopilot::itemTarget(float& x, float& y) const {
    for (const Item& i : *itemManager) {
        if (!i.exists) continue;
        x = i.x + i.vx * 2;
        y = i.y + i.vy * 2;
        return true;
    }
    return false;
}

void Autopilot::step() {
    uint8_t buttons = 0;
    if (run.currentScene() != 1 || !isPlaying(run.main().state)) {
        run.setButtons(0);
        lastButtons = 0;
        return;
    }
    const Player& p = *run.main().player;

    float x = lastX;
    float y = lastY;
    Want want = Want::Nothing;
    float tolerance = 6;
    if (inDanger()) {
        safestSpot(x, y);
        want = Want::Warp;
        tolerance = 24;
    } else if (absorbTarget(x, y)) {
        want = Want::Warp;
        tolerance = 16;
    } else if (shotTarget(x, y)) {
        want = p.aim.canFire() ? Want::Fire : Want::Nothing;
        tolerance = 12;
    } else if (!itemTarget(x, y)) {
        x = p.x + (320 - p.x) * 0.5f;
        y = p.y + (240 - p.y) * 0.5f - 60;
    }
    x = std::fmin(std::fmax(x, 0), static_cast<float>(GH::WIDTH - 1));
    y = std::fmin(std::fmax(y, 0), static_cast<float>(GH::HEIGHT - 1));

    const bool rested = distance(x, y, lastX, lastY) <= tolerance;
    if (want == Want::Fire && rested && (lastButtons & TARN_MOUSE_LEFT) == 0) {
        buttons |= TARN_MOUSE_LEFT;
        firePresses += 1;
    }
    if (want == Want::Warp && rested && (lastButtons & TARN_MOUSE_RIGHT) == 0) {
        buttons |= TARN_MOUSE_RIGHT;
        warpPresses += 1;
    }
    run.setMouse(Tarn_truncInt(x), Tarn_truncInt(y));
    run.setButtons(buttons);
    lastX = x;
    lastY = y;
    lastButtons = buttons;
}

}  // namespace runner
