// SPDX-License-Identifier: MIT
#include "script/luaexecutor.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

#include "platform/tarn2.h"
#include "script/scriptfile.h"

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

// A refused path, as a Lua error (dofile) or loadfile's nil and message;
// either way it is said on standard error, where a modder looks.
const char* refusedPath(lua_State* L, const char* functionName, const char* path) {
    lua_pushfstring(L, "%s(): refused a path outside resource/: %s", functionName,
                    path != nullptr ? path : "(standard input)");
    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return lua_tostring(L, -1);
}

bool allowedPath(const char* path) {
    // Without a name the loaders would read standard input.
    return path != nullptr && staysInResourceTree(path);
}

int textOnlyLoadfile(lua_State* L) LUA_ENTRY_NOEXCEPT {
    // loadfile([filename [, mode [, env]]]): force mode "t".
    const char* name = luaL_optstring(L, 1, nullptr);
    if (!allowedPath(name)) {
        luaL_pushfail(L);
        refusedPath(L, "loadfile", name);
        return 2;
    }
    // Read through the data-file rules (a FIFO or a device in place of the
    // file must not block), then set the environment as loadfile does.
    const bool hasEnv = !lua_isnone(L, 3);
    if (loadScriptFile(L, name, "t") != LUA_OK) {
        luaL_pushfail(L);
        lua_insert(L, -2);
        return 2;
    }
    if (hasEnv) {
        lua_pushvalue(L, 3);
        if (lua_setupvalue(L, -2, 1) == nullptr) lua_pop(L, 1);
    }
    return 1;
}

int dofileContinuation(lua_State* L, int, lua_KContext) LUA_ENTRY_NOEXCEPT {
    return lua_gettop(L) - 1;
}

int textOnlyDofile(lua_State* L) LUA_ENTRY_NOEXCEPT {
    const char* name = luaL_optstring(L, 1, nullptr);
    if (!allowedPath(name)) {
        refusedPath(L, "dofile", name);
        return lua_error(L);
    }
    lua_settop(L, 1);
    if (loadScriptFile(L, name, "t") != LUA_OK) return lua_error(L);
    lua_callk(L, 0, LUA_MULTRET, 0, dofileContinuation);
    return dofileContinuation(L, 0, 0);
}

void wrapLoader(lua_State* L, const char* name, lua_CFunction wrapper) {
    lua_getglobal(L, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setglobal(L, name);
}

// setmetatable without finalizers (Lua 5.0's rule for tables): a table is
// marked for finalization only when its metatable has __gc at this call, so
// the field is taken out for the call and put back after it.
int setmetatableWithoutFinalizer(lua_State* L) LUA_ENTRY_NOEXCEPT {
    lua_settop(L, 2);
    bool hadGc = false;
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        hadGc = lua_rawget(L, 2) != LUA_TNIL;
        if (hadGc) {
            lua_pushliteral(L, "__gc");
            lua_pushnil(L);
            lua_rawset(L, 2);
        }
    } else {
        lua_pushnil(L);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    const int status = lua_pcall(L, 2, 1, 0);
    if (hadGc) {
        lua_pushliteral(L, "__gc");
        lua_pushvalue(L, 3);
        lua_rawset(L, 2);
    }
    if (status != LUA_OK) return lua_error(L);
    return 1;
}

// Lua 5.0 names that stage scripts may use.
int unpackValues(lua_State* L) LUA_ENTRY_NOEXCEPT {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Integer first = luaL_optinteger(L, 2, 1);
    const lua_Integer last = lua_isnoneornil(L, 3) ? luaL_len(L, 1) : luaL_checkinteger(L, 3);
    if (first > last) return 0;
    const lua_Unsigned count = static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(first);
    if (count >= static_cast<lua_Unsigned>(INT_MAX) ||
        !lua_checkstack(L, static_cast<int>(count + 1))) {
        return luaL_error(L, "too many results to unpack");
    }
    for (; first < last; ++first) lua_geti(L, 1, first);
    lua_geti(L, 1, last);
    return static_cast<int>(count + 1);
}

int mathPow(lua_State* L) LUA_ENTRY_NOEXCEPT {
    lua_pushnumber(L, std::pow(luaL_checknumber(L, 1), luaL_checknumber(L, 2)));
    return 1;
}

int mathLdexp(lua_State* L) LUA_ENTRY_NOEXCEPT {
    const lua_Number m = luaL_checknumber(L, 1);
    const lua_Integer e = luaL_checkinteger(L, 2);
    // ldexp takes an int; exponents beyond it give 0 or infinity anyway.
    lua_pushnumber(L, std::ldexp(m, static_cast<int>(e < INT_MIN   ? INT_MIN
                                                     : e > INT_MAX ? INT_MAX
                                                                   : e)));
    return 1;
}

int mathLog10(lua_State* L) LUA_ENTRY_NOEXCEPT {
    lua_pushnumber(L, std::log10(luaL_checknumber(L, 1)));
    return 1;
}

void addLua50Names(lua_State* L, bool math) {
    lua_pushcfunction(L, unpackValues);
    lua_setglobal(L, "unpack");
    if (!math) return;
    lua_getglobal(L, LUA_MATHLIBNAME);
    lua_getfield(L, -1, "fmod");
    lua_setfield(L, -2, "mod");
    lua_pushcfunction(L, mathPow);
    lua_setfield(L, -2, "pow");
    lua_pushcfunction(L, mathLdexp);
    lua_setfield(L, -2, "ldexp");
    lua_pushcfunction(L, mathLog10);
    lua_setfield(L, -2, "log10");
    lua_pop(L, 1);
}

int panicMessage(lua_State* L) LUA_ENTRY_NOEXCEPT {
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "Lua: unprotected error: %s\n", message != nullptr ? message : "?");
    return 0;  // the interpreter aborts
}

