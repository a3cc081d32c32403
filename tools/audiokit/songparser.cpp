// SPDX-License-Identifier: MIT
// Reads the .song text format into a Song.
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tools/audiokit/presets.h"
#include "tools/audiokit/song.h"

namespace audiokit {

namespace {

// Turns song text into a Song, or throws at the first mistake with the source name and line
// number. splitLines cuts the text into numbered word lists, and Parser::run groups each
// unindented statement with the indented lines below it and hands both to statement(), which fills
// the one Song held by the parser. Names are resolved in check() after the last statement, so a
// section may play patterns defined further down. The lookup functions and the note and chord name
// readers at the end serve this parser and other users of a Song.
struct Line {
    int number = 0;
    bool indented = false;
    std::vector<std::string> words;
};

// Blank and comment-only lines are dropped but still counted, so the numbers in messages match the
// text. Every Line returned has at least one word, which is why later code reads words[0] without
// a test.
std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // '#' opens a comment at the start of a word only: in "F#4" it is a sharp.
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw.erase(i);
                break;
            }
        }
        Line line;
        line.number = number;
        // Noted from the raw text, since reading words with >> throws leading blanks away.
        line.indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
        std::istringstream words(raw);
        std::string w;
        while (words >> w) line.words.push_back(w);
        if (!line.words.empty()) lines.push_back(line);
    }
    return lines;
}

// Meant for one run: song_ fills up as statements are read and is not reset. The source name is
// stored first because fail() puts it in every message.
class Parser {
public:
    explicit Parser(const std::string& source) { song_.source = source; }

    Song run(const std::string& text) {
        const std::vector<Line> lines = splitLines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            // The loop below moves i past the body lines, but this reference stays on the
            // statement because `lines` does not change.
            const Line& line = lines[i];
            // Only the first line kept can end up here; later indented lines are taken up by the
            // statement above them.
            if (line.indented) {
                fail(line.number, "indented line outside a pattern or section");
            }
            // Indented lines after a statement belong to it.
            std::vector<Line> body;
            while (i + 1 < lines.size() && lines[i + 1].indented) body.push_back(lines[++i]);
            statement(line, body);
        }
        // Has to come last, as it looks up names that may be defined after they are used.
        check();
        return song_;
    }

