// SPDX-License-Identifier: MIT
// The values that describe the stage being played and the play counters that
// feed the result screen. Shared by the player, enemies, bullets, the stage
// script and the scenes.
#pragma once

#include <cstddef>
#include <vector>

enum Difficulty { EASY = 0, NORMAL = 1, HARD = 2, HELL = 3 };

extern int difficulty;
extern int limit;
extern int limitMax;
// The limit as the HUD's clock text shows it. The text follows the limit only
// when showLimit() is called: by the clock's run-down and wherever the limit
// is set anew (a stage start, the script's LIMIT), never by a banana call.
extern int limitMinutes;
extern int limitSeconds;
extern int limitMillis;
void showLimit();
// Reserved once so that BANANA calls during play do not allocate: room for
// kBananaCapacity marks, which the script's BANANA never goes beyond.
constexpr std::size_t kBananaCapacity = 256;
extern std::vector<int> bananaTimes;
extern bool stageEnd;
extern int dmg1Val;
extern int dmg2Val;
extern int dmg2Time;
extern int ratio;
extern int moveCount;
extern int shotCount;
extern int chainMax;
extern int missileCount;
extern int damageCount;

void countMove();
void countShot();
void countDamage();
void recordChain(int n);
void addMissiles(int n);
