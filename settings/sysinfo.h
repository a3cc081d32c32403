// SPDX-License-Identifier: MIT
// GH: every tuning value of the game, read once from resource/level/game.ini.
// Each field is named exactly like its key in the file.
#pragma once

#include <string>
#include <vector>

class GH {
public:
    static void load();
    // Reads the given file instead of the shipped one (tests, tools).
    static void loadFrom(const std::string& fileName);

    static int WIDTH;
    static int HEIGHT;
    static bool DEBUG;
    static std::string SAVE_DATA;
    // Optional (128 when absent): 0 to 128, scaling every sound effect and
    // every music volume the game sets.
    static int SE_VOLUME;
    static int BGM_VOLUME;
    // Optional (AUTO when absent): how a scaled picture is drawn, AUTO,
    // SCALED or NATIVE (any case), kept in upper case.
    static std::string PICTURE;
    static int PLAYER_SIZE;
    static float PLAYER_DAMAGE_SPEED;
    static float PLAYER_DECAY_SPEED;
    static int PLAYER_DAMAGE_TIMER;
    static int PLAYER_COUNT_TIMER;
    static int AIM_SIZE;
    static bool AIM_REFLECT;
    static int SHOT_DECAY;
    static int SHOT_RELOAD_TIMER;
    static float SHOT_BLOW_SPEED;
    static int SHOT_SIZE;
    static bool SHOT_DAMAGE_ENEMY;
    static int SHOT_SEARCH_LENGTH;
    static int REFLECT_SIZE;
    static float REFLECT_SPEED;
    static float REFLECT_BLOW_SPEED;
    static int REFLECT_DAMAGE;
    static int REFLECT_BULLET_CNT;
    static bool REFLECT_BOSS_GUIDE;
    static float REFLECT_ROT_INIT;
    static float REFLECT_ROT_INC;
    static float REFLECT_ROT_MAX;
    static int REFLECT_MARGIN;
    static int ITEM_BANANA_POWER;
    static int ITEM_BANANA2_POWER;
    static int ITEM_SORB_SIZE;
    static float ITEM_SORB_SPEED;
    static int BULLET_SIZE;
    static int MAIN_RATIO_MAX;
    static int MAIN_REFLECT_TIMER;
    static int MAIN_ATTACK_TIMER;
    static int MAIN_DAMAGE_TIMER;
    static int MAIN_SUICIDE_TIMER;
    static int BEST_EASY;
    static int BEST_NORMAL;
    static int BEST_HARD;
    static int BEST_HELL;
    static float ENEMY_DAMAGE_SIZE;
    static float ENEMY_BLOW_SPEED;
    static int ENEMY_KIND_COUNT;
    static int ENEMY_BASE_DAMAGE;
    static bool ENEMY_HP_STRING;
    // MAIN_REFLECT_TIMER and MAIN_ATTACK_TIMER as the file gives them (no
    // keys of their own): stage scripts change the two fields, and a replay
    // carries either a script's value or the file's.
    static int FILE_MAIN_REFLECT_TIMER;
    static int FILE_MAIN_ATTACK_TIMER;
    // Indexed by kind number 1..ENEMY_KIND_COUNT; element 0 is unused.
    static std::vector<int> ENEMY_SIZE;
    static std::vector<int> ENEMY_SCORE;
    static std::vector<float> ENEMY_DECAY;
};