std::string budgetText(int ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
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

void Lua::setLimits(int budgetMs, std::size_t memoryBytes) {
    turnBudgetMs = budgetMs;
    memoryLimit = memoryBytes;
}

void Lua::countHold(int ms, SteadyClock::time_point since) {
    // Where the hold took its time on the wall clock it is counted already;
    // what it took less (none at all on the headless platform's simulated
    // clock) is added, so that the hold always counts once and in full.
    const SteadyClock::duration held = SteadyClock::now() - since;
    const SteadyClock::duration nominal = std::chrono::milliseconds(ms);
    if (held < nominal) turnStart -= nominal - held;
}

void* Lua::allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
    Lua* self = static_cast<Lua*>(ud);
    // Without a block, oldSize names the kind of object, not a size.
    const std::size_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        self->memory -= held;
        return nullptr;
    }
    if (newSize > held && self->memory - held + newSize > self->memoryLimit) {
        // The interpreter collects all garbage and asks once more before it
        // raises its out-of-memory error: the second refusal in a row is the
        // one the script gets.
        if (self->lastGrowthFailed) self->stop = Stop::OutOfMemory;
        self->lastGrowthFailed = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown == nullptr) return nullptr;
    self->memory = self->memory - held + newSize;
    if (newSize > held) self->lastGrowthFailed = false;
    return grown;
}

void Lua::checkLimits() {
    if (stop != Stop::None) return;
    const SteadyClock::time_point now = SteadyClock::now();
    if (now - lastPoll >= std::chrono::milliseconds(kPollIntervalMs)) {
        lastPoll = now;
        if (Tarn_pollQuit()) stop = Stop::Quit;
    }
    if (stop == Stop::None && now - turnStart > std::chrono::milliseconds(turnBudgetMs)) {
        stop = Stop::Timeout;
    }
}

void Lua::haltThreads(lua_State* L) {
    // From now on at every instruction of these threads: a pcall that caught
    // the error gets no further than its next instruction. The script's own
    // thread is armed too when the stop came inside a coroutine it resumed;
    // threads made later inherit the hook of the one making them.
    const lua_Hook everyInstruction = [](lua_State* hooked, lua_Debug* ar)
                                          LUA_ENTRY_NOEXCEPT { guardHook(hooked, ar); };
    lua_sethook(L, everyInstruction, LUA_MASKCOUNT, 1);
    if (thread != nullptr && thread != L) lua_sethook(thread, everyInstruction, LUA_MASKCOUNT, 1);
}

bool Lua::mustStop(lua_State* L) {
    checkLimits();
    if (stop == Stop::None) return false;
    haltThreads(L);
    return true;
}

void Lua::guardHook(lua_State* L, lua_Debug*) {
    Lua* self = fromState(L);
    if (self == nullptr || !self->mustStop(L)) return;
    lua_pushliteral(L, "the script was stopped by the game");
    lua_error(L);
}

void Lua::throwStop() {
    const Stop reason = stop;
    finished = true;
    switch (reason) {
        case Stop::Quit:
            throw TarnQuit();
        case Stop::Timeout:
            throw TarnError(std::string(hostName) + ": " + script + " did not yield for " +
                            budgetText(turnBudgetMs));
        case Stop::OutOfMemory:
            throw TarnError(std::string(hostName) + ": " + script + " ran out of memory (over " +
                            std::to_string(memoryLimit >> 20) + " MiB)");
        case Stop::HostFailure: {
            // Unchanged, even when the script caught the Lua error with
            // pcall: a failure of the game is no script error.
            std::exception_ptr error = pendingError;
            pendingError = nullptr;
            std::rethrow_exception(error);
        }
        case Stop::None:
            break;
    }
}

