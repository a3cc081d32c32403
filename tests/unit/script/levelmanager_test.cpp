// SPDX-License-Identifier: MIT
// The stage-script host: each host function's effect and argument checks,
// turn and wait timing in frames, fresh interpreters per stage, and how
// script errors and game errors leave the interpreter.
#include "script/levelmanager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/objects/back.h"
#include "platform/tarn_quit.h"
#include "tests/support/enemy_fixture.h"
#include "tools/fmfmake/fmftext.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a scratch folder of its own, holding a stage folder
// "resource/level/stage" and the music folder the host functions name.
class LevelManagerTest : public EnemyTest {
protected:
    // The base fixture comes first, then a scratch folder that becomes the working directory,
    // because the paths used by the scripts and the host are relative. The stage values are
    // globals that outlive a test, so they get known start values here.
    void SetUp() override {
        EnemyTest::SetUp();
        oldDir = fs::current_path();
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders. An earlier process may have had the same id, so leftovers are removed
        // before the folder is made.
        dir = fs::temp_directory_path() /
              ("runelle_levelmanager_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "resource/level/stage");
        fs::create_directories(dir / "resource/sound");
        // The tracks only have to exist under these names; four bytes are enough for the headless
        // music calls.
        for (const char* track : {"stage1.ogg", "boss1.ogg"}) {
            std::ofstream(dir / "resource/sound" / track) << "OggS";
        }
        fs::current_path(dir);

        limit = limitMax = 0;
        stageEnd = false;
        dmg1Val = dmg2Val = dmg2Time = 0;
        bananaTimes.clear();
        GH::MAIN_REFLECT_TIMER = 20;
        GH::MAIN_ATTACK_TIMER = 10;
        headless::setRecording(true);
        manager.attachBack(&back);
    }

    // The interpreter closes while the folder and the background still exist. The global pointer
    // is then cleared, because it points at a member of this fixture and would dangle afterwards.
    // The working directory is left before it is deleted.
    void TearDown() override {
        manager.lua->close();
        levelmanager::back = nullptr;
        fs::current_path(oldDir);
        fs::remove_all(dir);
        EnemyTest::TearDown();
    }

    // Binary mode keeps zero bytes and line ends as given. The temporary stream closes at the end
    // of the statement, so the file is complete when a loader opens it.
    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // Replaces run.lua and loads it into a new interpreter. Loading does not run the script: its
    // first turn, and any error that turn raises, comes with the next update().
    void loadScript(const std::string& text) {
        write(dir / "resource/level/stage/run.lua", text);
        manager.load("resource/level/stage");
    }

    // Runs frames until pred holds; the frame (0-based) it first held after,
    // or -1.
    template <typename Pred>
    int frameWhen(Pred pred, int maxFrames = 2000) {
        for (int frame = 0; frame < maxFrames; frame++) {
            manager.update();
            if (pred()) return frame;
        }
        return -1;
    }

    // Runs one update and returns the text of its TarnError. The placeholder for no error makes a
    // missing error show up as a plain mismatch in the comparison.
    static std::string errorOf(LevelManager& m) {
        try {
            m.update();
        } catch (const TarnError& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Members are destroyed in reverse order, so the manager goes before the background that was
    // attached to it.
    fs::path oldDir, dir;
    Back back;
    LevelManager manager;
};

// The checks are strict: a numeric string such as "12" is refused even though Lua itself would
// convert it. The number in the message is the position of the first wrong argument, so ENEMY(1,
// 100) names the third. APPEAR reports itself as SET_APPEAR_TIMER.
TEST_F(LevelManagerTest, ArgumentChecksNameTheFunctionAndTheArgument) {
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {"APPEAR(\"12\")", "SET_APPEAR_TIMER(): Invalid parameter type. expected 1 to NUMBER type"},
        {"ENEMY(1, 100)", "ENEMY(): Invalid parameter type. expected 3 to NUMBER type"},
        {"ENEMY(\"1\", 100, 50)", "ENEMY(): Invalid parameter type. expected 1 to NUMBER type"},
        {"ENEMY(1, 100, 50, \"2\")", "ENEMY(): Invalid parameter type. expected 4 to NUMBER type"},
        {"FMF(3)", "FMF(): Invalid parameter type. expected 1 to STRING type"},
        {"FMF()", "FMF(): Invalid parameter type. expected 1 to STRING type"},
        {"WAIT(\"10\")", "WAIT(): Invalid parameter type. expected 1 to NUMBER type"},
        {"WAIT2()", "WAIT2(): Invalid parameter type. expected 1 to NUMBER type"},
        {"BGM(1)", "BGM(): Invalid parameter type. expected 1 to STRING type"},
        {"BGM2(nil)", "BGM2(): Invalid parameter type. expected 1 to STRING type"},
        {"BGMOFF(\"500\")", "BGMOFF(): Invalid parameter type. expected 1 to NUMBER type"},
        {"LIMIT({})", "LIMIT(): Invalid parameter type. expected 1 to NUMBER type"},
        {"DMG1_VAL()", "DMG1_VAL(): Invalid parameter type. expected 1 to NUMBER type"},
        {"DMG2_VAL(\"1\")", "DMG2_VAL(): Invalid parameter type. expected 1 to NUMBER type"},
        {"DMG2_TIME(true)", "DMG2_TIME(): Invalid parameter type. expected 1 to NUMBER type"},
        {"RANK()", "RANK(): Invalid parameter type. expected 1 to NUMBER type"},
        {"ENEMY_HP(2)", "ENEMY_HP(): Invalid parameter type. expected 2 to NUMBER type"},
        {"BANANA(\"5\")", "BANANA(): Invalid parameter type. expected 1 to NUMBER type"},
        {"BACK(3)", "BACK(): Invalid parameter type. expected 2 to NUMBER type"},
        {"TIMER_REFLECT()", "TIMER_REFLECT(): Invalid parameter type. expected 1 to NUMBER type"},
        {"TIMER_ATTACK(\"3\")",
         "TIMER_ATTACK(): Invalid parameter type. expected 1 to NUMBER type"},
    };
    for (const Case& c : cases) {
        // The END() after the call is the probe: stageEnd stays false only if the error stopped
        // the script at the bad call.
        loadScript(std::string(c.call) + "\nEND()\n");
        EXPECT_EQ(errorOf(manager), c.message) << c.call;
        EXPECT_FALSE(stageEnd) << c.call;
        // The run is over for this script: no further turn, no further error.
        EXPECT_NO_THROW(manager.update());
        EXPECT_FALSE(stageEnd) << c.call;
    }
}

// Each call has a wrong argument, in three of them behind valid ones. A function that acted while
// still reading its arguments would leave a trace: BACK(3, "x") would already have changed the
// mode, and ENEMY would have placed its enemy.
TEST_F(LevelManagerTest, NothingHappensBeforeAllArgumentsAreChecked) {
    // Hit points are kept outside the fixture, so the value is compared with what it was before,
    // not with a fixed number.
    const int hp2 = getKindHitPoints(2);
    for (const char* call :
         {"ENEMY(2, 10, 20, \"x\")", "ENEMY_HP(2, \"x\")", "BACK(3, \"x\")", "BGM2(false)"}) {
        loadScript(call);
        EXPECT_THROW(manager.update(), TarnError) << call;
    }
    EXPECT_EQ(enemyManager->count(), 0);
    EXPECT_EQ(getKindHitPoints(2), hp2);
    EXPECT_EQ(back.mode, Back::STILL);
    EXPECT_TRUE(headless::musicCalls().empty());
}

// Without a yield the whole script runs in a single update, so one call is enough to see each
// effect. Fractions are cut off: DMG2_VAL(4.9) gives 4 and WAIT(10.9) gives 10.
TEST_F(LevelManagerTest, EachHostFunctionSetsItsValue) {
    loadScript(R"(
        APPEAR(30)
        LIMIT(90)
        DMG1_VAL(3) DMG2_VAL(4.9) DMG2_TIME(-5)
        RANK(2)
        ENEMY_HP(3, 77)
        BANANA(30) BANANA(12.5)
        BACK(3, 100)
        TIMER_REFLECT(11) TIMER_ATTACK(12)
        KINGYO()
        WAIT(10.9)
        END()
    )");
    manager.update();
    EXPECT_EQ(defaultAppearTime, 30);
    EXPECT_EQ(limit, 5400);
    EXPECT_EQ(limitMax, 5400);
    EXPECT_EQ(dmg1Val, 3);
    EXPECT_EQ(dmg2Val, 4);
    EXPECT_EQ(dmg2Time, 0);  // a drain period below 0 is none
    EXPECT_EQ(rank, 2);
    EXPECT_EQ(getKindHitPoints(3), 77);
    // Seconds are cut to whole ones before they become frames: 12.5 counts as 12, and 12 * 60 =
    // 720, not 750.
    EXPECT_EQ(bananaTimes, (std::vector<int>{1800, 720}));
    EXPECT_EQ(back.mode, Back::TWIST);
    EXPECT_EQ(back.timer, 100);
    EXPECT_EQ(GH::MAIN_REFLECT_TIMER, 11);
    EXPECT_EQ(GH::MAIN_ATTACK_TIMER, 12);
    EXPECT_TRUE(kingyoMode);
    EXPECT_EQ(levelmanager::waitCounter, 10);
    EXPECT_FALSE(levelmanager::waitUntilClear);
    EXPECT_TRUE(stageEnd);
    EXPECT_TRUE(manager.lua->isFinished());
}

// The argument is cut towards zero, multiplied by 60 and held at the int limits. So -1.99 becomes
// -1 and then -60, and NaN becomes 0. The largest value that fits is 35791394, giving 2147483640;
// one more would give 2147483700, which is above INT_MAX.
TEST_F(LevelManagerTest, SecondsBecomeFramesOverTheWholeIntRange) {
    struct Case {
        const char* call;
        int limitFrames;
    };
    const Case cases[] = {
        {"LIMIT(1.99)", 60},
        {"LIMIT(-1.99)", -60},
        {"LIMIT(0/0)", 0},
        {"LIMIT(4000)", 240000},  // beyond an hour
        {"LIMIT(35791394)", 35791394 * 60},
        {"LIMIT(35791395)", INT_MAX},  // the product is beyond the int range
        {"LIMIT(1e300)", INT_MAX},
        {"LIMIT(-1e300)", INT_MIN},
        {"LIMIT(math.huge)", INT_MAX},
        {"LIMIT(math.maxinteger)", INT_MAX},
    };
    for (const Case& c : cases) {
        loadScript(c.call);
        manager.update();
        EXPECT_EQ(limit, c.limitFrames) << c.call;
        EXPECT_EQ(limitMax, c.limitFrames) << c.call;
    }
    // -40000000 * 60 is below INT_MIN and is held there. WAIT takes frames, not seconds, and has a
    // cap of its own: 216000 frames, an hour at 60 a second.
    loadScript("BANANA(-40000000) BANANA(-1) BANANA(4000) WAIT(1e20)");
    manager.update();
    EXPECT_EQ(bananaTimes, (std::vector<int>{INT_MIN, -60, 240000}));
    EXPECT_EQ(levelmanager::waitCounter, 216000) << "a wait still ends within an hour";
}

// Lengths of 0 and below mean what they always meant: an enemy active after
// one update with its counter one below the length, a background effect
// that lasts until the next BACK.
TEST_F(LevelManagerTest, ZeroAndNegativeLengthsAreKept) {
    // The second value of each pair is the enemy's counter after one update: 0 gives -1, -5 gives
    // -6 and 5000 gives 4999. -1e300 is held at INT_MIN, and the update must leave it there, since
    // one less would overflow.
    for (const auto& [call, counter] :
         {std::pair{"APPEAR(0)", -1}, std::pair{"APPEAR(-5)", -6}, std::pair{"APPEAR(5000)", 4999},
          std::pair{"APPEAR(-1e300)", INT_MIN}}) {
        loadScript(std::string(call) + " ENEMY(2, 100, 100)");
        manager.update();
        ASSERT_GE(enemyManager->count(), 1) << call;
        // The newest enemy is the last in the list, which makes it the one this script has just
        // placed.
        Enemy& e = (*enemyManager)[enemyManager->count() - 1];
        e.update();
        // Only 5000 is long enough to be still appearing after one update. Wrapping one side in
        // std::string compares the texts and not the two pointers.
        EXPECT_EQ(e.state, call == std::string("APPEAR(5000)") ? Enemy::Appearing : Enemy::Active)
            << call;
        EXPECT_EQ(e.counter, counter) << call;
        enemyManager->clear();
    }

    for (const char* call : {"BACK(0, 0)", "BACK(2, -3)", "BACK(5, 0)", "BACK(0, -2147483648)"}) {
        loadScript(call);
        manager.update();
        // The mode is taken as the script left it, because only its duration is tested here. The
        // smallest int is among the lengths since a countdown that kept subtracting from it would
        // overflow.
        const int mode = back.mode;
        for (int i = 0; i < 1000; ++i) back.update();
        EXPECT_EQ(back.mode, mode) << call << " lasts until the next BACK";
    }
    loadScript("BACK(0, -1) WAIT(2) coroutine.yield() BACK(3, 10)");
    manager.update();
    EXPECT_EQ(back.mode, Back::HIDDEN);
    // WAIT(2) set in frame 0 gives the next turn in frame 3, so it takes three more updates before
    // the second BACK replaces the endless one.
    manager.update();
    manager.update();
    manager.update();
    EXPECT_EQ(back.mode, Back::TWIST);

    // The dim effect given 0 settles at once: its first frame is already 128.
    loadScript("BACK(4, 0)");
    manager.update();
    // The draw needs a texture under this key, and clearing the records leaves only the calls of
    // the one draw below.
    headless::addTexture("back", 640, 480);
    headless::clearRecords();
    back.draw();
    ASSERT_FALSE(headless::drawCalls().empty());
    const int alpha = headless::drawCalls().back().a;
    EXPECT_TRUE(alpha == 128 || alpha == 192) << alpha;  // 192: the rare flash
}

// Of 1000 marks the first kBananaCapacity are kept and the rest are dropped without an error.
// Comparing data() before and after shows that the vector did not reallocate; SetUp's clear()
// empties it but keeps its storage.
TEST_F(LevelManagerTest, BananaMarksAreKeptUpToTheListsRoom) {
    const int* storage = bananaTimes.data();
    loadScript("for i = 1, 1000 do BANANA(i) end");
    manager.update();
    ASSERT_EQ(bananaTimes.size(), kBananaCapacity);
    EXPECT_EQ(bananaTimes[64], 65 * 60) << "the 65th mark";
    EXPECT_EQ(bananaTimes.back(), static_cast<int>(kBananaCapacity) * 60);
    EXPECT_EQ(bananaTimes.data(), storage) << "kept in the room reserved once";
}

// The fourth argument counts only when there are exactly four, so ENEMY(2, 10, 20, 1, 5) leaves
// the attribute at 0. Positions are cut to whole pixels: 10.7 becomes 10 and 20.2 becomes 20.
TEST_F(LevelManagerTest, EnemyPlacesAtTruncatedPositionsAndTakesTheAttributeOnlyAsFourthOfFour) {
    setDefaultAppearTime(45);
    loadScript(R"(
        ENEMY(2, 10.7, 20.2, 1)
        ENEMY(2, 10, 20, 0)
        ENEMY(2, 10, 20, 1, 5)
        ENEMY(2, 10, 20, 2)
        ENEMY(2, 10, 20)
    )");
    manager.update();
    ASSERT_EQ(enemyManager->count(), 5);
    const int attributes[] = {1, 0, 0, 2, 0};
    // The pool was empty, so the index of an enemy is the order of its ENEMY call.
    for (int i = 0; i < 5; i++) {
        const Enemy& e = (*enemyManager)[i];
        EXPECT_EQ(e.kind, 2);
        EXPECT_EQ(e.x, 10);
        EXPECT_EQ(e.y, 20);
        EXPECT_EQ(e.attribute, attributes[i]) << i;
        EXPECT_EQ(e.state, Enemy::Appearing);
        EXPECT_EQ(e.appearTime, 45);
    }

    // A full pool places nothing and sets no attribute, without an error.
    for (int i = enemyManager->count(); i < EnemyManager::capacity; i++) spawn(1);
    loadScript("ENEMY(2, 10, 20, 2) END()");
    EXPECT_NO_THROW(manager.update());
    EXPECT_TRUE(stageEnd);
}

// One turn is played per update, because a yield without a WAIT resumes in the next frame. The
// script gives bare file names and the host puts resource/sound/ in front.
TEST_F(LevelManagerTest, MusicCalls) {
    loadScript(R"(
        BGM("stage1.ogg") coroutine.yield()
        BGMOFF(500) coroutine.yield()
        BGM("stage1.ogg") BGMOFF() coroutine.yield()
        BGM("stage1.ogg") BGMOFF(250, 1) coroutine.yield()
    )");
    manager.update();
    ASSERT_EQ(headless::musicCalls().size(), 1u);
    const headless::MusicCall& play = headless::musicCalls()[0];
    EXPECT_EQ(play.op, "play");
    EXPECT_EQ(play.fileName, "resource/sound/stage1.ogg");
    EXPECT_EQ(play.loops, -1);
    EXPECT_EQ(play.ms, 0);

    // BGMOFF uses its argument as the fade only when it is the only one: 500 fades for 500 ms,
    // while no argument and (250, 1) both give 0. The last two turns start the track again first,
    // so the stop is looked for at the end of the records.
    for (int expectedFade : {500, 0, 0}) {
        headless::clearRecords();
        manager.update();
        ASSERT_FALSE(headless::musicCalls().empty());
        EXPECT_EQ(headless::musicCalls().back().op, "stop");
        EXPECT_EQ(headless::musicCalls().back().ms, expectedFade);
    }
}

// The hold happens inside the host call, so a single update moves the clock by at least a second.
// The END() after it still belongs to the same turn, and the fade is recorded before the new track
// starts.
TEST_F(LevelManagerTest, Bgm2FadesHoldsTheGameForASecondAndStartsTheNewTrack) {
    loadScript(R"(BGM("stage1.ogg") coroutine.yield() BGM2("boss1.ogg") END())");
    manager.update();
    // Drops the first track's "play", so that exactly the two calls made by BGM2 remain.
    headless::clearRecords();
    Tarn_waitFrame(16);
    const uint32_t before = headless::ticks();
    manager.update();
    EXPECT_GE(headless::ticks() - before, 1000u);
    const auto& calls = headless::musicCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "stop");
    EXPECT_EQ(calls[0].ms, 1000);
    EXPECT_EQ(calls[1].op, "play");
    EXPECT_EQ(calls[1].fileName, "resource/sound/boss1.ogg");
    EXPECT_EQ(calls[1].loops, -1);
    EXPECT_EQ(headless::currentMusic(), "resource/sound/boss1.ogg");
    EXPECT_TRUE(stageEnd);
}

// The quit is already pending when BGM2 begins its hold. It leaves update() with its own type, not
// as a script error, and neither the new track nor the END() behind it is reached.
TEST_F(LevelManagerTest, QuitDuringBgm2ReachesTheCallerAsTheQuitRequest) {
    loadScript(R"(BGM2("boss1.ogg") END())");
    headless::requestQuit();
    // The inner try checks the text and throws the same exception on, so EXPECT_THROW can still
    // check its type. Other tests here use the same pattern.
    EXPECT_THROW(
        {
            try {
                manager.update();
            } catch (const TarnQuit& e) {
                EXPECT_STREQ(e.what(), "dTarn system quit.");
                throw;
            }
        },
        TarnQuit);
    EXPECT_FALSE(stageEnd);
    for (const auto& c : headless::musicCalls()) EXPECT_NE(c.op, "play");
}

// Failures of the game cross the interpreter with their text intact, without a script position or
// a prefix, and come out of update(). Mistakes of the script itself are treated differently: they
// are reported and only stop the script.
TEST_F(LevelManagerTest, GameErrorsInsideHostFunctionsReachTheCallerUnchanged) {
    write(dir / "resource/level/stage/bad.fmf", "FMX_0000000000000000");
    struct Case {
        const char* script;
        std::string message;
    };
    const Case cases[] = {
        {"BGM(\"nothing.ogg\")", "Tarn_playBgm: Couldn't open 'resource/sound/nothing.ogg'"},
        {"FMF(\"bad.fmf\")", "Invalid FMF format (resource/level/stage/bad.fmf)"},
        {"ENEMY_HP(40, 5)", "setKindHitPoints: invalid enemy kind 40"},
        {"ENEMY(7, 10, 10)", "spawnEnemy: invalid enemy kind 7"},
        // pcall cannot swallow a failure of the game.
        {"local ok = pcall(APPEAR, \"x\") END()",
         "SET_APPEAR_TIMER(): Invalid parameter type. expected 1 to NUMBER type"},
    };
    for (const Case& c : cases) {
        loadScript(c.script);
        EXPECT_EQ(errorOf(manager), c.message) << c.script;
        EXPECT_TRUE(manager.lua->isFinished());
    }
}

// The map is 4 by 2 cells of 32 pixels, and an enemy stands at the centre of its cell. The G in
// column 3 of row 1 gives x = 3 * 32 + 16 = 112 and y = 1 * 32 + 16 = 48, and comes out as kind
// 16. The script names only the file; the folder is that of the loaded stage.
TEST_F(LevelManagerTest, FormationsAreReadFromTheStageFolder) {
    const fmfmake::FormationMap map = fmfmake::parseFormationText(
        "chip 32 32\nlayer kinds\n....\n...G\nlayer attributes\n....\n...2\n", "test");
    const std::vector<uint8_t> bytes = fmfmake::encodeFmf(map);
    std::ofstream(dir / "resource/level/stage/boss.fmf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    setDefaultAppearTime(30);
    loadScript("FMF(\"boss.fmf\")");
    manager.update();
    ASSERT_EQ(enemyManager->count(), 1);
    const Enemy& e = (*enemyManager)[0];
    EXPECT_EQ(e.kind, 16);
    EXPECT_EQ(e.x, 112);
    EXPECT_EQ(e.y, 48);
    EXPECT_TRUE(e.isBoss());
    EXPECT_EQ(e.appearTime, 30);
}

// With WAIT(60) set in frame 0, frames 1 to 60 use up the wait and frame 61 runs the next turn. A
// later wait replaces an earlier one, its type included: after WAIT2(20) WAIT(3) the empty field
// no longer ends the wait, so the turn comes in frame 4 and not in frame 1.
TEST_F(LevelManagerTest, WaitGivesTheNextTurnNPlusOneFramesLater) {
    struct Case {
        const char* wait;
        int frame;
    };
    const Case cases[] = {
        {"WAIT(60)", 61},
        {"WAIT(0)", 1},
        {"WAIT(-5)", 1},
        {"WAIT(5) WAIT(20)", 21},  // the last one counts
        {"WAIT2(20) WAIT(3)", 4},
        // No enemy alive: a WAIT2 ends in the first frame after the turn.
        {"WAIT(3) WAIT2(30)", 1},
    };
    for (const Case& c : cases) {
        loadScript(std::string(c.wait) + " coroutine.yield() ENEMY(1, 100, 50)");
        // Frame 0 runs the turn with the WAIT.
        EXPECT_EQ(frameWhen([] { return enemyManager->count() == 1; }), c.frame) << c.wait;
        // The next case again waits for the count to reach 1, so the field has to be empty.
        enemyManager->clear();
    }
}

// WAIT only sets the counter; the turn goes on to the next yield, so the enemy is there after the
// first update.
TEST_F(LevelManagerTest, WaitWithoutAYieldDoesNotEndTheTurn) {
    loadScript("WAIT(100) ENEMY(1, 100, 50) coroutine.yield() END()");
    manager.update();
    EXPECT_EQ(enemyManager->count(), 1);
    // frameWhen() starts counting at 0 with the script's frame 1, so its 100 is frame 101, the
    // usual N + 1 for WAIT(100).
    EXPECT_EQ(frameWhen([] { return stageEnd; }), 100);
}

// WAIT2 ends at its time or as soon as no more than one enemy is left, whichever comes first. Here
// it ends after 100 of its 600 frames, and the rest of the counter is dropped to 0 so that it
// cannot delay a later turn.
TEST_F(LevelManagerTest, Wait2EndsInTheFrameOnlyOneEnemyIsLeft) {
    loadScript(R"(
        ENEMY(1, 100, 50) ENEMY(1, 200, 50)
        WAIT2(600) coroutine.yield()
        END()
    )");
    manager.update();  // frame 0
    ASSERT_EQ(enemyManager->count(), 2);
    int frame = 1;
    for (; frame < 100; frame++) {
        manager.update();
        ASSERT_FALSE(stageEnd) << frame;
    }
    (*enemyManager)[0].exists = false;
    manager.update();  // frame 100: one left, the turn runs now
    EXPECT_TRUE(stageEnd);
    EXPECT_EQ(levelmanager::waitCounter, 0);
}

TEST_F(LevelManagerTest, ASecondStageStartsFreshWithoutTheFirstOnesGlobals) {
    // Leaves behind a Lua global, two values of the game and a wait that is still running. Loading
    // the next stage has to drop the global and the wait but keep the two values.
    loadScript("shared = 5 TIMER_REFLECT(33) RANK(1) WAIT(1000) coroutine.yield()");
    manager.update();
    EXPECT_EQ(levelmanager::waitCounter, 1000);

    fs::create_directories(dir / "hard");
    write(dir / "hard/run.lua", "if shared == nil and string == nil then END() end");
    manager.load("hard");
    EXPECT_EQ(levelmanager::waitCounter, 0);
    EXPECT_EQ(levelmanager::stageFolder, "hard");
    manager.update();
    EXPECT_TRUE(stageEnd);
    // Values set by the first stage's script persist.
    EXPECT_EQ(GH::MAIN_REFLECT_TIMER, 33);
    EXPECT_EQ(rank, 1);
}

// The script judges for itself: END() is reached only if the whole condition holds, so stageEnd
// carries the result. Several tests below work the same way.
TEST_F(LevelManagerTest, OnlyBaseCoroutineAndMathAreOpen) {
    loadScript(R"(
        if math.floor(2.5) == 2 and coroutine.yield ~= nil and type(print) == "function"
           and string == nil and table == nil and io == nil and os == nil then
            END()
        end
    )");
    manager.update();
    EXPECT_TRUE(stageEnd);
}

// A missing file and a broken one have different messages. A syntax error gives only the path,
// without the parser's own text.
TEST_F(LevelManagerTest, LoadErrorsNameThePath) {
    EXPECT_THROW(
        {
            try {
                manager.load("nowhere");
            } catch (const TarnError& e) {
                EXPECT_STREQ(e.what(), "Not exist : nowhere/run.lua");
                throw;
            }
        },
        TarnError);
    write(dir / "resource/level/stage/run.lua", "WAIT(1 +\n");
    try {
        manager.load("resource/level/stage");
        // The text is checked in the catch block, so a load that did not throw would pass
        // unnoticed without this line.
        ADD_FAILURE() << "no error";
    } catch (const TarnError& e) {
        EXPECT_STREQ(e.what(), "Lua Syntax error : resource/level/stage/run.lua");
    }
    // A precompiled chunk is refused like a syntax error.
    write(dir / "resource/level/stage/run.lua", std::string("\x1bLuaT\0\x19\x93\r\n\x1a\n", 12));
    try {
        manager.load("resource/level/stage");
        ADD_FAILURE() << "no error";
    } catch (const TarnError& e) {
        EXPECT_STREQ(e.what(), "Lua Syntax error : resource/level/stage/run.lua");
    }
    // A failed load leaves no script to run, and updating the manager then does nothing.
    EXPECT_NO_THROW(manager.update());
}

// load() returns nil for a precompiled chunk but still compiles text. loadfile() is given mode
// "b", which in plain Lua would refuse a text file; here it must load it all the same, so the mode
// a script passes does not open the way to binary chunks.
TEST_F(LevelManagerTest, ScriptsCannotLoadBytecodeEither) {
    loadScript(R"(
        local f = load("\27LuaT\0\25\147\r\n\26\n")
        local g = load("return 1")
        if f == nil and g() == 1 and loadfile("resource/level/stage/run.lua", "b") ~= nil then END() end
    )");
    manager.update();
    EXPECT_TRUE(stageEnd);
}

// Calling an undefined name is the script's own mistake, so update() does not throw. What the
// earlier turn set stays, LIMIT(10) as 600 frames, and later updates find a finished script and
// leave an empty stack.
TEST_F(LevelManagerTest, AScriptErrorStopsTheScriptAndTheGameGoesOn) {
    loadScript("LIMIT(10) coroutine.yield() undefinedFunction() END()");
    manager.update();
    EXPECT_EQ(limit, 600);
    EXPECT_NO_THROW(manager.update());
    EXPECT_FALSE(stageEnd);
    EXPECT_TRUE(manager.lua->isFinished());
    for (int i = 0; i < 100; i++) EXPECT_NO_THROW(manager.update());
    EXPECT_FALSE(stageEnd);
    EXPECT_EQ(manager.lua->threadStackSize(), 0);
}

// Each yield passes three values that nobody takes. If they stayed on the thread's stack, it would
// grow by three every frame. The 5000 yields end halfway through the 10000 updates, so the
// finished script is covered as well.
TEST_F(LevelManagerTest, StackStaysEmptyOverManyTurns) {
    loadScript("for i = 1, 5000 do coroutine.yield(i, i, i) end END()");
    for (int i = 0; i < 10000; i++) {
        manager.update();
        ASSERT_EQ(manager.lua->threadStackSize(), 0) << i;
    }
    EXPECT_TRUE(stageEnd);
    EXPECT_TRUE(manager.lua->isFinished());

    // The same for a script that fails: neither the thread nor the main state may keep the error
    // value.
    loadScript("error('stop')");
    for (int i = 0; i < 10000; i++) manager.update();
    EXPECT_EQ(manager.lua->threadStackSize(), 0);
    EXPECT_EQ(lua_gettop(manager.lua->luaState), 0);
}

// coroutine.resume normally turns an error into a return value, and this script ignores it. A
// failure of the game must still come out of update(), while LIMIT(2), called before it in the
// same coroutine, has taken effect as 120 frames.
TEST_F(LevelManagerTest, NestedCoroutinesReachTheHostToo) {
    loadScript(R"(
        local co = coroutine.create(function() LIMIT(2) APPEAR("x") end)
        coroutine.resume(co)
    )");
    EXPECT_EQ(errorOf(manager),
              "SET_APPEAR_TIMER(): Invalid parameter type. expected 1 to NUMBER type");
    EXPECT_EQ(limit, 120);
}

// With no background attached BACK checks its arguments and then does nothing. The fixture's own
// object staying STILL shows that no other pointer to it was used.
TEST_F(LevelManagerTest, WithoutABackgroundBackOnlyChecks) {
    levelmanager::back = nullptr;
    loadScript("BACK(3, 100) END()");
    manager.update();
    EXPECT_TRUE(stageEnd);
    EXPECT_EQ(back.mode, Back::STILL);
}

}  // namespace

// ---- scripts that never give control back, memory, finalizers, paths ------

namespace {

// Scripts whose first turn never ends on its own: a busy loop, the likely
// slip of waiting without a yield, a loop that catches the stop, one inside
// a coroutine of its own and an endless tail call.
const char* const kRunawayScripts[] = {
    "while true do end",
    "while true do WAIT(1) end",
    "while true do pcall(function() while true do end end) end",
    "coroutine.wrap(function() while true do end end)()",
    "local function f() return f() end f()",
};

// Puts the default handlers back and forgets a signal already received; otherwise the next script
// would end at once for the wrong reason.
void restoreSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    tarn::resetQuitSignal();
}

}  // namespace

