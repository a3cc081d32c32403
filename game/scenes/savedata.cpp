// SPDX-License-Identifier: MIT
#include "game/scenes/savedata.h"

#include <cstdio>

#include "game/scenes/savelock.h"
#include "platform/tarn_error.h"
#include "platform/tarn_file.h"
#include "platform/tarn_log.h"
#include "settings/configparser.h"

namespace {

struct DifficultyKeys {
    const char* time;
    const char* score;
    const char* grade;
    const char* folder;
};

constexpr DifficultyKeys kKeys[4] = {
    {"EASY", "EASY_SCORE", "EASY_GRADE", "resource/level/easy"},
    {"NORMAL", "NORMAL_SCORE", "NORMAL_GRADE", "resource/level/normal"},
    {"HARD", "HARD_SCORE", "HARD_GRADE", "resource/level/hard"},
    {"HELL", "HELL_SCORE", "HELL_GRADE", "resource/level/hell"},
};

const DifficultyKeys& keysOf(int difficulty) {
    if (difficulty < 0 || difficulty > 3) throw TarnError("TODO!!!");
    return kKeys[difficulty];
}

// How a record compares: which of two stored values is the better one.
enum class Better { Lower, Higher, True };

struct Record {
    const char* key;
    Better rule;
};

// The thirteen records in file order.
constexpr Record kRecords[13] = {
    {"EASY", Better::Lower},          {"NORMAL", Better::Lower},
    {"HARD", Better::Lower},          {"HELL", Better::Lower},
    {"EASY_SCORE", Better::Higher},   {"NORMAL_SCORE", Better::Higher},
    {"HARD_SCORE", Better::Higher},   {"HELL_SCORE", Better::Higher},
    {"HELL_CLEAR", Better::True},     {"EASY_GRADE", Better::Higher},
    {"NORMAL_GRADE", Better::Higher}, {"HARD_GRADE", Better::Higher},
    {"HELL_GRADE", Better::Higher},
};

// The record as a number (HELL_CLEAR: 0 or 1), or false when the parser does
// not hold a readable value for it.
bool readRecord(ConfigParser& p, const Record& r, int& value) {
    try {
        value = r.rule == Better::True ? (p.getBool(r.key) ? 1 : 0) : p.getInt(r.key);
        return true;
    } catch (const TarnError&) {
        return false;
    }
}

void writeRecord(ConfigParser& p, const Record& r, int value) {
    if (r.rule == Better::True)
        p.setBool(r.key, value != 0);
    else
        p.setInt(r.key, value);
}

int defaultOf(const Record& r) {
    return r.rule == Better::Lower ? SAVE_TIME_MAX : 0;
}

bool isBetter(const Record& r, int candidate, int current) {
    return r.rule == Better::Lower ? candidate < current : candidate > current;
}

// The save file's text, or false when it is missing; raises the error naming
// the file when it exists but cannot be read.
bool readSaveFile(const std::string& fileName, std::string& text) {
    tarn::DataFile file = tarn::readDataFile(fileName, tarn::DataKind::Settings);
    if (file.missing) return false;
    if (!file.ok)
        throw TarnError(tarn::withReason("can't read save file '" + fileName + "'", file));
    text = std::move(file.bytes);
    return true;
}

// Records a save could not write, for the file they belong to: folded into
// whatever is loaded from that file later and written with its next save.
struct Unsaved {
    std::string fileName;
    ConfigParser records;
    // The reason last told to the player, so that a run of failed saves for
    // one reason says it once.
    std::string told;
};

Unsaved& unsaved() {
    static Unsaved u;
    return u;
}

bool hasUnsaved(const std::string& fileName) {
    return !unsaved().fileName.empty() && unsaved().fileName == fileName;
}

// Where `from` holds a better record than `into` (or `into` none), `into`
// takes it.
void keepBetter(ConfigParser& into, ConfigParser& from) {
    for (const Record& r : kRecords) {
        int theirs = 0, ours = 0;
        if (!readRecord(from, r, theirs)) continue;
        if (!readRecord(into, r, ours) || isBetter(r, theirs, ours)) writeRecord(into, r, theirs);
    }
}

void foldUnsaved(ConfigParser& saveData, const std::string& fileName) {
    if (hasUnsaved(fileName)) keepBetter(saveData, unsaved().records);
}

void keepUnsaved(ConfigParser& saveData, const std::string& fileName, const std::string& why) {
    Unsaved& u = unsaved();
    if (u.fileName != fileName) {
        u.records.clear();
        u.told.clear();
        u.fileName = fileName;
    }
    keepBetter(u.records, saveData);
    if (u.told != why) {
        u.told = why;
        tarn::logNotice("The records could not be saved (" + why +
                        "); the game keeps them and writes them with its next save.");
    }
}

void forgetUnsaved(const std::string& fileName) {
    if (!hasUnsaved(fileName)) return;
    unsaved() = Unsaved{};
    tarn::logNotice("The records kept since a failed save are saved now in '" + fileName + "'.");
}

// A lock that was held past the whole wait is tried, not waited for, until
// a save gets it again: a clear saves two or three records and a replay in
// a row, and each must not freeze the game anew.
bool& lockStuck() {
    static bool stuck = false;
    return stuck;
}

int lockWait(int waitMs) {
    return lockStuck() ? 0 : waitMs;
}

// The save itself: false when the records could not be written (they are
// then kept in memory).
bool writeRecords(ConfigParser& saveData, const std::string& fileName, int waitMs) {
    foldUnsaved(saveData, fileName);
    const SaveLock lock(fileName, lockWait(waitMs));
    lockStuck() = lock.state() == SaveLock::State::Busy;
    if (lock.state() == SaveLock::State::Busy) {
        keepUnsaved(saveData, fileName,
                    "the lock '" + lock.name() + "' is held by another program");
        return false;
    }
    if (lock.state() == SaveLock::State::Unavailable) {
        static bool told = false;
        if (!told) {
            told = true;
            tarn::logNotice("saveRecords: can't lock file '" + lock.name() + "': " + lock.why() +
                            "; the records are saved without the lock.");
        }
    }
    std::string text;
    if (readSaveFile(fileName, text)) {
        ConfigParser disk;
        disk.parse(text);
        keepBetter(saveData, disk);
    }
    try {
        saveData.save(fileName);
    } catch (const TarnError& e) {
        keepUnsaved(saveData, fileName, e.what());
        return false;
    }
    forgetUnsaved(fileName);
    return true;
}

}  // namespace

