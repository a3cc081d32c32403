// SPDX-License-Identifier: MIT
#include "game/replay/replay.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "game/enemies/enemy.h"
#include "game/world/stagestate.h"
#include "platform/tarn_error.h"
#include "settings/sysinfo.h"

namespace replay {

namespace {

constexpr const char* kNames[4] = {"easy", "normal", "hard", "hell"};
// Samples the fire button must be held to leave a watched run: a second.
constexpr int kLeaveHold = 60;
constexpr int kDriveSteps = 16;
constexpr uint16_t kFire = TARN_SAMPLE_MOUSE_LEFT | TARN_SAMPLE_KEY_Z | TARN_SAMPLE_JOY_0;

enum class Mode { Idle, Recording, Watching, Driving };

struct Session {
    bool enabled = true;
    Mode mode = Mode::Idle;
    Replay run;
    bool tooLong = false;
    bool keptBest = false;
    // Writes the kept best replay only while its record stands.
    RecordGuard bestGuard;
    // The armed run and how it is to be played.
    bool armed = false;
    bool armedAsPlayer = false;
    bool startTaken = false;
    Replay armedRun;
    // Playing: the next sample, the watcher's fire button.
    std::size_t next = 0;
    int fireHeld = 0;
    bool firePrev = false;
    bool leave = false;
    // The game's own carried values, put back when a watched run ends: a
    // watched run must leave nothing of its stage behind for the player's.
    std::vector<int32_t> own;
};

Session& session() {
    static Session s;
    return s;
}

bool recordTap(TarnInputSample& sample) {
    Session& s = session();
    sample.x = Tarn_getMouseX();
    sample.y = Tarn_getMouseY();
    // Reserved at the stage start: no allocation while recording.
    if (s.run.samples.size() < kMaxSamples) {
        s.run.samples.push_back(sample);
    } else {
        s.tooLong = true;
    }
    return false;
}

bool playTap(TarnInputSample& sample) {
    Session& s = session();
    const bool fire = (sample.buttons & kFire) != 0;
    s.fireHeld = fire ? s.fireHeld + 1 : 0;
    const bool over = s.next >= s.run.samples.size();
    if (s.mode == Mode::Watching && (s.fireHeld >= kLeaveHold || (over && fire && !s.firePrev))) {
        s.leave = true;
    }
    s.firePrev = fire;
    if (!over) {
        sample = s.run.samples[s.next++];
    } else {
        // The run is over: the pointer rests, every button is up.
        const TarnInputSample last =
            s.run.samples.empty() ? s.run.header.start : s.run.samples.back();
        sample = TarnInputSample{};
        sample.x = last.x;
        sample.y = last.y;
    }
    return true;
}

// What the stages before leave for this one: values a stage script sets and
// no stage start resets.
std::vector<int32_t> carriedState() {
    std::vector<int32_t> v = {dmg1Val,
                              dmg2Val,
                              dmg2Time,
                              rank,
                              defaultAppearTime,
                              GH::MAIN_REFLECT_TIMER,
                              GH::MAIN_ATTACK_TIMER};
    for (int k = 0; k < ENEMY_KIND_TABLE_SIZE; ++k) v.push_back(getKindHitPoints(k));
    return v;
}

struct CarriedRange {
    const char* name;
    int lowest;
    int highest;
};

// The ranges of the host functions that set the first carried values, in
// carriedState()'s order. RANK and ENEMY_HP take any number, and so do the
// rank and the hit points carried.
constexpr CarriedRange kCarriedRanges[] = {
    {"DMG1_VAL", 0, kMaxStageSeconds},
    {"DMG2_VAL", 0, kMaxStageSeconds},
    {"DMG2_TIME", 0, kMaxStageFrames},
    {"RANK", INT_MIN, INT_MAX},
    {"SET_APPEAR_TIMER", kMinAppearFrames, INT_MAX},
    {"TIMER_REFLECT", 1, kMaxStopFrames},
    {"TIMER_ATTACK", 1, kMaxStopFrames},
};
constexpr std::size_t kRangedCount = sizeof kCarriedRanges / sizeof kCarriedRanges[0];
constexpr std::size_t kCarriedCount = kRangedCount + ENEMY_KIND_TABLE_SIZE;

// A hit stop the stages have not set yet is game.ini's, whatever its size.
bool isFileValue(std::size_t index, int32_t value) {
    return (index == 5 && value == GH::FILE_MAIN_REFLECT_TIMER) ||
           (index == 6 && value == GH::FILE_MAIN_ATTACK_TIMER);
}

int32_t withinRange(std::size_t index, int32_t value) {
    if (index >= kRangedCount || isFileValue(index, value)) return value;
    return std::clamp(value, kCarriedRanges[index].lowest, kCarriedRanges[index].highest);
}

void restoreCarriedState(const std::vector<int32_t>& v) {
    if (v.size() != kCarriedCount) return;
    dmg1Val = v[0];
    dmg2Val = v[1];
    dmg2Time = v[2];
    rank = v[3];
    defaultAppearTime = v[4];
    GH::MAIN_REFLECT_TIMER = v[5];
    GH::MAIN_ATTACK_TIMER = v[6];
    for (int k = 0; k < ENEMY_KIND_TABLE_SIZE; ++k) setKindHitPoints(k, v[7 + k]);
}

// The values of a replay as they are played: refused files never get here
// (carriedRefusal), and a run armed directly still cannot leave a value
// outside its range.
std::vector<int32_t> inRange(std::vector<int32_t> v) {
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = withinRange(i, v[i]);
    return v;
}

void writeKept(int difficulty, bool lastRun) {
    const Session& s = session();
    if (s.tooLong) return;
    try {
        writeFileAtomically(keptPath(difficulty, lastRun), encode(s.run));
    } catch (const TarnError& e) {
        // A replay that cannot be kept never stops the game.
        std::fprintf(stderr, "%s\n", e.what());
    }
}

void stopPlaying() {
    Session& s = session();
    Tarn_setInputTap(nullptr);
    Tarn_stopInjecting();
    if (!s.own.empty()) {
        restoreCarriedState(s.own);
        s.own.clear();
    }
    s.mode = Mode::Idle;
    s.leave = false;
}

}  // namespace

std::string folder() {
    const std::filesystem::path save(GH::SAVE_DATA);
    return (save.parent_path() / "replays").string();
}

std::string keptPath(int difficulty, bool lastRun) {
    if (difficulty < 0 || difficulty > 3) throw TarnError("replay: unknown difficulty");
    return folder() + "/" + kNames[difficulty] + (lastRun ? "-last.rpl" : ".rpl");
}

void setRecordingEnabled(bool on) {
    session().enabled = on;
}

void beginStage(int difficulty, const std::string& stageFolder) {
    Session& s = session();
    if (s.mode == Mode::Recording) endStage();
    if (s.mode == Mode::Watching || s.mode == Mode::Driving) {
        // A played run that restarts its stage ends there.
        s.leave = true;
        return;
    }
    if (s.armed) {
        s.armed = false;
        s.run = std::move(s.armedRun);
        s.armedRun = Replay{};
        s.mode = s.armedAsPlayer ? Mode::Driving : Mode::Watching;
        s.next = 0;
        s.fireHeld = 0;
        s.firePrev = true;  // a fire button down from the menu is no push
        s.leave = false;
        Tarn_setRandomState(s.run.header.seed);
        // A driven run is the player's play; a watched one gives the game
        // its values back when it ends, however it ends.
        s.own.clear();
        if (s.mode == Mode::Watching) s.own = carriedState();
        restoreCarriedState(inRange(s.run.header.carried));
        Tarn_injectInput(s.run.header.start, s.run.header.startPrevButtons);
        Tarn_setInputTap(playTap);
        return;
    }
    if (!s.enabled) {
        s.mode = Mode::Idle;
        return;
    }
    s.mode = Mode::Recording;
    s.tooLong = false;
    s.keptBest = false;
    Header& h = s.run.header;
    h = Header{};
    h.difficulty = difficulty;
    // The stage's seed is the stream's state as it stands: taking it does
    // not move the stream, so a recorded stage plays as an unrecorded one.
    Tarn_getRandomState(h.seed);
    h.stageHash = hashStageFolder(stageFolder);
    h.settingsHash = hashSettings();
    h.carried = carriedState();
    h.start = Tarn_getInputSample(&h.startPrevButtons);
    s.run.samples.clear();
    s.run.samples.reserve(kMaxSamples);
    Tarn_setInputTap(recordTap);
}

void noteClearTimeRecord(bool record) {
    Session& s = session();
    if (s.mode == Mode::Recording) s.run.header.clearTimeRecord = record;
}

bool watchedClearTimeRecord() {
    const Session& s = session();
    return s.mode == Mode::Watching && s.run.header.clearTimeRecord;
}

void keepAsBest(RecordGuard guard) {
    Session& s = session();
    if (s.mode != Mode::Recording) return;
    s.keptBest = true;
    s.bestGuard = std::move(guard);
    s.bestGuard([] { writeKept(session().run.header.difficulty, false); });
}

void endStage() {
    Session& s = session();
    switch (s.mode) {
        case Mode::Recording:
            Tarn_setInputTap(nullptr);
            s.mode = Mode::Idle;
            writeKept(s.run.header.difficulty, true);
            // The whole run, up to the return to the title, replaces the one
            // kept when the record was saved.
            if (s.keptBest && s.bestGuard) {
                s.bestGuard([] { writeKept(session().run.header.difficulty, false); });
            }
            break;
        case Mode::Watching:
        case Mode::Driving:
            stopPlaying();
            break;
        case Mode::Idle:
            break;
    }
}

std::string watch(int difficulty, const std::string& stageFolder) {
    Replay run;
    try {
        run = readFile(keptPath(difficulty, false));
    } catch (const TarnError& e) {
        std::error_code ec;
        if (!std::filesystem::exists(keptPath(difficulty, false), ec)) return "NO REPLAY YET";
        std::fprintf(stderr, "%s\n", e.what());
        return "REPLAY FILE DAMAGED";
    }
    if (run.header.difficulty != difficulty) return "REPLAY OF ANOTHER DIFFICULTY";
    const std::string why = mismatch(run.header, hashStageFolder(stageFolder), hashSettings());
    if (!why.empty()) return why;
    if (const std::string refused = carriedRefusal(run.header); !refused.empty()) {
        std::fprintf(stderr, "replay: '%s': %s\n", keptPath(difficulty, false).c_str(),
                     refused.c_str());
        return "REPLAY FILE DAMAGED";
    }
    arm(run, false);
    return "";
}

std::string carriedRefusal(const Header& header) {
    const std::vector<int32_t>& v = header.carried;
    if (v.size() != kCarriedCount) {
        return std::to_string(v.size()) + " carried values, not " + std::to_string(kCarriedCount);
    }
    for (std::size_t i = 0; i < kRangedCount; ++i) {
        if (withinRange(i, v[i]) == v[i]) continue;
        const CarriedRange& r = kCarriedRanges[i];
        return "the carried " + std::string(r.name) + " " + std::to_string(v[i]) + " is outside " +
               std::to_string(r.lowest) + " to " + std::to_string(r.highest);
    }
    return "";
}

void arm(const Replay& run, bool asPlayer) {
    Session& s = session();
    s.armed = true;
    s.armedAsPlayer = asPlayer;
    s.startTaken = false;
    s.armedRun = run;
}

int takeArmedStart() {
    Session& s = session();
    if (!s.armed || s.startTaken) return -1;
    s.startTaken = true;
    return s.armedRun.header.difficulty;
}

bool watching() {
    return session().mode == Mode::Watching;
}

bool playing() {
    const Session& s = session();
    return (s.mode == Mode::Watching || s.mode == Mode::Driving) && s.next < s.run.samples.size();
}

int stepsPerFrame() {
    // A driven run is a check, not a show: it runs as fast as it draws.
    if (session().mode == Mode::Driving) return kDriveSteps;
    return watching() && Tarn_isKeyDown(TARN_KEY_F) ? 4 : 1;
}

bool leaveRequested() {
    const Session& s = session();
    return s.mode != Mode::Idle && s.mode != Mode::Recording && s.leave;
}

const Replay& lastRun() {
    return session().run;
}

}  // namespace replay
