// SPDX-License-Identifier: MIT
// The recorded runs of tests/data/replays played back headless: every digest
// of the world must come out as recorded. A failure names the first frame
// and the part of the world that differs; when the change was meant to
// alter play, record the runs again (cmake --build build --target
// record_runs) and say why in the commit.
#include "tests/support/recorded_runs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/replay/replayfile.h"
#include "tests/support/replay_runs.h"

namespace {

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RecordedRuns : public ::testing::TestWithParam<runner::ShippedRun> {};

TEST_P(RecordedRuns, PlayBackWithEveryDigestAsRecorded) {
    const std::filesystem::path dir =
        std::filesystem::path(RUNELLE_SOURCE_DIR) / "tests/data/replays";
    const std::string name = runner::shippedRunName(GetParam());
    const replay::Replay run = replay::readFile((dir / (name + ".rpl")).string());
    const std::string digestText = readText(dir / (name + ".digest"));
    const std::vector<runner::WorldDigest> expected = runner::parseDigests(digestText);
    ASSERT_FALSE(expected.empty());
    int expectedScore = -1;
    ASSERT_EQ(std::sscanf(digestText.c_str(), "score %d", &expectedScore), 1);

    const runner::RecordedRun played = runner::playBack(run);
    const std::string rerecord =
        " (if play was meant to change: cmake --build build --target "
        "record_runs, and say why in the commit)";
    EXPECT_EQ(replay::mismatch(run.header, runner::shippedStageHash(run.header.difficulty),
                               replay::hashSettings(std::string(RUNELLE_SOURCE_DIR) +
                                                    "/resource/level/game.ini")),
              "")
        << name << rerecord;
    const std::string diff = runner::firstDifference(expected, played.digests);
    EXPECT_EQ(diff, "") << name << ": " << diff << rerecord;
    EXPECT_EQ(played.totalScore, expectedScore) << name << rerecord;
}

INSTANTIATE_TEST_SUITE_P(Shipped, RecordedRuns, ::testing::ValuesIn(runner::kShippedRuns),
                         [](const auto& info) {
                             std::string n = runner::shippedRunName(info.param);
                             for (char& c : n) c = c == '-' ? '_' : c;
                             return n;
                         });

}  // namespace
