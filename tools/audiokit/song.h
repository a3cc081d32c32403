// SPDX-License-Identifier: MIT
// A song as written in a .song text file: tempo, instruments, patterns of
// notes or drum hits, sections that play patterns over chord progressions,
// and the order of the sections. See tools/gen_music/songs/README.md.
#pragma once

#include <string>
#include <vector>

#include "tools/audiokit/drums.h"
#include "tools/audiokit/effects.h"
#include "tools/audiokit/voice.h"

namespace audiokit {

struct SongToken {
    std::string text;
    int line = 0;
};

struct Pattern {
    std::string name;
    int unit = 1;  // sixteenth notes per token
    std::vector<SongToken> tokens;
    int line = 0;
};

struct Instrument {
    std::string name;
    bool isKit = false;
    Patch patch;
    KitParams kit;
    double volumeDb = 0.0;
    double pan = 0.0;
    double echo = 0.0;     // send to the song's echo
    double room = 0.0;     // send to the song's room
    double duck = 0.0;     // 0..1: dips under each kick (the pumping of dance mixes)
    double legato = 0.9;   // share of a note's length the key is held
    double widenMs = 0.0;  // right side delayed for width
    int octave = 3;        // register of chord-relative notes: the root lies in this octave
};

struct Chord {
    int root = 0;            // pitch class 0 (C) .. 11
    std::vector<int> tones;  // semitones above the root, ascending, root first
    int steps = 16;
};

struct Play {
    std::string instrument;
    int transpose = 0;
    double volumeDb = 0.0;
    std::vector<std::string> patterns;  // "_" is a bar of silence
    int line = 0;
};

struct Section {
    std::string name;
    int bars = 1;
    int transpose = 0;
    std::vector<Chord> chords;
    std::vector<Play> plays;
    int line = 0;
};

struct Song {
    std::string source;  // file name, for messages
    double tempo = 140.0;
    double swing = 0.0;  // share of a sixteenth the off-beat sixteenths are late
    bool loop = true;
    double tailSeconds = 5.0;
    double echoSteps = 3.0;
    double echoFeedback = 0.35;
    double echoTone = 3500.0;
    RoomParams roomParams;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;
    std::vector<std::string> order;

    const Instrument* findInstrument(const std::string& name) const;
    const Pattern* findPattern(const std::string& name) const;
    const Section* findSection(const std::string& name) const;
    int instrumentIndex(const std::string& name) const;
};

// Throws std::runtime_error("<source>:<line>: <what is wrong>").
Song parseSong(const std::string& text, const std::string& source);

// "C4" -> 60, "F#2" -> 42, "Bb3" -> 58. False when `text` is not a note name.
bool parseNoteName(const std::string& text, int& midi);
// "Am7" -> root 9, tones 0 3 7 10. False when unknown.
bool parseChordName(const std::string& text, Chord& chord);

}  // namespace audiokit
