// SPDX-License-Identifier: MIT
// The player's records in the save file (GH::SAVE_DATA): best time, score and
// grade per difficulty and whether HELL was cleared once. The scenes call
// these helpers so the keys, the defaults and the update rules live in one
// place.
#pragma once

#include <string>

class ConfigParser;

// 59:59:983, the longest time the stage clock shows; also the default best
// time, so any clear beats it.
constexpr int SAVE_TIME_MAX = 215999;

// Keys and stage folder of a difficulty (0 EASY .. 3 HELL). Anything else
// raises "TODO!!!": the title scene never chooses another difficulty.
const char* saveTimeKey(int difficulty);
const char* saveScoreKey(int difficulty);
const char* saveGradeKey(int difficulty);
const char* stageFolder(int difficulty);

// Writes the thirteen default records, in file order, and saves them under
// the given name (which creates the file) by saveRecords.
void writeDefaultRecords(ConfigParser& saveData, const std::string& fileName);

// Loads the save file. Only a missing file gets the defaults (written at
// once); one that exists but cannot be read (a FIFO, an I/O error, ...)
// raises an error naming it and stays as it is. A damaged file (empty, cut
// off, a key missing or malformed) keeps the records it holds, the others
// take their defaults, the damaged file is kept as fileName + ".damaged",
// the mended one is saved and a line on standard error says so.
void loadOrCreateRecords(ConfigParser& saveData, const std::string& fileName);

// Saves the records under the given name so that no copy of the game ever
// lowers another's record: under an exclusive lock (flock on fileName +
// ".lock"), the file on disk is read again and merged in by the record rules
// (the lower time, the higher score and grade, HELL_CLEAR once true stays
// true) before the whole file is written. The parser holds the merged
// records afterwards.
void saveRecords(ConfigParser& saveData, const std::string& fileName);

// The update rules. Each one saves at once (saveRecords) when it changes
// something and reports whether it did; ties never overwrite.
bool recordClearTime(ConfigParser& saveData, int difficulty, int playTime, int bestTime);
void recordHellClear(ConfigParser& saveData);
bool recordScore(ConfigParser& saveData, int difficulty, int totalScore, int bestScore);
bool recordGrade(ConfigParser& saveData, int difficulty, int grade, int bestGrade);

// Medal frame of a stored grade: 0 (gold) from 4, 1 from 2, 2 from 1, -1 none.
int medalFrameOfGrade(int grade);
