// SPDX-License-Identifier: MIT
// The values that describe the stage being played and the play counters that
// feed the result screen. Shared by the player, enemies, bullets, the stage
// script and the scenes.
#pragma once

#include <climits>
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
// The ranges the stage scripts' host functions keep the lengths they set
// in: a countdown made from one ends, nothing counted from one overflows.
// A replay's carried values must lie in the same.
constexpr int kMaxStopFrames = 10 * 60;        // hit stops
constexpr int kMaxStageSeconds = 60 * 60;      // penalties
constexpr int kMaxStageFrames = 60 * 60 * 60;  // waits, drain period
// An enemy's fade-in takes any length, 0 and below too, but the bottom of
// the int range: it counts down once from it.
constexpr int kMinAppearFrames = INT_MIN + 1;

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
