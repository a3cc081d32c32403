// SPDX-License-Identifier: MIT
// The object world of object_fixture.h plus what the enemies read: the
// per-kind settings of all eighteen kinds, hit points for every kind that
// exists, the enemy sheets and sounds, and a player below the screen centre
// for the patterns to aim at.
#pragma once

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "object_fixture.h"
#include "tests/support/wav_builder.h"

class EnemyTest : public ObjectTest {
protected:
    static constexpr float PLAYER_X = 320;
    static constexpr float PLAYER_Y = 400;
    static constexpr int SMALL_HP = 100;
    static constexpr int BIG_HP = 1000;

    void SetUp() override {
        ObjectTest::SetUp();
        headless::addTexture("enemy2", 512, 512);
        headless::addTexture("font2", 64, 128);
        std::filesystem::path wav =
            std::filesystem::temp_directory_path() /
            ("runelle_enemy_" + std::to_string(::getpid()) + ".wav");  // tests run in parallel
        wavtest::writeTinyWav(wav.string());
        for (const char* key : {"crash", "destroy1", "destroy2", "destroy3"}) {
            Tarn_loadWAV(key, wav.string());
        }
        std::filesystem::remove(wav);

        GH::ENEMY_KIND_COUNT = 18;
        GH::ENEMY_SIZE.assign(19, 0);
        GH::ENEMY_SCORE.assign(19, 0);
        GH::ENEMY_DECAY.assign(19, 0.9f);
        for (int k = 1; k <= 18; ++k) {
            GH::ENEMY_SIZE[k] = k >= 15 ? 48 : 16;
            GH::ENEMY_SCORE[k] = 10 * k;
        }
        GH::REFLECT_BULLET_CNT = 4;
        GH::SHOT_DAMAGE_ENEMY = false;
        GH::MAIN_SUICIDE_TIMER = 60;
        GH::MAIN_RATIO_MAX = 32;
        GH::ENEMY_BASE_DAMAGE = 10;
        GH::ENEMY_HP_STRING = false;

        resetEnemyModule();
        for (int k : {1, 2, 3, 4, 5, 6}) setKindHitPoints(k, SMALL_HP);
        for (int k : {15, 16, 17, 18}) setKindHitPoints(k, BIG_HP);

        player.init(PLAYER_X, PLAYER_Y);
        setEnemyPlayer(&player);
        Bullet::player = &player;
    }

    void TearDown() override {
        setEnemyPlayer(nullptr);
        Bullet::player = nullptr;
        resetEnemyModule();
        ObjectTest::TearDown();
    }

    // A live enemy placed directly, Active, with no velocity.
    static Enemy& spawn(int kind, float x = 200, float y = 150) {
        Enemy* e = spawnEnemy(kind, x, y, 0, 0);
        EXPECT_NE(e, nullptr);
        return *e;
    }

    static Enemy& spawnBoss(int kind, float x = 200, float y = 150) {
        Enemy& e = spawn(kind, x, y);
        e.setAttribute(2);
        return e;
    }

    // Sets hp to the given percentage of maxHp (shownHp follows at once).
    static void setHpPercent(Enemy& e, int percent) { e.hp = e.shownHp = e.maxHp * percent / 100; }

    static int bulletCount() { return bulletManager->count(); }

    static std::vector<const Bullet*> liveBullets() {
        std::vector<const Bullet*> out;
        for (const Bullet& b : *bulletManager) {
            if (b.exists) out.push_back(&b);
        }
        return out;
    }

    static std::vector<Enemy*> liveEnemiesOfKind(int kind) {
        std::vector<Enemy*> out;
        for (Enemy& e : *enemyManager) {
            if (e.exists && e.kind == kind) out.push_back(&e);
        }
        return out;
    }

    static int soundsPlayed(const std::string& key) {
        int n = 0;
        for (const auto& s : headless::soundCalls()) n += s.key == key ? 1 : 0;
        return n;
    }

    // Angle difference folded into -180..180.
    static float angleDiff(float a, float b) {
        float d = std::fmod(a - b, 360.0f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return d;
    }

    float aimFrom(float x, float y) const { return Tarn_atan2Deg(-(player.y - y), player.x - x); }

    Player player;
};
