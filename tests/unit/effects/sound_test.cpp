// SPDX-License-Identifier: MIT
// The fixed sound channels: a restarted sound halts its channel first, then
// plays once on it, and each named channel is the mixer channel the game's
// effects have always used.
#include "game/effects/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "tests/support/wav_builder.h"

namespace {

TEST(SoundChannels, ARestartedSoundHaltsItsChannelThenPlaysOnceThere) {
    struct Case {
        const char* key;
        int channel;
        int mixerChannel;
    };
    const Case cases[] = {{"shot", SoundChannel::Blast, 4},
                          {"move", SoundChannel::Warp, 5},
                          {"reflect_hit", SoundChannel::ReflectionHit, 6},
                          {"destroy3", SoundChannel::Destruction, 7}};
    headless::reset();
    const std::filesystem::path wav = std::filesystem::temp_directory_path() /
                                      ("runelle_sound_" + std::to_string(::getpid()) + ".wav");
    wavtest::writeTinyWav(wav.string());
    for (const Case& c : cases) Tarn_loadWAV(c.key, wav.string());
    std::filesystem::remove(wav);
    headless::setRecording(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        headless::clearRecords();
        restartSound(c.key, c.channel);
        const auto& calls = headless::soundCalls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].key, "halt");
        EXPECT_EQ(calls[0].channel, c.mixerChannel);
        EXPECT_EQ(calls[1].key, c.key);
        EXPECT_EQ(calls[1].loops, 0);
        EXPECT_EQ(calls[1].channel, c.mixerChannel);
    }
    headless::setRecording(false);
    EXPECT_EQ(SoundChannel::Any, -1);
}

}  // namespace
