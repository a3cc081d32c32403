// SPDX-License-Identifier: MIT
// The program entry on the headless platform: settings failures end before
// the platform starts, a platform that cannot start ends with status 1,
// every other error is logged and shut down with status 0, and the frame loop draws the frame
// counter only in debug mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/runelle2.h"
#include "game/scenes/scenedispatch.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "tests/support/game_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole program inside the test process. The working directory, the headless platform's
// state and currentScene are shared by the process, so SetUp and TearDown put them back; otherwise
// what one run leaves behind would reach the next test.
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldDir = fs::current_path();
        headless::reset();
    }
    void TearDown() override {
        fs::current_path(oldDir);
        headless::setRecording(false);
        currentScene = 0;
    }
    // Runs the whole program in the folder with the given arguments.
    int run(runner::GameFolder& folder, std::vector<std::string> args = {}) {
        // The program's files are found by relative names, such as run.log and options.ini, so the
        // folder has to be the working directory before the program starts.
        fs::current_path(folder.root());
        // The pointers lead into name and args, which both live until run returns and so outlast
        // the call of runelle2Main.
        std::vector<char*> argv;
        std::string name = "runelle2";
        argv.push_back(name.data());
        for (std::string& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStdout();
        // The count includes the program name: 1 without arguments, 2 with one.
        int status = runelle2Main(static_cast<int>(argv.size()), argv.data());
        // Replaced by each run, so a test with several runs sees the output of the latest.
        output = ::testing::internal::GetCapturedStdout();
        return status;
    }
    fs::path oldDir;
    std::string output;
};

TEST_F(EntryTest, SettingsErrorEndsWithStatusOneBeforeThePlatform) {
    runner::GameFolder folder("entry_settings", {{"WIDTH", "-5"}});
    folder.writeFile("run.log", "earlier\n");
    // This failure goes to standard output alone and the log keeps its earlier text, unlike the
    // failures further down, which write run.log.
    EXPECT_EQ(run(folder), 1);
    EXPECT_EQ(output, "Error: not digit value ... 'WIDTH' -> '-5'\n");
    EXPECT_EQ(folder.readFile("run.log"), "earlier\n");
    EXPECT_EQ(headless::caption(), "") << "Tarn_init must not run";
}

TEST_F(EntryTest, QuitIsLoggedAndTheRunEndsWithStatusZero) {
    runner::GameFolder folder("entry_quit");
    folder.writeFile("run.log", "earlier\n");
    // The title's start waits one frame; the close comes at the end of the
    // first loop frame.
    headless::requestQuitAfter(2);
    EXPECT_EQ(run(folder), 0);
    EXPECT_EQ(output, "dTarn system quit.\n");
    // The earlier line is gone: a run that gets past the settings starts the log anew.
    EXPECT_EQ(folder.readFile("run.log"), "dTarn system quit.\n");
    EXPECT_EQ(headless::caption(), "RUNELLE DRIVE 2");
    EXPECT_EQ(headless::swapCount(), 1) << "one frame ran before the quit";
    EXPECT_FALSE(headless::cursorShown()) << "the game draws its own cursor, in a window too";
    EXPECT_THROW(Tarn_playWAV("shot", 0, -1), TarnError) << "Tarn_quit freed the sounds";
}

TEST_F(EntryTest, APlatformThatCannotStartIsLoggedAndEndsWithStatusOne) {
    runner::GameFolder folder("entry_no_display");
    headless::failInit("Tarn_init: Couldn't initialize SDL");
    // Status 1 sets this apart from an error after the platform has started, such as a missing
    // sound, which ends with 0.
    EXPECT_EQ(run(folder), 1);
    EXPECT_EQ(output, "Tarn_init: Couldn't initialize SDL\n");
    EXPECT_EQ(folder.readFile("run.log"), "Tarn_init: Couldn't initialize SDL\n");
    EXPECT_EQ(headless::swapCount(), 0);
}

TEST_F(EntryTest, AnyArgumentMeansFullScreenWithHiddenCursor) {
    runner::GameFolder folder("entry_full");
    // Asked for before the program starts; without it nothing here would end the frame loop.
    headless::requestQuit();
    EXPECT_EQ(run(folder, {""}), 0);
    EXPECT_FALSE(headless::cursorShown());
}

