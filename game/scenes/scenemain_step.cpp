// SPDX-License-Identifier: MIT
// The stage step of the play state: the script's turn, the player, the pools
// and the six collision passes that decide every interaction of the game.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "game/effects/message.h"
#include "game/effects/particle.h"
#include "game/effects/sound.h"
#include "game/enemies/enemy.h"
#include "game/objects/back.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "script/levelmanager.h"
#include "settings/sysinfo.h"

namespace {

// Direction from one point to another in the game's degrees (y points down
// on screen, 90 degrees points up).
float directionTo(float fromX, float fromY, float toX, float toY) {
    return Tarn_atan2Deg(-(toY - fromY), toX - fromX);
}

constexpr Colour kRed{255, 0, 0};
constexpr Colour kYellow{255, 255, 0};

// Four floats at a time; every lane computes exactly what the scalar
// expression computes.
typedef float Lanes __attribute__((vector_size(16)));
typedef int LaneMask __attribute__((vector_size(16)));
constexpr int kLanes = 4;

// The live objects of one pool that a pass tests circles against, in pool
// order, with what the circle test reads of them, padded with unreachable
// places to whole groups of four.
template <class T, int N>
struct CircleLanes {
    int count = 0;
    T* object[N];
    alignas(16) float x[N];
    alignas(16) float y[N];
    alignas(16) float widthSquare[N];

    // The elements of pool that keep accepts.
    template <class Pool, class Keep>
    void gather(Pool& pool, Keep&& keep) {
        count = 0;
        for (T& o : pool) {
            if (!keep(o)) continue;
            object[count] = &o;
            x[count] = o.x;
            y[count] = o.y;
            widthSquare[count] = o.width * o.width;
            count += 1;
        }
        for (int i = count; i % kLanes != 0; ++i) {
            x[i] = y[i] = std::numeric_limits<float>::infinity();
            widthSquare[i] = 0;
        }
    }

    // Calls visit(i) for every gathered object i that touches other
    // (object[i]->isHitCircle(other), term for term), in pool order, until a
    // call returns true; returns that i, or -1.
    template <class Visit>
    int touching(const Token& other, Visit&& visit) const {
        const float otherSquare = other.width * other.width;
        for (int i = 0; i < count; i += kLanes) {
            Lanes ox, oy, ow;
            std::memcpy(&ox, x + i, sizeof ox);
            std::memcpy(&oy, y + i, sizeof oy);
            std::memcpy(&ow, widthSquare + i, sizeof ow);
            const Lanes dx = other.x - ox;
            const Lanes dy = other.y - oy;
            const LaneMask touch = otherSquare + ow > dx * dx + dy * dy;
            if ((touch[0] | touch[1] | touch[2] | touch[3]) == 0) continue;
            for (int k = 0; k < kLanes; ++k) {
                if (touch[k] != 0 && visit(i + k)) return i + k;
            }
        }
        return -1;
    }
};

}  // namespace

void SceneMain::update() {
    levelManager->update();
    player->update();
    // In the last ten seconds the aim turns twice as fast.
    if (isLimitLow()) player->aim.spinAndFollow();

    shotManager->updateAll();
    {
        // The enemies the reflections home on, gathered once for the pass.
        const Reflection::HomingPass homing;
        reflectionManager->updateAll();
    }
    itemManager->updateAll();
    enemyManager->updateAll();
    bulletManager->updateAll();

    drainPenalty();
    if (reflectionManager->count() == 0) setRatio(1);

    itemTaken = false;
    enemyDestroyed = false;
    enemyAbsorbed = false;
    reflectionHit = false;

    // A first bullet hit on the player ends the step at once.
    if (passBullets()) return;
    passItems();
    passReflections();
    passShots();
    passChains();
    passPlayer();

    playPassSounds();

    if (isBossDying()) {
        timer = GH::MAIN_SUICIDE_TIMER;
        state = BossDeath;
        back->setMode(Back::WAVE, GH::MAIN_SUICIDE_TIMER);
    }
}

