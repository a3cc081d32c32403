// SPDX-License-Identifier: MIT
#include "game/scenes/scenepools.h"

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/world/pools.h"

// Allocates and empties the six object pools held in global pointers. createPools() fills only the
// pointers that are still null, so a repeated call keeps the existing pools and what they hold.
void createPools() {
    // Built once for the whole run; play only switches elements on and off.
    if (shotManager == nullptr) shotManager = new ShotManager();
    if (reflectionManager == nullptr) reflectionManager = new ReflectionManager();
    if (itemManager == nullptr) itemManager = new ItemManager();
    if (enemyManager == nullptr) enemyManager = new EnemyManager();
    if (bulletManager == nullptr) bulletManager = new BulletManager();
    if (particleManager == nullptr) particleManager = new ParticleManager();
}

// Each pointer is tested on its own, so this may run before createPools() has. The pointers stay
// set, and the same pools serve the next stage.
void clearPools() {
    if (shotManager != nullptr) shotManager->clear();
    if (reflectionManager != nullptr) reflectionManager->clear();
    if (itemManager != nullptr) itemManager->clear();
    if (enemyManager != nullptr) enemyManager->clear();
    if (bulletManager != nullptr) bulletManager->clear();
    if (particleManager != nullptr) particleManager->clear();
}
