// SPDX-License-Identifier: MIT
#include "script/levelmanager.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <lua.hpp>

#include "game/enemies/enemy.h"
#include "game/objects/back.h"
#include "game/objects/player.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace levelmanager {
std::string stageFolder;
int waitCounter = 0;
bool waitUntilClear = false;
Back* back = nullptr;
}  // namespace levelmanager

using namespace levelmanager;

namespace {

// Every length a script sets is kept in its range (stagestate.h); below the
// range it behaves as the smallest meaningful value.
constexpr int kMaxFadeMs = 60 * 1000;  // music fade-out

int scriptLength(lua_State* L, const char* functionName, int index, int lowest, int highest) {
    return std::clamp(checkNumber(L, functionName, index), lowest, highest);
}

// Seconds as frames, the whole int range kept: only a product beyond it
// (over 35 million seconds either way) stops at its end.
int secondsToFrames(int seconds) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{seconds} * 60, INT_MIN, INT_MAX));
}

// A file a script names relative to a folder of the game: never an
// absolute name, never one that leaves resource/.
std::string scriptPath(const char* functionName, const std::string& folder, const char* name) {
    std::string path = folder + "/" + name;
    if (name[0] == '/' || !staysInResourceTree(path)) refusePath(functionName, name);
    return path;
}

// ---- the host functions' work ---------------------------------------------
// Each reads and checks all of its arguments before it changes anything.

void appear(lua_State* L) {
    // Any length, 0 and below too (the enemy is active after one update,
    // its counter one below the length).
    setDefaultAppearTime(std::max(checkNumber(L, "SET_APPEAR_TIMER", 1), kMinAppearFrames));
}

void enemy(lua_State* L) {
    const int args = lua_gettop(L);
    const int kind = checkNumber(L, "ENEMY", 1);
    const int x = checkNumber(L, "ENEMY", 2);
    const int y = checkNumber(L, "ENEMY", 3);
    // The attribute counts only when it is the last of exactly four.
    const int attribute = args == 4 ? checkNumber(L, "ENEMY", 4) : 0;
    Enemy* e = spawnAppearingEnemy(kind, static_cast<float>(x), static_cast<float>(y), 0, 0);
    if (e != nullptr && attribute > 0) e->setAttribute(attribute);
}

void fmf(lua_State* L) {
    loadFormation(scriptPath("FMF", stageFolder, checkString(L, "FMF", 1)));
}

void wait(lua_State* L) {
    waitCounter = scriptLength(L, "WAIT", 1, 0, kMaxStageFrames);
    waitUntilClear = false;
}

void wait2(lua_State* L) {
    waitCounter = scriptLength(L, "WAIT2", 1, 0, kMaxStageFrames);
    waitUntilClear = true;
}

void bgm(lua_State* L) {
    const std::string path = scriptPath("BGM", "resource/sound", checkString(L, "BGM", 1));
    Tarn_playBgm(path, -1, 0);
}

void bgm2(lua_State* L) {
    const std::string path = scriptPath("BGM2", "resource/sound", checkString(L, "BGM2", 1));
    Tarn_stopBgm(1000);
    // The game stands still for the second of the fade; this frame wait
    // also samples input and may raise the quit request. The second counts
    // against the turn budget, so a loop of BGM2 calls still ends.
    const auto holdStart = std::chrono::steady_clock::now();
    Tarn_waitFrame(1000);
    if (Lua* owner = Lua::fromState(L)) owner->countHold(1000, holdStart);
    Tarn_playBgm(path, -1, 0);
}

void bgmOff(lua_State* L) {
    if (lua_gettop(L) == 1) {
        Tarn_stopBgm(scriptLength(L, "BGMOFF", 1, 0, kMaxFadeMs));
    } else {
        Tarn_stopBgm(0);
    }
}

void setStageLimit(lua_State* L) {
    const int frames = secondsToFrames(checkNumber(L, "LIMIT", 1));
    limit = frames;
    limitMax = frames;
    showLimit();
}

void end(lua_State*) {
    stageEnd = true;
}

