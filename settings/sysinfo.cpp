// SPDX-License-Identifier: MIT
// Loading of the game settings. Every key is required, in a fixed order, and
// each value is stored as soon as it is read.
#include "settings/sysinfo.h"

#include <cstdio>
#include <limits>

#include "platform/tarn_error.h"
#include "settings/configparser.h"
#include "settings/playeroptions.h"

int GH::WIDTH = 0;
int GH::HEIGHT = 0;
bool GH::DEBUG = false;
std::string GH::SAVE_DATA;
int GH::SE_VOLUME = 128;
int GH::BGM_VOLUME = 128;
std::string GH::PICTURE = "AUTO";
int GH::PLAYER_SIZE = 0;
float GH::PLAYER_DAMAGE_SPEED = 0;
float GH::PLAYER_DECAY_SPEED = 0;
int GH::PLAYER_DAMAGE_TIMER = 0;
int GH::PLAYER_COUNT_TIMER = 0;
int GH::AIM_SIZE = 0;
bool GH::AIM_REFLECT = false;
int GH::SHOT_DECAY = 0;
int GH::SHOT_RELOAD_TIMER = 0;
float GH::SHOT_BLOW_SPEED = 0;
int GH::SHOT_SIZE = 0;
bool GH::SHOT_DAMAGE_ENEMY = false;
int GH::SHOT_SEARCH_LENGTH = 0;
int GH::REFLECT_SIZE = 0;
float GH::REFLECT_SPEED = 0;
float GH::REFLECT_BLOW_SPEED = 0;
int GH::REFLECT_DAMAGE = 0;
int GH::REFLECT_BULLET_CNT = 0;
bool GH::REFLECT_BOSS_GUIDE = false;
float GH::REFLECT_ROT_INIT = 0;
float GH::REFLECT_ROT_INC = 0;
float GH::REFLECT_ROT_MAX = 0;
int GH::REFLECT_MARGIN = 0;
int GH::ITEM_BANANA_POWER = 0;
int GH::ITEM_BANANA2_POWER = 0;
int GH::ITEM_SORB_SIZE = 0;
float GH::ITEM_SORB_SPEED = 0;
int GH::BULLET_SIZE = 0;
int GH::MAIN_RATIO_MAX = 0;
int GH::MAIN_REFLECT_TIMER = 0;
int GH::MAIN_ATTACK_TIMER = 0;
int GH::MAIN_DAMAGE_TIMER = 0;
int GH::MAIN_SUICIDE_TIMER = 0;
int GH::BEST_EASY = 0;
int GH::BEST_NORMAL = 0;
int GH::BEST_HARD = 0;
int GH::BEST_HELL = 0;
float GH::ENEMY_DAMAGE_SIZE = 0;
float GH::ENEMY_BLOW_SPEED = 0;
int GH::ENEMY_KIND_COUNT = 0;
int GH::ENEMY_BASE_DAMAGE = 0;
bool GH::ENEMY_HP_STRING = false;
int GH::FILE_MAIN_REFLECT_TIMER = 0;
int GH::FILE_MAIN_ATTACK_TIMER = 0;
std::vector<int> GH::ENEMY_SIZE;
std::vector<int> GH::ENEMY_SCORE;
std::vector<float> GH::ENEMY_DECAY;

namespace {

std::string kindKey(const char* format, int kind) {
    char key[64];
    std::snprintf(key, sizeof key, format, kind);
    return key;
}

// A number of the settings. The parser reads an empty value as 0, which in
// game.ini is always a slip ("SE_VOLUME =" would mute every effect without
// a word), so here it is refused like any other value without digits.
void refuseEmpty(ConfigParser& p, const std::string& key) {
    if (p.getString(key).empty()) throw TarnError("not digit value ... '" + key + "' -> ''");
}

int intKey(ConfigParser& p, const std::string& key) {
    refuseEmpty(p, key);
    return p.getInt(key);
}

float floatKey(ConfigParser& p, const std::string& key) {
    refuseEmpty(p, key);
    return p.getFloat(key);
}

}  // namespace

void GH::load() {
    loadFrom("resource/level/game.ini");
}

