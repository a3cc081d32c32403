// SPDX-License-Identifier: MIT
// Whole runs through the real scenes on the headless platform: title, menu,
// stage, clear, result and back; the pause menu; time over; the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/objects/player.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "settings/configparser.h"
#include "tests/support/game_folder.h"

namespace {

using runner::GameFolder;
using runner::HeadlessRunner;

constexpr uint8_t kLeft = TARN_MOUSE_LEFT;
constexpr uint8_t kMiddle = TARN_MOUSE_MIDDLE;

// The smallest stage: it ends in its first turn and clears in the next frame.
constexpr const char* kInstantStage = "LIMIT(60)\nEND()\ncoroutine.yield()\n";
// A stage that never ends by itself.
constexpr const char* kEndlessStage = "LIMIT(60)\nwhile true do coroutine.yield() end\n";

// Mouse heights of the menu rows.
int menuRowY(int row) {
    return 220 + 40 * (row + 1) - 10;
}

std::string saveValue(const GameFolder& folder, const std::string& key) {
    ConfigParser p;
    p.load((folder.root() / "save.dat").string());
    return p.getString(key);
}

// Title -> menu -> the difficulty's row -> the stage's first play frame.
void startStage(HeadlessRunner& run, int row) {
    run.click(320, 100, kLeft);  // press the button on the title
    ASSERT_EQ(run.title().state, SceneTitle::Menu);
    run.setMouse(320, menuRowY(row));
    run.frame();
    ASSERT_EQ(run.title().choice, row);
    run.click(320, menuRowY(row), kLeft);
    ASSERT_EQ(run.title().state, SceneTitle::Starting);
    ASSERT_TRUE(run.runUntil([&] { return run.currentScene() == 1; }, 100));
    ASSERT_TRUE(run.runUntil([&] { return run.main().state == SceneMain::Play; }, 40));
}

int countSounds(const std::string& key) {
    const auto& calls = headless::soundCalls();
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const headless::SoundCall& c) { return c.key == key; }));
}

TEST(SceneFlow, InstantStageClearsInItsSecondPlayFrameAndWritesTheRecords) {
    GameFolder folder("flow_easy");
    folder.writeStage(EASY, kInstantStage);
    HeadlessRunner run(folder, 1);
    ASSERT_EQ(saveValue(folder, "EASY"), "215999");

    startStage(run, EASY);
    SceneMain& m = run.main();
    run.frame();  // first play frame: the script's turn
    EXPECT_EQ(m.state, SceneMain::Play);
    EXPECT_EQ(limit, 3600);
    run.frame();  // second: cleared before the limit runs
    ASSERT_EQ(m.state, SceneMain::ClearSlow);
    EXPECT_EQ(m.playTime, 2);
    EXPECT_EQ(frameInterval, 66);
    EXPECT_EQ(m.recordBlink, 40);
    // The time is saved at the clear, the score only after the confirmation.
    EXPECT_EQ(saveValue(folder, "EASY"), "2");
    EXPECT_EQ(saveValue(folder, "EASY_SCORE"), "0");

    ASSERT_TRUE(run.runUntil([&] { return m.state == SceneMain::ClearShown; }, 70));
    EXPECT_EQ(frameInterval, 16);
    EXPECT_EQ(m.timer, 90);

    // A click during the countdown skips it and does not confirm as well.
    run.click(320, 240, kLeft);
    EXPECT_EQ(m.state, SceneMain::ClearShown);
    EXPECT_EQ(m.timer, 0);
    run.frame();
    EXPECT_EQ(m.recordBlink, 0);  // the flicker ends with the countdown
    EXPECT_EQ(saveValue(folder, "EASY_SCORE"), "0");

    headless::setRecording(true);
    run.click(320, 240, kLeft);
    ASSERT_EQ(m.state, SceneMain::ResultFade);
    EXPECT_EQ(m.totalScore, 67000);
    EXPECT_EQ(m.grade, 5);
    EXPECT_EQ(saveValue(folder, "EASY_SCORE"), "67000");
    EXPECT_EQ(saveValue(folder, "EASY_GRADE"), "5");
    EXPECT_EQ(saveValue(folder, "HELL_CLEAR"), "false");
    EXPECT_EQ(headless::currentMusic(), "resource/sound/10.ogg");

    ASSERT_TRUE(run.runUntil([&] { return m.state == SceneMain::Result; }, 200));
    // Ten deaf frames, then button 1 returns to the title.
    run.click(320, 240, kLeft);
    EXPECT_EQ(run.currentScene(), 1);
    run.frames(10);
    run.click(320, 240, kLeft);
    EXPECT_EQ(run.currentScene(), 0);
    EXPECT_EQ(run.title().state, SceneTitle::PressButton);
    EXPECT_EQ(run.title().saveData->getInt("EASY"), 2);
    EXPECT_EQ(run.title().timeText(2), "00:00:033");
    EXPECT_EQ(run.title().medals[EASY + 1], 0);  // grade 5: gold medal
    EXPECT_TRUE(run.title().canChangeImages);
}

