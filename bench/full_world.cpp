// SPDX-License-Identifier: MIT
#include "bench/full_world.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/aim.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace bench {

namespace {

float randomIn(int low, int high) {
    return static_cast<float>(Tarn_random(low, high));
}

// Effects until the pool is full.
void fillParticles() {
    const Colour red{255, 0, 0}, yellow{255, 255, 0}, blue{64, 128, 255};
    for (int i = 0; particleManager->count() < ParticleManager::capacity; ++i) {
        std::array<bool, ParticleManager::capacity> before{};
        for (std::size_t k = 0; k < before.size(); ++k) before[k] = (*particleManager)[k].exists;
        const float x = randomIn(20, 620);
        const float y = randomIn(20, 460);
        // The mix of busy play: mostly the bursts of destroyed enemies, a
        // few sparks, numbers and texts, and now and then one of the large
        // effects of a boss (rings, slashes, flares).
        const int pick = i % 20;
        if (pick < 10) {
            spawnDestroy(x, y, red);
        } else if (pick < 12) {
            spawnReflectionSpark(x, y);
        } else if (pick == 12) {
            spawnNumber(x, y, randomIn(0, 360), 2, 300, 4);
        } else if (pick == 13) {
            spawnMessage(x, y, "+5", yellow);
        } else if (pick == 14) {
            spawnDestroy2(x, y, blue);
        } else if (pick == 15) {
            spawnCircle(x, y, yellow);
        } else if (pick == 16) {
            spawnBarrier(x, y);
        } else if (pick == 17) {
            spawnBlur(x, y, 20, randomIn(0, 360));
        } else if (pick == 18) {
            spawnMessage2(x, y, "x16", red, 30);
        } else {
            switch (i / 20 % 4) {
                case 0:
                    spawnShotRing(x, y);
                    break;
                case 1:
                    spawnCut(x, y, randomIn(0, 360), 3, blue);
                    break;
                case 2:
                    spawnFlare(x, y, randomIn(0, 360), 2);
                    break;
                default:
                    spawnDestroySingle(x, y, red);
                    break;
            }
        }
        // Effects of every age: the new ones have lived a while already
        // (those that ended are made again).
        for (std::size_t k = 0; k < before.size(); ++k) {
            Particle& p = (*particleManager)[k];
            if (before[k] || !p.exists) continue;
            const int frames = Tarn_random(0, 50);
            for (int f = 0; f < frames && p.exists; ++f) p.update();
        }
    }
}

}  // namespace

void fillPools(uint64_t seed) {
    Tarn_seedRandom(seed);
    SceneMain& scene = *sceneMain;
    shotManager->clear();
    reflectionManager->clear();
    itemManager->clear();
    enemyManager->clear();
    bulletManager->clear();
    particleManager->clear();

    scene.player->init(320, 420);
    scene.state = SceneMain::Play;
    scene.timer = 0;
    limit = limitMax = 999 * 60;
    stageEnd = false;

    // Eight rows of eight small enemies of every kind over the upper half.
    for (int kind = 1; kind <= 6; ++kind) {
        if (getKindHitPoints(kind) <= 0) setKindHitPoints(kind, 30);
    }
    for (int i = 0; i < EnemyManager::capacity; ++i) {
        const float x = 60.0f + static_cast<float>(i % 8) * 74.0f + randomIn(-12, 12);
        const float y = 40.0f + static_cast<float>(i / 8) * 30.0f + randomIn(-8, 8);
        spawnEnemy(1 + i % 6, x, y, 270, 0);
    }
    // The reflections of a few absorbs, launched from around the player.
    for (int i = 0; i < ReflectionManager::capacity; ++i) {
        Reflection::create(randomIn(160, 480), randomIn(280, 460), 1 + i % 4, randomIn(0, 360),
                           GH::REFLECT_SPEED);
    }
    // Blasts where the pointer was in the last half second, then bullets
    // above the player wherever no blast or the aim would wipe them at once:
    // the steady state of play, in which only bullets flying into a blast
    // are destroyed in a frame, and every pass runs.
    // Full blasts fired at one per frame: each one the frames older than the
    // next, its power decayed as many times (it fades out after about 24).
    for (int i = 0; i < ShotManager::capacity; ++i) {
        const int before = shotManager->count();
        Shot::fireBlast(randomIn(40, 600), randomIn(40, 300), 1.0f);
        if (shotManager->count() == before) break;
        for (Shot& s : *shotManager) {
            if (!s.exists || s.age != 0 || s.power != Shot::size) continue;
            for (int k = 0; k < i % 20; ++k) {
                s.power = s.power * GH::SHOT_DECAY / 100;
                s.age += 1;
            }
            s.age += 1;  // marks it done
            break;
        }
    }
    const Aim& aim = scene.player->aim;
    for (int placed = 0; placed < BulletManager::capacity;) {
        Bullet* b = Bullet::create(randomIn(20, 620), randomIn(20, 320), randomIn(0, 360),
                                   randomIn(1, 4), 0, 0);
        if (b == nullptr) break;
        bool wiped = b->isHitCircle(aim) || b->isHitCircle(*scene.player);
        for (Shot& s : *shotManager) wiped = wiped || (s.exists && s.isHitCircle(*b));
        if (wiped) {
            b->exists = false;
        } else {
            placed += 1;
        }
    }
    for (int i = 0; i < ItemManager::capacity; ++i) {
        Item::create(1 + i % 2, randomIn(40, 600), randomIn(100, 300), 90, 1, 600, 0, 0.02f);
    }
    fillParticles();
}

