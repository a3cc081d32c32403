// SPDX-License-Identifier: MIT
// The generated sounds as the mixer will load them: header fields, lengths
// that suit the moment each one is played, no clipping, silent ends, voices
// that start at once, Vorbis streams at the mixer's rate, seamless music
// loops, every music file the scenes and the stage scripts open, and the
// generators writing the same bytes again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/audio_files.h"

namespace fs = std::filesystem;
using audiotest::fileBytes;
using audiotest::soundPath;

namespace {

constexpr double kRate = 44100.0;
// -60 dBFS on the 16-bit scale.
constexpr int kSilent16 = 33;

struct Clip {
    const char* file;
    double minSeconds, maxSeconds;  // what fits the event it is played for
};

// The tick of the title is played every ten frames and the voices every
// second, so they must end before the next one; the rest are sized to their
// event (a click is short, a boss explosion long).
const Clip kEffects[] = {
    {"shot.wav", 0.2, 0.5},          {"destroy1.wav", 0.3, 0.8}, {"destroy2.wav", 0.4, 1.0},
    {"move.wav", 0.25, 0.6},         {"item.wav", 0.3, 1.0},     {"click.wav", 0.03, 0.12},
    {"crash.wav", 0.6, 1.6},         {"damage.wav", 0.25, 0.6},  {"clock.wav", 0.05, 0.2},
    {"reflect_hit.wav", 0.08, 0.25}, {"pi.wav", 0.15, 0.5},      {"title.wav", 0.06, 0.166},
    {"clear.wav", 2.0, 4.0},         {"kin.wav", 0.8, 2.0},
};

const Clip kVoices[] = {
    {"v1.wav", 0.3, 0.95}, {"v2.wav", 0.3, 0.95},  {"v3.wav", 0.3, 0.95}, {"v4.wav", 0.3, 0.95},
    {"v5.wav", 0.3, 0.95}, {"v6.wav", 0.3, 0.95},  {"v7.wav", 0.3, 0.95}, {"v8.wav", 0.3, 0.95},
    {"v9.wav", 0.3, 0.95}, {"v10.wav", 0.3, 0.95},
};

struct Track {
    const char* file;
    bool loops;
};

// The title, restart and result music, and the stage and boss tracks the
// four stage scripts ask for by name.
const Track kMusic[] = {
    {"99.ogg", true},     {"5.ogg", true},      {"10.ogg", false},
    {"stage1.ogg", true}, {"stage2.ogg", true}, {"stage3.ogg", true},
    {"stage4.ogg", true}, {"boss1.ogg", true},  {"boss2.ogg", true},
};

int peakOf(const std::vector<int16_t>& s, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

void checkClip(const Clip& c) {
    SCOPED_TRACE(c.file);
    const audiotest::WavInfo w = audiotest::readWavFile(soundPath(c.file));
    ASSERT_TRUE(w.ok) << "not a canonical PCM WAVE file";
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.blockAlign, 4);
    EXPECT_EQ(w.byteRate, 44100u * 4);
    EXPECT_EQ(w.dataSize + 44, w.fileSize);
    EXPECT_EQ(w.riffSize + 8, w.fileSize);
    const double seconds = w.frames() / kRate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    // Never at full scale: nothing clipped on the way to 16 bits.
    EXPECT_LT(peakOf(w.samples, 0, w.samples.size()), 32000);
    // The last 10 ms are below -60 dBFS: no click when the sample ends.
    const size_t last10ms = 441 * 2;
    EXPECT_LT(peakOf(w.samples, w.samples.size() - last10ms, w.samples.size()), kSilent16);
    EXPECT_EQ(w.samples.back(), 0);
    EXPECT_EQ(w.samples[w.samples.size() - 2], 0);
}

}  // namespace

TEST(AudioResources, EffectsAreStereo16BitAt44100WithSuitableLengthsAndSilentEnds) {
    for (const Clip& c : kEffects) checkClip(c);
}

TEST(AudioResources, VoicesFitInASecondAndStartAtOnce) {
    for (const Clip& c : kVoices) {
        checkClip(c);
        SCOPED_TRACE(c.file);
        const audiotest::WavInfo w = audiotest::readWavFile(soundPath(c.file));
        // The word begins within the first 20 ms: the count-down voice lands
        // on the second it names, not after espeak's lead-in.
        EXPECT_GT(peakOf(w.samples, 0, 882 * 2), 1000);
    }
}

