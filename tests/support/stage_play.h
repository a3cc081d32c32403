// SPDX-License-Identifier: MIT
// The shipped stages played by the autopilot: a game folder with the real
// stage scripts and formations (built from their text sources), one stage of
// one difficulty from its start to the clear or the time over, and what the
// run left behind. The balance tool and the short balance check both use it.
#pragma once

#include <cstdint>
#include <string>

#include "tools/stagecheck/stage_run.h"

namespace runner {

class GameFolder;

// Copies resource/level/<stage>/run.lua of the source tree into the folder,
// turns every <name>.fmf.txt next to it into <name>.fmf, and provides the
// stage music (the built tracks where they exist, placeholders otherwise).
// levels names another folder of stage folders to read instead (empty: the
// source tree's resource/level).
void installShippedStages(GameFolder& folder, const std::string& levels = "");

// Plays the difficulty's shipped stage with the autopilot on a fresh game
// folder and random seed; gives up after maxFrames frames of the stage.
StageRun playShippedStage(int difficulty, uint64_t seed, const std::string& levels = "",
                          int maxFrames = 400 * 60);

}  // namespace runner
