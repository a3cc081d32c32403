// SPDX-License-Identifier: MIT
// Records the runs the suite plays back: runelle2-record-runs <folder>
// writes <stage>-<seed>.rpl and <stage>-<seed>.digest for each run below.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/replay/replayfile.h"
#include "tests/support/recorded_runs.h"
#include "tests/support/replay_runs.h"

// Takes one output folder, creates it if needed, and for each entry of kShippedRuns has
// recordShippedStage play the stage before both files are written from the result. A wrong
// argument count ends with status 2, an exception with status 1, and a complete pass with 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // An absolute path keeps naming the same folder even if the working directory changes while a
    // stage is being recorded.
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    try {
        std::filesystem::create_directories(out);
        for (const runner::ShippedRun& r : runner::kShippedRuns) {
            // A throw here leaves this run's files untouched, while those of earlier runs are
            // already written.
            const runner::RecordedRun rec = runner::recordShippedStage(r.difficulty, r.seed);
            const std::string name = runner::shippedRunName(r);
            std::ofstream(out / (name + ".rpl"), std::ios::binary) << replay::encode(rec.run);
            std::ofstream(out / (name + ".digest"), std::ios::binary)
                << "score " << rec.totalScore << " time " << rec.playTime << " grade " << rec.grade
                << "\n"
                << runner::formatDigests(rec.digests);
            std::printf("%s: %zu samples, %zu digests, score %d, %zu bytes\n", name.c_str(),
                        rec.run.samples.size(), rec.digests.size(), rec.totalScore,
                        replay::encode(rec.run).size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    return 0;
}