TEST(SceneFlow, HellClearUnlocksTheStaffRowEvenWithoutABetterTime) {
    GameFolder folder("flow_hell");
    folder.writeStage(HELL, kInstantStage);
    folder.writeFile("save.dat",
                     "EASY = 215999\nNORMAL = 215999\nHARD = 215999\nHELL = 1\n"
                     "EASY_SCORE = 0\nNORMAL_SCORE = 0\nHARD_SCORE = 0\nHELL_SCORE = 99999\n"
                     "HELL_CLEAR = false\n"
                     "EASY_GRADE = 0\nNORMAL_GRADE = 0\nHARD_GRADE = 0\nHELL_GRADE = 7\n");
    HeadlessRunner run(folder, 2);

    // Before the clear the STAFF band keeps the choice.
    run.click(320, 100, kLeft);
    run.setMouse(320, menuRowY(HELL));
    run.frame();
    run.setMouse(320, 420);
    run.frame();
    EXPECT_EQ(run.title().choice, HELL);
    run.click(320, menuRowY(HELL), kLeft);
    ASSERT_TRUE(run.runUntil([&] { return run.main().state == SceneMain::Play; }, 140));
    EXPECT_EQ(difficulty, HELL);

    run.frames(2);
    ASSERT_EQ(run.main().state, SceneMain::ClearSlow);
    EXPECT_EQ(run.main().recordBlink, 0);  // 2 frames do not beat 1
    EXPECT_EQ(saveValue(folder, "HELL"), "1");
    EXPECT_EQ(saveValue(folder, "HELL_CLEAR"), "true");

    ASSERT_TRUE(run.runUntil([&] { return run.main().state == SceneMain::ClearShown; }, 70));
    run.click(0, 0, kLeft);
    run.click(0, 0, kLeft);
    ASSERT_EQ(run.main().state, SceneMain::ResultFade);
    // Neither beats the stored values.
    EXPECT_EQ(saveValue(folder, "HELL_SCORE"), "99999");
    EXPECT_EQ(saveValue(folder, "HELL_GRADE"), "7");

    ASSERT_TRUE(run.runUntil([&] { return run.main().state == SceneMain::Result; }, 200));
    run.frames(10);
    run.click(0, 0, kLeft);
    ASSERT_EQ(run.currentScene(), 0);
    run.click(320, 100, kLeft);
    headless::setRecording(true);
    headless::clearRecords();
    run.setMouse(320, 420);
    run.frame();
    EXPECT_EQ(run.title().choice, SceneTitle::kStaffRow);
    EXPECT_EQ(countSounds("click"), 1);
    run.click(320, 420, kLeft);
    EXPECT_EQ(run.title().state, SceneTitle::Staff);
}