const char* saveTimeKey(int difficulty) {
    return keysOf(difficulty).time;
}
const char* saveScoreKey(int difficulty) {
    return keysOf(difficulty).score;
}
const char* saveGradeKey(int difficulty) {
    return keysOf(difficulty).grade;
}
const char* stageFolder(int difficulty) {
    return keysOf(difficulty).folder;
}

void writeDefaultRecords(ConfigParser& saveData, const std::string& fileName) {
    for (const Record& r : kRecords) writeRecord(saveData, r, defaultOf(r));
    saveRecords(saveData, fileName);
}

namespace {

// Reads the file into the parser after a save of what it holds in memory:
// as the file is on disk when the save was written, else (kept in memory
// for the next save) as it is, with the file named for that save.
void reloadAfterSave(ConfigParser& saveData, const std::string& fileName, bool written) {
    if (written) {
        saveData.load(fileName);
    } else {
        saveData.setFileName(fileName);
    }
}

void loadRecords(ConfigParser& saveData, const std::string& fileName) {
    std::string text;
    ConfigParser disk;
    if (!readSaveFile(fileName, text)) {
        // The first start of the game.
        saveData.clear();
        for (const Record& r : kRecords) writeRecord(saveData, r, defaultOf(r));
        reloadAfterSave(saveData, fileName, writeRecords(saveData, fileName, SaveLock::kWaitMs));
        return;
    }
    disk.parse(text);
    saveData.clear();
    int damaged = 0;
    for (const Record& r : kRecords) {
        int value = 0;
        if (!readRecord(disk, r, value)) {
            damaged += 1;
            value = defaultOf(r);
        }
        writeRecord(saveData, r, value);
    }
    if (damaged == 0) {
        // As it is on disk, keys the game does not know included.
        saveData.load(fileName);
        return;
    }
    const std::string kept = fileName + ".damaged";
    tarn::replaceFile(kept, text, "loadOrCreateRecords");
    std::fprintf(stderr,
                 "The save file '%s' was damaged: %d of its 13 records took their defaults; "
                 "the damaged file is kept as '%s'.\n",
                 fileName.c_str(), damaged, kept.c_str());
    reloadAfterSave(saveData, fileName, writeRecords(saveData, fileName, SaveLock::kWaitMs));
}

}  // namespace

void loadOrCreateRecords(ConfigParser& saveData, const std::string& fileName) {
    loadRecords(saveData, fileName);
    // Records an earlier save could not write: shown with the ones loaded,
    // and tried again at once, without waiting for a lock someone holds.
    if (hasUnsaved(fileName)) writeRecords(saveData, fileName, 0);
}

void saveRecords(ConfigParser& saveData, const std::string& fileName) {
    writeRecords(saveData, fileName, SaveLock::kWaitMs);
}

bool recordsUnsaved(const std::string& fileName) {
    return hasUnsaved(fileName);
}

bool keepWithBestScore(const std::string& fileName, int difficulty, int score,
                       const std::function<void()>& keep) {
    const SaveLock lock(fileName, lockWait(SaveLock::kWaitMs));
    lockStuck() = lock.state() == SaveLock::State::Busy;
    if (lock.state() == SaveLock::State::Busy) return false;
    const Record record{saveScoreKey(difficulty), Better::Higher};
    try {
        std::string text;
        if (!readSaveFile(fileName, text)) return false;
        ConfigParser disk;
        disk.parse(text);
        int stored = 0;
        if (!readRecord(disk, record, stored) || stored != score) return false;
    } catch (const TarnError&) {
        return false;
    }
    keep();
    return true;
}

bool recordClearTime(ConfigParser& saveData, int difficulty, int playTime, int bestTime) {
    const char* key = saveTimeKey(difficulty);
    if (playTime >= bestTime) return false;
    saveData.setInt(key, playTime);
    saveRecords(saveData, saveData.getFileName());
    return true;
}

void recordHellClear(ConfigParser& saveData) {
    saveData.setBool("HELL_CLEAR", true);
    saveRecords(saveData, saveData.getFileName());
}

bool recordScore(ConfigParser& saveData, int difficulty, int totalScore, int bestScore) {
    const char* key = saveScoreKey(difficulty);
    if (totalScore <= bestScore) return false;
    saveData.setInt(key, totalScore);
    saveRecords(saveData, saveData.getFileName());
    return true;
}

bool recordGrade(ConfigParser& saveData, int difficulty, int grade, int bestGrade) {
    const char* key = saveGradeKey(difficulty);
    if (grade <= bestGrade) return false;
    saveData.setInt(key, grade);
    saveRecords(saveData, saveData.getFileName());
    return true;
}

int medalFrameOfGrade(int grade) {
    if (grade >= 4) return 0;
    if (grade >= 2) return 1;
    if (grade >= 1) return 2;
    return -1;
}
