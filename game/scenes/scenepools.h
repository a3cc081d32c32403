// SPDX-License-Identifier: MIT
// Making and emptying the gameplay scene's six pools (game/world/pools.h).
// createPools() builds them once (the gameplay scene's constructor, or a
// test fixture); clearPools() empties them when a stage starts.
#pragma once

// Creates the pools in the order shots, reflections, items, enemies,
// bullets, particles. Calling it again does nothing.
void createPools();
void clearPools();