TEST(AudioResources, StartBeepIsStruckThenHeldThenReleased) {
    // The level of the beep over 10 ms windows: a rise (not a switched-on
    // square), a fall from the strike to a held level, a release to silence.
    const audiotest::WavInfo w = audiotest::readWavFile(soundPath("pi.wav"));
    ASSERT_TRUE(w.ok);
    auto rms = [&](double from, double to) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = size_t(from * kRate) * 2;
             i < size_t(to * kRate) * 2 && i < w.samples.size(); ++i, ++n)
            sum += double(w.samples[i]) * w.samples[i];
        return n ? std::sqrt(sum / n) : 0.0;
    };
    const double strike = rms(0.01, 0.02), held = rms(0.12, 0.13), late = rms(0.25, 0.26);
    EXPECT_LT(rms(0, 0.002), 0.5 * strike);
    EXPECT_GT(strike, 1.4 * held);
    EXPECT_GT(held, 2.0 * late);
    EXPECT_GT(held, 0.3 * strike);
}

TEST(AudioResources, VoicesSpeakTenDifferentWords) {
    std::vector<std::string> seen;
    for (int i = 1; i <= 10; ++i) {
        // Appended, not "v" + ...: GCC 12 warns falsely (-Wrestrict) of the
        // string a literal + a temporary builds.
        std::string name = "v";
        name += std::to_string(i);
        name += ".wav";
        const std::string bytes = fileBytes(soundPath(name));
        ASSERT_FALSE(bytes.empty()) << i;
        for (const std::string& other : seen) EXPECT_NE(bytes, other) << "v" << i;
        seen.push_back(bytes);
    }
}

TEST(AudioResources, OggFilesAreVorbisStereoAt44100) {
    std::vector<std::string> files = {"destroy3.ogg"};
    for (const Track& t : kMusic) files.push_back(t.file);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string b = fileBytes(soundPath(file));
        ASSERT_GT(b.size(), 64u) << "missing";
        // First page: "OggS", beginning-of-stream flag, one segment holding
        // the 30-byte identification packet "\x01vorbis".
        EXPECT_EQ(b.compare(0, 4, "OggS"), 0);
        EXPECT_EQ(b[5] & 0x02, 0x02);
        ASSERT_EQ(uint8_t(b[26]), 1);
        EXPECT_EQ(uint8_t(b[27]), 30);
        EXPECT_EQ(b.compare(28, 7, "\x01vorbis"), 0);
        EXPECT_EQ(uint8_t(b[28 + 11]), 2) << "channels";
        const uint32_t rate = uint8_t(b[40]) | uint8_t(b[41]) << 8 | uint8_t(b[42]) << 16 |
                              uint32_t(uint8_t(b[43])) << 24;
        EXPECT_EQ(rate, 44100u);
        const audiotest::OggInfo o = audiotest::readOggFile(soundPath(file), 0, 0);
        ASSERT_TRUE(o.ok) << "libvorbisfile cannot open it";
        EXPECT_EQ(o.channels, 2);
        EXPECT_EQ(o.rate, 44100);
    }
}

TEST(AudioResources, BossExplosionEndsInSilence) {
    const audiotest::OggInfo o = audiotest::readOggFile(soundPath("destroy3.ogg"), 0, 441);
    ASSERT_TRUE(o.ok);
    EXPECT_GT(o.frames / kRate, 2.0);
    EXPECT_LT(o.frames / kRate, 5.0);
    float peak = 0.0f;
    for (float x : o.tail) peak = std::max(peak, std::fabs(x));
    EXPECT_LT(peak, 0.001f);
}