private:
    [[noreturn]] void fail(int line, const std::string& what) const {
        throw std::runtime_error(song_.source + ":" + std::to_string(line) + ": " + what);
    }

    // The whole word must be used up, so "12x" fails. Empty text needs its own test: strtod would
    // stop at once on the terminator and look successful.
    double number(const std::string& text, int line) const {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') fail(line, "not a number: '" + text + "'");
        return v;
    }

    // Goes through number(), so "4.0" is accepted as 4, while "4.5" differs from its truncated
    // value and fails.
    int integer(const std::string& text, int line) const {
        const double v = number(text, line);
        if (v != static_cast<int>(v)) fail(line, "not a whole number: '" + text + "'");
        return static_cast<int>(v);
    }

    // `count` includes the keyword itself: need(line, 2) asks for one value after it.
    void need(const Line& line, size_t count) const {
        if (line.words.size() < count)
            fail(line.number, "'" + line.words[0] + "' needs more values");
    }

    void noBody(const Line& line, const std::vector<Line>& body) const {
        if (!body.empty())
            fail(body[0].number, "unexpected indented line after '" + line.words[0] + "'");
    }

    // key=value words from position `from` on.
    std::map<std::string, std::string> options(const Line& line, size_t from) const {
        // A key given twice keeps its last value.
        std::map<std::string, std::string> out;
        for (size_t i = from; i < line.words.size(); ++i) {
            const std::string& w = line.words[i];
            // Splits at the first '=', so "a=b=c" is key "a" with value "b=c". A word that starts
            // with '=' has no key and is refused.
            const size_t eq = w.find('=');
            if (eq == std::string::npos || eq == 0)
                fail(line.number, "expected key=value, got '" + w + "'");
            out[w.substr(0, eq)] = w.substr(eq + 1);
        }
        return out;
    }

    // A repeated setting such as tempo replaces the earlier one, while order, pattern, section and
    // instrument statements add to the song. Statements that take a body return early; the rest
    // fall through to noBody(), so stray indented lines under them are reported.
    void statement(const Line& line, const std::vector<Line>& body) {
        const std::string& key = line.words[0];
        if (key == "tempo") {
            need(line, 2);
            song_.tempo = number(line.words[1], line.number);
            if (song_.tempo < 30 || song_.tempo > 400) fail(line.number, "tempo out of range");
        } else if (key == "swing") {
            need(line, 2);
            song_.swing = number(line.words[1], line.number);
            if (song_.swing < 0.0 || song_.swing > 0.7) fail(line.number, "swing is 0 to 0.7");
        } else if (key == "loop") {
            need(line, 2);
            if (line.words[1] != "on" && line.words[1] != "off")
                fail(line.number, "loop is on or off");
            song_.loop = line.words[1] == "on";
        } else if (key == "tail") {
            need(line, 2);
            song_.tailSeconds = number(line.words[1], line.number);
            if (song_.tailSeconds < 0.0 || song_.tailSeconds > 30.0)
                fail(line.number, "tail is 0 to 30 seconds");
        } else if (key == "echo") {
            need(line, 4);
            song_.echoSteps = number(line.words[1], line.number);
            song_.echoFeedback = number(line.words[2], line.number);
            song_.echoTone = number(line.words[3], line.number);
        } else if (key == "room") {
            need(line, 3);
            song_.roomParams.size = number(line.words[1], line.number);
            song_.roomParams.damp = number(line.words[2], line.number);
        } else if (key == "inst" || key == "kit") {
            need(line, 2);
            instrument(line, key == "kit");
        } else if (key == "pattern") {
            need(line, 2);
            pattern(line, body);
            return;
        } else if (key == "section") {
            need(line, 3);
            section(line, body);
            return;
        } else if (key == "order") {
            need(line, 2);
            // Names add up across the line, its indented lines and any further order statement, in
            // the sequence read. A section may appear more than once.
            for (size_t i = 1; i < line.words.size(); ++i) song_.order.push_back(line.words[i]);
            for (const Line& b : body)
                song_.order.insert(song_.order.end(), b.words.begin(), b.words.end());
            return;
        } else {
            fail(line.number, "unknown statement '" + key + "'");
        }
        noBody(line, body);
    }

    // Every Wave is a valid answer, so failure is told through `ok`; the Sine returned with it is
    // only a filler.
    static Wave waveNamed(const std::string& w, bool& ok) {
        ok = true;
        if (w == "saw") return Wave::Saw;
        if (w == "square") return Wave::Square;
        if (w == "pulse") return Wave::Pulse;
        if (w == "tri") return Wave::Triangle;
        if (w == "sine") return Wave::Sine;
        ok = false;
        return Wave::Sine;
    }

    void instrument(const Line& line, bool isKit) {
        Instrument in;
        in.name = line.words[1];
        in.isKit = isKit;
        if (song_.findInstrument(in.name))
            fail(line.number, "instrument '" + in.name + "' defined twice");
        auto opts = options(line, 2);
        // Applied before the other options wherever it stands on the line, so preset=lead
        // cutoff=900 ends with 900 and not the preset's 1600. It is then erased, or the loop below
        // would report it as unknown.
        if (auto it = opts.find("preset"); it != opts.end()) {
            if (isKit || !applyPreset(it->second, in))
                fail(line.number, "unknown preset '" + it->second + "'");
            opts.erase(it);
        }
        Patch& p = in.patch;
        KitParams& k = in.kit;
        // Shared by kits and synths.
        std::map<std::string, double*> common = {
            {"vol", &in.volumeDb}, {"pan", &in.pan},   {"echo", &in.echo},
            {"room", &in.room},    {"duck", &in.duck}, {"widen", &in.widenMs},
        };
        // The tables map a setting's name to the address of its field in the local `in`. A new
        // numeric setting needs only an entry here, provided its field is a double.
        std::map<std::string, double*> synth = {
            {"level2", &p.level2},
            {"detune", &p.detune},
            {"interval2", &p.interval2},
            {"duty", &p.duty},
            {"pwm", &p.pwmDepth},
            {"pwmrate", &p.pwmRate},
            {"sub", &p.sub},
            {"noise", &p.noise},
            {"spread", &p.spread},
            {"fm", &p.fmRatio},
            {"index", &p.fmIndex},
            {"fmdecay", &p.fmDecay},
            {"cutoff", &p.cutoff},
            {"reso", &p.resonance},
            {"env", &p.envAmount},
            {"keytrack", &p.keyTrack},
            {"fa", &p.filterEnv.attack},
            {"fd", &p.filterEnv.decay},
            {"fs", &p.filterEnv.sustain},
            {"fr", &p.filterEnv.release},
            {"a", &p.amp.attack},
            {"d", &p.amp.decay},
            {"s", &p.amp.sustain},
            {"r", &p.amp.release},
            {"vib", &p.vibratoDepth},
            {"vibrate", &p.vibratoRate},
            {"vibdelay", &p.vibratoDelay},
            {"drop", &p.pitchDrop},
            {"droptime", &p.pitchDropTime},
            {"drive", &p.drive},
            {"legato", &in.legato},
        };
        std::map<std::string, double*> kit = {
            {"kick_pitch", &k.kickPitch},
            {"kick_punch", &k.kickPunch},
            {"kick_decay", &k.kickDecay},
            {"snare_pitch", &k.snarePitch},
            {"snare_decay", &k.snareDecay},
            {"hat_decay", &k.hatDecay},
            {"ohat_decay", &k.openHatDecay},
            {"crash_decay", &k.crashDecay},
            {"tom", &k.tomPitch},
        };
        // The isKit tests keep the two tables apart: "cutoff" on a kit or "kick_pitch" on a synth
        // ends in the unknown-setting error.
        for (const auto& [name, value] : opts) {
            if (auto c = common.find(name); c != common.end()) {
                *c->second = number(value, line.number);
            } else if (!isKit && synth.count(name)) {
                *synth[name] = number(value, line.number);
            } else if (isKit && kit.count(name)) {
                *kit[name] = number(value, line.number);
            } else if (!isKit && (name == "wave" || name == "wave2")) {
                bool ok = false;
                const Wave w = waveNamed(value, ok);
                if (!ok) fail(line.number, "unknown wave '" + value + "'");
                (name == "wave" ? p.wave1 : p.wave2) = w;
            } else if (!isKit && name == "unison") {
                // Whole numbers are handled apart, because the tables hold pointers to double.
                p.unison = integer(value, line.number);
                if (p.unison < 1 || p.unison > 9) fail(line.number, "unison is 1 to 9");
            } else if (!isKit && name == "octave") {
                in.octave = integer(value, line.number);
            } else {
                fail(line.number,
                     "unknown setting '" + name + "' for " + (isKit ? "a kit" : "an instrument"));
            }
        }
        // Stores a copy, so it must follow the loop: writes through the tables reach only the
        // local `in`.
        song_.instruments.push_back(in);
    }

    void pattern(const Line& line, const std::vector<Line>& body) {
        Pattern pat;
        pat.name = line.words[1];
        pat.line = line.number;
        // check() accepts "_" without looking it up, so the name has to stay free.
        if (pat.name == "_") fail(line.number, "'_' is the silent bar and cannot be defined");
        if (song_.findPattern(pat.name))
            fail(line.number, "pattern '" + pat.name + "' defined twice");
        auto opts = options(line, 2);
        for (const auto& [name, value] : opts) {
            if (name == "unit") {
                // With unit=2, eight tokens cover 16 sixteenths.
                pat.unit = integer(value, line.number);
                if (pat.unit < 1 || pat.unit > 64) fail(line.number, "unit is 1 to 64 sixteenths");
            } else {
                fail(line.number, "unknown pattern setting '" + name + "'");
            }
        }
        for (const Line& b : body) {
            // Tokens are stored as written, without checking what they mean. Each carries the
            // number of its own line, so a later message can point into a long pattern.
            for (const std::string& w : b.words) pat.tokens.push_back({w, b.number});
        }
        if (pat.tokens.empty()) fail(line.number, "pattern '" + pat.name + "' is empty");
        song_.patterns.push_back(pat);
    }

    // Chords and plays are gathered in the local section, which joins the song only once its whole
    // body has been read.
    void section(const Line& line, const std::vector<Line>& body) {
        Section s;
        s.name = line.words[1];
        s.line = line.number;
        if (song_.findSection(s.name)) fail(line.number, "section '" + s.name + "' defined twice");
        s.bars = integer(line.words[2], line.number);
        if (s.bars < 1 || s.bars > 256) fail(line.number, "a section has 1 to 256 bars");
        for (const auto& [name, value] : options(line, 3)) {
            if (name == "transpose") {
                s.transpose = integer(value, line.number);
            } else {
                fail(line.number, "unknown section setting '" + name + "'");
            }
        }
        // Sub-statements: "chords ..." and "play INSTRUMENT [key=value] PATTERN ...";
        // a further indented line continues the one before.
        enum { None, Chords, PlayLine } current = None;
        for (const Line& b : body) {
            // Index of the first word that is data: 1 after "chords", 2 after "play" and its
            // instrument, 0 on a continuation line, where `current` still holds the kind of the
            // line before.
            size_t from = 0;
            if (b.words[0] == "chords") {
                current = Chords;
                from = 1;
            } else if (b.words[0] == "play") {
                // Counts words only, so "play lead vol=-3" passes here although it names no
                // pattern; check() refuses it later.
                if (b.words.size() < 3) fail(b.number, "play needs an instrument and patterns");
                current = PlayLine;
                Play play;
                play.instrument = b.words[1];
                play.line = b.number;
                s.plays.push_back(play);
                from = 2;
            } else if (current == None) {
                fail(b.number, "expected 'chords' or 'play'");
            }
            for (size_t i = from; i < b.words.size(); ++i) {
                const std::string& w = b.words[i];
                if (current == Chords) {
                    s.chords.push_back(chord(w, b.number));
                } else if (w.find('=') != std::string::npos) {
                    // A setting applies to the whole play, even when it stands after some patterns
                    // or on a continuation line. back() is valid because PlayLine is set only
                    // where a Play is added.
                    Play& play = s.plays.back();
                    const std::string name = w.substr(0, w.find('='));
                    const std::string value = w.substr(w.find('=') + 1);
                    if (name == "transpose") {
                        play.transpose = integer(value, b.number);
                    } else if (name == "vol") {
                        play.volumeDb = number(value, b.number);
                    } else {
                        fail(b.number, "unknown play setting '" + name + "'");
                    }
                } else {
                    s.plays.back().patterns.push_back(w);
                }
            }
        }
        song_.sections.push_back(s);
    }

    Chord chord(const std::string& word, int line) const {
        std::string name = word;
        // Without a colon a chord lasts 16 sixteenths; "Am7:8" splits into the name "Am7" and 8
        // steps.
        int steps = 16;
        if (const size_t colon = word.find(':'); colon != std::string::npos) {
            name = word.substr(0, colon);
            steps = integer(word.substr(colon + 1), line);
            if (steps < 1) fail(line, "a chord lasts at least one sixteenth");
        }
        Chord c;
        if (!parseChordName(name, c)) fail(line, "unknown chord '" + name + "'");
        c.steps = steps;
        return c;
    }

    void check() const {
        if (song_.order.empty()) fail(0, "no 'order' given");
        for (const std::string& name : song_.order) {
            if (!song_.findSection(name)) fail(0, "order names unknown section '" + name + "'");
        }
        // Goes through every section, including those the order never uses, so a mistake in a
        // spare section still stops the song.
        for (const Section& s : song_.sections) {
            for (const Play& p : s.plays) {
                if (!song_.findInstrument(p.instrument)) {
                    fail(p.line, "unknown instrument '" + p.instrument + "'");
                }
                // Catches a play whose words were all settings.
                if (p.patterns.empty()) fail(p.line, "play without patterns");
                for (const std::string& name : p.patterns) {
                    if (name != "_" && !song_.findPattern(name))
                        fail(p.line, "unknown pattern '" + name + "'");
                }
            }
        }
    }

    Song song_;
};

