// SPDX-License-Identifier: MIT
// Recorded runs that pin the gameplay: a shipped stage played by the
// autopilot while the game records it, with a digest of the world every 60
// frames, and the same run played back from its replay and digested again.
// A digest is a list of named fields (the player, each pool, the clock, the
// play counters, the random stream), each a hash, so a difference names the
// first frame and the part of the world that moved.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/replay/replayfile.h"

namespace runner {

struct WorldDigest {
    long frame = 0;
    std::vector<std::pair<std::string, uint64_t>> fields;
};

// The world as it stands, at the given frame of the stage.
WorldDigest digestWorld(long frame);

struct RecordedRun {
    replay::Replay run;
    std::vector<WorldDigest> digests;  // every 60 frames, and the last frame
    int totalScore = 0;
    int grade = 0;
    int playTime = 0;
    int state = 0;
};

// Plays the difficulty's shipped stage with the autopilot (pointer latched
// like the real backend's) until the clear or the time over, then clicks
// through the result, recording it all: the last sample is the click that
// returns to the title.
RecordedRun recordShippedStage(int difficulty, uint64_t seed, int maxFrames = 400 * 60);
// Plays a replay back on the shipped stages, watched as the title watches
// one, until its input runs out; first, when warmUp is a difficulty, that
// stage is played for a while by the autopilot and left, so that the
// watched run starts from the world another stage left behind.
RecordedRun playBack(const replay::Replay& run, int warmUp = -1);

// The hash of a difficulty's shipped stage folder as the game installs it.
uint64_t shippedStageHash(int difficulty);

// Digests as text, one line per digest ("frame 60 player=... ..."), and back.
std::string formatDigests(const std::vector<WorldDigest>& digests);
std::vector<WorldDigest> parseDigests(const std::string& text);
// The first frame and field that differ, empty when both lists agree.
std::string firstDifference(const std::vector<WorldDigest>& expected,
                            const std::vector<WorldDigest>& actual);

}  // namespace runner
