// SPDX-License-Identifier: MIT
// The save file and the replays folder beside it in the browser: the game
// reads and writes them in its folder as on the desktop; a copy lives in
// IndexedDB (IDBFS), restored before the game starts and written back
// whenever the game has saved or kept a replay.
#pragma once

namespace tarn_web {

// The game's folder, where the resource tree is preloaded.
constexpr const char* kGameDir = "/game";

// Mounts the IndexedDB folder, reads it and copies the saved file and
// replays into the game folder. Waits (asynchronously) for IndexedDB.
void restoreSave();

// Copies the save file named by the settings, and the replays folder, to
// IndexedDB when they changed since the last call. Cheap when nothing
// changed (two stats): called every frame.
void mirrorSave();

}  // namespace tarn_web
