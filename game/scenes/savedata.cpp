// SPDX-License-Identifier: MIT
#include "game/scenes/savedata.h"

#include "platform/tarn_error.h"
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
    for (const auto& k : kKeys) saveData.setInt(k.time, SAVE_TIME_MAX);
    for (const auto& k : kKeys) saveData.setInt(k.score, 0);
    saveData.setBool("HELL_CLEAR", false);
    for (const auto& k : kKeys) saveData.setInt(k.grade, 0);
    saveData.save(fileName);
}

void loadOrCreateRecords(ConfigParser& saveData, const std::string& fileName) {
    try {
        saveData.load(fileName);
    } catch (const TarnError&) {
        // A missing or unreadable file: the first start of the game.
        writeDefaultRecords(saveData, fileName);
    }
}

bool recordClearTime(ConfigParser& saveData, int difficulty, int playTime, int bestTime) {
    const char* key = saveTimeKey(difficulty);
    if (playTime >= bestTime) return false;
    saveData.setInt(key, playTime);
    saveData.save("");
    return true;
}

void recordHellClear(ConfigParser& saveData) {
    saveData.setBool("HELL_CLEAR", true);
    saveData.save("");
}

bool recordScore(ConfigParser& saveData, int difficulty, int totalScore, int bestScore) {
    const char* key = saveScoreKey(difficulty);
    if (totalScore <= bestScore) return false;
    saveData.setInt(key, totalScore);
    saveData.save("");
    return true;
}

bool recordGrade(ConfigParser& saveData, int difficulty, int grade, int bestGrade) {
    const char* key = saveGradeKey(difficulty);
    if (grade <= bestGrade) return false;
    saveData.setInt(key, grade);
    saveData.save("");
    return true;
}

int medalFrameOfGrade(int grade) {
    if (grade >= 4) return 0;
    if (grade >= 2) return 1;
    if (grade >= 1) return 2;
    return -1;
}