TEST_F(LevelManagerTest, ARunawayTurnEndsAtAQuitRequestOrAfterTheTurnBudget) {
    for (const char* script : kRunawayScripts) {
        SCOPED_TRACE(script);
        // A window closed while the turn runs.
        loadScript(script);
        // The quit shows up at the first poll made after this call, which falls inside the running
        // turn. The 0 further down turns this off again.
        headless::requestQuitAtPoll(1);
        const int swaps = headless::swapCount();
        const int sleeps = headless::sleepCount();
        EXPECT_THROW(manager.update(), TarnQuit);
        // Looked at the quit sources only: no frame was drawn or waited.
        EXPECT_EQ(headless::swapCount(), swaps);
        EXPECT_EQ(headless::sleepCount(), sleeps);
        EXPECT_TRUE(manager.lua->isFinished());
        // The stopped script counts as finished, so a further update does not start the endless
        // turn again.
        EXPECT_NO_THROW(manager.update());
        headless::requestQuitAtPoll(0);

        // Escape held.
        loadScript(script);
        headless::setKey(TARN_KEY_ESCAPE, true);
        EXPECT_THROW(manager.update(), TarnQuit);
        headless::setKey(TARN_KEY_ESCAPE, false);

        // SIGTERM and SIGINT.
        for (int signal : {SIGTERM, SIGINT}) {
            loadScript(script);
            // Has to come before the raise: with the default action the signal would end the test
            // process.
            tarn::installQuitSignals();
            std::raise(signal);
            EXPECT_THROW(manager.update(), TarnQuit) << signal;
            restoreSignals();
        }

        // Nobody there: the turn budget (short here) ends the run.
        loadScript(script);
        // Set after loadScript(), so that the limit applies to the interpreter of this script. The
        // error that follows goes to the caller, even from the script that wraps its loop in
        // pcall.
        manager.lua->setLimits(50, Lua::kMemoryLimit);
        EXPECT_EQ(errorOf(manager),
                  "LevelManager: resource/level/stage/run.lua did not yield for 50 ms");
        manager.lua->setLimits(Lua::kTurnBudgetMs, Lua::kMemoryLimit);
    }
}

