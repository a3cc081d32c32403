// SPDX-License-Identifier: MIT
#include "game/scenes/savedata.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/tarn_error.h"
#include "platform/tarn_file.h"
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

// Holds an exclusive lock on fileName + ".lock" while it lives.
class SaveLock {
public:
    explicit SaveLock(const std::string& fileName) {
        const std::string name = fileName + ".lock";
        fd = open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        int err = errno;
        while (fd >= 0 && flock(fd, LOCK_EX) != 0) {
            err = errno;
            if (err == EINTR) continue;
            close(fd);
            fd = -1;
        }
        if (fd < 0)
            throw TarnError("saveRecords: can't lock file '" + name + "': " + std::strerror(err));
    }
    ~SaveLock() { close(fd); }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    int fd = -1;
};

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

void loadOrCreateRecords(ConfigParser& saveData, const std::string& fileName) {
    std::string text;
    ConfigParser disk;
    if (!readSaveFile(fileName, text)) {
        // The first start of the game.
        saveData.clear();
        writeDefaultRecords(saveData, fileName);
        saveData.load(fileName);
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
    saveRecords(saveData, fileName);
    saveData.load(fileName);
}

void saveRecords(ConfigParser& saveData, const std::string& fileName) {
    const SaveLock lock(fileName);
    std::string text;
    if (readSaveFile(fileName, text)) {
        ConfigParser disk;
        disk.parse(text);
        for (const Record& r : kRecords) {
            int theirs = 0, ours = 0;
            if (!readRecord(disk, r, theirs)) continue;
            if (!readRecord(saveData, r, ours) || isBetter(r, theirs, ours))
                writeRecord(saveData, r, theirs);
        }
    }
    saveData.save(fileName);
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
