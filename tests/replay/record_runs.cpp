// SPDX-License-Identifier: MIT
// Records the runs the suite plays back: runelle2-record-runs <folder>
// writes <stage>-<seed>.rpl and <stage>-<seed>.digest for each run below.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/replay/replayfile.h"
#include "tests/support/recorded_runs.h"
#include "tests/support/replay_runs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    try {
        std::filesystem::create_directories(out);
        for (const runner::ShippedRun& r : runner::kShippedRuns) {
            // Each run in a process of its own, as ctest plays each back: a
            // stage played before would leave its traces in the pools.
            const pid_t child = ::fork();
            if (child < 0) throw std::runtime_error("fork failed");
            if (child > 0) {
                int status = 0;
                ::waitpid(child, &status, 0);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
                continue;
            }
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
            std::fflush(stdout);
            std::_Exit(0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    return 0;
}