TEST_F(LevelManagerTest, ALoopOfBgm2EndsAtAQuitRequestOrAfterTheTurnBudget) {
    // Each BGM2 holds the game for a second, and the quit it may raise is a
    // Lua error that pcall catches: neither may keep the turn going. The
    // hold counts against the budget once per call, so left alone the turn
    // ends at the third. Run apart, with an alarm: a turn that never ends
    // fails instead of hanging.
    enum Stop { WindowClosed, Escape, Term, Int, Nobody };
    const char* const scripts[] = {
        "while true do pcall(BGM2, 'stage1.ogg') end",
        "while true do BGM2('stage1.ogg') end",
        "coroutine.wrap(function() while true do pcall(BGM2, 'stage1.ogg') end end)()",
    };
    // Collected in a lambda because the whole series runs in a child process, further down.
    const auto playAll = [&] {
        for (const char* script : scripts) {
            for (Stop stop : {WindowClosed, Escape, Term, Int, Nobody}) {
                SCOPED_TRACE(std::string(script) + ", stop " + std::to_string(stop));
                loadScript(script);
                headless::clearRecords();
                if (stop == WindowClosed) headless::requestQuit();
                if (stop == Escape) headless::setKey(TARN_KEY_ESCAPE, true);
                if (stop == Term || stop == Int) {
                    tarn::installQuitSignals();
                    std::raise(stop == Term ? SIGTERM : SIGINT);
                }
                if (stop == Nobody) {
                    // The full budget is given in seconds in the message, the short one of the
                    // test before in milliseconds.
                    EXPECT_EQ(errorOf(manager),
                              "LevelManager: resource/level/stage/run.lua did not yield for 2 s");
                } else {
                    EXPECT_THROW(manager.update(), TarnQuit);
                }
                // Each BGM2 begins with one "stop", so counting the stops counts the holds. A quit
                // ends the turn within the first one. Left alone, two holds of a second use up the
                // 2 s budget and the third call is the last.
                int holds = 0;
                for (const auto& c : headless::musicCalls()) holds += c.op == "stop";
                EXPECT_LE(holds, stop == Nobody ? 3 : 1);
                EXPECT_TRUE(manager.lua->isFinished());
                headless::setKey(TARN_KEY_ESCAPE, false);
                restoreSignals();
            }
        }
        // Failures recorded in the child do not reach the parent's result, so they are passed on
        // as the exit code.
        return ::testing::Test::HasFailure() ? 1 : 0;
    };
    // The child has 20 seconds. If a turn does not end, the alarm kills it, which does not count
    // as an exit with code 0, and the test fails. _Exit leaves without running destructors or
    // TearDown() a second time on the shared folder.
    EXPECT_EXIT(
        {
            alarm(20);
            std::_Exit(playAll());
        },
        ::testing::ExitedWithCode(0), "");
}

