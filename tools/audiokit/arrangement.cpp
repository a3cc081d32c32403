// SPDX-License-Identifier: MIT
#include "tools/audiokit/arrangement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace audiokit {

namespace {

// Steps are sixteenths throughout, so each bar is four quarters long.
constexpr int kStepsPerBar = 16;

// The % operator keeps the sign of a negative value, so 12 is added and taken off again: -1 gives
// 11, not -1.
int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

// First chord tone within [lo, hi] semitones above the root, else `fallback`.
int toneBetween(const Chord& chord, int lo, int hi, int fallback) {
    for (int t : chord.tones) {
        if (t >= lo && t <= hi) return t;
    }
    return fallback;
}

// units counts in the unit of the token's pattern, so it has to be multiplied by that unit to get
// sixteenths. The velocity stays at 0.8 unless an accent changes it.
struct ParsedToken {
    enum Kind { Rest, Hold, Sound } kind = Rest;
    std::string body;  // note or drum text, without length and accent
    int units = 1;
    float velocity = 0.8f;
};

[[noreturn]] void fail(const Song& song, int line, const std::string& what) {
    throw std::runtime_error(song.source + ":" + std::to_string(line) + ": " + what);
}

// A token is a body, then accents, then an optional length after a colon: "C4!:2" gives body "C4",
// velocity 1.0 and 2 units. The length is cut off first so that the accents are at the end of the
// text.
ParsedToken parseToken(const Song& song, const SongToken& token) {
    ParsedToken out;
    std::string text = token.text;
    if (const size_t colon = text.find(':'); colon != std::string::npos) {
        const std::string len = text.substr(colon + 1);
        char* end = nullptr;
        const long units = std::strtol(len.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so anything left over, as in "4x",
        // makes the length invalid. A length below 1 is refused too, since the token would take no
        // time.
        if (len.empty() || *end != '\0' || units < 1)
            fail(song, token.line, "bad length in '" + token.text + "'");
        out.units = static_cast<int>(units);
        text.erase(colon);
    }
    // Accents are taken off from the back and each one overwrites the velocity, so with several
    // the leftmost counts: "C4!?" plays at 1.0.
    while (!text.empty() && (text.back() == '!' || text.back() == '?')) {
        out.velocity = text.back() == '!' ? 1.0f : 0.5f;
        text.pop_back();
    }
    if (text == ".") {
        out.kind = ParsedToken::Rest;
    } else if (text == "-") {
        out.kind = ParsedToken::Hold;
    } else if (text.empty()) {
        fail(song, token.line, "empty token '" + token.text + "'");
    } else {
        out.kind = ParsedToken::Sound;
        out.body = text;
    }
    return out;
}

// The chords repeat in a cycle over the section. With chords of 16 and 8 steps, step 40 lies at 16
// in the cycle of 24 and gets the second chord. The cycle must be longer than zero steps. A
// section without chords uses a major triad.
const Chord& chordAt(const Section& s, int step) {
    static const Chord kNone = [] {
        Chord c;
        c.tones = {0, 4, 7};
        return c;
    }();
    if (s.chords.empty()) return kNone;
    int cycle = 0;
    for (const Chord& c : s.chords) cycle += c.steps;
    int pos = step % cycle;
    for (const Chord& c : s.chords) {
        if (pos < c.steps) return c;
        pos -= c.steps;
    }
    return s.chords.back();
}

// The tokens of a play line: its patterns one after another ("_" a silent bar).
struct StreamToken {
    const SongToken* token;
    int unit;
    int offsetInPattern;  // in sixteenths, for the bar-line check
};

// The result points into the song's own tokens, so it is valid only while the song lives and is
// not changed.
std::vector<StreamToken> stream(const Song& song, const Play& play) {
    // Static because the returned entries keep a pointer to it after this function ends.
    static const SongToken kSilentBar{".:16", 0};
    std::vector<StreamToken> out;
    for (const std::string& name : play.patterns) {
        if (name == "_") {
            out.push_back({&kSilentBar, 1, 0});
            continue;
        }
        const Pattern* p = song.findPattern(name);
        int offset = 0;
        for (const SongToken& t : p->tokens) {
            if (t.text == "|") {
                // Bar lines take no time and stay out of the stream; they only check the count.
                // With a unit of 2, eight single tokens reach 16 and pass, while seven stop at 14
                // and fail.
                if (offset % kStepsPerBar != 0) {
                    fail(song, t.line,
                         "bar line in pattern '" + name + "' after " + std::to_string(offset) +
                             " sixteenths, not at the end of a bar");
                }
                continue;
            }
            out.push_back({&t, p->unit, offset});
            offset += p->unit * parseToken(song, t).units;
        }
    }
    return out;
}

}  // namespace

// Appends the MIDI notes of a chord-relative token to notes. It returns false and leaves notes
// unchanged if the token has another form, so arrange can report the error.
bool chordNotes(const std::string& token, const Chord& chord, int transpose, int octave,
                std::vector<int>& notes) {
    // Transposing wraps within the octave: root 11 moved up by 2 becomes 1 in the same octave, so
    // the part does not climb out of its range.
    const int rootPc = mod12(chord.root + transpose);
    // MIDI counts octaves from -1, hence the + 1: octave 4 with root 9 gives 12 * 5 + 9 = 69.
    const int rootNote = 12 * (octave + 1) + rootPc;
    if (token == "*") {
        // Close position in one octave from C: the voicing moves little from
        // chord to chord, like a keyboard player's left hand.
        const int base = 12 * (octave + 1);
        std::vector<int> voiced;
        // Each tone is folded into the octave above base. Root 9 with tones 0, 3 and 7 in octave 4
        // gives 69, 60 and 64, which are then sorted upwards.
        for (int t : chord.tones) voiced.push_back(base + mod12(rootPc + t));
        std::sort(voiced.begin(), voiced.end());
        notes.insert(notes.end(), voiced.begin(), voiced.end());
        return true;
    }
    // "b7", "#4": a fixed interval from the major scale, altered. A plain 3, 5,
    // 7 or 9 is the chord's own tone (so "3" is minor on a minor chord).
    size_t i = 0;
    int alter = 0;
    if (!token.empty() && (token[0] == 'b' || token[0] == '#')) {
        alter = token[0] == 'b' ? -1 : 1;
        i = 1;
    }
    if (i >= token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) return false;
    int degree = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
        degree = degree * 10 + (token[i] - '0');
        ++i;
    }
    // Marks after the number move the note by octaves and add up: "5'" is one up and "5,," two
    // down.
    int shift = 0;
    for (; i < token.size(); ++i) {
        if (token[i] == '\'') {
            shift += 12;
        } else if (token[i] == ',') {
            shift -= 12;
        } else {
            return false;
        }
    }
    static constexpr int kScale[10] = {0, 0, 2, 4, 5, 7, 9, 11, 12, 14};  // by degree 1..9
    if (degree < 1 || degree > 9) return false;
    int interval = kScale[degree] + alter;
    // An altered degree keeps its fixed interval, so "b7" is 10 semitones over any chord. Plain
    // ones look for the chord's own tone in a window around the degree: "3" takes a 2 or 5 from a
    // suspended chord, and "7" falls back to the octave, 12, where the chord has no seventh.
    if (alter == 0) {
        switch (degree) {
            case 3:
                interval = toneBetween(chord, 2, 5, 4);
                break;
            case 5:
                interval = toneBetween(chord, 6, 8, 7);
                break;
            case 7:
                interval = toneBetween(chord, 9, 11, 12);
                break;
            case 9:
                interval = toneBetween(chord, 13, 15, 14);
                break;
            default:
                break;
        }
    }
    notes.push_back(rootNote + interval + shift);
    return true;
}

