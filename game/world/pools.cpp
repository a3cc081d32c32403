// SPDX-License-Identifier: MIT
#include "game/world/pools.h"

// Each pointer is null until its pool is made, so nothing may spawn before then.
ShotManager* shotManager = nullptr;
ReflectionManager* reflectionManager = nullptr;
ItemManager* itemManager = nullptr;
EnemyManager* enemyManager = nullptr;
BulletManager* bulletManager = nullptr;
ParticleManager* particleManager = nullptr;