// The quit sources are looked at during a long turn, which the higher poll count shows, but
// looking must not disturb it: the loop finishes and the calls after it take effect.
TEST_F(LevelManagerTest, ALongTurnThatEndsIsLeftAlone) {
    loadScript("local n = 0 for i = 1, 2000000 do n = n + i end LIMIT(1) END()");
    const int polls = headless::pollCount();
    manager.update();
    EXPECT_TRUE(stageEnd);
    EXPECT_EQ(limit, 60);
    EXPECT_GT(headless::pollCount(), polls);
}

// Covers many small blocks, the same inside a pcall that would catch an ordinary memory error and
// start over, and one string that doubles each time. All three must end with the same game error
// and with no more than the 8 MiB in use.
TEST_F(LevelManagerTest, ScriptMemoryIsCapped) {
    const char* const scripts[] = {
        "local t = {} while true do t[#t + 1] = {} end",
        "local t = {} while true do pcall(function() while true do t[#t + 1] = {} end end) end",
        "local s = 'x' while true do s = s .. s end",
    };
    for (const char* script : scripts) {
        loadScript(script);
        manager.lua->setLimits(Lua::kTurnBudgetMs, std::size_t{8} << 20);
        EXPECT_EQ(errorOf(manager),
                  "LevelManager: resource/level/stage/run.lua ran out of memory (over 8 MiB)")
            << script;
        EXPECT_LE(manager.lua->memoryUsed(), std::size_t{8} << 20);
    }
    // Memory given back counts: garbage under the cap is no error.
    loadScript("for i = 1, 50 do local t = {} for j = 1, 20000 do t[j] = j end end END()");
    // The script stores 50 * 20000 = 1000000 values. At 16 bytes each that would be about 16 MB if
    // nothing were freed, so it can only finish if collected tables are taken off the count.
    manager.lua->setLimits(Lua::kTurnBudgetMs, std::size_t{8} << 20);
    manager.update();
    EXPECT_TRUE(stageEnd);
}