void GH::loadFrom(const std::string& fileName) {
    ConfigParser p;
    p.load(fileName);
    WIDTH = intKey(p, "WIDTH");
    HEIGHT = intKey(p, "HEIGHT");
    DEBUG = p.getBool("DEBUG");
    SAVE_DATA = p.getString("SAVE_DATA");
    SE_VOLUME = optionalVolume(p, "SE_VOLUME");
    BGM_VOLUME = optionalVolume(p, "BGM_VOLUME");
    PICTURE = optionalPicture(p);
    PLAYER_SIZE = intKey(p, "PLAYER_SIZE");
    PLAYER_DAMAGE_SPEED = floatKey(p, "PLAYER_DAMAGE_SPEED");
    PLAYER_DECAY_SPEED = floatKey(p, "PLAYER_DECAY_SPEED");
    PLAYER_DAMAGE_TIMER = intKey(p, "PLAYER_DAMAGE_TIMER");
    PLAYER_COUNT_TIMER = intKey(p, "PLAYER_COUNT_TIMER");
    AIM_SIZE = intKey(p, "AIM_SIZE");
    AIM_REFLECT = p.getBool("AIM_REFLECT");
    SHOT_DECAY = intKey(p, "SHOT_DECAY");
    SHOT_RELOAD_TIMER = intKey(p, "SHOT_RELOAD_TIMER");
    SHOT_BLOW_SPEED = floatKey(p, "SHOT_BLOW_SPEED");
    SHOT_SIZE = intKey(p, "SHOT_SIZE");
    SHOT_DAMAGE_ENEMY = p.getBool("SHOT_DAMAGE_ENEMY");
    SHOT_SEARCH_LENGTH = intKey(p, "SHOT_SEARCH_LENGTH");
    REFLECT_SIZE = intKey(p, "REFLECT_SIZE");
    REFLECT_SPEED = floatKey(p, "REFLECT_SPEED");
    REFLECT_BLOW_SPEED = floatKey(p, "REFLECT_BLOW_SPEED");
    REFLECT_DAMAGE = intKey(p, "REFLECT_DAMAGE");
    REFLECT_BULLET_CNT = intKey(p, "REFLECT_BULLET_CNT");
    REFLECT_BOSS_GUIDE = p.getBool("REFLECT_BOSS_GUIDE");
    REFLECT_ROT_INIT = floatKey(p, "REFLECT_ROT_INIT");
    REFLECT_ROT_INC = floatKey(p, "REFLECT_ROT_INC");
    REFLECT_ROT_MAX = floatKey(p, "REFLECT_ROT_MAX");
    REFLECT_MARGIN = intKey(p, "REFLECT_MARGIN");
    ITEM_BANANA_POWER = intKey(p, "ITEM_BANANA_POWER");
    ITEM_BANANA2_POWER = intKey(p, "ITEM_BANANA2_POWER");
    ITEM_SORB_SIZE = intKey(p, "ITEM_SORB_SIZE");
    ITEM_SORB_SPEED = floatKey(p, "ITEM_SORB_SPEED");
    BULLET_SIZE = intKey(p, "BULLET_SIZE");
    MAIN_RATIO_MAX = intKey(p, "MAIN_RATIO_MAX");
    MAIN_REFLECT_TIMER = intKey(p, "MAIN_REFLECT_TIMER");
    MAIN_ATTACK_TIMER = intKey(p, "MAIN_ATTACK_TIMER");
    FILE_MAIN_REFLECT_TIMER = MAIN_REFLECT_TIMER;
    FILE_MAIN_ATTACK_TIMER = MAIN_ATTACK_TIMER;
    MAIN_DAMAGE_TIMER = intKey(p, "MAIN_DAMAGE_TIMER");
    MAIN_SUICIDE_TIMER = intKey(p, "MAIN_SUICIDE_TIMER");
    BEST_EASY = intKey(p, "BEST_EASY");
    BEST_NORMAL = intKey(p, "BEST_NORMAL");
    BEST_HARD = intKey(p, "BEST_HARD");
    BEST_HELL = intKey(p, "BEST_HELL");
    ENEMY_DAMAGE_SIZE = floatKey(p, "ENEMY_DAMAGE_SIZE");
    ENEMY_BLOW_SPEED = floatKey(p, "ENEMY_BLOW_SPEED");
    ENEMY_KIND_COUNT = intKey(p, "ENEMY_KIND_COUNT");
    ENEMY_BASE_DAMAGE = intKey(p, "ENEMY_BASE_DAMAGE");
    ENEMY_HP_STRING = p.getBool("ENEMY_HP_STRING");

    // Element 0 stands for no kind: 0 in the int arrays, NaN in the float one.
    // The arrays grow as the kinds are read, so an absurd ENEMY_KIND_COUNT
    // fails on its first missing key instead of allocating for all of them.
    ENEMY_SIZE.assign(1, 0);
    ENEMY_SCORE.assign(1, 0);
    ENEMY_DECAY.assign(1, std::numeric_limits<float>::quiet_NaN());
    for (int n = 1; n <= ENEMY_KIND_COUNT; ++n) {
        ENEMY_SIZE.push_back(intKey(p, kindKey("ENEMY_%02d_SIZE", n)));
        ENEMY_SCORE.push_back(intKey(p, kindKey("ENEMY_%02d_SCORE", n)));
        ENEMY_DECAY.push_back(floatKey(p, kindKey("ENEMY_%02d_DECAY", n)));
    }

    // The player's options game.ini may set, all optional; the options in
    // effect start from them (options.ini is read afterwards).
    PlayerOptions options;
    readPlayerOptions(p, options);
    gameIniOptions() = options;
    playerOptions() = options;
}
