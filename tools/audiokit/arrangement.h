// SPDX-License-Identifier: MIT
// Turns a Song into the timed note and drum events it plays.
#pragma once

#include <string>
#include <vector>

#include "tools/audiokit/song.h"

namespace audiokit {

struct NoteEvent {
    int instrument = 0;
    double startStep = 0.0;  // sixteenths from the start of the song
    double lengthSteps = 1.0;
    std::vector<int> notes;  // MIDI notes (synth instruments)
    std::string drums;       // piece letters (kits); upper case is accented
    float velocity = 0.8f;
};

struct Arrangement {
    std::vector<NoteEvent> events;  // by play line, then time
    int totalSteps = 0;             // length of the order in sixteenths
};

// Throws std::runtime_error naming the file and line of a bad token.
Arrangement arrange(const Song& song);

// The notes a chord-relative token names ("1", "5,", "3'", "*") over `chord`
// for an instrument whose chord roots lie in `octave`. False when the token is
// not chord-relative.
bool chordNotes(const std::string& token, const Chord& chord, int transpose, int octave,
                std::vector<int>& notes);

}  // namespace audiokit