// Two moments are covered: a collection during the turn, where a called finalizer would loop for
// ever, and the closing of the state, where the one on "keep" would set limit and stageEnd. The
// child exits with 0 only if both are untouched; the LIMIT(2) behind the yield is not reached.
TEST_F(LevelManagerTest, TableFinalizersAreNeverCalled) {
    // Lua 5.0's rule: __gc of a table is a field like any other. Run apart,
    // with an alarm, so that a finalizer that loops fails instead of hanging.
    EXPECT_EXIT(
        {
            alarm(10);
            loadScript(R"(
                local mt = {__gc = function() while true do end end}
                local t = setmetatable({}, mt)
                assert(getmetatable(t).__gc == mt.__gc)
                t = nil
                collectgarbage()
                keep = setmetatable({}, {__gc = function() LIMIT(1) END() end})
                coroutine.yield()
                LIMIT(2)
            )");
            manager.update();
            manager.load("resource/level/stage");  // closes the first state
            manager.lua->close();
            std::_Exit(limit == 0 && !stageEnd ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// update() is not called, so the script's LIMIT(3) does not run. The state only serves to hold an
// object whose finalizer is the host function END, and closing it must not end the stage.
TEST_F(LevelManagerTest, HostFunctionsAreDetachedWhileTheStateCloses) {
    loadScript("LIMIT(3)");
    // A finalizer made through the C interface, which scripts cannot reach.
    lua_State* L = manager.lua->luaState;
    lua_newtable(L);
    lua_newtable(L);
    lua_getglobal(L, "END");
    // The field has to be in the metatable before lua_setmetatable, because Lua marks an object
    // for finalization at that call. The global then keeps the table alive until the state closes.
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "keep");
    manager.lua->close();
    EXPECT_FALSE(stageEnd);
}

TEST_F(LevelManagerTest, AScriptErrorIsToldOnStandardError) {
    ::testing::internal::CaptureStderr();
    // The failing call is in the third line, and the message has to give that line after the
    // script's path. LIMIT(10) ran before it and stays in force.
    loadScript("LIMIT(10)\nlocal x\nx()\nEND()");
    manager.update();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "LevelManager: script error: resource/level/stage/run.lua:3: attempt to call a nil "
              "value (local 'x')\n");
    EXPECT_EQ(limit, 600);
    EXPECT_FALSE(stageEnd);
}

TEST_F(LevelManagerTest, ScriptPathsStayInsideTheResourceTree) {
    // The two files set different limits, 7 * 60 = 420 and 99 * 60 = 5940 frames, so the value of
    // limit tells which one was run.
    write(dir / "resource/level/stage/lib.lua", "LIMIT(7)");
    write(dir / "secret.lua", "LIMIT(99)");
    struct Case {
        const char* call;
        const char* message;
    };
    // For the host functions a refused path is a game error that leaves update(). The text repeats
    // the path as the script wrote it. The secret.lua named here does exist, so being refused is
    // not the same as being missing.
    const Case hostCases[] = {
        {"FMF(\"/etc/passwd\")", "FMF(): refused a path outside resource/: /etc/passwd"},
        {"FMF(\"../../../secret.lua\")",
         "FMF(): refused a path outside resource/: ../../../secret.lua"},
        {"BGM(\"../../run.log\")", "BGM(): refused a path outside resource/: ../../run.log"},
        {"BGM2(\"/tmp/x.ogg\")", "BGM2(): refused a path outside resource/: /tmp/x.ogg"},
    };
    for (const Case& c : hostCases) {
        loadScript(std::string(c.call) + " END()");
        EXPECT_EQ(errorOf(manager), c.message) << c.call;
        EXPECT_FALSE(stageEnd);
    }
    // This string and the two built from it are named variables because the table below keeps only
    // pointers into them.
    const std::string absolute = (dir / "secret.lua").string();
    const std::string absoluteCall = "assert(loadfile(\"" + absolute + "\"))()";
    const std::string absoluteMessage = "loadfile(): refused a path outside resource/: " + absolute;
    // For Lua's own loaders a refused path is a script error: it goes to standard error and the
    // script stops, but update() returns normally. dofile() without an argument would read
    // standard input and is refused too.
    const Case loaderCases[] = {
        {"dofile(\"/etc/passwd\")", "dofile(): refused a path outside resource/: /etc/passwd"},
        {"dofile(\"resource/../secret.lua\")",
         "dofile(): refused a path outside resource/: resource/../secret.lua"},
        {"dofile()", "dofile(): refused a path outside resource/: (standard input)"},
        {absoluteCall.c_str(), absoluteMessage.c_str()},
    };
    for (const Case& c : loaderCases) {
        ::testing::internal::CaptureStderr();
        loadScript(std::string(c.call) + " END()");
        manager.update();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Searched for and not compared as a whole, because the report may carry more text around
        // the message.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find("LevelManager: script error:"), std::string::npos) << err;
        EXPECT_FALSE(stageEnd) << c.call;
        EXPECT_NE(limit, 99 * 60) << c.call;
    }
    // Inside the tree, also by a detour.
    loadScript(
        "dofile('resource/level/stage/lib.lua') "
        "assert(loadfile('resource/../resource/level/stage/lib.lua')) END()");
    manager.update();
    EXPECT_TRUE(stageEnd);
    EXPECT_EQ(limit, 7 * 60);
    // loadfile reads like every data file: a FIFO is refused at once, and an
    // environment given to it is the chunk's.
    ASSERT_EQ(mkfifo((dir / "resource/level/stage/pipe.lua").c_str(), 0644), 0);
    // Opening a FIFO for reading normally blocks until something writes to it, which would hold
    // the game; here loadfile returns nil and a reason. With its own environment the file's
    // LIMIT(7) calls the script's LIMIT, which passes on 8, so the result is 480 frames.
    loadScript(
        "local f, why = loadfile('resource/level/stage/pipe.lua') "
        "local env = {LIMIT = function(s) LIMIT(s + 1) end} "
        "if f == nil and type(why) == 'string' then "
        "  loadfile('resource/level/stage/lib.lua', 't', env)() END() end");
    manager.update();
    EXPECT_TRUE(stageEnd);
    EXPECT_EQ(limit, 8 * 60);
}

TEST_F(LevelManagerTest, LinksInsideTheTreeThatLeadOutAreRefusedByEveryLoader) {
    // A mod whose files are links to the player's own files outside the game.
    write(dir / "secret.lua", "LIMIT(99)");
    fs::create_directories(dir / "outside");
    write(dir / "outside/run.lua", "LIMIT(99) END()");
    // Once the folder itself is a link and once only the run.lua in it. By name both paths lie
    // inside resource/, so the links have to be followed to see where they lead.
    fs::create_directory_symlink(dir / "outside", dir / "resource/level/away");
    fs::create_directories(dir / "resource/level/linked");
    fs::create_symlink(dir / "secret.lua", dir / "resource/level/linked/run.lua");
    for (const char* folder : {"resource/level/away", "resource/level/linked"}) {
        EXPECT_THROW(
            {
                try {
                    manager.load(folder);
                } catch (const TarnError& e) {
                    EXPECT_EQ(e.what(), "LevelManager(): refused a path outside resource/: " +
                                            std::string(folder) + "/run.lua");
                    throw;
                }
            },
            TarnError);
    }

    // All three names look like ordinary files of the stage or the music folder. The refusal must
    // come before the content matters, since the target is neither a formation nor a track.
    fs::create_symlink(dir / "secret.lua", dir / "resource/level/stage/lib.lua");
    fs::create_symlink(dir / "secret.lua", dir / "resource/level/stage/map.fmf");
    fs::create_symlink(dir / "secret.lua", dir / "resource/sound/out.ogg");
    struct Case {
        const char* call;
        const char* message;
    };
    const Case hostCases[] = {
        {"FMF(\"map.fmf\")", "FMF(): refused a path outside resource/: map.fmf"},
        {"BGM(\"out.ogg\")", "BGM(): refused a path outside resource/: out.ogg"},
    };
    for (const Case& c : hostCases) {
        loadScript(std::string(c.call) + " END()");
        EXPECT_EQ(errorOf(manager), c.message) << c.call;
    }
    // The assert turns a loader that returns nil and a message into a script error as well, so
    // both loaders can be checked in the same way.
    for (const char* loader : {"dofile", "loadfile"}) {
        ::testing::internal::CaptureStderr();
        loadScript(std::string("assert(") + loader + "('resource/level/stage/lib.lua')) END()");
        manager.update();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string(loader) +
                           "(): refused a path outside resource/: resource/level/stage/lib.lua"),
                  std::string::npos)
            << err;
        EXPECT_FALSE(stageEnd) << loader;
    }
    EXPECT_NE(limit, 99 * 60);

    // A link that stays inside is followed, and a link loop as run.lua is
    // the loader's own error.
    fs::create_symlink("stage", dir / "resource/level/alias");
    // Written to the stage folder and run from there first, then loaded again through the alias,
    // whose target is relative to the folder the link lies in.
    loadScript("LIMIT(4) END()");
    manager.load("resource/level/alias");
    manager.update();
    EXPECT_TRUE(stageEnd);
    EXPECT_EQ(limit, 4 * 60);
    fs::create_directories(dir / "resource/level/loop");
    // The link points to itself. It leads nowhere outside the tree, so what is reported is the
    // read error of the system and not a refusal.
    fs::create_symlink("run.lua", dir / "resource/level/loop/run.lua");
    try {
        manager.load("resource/level/loop");
        ADD_FAILURE() << "a link loop loaded";
    } catch (const TarnError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "Lua: cannot read resource/level/loop/run.lua: Too many levels of symbolic links");
    }
}

