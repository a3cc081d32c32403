// SPDX-License-Identifier: MIT
// Files a script names (run.lua, FMF, BGM, BGM2, dofile, loadfile) stay
// inside the game's resource/ tree, by name and where the name leads.
//
// By name: a relative path whose first component, after "." and ".." are
// resolved by name, is resource.
//
// Where it leads: the path is walked from the game folder one component at a
// time, as the system resolves it. resource/ itself may be a link (the game
// folder is the player's own); inside it, a symbolic link is followed only
// when the file or folder it finally lands on is
//   - inside the tree the walk is in, or inside a trusted tree (the real
//     resource/ of the game folder, and any the program adds), or
//   - the same name in another resource tree: a link at resource/a/b that
//     lands on <somewhere>/resource/a/b. The launcher's per-user folder and
//     the stage check's scratch folder are trees of such links into the
//     installed tree (or into the game folder).
// Anything else, such as a stage folder of a mod linking to the player's
// home or a run.lua linking to /etc, is refused. Names that do not exist,
// dangling links and loops pass: opening them fails with the loader's own
// message.
//
// Both checks raise nothing, so the loaders may call them from inside the
// interpreter.
#pragma once

#include <string>
#include <string_view>

bool isInsideResourceTree(std::string_view path);

// The name check, and every link on the way landing inside a resource tree
// as above. Relative to the working folder (the game folder).
bool staysInResourceTree(std::string_view path);
// Only the links: true also for a name outside resource/ (the stage loader
// takes folders from the game, whose names need no check).
bool linksStayInResourceTree(std::string_view path);

// Links landing inside realFolder (a real path, such as the real resource/
// of another game folder, or a stage folder named name inside one) are
// followed too, for the rest of the program.
void trustResourceTree(const std::string& realFolder, const std::string& name = "");

// Raises "<functionName>(): refused a path outside resource/: <path>".
[[noreturn]] void refusePath(const char* functionName, const std::string& path);
