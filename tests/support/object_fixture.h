// SPDX-License-Identifier: MIT
// A small world for the game-object tests: headless platform reset, the
// textures and sounds the objects use registered without art files, the
// pools created and emptied, the settings the objects read set to plain
// values, the stage state zeroed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/scenes/scenepools.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"
#include "tests/support/wav_builder.h"

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        headless::addTexture("player", 512, 128);
        headless::addTexture("enemy", 512, 256);
        headless::addTexture("shot", 256, 256);
        headless::addTexture("effect", 256, 256);
        // The headless sound loader reads and checks the file as the real one.
        std::filesystem::path wav =
            std::filesystem::temp_directory_path() /
            ("runelle_objects_" + std::to_string(::getpid()) + ".wav");  // tests run in parallel
        wavtest::writeTinyWav(wav.string());
        for (const char* key : {"shot", "move"}) Tarn_loadWAV(key, wav.string());
        std::filesystem::remove(wav);
        Tarn_seedRandom(12345);

        GH::WIDTH = 640;
        GH::HEIGHT = 480;
        GH::PLAYER_SIZE = 16;
        GH::PLAYER_DAMAGE_SPEED = 8;
        GH::PLAYER_DECAY_SPEED = 0.9f;
        GH::PLAYER_DAMAGE_TIMER = 30;
        GH::PLAYER_COUNT_TIMER = 30;
        GH::AIM_SIZE = 48;
        GH::AIM_REFLECT = false;
        GH::SHOT_DECAY = 90;
        GH::SHOT_RELOAD_TIMER = 30;
        GH::SHOT_SIZE = 64;
        GH::REFLECT_SIZE = 8;
        GH::REFLECT_SPEED = 6;
        GH::REFLECT_ROT_INIT = 0.1f;
        GH::REFLECT_ROT_INC = 0.05f;
        GH::REFLECT_ROT_MAX = 0.3f;
        GH::REFLECT_MARGIN = 32;
        GH::REFLECT_BOSS_GUIDE = false;
        GH::BULLET_SIZE = 8;
        Shot::size = GH::SHOT_SIZE;

        createPools();
        clearPools();
        ratio = 1;
        moveCount = shotCount = chainMax = missileCount = damageCount = 0;
        kingyoMode = false;
    }

    void TearDown() override { headless::setRecording(false); }

    // One sampled frame of input: the buttons held and the mouse position.
    static void sample(uint8_t buttons, int mx, int my) {
        headless::setMouse(mx, my);
        headless::setMouseButtons(buttons);
        Tarn_waitFrame(16);
    }

    static int particlesOfKind(Particle::Kind kind) {
        int n = 0;
        for (const Particle& p : *particleManager) n += (p.exists && p.kindCode == kind) ? 1 : 0;
        return n;
    }

    static std::vector<headless::DrawCall> drawsOfKind(headless::DrawKind kind) {
        std::vector<headless::DrawCall> out;
        for (const auto& c : headless::drawCalls()) {
            if (c.kind == kind) out.push_back(c);
        }
        return out;
    }

    // Direction of a velocity in the game's convention (90 = up).
    static float headingOf(const Token& t) { return Tarn_atan2Deg(-t.vy, t.vx); }
};
