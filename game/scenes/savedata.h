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
// the given name (which creates the file).
void writeDefaultRecords(ConfigParser& saveData, const std::string& fileName);

// Loads the save file; when it cannot be read, writes the defaults instead.
// Only the load is guarded: a file that loads but lacks a key still fails at
// the first read of that key.
void loadOrCreateRecords(ConfigParser& saveData, const std::string& fileName);

// The update rules. Each one saves at once when it changes something and
// reports whether it did; ties never overwrite.
bool recordClearTime(ConfigParser& saveData, int difficulty, int playTime, int bestTime);
void recordHellClear(ConfigParser& saveData);
bool recordScore(ConfigParser& saveData, int difficulty, int totalScore, int bestScore);
bool recordGrade(ConfigParser& saveData, int difficulty, int grade, int bestGrade);

// Medal frame of a stored grade: 0 (gold) from 4, 1 from 2, 2 from 1, -1 none.
int medalFrameOfGrade(int grade);
