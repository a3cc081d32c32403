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
// the script just stops.
#pragma once

#include <exception>
#include <string>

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

    // Keeps a host function's failure until resume() can rethrow it; the
    // first one wins.
    void keepPendingError(std::exception_ptr error);

private:
    lua_State* thread;  // the script's coroutine, anchored in the registry
    int threadRef;
    bool finished;
    std::exception_ptr pendingError;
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
