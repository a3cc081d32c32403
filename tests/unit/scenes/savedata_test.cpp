// SPDX-License-Identifier: MIT
// The save file: defaults in file order, and the update rules the gameplay
// scene applies to it.
#include "game/scenes/savedata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/tarn_error.h"
#include "settings/configparser.h"

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("runelle_save_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "save.dat").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string file;
};

TEST_F(SaveDataTest, MissingFileIsCreatedWithTheThirteenDefaultsInOrder) {
    ConfigParser save;
    loadOrCreateRecords(save, file);
    EXPECT_EQ(readFile(file),
              "EASY = 215999\nNORMAL = 215999\nHARD = 215999\nHELL = 215999\n"
              "EASY_SCORE = 0\nNORMAL_SCORE = 0\nHARD_SCORE = 0\nHELL_SCORE = 0\n"
              "HELL_CLEAR = false\n"
              "EASY_GRADE = 0\nNORMAL_GRADE = 0\nHARD_GRADE = 0\nHELL_GRADE = 0\n");
    // The parser holds the defaults too, and a later save without a name
    // goes to the same file.
    EXPECT_EQ(save.getInt("HELL"), 215999);
    EXPECT_FALSE(save.getBool("HELL_CLEAR"));
}

TEST_F(SaveDataTest, ExistingFileIsLoadedNotReplaced) {
    std::ofstream(file) << "EASY = 100\n";
    ConfigParser save;
    loadOrCreateRecords(save, file);
    EXPECT_EQ(save.getInt("EASY"), 100);
    EXPECT_EQ(readFile(file), "EASY = 100\n");
    // A key that is missing from a readable file is not defaulted.
    EXPECT_THROW(save.getInt("NORMAL"), TarnError);
}

TEST_F(SaveDataTest, UpdateRulesNeverOverwriteOnTies) {
    ConfigParser save;
    loadOrCreateRecords(save, file);
    save.load(file);

    EXPECT_TRUE(recordClearTime(save, 1, 5000, 215999));
    EXPECT_FALSE(recordClearTime(save, 1, 5000, 5000));  // same time again
    EXPECT_FALSE(recordClearTime(save, 1, 6000, 5000));
    EXPECT_TRUE(recordScore(save, 2, 1, 0));
    EXPECT_FALSE(recordScore(save, 2, 1, 1));
    EXPECT_TRUE(recordGrade(save, 3, 5, 0));
    EXPECT_FALSE(recordGrade(save, 3, 5, 5));
    recordHellClear(save);

    ConfigParser reread;
    reread.load(file);
    EXPECT_EQ(reread.getInt("NORMAL"), 5000);
    EXPECT_EQ(reread.getInt("HARD_SCORE"), 1);
    EXPECT_EQ(reread.getInt("HELL_GRADE"), 5);
    EXPECT_TRUE(reread.getBool("HELL_CLEAR"));
    EXPECT_EQ(reread.getInt("EASY"), 215999);
}

TEST(SaveDataKeys, DifficultyOutsideTheFourRaisesTodo) {
    EXPECT_STREQ(saveTimeKey(0), "EASY");
    EXPECT_STREQ(saveScoreKey(3), "HELL_SCORE");
    EXPECT_STREQ(saveGradeKey(1), "NORMAL_GRADE");
    EXPECT_STREQ(stageFolder(2), "resource/level/hard");
    for (int bad : {-1, 4}) {
        try {
            stageFolder(bad);
            FAIL() << bad;
        } catch (const TarnError& e) {
            EXPECT_STREQ(e.what(), "TODO!!!");
        }
    }
}

TEST(SaveDataKeys, MedalFrames) {
    const int expected[] = {-1, 2, 1, 1, 0, 0, 0, 0};
    for (int g = 0; g <= 7; ++g) EXPECT_EQ(medalFrameOfGrade(g), expected[g]) << g;
}

}  // namespace
