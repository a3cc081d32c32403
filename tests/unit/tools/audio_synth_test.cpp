// SPDX-License-Identifier: MIT
// The synthesiser and sequencer behind the generated sounds: loudness
// measurement against the broadcast reference, the loop fold that makes the
// music seamless, the song text format and its error messages, and the WAV
// and Ogg writers.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/audio_files.h"
#include "tools/audiokit/arrangement.h"
#include "tools/audiokit/effects.h"
#include "tools/audiokit/envelope.h"
#include "tools/audiokit/loudness.h"
#include "tools/audiokit/oggfile.h"
#include "tools/audiokit/song.h"
#include "tools/audiokit/songrender.h"
#include "tools/audiokit/wavfile.h"

namespace fs = std::filesystem;
using namespace audiokit;

namespace {

Sound sine(double hz, double amplitude, double seconds, bool left, bool right) {
    Sound s(secondsToFrames(seconds));
    for (size_t i = 0; i < s.frames(); ++i) {
        const float x = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / kSampleRate));
        if (left) s.left[i] = x;
        if (right) s.right[i] = x;
    }
    return s;
}

std::string errorOf(const std::string& text) {
    try {
        arrange(parseSong(text, "t.song"));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

fs::path tempFile(const std::string& name) {
    return fs::temp_directory_path() /
           ("runelle2_audiokit_" + std::to_string(::getpid()) + "_" + name);
}

// Two bars at 120 BPM: a drum loop with kicks, a bass note and a lead note
// held over the end of the loop, with echo and room, so the fold has tails
// of every kind to carry round.
const char* kLoopSong = R"(
tempo 120
loop on
tail 3
kit drums
inst bass preset=bass duck=0.5
inst lead preset=lead echo=0.5 room=0.5
pattern beat
    K . h . s . h . K . h k s . o .
pattern low
    1:8 5:8
pattern tune unit=4
    A4 C5 E5 G5:5 . . E5:1
section a 2
    chords Am F
    play drums beat
    play bass low
    play lead tune
order a
)";

}  // namespace

TEST(AudioLoudness, MatchesTheReferenceTone) {
    // A full-scale 997 Hz sine in one channel reads -3.01 LUFS; in both, 0.
    EXPECT_NEAR(integratedLoudness(sine(997.0, 1.0, 3.0, true, false)), -3.01, 0.05);
    EXPECT_NEAR(integratedLoudness(sine(997.0, 1.0, 3.0, true, true)), 0.0, 0.05);
    EXPECT_NEAR(integratedLoudness(sine(997.0, 0.1, 3.0, true, true)), -20.0, 0.05);
    // The K curve lifts the treble: the same level at 5 kHz reads louder,
    // and a 30 Hz rumble much quieter.
    EXPECT_GT(integratedLoudness(sine(5000.0, 0.1, 3.0, true, true)), -20.0 + 3.0);
    EXPECT_LT(integratedLoudness(sine(30.0, 0.1, 3.0, true, true)), -20.0 - 1.5);
}

TEST(AudioLoudness, GatesSilenceAndJudgesShortSoundsByTheirLoudestMoment) {
    // The gates keep a pause from dragging a programme's loudness down (by
    // nearly 5 dB here); only the blocks the tone half fills cost a little.
    Sound withPause = sine(997.0, 0.1, 4.0, true, true);
    withPause.resize(withPause.frames() * 3);  // 8 s of silence after it
    EXPECT_NEAR(integratedLoudness(withPause), -20.17, 0.05);
    // 100 ms of tone in a 400 ms window is a quarter of the energy: 6 dB down.
    EXPECT_NEAR(maxMomentaryLoudness(sine(997.0, 0.1, 0.1, true, true)), -26.0, 0.1);
    EXPECT_NEAR(maxMomentaryLoudness(sine(997.0, 0.1, 2.0, true, true)), -20.0, 0.05);
}

TEST(AudioLoudness, FinishedClipsMeetTheirTargetUnderTheCeilingAndEndSilent) {
    Sound quiet = sine(440.0, 0.01, 0.5, true, true);
    finishClip(quiet, -14.0, -1.0, 0.05);
    EXPECT_NEAR(maxMomentaryLoudness(quiet), -14.0, 0.2);
    // A sound whose peak would pass the ceiling stops short of its target.
    Sound spiky = sine(440.0, 0.001, 1.0, true, true);
    spiky.left[100] = 0.5f;
    finishClip(spiky, -10.0, -1.0, 0.05);
    EXPECT_NEAR(toDb(peakLevel(spiky)), -1.0, 0.01);
    for (const Sound* s : {&quiet, &spiky}) {
        EXPECT_EQ(s->left.front(), 0.0f);
        for (size_t i = s->frames() - secondsToFrames(0.01); i < s->frames(); ++i) {
            ASSERT_EQ(s->left[i], 0.0f);
            ASSERT_EQ(s->right[i], 0.0f);
        }
    }
}

