// SPDX-License-Identifier: MIT
// Recording and watching runs. Every stage records its input samples through
// the platform's input tap; the run is kept as its difficulty's last run
// ("replays/easy-last.rpl") and, when it set a new best score, as that
// difficulty's replay ("replays/easy.rpl"), in a folder beside the save file.
// Watching plays a kept run back through the same tap: the scenes read the
// recorded input as if it came from the devices, from the random stream's
// state the stage started with.
#pragma once

#include <functional>
#include <string>

#include "game/replay/replayfile.h"

namespace replay {

// "replays/" beside the save file, and a difficulty's kept file in it.
std::string folder();
std::string keptPath(int difficulty, bool lastRun);

// Recording is on unless switched off (tests compare play both ways).
void setRecordingEnabled(bool on);

// At every stage start: plays the run armed by watch(), drive() or arm();
// otherwise records. A stage started while one is still recorded ends that
// one first (the retry of the pause menu).
void beginStage(int difficulty, const std::string& stageFolder);
// Whether the clear of the run set a new best time: noted while recording,
// told while watching (which never saves one).
void noteClearTimeRecord(bool record);
bool watchedClearTimeRecord();
// Runs write (the kept best replay's writing) only while the record it
// belongs to stands; the scenes check that under the save file's lock.
using RecordGuard = std::function<void(const std::function<void()>& write)>;
// The run set a new best score on its difficulty: kept at once through the
// guard, and again, the whole run, when the stage ends.
void keepAsBest(RecordGuard guard);
// The run is over; a recorded one is kept as its difficulty's last run.
void endStage();

// Arms the difficulty's kept replay for the next stage start. Returns why it
// was refused (a short text for the title screen), empty when armed. A
// watched run plays with the values its file carries and gives the game's
// own back when it ends.
std::string watch(int difficulty, const std::string& stageFolder);
// Why the values a replay carries from earlier stages cannot be played
// (a value outside the range of the host function that sets it, or too few
// or too many of them), empty when they can.
std::string carriedRefusal(const Header& header);
// Arms a run for the next stage start: watched, or (asPlayer) played as if
// the player played it, records saved (the check of the real game against
// the headless one, and the tests).
void arm(const Replay& run, bool asPlayer = false);
// The difficulty of a run armed but not started, which the title starts at
// once (from its move, where a player's click starts a stage); -1 when none
// is. Taking it leaves the run armed for the stage start.
int takeArmedStart();

// A watched run is playing: the HUD says so, records are never saved.
bool watching();
// A recorded or driven run has input left to play (false once it ran out).
bool playing();
// Logic steps per drawn frame: 4 while the fast-forward key is held during
// a watch, 16 for a driven run.
int stepsPerFrame();
// The watcher asked to leave: the fire button held for a second, or pushed
// once the run is over.
bool leaveRequested();
// The run recorded last (or being recorded).
const Replay& lastRun();

}  // namespace replay
