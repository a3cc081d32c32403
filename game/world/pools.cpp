#include "game/pools.h"

#include "game/bullet.h"
#include "game/enemy.h"
#include "game/item.h"
#include "game/particle.h"
#include "game/reflection.h"
#include "game/shot.h"

ShotManager* shotManager = nullptr;
ReflectionManager* reflectionManager = nullptr;
ItemManager* itemManager = nullptr;
EnemyManager* enemyManager = nullptr;
BulletManager* bulletManager = nullptr;
ParticleManager* particleManager = nullptr;

void createPools() {
    // Built once for the whole run; play only switches elements on and off.
    if (shotManager == nullptr) shotManager = new ShotManager();
    if (reflectionManager == nullptr) reflectionManager = new ReflectionManager();
    if (itemManager == nullptr) itemManager = new ItemManager();
    if (enemyManager == nullptr) enemyManager = new EnemyManager();
    if (bulletManager == nullptr) bulletManager = new BulletManager();
    if (particleManager == nullptr) particleManager = new ParticleManager();
}

void clearPools() {
    if (shotManager != nullptr) shotManager->clear();
    if (reflectionManager != nullptr) reflectionManager->clear();
    if (itemManager != nullptr) itemManager->clear();
    if (enemyManager != nullptr) enemyManager->clear();
    if (bulletManager != nullptr) bulletManager->clear();
    if (particleManager != nullptr) particleManager->clear();
}
