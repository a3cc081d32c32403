// SPDX-License-Identifier: MIT
// Whole stages played by the autopilot, from the title click to the result
// screen and back: the records follow the save rules, and the counters, the
// partial scores and the grade agree with what was recorded of the play. A
// run is replayed from its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "settings/configparser.h"
#include "tests/support/drawn_text.h"
#include "tests/support/game_folder.h"
#include "tools/stagecheck/autopilot.h"

namespace {

using runner::Autopilot;
using runner::GameFolder;
using runner::HeadlessRunner;

// Plays one scripted stage per call of playStage, which drives the headless runner from the title
// through the stage to the end screens and copies what it sees into a Play. The tests then work
// only on that copy, since the runner and its folder are gone when playStage returns. Sounds come
// from the headless recorder, counters from the game's globals and scores from SceneMain, so each
// source can be checked against another. The recorder is emptied during play, so sound counts are
// added up before each clearing.
constexpr uint8_t kLeft = TARN_MOUSE_LEFT;

// Three waves of small enemies and a boss, with penalties and a banana time.
constexpr const char* kWaves = R"(
LIMIT(150)
DMG1_VAL(2)
DMG2_VAL(1)
DMG2_TIME(30)
BANANA(100)
ENEMY_HP(1, 20)
ENEMY_HP(2, 20)
ENEMY_HP(3, 5)
ENEMY_HP(4, 20)
ENEMY_HP(5, 20)
ENEMY_HP(6, 20)
ENEMY_HP(15, 2500)
APPEAR(30)
for i = 1, 6 do ENEMY(1, 60 + 90 * i, 110) end
WAIT2(900)
coroutine.yield()
ENEMY(2, 160, 100)
ENEMY(2, 480, 100)
ENEMY(4, 320, 360)
ENEMY(5, 200, 300)
ENEMY(5, 440, 300)
WAIT2(900)
coroutine.yield()
ENEMY(15, 320, 140, 2)
for i = 1, 4 do ENEMY(1, 100 * i + 70, 380) end
WAIT2(1800)
coroutine.yield()
END()
while true do coroutine.yield() end
)";

// What is kept of one run. The fields from limitLeft to partials are filled only after a clear;
// otherwise they stay zero and partials stays empty.
struct Play {
    bool cleared = false;
    int frames = 0;
    int shotSounds = 0, moveSounds = 0, damageSounds = 0;
    int shotCount = 0, moveCount = 0, chainMax = 0, missileCount = 0, damageCount = 0;
    int playTime = 0, limitLeft = 0, totalScore = 0, grade = 0;
    std::vector<int> partials;
    std::string save;
    int maxReflections = 0, maxBullets = 0;
    bool sawBossDeath = false, sawHitStop = false;
};

// Counts the recorded sounds named key from index from onwards; from must not exceed the number of
// recorded calls.
int countKey(const std::string& key, std::size_t from) {
    const auto& calls = headless::soundCalls();
    return static_cast<int>(
        std::count_if(calls.begin() + static_cast<long>(from), calls.end(),
                      [&](const headless::SoundCall& c) { return c.key == key; }));
}