TEST(SceneFlow, PauseMenuRowsFollowTheMouseAndDoWhatTheySay) {
    GameFolder folder("flow_pause");
    folder.writeStage(EASY, kEndlessStage);
    HeadlessRunner run(folder, 3);
    startStage(run, EASY);
    SceneMain& m = run.main();
    run.frames(30);
    ASSERT_EQ(m.state, SceneMain::Play);

    run.click(320, 100, kMiddle);
    ASSERT_EQ(m.state, SceneMain::Pause);
    EXPECT_EQ(m.pauseChoice, 2);  // opened on CANCEL, the mouse being elsewhere
    const int frozenLimit = limit;
    const int frozenTime = m.playTime;
    struct {
        int y, choice;
    } bands[] = {{219, 2}, {220, 0}, {259, 0}, {260, 1}, {299, 1}, {300, 2}, {339, 2}, {340, 2}};
    for (const auto& band : bands) {
        run.setMouse(320, band.y);
        run.frame();
        EXPECT_EQ(m.pauseChoice, band.choice) << band.y;
    }
    EXPECT_EQ(limit, frozenLimit);
    EXPECT_EQ(m.playTime, frozenTime);

    // CANCEL, then button 3 pauses again and closes the menu too.
    run.click(320, 310, kLeft);
    EXPECT_EQ(m.state, SceneMain::Play);
    run.click(320, 310, kMiddle);
    ASSERT_EQ(m.state, SceneMain::Pause);
    run.click(320, 310, kMiddle);
    EXPECT_EQ(m.state, SceneMain::Play);

    // RESTART starts the stage over, with the looped restart music.
    run.frames(5);
    run.click(320, 310, kMiddle);
    headless::setRecording(true);
    run.setMouse(320, 230);
    run.frame();
    run.click(320, 230, kLeft);
    EXPECT_EQ(m.state, SceneMain::Intro);
    EXPECT_EQ(m.playTime, 0);
    EXPECT_EQ(limit, 180 * 60);
    EXPECT_EQ(headless::currentMusic(), "resource/sound/5.ogg");
    ASSERT_FALSE(headless::musicCalls().empty());
    EXPECT_EQ(headless::musicCalls().back().loops, -1);

    // BACK TO TITLE.
    ASSERT_TRUE(run.runUntil([&] { return m.state == SceneMain::Play; }, 40));
    run.frames(3);
    run.click(320, 270, kMiddle);
    ASSERT_EQ(m.state, SceneMain::Pause);
    run.setMouse(320, 270);
    run.frame();
    run.click(320, 270, kLeft);
    EXPECT_EQ(run.currentScene(), 0);
    EXPECT_EQ(headless::currentMusic(), "resource/sound/99.ogg");
}

TEST(SceneFlow, TimeOverFadesTheMusicExplodesThePlayerAndWaitsForButtonOne) {
    GameFolder folder("flow_timeover");
    folder.writeStage(NORMAL, "LIMIT(2)\nBGM(\"3.ogg\")\nwhile true do coroutine.yield() end\n");
    HeadlessRunner run(folder, 4);
    startStage(run, NORMAL);
    SceneMain& m = run.main();
    headless::setRecording(true);
    ASSERT_TRUE(run.runUntil([&] { return m.state != SceneMain::Play; }, 200));
    ASSERT_EQ(m.state, SceneMain::TimeOver);
    EXPECT_EQ(limit, 0);
    EXPECT_EQ(m.timer, 60);
    ASSERT_FALSE(headless::musicCalls().empty());
    EXPECT_EQ(headless::musicCalls().back().op, "stop");
    EXPECT_EQ(headless::musicCalls().back().ms, 1000);
    EXPECT_TRUE(m.player->isDamaged());
    // The second voice and the clock ran down to "v1".
    EXPECT_EQ(countSounds("v1"), 1);
    EXPECT_EQ(countSounds("v2"), 1);
    EXPECT_EQ(countSounds("v3"), 0);

    run.frames(60);
    ASSERT_EQ(m.state, SceneMain::TimeOverShown);
    EXPECT_FALSE(m.player->exists);
    EXPECT_EQ(countSounds("destroy1"), 1);
    run.frames(30);
    EXPECT_EQ(m.state, SceneMain::TimeOverShown);
    run.click(0, 0, kLeft);
    EXPECT_EQ(run.currentScene(), 0);
    // Nothing was recorded for a lost stage.
    EXPECT_EQ(saveValue(folder, "NORMAL"), "215999");
}

}  // namespace