// `letter` must be 'A' to 'G', since it indexes the table unchecked; both callers test this first.
// 'A' gives 9, because classes count from C.
int pitchClass(char letter) {
    static const int kClasses[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return kClasses[letter - 'A'];
}

}  // namespace

// The pointer leads into the vector, so it stays good only while `instruments` is neither changed
// nor destroyed. Null means no such name, which the parser uses both to spot duplicates and to
// find missing definitions.
const Instrument* Song::findInstrument(const std::string& name) const {
    for (const Instrument& i : instruments) {
        if (i.name == name) return &i;
    }
    return nullptr;
}

// Gives a position instead of a pointer, which still holds after the Song is copied; -1 when the
// name is unknown.
int Song::instrumentIndex(const std::string& name) const {
    for (size_t i = 0; i < instruments.size(); ++i) {
        if (instruments[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const Pattern* Song::findPattern(const std::string& name) const {
    for (const Pattern& p : patterns) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const Section* Song::findSection(const std::string& name) const {
    for (const Section& s : sections) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Takes a capital letter, an optional sharp or flat, and one octave digit. `midi` is written only
// on success.
bool parseNoteName(const std::string& text, int& midi) {
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
    int pc = pitchClass(text[0]);
    size_t i = 1;
    if (text[i] == '#') {
        ++pc;
        ++i;
    } else if (text[i] == 'b') {
        --pc;
        ++i;
    }
    // Exactly one character must be left, and it must be a digit: "C10" and "C-1" fail. For "C#"
    // nothing is left, and the length test stops before text[i] is read.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    // The added 1 puts C4 at 60. pc is not wrapped, so accidentals cross the octave properly:
    // "Cb4" is 60 - 1 = 59, and "F#2" is 36 + 6 = 42.
    midi = 12 * (text[i] - '0' + 1) + pc;
    return true;
}

// Sets root and tones on success and leaves `steps` alone, which chord() fills in itself.
bool parseChordName(const std::string& text, Chord& chord) {
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return false;
    int pc = pitchClass(text[0]);
    size_t i = 1;
    if (i < text.size() && text[i] == '#') {
        ++pc;
        ++i;
    } else if (i < text.size() && text[i] == 'b') {
        // A 'b' right after the letter is always a flat; one further on, as in "Bm7b5", is part of
        // the quality.
        --pc;
        ++i;
    }
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}},
        {"dim", {0, 3, 6}},
        {"dim7", {0, 3, 6, 9}},
        {"m7b5", {0, 3, 6, 10}},
        {"aug", {0, 4, 8}},
        {"5", {0, 7}},
        {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"9", {0, 4, 7, 10, 14}},
        {"m9", {0, 3, 7, 10, 14}},
        {"maj9", {0, 4, 7, 11, 14}},
    };
    // The rest of the name must match a table entry exactly: "Bbm7" leaves "m7", while "Amin"
    // leaves "min" and is unknown.
    const auto it = kQualities.find(text.substr(i));
    if (it == kQualities.end()) return false;
    // Wraps the root into 0..11: "Cb" gives -1 and becomes 11, "B#" gives 12 and becomes 0.
    chord.root = (pc + 12) % 12;
    chord.tones = it->second;
    return true;
}

// Each call builds its own Parser, so nothing carries over from one song to the next.
Song parseSong(const std::string& text, const std::string& source) {
    return Parser(source).run(text);
}

}  // namespace audiokit