// Uses EXPECT instead of ASSERT throughout, because a fatal assertion needs a function returning
// void. A failed step is therefore reported and the run goes on.
Play playStage(uint64_t seed) {
    Play play;
    GameFolder folder("autopilot");
    folder.writeStage(NORMAL, kWaves);
    HeadlessRunner run(folder, seed);
    SceneMain& m = run.main();

    run.click(320, 100, kLeft);
    // The pointer must rest on the NORMAL row for a frame before the click, so that the menu has
    // taken up the choice.
    run.setMouse(320, 300);
    run.frame();
    run.click(320, 300, kLeft);
    EXPECT_TRUE(run.runUntil([&] { return run.currentScene() == 1; }, 100));
    headless::setRecording(true);
    // Starts the sound count at the stage, leaving out what the title and menu played.
    headless::clearRecords();

    Autopilot pilot(run);
    // LIMIT(150) is 9000 frames of stage clock; 12000 leaves room for frames in which that clock
    // stands. Reaching the cap counts as not cleared, and the wait for TimeOverShown below then
    // reports it.
    for (int i = 0; i < 200 * 60; ++i) {
        if (m.state == SceneMain::ClearSlow || m.state == SceneMain::TimeOver) break;
        play.maxReflections = std::max(play.maxReflections, reflectionManager->count());
        play.maxBullets = std::max(play.maxBullets, bulletManager->count());
        play.sawBossDeath = play.sawBossDeath || m.state == SceneMain::BossDeath;
        play.sawHitStop = play.sawHitStop || m.state == SceneMain::AttackStop;
        // The pilot sets its input before the frame that is to use it.
        pilot.step();
        run.frame();
        // Only the drawing and the sounds of the last frames are of interest;
        // keep the recording small.
        if (headless::drawCalls().size() > 100000) {
            // These must be read before clearRecords, which drops the sounds along with the
            // drawing. Each batch is counted from index 0 and then cleared, so no sound is counted
            // twice.
            const int shots = countKey("shot", 0), moves = countKey("move", 0),
                      damages = countKey("damage", 0);
            play.shotSounds += shots;
            play.moveSounds += moves;
            play.damageSounds += damages;
            headless::clearRecords();
        }
        play.frames += 1;
    }
    // Adds the sounds recorded since the last clearing, or all of them if the recording never grew
    // large enough.
    play.shotSounds += countKey("shot", 0);
    play.moveSounds += countKey("move", 0);
    play.damageSounds += countKey("damage", 0);
    play.cleared = m.state == SceneMain::ClearSlow;
    play.shotCount = shotCount;
    play.moveCount = moveCount;
    play.chainMax = chainMax;
    play.missileCount = missileCount;
    play.damageCount = damageCount;
    play.playTime = m.playTime;
    // Lets go of whatever the pilot's last step held, so the clicks below start from released
    // buttons.
    run.setButtons(0);

    if (play.cleared) {
        EXPECT_EQ(folder.readFile("save.dat").find("NORMAL = " + std::to_string(m.playTime)) !=
                      std::string::npos,
                  true);
        EXPECT_TRUE(run.runUntil([&] { return m.state == SceneMain::ClearShown; }, 80));
        // Outlasts the 90-frame countdown, during which a click would only skip the countdown and
        // not confirm.
        run.frames(95);
        run.click(320, 240, kLeft);
        EXPECT_EQ(m.state, SceneMain::ResultFade);
        // Read next to the scores, since the limit score is checked against this value.
        play.limitLeft = limit;
        play.totalScore = m.totalScore;
        play.grade = m.grade;
        play.partials = {m.shotScore,  m.chainScore, m.missileScore, m.moveScore,
                         m.limitScore, m.timeScore,  m.damageScore};
        EXPECT_TRUE(run.runUntil([&] { return m.state == SceneMain::Result; }, 200));
        // Leaves only the next frame's drawing, so the total found must come from the result
        // screen itself.
        headless::clearRecords();
        run.frame();
        EXPECT_TRUE(runner::wasDrawn(std::to_string(m.totalScore)));
        // The result screen ignores clicks for its first ten frames.
        run.frames(10);
        run.click(320, 240, kLeft);
        EXPECT_EQ(run.currentScene(), 0);
    } else {
        EXPECT_TRUE(run.runUntil([&] { return m.state == SceneMain::TimeOverShown; }, 80));
        run.click(320, 240, kLeft);
        EXPECT_EQ(run.currentScene(), 0);
    }
    play.save = folder.readFile("save.dat");
    return play;
}

