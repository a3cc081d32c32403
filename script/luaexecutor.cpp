// SPDX-License-Identifier: MIT
#include "script/luaexecutor.h"

#include <cstring>
#include <lua.hpp>

#include "platform/tarn2.h"

namespace {

// The extra space of a state (copied into every thread made from it) holds
// its Lua object, so host functions can find where to keep their error.
void setOwner(lua_State* L, Lua* owner) {
    std::memcpy(lua_getextraspace(L), &owner, sizeof owner);
}

void openLibrary(lua_State* L, const char* name, lua_CFunction open) {
    luaL_requiref(L, name, open, 1);
    lua_pop(L, 1);
}

// The base library's loaders also accept precompiled chunks, which the
// interpreter runs unchecked. Scripts only ever need text, so load, loadfile
// and dofile are wrapped to refuse binary chunks.
int textOnlyLoad(lua_State* L) LUA_ENTRY_NOEXCEPT {
    // load(chunk [, chunkname [, mode [, env]]]): force mode "t".
    const int top = lua_gettop(L);
    if (top < 3) lua_settop(L, 3);
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int textOnlyLoadfile(lua_State* L) LUA_ENTRY_NOEXCEPT {
    // loadfile([filename [, mode [, env]]]): force mode "t".
    if (lua_gettop(L) < 2) lua_settop(L, 2);
    lua_pushliteral(L, "t");
    lua_replace(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int dofileContinuation(lua_State* L, int, lua_KContext) LUA_ENTRY_NOEXCEPT {
    return lua_gettop(L) - 1;
}

int textOnlyDofile(lua_State* L) LUA_ENTRY_NOEXCEPT {
    const char* name = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 1);
    if (luaL_loadfilex(L, name, "t") != LUA_OK) return lua_error(L);
    lua_callk(L, 0, LUA_MULTRET, 0, dofileContinuation);
    return dofileContinuation(L, 0, 0);
}

void wrapLoader(lua_State* L, const char* name, lua_CFunction wrapper) {
    lua_getglobal(L, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setglobal(L, name);
}

[[noreturn]] void raiseType(const char* functionName, int index, const char* typeName) {
    throw TarnError(std::string(functionName) + "(): Invalid parameter type. expected " +
                    std::to_string(index) + " to " + typeName + " type");
}

}  // namespace

Lua::Lua()
    : luaState(nullptr), libFlags(0), thread(nullptr), threadRef(LUA_NOREF), finished(true) {}

Lua::~Lua() {
    Lua::close();
}

void Lua::setLibraries(int flags) {
    libFlags = flags;
}

void Lua::load(const std::string& fileName) {
    close();
    luaState = luaL_newstate();
    if (luaState == nullptr) throw TarnError("Lua: cannot create the interpreter state");
    setOwner(luaState, this);
    pendingError = nullptr;
    finished = true;

    openLibrary(luaState, LUA_GNAME, luaopen_base);
    wrapLoader(luaState, "load", textOnlyLoad);
    wrapLoader(luaState, "loadfile", textOnlyLoadfile);
    lua_pushcfunction(luaState, textOnlyDofile);
    lua_setglobal(luaState, "dofile");
    openLibrary(luaState, LUA_COLIBNAME, luaopen_coroutine);
    if (libFlags & LIB_MATH) openLibrary(luaState, LUA_MATHLIBNAME, luaopen_math);
    if (libFlags & LIB_STRING) openLibrary(luaState, LUA_STRLIBNAME, luaopen_string);
    if (libFlags & LIB_TABLE) openLibrary(luaState, LUA_TABLIBNAME, luaopen_table);
    if (libFlags & LIB_IO) {
        openLibrary(luaState, LUA_IOLIBNAME, luaopen_io);
        openLibrary(luaState, LUA_OSLIBNAME, luaopen_os);
    }

    const int status = luaL_loadfilex(luaState, fileName.c_str(), "t");
    if (status == LUA_ERRFILE) throw TarnError("Not exist : " + fileName);
    if (status == LUA_ERRSYNTAX) throw TarnError("Lua Syntax error : " + fileName);
    if (status != LUA_OK) {
        // Out of memory while compiling: the state stays open, without a
        // chunk to run.
        lua_settop(luaState, 0);
        return;
    }
    // The chunk becomes the body of a coroutine of its own; the registry
    // keeps that thread alive.
    thread = lua_newthread(luaState);
    lua_insert(luaState, -2);
    lua_xmove(luaState, thread, 1);
    threadRef = luaL_ref(luaState, LUA_REGISTRYINDEX);
    finished = false;
}

void Lua::registerFunction(const char* name, lua_CFunction function) {
    if (luaState == nullptr) return;
    lua_register(luaState, name, function);
}

void Lua::close() {
    if (luaState == nullptr) return;
    lua_close(luaState);
    luaState = nullptr;
    thread = nullptr;
    threadRef = LUA_NOREF;
    finished = true;
    pendingError = nullptr;
}

void Lua::resume() {
    if (luaState == nullptr || finished) return;
    int results = 0;
    const int status = lua_resume(thread, nullptr, 0, &results);
    if (status == LUA_YIELD) {
        lua_pop(thread, results);
    } else {
        // Returned or failed: a dead coroutine would answer every further
        // resume with one more error message on its stack.
        finished = true;
        lua_settop(thread, 0);
    }
    if (pendingError) {
        // Even a script that caught the Lua error with pcall does not get
        // past a failure of the game.
        finished = true;
        std::exception_ptr error = pendingError;
        pendingError = nullptr;
        std::rethrow_exception(error);
    }
}

int Lua::threadStackSize() const {
    return thread != nullptr ? lua_gettop(thread) : 0;
}

Lua* Lua::fromState(lua_State* L) {
    Lua* owner = nullptr;
    std::memcpy(&owner, lua_getextraspace(L), sizeof owner);
    return owner;
}

void Lua::keepPendingError(std::exception_ptr error) {
    // The first failure is the one that ends the run.
    if (!pendingError) pendingError = error;
}

// Kept apart from the raising so that the exception object and everything
// the work created are gone before lua_error unwinds this frame.
static bool runGuarded(lua_State* L, void (*work)(lua_State* L)) {
    try {
        work(L);
        return true;
    } catch (const std::exception&) {
        // Only the game's own exceptions: the interpreter's unwinding objects
        // are no std::exception and pass on to the interpreter.
        Lua* owner = Lua::fromState(L);
        if (owner != nullptr) owner->keepPendingError(std::current_exception());
        return false;
    }
}

int runHostFunction(lua_State* L, void (*work)(lua_State* L)) {
    if (!runGuarded(L, work)) {
        lua_pushliteral(L, "host function failed");
        return lua_error(L);
    }
    lua_pushnil(L);
    return 1;
}

int checkNumber(lua_State* L, const char* functionName, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) raiseType(functionName, index, "NUMBER");
    return Tarn_truncInt(static_cast<double>(lua_tonumber(L, index)));
}

const char* checkString(lua_State* L, const char* functionName, int index) {
    if (lua_type(L, index) != LUA_TSTRING) raiseType(functionName, index, "STRING");
    return lua_tostring(L, index);
}
