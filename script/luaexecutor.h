// SPDX-License-Identifier: MIT
// Lua: one embedded interpreter state for the game. It opens the chosen
// standard libraries, compiles a script file, registers host functions and
// runs the script's main chunk as a coroutine, one turn per resume().
//
// Error discipline. The interpreter unwinds with its own mechanism, so a C++
// exception must never travel through its frames, and lua_error must not be
// called while C++ objects are alive in a host function. Host functions
// therefore run their work through runHostFunction(): an exception thrown by
// the work is kept as this state's pending error, the C++ frame is left
// clean, and only then a Lua error unwinds the script. resume() rethrows the
// pending error, unchanged (same type, same message), once lua_resume has
// returned. A runtime error of the script's own is not an error of the game:
// the script just stops, and its message (file and line) goes to standard
// error.
//
// Limits. A count hook runs every kHookInstructions instructions of the
// script, and runHostFunction() after every host call; both read the clock
// and, at most every kPollIntervalMs, ask the platform for a quit request
// (Tarn_pollQuit). A quit request, a turn longer than the turn budget
// (kTurnBudgetMs, the turn's whole wall time, host calls included), an
// allocation past the memory cap (kMemoryLimit, counted by the state's own
// allocator) or a host function's failure stops the script: from then on a
// Lua error is raised at every instruction of its threads and by every host
// call, so that no pcall can hold it, and resume() turns the reason into
// TarnQuit or a TarnError naming the script (or rethrows the failure) once
// lua_resume has returned. A host call is cheap against the hook's count, so
// without the look after each call a loop of calls under pcall would run
// for thousands of calls before the hook saw anything.
//
// Finalizers. In Lua 5.4 the interpreter switches hooks off while a __gc
// metamethod runs, so no hook could stop one that loops. Scripts get Lua
// 5.0's rule instead: a table's __gc field is an ordinary field, never called
// (setmetatable leaves the table unmarked for finalization). Closing a state
// detaches the host functions first: a host call made while it closes does
// nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <string>

#include "script/resourcepath.h"

// Built as C (RUNELLE_LUA_LONGJMP, set for script/ only), Lua unwinds its
// errors by longjmp and no C++ exception may pass through its frames at all:
// every function script/ gives Lua to call is then noexcept, so an exception
// escaping one ends the program at once instead of unwinding the interpreter
// (test lua_c_script runs the script tests against the C build). Built as
// C++, Lua's own errors are C++ exceptions thrown through these functions,
// so there they cannot be noexcept.
#if defined(RUNELLE_LUA_LONGJMP) && RUNELLE_LUA_LONGJMP
#define LUA_ENTRY_NOEXCEPT noexcept
#else
#define LUA_ENTRY_NOEXCEPT
#endif

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);

class Lua {
public:
    enum LibraryFlag { LIB_MATH = 1, LIB_STRING = 2, LIB_TABLE = 4, LIB_IO = 8 };

    static constexpr int kTurnBudgetMs = 2000;
    static constexpr std::size_t kMemoryLimit = std::size_t{64} << 20;
    static constexpr int kHookInstructions = 1000;
    static constexpr int kPollIntervalMs = 10;

    Lua();
    virtual ~Lua();
    Lua(const Lua&) = delete;
    Lua& operator=(const Lua&) = delete;

    // Which optional libraries (LibraryFlag bits) the next load() opens. The
    // base library and coroutine are always there.
    virtual void setLibraries(int flags);
    // Closes any open state, opens a fresh one and compiles fileName as the
    // body of the coroutine that resume() runs; nothing of it runs yet.
    // Raises "Not exist : " + fileName or "Lua Syntax error : " + fileName.
    // Only text chunks are accepted: precompiled bytecode is not checked by
    // the interpreter and could crash the game.
    virtual void load(const std::string& fileName);
    // The name in the stop messages ("LevelManager: <script> did not yield
    // for 2 s"); "Lua" unless the driver sets its own.
    void setHostName(const char* name) { hostName = name; }
    // The limits of the next load() (tests use small ones).
    void setLimits(int turnBudgetMs, std::size_t memoryLimit);
    // The script file of the last load().
    const std::string& scriptName() const { return script; }
    // Bytes the state holds now.
    std::size_t memoryUsed() const { return memory; }
    // A host function held the game on purpose for ms milliseconds from
    // since (BGM2's fade): the hold counts against the turn budget once, as
    // at least ms even where the clock is simulated and it took no time.
    void countHold(int ms, std::chrono::steady_clock::time_point since);
    // Looks at the quit request and the clock as the hook does; true once
    // the script is stopped, and then every instruction of the running
    // thread (L) and of the script's own raises the stop.
    bool mustStop(lua_State* L);

    // Binds a host function to a global name; does nothing without a state.
    // ("register" is a reserved word of C++.)
    virtual void registerFunction(const char* name, lua_CFunction function);
    virtual void close();
    // One turn of the script: resumes the coroutine until it yields, returns
    // or fails. Once it has returned or failed, further calls do nothing.
    // Rethrows a host function's pending error.
    virtual void resume();

    bool isOpen() const { return luaState != nullptr; }
    // The chunk has returned or failed (or never compiled); no more turns.
    bool isFinished() const { return finished; }
    // Values on the coroutine's stack between turns (0 while it is healthy).
    int threadStackSize() const;
    // The script's coroutine (nullptr without a compiled chunk), for drivers
    // that need a hook on it, such as an instruction budget in a fuzz test.
    lua_State* scriptThread() const { return thread; }

    // The Lua object a host function's state belongs to, or nullptr.
    static Lua* fromState(lua_State* L);

    lua_State* luaState;
    int libFlags;

    // Keeps a host function's failure until resume() can rethrow it and
    // stops the script; the first one wins.
    void keepPendingError(std::exception_ptr error);
    // The state is being closed: host functions do nothing.
    bool isClosing() const { return closing; }

private:
    enum class Stop { None, Quit, Timeout, OutOfMemory, HostFailure };
    using SteadyClock = std::chrono::steady_clock;

    static void* allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
    static void guardHook(lua_State* L, struct lua_Debug* ar);
    void checkLimits();
    void haltThreads(lua_State* L);
    void throwStop();

    lua_State* thread;  // the script's coroutine, anchored in the registry
    int threadRef;
    bool finished;
    bool closing = false;
    std::exception_ptr pendingError;

    const char* hostName = "Lua";
    std::string script;
    int turnBudgetMs = kTurnBudgetMs;
    std::size_t memoryLimit = kMemoryLimit;
    std::size_t memory = 0;
    bool lastGrowthFailed = false;
    Stop stop = Stop::None;
    SteadyClock::time_point turnStart;
    SteadyClock::time_point lastPoll;
};

// Runs work(L) for a host function and returns its one result (nil) to Lua.
// Any exception from work becomes the pending error of L's Lua object and
// is turned into a Lua error once nothing of the C++ frame is left.
int runHostFunction(lua_State* L, void (*work)(lua_State* L));

// Argument readers for host functions; index is 1-based. A value that is not
// exactly a Lua number (a numeric string, a missing argument) raises
// "<functionName>(): Invalid parameter type. expected <index> to NUMBER type";
// the number is truncated toward zero, NaN giving 0 and huge values clamping
// to the int range.
int checkNumber(lua_State* L, const char* functionName, int index);
// Exactly a Lua string (a number is rejected), else
// "<functionName>(): Invalid parameter type. expected <index> to STRING type".
// The text is valid while the argument is on the stack: use it at once.
const char* checkString(lua_State* L, const char* functionName, int index);
