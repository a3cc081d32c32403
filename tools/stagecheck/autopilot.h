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
//
// Two profiles. The expert does all that on the frame it sees a thing. The
// new player does the same with a person's limits: it acts on what it saw
// 150 to 250 ms ago (a new delay for every new intention), its aim misses
// by more the faster the target moves, it cannot warp away from a bullet
// that arrives within 10 frames (it freezes), and it fires on a rhythm of
// its own, a third to two thirds of a second between blasts. Its randomness
// is its own, seeded with the run, so a seed replays the same run.
#pragma once

#include <cstdint>

namespace runner {

class HeadlessRunner;

enum class PilotProfile { Expert, NewPlayer };

class Autopilot {
public:
    explicit Autopilot(HeadlessRunner& run, PilotProfile profile = PilotProfile::Expert,
                       uint64_t seed = 1)
        : run(run), profile(profile), rng(seed * 0x9e3779b97f4a7c15ull + 1) {}

    // Sets the input for the next frame; call it right before run.frame().
    void step();

    int firePresses = 0;
    int warpPresses = 0;

private:
    enum class Want { Nothing, Fire, Warp, Dodge };
    // What the pilot means to do, as decided from one frame's view.
    struct Intent {
        float x = 320, y = 240;
        Want want = Want::Nothing;
        float tolerance = 6;
    };
    static constexpr int kMemory = 32;

    Intent decide();
    void press(const Intent& intent);
    // The new player's limits applied to what it decided.
    Intent humanise(const Intent& now);
    // Frames until the first bullet or active enemy reaches the player, up
    // to `horizon` (horizon + 1 when none does).
    int framesToImpact(int horizon) const;
    float uniform();
    bool inDanger() const;
    void safestSpot(float& x, float& y) const;
    bool absorbTarget(float& x, float& y) const;
    bool shotTarget(float& x, float& y) const;
    bool itemTarget(float& x, float& y) const;

    HeadlessRunner& run;
    PilotProfile profile;
    uint64_t rng;
    float lastX = 320, lastY = 240;
    uint8_t lastButtons = 0;
    // The new player's memory of its intentions, one per frame.
    Intent seen[kMemory];
    int frame = 0;
    int delay = 12;
    Want lastWant = Want::Nothing;
    int nextFire = 0;
    float aimErrorX = 0, aimErrorY = 0;
};

}  // namespace runner