TEST_F(EntryTest, ThePlayersOptionsFileIsInForceFromTheStart) {
    runner::GameFolder folder("entry_options", {{"SE_VOLUME", "100"}, {"BGM_VOLUME", "90"}});
    // SE_VOLUME stands in both files and the player's 32 wins over 100. BGM_VOLUME is missing
    // here, so the 90 of game.ini stays.
    folder.writeFile("options.ini", "SE_VOLUME = 32\nKEY_BUTTON1 = space\nWINDOW_SCALE = 1\n");
    headless::requestQuitAfter(2);
    EXPECT_EQ(run(folder), 0);
    EXPECT_EQ(headless::effectVolume(), 32);
    EXPECT_EQ(headless::mixerMusicVolume(), 128 * 90 / 128) << "game.ini's, the file has none";
    EXPECT_EQ(Tarn_getBindings().keys[TARN_ACTION_BUTTON1], TARN_KEY_SPACE);
    EXPECT_EQ(Tarn_getWindowScale(), 1);
    EXPECT_FALSE(Tarn_isFullScreen());

    // The argument's full screen is for the run; the file stays the player's.
    headless::reset();
    folder.writeFile("options.ini", "");
    headless::requestQuitAfter(2);
    EXPECT_EQ(run(folder, {"-f"}), 0);
    EXPECT_TRUE(Tarn_isFullScreen());
    EXPECT_EQ(Tarn_getWindowScale(), 2) << "the largest that fits 1920 x 1080";
    EXPECT_EQ(folder.readFile("options.ini"), "");

    // A damaged one is set aside and the game plays with game.ini's.
    headless::reset();
    folder.writeFile("options.ini", "KEY_PAUSE = escape\n");
    headless::requestQuitAfter(2);
    ::testing::internal::CaptureStderr();
    // run captures standard output itself, so only standard error is captured around it.
    EXPECT_EQ(run(folder), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("options.ini.damaged"),
              std::string::npos);
    EXPECT_EQ(output, "dTarn system quit.\n");
    EXPECT_EQ(headless::effectVolume(), 100);
    // Nothing of the damaged file is used: the bindings equal freshly constructed ones. The file
    // is moved, not deleted, so the player's text survives under the other name.
    EXPECT_EQ(Tarn_getBindings(), TarnBindings{});
    EXPECT_FALSE(folder.exists("options.ini"));
    EXPECT_EQ(folder.readFile("options.ini.damaged"), "KEY_PAUSE = escape\n");
}

TEST_F(EntryTest, ResourceErrorIsLoggedAlone) {
    runner::GameFolder folder("entry_voice");
    // The load fails during start-up: the log holds this one error without the quit message, no
    // frame is swapped, and the status is still 0.
    folder.remove("resource/sound/v7.wav");
    EXPECT_EQ(run(folder), 0);
    EXPECT_EQ(folder.readFile("run.log"),
              "Tarn_loadWAV: Mix_LoadWAV_RW with NULL src(resource/sound/v7.wav)\n");
    EXPECT_EQ(headless::swapCount(), 0);
}

TEST_F(EntryTest, FrameCounterOnlyInDebugMode) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // SetUp runs once for both passes, so this reset keeps the first pass's draw calls out of
        // the second's count. It comes ahead of the recording and the quit request, which belong
        // to the new pass.
        headless::reset();
        runner::GameFolder folder("entry_debug", {{"DEBUG", debug ? "true" : "false"}});
        headless::setRecording(true);
        // One loop frame runs, as in the quit test. A second frame would draw the counter again
        // and double the glyphs.
        headless::requestQuitAfter(2);
        EXPECT_EQ(run(folder), 0);
        // The counter is told from other text by place and size: glyphs 16 wide at y = 448, from x
        // = 280 rightwards. Its text has five characters, so one frame in debug mode gives 5.
        int fpsGlyphs = 0;
        for (const headless::DrawCall& c : headless::drawCalls())
            if (c.kind == headless::DrawKind::Glyph && c.x >= 280 && c.y == 480 - 32 && c.w == 16)
                ++fpsGlyphs;
        EXPECT_EQ(fpsGlyphs, debug ? 5 : 0);  // "FPS:0"
    }
}

}  // namespace