bool SceneMain::passBullets() {
    Aim& aim = player->aim;
    // The live shots, which nothing in this pass moves or removes.
    CircleLanes<Shot, ShotManager::capacity> shots;
    shots.gather(*shotManager, [](const Shot& s) { return s.exists; });
    for (Bullet& b : *bulletManager) {
        if (!b.exists) continue;
        // Every shot that touches the bullet wipes it, so two shots on one
        // bullet leave two marks.
        shots.touching(b, [&](int) {
            spawnDestroySingle(b.x, b.y, kRed);
            b.vanish();
            return false;
        });
        // Whether or not a shot removed it, the aim and the player still test
        // it; the aim has the first word.
        if (b.isHitCircle(aim)) {
            if (isLimitLow() || GH::AIM_REFLECT) {
                Reflection::create(b.x, b.y, 1, directionTo(aim.x, aim.y, b.x, b.y),
                                   GH::REFLECT_SPEED);
                addMissiles(1);
            }
            spawnDestroySingle(b.x, b.y, kRed);
            b.vanish();
        } else if (b.isHitCircle(*player)) {
            const bool wasDamaged = player->damage(directionTo(b.x, b.y, player->x, player->y),
                                                   GH::PLAYER_DAMAGE_SPEED);
            if (!wasDamaged) {
                damagePenalty();
                state = DamageStop;
                timer = GH::MAIN_DAMAGE_TIMER;
                return true;
            }
        }
    }
    return false;
}

void SceneMain::passItems() {
    for (Item& i : *itemManager) {
        if (!i.exists) continue;
        if (i.isHitCircle(*player) || i.isHitCircle(player->aim)) {
            int seconds = 0;
            if (i.kind == Item::Banana) seconds = GH::ITEM_BANANA_POWER;
            if (i.kind == Item::SmallBanana) seconds = GH::ITEM_BANANA2_POWER;
            addLimit(seconds);
            char text[24];
            std::snprintf(text, sizeof text, "+%d", seconds);
            spawnMessage(i.x, i.y, text, kYellow);
            i.collect();
            itemTaken = true;
            continue;
        }
        // Near the player an item is pulled in.
        const float dx = player->x - i.x;
        const float dy = player->y - i.y;
        const float sorb = static_cast<float>(GH::ITEM_SORB_SIZE);
        if (dx * dx + dy * dy < sorb * sorb) {
            const float a = Tarn_atan2(-dy, dx);
            i.vx = Tarn_cos(a) * GH::ITEM_SORB_SPEED;
            i.vy = -Tarn_sin(a) * GH::ITEM_SORB_SPEED;
        }
    }
}

void SceneMain::passReflections() {
    // Up to 512 reflections against 64 enemies: the enemies that can be hit
    // are gathered once and again after every hit, the only thing in this
    // pass that changes them.
    // The enemies a reflection can hit: the live hittable ones.
    const auto isTarget = [](const Enemy& e) { return e.exists && e.isHittable(); };
    CircleLanes<Enemy, EnemyManager::capacity> targets;
    targets.gather(*enemyManager, isTarget);
    for (Reflection& r : *reflectionManager) {
        if (targets.count == 0) return;  // nothing left that a reflection could hit
        if (!r.exists) continue;
        // A reflection spends itself on the first enemy it touches.
        const int hit = targets.touching(r, [](int) { return true; });
        if (hit < 0) continue;
        Enemy& e = *targets.object[hit];
        e.hitByReflection(r.angle, GH::REFLECT_BLOW_SPEED, GH::REFLECT_DAMAGE);
        r.destroy();
        reflectionHit = true;
        state = AttackStop;
        if (e.isDead()) {
            e.multiplier = ratio;
            e.destroy();
            enemyDestroyed = true;
            timer = GH::MAIN_ATTACK_TIMER;
        } else {
            timer = GH::MAIN_REFLECT_TIMER;
        }
        targets.gather(*enemyManager, isTarget);
    }
}

void SceneMain::passShots() {
    // Shots are not used up: a blast knocks whatever overlaps it, every
    // frame of the overlap.
    for (Shot& s : *shotManager) {
        if (!s.exists) continue;
        for (Enemy& e : *enemyManager) {
            if (!e.exists || e.isShielded() || !e.isHitCircle(s)) continue;
            e.knock(s.angleTo(e.x, e.y), GH::SHOT_BLOW_SPEED, 0);
        }
    }
}

