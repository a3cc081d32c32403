// SPDX-License-Identifier: MIT
// A simple autopilot for the headless runner (test code, not a game
// feature). Once per frame, before the frame runs, it chooses the pointer
// position and the buttons like a cautious player would:
//   - a bullet or an enemy about to touch the player: warp to the safest
//     spot on the screen;
//   - a knocked enemy slowing down: warp onto it to absorb it;
//   - otherwise, with the aim ready: blast the best target so that it flies
//     into the most other enemies;
//   - nothing to do: pick up a banana with the aim, or rest near the centre.
// It never pauses. A button is pressed only after the pointer rested on its
// spot for one frame and is released the next frame, so every press is one
// push for the game.
#pragma once

#include <cstdint>

namespace runner {

class HeadlessRunner;

class Autopilot {
public:
    explicit Autopilot(HeadlessRunner& run) : run(run) {}

    // Sets the input for the next frame; call it right before run.frame().
    void step();

    int firePresses = 0;
    int warpPresses = 0;

private:
    enum class Want { Nothing, Fire, Warp };
    bool inDanger() const;
    void safestSpot(float& x, float& y) const;
    bool absorbTarget(float& x, float& y) const;
    bool shotTarget(float& x, float& y) const;
    bool itemTarget(float& x, float& y) const;

    HeadlessRunner& run;
    float lastX = 320, lastY = 240;
    uint8_t lastButtons = 0;
};

}  // namespace runner