void Lua::load(const std::string& fileName) {
    close();
    script = fileName;
    memory = 0;
    lastGrowthFailed = false;
    stop = Stop::None;
    // The allocator and the hook reach Lua through noexcept entries in the
    // C build, like every other function Lua calls (LUA_ENTRY_NOEXCEPT).
    luaState =
        lua_newstate([](void* ud, void* block, std::size_t oldSize, std::size_t newSize)
                         LUA_ENTRY_NOEXCEPT { return allocate(ud, block, oldSize, newSize); },
                     this);
    if (luaState == nullptr) throw TarnError("Lua: cannot create the interpreter state");
    lua_atpanic(luaState, panicMessage);
    setOwner(luaState, this);
    pendingError = nullptr;
    finished = true;
    turnStart = lastPoll = SteadyClock::now();
    // Threads made later (the script's coroutine and its own) inherit it.
    lua_sethook(
        luaState,
        [](lua_State* hooked, lua_Debug* ar) LUA_ENTRY_NOEXCEPT { guardHook(hooked, ar); },
        LUA_MASKCOUNT, kHookInstructions);

    openLibrary(luaState, LUA_GNAME, luaopen_base);
    wrapLoader(luaState, "load", textOnlyLoad);
    wrapLoader(luaState, "loadfile", textOnlyLoadfile);
    lua_pushcfunction(luaState, textOnlyDofile);
    lua_setglobal(luaState, "dofile");
    wrapLoader(luaState, "setmetatable", setmetatableWithoutFinalizer);
    openLibrary(luaState, LUA_COLIBNAME, luaopen_coroutine);
    if (libFlags & LIB_MATH) openLibrary(luaState, LUA_MATHLIBNAME, luaopen_math);
    if (libFlags & LIB_STRING) openLibrary(luaState, LUA_STRLIBNAME, luaopen_string);
    if (libFlags & LIB_TABLE) openLibrary(luaState, LUA_TABLIBNAME, luaopen_table);
    if (libFlags & LIB_IO) {
        openLibrary(luaState, LUA_IOLIBNAME, luaopen_io);
        openLibrary(luaState, LUA_OSLIBNAME, luaopen_os);
    }
    addLua50Names(luaState, (libFlags & LIB_MATH) != 0);

    const int status = loadScriptFile(luaState, fileName.c_str(), "t");
    if (status == LUA_ERRFILE) throw TarnError(scriptFileError(luaState, fileName));
    if (status == LUA_ERRSYNTAX) throw TarnError("Lua Syntax error : " + fileName);
    if (stop != Stop::None) throwStop();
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
    closing = true;
    lua_close(luaState);
    closing = false;
    luaState = nullptr;
    thread = nullptr;
    threadRef = LUA_NOREF;
    finished = true;
    pendingError = nullptr;
}

void Lua::resume() {
    if (luaState == nullptr || finished) return;
    turnStart = SteadyClock::now();
    lastPoll = turnStart;
    int results = 0;
    const int status = lua_resume(thread, nullptr, 0, &results);
    if (status == LUA_YIELD) {
        lua_pop(thread, results);
    } else {
        // Returned or failed: a dead coroutine would answer every further
        // resume with one more error message on its stack.
        finished = true;
        if (status != LUA_OK && !pendingError && stop == Stop::None) {
            // The script's own error: it stops, and says why where a
            // modder looks.
            const char* message = lua_tostring(thread, -1);
            std::fprintf(stderr, "%s: script error: %s\n", hostName,
                         message != nullptr ? message : "(an error object that is not a string)");
        }
        lua_settop(thread, 0);
    }
    if (stop != Stop::None) throwStop();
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
    if (stop != Stop::None) return;
    pendingError = error;
    stop = Stop::HostFailure;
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
    // Detached while the state closes: nothing of a dying stage reaches the
    // game.
    Lua* owner = Lua::fromState(L);
    if (owner != nullptr && owner->isClosing()) return 0;
    // A stopped script gets no more host calls, and every call ends with the
    // hook's look at the quit request and the clock.
    bool ok = owner == nullptr || !owner->mustStop(L);
    if (ok) ok = runGuarded(L, work);
    if (owner != nullptr && owner->mustStop(L)) ok = false;
    if (!ok) {
        lua_pushliteral(L, "the script was stopped by the game");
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
