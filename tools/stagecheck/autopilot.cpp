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
#include "tools/stagecheck/grid_spot.h"
#include "tools/stagecheck/headless_runner.h"

namespace runner {

namespace {

// How far ahead the pilot looks, in frames: an input set now acts in the
// frame after the next one.
constexpr int kLookAhead = 4;

float distance(float ax, float ay, float bx, float by) {
    return std::hypot(bx - ax, by - ay);
}

// The states in which the pilot steers. In others step() lets go of the buttons and its frame
// count stands still.
bool isPlaying(int state) {
    return state == SceneMain::Intro || state == SceneMain::Play ||
           state == SceneMain::AttackStop || state == SceneMain::DamageStop;
}

}  // namespace

// Adding 1 turns seed 0 into state 1. A state of 0 would stay 0 through the shifts in uniform(),
// which would then return 0 for good.
Autopilot::Autopilot(HeadlessRunner& run, PilotProfile profile, uint64_t seed)
    : run(run), profile(profile), rng(seed * 0x9e3779b97f4a7c15ull + 1) {
    if (profile == PilotProfile::FirstRun) sights = std::make_unique<Sight[]>(kMemory);
}

Autopilot::~Autopilot() = default;

// A xorshift step. The top 24 bits are kept because a float holds them exactly, so the result lies
// in [0, 1) and never rounds up to 1.
float Autopilot::uniform() {
    rng ^= rng << 13;
    rng ^= rng >> 7;
    rng ^= rng << 17;
    return static_cast<float>(rng >> 40) / static_cast<float>(1ull << 24);
}

// Time is the outer loop, so the first overlap found is the earliest. The player is taken as
// standing still and the rest as flying straight: a bullet 50 pixels away closing at 5 per frame,
// with widths adding up to 14, is 15 away at t = 7 and 10 away at t = 8, so the result is 8.
int Autopilot::framesToImpact(int horizon) const {
    const Player& p = *run.main().player;
    for (int t = 0; t <= horizon; ++t) {
        for (const Bullet& b : *bulletManager) {
            if (!b.exists) continue;
            if (distance(p.x, p.y, b.x + b.vx * t, b.y + b.vy * t) < p.width + b.width) return t;
        }
        for (const Enemy& e : *enemyManager) {
            if (!e.exists || !e.isActive()) continue;
            if (distance(p.x, p.y, e.x + e.vx * t, e.y + e.vy * t) < p.width + e.width) return t;
        }
    }
    return horizon + 1;
}

// Unlike framesToImpact() this only answers yes or no, and it adds a margin of 10 pixels for
// bullets and 12 for enemies, so a near miss counts as danger too.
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

// The room at a point is the smallest gap to a bullet at frames 0, 2, 4, 6 and 8 or to an enemy
// where it stands now. With nothing around it stays at the float maximum, which safestGridSpot()
// caps, so the point nearest the middle wins.
void Autopilot::safestSpot(float& x, float& y) const {
    safestGridSpot(
        [](float cx, float cy) {
            float clearance = std::numeric_limits<float>::max();
            for (const Bullet& b : *bulletManager) {
                if (!b.exists) continue;
                for (int t = 0; t <= 2 * kLookAhead; t += 2) {
                    clearance = std::fmin(
                        clearance, distance(cx, cy, b.x + b.vx * t, b.y + b.vy * t) - b.width);
                }
            }
            for (const Enemy& e : *enemyManager) {
                // Knocked enemies take no room away, so a dodge may land on one.
                if (!e.exists || e.isBlown()) continue;
                clearance = std::fmin(clearance, distance(cx, cy, e.x, e.y) - e.width * 1.5f);
            }
            return clearance;
        },
        x, y);
}

// Picks the nearest slow knocked enemy, led by two frames of its motion. On false x and y are left
// as they came, which decide() relies on when it falls through to the next choice.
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

// Ranks each open target by how many active enemies lie within 200 pixels of it, then by nearness
// to the player. bestHits starts at -1 so that a lone enemy with 0 neighbours still qualifies.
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
        // Without a direction there is nothing to divide by below, so an enemy right on top of its
        // neighbour or the player is passed over.
        if (len < 1) continue;
        const float d = distance(p.x, p.y, ex, ey);
        if (hits > bestHits || (hits == bestHits && d < bestDistance)) {
            bestHits = hits;
            bestDistance = d;
            // The aim goes to the side away from the neighbour, so the blast pushes toward it. A
            // still enemy of width 20 at (100, 100) with its neighbour at (200, 100) gives an
            // offset of 12 and an aim at (88, 100).
            const float offset = e.width * 0.6f;
            x = ex - dx / len * offset;
            y = ey - dy / len * offset;
        }
    }
    return bestHits >= 0;
}

// Takes the first live item in pool order, not the nearest.
bool Autopilot::itemTarget(float& x, float& y) const {
    for (const Item& i : *itemManager) {
        if (!i.exists) continue;
        x = i.x + i.vx * 2;
        y = i.y + i.vy * 2;
        return true;
    }
    return false;
}

