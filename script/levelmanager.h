// SPDX-License-Identifier: MIT
// LevelManager: the stage-script driver. load(folder) compiles folder/run.lua
// into a fresh interpreter (base, coroutine and math only) and registers the
// twenty host functions through which the script places enemies and sets the
// limit, penalties, rank, music and background; update() then gives the
// script one coroutine turn per play frame, honouring its waits.
//
// Host functions (global name, then arguments; n = number, truncated to int,
// s = string). Each returns nil. All arguments are checked before anything
// happens. Lengths are then clamped so that every countdown made from them
// ends and none overflows (ranges in resource/level/README.md), and file
// names must stay inside resource/ (staysInResourceTree, script/resourcepath.h):
//   APPEAR(n frames)            enemies placed later appear over that many frames
//   ENEMY(n kind, n x, n y [, n attribute])
//                               places an appearing enemy; with exactly four
//                               arguments and attribute > 0 it gets the attribute
//                               (1 item carrier, 2 boss)
//   FMF(s file)                 places the formation <stage folder>/<file>
//   WAIT(n frames)              the next turn comes frames + 1 play frames later
//   WAIT2(n frames)             the same, or as soon as at most one enemy is left
//   BGM(s file)                 loops resource/sound/<file>
//   BGM2(s file)                fades the music out over a second, holds the game
//                               for that second, then loops resource/sound/<file>
//   BGMOFF([n milliseconds])    fades the music out; stops it at once without
//                               exactly one argument
//   LIMIT(n seconds)            the time limit (and its maximum)
//   END()                       the script is done: the stage clears when no
//                               enemy is left
//   DMG1_VAL(n) DMG2_VAL(n) DMG2_TIME(n)  the damage penalties
//   RANK(n)                     the bosses' rank
//   ENEMY_HP(n kind, n hp)      hit points of a kind
//   BANANA(n seconds)           an item carrier appears when the limit passes it
//   BACK(n mode, n frames)      background effect
//   TIMER_REFLECT(n frames) TIMER_ATTACK(n frames)  hit-stop lengths (kept for
//                               the rest of the run)
//   KINGYO()                    the player's extra costume
// The host functions never yield: the script calls coroutine.yield() to end
// its turn, normally right after WAIT or WAIT2.
#pragma once

#include <string>

#include "script/luaexecutor.h"

class Back;

namespace levelmanager {
// The folder given to the last load(); FMF names are relative to it.
extern std::string stageFolder;
// Play frames left before the script's next turn.
extern int waitCounter;
// The running wait (WAIT2) ends early once at most one enemy is alive.
extern bool waitUntilClear;
// The background BACK switches; BACK only checks its arguments while none is
// attached.
extern Back* back;
}  // namespace levelmanager

class LevelManager : public Lua {
public:
    LevelManager();
    ~LevelManager() override;

    // folder is a stage folder such as "resource/level/easy".
    void load(const std::string& folder) override;
    // Once per frame of the play state.
    virtual void update();

    // The gameplay scene hands its background over once.
    void attachBack(Back* background) { levelmanager::back = background; }

    // The stage script's interpreter.
    Lua* lua;
};
