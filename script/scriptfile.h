// SPDX-License-Identifier: MIT
// Stage scripts read as checked data files (platform/tarn_file.h), so a
// FIFO, a device or a huge file in place of a script is refused at once.
#pragma once

#include <lua.hpp>
#include <string>

// luaL_loadfilex, through the data-file rules: the same statuses, and on
// LUA_ERRFILE a message naming the file ("cannot open x" when it is missing,
// else "cannot read x: " and why). Raises no C++ exception, so the Lua
// functions may call it.
int loadScriptFile(lua_State* L, const char* fileName, const char* mode);

// The host's error for a LUA_ERRFILE of loadScriptFile (message on the top of
// the stack): "Not exist : x" for a missing file, else the message itself.
std::string scriptFileError(lua_State* L, const std::string& fileName);