// The order of the tests is the order of priority. Each target method writes i.x and i.y only when
// it succeeds, so a failed one leaves the last pointer spot for the next.
Autopilot::Intent Autopilot::decide() {
    const Player& p = *run.main().player;
    Intent i{lastX, lastY, Want::Nothing, 6};
    // The new player looks further ahead: it has to start its warp early.
    const bool danger = profile == PilotProfile::Expert ? inDanger() : framesToImpact(30) <= 30;
    if (danger) {
        safestSpot(i.x, i.y);
        i.want = Want::Dodge;
        i.tolerance = 24;
    } else if (absorbTarget(i.x, i.y)) {
        i.want = Want::Warp;
        i.tolerance = 16;
    } else if (shotTarget(i.x, i.y)) {
        // The pointer follows the target even while the aim is not ready, so it has already rested
        // there when firing becomes possible.
        i.want = p.aim.canFire() ? Want::Fire : Want::Nothing;
        i.tolerance = 12;
    } else if (!itemTarget(i.x, i.y)) {
        // Halfway to the centre and 60 pixels up: a player at (100, 400) gives (210, 260).
        i.x = p.x + (320 - p.x) * 0.5f;
        i.y = p.y + (240 - p.y) * 0.5f - 60;
    }
    return i;
}

// Stores this frame's intention and acts on an older one from the ring. The delay is at most 15
// frames, well under kMemory, so the slot read is not yet overwritten: at frame 40 with delay 12
// it writes slot 8 and reads slot 28. It has to run once per frame played, or the delay would no
// longer count frames.
Autopilot::Intent Autopilot::humanise(const Intent& now) {
    seen[frame % kMemory] = now;
    // A new intention gets a new reaction time, 150 to 250 ms.
    if (now.want != lastWant) delay = 9 + static_cast<int>(uniform() * 7);
    lastWant = now.want;
    // Before the first reaction time has passed nothing has been seen yet.
    Intent i = frame >= delay ? seen[(frame - delay) % kMemory] : Intent{lastX, lastY};
    frame += 1;

    // The aim misses by more the faster the thing aimed at moves: a few
    // pixels on a still target, a third of its speed per frame more on a
    // moving one. A fresh error for every new target spot.
    float speed = 0;
    for (const Enemy& e : *enemyManager) {
        if (!e.exists) continue;
        if (distance(e.x, e.y, i.x, i.y) < e.width + 8) speed = std::hypot(e.vx, e.vy);
    }
    if (distance(i.x, i.y, lastX, lastY) > i.tolerance) {
        // A target at speed 4 gives a spread of 16, so each axis errs by up to 16 pixels either
        // way.
        const float spread = 4 + speed * 3.0f;
        aimErrorX = (uniform() * 2 - 1) * spread;
        aimErrorY = (uniform() * 2 - 1) * spread;
    }
    // A dodge keeps its exact grid point; only the other intentions get the aim error.
    if (i.want != Want::Dodge) {
        i.x += aimErrorX;
        i.y += aimErrorY;
    }
    // Too late to get away: a person freezes instead of warping out.
    if (i.want == Want::Dodge && framesToImpact(10) <= 10) i.want = Want::Nothing;
    // Blasts come on a person's rhythm, not the frame the aim is ready.
    if (i.want == Want::Fire) {
        // Only the press is held back; the pointer still moves to the target. press() sets
        // nextFire.
        if (frame < nextFire) i.want = Want::Nothing;
    }
    return i;
}

void Autopilot::press(const Intent& intent) {
    uint8_t buttons = 0;
    float x = std::fmin(std::fmax(intent.x, 0), static_cast<float>(GH::WIDTH - 1));
    float y = std::fmin(std::fmax(intent.y, 0), static_cast<float>(GH::HEIGHT - 1));
    // Compared with the previous frame's pointer, so a jump to a distant spot only moves the
    // pointer, and the press can follow a frame later if the spot stays within the tolerance.
    const bool rested = distance(x, y, lastX, lastY) <= intent.tolerance;
    // The button must have been up last frame, otherwise the game would see one long hold instead
    // of a new push.
    if (intent.want == Want::Fire && rested && (lastButtons & TARN_MOUSE_LEFT) == 0) {
        buttons |= TARN_MOUSE_LEFT;
        firePresses += 1;
        // The next blast waits 20 to 40 frames, drawn afresh for each shot.
        nextFire = frame + 20 + static_cast<int>(uniform() * 21);
    }
    if ((intent.want == Want::Warp || intent.want == Want::Dodge) && rested &&
        (lastButtons & TARN_MOUSE_RIGHT) == 0) {
        buttons |= TARN_MOUSE_RIGHT;
        warpPresses += 1;
    }
    run.setMouse(Tarn_truncInt(x), Tarn_truncInt(y));
    run.setButtons(buttons);
    lastX = x;
    lastY = y;
    lastButtons = buttons;
}

void Autopilot::step() {
    if (run.currentScene() != 1 || !isPlaying(run.main().state)) {
        run.setButtons(0);
        // Matches the released buttons, so the first frame back in play may press at once.
        lastButtons = 0;
        return;
    }
    if (profile == PilotProfile::FirstRun) {
        // Recorded before the older picture is read, and on every frame played, so the ring has no
        // gaps. The delay here is at most 18 frames, within kMemory.
        look(sights[frame % kMemory]);
        // What it acts on now it saw a reaction time ago; before the first
        // reaction time has passed it has seen nothing.
        const int age = frame >= delay ? delay : -1;
        Intent i = age < 0 ? Intent{lastX, lastY} : decideFirstRun(sights[(frame - age) % kMemory]);
        frame += 1;
        press(i);
        return;
    }
    const Intent now = decide();
    press(profile == PilotProfile::Expert ? now : humanise(now));
}

}  // namespace runner
