// SPDX-License-Identifier: MIT
#include "tests/support/replay_runs.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/replay/replay.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "platform/tarn_error.h"
#include "tests/support/game_folder.h"
#include "tests/support/stage_play.h"
#include "tools/stagecheck/autopilot.h"

namespace runner {

namespace {

constexpr int kDigestEvery = 60;

class Hasher {
public:
    uint64_t h = replay::hashBytes("", 0);
    template <class T>
    void add(T v) {
        h = replay::hashBytes(&v, sizeof v, h);
    }
    void token(const Token& t) {
        add(t.x);
        add(t.y);
        add(t.vx);
        add(t.vy);
        add(t.angle);
    }
};

template <class Pool>
uint64_t poolHash(Pool& pool) {
    Hasher h;
    for (int i = 0; i < Pool::capacity; ++i) {
        const auto& t = pool[static_cast<std::size_t>(i)];
        if (!t.exists) continue;
        h.add(i);
        h.token(t);
    }
    return h.h;
}

RecordedRun finish(long frame, RecordedRun result) {
    SceneMain& m = *sceneMain;
    result.digests.push_back(digestWorld(frame));
    m.calcResult();
    result.totalScore = m.totalScore;
    result.grade = m.grade;
    result.playTime = m.playTime;
    result.state = m.state;
    return result;
}

}  // namespace

WorldDigest digestWorld(long frame) {
    WorldDigest d;
    d.frame = frame;
    SceneMain& m = *sceneMain;
    Hasher player;
    player.token(*m.player);
    player.add(m.player->aim.x);
    player.add(m.player->aim.y);
    d.fields.emplace_back("player", player.h);
    d.fields.emplace_back("shots", poolHash(*shotManager));
    d.fields.emplace_back("reflections", poolHash(*reflectionManager));
    d.fields.emplace_back("items", poolHash(*itemManager));
    Hasher enemies;
    enemies.add(poolHash(*enemyManager));
    for (int i = 0; i < EnemyManager::capacity; ++i) {
        const Enemy& e = (*enemyManager)[static_cast<std::size_t>(i)];
        if (!e.exists) continue;
        enemies.add(e.kind);
        enemies.add(e.hp);
    }
    d.fields.emplace_back("enemies", enemies.h);
    d.fields.emplace_back("bullets", poolHash(*bulletManager));
    // Particles by slot, kind and life only: a pooled object's angle is left
    // as its slot's last occupant left it, and one kind of particle steers
    // by it, so their paths depend on what played before the stage.
    Hasher particles;
    for (int i = 0; i < ParticleManager::capacity; ++i) {
        const Particle& p = (*particleManager)[static_cast<std::size_t>(i)];
        if (!p.exists) continue;
        particles.add(i);
        particles.add(p.life);
        particles.add(p.kindCode);
    }
    d.fields.emplace_back("particles", particles.h);
    Hasher clock;
    clock.add(m.state);
    clock.add(limit);
    clock.add(limitMax);
    clock.add(m.playTime);
    clock.add(stageEnd);
    d.fields.emplace_back("clock", clock.h);
    Hasher counters;
    counters.add(ratio);
    counters.add(moveCount);
    counters.add(shotCount);
    counters.add(chainMax);
    counters.add(missileCount);
    counters.add(damageCount);
    d.fields.emplace_back("scores", counters.h);
    uint32_t rng[4];
    Tarn_getRandomState(rng);
    Hasher random;
    for (uint32_t v : rng) random.add(v);
    d.fields.emplace_back("random", random.h);
    return d;
}

RecordedRun recordShippedStage(int difficultyToPlay, uint64_t seed, int maxFrames) {
    RecordedRun result;
    GameFolder folder("record");
    installShippedStages(folder);
    HeadlessRunner run(folder, seed);
    headless::setLatchedPointer(true);
    SceneMain& m = run.main();
    Autopilot pilot(run);
    // Started from the title's menu like a player starts it: the stage
    // starts in the middle of a frame of the title.
    const int rowY = 260 + 40 * difficultyToPlay;
    run.click(320, 100, TARN_MOUSE_LEFT);
    run.setMouse(320, rowY);
    run.frames(2);
    run.click(320, rowY, TARN_MOUSE_LEFT);
    if (!run.runUntil([&] { return run.currentScene() == 1; }, 200)) {
        throw TarnError("the title did not start the stage");
    }
    long frame = 0;
    auto step = [&]() {
        if (frame > 0 && frame % kDigestEvery == 0) result.digests.push_back(digestWorld(frame));
        run.frame();
        frame += 1;
    };
    while (frame < maxFrames && m.state != SceneMain::ClearSlow && m.state != SceneMain::TimeOver) {
        pilot.step();
        step();
    }
    if (frame < maxFrames) {
        // Through the clear and the result (or the time over) like a player:
        // a click every other frame until the result fades in, then hands
        // off until it listens, and the click that returns to the title as
        // the last sample (the game reads it in the frame after the run).
        run.setMouse(320, 240);
        // A time over is waited out hands off: its first push after the ship
        // explodes returns to the title, and that push must be the last sample.
        while (m.state == SceneMain::ClearSlow || m.state == SceneMain::ClearShown ||
               m.state == SceneMain::TimeOver) {
            run.setButtons(frame % 2 == 0 && m.state != SceneMain::TimeOver ? TARN_MOUSE_LEFT : 0);
            step();
        }
        run.setButtons(0);
        while (m.state != SceneMain::TimeOverShown &&
               (m.state != SceneMain::Result || m.timer > 0)) {
            step();
        }
        step();
        run.setButtons(TARN_MOUSE_LEFT);
        step();
        run.setButtons(0);
    }
    result.run = replay::lastRun();
    result = finish(frame, std::move(result));
    replay::endStage();
    return result;
}

RecordedRun playBack(const replay::Replay& recorded, int warmUp) {
    RecordedRun result;
    result.run = recorded;
    GameFolder folder("playback");
    installShippedStages(folder);
    HeadlessRunner run(folder, 1);
    if (warmUp >= 0) {
        Autopilot pilot(run);
        difficulty = warmUp;
        goToGame();
        for (int i = 0; i < 1500; ++i) {
            pilot.step();
            run.frame();
        }
        run.setButtons(0);
        goToTitle();
        run.frames(3);
    }
    replay::arm(recorded, false);
    run.frame();  // the title starts the armed run
    long frame = 0;
    while (replay::playing()) {
        if (frame > 0 && frame % kDigestEvery == 0) result.digests.push_back(digestWorld(frame));
        run.frame();
        frame += 1;
    }
    // The last sample of a run that went through its result is the click
    // that returns to the title, read in the frame after the run.
    result = finish(frame, std::move(result));
    replay::endStage();
    return result;
}

uint64_t shippedStageHash(int difficultyOfStage) {
    static const char* const names[4] = {"easy", "normal", "hard", "hell"};
    GameFolder folder("stage_hash");
    installShippedStages(folder);
    return replay::hashStageFolder(
        (folder.root() / "resource/level" / names[difficultyOfStage]).string());
}

std::string formatDigests(const std::vector<WorldDigest>& digests) {
    std::string out;
    char buffer[64];
    for (const WorldDigest& d : digests) {
        out += "frame " + std::to_string(d.frame);
        for (const auto& [name, value] : d.fields) {
            std::snprintf(buffer, sizeof buffer, " %s=%016" PRIx64, name.c_str(), value);
            out += buffer;
        }
        out += '\n';
    }
    return out;
}

std::vector<WorldDigest> parseDigests(const std::string& text) {
    std::vector<WorldDigest> digests;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        WorldDigest d;
        if (!(words >> word) || word != "frame" || !(words >> d.frame)) continue;
        while (words >> word) {
            const auto eq = word.find('=');
            if (eq == std::string::npos) continue;
            d.fields.emplace_back(word.substr(0, eq),
                                  std::stoull(word.substr(eq + 1), nullptr, 16));
        }
        digests.push_back(std::move(d));
    }
    return digests;
}

std::string firstDifference(const std::vector<WorldDigest>& expected,
                            const std::vector<WorldDigest>& actual) {
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        const WorldDigest& e = expected[i];
        const WorldDigest& a = actual[i];
        if (e.frame != a.frame) {
            return "digest " + std::to_string(i) + ": frame " + std::to_string(a.frame) +
                   " where frame " + std::to_string(e.frame) + " was expected";
        }
        for (std::size_t f = 0; f < e.fields.size(); ++f) {
            if (f >= a.fields.size() || a.fields[f] != e.fields[f]) {
                return "frame " + std::to_string(e.frame) + ": " + e.fields[f].first + " differs";
            }
        }
    }
    if (expected.size() != actual.size()) {
        return std::to_string(actual.size()) + " digests where " + std::to_string(expected.size()) +
               " were expected (the run ended at frame " +
               std::to_string(actual.empty() ? 0 : actual.back().frame) + ")";
    }
    return "";
}

}  // namespace runner
