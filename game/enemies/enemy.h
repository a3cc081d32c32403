// SPDX-License-Identifier: MIT
// Enemies: the pooled Enemy class (appearance, patterns, knock-back, shield,
// death sequences, drawing) and the module functions with which the stage
// script, the formations, the gameplay scene and the enemies themselves
// create, count and clear them.
#pragma once

#include <string>

#include "game/enemies/enemy_kind.h"
#include "game/world/token.h"

// Kinds that exist: 1 to 6 (small) and 15 to 18 (big, may be bosses).
constexpr int ENEMY_KIND_TABLE_SIZE = 32;

// Final, and its state tests defined here: the collision passes and the
// reflections' homing ask them for every pair of objects, so they must
// inline.
class Enemy final : public Token {
public:
    enum State { Appearing = 0, Active = 1, Blown = 2, Dying = 3, Gliding = 4 };

    Enemy();

    void move() override;

    virtual void setup(int kind, float x, float y, float angle, float speed);
    virtual int reflectionCount() const;
    virtual float angleToPlayer() const;
    virtual void setAppearTime(int n);
    virtual void setAttribute(int a);
    virtual void addDamageShow(int d);
    virtual bool isActive() const { return state == Active; }
    virtual bool isHittable() const { return state == Active || state == Blown; }
    virtual bool isBlown() const { return state == Blown; }
    virtual bool isDying() const { return state == Dying; }
    virtual bool isShielded() const;
    virtual bool isCritical() const;
    virtual bool isDead() const { return hp < 1; }
    virtual bool isBoss() const { return attribute == 2; }
    virtual void update();
    virtual void setVelocity(float angle, float speed);
    virtual void sidestep(float speed);
    virtual void turnToPlayer(float rate);
    virtual void stepAppearing();
    virtual void act();
    virtual void keepCount(int kind, int n);
    virtual void actKind1();
    virtual void actKind2();
    virtual void actKind3();
    virtual void actKind4();
    virtual void actKind5();
    virtual void actKind6();
    virtual void actKind17();
    virtual void actKind18();
    virtual void actKind15();
    virtual void stepBlown();
    virtual void stepDying();
    virtual void stepGliding();
    virtual void setKnockVelocity(float angle, float speed);
    virtual void damage(int n);
    virtual void knock(float angle, float speed, int damage);
    virtual void hitByReflection(float angle, float speed, int damage);
    virtual void startDying();
    virtual void destroy();
    virtual void draw();
    virtual void drawMultiplier();
    virtual void drawShield();
    virtual void drawItemMarks();
    virtual void drawHp();

    int kind;
    // Appearing: frames left; Active: the pattern's frame count (negative
    // while a pattern waits); Dying: frames left.
    int counter;
    int state;
    float decay;
    int multiplier;
    int hp;
    int shownHp;
    int maxHp;
    int appearTime;
    int damageShowTimer;
    int damageSum;
    // 0 normal, 1 item carrier, 2 boss.
    int attribute;
    int age;
    float aimAngle;
    float speed;
    int cycles;
    int hpBarDelay;
    int glideTimer;
    float glideFromX, glideFromY;
    float glideToX, glideToY;
    int chain;
    int score;

private:
    void bossLogic();
    void kind16Pattern();
    void startDyingKind();
    void stepDyingKind();
    void reactToReflection();
    void fireVolley(float a);
    void showDamage(int value);
    void showPendingDamage();
    int hpPercent() const;
};

// Stage rank written by the script's RANK; 0, 1 and 2 have boss logic.
extern int rank;
// Appearance length of script and formation enemies, set by APPEAR.
extern int defaultAppearTime;

// The player the enemies aim at (the gameplay scene hands it over once).
void setEnemyPlayer(const Token* player);
// Back to the state of a freshly built pool: no kind has hit points,
// appearance 120 frames, rank 0. Player reference kept.
void resetEnemyModule();

// ENEMY_HP: raises "setKindHitPoints: invalid enemy kind N" for a kind
// outside 0..31.
void setKindHitPoints(int kind, int hp);
int getKindHitPoints(int kind);
void setDefaultAppearTime(int n);
void setRank(int r);

// True when kind can be spawned: it has settings, a pattern, a sprite and
// hit points above 0.
bool isSpawnableKind(int kind);

// Active at once; nullptr when the pool is full. A kind that cannot be
// spawned raises "spawnEnemy: invalid enemy kind N" before a slot is taken.
Enemy* spawnEnemy(int kind, float x, float y, float angle, float speed);
// spawnEnemy, then an appearance of defaultAppearTime frames.
Enemy* spawnAppearingEnemy(int kind, float x, float y, float angle, float speed);
// One enemy per non-zero cell of layer 0 of an FMF map, layer 1 giving the
// attributes.
void loadFormation(const std::string& path);

int countNormalEnemies();
int countEnemiesOfKind(int kind);
Enemy* findBoss();
bool isBossDying();
void updateBosses();
void drawBosses();
void destroyAllNormalEnemies();
