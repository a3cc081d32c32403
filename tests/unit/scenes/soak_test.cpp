// SPDX-License-Identifier: MIT
// The soak: stage after stage in one game, every difficulty, by the
// autopilot and by random input, with the world checked every frame and the
// save file after every stage. The short run belongs to the default suite;
// the long one (500 stages) is the 'soak' target, best run in the sanitizer
// build.
#include "tests/support/soak.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void printReport(const runner::SoakReport& r, double seconds) {
    std::printf(
        "soak: %d stages (EASY %d, NORMAL %d, HARD %d, HELL %d), %d restarts, %d clears, "
        "%d time overs, %d given up, %d scripts stopped, %ld frames, %d save checks, %.1f s\n",
        r.stages, r.byDifficulty[0], r.byDifficulty[1], r.byDifficulty[2], r.byDifficulty[3],
        r.restarts, r.clears, r.timeOvers, r.givenUp, r.scriptsStopped, r.frames, r.saveChecks,
        seconds);
}

runner::SoakReport soak(const runner::SoakOptions& options) {
    const auto begin = std::chrono::steady_clock::now();
    runner::SoakReport r = runner::runSoak(options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    printReport(r, took.count());
    return r;
}

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

TEST(Soak, EightStagesOfEveryDifficultyAndBothDrivers) {
    runner::SoakOptions options;
    options.stages = 8;
    options.seed = 20240611;
    // Stages cut at 100 s: the point is the round trip through every difficulty.
    options.maxStageFrames = 6000;
    const runner::SoakReport r = soak(options);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.stages, 8);
    for (int d = 0; d < 4; ++d) EXPECT_EQ(r.byDifficulty[d], 2) << "difficulty " << d;
    EXPECT_EQ(r.saveChecks, 8);
}

// The long soak; RUNELLE_SOAK_STAGES and RUNELLE_SOAK_SEED change its size
// and its seed.
TEST(Soak, DISABLED_FiveHundredStages) {
    runner::SoakOptions options;
    options.stages = envInt("RUNELLE_SOAK_STAGES", 500);
    options.seed = static_cast<uint64_t>(envInt("RUNELLE_SOAK_SEED", 7));
    options.maxStageFrames = envInt("RUNELLE_SOAK_STAGE_FRAMES", 12000);
    options.reportEvery = 25;
    const runner::SoakReport r = soak(options);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.stages, options.stages);
    EXPECT_EQ(r.saveChecks, options.stages);
}

}  // namespace
