// The six object pools of the gameplay scene, module-level for the whole run.
// createPools() builds them once (the gameplay scene's constructor, or a
// test fixture); clearPools() empties them when a stage starts.
#pragma once

#include "game/token.h"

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

// Creates the pools in the order shots, reflections, items, enemies,
// bullets, particles. Calling it again does nothing.
void createPools();
void clearPools();
