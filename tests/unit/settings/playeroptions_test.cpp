// SPDX-License-Identifier: MIT
// The player's options: game.ini's optional keys, options.ini read after it
// and overriding only what it holds, the round trip of the file, a damaged
// file set aside, and the replays' settings hash blind to the options.
#include "settings/playeroptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/replay/replayfile.h"
#include "platform/tarn_error.h"
#include "settings/sysinfo.h"

namespace fs = std::filesystem;

namespace {

// Checks how the player's options come from two sources: game.ini, loaded into the global GH
// settings, and options.ini, read on top of it. A test loads its game.ini first, because the path
// of the options file follows GH::SAVE_DATA, which that step points into the temporary folder.
// Results are compared as whole PlayerOptions values, as the exact text saved, or as the damaged
// file left under its new name. Since GH is shared by the whole process, teardown reloads the
// shipped settings.
std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlayerOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name holds the process id but no test name, so tests in one process reuse the
        // folder, and the next line must empty it.
        dir = fs::temp_directory_path() / ("runelle2_options_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        shipped = readText(std::string(RUNELLE_SOURCE_DIR) + "/resource/level/game.ini");
    }
    void TearDown() override {
        fs::remove_all(dir);
        // Other tests read GH: leave the shipped settings behind.
        GH::loadFrom(std::string(RUNELLE_SOURCE_DIR) + "/resource/level/game.ini");
    }
    // game.ini is the shipped one plus the lines given (a later line wins).
    void loadGameIni(const std::string& extra) {
        // The unnamed stream closes at the end of the statement, so loadFrom reads the complete
        // file.
        std::ofstream(dir / "game.ini") << shipped << extra;
        GH::loadFrom((dir / "game.ini").string());
        // This comes after the load, which sets SAVE_DATA from the file; the other way round, the
        // options path would leave the temporary folder.
        GH::SAVE_DATA = (dir / "save.dat").string();
    }
    void writeOptions(const std::string& text) { std::ofstream(dir / "options.ini") << text; }

    fs::path dir;
    std::string shipped;
};

TEST_F(PlayerOptionsTest, TheFileLivesBesideTheSaveFile) {
    loadGameIni("");
    EXPECT_EQ(fs::path(optionsFilePath()), dir / "options.ini");
    GH::SAVE_DATA = "save.dat";
    // A bare save name has no folder part, so the result is a bare name too, relative to the
    // working directory.
    EXPECT_EQ(optionsFilePath(), "options.ini");
}

TEST_F(PlayerOptionsTest, OptionsFileOverridesGameIniOnlyWhereItHasAKey) {
    loadGameIni("SE_VOLUME = 40\nBGM_VOLUME = 100\nKEY_BUTTON1 = space\nSTICK_SPEED = 150\n");
    writeOptions("BGM_VOLUME = 64\nPAD_PAUSE = 9\nFULL_SCREEN = on\nWIDTH = 9999\n");
    const PlayerOptions o = loadPlayerOptions(optionsFilePath());
    // Fields not set below keep their built-in defaults, so the comparison also requires the
    // shipped game.ini to agree with those defaults.
    PlayerOptions expected;
    expected.seVolume = 40;                                        // game.ini's
    expected.bgmVolume = 64;                                       // the file's
    expected.bindings.keys[TARN_ACTION_BUTTON1] = TARN_KEY_SPACE;  // game.ini's
    expected.bindings.stickSpeed = 150;
    expected.bindings.pads[TARN_ACTION_PAUSE] = 9;
    expected.fullScreen = true;
    EXPECT_EQ(o, expected);
    EXPECT_EQ(GH::WIDTH, 640) << "only the player's options are read from the file";
    // Nothing there: game.ini's options alone.
    fs::remove(dir / "options.ini");
    EXPECT_EQ(loadPlayerOptions(optionsFilePath()), gameIniOptions());
}

