// SPDX-License-Identifier: MIT
// The benchmark's busiest frame: the gameplay scene in its play state with
// every pool full - 64 enemies, 512 reflections homing on them, 256 enemy
// bullets, 32 shots, 32 bananas and 512 particles of every kind. Built from
// the game's own spawn functions on whichever platform backend the binary
// links, so the headless step benchmark, the drawing benchmark and the
// pixel comparison see the same world.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

// Fills the pools of the started gameplay scene (sceneMain) and puts it in
// the play state with a long limit. The random generator is seeded first,
// so a seed always gives the same world.
void fillPools(uint64_t seed);

// True when each of the six pools is at its capacity.
bool poolsFull();

// A copy of the pools, the player and the scene's state, put back before
// each measured frame so that every frame starts from the same world.
class WorldSnapshot {
public:
    WorldSnapshot();
    ~WorldSnapshot();
    WorldSnapshot(const WorldSnapshot&) = delete;
    WorldSnapshot& operator=(const WorldSnapshot&) = delete;

    void save();
    void restore();

private:
    struct Data;
    std::unique_ptr<Data> data;
};

// Sorted-sample percentiles of measured durations.
double percentile(std::vector<double>& samples, double p);

}  // namespace bench