void SceneMain::passChains() {
    // An enemy knocked here becomes Blown and, when it lies further down the
    // pool, knocks others later in this same pass.
    for (Enemy& e1 : *enemyManager) {
        if (!e1.exists || !e1.isBlown()) continue;
        for (Enemy& e2 : *enemyManager) {
            if (!e2.exists || !e2.isActive() || e2.isBlown()) continue;
            if (!Tarn_hitCircle(e1.x, e1.y, e2.x, e2.y, e1.width * GH::ENEMY_DAMAGE_SIZE,
                                e2.width)) {
                continue;
            }
            // The loop goes on after a hit: one knocked enemy passes the same
            // doubled multiplier to everything it touches in this frame.
            // Doubled in 64 bits: MAIN_RATIO_MAX may be near the int limit.
            const int m =
                static_cast<int>(std::min<int64_t>(int64_t{e1.multiplier} * 2, GH::MAIN_RATIO_MAX));
            if (m >= 4) Item::spawnBananas2(e1.x, e1.y, 1);
            e2.multiplier = m;
            recordChain(e1.chain);
            e2.chain = e1.chain + 1;
            message->showChain(m);
            // The damage grows with the knocker's own multiplier, before the
            // doubling: 1 gives the base damage, 2 about 1.69 times it.
            const double l = std::log10(static_cast<double>(e1.multiplier) * 10.0);
            const int damage = Tarn_truncInt(l * l * GH::ENEMY_BASE_DAMAGE);
            e2.knock(directionTo(e1.x, e1.y, e2.x, e2.y), GH::ENEMY_BLOW_SPEED, damage);
            e1.destroy();
            enemyDestroyed = true;
            timer = GH::MAIN_ATTACK_TIMER;
            state = AttackStop;
        }
    }
}

void SceneMain::passPlayer() {
    for (Enemy& e : *enemyManager) {
        if (!e.exists) continue;
        if (e.isBlown() && Tarn_hitCircle(player->x, player->y, e.x, e.y, player->width,
                                          e.width * GH::ENEMY_DAMAGE_SIZE)) {
            // Absorbed: the player turns the knocked enemy into a ring of
            // homing reflections.
            raiseRatio(e.multiplier);
            e.destroy();
            enemyDestroyed = true;
            enemyAbsorbed = true;
            const int n = e.reflectionCount();
            message->showCount(n);
            addMissiles(n);
            const float first = static_cast<float>(Tarn_random(0, 359));
            for (int k = 0; k < n; ++k) {
                // Nothing frees a reflection during the launch: once the pool
                // is full the rest of a huge count would only spin here.
                if (Reflection::create(player->x, player->y, e.multiplier,
                                       first + k * (360.0f / static_cast<float>(n)),
                                       GH::REFLECT_SPEED) == nullptr) {
                    break;
                }
            }
            spawnCircle(player->x, player->y, kRed);
            player->absorbKnock(directionTo(e.x, e.y, player->x, player->y),
                                GH::PLAYER_DAMAGE_SPEED);
            state = AttackStop;
            timer = GH::MAIN_ATTACK_TIMER;
        } else if (e.isActive() && e.isHitCircle(*player)) {
            const bool wasDamaged = player->damage(directionTo(e.x, e.y, player->x, player->y),
                                                   GH::PLAYER_DAMAGE_SPEED);
            if (!wasDamaged) {
                Tarn_playWAV("damage", 0, SoundChannel::Any);
                damagePenalty();
                state = DamageStop;
                timer = GH::MAIN_DAMAGE_TIMER;
            }
        }
    }
}

void SceneMain::playPassSounds() {
    // One sound per kind of event and frame, restarted rather than stacked.
    if (itemTaken) {
        restartSound("item", SoundChannel::Warp);
    }
    if (enemyDestroyed) {
        restartSound("destroy1", SoundChannel::Destruction);
    }
    if (enemyAbsorbed) {
        restartSound("destroy2", SoundChannel::Blast);
    }
    if (reflectionHit) {
        restartSound("reflect_hit", SoundChannel::ReflectionHit);
    }
}
