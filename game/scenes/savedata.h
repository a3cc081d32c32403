// SPDX-License-Identifier: MIT
// The player's records in the save file (GH::SAVE_DATA): best time, score and
// grade per difficulty and whether HELL was cleared once. The scenes call
// these helpers so the keys, the defaults and the update rules live in one
// place.
#pragma once

#include <functional>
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
// ".lock", savelock.h), the file on disk is read again and merged in by the
// record rules (the lower time, the higher score and grade, HELL_CLEAR once
// true stays true) before the whole file is written. The parser holds the
// merged records afterwards.
//
// A save that cannot be written (a full disk, a read-only folder, the lock
// held by another program past a few seconds) never ends the run: a line on
// standard error and in run.log says why, once for a run of failures of one
// reason, and the records stay in memory. Every later load of that file
// (loadOrCreateRecords) shows them with what it reads and tries again, and
// the next save writes them. When no lock can be had at all (a lock file of
// another user that cannot be read, a link at that name) the records are
// saved without it, after saying so once.
void saveRecords(ConfigParser& saveData, const std::string& fileName);

// Whether records of that file wait in memory for a save that can write them.
bool recordsUnsaved(const std::string& fileName);

// Runs keep (the writing of the replay kept beside the difficulty's best
// score) under the save file's lock, and only while the file holds score as
// that best score: a replay never stands beside another copy's better
// record, nor beside a record that was never written. Returns whether it ran.
bool keepWithBestScore(const std::string& fileName, int difficulty, int score,
                       const std::function<void()>& keep);

// The update rules. Each one saves at once (saveRecords) when it changes
// something and reports whether it did; ties never overwrite.
bool recordClearTime(ConfigParser& saveData, int difficulty, int playTime, int bestTime);
void recordHellClear(ConfigParser& saveData);
bool recordScore(ConfigParser& saveData, int difficulty, int totalScore, int bestScore);
bool recordGrade(ConfigParser& saveData, int difficulty, int grade, int bestGrade);

// Medal frame of a stored grade: 0 (gold) from 4, 1 from 2, 2 from 1, -1 none.
int medalFrameOfGrade(int grade);
