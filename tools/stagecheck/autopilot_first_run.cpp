// SPDX-License-Identifier: MIT
// The first-run pilot: what it sees of a frame and what it does about it.
#include <cmath>
#include <limits>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/aim.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "settings/sysinfo.h"
#include "tools/stagecheck/autopilot.h"
#include "tools/stagecheck/grid_spot.h"
#include "tools/stagecheck/headless_runner.h"

namespace runner {

namespace {

static_assert(EnemyManager::capacity <= 64 && BulletManager::capacity <= 256 &&
              ItemManager::capacity <= 32);

// It warps only once a bullet it saw is this many frames from landing, as
// seen: what it sees is 6 to 18 frames old, so the warp often comes too late.
constexpr int kLateWarning = 22;
// Enemies this close together count as a bunch worth a blast.
constexpr float kBunch = 90;

float distance(float ax, float ay, float bx, float by) {
    return std::hypot(bx - ax, by - ay);
}

bool onScreen(float x, float y, float r) {
    return x > -r && y > -r && x < static_cast<float>(GH::WIDTH) + r &&
           y < static_cast<float>(GH::HEIGHT) + r;
}

// An explosion flashing at full brightness swallows what is under its core.
bool inGlare(float x, float y) {
    for (const Particle& p : *particleManager) {
        if (!p.exists || p.life < 30) continue;
        if (p.kindCode != Particle::Kind::Destroy && p.kindCode != Particle::Kind::Destroy2 &&
            p.kindCode != Particle::Kind::Destroy3) {
            continue;
        }
        if (distance(x, y, p.x, p.y) < p.width * 0.3f) return true;
    }
    return false;
}

// Frames until something the sight holds reaches the player, up to horizon
// (horizon + 1 when nothing does).
int sightImpact(const Autopilot::Sight& s, int horizon) {
    for (int t = 0; t <= horizon; ++t) {
        for (int i = 0; i < s.bulletCount; ++i) {
            const auto& b = s.bullets[i];
            if (distance(s.playerX, s.playerY, b.x + b.vx * t, b.y + b.vy * t) <
                s.playerRadius + b.radius) {
                return t;
            }
        }
        for (int i = 0; i < s.enemyCount; ++i) {
            const auto& e = s.enemies[i];
            if (distance(s.playerX, s.playerY, e.x + e.vx * t, e.y + e.vy * t) <
                s.playerRadius + e.radius) {
                return t;
            }
        }
    }
    return horizon + 1;
}

// The grid point furthest from what the sight holds.
void sightSafest(const Autopilot::Sight& s, float& x, float& y) {
    safestGridSpot(
        [&s](float cx, float cy) {
            float clearance = std::numeric_limits<float>::max();
            for (int k = 0; k < s.bulletCount; ++k) {
                const auto& b = s.bullets[k];
                for (int t = 0; t <= 16; t += 4) {
                    clearance = std::fmin(
                        clearance, distance(cx, cy, b.x + b.vx * t, b.y + b.vy * t) - b.radius);
                }
            }
            for (int k = 0; k < s.enemyCount; ++k) {
                const auto& e = s.enemies[k];
                clearance = std::fmin(clearance, distance(cx, cy, e.x, e.y) - e.radius * 1.5f);
            }
            return clearance;
        },
        x, y);
}

// The middle of the thickest bunch, or when nothing bunches the enemy
// nearest the player.
bool sightTarget(const Autopilot::Sight& s, float& x, float& y) {
    int bestCount = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < s.enemyCount; ++i) {
        const auto& e = s.enemies[i];
        int near = 0;
        float sx = e.x, sy = e.y;
        for (int j = 0; j < s.enemyCount; ++j) {
            if (j == i || distance(e.x, e.y, s.enemies[j].x, s.enemies[j].y) >= kBunch) continue;
            near += 1;
            sx += s.enemies[j].x;
            sy += s.enemies[j].y;
        }
        const int count = near >= 2 ? near : 0;
        const float d = distance(s.playerX, s.playerY, e.x, e.y);
        if (count > bestCount || (count == bestCount && d < bestDistance)) {
            bestCount = count;
            bestDistance = d;
            x = count > 0 ? sx / static_cast<float>(near + 1) : e.x;
            y = count > 0 ? sy / static_cast<float>(near + 1) : e.y;
        }
    }
    return bestCount >= 0;
}

}  // namespace

void Autopilot::look(Sight& s) const {
    const Player& p = *run.main().player;
    s.playerX = p.x;
    s.playerY = p.y;
    s.playerRadius = p.width;
    s.canFire = p.aim.canFire();
    s.enemyCount = s.bulletCount = s.itemCount = 0;
    for (const Enemy& e : *enemyManager) {
        if (!e.exists || !e.isActive() || !onScreen(e.x, e.y, e.width)) continue;
        // A big enemy stays in sight through a flash; a small one is lost.
        if (!e.isBoss() && inGlare(e.x, e.y)) continue;
        s.enemies[s.enemyCount++] = {e.x, e.y, e.vx, e.vy, e.width, e.isBoss()};
    }
    for (const Bullet& b : *bulletManager) {
        if (!b.exists || !onScreen(b.x, b.y, b.width) || inGlare(b.x, b.y)) continue;
        s.bullets[s.bulletCount++] = {b.x, b.y, b.vx, b.vy, b.width, false};
    }
    for (const Item& i : *itemManager) {
        if (!i.exists || !onScreen(i.x, i.y, i.width)) continue;
        s.items[s.itemCount++] = {i.x, i.y, i.vx, i.vy, i.width, false};
    }
}

Autopilot::Intent Autopilot::decideFirstRun(const Sight& s) {
    Intent i{lastX, lastY, Want::Nothing, 6};
    if (sightImpact(s, kLateWarning) <= kLateWarning) {
        sightSafest(s, i.x, i.y);
        i.want = Want::Dodge;
        i.tolerance = 24;
    } else if (sightTarget(s, i.x, i.y)) {
        // Aimed at the thing itself, give or take a hand's wobble, fresh for
        // every new target.
        if (distance(i.x, i.y, lastX - aimErrorX, lastY - aimErrorY) > 12) {
            aimErrorX = (uniform() * 2 - 1) * 8;
            aimErrorY = (uniform() * 2 - 1) * 8;
        }
        i.x += aimErrorX;
        i.y += aimErrorY;
        i.want = s.canFire && frame >= nextFire ? Want::Fire : Want::Nothing;
        i.tolerance = 12;
    } else if (s.itemCount > 0) {
        i.x = s.items[0].x;
        i.y = s.items[0].y;
    } else {
        i.x = s.playerX + (320 - s.playerX) * 0.5f;
        i.y = s.playerY + (240 - s.playerY) * 0.5f - 60;
    }
    // Something new to do takes a new reaction time, 100 to 300 ms.
    if (i.want != lastWant) delay = 6 + static_cast<int>(uniform() * 13);
    lastWant = i.want;
    return i;
}

}  // namespace runner