TEST(AudioEnvelope, EveryEnvelopeLandsOnZero) {
    const Adsr e{0.01, 0.1, 0.6, 0.2};
    EXPECT_FLOAT_EQ(e.at(0.0, 0.5), 0.0f);
    EXPECT_FLOAT_EQ(e.at(0.01, 0.5), 1.0f);
    EXPECT_NEAR(e.at(0.45, 0.5), 0.6f, 0.01f);
    EXPECT_NEAR(e.at(e.length(0.5), 0.5), 0.0f, 1e-9f);
    // A note released in its attack falls from where it was, not from 1.
    EXPECT_LE(e.at(0.006, 0.005), 0.5f);
    float last = 1.0f;
    for (double t = 0.0; t <= 0.3; t += 0.01) {
        ASSERT_LE(fallTo0(t, 0.3), last);
        last = fallTo0(t, 0.3);
    }
    EXPECT_EQ(fallTo0(0.3, 0.3), 0.0f);
}

TEST(AudioEffects, SoftLimitIsTransparentBelowTheKneeAndNeverPassesTheCeiling) {
    EXPECT_EQ(softLimit(0.5f, 0.6f, 0.89f), 0.5f);
    EXPECT_EQ(softLimit(-0.5f, 0.6f, 0.89f), -0.5f);
    float last = 0.0f;
    for (float x = 0.0f; x < 20.0f; x += 0.01f) {
        const float y = softLimit(x, 0.6f, 0.89f);
        ASSERT_GE(y, last);
        ASSERT_LE(y, 0.89f);
        ASSERT_EQ(softLimit(-x, 0.6f, 0.89f), -y);
        last = y;
    }
}

TEST(AudioSong, NoteAndChordNames) {
    struct {
        const char* name;
        int midi;
    } notes[] = {{"C4", 60},  {"A4", 69},  {"F#2", 42}, {"Bb3", 58},
                 {"Cb4", 59}, {"E#2", 41}, {"B0", 23}};
    for (const auto& n : notes) {
        int midi = -1;
        EXPECT_TRUE(parseNoteName(n.name, midi)) << n.name;
        EXPECT_EQ(midi, n.midi) << n.name;
    }
    int unused = 0;
    for (const char* bad : {"H4", "C", "C#", "c4", "C44", "1", "*"})
        EXPECT_FALSE(parseNoteName(bad, unused)) << bad;

    Chord c;
    ASSERT_TRUE(parseChordName("Am7", c));
    EXPECT_EQ(c.root, 9);
    EXPECT_EQ(c.tones, (std::vector<int>{0, 3, 7, 10}));
    ASSERT_TRUE(parseChordName("Bbmaj7", c));
    EXPECT_EQ(c.root, 10);
    EXPECT_EQ(c.tones, (std::vector<int>{0, 4, 7, 11}));
    ASSERT_TRUE(parseChordName("Cb", c));
    EXPECT_EQ(c.root, 11);
    EXPECT_FALSE(parseChordName("Cmaj", c));
    EXPECT_FALSE(parseChordName("am", c));
}

TEST(AudioSong, ChordRelativeNotes) {
    Chord am, c, g7, sus;
    parseChordName("Am", am);
    parseChordName("C", c);
    parseChordName("G7", g7);
    parseChordName("Dsus4", sus);
    struct {
        const char* token;
        const Chord* chord;
        int transpose, octave;
        std::vector<int> notes;
    } cases[] = {
        {"1", &am, 0, 2, {45}},              // A2: the root in the instrument's octave
        {"3", &am, 0, 2, {48}},              // the chord's own (minor) third
        {"3", &c, 0, 2, {40}},               // ... and the major one
        {"3", &sus, 0, 3, {55}},             // a suspended chord's fourth stands in
        {"5", &am, 0, 2, {52}},              // fifth
        {"7", &g7, 0, 2, {53}},              // the chord's seventh
        {"7", &am, 0, 2, {57}},              // a triad has none: the octave
        {"b7", &am, 0, 2, {55}},             // a fixed minor seventh
        {"#4", &c, 0, 2, {42}},              // a raised fourth
        {"1'", &am, 0, 2, {57}},             // an octave up
        {"5,", &am, 0, 2, {40}},             // an octave down
        {"8", &c, 0, 3, {60}},               // the octave
        {"1", &am, 2, 2, {47}},              // a section's transposition moves the root (B2)
        {"*", &am, 0, 4, {60, 64, 69}},      // close position from C4: C E A
        {"*", &g7, 0, 4, {62, 65, 67, 71}},  // G B D F folded into C4..B4, low to high
    };
    for (const auto& k : cases) {
        std::vector<int> notes;
        ASSERT_TRUE(chordNotes(k.token, *k.chord, k.transpose, k.octave, notes)) << k.token;
        EXPECT_EQ(notes, k.notes) << k.token;
    }
    std::vector<int> notes;
    for (const char* bad : {"0", "10", "A4", "x", "1x", "b"})
        EXPECT_FALSE(chordNotes(bad, am, 0, 2, notes)) << bad;
}

