// SPDX-License-Identifier: MIT
// The soak: one game process playing stage after stage headless, as a
// player would across a long evening: through the title, every difficulty in
// turn, alternately flown by the autopilot and by random input (which also
// pauses, restarts and gives up), with the world and the save file checked
// after every frame and every stage. A run is fixed by its seed.
#pragma once

#include <cstdint>
#include <string>

namespace runner {

struct SoakOptions {
    int stages = 8;
    uint64_t seed = 1;
    // A stage still running after this many frames is left through the
    // pause menu, as a player who gives up would.
    int maxStageFrames = 12000;
    // Progress lines on standard output every this many stages (0: none).
    int reportEvery = 0;
};

struct SoakReport {
    int stages = 0;     // stage starts from the title
    int restarts = 0;   // extra starts from the pause menu
    int clears = 0;     // reached the GAME CLEAR screen
    int timeOvers = 0;  // reached TIME OVER
    int givenUp = 0;    // left through the pause menu (random input or the frame cap)
    int byDifficulty[4] = {0, 0, 0, 0};
    int scriptsStopped = 0;  // stage scripts that ended on a Lua error of their own
    long frames = 0;
    int saveChecks = 0;
    // Empty when the whole run was sound; otherwise the first fault, with the
    // stage, its seed and the frame.
    std::string failure;
};

// Stage scripts: the shipped ones; a difficulty without one plays the first
// shipped stage found, and without any a small built-in stage.
SoakReport runSoak(const SoakOptions& options);

}  // namespace runner
