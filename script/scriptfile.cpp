// SPDX-License-Identifier: MIT
#include "script/scriptfile.h"

#include <cstring>

#include "platform/tarn_file.h"

int loadScriptFile(lua_State* L, const char* fileName, const char* mode) {
    if (fileName == nullptr) return luaL_loadfilex(L, nullptr, mode);  // standard input
    std::string bytes;
    {
        tarn::DataFile file = tarn::readDataFile(fileName, tarn::DataKind::Script);
        if (!file.ok) {
            if (file.why.empty())
                lua_pushfstring(L, "cannot open %s", fileName);
            else
                lua_pushfstring(L, "cannot read %s: %s", fileName, file.why.c_str());
            return LUA_ERRFILE;
        }
        bytes = std::move(file.bytes);
    }
    // As luaL_loadfilex does: skip a UTF-8 byte order mark, and turn a first
    // line starting with '#' into an empty one, keeping the line numbers.
    std::size_t start = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    if (start < bytes.size() && bytes[start] == '#') {
        const std::size_t eol = bytes.find('\n', start);
        start = eol == std::string::npos ? bytes.size() : eol;
    }
    const std::string chunkName = std::string("@") + fileName;
    return luaL_loadbufferx(L, bytes.data() + start, bytes.size() - start, chunkName.c_str(), mode);
}

std::string scriptFileError(lua_State* L, const std::string& fileName) {
    const char* message = lua_tostring(L, -1);
    if (message == nullptr || std::strncmp(message, "cannot open ", 12) == 0)
        return "Not exist : " + fileName;
    return std::string("Lua: ") + message;
}