TEST(AudioSong, ArrangementHoldsCyclesAndTransposes) {
    const Song song = parseSong(R"(
tempo 120
kit drums
inst lead preset=lead
inst bass preset=bass
pattern two unit=2    # a '#' after a space opens a comment; in F#4 it is a sharp
    F#4 - . G4:2 .:3
pattern low
    1:8
pattern hits
    K . h .
section a 1 transpose=2
    chords Am:8 C:8
    play lead two
    play bass low
    play drums hits
order a a
)",
                                "t.song");
    const Arrangement a = arrange(song);
    EXPECT_EQ(a.totalSteps, 32);
    std::vector<NoteEvent> lead, bass, drums;
    for (const NoteEvent& e : a.events) {
        (e.instrument == 0 ? drums : e.instrument == 1 ? lead : bass).push_back(e);
    }
    // "F#4 -" is one note of two eighths; the pattern (8 eighths) fills the bar
    // twice, once per play of the section; everything up 2 semitones.
    ASSERT_EQ(lead.size(), 4u);
    EXPECT_EQ(lead[0].notes, std::vector<int>{68});
    EXPECT_EQ(lead[0].startStep, 0.0);
    EXPECT_EQ(lead[0].lengthSteps, 4.0);
    EXPECT_EQ(lead[1].notes, std::vector<int>{69});
    EXPECT_EQ(lead[1].startStep, 6.0);
    EXPECT_EQ(lead[1].lengthSteps, 4.0);
    EXPECT_EQ(lead[2].startStep, 16.0);
    // The bass follows the chords: A then C, transposed to B and D.
    ASSERT_EQ(bass.size(), 4u);
    EXPECT_EQ(bass[0].notes, std::vector<int>{47});
    EXPECT_EQ(bass[1].notes, std::vector<int>{38});
    EXPECT_EQ(bass[1].startStep, 8.0);
    // A four-step drum pattern repeats four times a bar.
    ASSERT_EQ(drums.size(), 16u);
    EXPECT_EQ(drums[0].drums, "K");
    EXPECT_EQ(drums[1].drums, "h");
    EXPECT_EQ(drums[1].startStep, 2.0);
}

TEST(AudioSong, ErrorsNameTheFileAndLine) {
    const std::string head = "tempo 120\ninst lead preset=lead\nkit drums\n";
    struct {
        std::string body, message;
    } cases[] = {
        {"pattern p\n    C4:3 | D4\nsection a 1\n    play lead p\norder a\n",
         "t.song:5: bar line in pattern 'p' after 3 sixteenths, not at the end of a bar"},
        {"section a 1\n    play lead nothing\norder a\n", "t.song:5: unknown pattern 'nothing'"},
        {"pattern p\n    C4\nsection a 1\n    play flute p\norder a\n",
         "t.song:7: unknown instrument 'flute'"},
        {"pattern p\n    C4\nsection a 1\n    chords Am Xm\n    play lead p\norder a\n",
         "t.song:7: unknown chord 'Xm'"},
        {"pattern p\n    C4 Q4\nsection a 1\n    play lead p\norder a\n",
         "t.song:5: 'Q4' is not a note in 'Q4'"},
        {"pattern p\n    k z\nsection a 1\n    play drums p\norder a\n",
         "t.song:5: 'z' is not a drum in 'z'"},
        {"pattern p\n    C4:0\nsection a 1\n    play lead p\norder a\n",
         "t.song:5: bad length in 'C4:0'"},
        {"inst pad wobble=3\n", "t.song:4: unknown setting 'wobble' for an instrument"},
        {"inst pad preset=kazoo\n", "t.song:4: unknown preset 'kazoo'"},
        {"section a 1\n    play lead _\norder b\n", "t.song:0: order names unknown section 'b'"},
        {"    C4\n", "t.song:4: unexpected indented line after 'kit'"},
    };
    for (const auto& k : cases) EXPECT_EQ(errorOf(head + k.body), k.message) << k.body;
    EXPECT_EQ(errorOf("  tempo 120\n"), "t.song:1: indented line outside a pattern or section");
}