namespace {

// A pad alone: one push of a button (held one sampled frame, released one).
void padPush(HeadlessRunner& run, int button) {
    headless::setJoyButton(button, true);
    run.frame();
    headless::setJoyButton(button, false);
    run.frame();
}

// Tilts the stick up or down until the pointer is in [y0, y1); false when it
// did not get there.
bool stickTo(HeadlessRunner& run, int y0, int y1) {
    for (int i = 0; i < 200; ++i) {
        const int y = Tarn_getMouseY();
        if (y >= y0 && y < y1) {
            headless::setJoyAxes(0, 0);
            run.frame();
            return true;
        }
        // Half-way out: slow enough not to overshoot a 40-pixel row.
        headless::setJoyAxes(0, y < y0 ? 20000 : -20000);
        run.frame();
    }
    return false;
}

TEST(SceneFlow, APadAloneStartsAStageAimsWarpsPausesAndResumes) {
    GameFolder folder("flow_pad");
    folder.writeStage(NORMAL, kEndlessStage);
    HeadlessRunner run(folder, 5);
    headless::setJoystick(3);
    run.frame();
    padPush(run, 0);
    ASSERT_EQ(run.title().state, SceneTitle::Menu);
    ASSERT_TRUE(stickTo(run, 280, 320));
    EXPECT_EQ(run.title().choice, NORMAL);
    padPush(run, 0);
    ASSERT_EQ(run.title().state, SceneTitle::Starting);
    ASSERT_TRUE(run.runUntil([&] { return run.main().state == SceneMain::Play; }, 200));
    SceneMain& m = run.main();

    // The aim follows the stick; button 2 warps the player onto it.
    headless::setJoyAxes(-32767, 0);
    run.frames(20);
    headless::setJoyAxes(0, 0);
    run.frame();
    const float aimX = m.player->aim.x;
    EXPECT_LT(aimX, 200);
    padPush(run, 1);
    EXPECT_NEAR(m.player->x, aimX, 40) << "warped towards the cursor";

    padPush(run, 2);
    ASSERT_EQ(m.state, SceneMain::Pause);
    EXPECT_EQ(m.pauseChoice, 2);
    ASSERT_TRUE(stickTo(run, 260, 300));
    EXPECT_EQ(m.pauseChoice, 1);
    ASSERT_TRUE(stickTo(run, 300, 340));
    padPush(run, 0);
    EXPECT_EQ(m.state, SceneMain::Play) << "CANCEL";
}

TEST(SceneFlow, LosingTheFocusPausesOnCancelAndChangesNothingElse) {
    GameFolder folder("flow_focus");
    folder.writeStage(EASY, kEndlessStage);
    HeadlessRunner run(folder, 6);
    startStage(run, EASY);
    SceneMain& m = run.main();
    run.frames(10);
    ASSERT_EQ(m.state, SceneMain::Play);
    // The pause button first, for what its two frames do to the clock.
    int limitBefore = limit;
    int timeBefore = m.playTime;
    run.click(320, 310, kMiddle);
    ASSERT_EQ(m.state, SceneMain::Pause);
    const int buttonLimitStep = limitBefore - limit;
    const int buttonTimeStep = m.playTime - timeBefore;
    run.click(320, 310, kLeft);
    ASSERT_EQ(m.state, SceneMain::Play);
    run.frames(5);

    limitBefore = limit;
    timeBefore = m.playTime;
    run.setMouse(320, 230);  // over RESTART: the menu still opens on CANCEL
    headless::setFocus(false);
    run.frame();  // sampled here
    run.frame();  // seen by the play step
    ASSERT_EQ(m.state, SceneMain::Pause);
    EXPECT_EQ(m.pauseChoice, 2);
    EXPECT_EQ(limitBefore - limit, buttonLimitStep) << "as the pause button would";
    EXPECT_EQ(m.playTime - timeBefore, buttonTimeStep);
    const int frozenLimit = limit;
    run.frames(30);
    EXPECT_EQ(limit, frozenLimit) << "the clock stands while the focus is away";
    EXPECT_EQ(m.state, SceneMain::Pause);

    // Back in focus nothing resumes by itself; CANCEL does.
    headless::setFocus(true);
    run.frames(20);
    EXPECT_EQ(m.state, SceneMain::Pause);
    run.click(320, 310, kLeft);
    EXPECT_EQ(m.state, SceneMain::Play);

    // Outside play (the title) a lost focus changes nothing.
    run.click(320, 270, kMiddle);
    run.setMouse(320, 270);
    run.frame();
    run.click(320, 270, kLeft);
    ASSERT_EQ(run.currentScene(), 0);
    const int titleState = run.title().state;
    headless::setFocus(false);
    run.frames(5);
    EXPECT_EQ(run.currentScene(), 0);
    EXPECT_EQ(run.title().state, titleState);
}

// The focus comes back with a click at height y: the press arrives `delay`
// frames after the focus (a window manager hands the focus over on the
// press), pressed and released between two frames.
void clickBackAt(HeadlessRunner& run, int y, int delay) {
    run.setMouse(400, y);  // the pointer enters with the click
    headless::setFocus(true);
    run.frames(delay);
    headless::mouseButtonEvent(1, true);
    headless::mouseButtonEvent(1, false);
    run.frame();
}

TEST(SceneFlow, TheClickThatBringsTheFocusBackChoosesNoRow) {
    GameFolder folder("flow_focus_back");
    folder.writeStage(EASY, kEndlessStage);
    HeadlessRunner run(folder, 6);
    startStage(run, EASY);
    SceneMain& m = run.main();
    // RESTART, BACK TO TITLE, CANCEL and above the menu, at once and a few
    // frames late.
    for (int y : {240, 275, 320, 100}) {
        for (int delay : {0, 1, 3}) {
            ASSERT_EQ(run.currentScene(), 1);
            ASSERT_EQ(m.state, SceneMain::Play);
            const int playedBefore = m.playTime;
            run.setMouse(320, 200);
            headless::setFocus(false);
            run.frames(5);
            ASSERT_EQ(m.state, SceneMain::Pause);
            clickBackAt(run, y, delay);
            run.frames(30);
            EXPECT_EQ(m.state, SceneMain::Pause) << "y " << y << ", delay " << delay;
            EXPECT_EQ(m.pauseChoice, 2) << "y " << y << ": CANCEL until the pointer moves";
            EXPECT_GE(m.playTime, playedBefore) << "not restarted";
            // A click without a move is the player's own choice: CANCEL.
            headless::mouseButtonEvent(1, true);
            headless::mouseButtonEvent(1, false);
            run.frames(2);  // sampled at the end of the first, taken by the second
            EXPECT_EQ(m.state, SceneMain::Play) << "y " << y;
            run.frames(3);
        }
    }

    // Once the pointer moves after coming back, it chooses as it always did.
    headless::setFocus(false);
    run.frames(3);
    clickBackAt(run, 320, 0);
    run.frames(20);
    run.setMouse(400, 280);
    run.frame();
    EXPECT_EQ(m.pauseChoice, 1);
    run.setMouse(400, 300);
    run.frame();
    EXPECT_EQ(m.pauseChoice, 2);
    run.click(400, 310, kLeft);
    ASSERT_EQ(m.state, SceneMain::Play);

    // The pause button's own pause chooses by the pointer from its first
    // frame, as before.
    run.setMouse(320, 240);
    run.click(320, 240, kMiddle);
    ASSERT_EQ(m.state, SceneMain::Pause);
    run.frame();
    EXPECT_EQ(m.pauseChoice, 0);
    run.setMouse(320, 320);
    run.frame();
    run.click(320, 320, kLeft);
    ASSERT_EQ(m.state, SceneMain::Play);

    // Told from outside (a hidden page) with the platform's focus unchanged:
    // the same pause and the same coming back.
    sceneFocusLost();
    run.frame();
    ASSERT_EQ(m.state, SceneMain::Pause);
    EXPECT_EQ(m.pauseChoice, 2);
    run.setMouse(400, 240);
    headless::mouseButtonEvent(1, true);
    headless::mouseButtonEvent(1, false);
    run.frames(30);
    EXPECT_EQ(m.state, SceneMain::Pause) << "the click that showed the page again";
    EXPECT_EQ(m.pauseChoice, 2);
}

}  // namespace

namespace {

TEST(SceneFlow, TheVolumeKeysScaleEveryEffectAndEveryMusicVolumeTheGameSets) {
    GameFolder folder("flow_volume", {{"SE_VOLUME", "64"}, {"BGM_VOLUME", "32"}});
    folder.writeStage(EASY, "LIMIT(11)\nwhile true do coroutine.yield() end\n");
    HeadlessRunner run(folder, 7);
    EXPECT_EQ(headless::effectVolume(), 64);
    EXPECT_EQ(headless::mixerMusicVolume(), 32) << "the title's full volume, scaled";
    startStage(run, EASY);
    // The last ten seconds lower the music; the game still sees its own value.
    ASSERT_TRUE(run.runUntil([] { return Tarn_getBgmVolume() == 32; }, 300));
    EXPECT_EQ(headless::mixerMusicVolume(), 8);
    EXPECT_EQ(headless::effectVolume(), 64);
}

}  // namespace