// math.mod takes the sign of its first argument, so -7 and 3 give -1 where Lua's % operator gives
// 2. unpack with the bounds 2 and 3 returns 5 and 6, of which d takes the first.
TEST_F(LevelManagerTest, Lua50NamesAreThere) {
    loadScript(R"(
        local a, b, c = unpack({1, 2, 3})
        local d = unpack({4, 5, 6}, 2, 3)
        if math.mod(7, 3) == 1 and math.mod(-7, 3) == -1 and math.pow(2, 10) == 1024 and
           math.ldexp(0.5, 4) == 8 and math.log10(1000) == 3 and a + b + c == 6 and d == 5 then
            END()
        end
    )");
    manager.update();
    EXPECT_TRUE(stageEnd);
}

// The check works on the text of the path alone, so none of these files needs to exist and no
// fixture is used. "." and doubled slashes are ignored and ".." takes back one step:
// resource/a/../../x ends as x, outside. The first part must be exactly "resource", which rules
// out resourcex/a, and something must follow it, so the folder itself does not count.
TEST(ScriptPaths, InsideTheResourceTreeByName) {
    const std::pair<const char*, bool> cases[] = {
        {"resource/level/easy/run.lua", true},
        {"./resource//sound/x.ogg", true},
        {"resource/a/../b", true},
        {"resource/../resource/x", true},
        {"resource", false},
        {"resource/", false},
        {"resource/..", false},
        {"resource/a/../../x", false},
        {"resource/../x", false},
        {"../resource/x", false},
        {"/resource/x", false},
        {"resourcex/a", false},
        {"save.dat", false},
        {"", false},
    };
    for (const auto& [path, inside] : cases) EXPECT_EQ(isInsideResourceTree(path), inside) << path;
}