// Lays the sections end to end and starts each of their play lines at the section's first step.
// Events therefore come out grouped by play line, not sorted by time. The order and the play lines
// must name only sections and patterns that the song has.
Arrangement arrange(const Song& song) {
    Arrangement out;
    int sectionStart = 0;
    for (const std::string& name : song.order) {
        const Section& s = *song.findSection(name);
        const int length = s.bars * kStepsPerBar;
        for (const Play& play : s.plays) {
            const int inst = song.instrumentIndex(play.instrument);
            const Instrument& instrument = song.instruments[inst];
            // Decibels become an amplitude factor: 0 gives 1 and -6 about 0.5.
            const float gain = static_cast<float>(std::pow(10.0, play.volumeDb / 20.0));
            const std::vector<StreamToken> tokens = stream(song, play);
            // A pattern holding only bar lines ends up here as well. Without this check the loop
            // below would take a remainder by zero.
            if (tokens.empty()) fail(song, play.line, "play line has no notes");
            int step = 0;
            bool lastWasSound = false;
            // The tokens start over until the section is full, so a one-bar pattern fills a
            // section of any length.
            for (size_t k = 0; step < length; k = (k + 1) % tokens.size()) {
                const SongToken& st = *tokens[k].token;
                const ParsedToken t = parseToken(song, st);
                // A token that runs over the end of the section is cut there: 8 steps with 4 left
                // last 4.
                const int steps = std::min(t.units * tokens[k].unit, length - step);
                if (t.kind == ParsedToken::Hold) {
                    // A hold lengthens the newest event, which belongs to this play line because
                    // lastWasSound starts out false for each one. After a rest or at the start of
                    // the line it only lets time pass.
                    if (lastWasSound) out.events.back().lengthSteps += steps;
                } else if (t.kind == ParsedToken::Rest) {
                    lastWasSound = false;
                } else {
                    NoteEvent e;
                    e.instrument = inst;
                    e.startStep = sectionStart + step;
                    e.lengthSteps = steps;
                    e.velocity = t.velocity * gain;
                    if (instrument.isKit) {
                        // Every letter is checked here, while the song line is still known for the
                        // message. The event keeps the letters themselves, not the drums found.
                        for (char c : t.body) {
                            Drum d;
                            if (!drumForLetter(c, d)) {
                                fail(song, st.line,
                                     "'" + std::string(1, c) + "' is not a drum in '" + st.text +
                                         "'");
                            }
                        }
                        e.drums = t.body;
                    } else {
                        // The chord is the one at the step where the note begins, so a note held
                        // over a chord change keeps its pitch.
                        const Chord& chord = chordAt(s, step);
                        size_t from = 0;
                        // "A4+C5" sounds several notes at once.
                        while (from <= t.body.size()) {
                            size_t plus = t.body.find('+', from);
                            if (plus == std::string::npos) plus = t.body.size();
                            const std::string part = t.body.substr(from, plus - from);
                            int midi = 0;
                            // Marks where this part's notes begin, so that the play line's
                            // transposition is added once to each note and not again to those of
                            // earlier parts.
                            const size_t before = e.notes.size();
                            if (parseNoteName(part, midi)) {
                                // A named note gets the section's transposition here, while
                                // chordNotes applies it to the chord's root. The play line's own
                                // is added to both kinds below.
                                e.notes.push_back(midi + s.transpose);
                            } else if (!chordNotes(part, chord, s.transpose, instrument.octave,
                                                   e.notes)) {
                                fail(song, st.line,
                                     "'" + part + "' is not a note in '" + st.text + "'");
                            }
                            for (size_t n = before; n < e.notes.size(); ++n)
                                e.notes[n] += play.transpose;
                            from = plus + 1;
                        }
                    }
                    out.events.push_back(e);
                    lastWasSound = true;
                }
                step += steps;
            }
        }
        sectionStart += length;
    }
    out.totalSteps = sectionStart;
    return out;
}

}  // namespace audiokit
