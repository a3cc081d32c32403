// SPDX-License-Identifier: MIT
// The balance of the generated sounds as the mixer plays them at full volume:
// every effect stands clear above the loudest moment of the music it plays
// over. Effects and music are both judged by their loudest 400 ms (momentary
// loudness), the voices and the clock against the music turned down to a
// quarter in the last ten seconds. RUNELLE_LOUDNESS_TABLE=1 prints the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/audio_files.h"
#include "tools/audiokit/loudness.h"
#include "tools/audiokit/wavfile.h"

namespace {

using audiotest::soundPath;

constexpr double kMargin = 2.0;  // LU above the music
// The gameplay scene lowers the music from 128 to 32 in the last ten seconds.
constexpr double kLowMusicDb = -12.04;

// The loudest 400 ms of a file, decoded whole.
double loudestMoment(const std::string& file) {
    static std::map<std::string, double> seen;
    const auto it = seen.find(file);
    if (it != seen.end()) return it->second;
    audiokit::Sound s;
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0) {
        const audiotest::OggInfo size = audiotest::readOggFile(soundPath(file), 0, 0);
        EXPECT_TRUE(size.ok) << file;
        const audiotest::OggInfo o = audiotest::readOggFile(soundPath(file), size.frames, 0);
        s.resize(o.head.size() / 2);
        for (size_t i = 0; i < s.frames(); ++i) {
            s.left[i] = o.head[2 * i];
            s.right[i] = o.head[2 * i + 1];
        }
    } else {
        s = audiokit::readWav(soundPath(file));
    }
    EXPECT_GT(s.frames(), 0u) << file;
    return seen[file] = audiokit::maxMomentaryLoudness(s);
}

// The music under each part of the game: the stage and boss tracks under
// play (5.ogg after a restart), the title music, the result music.
const std::vector<std::string> kPlayMusic = {"stage1.ogg", "stage2.ogg", "stage3.ogg", "stage4.ogg",
                                             "boss1.ogg",  "boss2.ogg",  "5.ogg"};
const std::vector<std::string> kTitleMusic = {"99.ogg"};
const std::vector<std::string> kResultMusic = {"10.ogg"};

struct Heard {
    const char* effect;
    const std::vector<std::string>* music;
    bool lowMusic;  // played only while the music is turned down
};

const Heard kHeard[] = {
    {"shot.wav", &kPlayMusic, false},        {"destroy1.wav", &kPlayMusic, false},
    {"destroy2.wav", &kPlayMusic, false},    {"destroy3.ogg", &kPlayMusic, false},
    {"move.wav", &kPlayMusic, false},        {"item.wav", &kPlayMusic, false},
    {"crash.wav", &kPlayMusic, false},       {"damage.wav", &kPlayMusic, false},
    {"reflect_hit.wav", &kPlayMusic, false}, {"pi.wav", &kPlayMusic, false},
    {"clear.wav", &kPlayMusic, false},       {"clock.wav", &kPlayMusic, true},
    {"click.wav", &kTitleMusic, false},      {"title.wav", &kTitleMusic, false},
    {"kin.wav", &kTitleMusic, false},        {"kin.wav", &kResultMusic, false},
    {"v1.wav", &kPlayMusic, true},           {"v2.wav", &kPlayMusic, true},
    {"v3.wav", &kPlayMusic, true},           {"v4.wav", &kPlayMusic, true},
    {"v5.wav", &kPlayMusic, true},           {"v6.wav", &kPlayMusic, true},
    {"v7.wav", &kPlayMusic, true},           {"v8.wav", &kPlayMusic, true},
    {"v9.wav", &kPlayMusic, true},           {"v10.wav", &kPlayMusic, true},
};

TEST(AudioBalance, EveryEffectStandsAboveTheMusicItPlaysOver) {
    const bool print = std::getenv("RUNELLE_LOUDNESS_TABLE") != nullptr;
    if (print) {
        for (const auto* set : {&kPlayMusic, &kTitleMusic, &kResultMusic})
            for (const std::string& m : *set)
                std::printf("music %-11s loudest moment %6.1f LUFS\n", m.c_str(), loudestMoment(m));
    }
    for (const Heard& h : kHeard) {
        SCOPED_TRACE(h.effect);
        double music = -1e9;
        std::string loudest;
        for (const std::string& m : *h.music) {
            const double l = loudestMoment(m) + (h.lowMusic ? kLowMusicDb : 0.0);
            if (l > music) {
                music = l;
                loudest = m;
            }
        }
        const double effect = loudestMoment(h.effect);
        EXPECT_GE(effect - music, kMargin) << "over " << loudest;
        if (print)
            std::printf("%-16s %6.1f LUFS  over %-11s%s %6.1f LUFS  %+5.1f LU\n", h.effect, effect,
                        loudest.c_str(), h.lowMusic ? " (low)" : "      ", music, effect - music);
    }
}

}  // namespace
