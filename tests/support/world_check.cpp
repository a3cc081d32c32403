// SPDX-License-Identifier: MIT
#include "tests/support/world_check.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/scenes/savedata.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "platform/tarn_error.h"
#include "settings/configparser.h"

namespace runner {

namespace {

// Infinitely far is off screen, and the next off-screen test removes the
// object; NaN is nowhere, so nothing ever would.
bool placed(const Token& t) {
    return !std::isnan(t.x) && !std::isnan(t.y) && !std::isnan(t.vx) && !std::isnan(t.vy);
}

// Every slot up to capacity is tested, not just the first count ones, since exists marks the live
// slots wherever they sit. Only the first bad slot is reported, with its index, position and
// velocity; a dead slot may hold NaN without failing.
template <class Pool>
std::string checkPool(const char* name, Pool* pool) {
    if (pool == nullptr) return std::string(name) + ": no pool";
    const int n = pool->count();
    if (n < 0 || n > Pool::capacity) return std::string(name) + ": count out of capacity";
    for (int i = 0; i < Pool::capacity; ++i) {
        const Token& t = (*pool)[static_cast<std::size_t>(i)];
        if (t.exists && !placed(t)) {
            std::ostringstream out;
            out << name << "[" << i << "] at (" << t.x << ", " << t.y << ") moving (" << t.vx
                << ", " << t.vy << ")";
            return out.str();
        }
    }
    return "";
}

}  // namespace

// Each pool is checked only while what is still empty, so the first broken one names the problem
// and the later ones are not walked.
std::string checkWorld() {
    std::string what;
    if (what.empty()) what = checkPool("shot", shotManager);
    if (what.empty()) what = checkPool("reflection", reflectionManager);
    if (what.empty()) what = checkPool("item", itemManager);
    if (what.empty()) what = checkPool("enemy", enemyManager);
    if (what.empty()) what = checkPool("bullet", bulletManager);
    if (what.empty()) what = checkPool("particle", particleManager);
    // Until the first stage starts, the player is at its unset NaN origin.
    if (what.empty() && currentScene == 1 && sceneMain != nullptr && sceneMain->player != nullptr) {
        const Player& p = *sceneMain->player;
        if (!placed(p)) what = "player off the number line";
        // This runs even when the position has already failed, so with both at NaN the aim message
        // replaces the player one.
        if (std::isnan(p.aim.x) || std::isnan(p.aim.y)) what = "aim off the number line";
    }
    return what;
}

// Works in two passes: the raw text first, for the names, their order and the number of lines,
// then the same path through ConfigParser for the values.
std::string checkSaveFile(const std::string& path) {
    // The exact order the defaults are written in; every later save keeps it.
    static const char* const kOrder[13] = {
        "EASY",         "NORMAL",     "HARD",       "HELL",       "EASY_SCORE",
        "NORMAL_SCORE", "HARD_SCORE", "HELL_SCORE", "HELL_CLEAR", "EASY_GRADE",
        "NORMAL_GRADE", "HARD_GRADE", "HELL_GRADE"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return "the save file " + path + " cannot be opened";
    // The whole text is kept because getline drops the newlines, and the test of the final one
    // below needs it.
    std::stringstream text;
    text << in.rdbuf();
    std::istringstream lines(text.str());
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        if (n >= 13) return "more than thirteen lines: " + line;
        // With " = " in the prefix, a line for EASY_SCORE cannot pass as EASY.
        const std::string prefix = std::string(kOrder[n]) + " = ";
        if (line.compare(0, prefix.size(), prefix) != 0)
            return "line " + std::to_string(n + 1) + " is '" + line + "', expected " + kOrder[n];
        n += 1;
    }
    if (n != 13) return "only " + std::to_string(n) + " lines";
    // Exactly thirteen lines were read by here, so the text is not empty and back() is defined.
    if (text.str().back() != '\n') return "the last line is cut short";

    ConfigParser p;
    try {
        p.load(path);
        for (int d = 0; d < 4; ++d) {
            const int time = p.getInt(saveTimeKey(d));
            const int grade = p.getInt(saveGradeKey(d));
            (void)p.getInt(saveScoreKey(d));
            if (time > SAVE_TIME_MAX) return std::string(saveTimeKey(d)) + " beyond the clock";
            if (grade > 7) return std::string(saveGradeKey(d)) + " above 7";
        }
        (void)p.getBool("HELL_CLEAR");
    } catch (const TarnError& e) {
        // A TarnError from the loading or from a getter becomes the returned description, so the
        // caller gets a string and not an exception.
        return e.what();
    }
    return "";
}

}  // namespace runner
