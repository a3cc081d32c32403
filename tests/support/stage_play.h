// SPDX-License-Identifier: MIT
// The shipped stages played by the autopilot: a game folder with the real
// stage scripts and formations (built from their text sources), one stage of
// one difficulty from its start to the clear or the time over, and what the
// run left behind. The balance tool and the short balance check both use it.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/autopilot.h"

namespace runner {

class GameFolder;

// Copies resource/level/<stage>/run.lua of the source tree into the folder,
// turns every <name>.fmf.txt next to it into <name>.fmf, and provides the
// stage music (the built tracks where they exist, placeholders otherwise).
// levels names another folder of stage folders to read instead (empty: the
// source tree's resource/level).
void installShippedStages(GameFolder& folder, const std::string& levels = "");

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

// Plays the difficulty's shipped stage with the autopilot of the profile on a
// fresh game folder and random seed; gives up after maxFrames frames of the
// stage.
StageRun playShippedStage(int difficulty, uint64_t seed, const std::string& levels = "",
                          int maxFrames = 400 * 60, PilotProfile profile = PilotProfile::Expert);

}  // namespace runner
