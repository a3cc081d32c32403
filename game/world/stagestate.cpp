// SPDX-License-Identifier: MIT
#include "game/world/stagestate.h"

namespace {

// The room is reserved before the vector is handed over by move or elision; a copy would not be
// sure to keep the capacity.
std::vector<int> makeBananaTimes() {
    std::vector<int> times;
    times.reserve(kBananaCapacity);
    return times;
}

}  // namespace

int difficulty = EASY;
int limit = 0;
int limitMax = 0;
int limitMinutes = 0;
int limitSeconds = 0;
int limitMillis = 0;
std::vector<int> bananaTimes = makeBananaTimes();
bool stageEnd = false;
int dmg1Val = 0;
int dmg2Val = 0;
int dmg2Time = 0;
int ratio = 0;
int moveCount = 0;
int shotCount = 0;
int chainMax = 0;
int missileCount = 0;
int damageCount = 0;

void showLimit() {
    limitMinutes = limit / 60 / 60;
    limitSeconds = (limit / 60) % 60;
    // The rest under a second counts sixtieths, so a limit of 3725 shows 1 minute, 2 seconds and 5
    // * 1000 / 60 = 83 milliseconds.
    limitMillis = (limit % 60) * 1000 / 60;
}

void countMove() {
    moveCount += 1;
}
void countShot() {
    shotCount += 1;
}
void countDamage() {
    damageCount += 1;
}

void recordChain(int n) {
    if (n > chainMax) chainMax = n;
}

void addMissiles(int n) {
    missileCount += n;
}
