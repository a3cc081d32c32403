// SPDX-License-Identifier: MIT
// The player's controls: which key and which pad button stand for each game
// button and for the pause, and how fast the stick moves the pointer. The
// input layer reads the game buttons through them, and records each game
// button under its own bit whatever key or button it is bound to, so a
// replay does not depend on the bindings it was recorded with.
#pragma once

#include <string>

#include "platform/tarn2.h"

namespace tarn {

// Keys the player may not bind: Escape (held, it quits), the function keys
// (F1 help and the window hotkeys), the arrows (they move through the options
// screen) and the keys the title and the replays read (o, r, f).
bool keyBindable(int key);
// Pad buttons 3, 4 and 5 open a replay, the options and the help.
bool padBindable(int button);
constexpr int kPadButtonLimit = 32;

// A key's name as the options file and the screens write it ("z", "space",
// "up", "kp5", ...): lower case, no "=" and no "#", so it survives the
// key = value format. "key123" for a key without a name of its own.
std::string keyName(int key);
// The key of a name keyName gives; -1 for anything else.
int keyFromName(const std::string& name);

// The stick's speed in percent: kStickSpeedMin to kStickSpeedMax in steps
// of kStickSpeedStep.
constexpr int kStickSpeedMin = 25;
constexpr int kStickSpeedMax = 300;
constexpr int kStickSpeedStep = 25;

// Binds action (TARN_ACTION_*) to key; an action that held that key already
// takes the action's old key, so no key ever stands for two actions.
void bindKey(TarnBindings& b, int action, int key);
void bindPad(TarnBindings& b, int action, int button);

}  // namespace tarn
