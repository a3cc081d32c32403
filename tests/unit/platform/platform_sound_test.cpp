// SPDX-License-Identifier: MIT
// Sound and music registry rules as the game relies on them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "tests/support/wav_builder.h"

namespace fs = std::filesystem;

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        headless::setRecording(true);
        dir = fs::temp_directory_path() / ("runelle2_snd_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "a.wav", std::ios::binary) << wavtest::tinyWav();
        for (const char* name : {"b.ogg", "c.ogg"}) std::ofstream(dir / name) << "x";
    }
    void TearDown() override {
        headless::setRecording(false);
        fs::remove_all(dir);
    }
    std::string file(const char* name) { return (dir / name).string(); }
    // Turns a raised TarnError into its text, so that a call that raises nothing also fails the
    // comparison, with "(no error)". Other exception types pass through and fail the test.
    static std::string errorOf(auto&& call) {
        try {
            call();
        } catch (const TarnError& e) {
            return e.what();
        }
        return "(no error)";
    }
    fs::path dir;
};

TEST_F(SoundTest, SamplesByKey) {
    EXPECT_EQ(errorOf([&] { Tarn_loadWAV("s", file("none.wav")); }),
              "Tarn_loadWAV: Mix_LoadWAV_RW with NULL src(" + file("none.wav") + ")");
    Tarn_loadWAV("s", file("a.wav"));
    Tarn_haltChannel(4);
    Tarn_playWAV("s", 0, 4);
    // Loading leaves no record: the two entries are the halt, stored under the key "halt", and the
    // play on channel 4.
    ASSERT_EQ(headless::soundCalls().size(), 2u);
    EXPECT_EQ(headless::soundCalls()[0].key, "halt");
    EXPECT_EQ(headless::soundCalls()[1].channel, 4);
    EXPECT_EQ(errorOf([] { Tarn_playWAV("t", 0, -1); }), "Tarn_playWAV: Has not exist key: t");
    EXPECT_EQ(errorOf([] { Tarn_disposeWAV("t"); }), "Tarn_disposeWAV: Has not exist key: t");
    Tarn_disposeWAV("");
    EXPECT_EQ(errorOf([] { Tarn_playWAV("s", 0, -1); }), "Tarn_playWAV: Has not exist key: s");
}

TEST_F(SoundTest, OneMusicAtATime) {
    Tarn_stopBgm(0);  // nothing loaded: nothing happens
    EXPECT_TRUE(headless::musicCalls().empty());
    Tarn_playBgm(file("b.ogg"), -1, 0);
    EXPECT_EQ(headless::currentMusic(), file("b.ogg"));
    Tarn_stopBgm(1000);
    EXPECT_FALSE(headless::isMusicPlaying());
    Tarn_playBgm(file("c.ogg"), 0, 500);
    EXPECT_EQ(headless::currentMusic(), file("c.ogg"));
    // A failed start still ends the music before it: c.ogg was current, and after the error
    // nothing plays.
    EXPECT_EQ(errorOf([&] { Tarn_playBgm(file("none.ogg"), -1, 0); }),
              "Tarn_playBgm: Couldn't open '" + file("none.ogg") + "'");
    EXPECT_FALSE(headless::isMusicPlaying()) << "the old track was freed first";
    Tarn_setBgmVolume(32);
    EXPECT_EQ(Tarn_getBgmVolume(), 32);
    EXPECT_EQ(headless::musicCalls().back().op, "volume");
}

}  // namespace