TEST_F(PlayerOptionsTest, SavedOptionsReadBackAndOnlyWhatDiffersIsWritten) {
    loadGameIni("SE_VOLUME = 40\n");
    PlayerOptions o = gameIniOptions();
    savePlayerOptions(optionsFilePath(), o);
    // Nothing differs from game.ini, so the file is written but holds no lines.
    EXPECT_EQ(readText(dir / "options.ini"), "");

    o.seVolume = 128;  // back to the full volume game.ini does not have
    o.bgmVolume = 0;
    o.windowScale = 3;
    o.fullScreen = true;
    o.picture = "NATIVE";
    o.bindings.keys[TARN_ACTION_BUTTON2] = 304;  // lshift
    o.bindings.keys[TARN_ACTION_PAUSE] = 261;    // kp5
    o.bindings.pads[TARN_ACTION_BUTTON1] = 6;
    o.bindings.stickSpeed = 75;
    o.imageSet = 2;
    savePlayerOptions(optionsFilePath(), o);
    // Codes are saved by name: 304 becomes lshift and 261 becomes kp5. SE_VOLUME = 128 is written
    // because game.ini says 40, even though 128 is the default when the key is absent.
    EXPECT_EQ(readText(dir / "options.ini"),
              "SE_VOLUME = 128\nBGM_VOLUME = 0\nWINDOW_SCALE = 3\nFULL_SCREEN = true\n"
              "PICTURE = NATIVE\nKEY_BUTTON2 = lshift\nKEY_PAUSE = kp5\nPAD_BUTTON1 = 6\n"
              "STICK_SPEED = 75\nIMAGE_SET = 2\n");
    EXPECT_EQ(loadPlayerOptions(optionsFilePath()), o);
    // Written by renaming a temporary over it, with the old file's mode.
    ::chmod((dir / "options.ini").c_str(), 0600);
    savePlayerOptions(optionsFilePath(), gameIniOptions());
    // The 0600 set above must survive the replacement; a new file with default permissions would
    // usually be readable by others. The mask drops the set-id and sticky bits from the
    // comparison.
    EXPECT_EQ(fs::status(dir / "options.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PlayerOptionsTest, DamagedFileIsSetAsideAndGameIniStands) {
    // A volume other than the default 128 shows that the fallback is game.ini's options and not
    // the built-in ones.
    loadGameIni("BGM_VOLUME = 90\n");
    // One bad line rejects the whole file: in the case with two lines, the valid SE_VOLUME = 64 is
    // dropped along with BGM_VOLUME = -1.
    const char* damaged[] = {
        "SE_VOLUME = loud\n",
        "SE_VOLUME = 129\n",
        "KEY_BUTTON1 = escape\n",
        "KEY_PAUSE = f1\n",
        "KEY_BUTTON3 = banana\n",
        "PAD_BUTTON2 = 4\n",
        "PAD_PAUSE = 32\n",
        "PICTURE = huge\n",
        "STICK_SPEED = 10\n",
        "FULL_SCREEN = maybe\n",
        "IMAGE_SET = 5\n",
        "WINDOW_SCALE = 17\n",
        "SE_VOLUME = 64\nBGM_VOLUME = -1\n",
        "PAD_BUTTON3 =\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Without this, a file set aside in the previous round could satisfy the checks of this
        // one.
        fs::remove(dir / "options.ini.damaged");
        writeOptions(text);
        testing::internal::CaptureStderr();
        const PlayerOptions o = loadPlayerOptions(optionsFilePath());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(o, gameIniOptions());
        EXPECT_EQ(o.bgmVolume, 90);
        EXPECT_FALSE(fs::exists(dir / "options.ini"));
        // The text must match exactly, so the player's file is kept as it was and can still be
        // repaired by hand.
        EXPECT_EQ(readText(dir / "options.ini.damaged"), text);
        // One newline means one line of warning for each damaged file, not one for each bad key.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("options.ini.damaged"), std::string::npos) << said;
    }
    // A FIFO in its place is never opened for reading, only set aside.
    ASSERT_EQ(::mkfifo((dir / "options.ini").c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so an attempt to read it would hang the test.
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadPlayerOptions(optionsFilePath()), gameIniOptions());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("FIFO"), std::string::npos);
    EXPECT_TRUE(fs::is_fifo(dir / "options.ini.damaged"));
}

TEST_F(PlayerOptionsTest, GameIniWithABadOptionStopsLikeAnyBadSetting) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"KEY_BUTTON2 = escape\n", "out of range value ... 'KEY_BUTTON2' -> 'escape'"},
        {"FULL_SCREEN = 2\n", "not boolean value ... 'FULL_SCREEN' -> '2'"},
        {"PAD_PAUSE = x\n", "not digit value ... 'PAD_PAUSE' -> 'x'"},
    };
    for (const auto& c : cases) {
        // loadGameIni is not used here, because the load is expected to throw and has to sit
        // inside the try block.
        std::ofstream(dir / "game.ini") << shipped << c.line;
        try {
            GH::loadFrom((dir / "game.ini").string());
            // Unlike FAIL, this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << c.line;
        } catch (const TarnError& e) {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            // The message may go on, for example with the accepted range.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST_F(PlayerOptionsTest, ReplaysIgnoreTheOptionsInGameIni) {
    std::ofstream(dir / "plain.ini") << shipped;
    // In this test options.ini is a complete settings file, the shipped text plus option keys, and
    // is passed to the hash directly.
    std::ofstream(dir / "options.ini") << shipped
                                       << "KEY_BUTTON1 = space\nPAD_PAUSE = 9\nSTICK_SPEED = 50\n"
                                          "WINDOW_SCALE = 1\nFULL_SCREEN = true\nPICTURE = NATIVE\n"
                                          "IMAGE_SET = 1\nSE_VOLUME = 3\n";
    // The counter-check: a changed setting that is not a player option must change the hash, so a
    // constant hash would not pass.
    std::ofstream(dir / "tuned.ini") << shipped << "PLAYER_SIZE = 17\n";
    const uint64_t plain = replay::hashSettings((dir / "plain.ini").string());
    EXPECT_EQ(replay::hashSettings((dir / "options.ini").string()), plain);
    EXPECT_NE(replay::hashSettings((dir / "tuned.ini").string()), plain);
}

}  // namespace