TEST(Autopilot, PlaysAStageToItsEndAndTheRecordsAgreeWithThePlay) {
    const Play play = playStage(2024);
    // Stops here without a clear, as the scores below would not have been filled.
    ASSERT_TRUE(play.cleared) << "the autopilot ran out of time after " << play.frames << " frames";

    // Every counted shot and warp made its sound, and nothing else did.
    EXPECT_EQ(play.shotCount, play.shotSounds);
    EXPECT_EQ(play.moveCount, play.moveSounds);
    EXPECT_GT(play.shotCount, 0);
    EXPECT_GT(play.missileCount, 0);  // something was absorbed
    EXPECT_GT(play.maxReflections, 0);
    EXPECT_TRUE(play.sawHitStop);
    EXPECT_TRUE(play.sawBossDeath);
    // The enemy-contact hits play "damage"; bullet hits are silent.
    EXPECT_LE(play.damageSounds, play.damageCount);
    // The loop counts from the opening of the stage scene, so the stage clock cannot be ahead of
    // it.
    EXPECT_LE(play.playTime, play.frames);

    // The partial scores follow the counters, the grade counts the top rows.
    ASSERT_EQ(play.partials.size(), 7u);
    // Integer division makes steps of ten: 0 gives 11000, 37 gives 63 / 10 + 1 = 7, so 7000, 100
    // gives 1000 and 101 gives 0.
    const auto fewTimes = [](int n) { return n > 100 ? 0 : ((100 - n) / 10 + 1) * 1000; };
    EXPECT_EQ(play.partials[0], fewTimes(play.shotCount));
    EXPECT_EQ(play.partials[1], play.chainMax * 1000);
    EXPECT_EQ(play.partials[2], play.missileCount * 10);
    EXPECT_EQ(play.partials[3], fewTimes(play.moveCount));
    // Scales the remaining share of 9000 frames to 10000 and cuts the last digit: 1234 left gives
    // 1371, then 1370.
    EXPECT_EQ(play.partials[4], (play.limitLeft * 10000 / (150 * 60)) / 10 * 10);
    EXPECT_EQ(play.partials[5], std::max(0, 22000 - (play.playTime / 60) * 100));
    // Only whole seconds count: 3659 frames are 60 seconds and give 16000. From 220 seconds on the
    // score is 0.
    EXPECT_EQ(play.partials[6], std::max(0, 13000 - play.damageCount * 1000));
    int total = 0;
    int grade = 0;
    for (int s : play.partials) {
        total += s;
        // Each row of 8000 or more adds one grade point, so seven is the highest grade; for shots
        // that means 30 or fewer.
        grade += s >= 8000 ? 1 : 0;
    }
    EXPECT_EQ(play.totalScore, total);
    EXPECT_EQ(play.grade, grade);

    // The save file: the first clear beats the default time, score and grade.
    EXPECT_NE(play.save.find("NORMAL = " + std::to_string(play.playTime) + "\n"),
              std::string::npos);
    // The newline in the searched text pins the whole number, so 5000 is not found in 50000.
    EXPECT_NE(play.save.find("NORMAL_SCORE = " + std::to_string(play.totalScore) + "\n"),
              std::string::npos);
    EXPECT_NE(play.save.find("NORMAL_GRADE = " + std::to_string(play.grade) + "\n"),
              std::string::npos);
    // Clearing NORMAL must leave the other difficulties at their defaults.
    EXPECT_NE(play.save.find("EASY = 215999\n"), std::string::npos);
    EXPECT_NE(play.save.find("HELL_CLEAR = false\n"), std::string::npos);
}

// Both calls build their own folder and runner, so the seed is the only input; comparing the save
// text covers the records too.
TEST(Autopilot, TheSameSeedReplaysTheSameRun) {
    const Play a = playStage(77);
    const Play b = playStage(77);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.shotCount, b.shotCount);
    EXPECT_EQ(a.moveCount, b.moveCount);
    EXPECT_EQ(a.chainMax, b.chainMax);
    EXPECT_EQ(a.missileCount, b.missileCount);
    EXPECT_EQ(a.damageCount, b.damageCount);
    EXPECT_EQ(a.playTime, b.playTime);
    EXPECT_EQ(a.totalScore, b.totalScore);
    EXPECT_EQ(a.save, b.save);
}

TEST(Autopilot, EverySeedPlaysItsOwnRunWithConsistentCounters) {
    std::vector<int> lengths;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const Play p = playStage(seed);
        lengths.push_back(p.frames);
        EXPECT_TRUE(p.cleared);
        EXPECT_EQ(p.shotCount, p.shotSounds);
        EXPECT_EQ(p.moveCount, p.moveSounds);
        EXPECT_NE(p.save.find("NORMAL_SCORE = " + std::to_string(p.totalScore) + "\n"),
                  std::string::npos);
    }
    std::sort(lengths.begin(), lengths.end());
    // unique drops only adjacent repeats, hence the sort. Two different lengths are enough, since
    // separate seeds may happen to end on the same frame.
    EXPECT_GT(std::unique(lengths.begin(), lengths.end()) - lengths.begin(), 1);
}

}  // namespace