TEST(AudioSong, LoopFoldIsExactlyTheMusicPlayedOnceMore) {
    const Song song = parseSong(kLoopSong, "loop.song");
    const size_t period = loopFrames(song);
    ASSERT_EQ(period, secondsToFrames(4.0));
    const Sound once = renderSong(song);
    ASSERT_EQ(once.frames(), period);
    // The same song played twice without folding: its second play, which
    // hears the first one's tails, is what the folded loop must be.
    RenderOptions twice;
    twice.repeats = 2;
    twice.wrapTail = false;
    const Sound played = renderSong(song, twice);
    ASSERT_GE(played.frames(), 2 * period);
    double worst = 0.0, level = 0.0;
    for (size_t i = 0; i < period; ++i) {
        worst =
            std::max(worst, static_cast<double>(std::fabs(once.left[i] - played.left[period + i])));
        worst = std::max(worst,
                         static_cast<double>(std::fabs(once.right[i] - played.right[period + i])));
        level = std::max(level, static_cast<double>(std::fabs(once.left[i])));
    }
    EXPECT_GT(level, 0.1);
    // Equal but for the room's last whisper, which the fold fades away.
    EXPECT_LT(worst, level * 1e-3);
    // And the start of the loop does carry the held note and the echoes.
    RenderOptions unfolded;
    unfolded.wrapTail = false;
    const Sound dry = renderSong(song, unfolded);
    double carried = 0.0;
    for (size_t i = 0; i < secondsToFrames(0.2); ++i)
        carried += std::fabs(once.left[i] - dry.left[i]);
    EXPECT_GT(carried, 1.0);
}

TEST(AudioFiles, WavWriterRoundsClampsAndReadsBack) {
    struct {
        float in;
        short out;
    } pcm[] = {{0.0f, 0},       {1.0f, 32767},        {-1.0f, -32767},      {2.0f, 32767},
               {-2.0f, -32768}, {0.4f / 32767.0f, 0}, {1.6f / 32767.0f, 2}, {-1.6f / 32767.0f, -2}};
    for (const auto& p : pcm) EXPECT_EQ(toPcm16(p.in), p.out) << p.in;

    Sound s(3);
    s.left = {0.25f, -0.5f, 1.0f};
    s.right = {0.0f, 0.75f, -1.0f};
    const fs::path path = tempFile("round.wav");
    writeWav(path.string(), s);
    const audiotest::WavInfo w = audiotest::readWavFile(path.string());
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.fileSize, 44u + 12u);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.samples, (std::vector<int16_t>{8192, 0, -16384, 24575, 32767, -32767}));
    int rate = 0;
    const Sound back = readWav(path.string(), &rate);
    EXPECT_EQ(rate, 44100);
    ASSERT_EQ(back.frames(), 3u);
    EXPECT_NEAR(back.right[1], 0.75f, 1e-4f);
    fs::remove(path);
}

TEST(AudioFiles, OggWriterIsRepeatableAndKeepsTheLength) {
    Sound s = sine(440.0, 0.5, 1.3, true, false);
    const Sound r = sine(660.0, 0.25, 1.3, true, false);
    s.right = r.left;
    const fs::path a = tempFile("a.ogg"), b = tempFile("b.ogg");
    writeOgg(a.string(), s);
    writeOgg(b.string(), s);
    const std::string bytes = audiotest::fileBytes(a.string());
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == audiotest::fileBytes(b.string()));
    const audiotest::OggInfo o = audiotest::readOggFile(a.string(), 44100, 0);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.frames, static_cast<int64_t>(s.frames()));
    // Lossy, but the tones come back where they were, left and right apart.
    float err = 0.0f;
    for (size_t i = 1000; i < 44100; ++i) {
        err = std::max(
            err, std::fabs(o.head[i * 2] - s.left[i]) + std::fabs(o.head[i * 2 + 1] - s.right[i]));
    }
    EXPECT_LT(err, 0.05f);
    fs::remove(a);
    fs::remove(b);
}
