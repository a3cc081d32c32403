// SPDX-License-Identifier: MIT
// Health checks of a running game for the long headless runs (the soak and
// the stage-script fuzzer): the pools hold a sane world, and the save file is
// one the game can read back.
#pragma once

#include <string>

namespace runner {

// Empty when every pool is within its capacity and no live object (nor the
// player) has NaN in its position or velocity; otherwise what is wrong. An
// object at NaN is never off screen, so it would hold its slot forever.
std::string checkWorld();

// Empty when the file at path reads as the thirteen records, in their order,
// each with a value its getter accepts and within the range the game writes;
// otherwise what is wrong.
std::string checkSaveFile(const std::string& path);

}  // namespace runner