TEST(AudioResources, MusicLengthsAndLoopSeams) {
    for (const Track& t : kMusic) {
        SCOPED_TRACE(t.file);
        const int64_t window = 2048;
        const audiotest::OggInfo o = audiotest::readOggFile(soundPath(t.file), window, window);
        ASSERT_TRUE(o.ok);
        const double seconds = o.frames / kRate;
        ASSERT_EQ(int64_t(o.head.size()), window * 2);
        ASSERT_EQ(int64_t(o.tail.size()), window * 2);
        if (!t.loops) {
            // The result music plays once: it ends, faded to silence.
            EXPECT_GT(seconds, 10.0);
            EXPECT_LT(seconds, 40.0);
            float peak = 0.0f;
            for (int64_t i = o.tail.size() - 882; i < int64_t(o.tail.size()); ++i)
                peak = std::max(peak, std::fabs(o.tail[i]));
            EXPECT_LT(peak, 0.001f);
            continue;
        }
        EXPECT_GT(seconds, 30.0);
        EXPECT_LT(seconds, 130.0);
        // Played end to start, the step across the seam is no bigger than the
        // steps of the music on either side of it.
        for (int c = 0; c < 2; ++c) {
            std::vector<float> joined;
            for (int64_t i = 0; i < window; ++i) joined.push_back(o.tail[i * 2 + c]);
            for (int64_t i = 0; i < window; ++i) joined.push_back(o.head[i * 2 + c]);
            float largest = 0.0f;
            for (size_t i = 1; i < joined.size(); ++i) {
                if (i != size_t(window))
                    largest = std::max(largest, std::fabs(joined[i] - joined[i - 1]));
            }
            const float seam = std::fabs(joined[window] - joined[window - 1]);
            EXPECT_LE(seam, largest) << "channel " << c;
            EXPECT_GT(largest, 0.001f) << "the loop ends or starts in silence";
        }
    }
}

TEST(AudioResources, MusicNeverClips) {
    for (const Track& t : kMusic) {
        SCOPED_TRACE(t.file);
        const audiotest::OggInfo o =
            audiotest::readOggFile(soundPath(t.file), int64_t(200 * kRate), 0);
        ASSERT_TRUE(o.ok);
        float peak = 0.0f;
        for (float x : o.head) peak = std::max(peak, std::fabs(x));
        EXPECT_LT(peak, 0.99f);
        EXPECT_GT(peak, 0.3f) << "far too quiet";
    }
}

TEST(AudioResources, StageScriptsAskOnlyForMusicThatExists) {
    // BGM("name") and BGM2("name") open "resource/sound/" + name.
    const std::regex call(R"(BGM2?\s*\(\s*["']([^"']+)["'])");
    int checked = 0;
    for (const char* stage : {"easy", "normal", "hard", "hell"}) {
        const std::string script =
            fileBytes(std::string(RUNELLE_GAME_DIR) + "/resource/level/" + stage + "/run.lua");
        for (auto it = std::sregex_iterator(script.begin(), script.end(), call);
             it != std::sregex_iterator(); ++it) {
            SCOPED_TRACE(std::string(stage) + ": " + (*it)[1].str());
            EXPECT_TRUE(fs::exists(soundPath((*it)[1].str())));
            ++checked;
        }
    }
    if (checked == 0) GTEST_SKIP() << "no stage script names music yet";
}

namespace {

// Runs a generator into a fresh folder and compares every file it writes
// with the one the build put into the game folder.
void expectSameBytes(const std::string& command, const std::vector<std::string>& files,
                     const std::string& outName = "") {
    const fs::path dir =
        fs::temp_directory_path() / ("runelle2_audio_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string target = outName.empty() ? dir.string() : (dir / outName).string();
    const std::string line = command + " '" + target + "' > /dev/null";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const std::string again = fileBytes((dir / (outName.empty() ? f : outName)).string());
        ASSERT_FALSE(again.empty());
        EXPECT_TRUE(again == fileBytes(soundPath(f))) << "differs from the build's file";
    }
    fs::remove_all(dir);
}

}  // namespace

TEST(AudioResources, EffectsAndVoicesAreTheSameBytesWhenMadeAgain) {
    std::vector<std::string> effects = {"destroy3.ogg"};
    for (const Clip& c : kEffects) effects.push_back(c.file);
    expectSameBytes(std::string("'") + RUNELLE_GEN_SOUNDS + "'", effects);
    std::vector<std::string> spoken;
    for (const Clip& c : kVoices) spoken.push_back(c.file);
    expectSameBytes(std::string("'") + RUNELLE_GEN_VOICES + "'", spoken);
}

TEST(AudioResources, MusicIsTheSameBytesWhenMadeAgain) {
    // The shortest track keeps this quick; all tracks share the renderer.
    expectSameBytes(std::string("'") + RUNELLE_GEN_MUSIC + "' '" + RUNELLE_SOURCE_DIR +
                        "/tools/gen_music/songs/result.song'",
                    {"10.ogg"}, "10.ogg");
}
