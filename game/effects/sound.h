// SPDX-License-Identifier: MIT
// The mixer channels of the sound effects. Most effects take the first free
// channel; a few own a fixed one and restart on it, halting what it played,
// so that a burst of them cuts itself off instead of piling up.
#pragma once

#include <string>

namespace SoundChannel {

constexpr int Any = -1;           // the first free channel
constexpr int Blast = 4;          // "shot" (a blast fired), "destroy2" (an enemy absorbed)
constexpr int Warp = 5;           // "move" (the warp), "item" (a banana taken)
constexpr int ReflectionHit = 6;  // "reflect_hit", the hunter's death ticks ("destroy1")
constexpr int Destruction = 7;    // "destroy1" (an enemy destroyed), "destroy3" (a boss's
                                  // death), the menus' "click", the options' "kin" sample

}  // namespace SoundChannel

// Halts channel, then plays the sound key once on it from its beginning.
void restartSound(const std::string& key, int channel);