void dmg1(lua_State* L) {
    dmg1Val = scriptLength(L, "DMG1_VAL", 1, 0, kMaxStageSeconds);
}
void dmg2(lua_State* L) {
    dmg2Val = scriptLength(L, "DMG2_VAL", 1, 0, kMaxStageSeconds);
}
void dmg2t(lua_State* L) {
    dmg2Time = scriptLength(L, "DMG2_TIME", 1, 0, kMaxStageFrames);
}
void setStageRank(lua_State* L) {
    setRank(checkNumber(L, "RANK", 1));
}

void enemyHp(lua_State* L) {
    const int kind = checkNumber(L, "ENEMY_HP", 1);
    const int hp = checkNumber(L, "ENEMY_HP", 2);
    setKindHitPoints(kind, hp);
}

void banana(lua_State* L) {
    const int frames = secondsToFrames(checkNumber(L, "BANANA", 1));
    // The marks live in a list reserved once (stagestate.h) and scanned at
    // every change of the clock: a script that calls BANANA for ever must
    // neither grow it during play nor slow each frame down, so marks beyond
    // its room are not kept.
    if (bananaTimes.size() < kBananaCapacity) bananaTimes.push_back(frames);
}

void setBack(lua_State* L) {
    const int mode = checkNumber(L, "BACK", 1);
    // As given: the background counts any timer down without overflowing.
    const int frames = checkNumber(L, "BACK", 2);
    if (back != nullptr) back->setMode(mode, frames);
}

void timerReflect(lua_State* L) {
    GH::MAIN_REFLECT_TIMER = scriptLength(L, "TIMER_REFLECT", 1, 1, kMaxStopFrames);
}
void timerAttack(lua_State* L) {
    GH::MAIN_ATTACK_TIMER = scriptLength(L, "TIMER_ATTACK", 1, 1, kMaxStopFrames);
}
void kingyo(lua_State*) {
    kingyoMode = true;
}

// ---- the entry points Lua calls ---------------------------------------------

template <void (*Work)(lua_State*)>
int host(lua_State* L) LUA_ENTRY_NOEXCEPT {
    return runHostFunction(L, Work);
}

struct HostFunction {
    const char* name;
    lua_CFunction function;
};

constexpr HostFunction hostFunctions[] = {
    {"APPEAR", host<appear>},
    {"ENEMY", host<enemy>},
    {"FMF", host<fmf>},
    {"WAIT", host<wait>},
    {"WAIT2", host<wait2>},
    {"BGM", host<bgm>},
    {"BGM2", host<bgm2>},
    {"BGMOFF", host<bgmOff>},
    {"LIMIT", host<setStageLimit>},
    {"END", host<end>},
    {"DMG1_VAL", host<dmg1>},
    {"DMG2_VAL", host<dmg2>},
    {"DMG2_TIME", host<dmg2t>},
    {"RANK", host<setStageRank>},
    {"ENEMY_HP", host<enemyHp>},
    {"BANANA", host<banana>},
    {"BACK", host<setBack>},
    {"TIMER_REFLECT", host<timerReflect>},
    {"TIMER_ATTACK", host<timerAttack>},
    {"KINGYO", host<kingyo>},
};

}  // namespace

LevelManager::LevelManager() : lua(new Lua()) {}

LevelManager::~LevelManager() {
    lua->close();
    delete lua;
}

void LevelManager::load(const std::string& folder) {
    stageFolder = folder;
    waitCounter = 0;
    lua->close();
    lua->setLibraries(LIB_MATH);
    lua->setHostName("LevelManager");
    // The stage folder or its run.lua may be a link: it must land inside a
    // resource tree too.
    const std::string script = folder + "/run.lua";
    if (!linksStayInResourceTree(script)) refusePath("LevelManager", script);
    lua->load(script);
    for (const HostFunction& f : hostFunctions) lua->registerFunction(f.name, f.function);
}

void LevelManager::update() {
    if (waitCounter > 0) {
        waitCounter -= 1;
        if (!waitUntilClear) return;
        // WAIT2 ends at once when at most one enemy is left.
        if (enemyManager->count() > 1) return;
        waitCounter = 0;
    }
    lua->resume();
}
