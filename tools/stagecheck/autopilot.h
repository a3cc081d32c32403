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
// Three profiles. The expert does all that on the frame it sees a thing. The
// new player does the same with a person's limits: it acts on what it saw
// 150 to 250 ms ago (a new delay for every new intention), its aim misses
// by more the faster the target moves, it cannot warp away from a bullet
// that arrives within 10 frames (it freezes), and it fires on a rhythm of
// its own, a third to two thirds of a second between blasts. Its randomness
// is its own, seeded with the run, so a seed replays the same run.
//
// The third, first run, is someone who has never played: it knows only what
// the picture shows (the things drawn on the screen, less those lost in an
// explosion's glare), sees it 100 to 300 ms late, blasts whatever is nearest
// or the thickest bunch without thinking where the knocked one will fly,
// never warps onto a knocked enemy to catch it and warps away from a bullet
// only when it is nearly there.
#pragma once

#include <cstdint>
#include <memory>

namespace runner {

class HeadlessRunner;

enum class PilotProfile { Expert, NewPlayer, FirstRun };

class Autopilot {
public:
    explicit Autopilot(HeadlessRunner& run, PilotProfile profile = PilotProfile::Expert,
                       uint64_t seed = 1);
    ~Autopilot();

    // Sets the input for the next frame; call it right before run.frame().
    void step();

    int firePresses = 0;
    int warpPresses = 0;

    // One picture as the first run sees it: the things drawn on the screen
    // and not lost in glare, as fixed arrays (a pool's capacity each).
    struct Seen {
        float x, y, vx, vy, radius;
        bool boss;
    };
    struct Sight {
        Seen enemies[64];
        Seen bullets[256];
        Seen items[32];
        int enemyCount = 0, bulletCount = 0, itemCount = 0;
        float playerX = 320, playerY = 240, playerRadius = 0;
        bool canFire = false;
    };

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
    // The first run's eyes and choices (autopilot_first_run.cpp).
    void look(Sight& sight) const;
    Intent decideFirstRun(const Sight& sight);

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
    // The first run's memory of what it saw, one picture per frame.
    std::unique_ptr<Sight[]> sights;
};

}  // namespace runner
