// SPDX-License-Identifier: MIT
// One stage played by the autopilot from its start to the clear or the time
// over, and what the run left behind: the balance tool, the short balance
// check and the modders' stage check all read it the same way.
#pragma once

#include <cstdint>
#include <string>

namespace runner {

class HeadlessRunner;

struct StageRun {
    int difficulty = 0;
    uint64_t seed = 0;
    bool cleared = false;
    bool timeOver = false;
    // A game error (its message) or a stage script that stopped on a Lua
    // error of its own.
    bool failed = false;
    std::string failure;
    int playTime = 0;     // frames played (states 1 to 3)
    int limitLeft = 0;    // frames left on the clock at the end
    int lowestLimit = 0;  // the lowest the clock went once the script set it
    int totalScore = 0;
    int grade = 0;
    int damageCount = 0;
    int chainMax = 0;
    int shotCount = 0;
    int moveCount = 0;
    int missileCount = 0;
    int secondsLost = 0;  // taken off the clock by hits and drains
    int bananas = 0;      // seconds added by bananas
    // At a time over: whether a boss was on screen, and its hit points left
    // in per cent.
    bool bossAlive = false;
    int bossHpPercent = 0;
    int bossesSeen = 0;
    int bossFrames = 0;  // frames with a boss on screen
    // Each boss: its kind and how long it lived ("+" when still alive).
    std::string bossLog;
};

// Plays the difficulty's stage (resource/level/<easy|normal|hard|hell> of the
// runner's game folder) with the autopilot; gives up after maxFrames frames.
// A game error ends the run as a failure with its message.
StageRun playStage(HeadlessRunner& run, int difficulty, uint64_t seed, int maxFrames);

// Frames as m:ss.
std::string clockText(double frames);
// The run on one line: outcome, time, hits, chain, score, grade, seconds
// lost and won, the lowest clock and each boss.
std::string describeRun(const StageRun& run);

}  // namespace runner
