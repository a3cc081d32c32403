// SPDX-License-Identifier: MIT
// The six object pools of the gameplay scene, module-level for the whole run.
// They are made and emptied by game/scenes/scenepools.h (createPools,
// clearPools), which alone needs the complete object types; everything that
// only spawns into or walks a pool includes this header.
#pragma once

#include "game/world/token.h"

class Shot;
class Reflection;
class Item;
class Enemy;
class Bullet;
class Particle;

using ShotManager = TokenManager<Shot, 32>;
using ReflectionManager = TokenManager<Reflection, 512>;
using ItemManager = TokenManager<Item, 32>;
using EnemyManager = TokenManager<Enemy, 64>;
using BulletManager = TokenManager<Bullet, 256>;
using ParticleManager = TokenManager<Particle, 512>;

extern ShotManager* shotManager;
extern ReflectionManager* reflectionManager;
extern ItemManager* itemManager;
extern EnemyManager* enemyManager;
extern BulletManager* bulletManager;
extern ParticleManager* particleManager;