bool poolsFull() {
    return shotManager->count() == ShotManager::capacity &&
           reflectionManager->count() == ReflectionManager::capacity &&
           itemManager->count() == ItemManager::capacity &&
           enemyManager->count() == EnemyManager::capacity &&
           bulletManager->count() == BulletManager::capacity &&
           particleManager->count() == ParticleManager::capacity;
}

struct WorldSnapshot::Data {
    std::array<Shot, ShotManager::capacity> shots;
    std::array<Reflection, ReflectionManager::capacity> reflections;
    std::array<Item, ItemManager::capacity> items;
    std::array<Enemy, EnemyManager::capacity> enemies;
    std::array<Bullet, BulletManager::capacity> bullets;
    std::array<Particle, ParticleManager::capacity> particles;
    Player player;
    int state = 0;
    int timer = 0;
    int limit = 0;
    int ratio = 1;
};

WorldSnapshot::WorldSnapshot() {
    // Building a Player makes it the aim's owner: the copy must not take
    // that over from the scene's player.
    Player* owner = Aim::player;
    data = std::make_unique<Data>();
    Aim::player = owner;
}
WorldSnapshot::~WorldSnapshot() = default;

void WorldSnapshot::save() {
    data->shots = shotManager->getTokens();
    data->reflections = reflectionManager->getTokens();
    data->items = itemManager->getTokens();
    data->enemies = enemyManager->getTokens();
    data->bullets = bulletManager->getTokens();
    data->particles = particleManager->getTokens();
    data->player = *sceneMain->player;
    data->state = sceneMain->state;
    data->timer = sceneMain->timer;
    data->limit = limit;
    data->ratio = ratio;
}

void WorldSnapshot::restore() {
    shotManager->getTokens() = data->shots;
    reflectionManager->getTokens() = data->reflections;
    itemManager->getTokens() = data->items;
    enemyManager->getTokens() = data->enemies;
    bulletManager->getTokens() = data->bullets;
    particleManager->getTokens() = data->particles;
    *sceneMain->player = data->player;
    sceneMain->state = data->state;
    sceneMain->timer = data->timer;
    limit = data->limit;
    ratio = data->ratio;
}

double percentile(std::vector<double>& samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const double at = p / 100.0 * static_cast<double>(samples.size() - 1);
    const auto i = static_cast<std::size_t>(std::floor(at));
    const std::size_t j = std::min(i + 1, samples.size() - 1);
    return samples[i] + (samples[j] - samples[i]) * (at - static_cast<double>(i));
}

}  // namespace bench
