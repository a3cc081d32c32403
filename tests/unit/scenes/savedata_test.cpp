// SPDX-License-Identifier: MIT
// The save file: defaults in file order, and the update rules the gameplay
// scene applies to it.
#include "game/scenes/savedata.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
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
              ("runelle_save_" + std::to_string(::getpid()) + "_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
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

const char* const kDefaults =
    "EASY = 215999\nNORMAL = 215999\nHARD = 215999\nHELL = 215999\n"
    "EASY_SCORE = 0\nNORMAL_SCORE = 0\nHARD_SCORE = 0\nHELL_SCORE = 0\n"
    "HELL_CLEAR = false\n"
    "EASY_GRADE = 0\nNORMAL_GRADE = 0\nHARD_GRADE = 0\nHELL_GRADE = 0\n";

TEST_F(SaveDataTest, ExistingFileIsLoadedNotReplaced) {
    const std::string mine = std::string(kDefaults) + "EXTRA = kept\n";
    std::ofstream(file) << mine;
    ConfigParser save;
    loadOrCreateRecords(save, file);
    EXPECT_EQ(readFile(file), mine);
    EXPECT_EQ(save.getString("EXTRA"), "kept");
    EXPECT_FALSE(std::filesystem::exists(file + ".damaged"));
}

// An empty, cut-off or hand-broken file: what can be read is kept, the rest
// takes the defaults, the damaged file stays beside it, a line says so.
TEST_F(SaveDataTest, ADamagedFileKeepsWhatCanBeReadAndIsKeptBeside) {
    struct Case {
        const char* what;
        std::string text;
        int easy, hellScore;
        bool hellClear;
    };
    const std::string full =
        "EASY = 100\nNORMAL = 215999\nHARD = 215999\nHELL = 215999\n"
        "EASY_SCORE = 0\nNORMAL_SCORE = 0\nHARD_SCORE = 0\nHELL_SCORE = 77\n"
        "HELL_CLEAR = true\nEASY_GRADE = 0\nNORMAL_GRADE = 0\n"
        "HARD_GRADE = 0\nHELL_GRADE = 3\n";
    const Case cases[] = {
        {"empty", "", 215999, 0, false},
        {"cut off in the ninth line", full.substr(0, full.find("HELL_CLEAR") + 6), 100, 77, false},
        {"only the first record", "EASY = 100\n", 100, 0, false},
        {"a malformed value", "EASY = -5\nHELL_SCORE = 77\nHELL_CLEAR = maybe\n", 215999, 77,
         false},
        {"binary noise", std::string("\0\xff\x01=\n=", 6), 215999, 0, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file + ".damaged");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        ConfigParser save;
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(loadOrCreateRecords(save, file)) << c.what;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("'" + file + "' was damaged"), std::string::npos) << c.what << said;
        EXPECT_NE(said.find("'" + file + ".damaged'"), std::string::npos) << c.what << said;
        EXPECT_EQ(readFile(file + ".damaged"), c.text) << c.what;
        EXPECT_EQ(save.getInt("EASY"), c.easy) << c.what;
        EXPECT_EQ(save.getInt("HELL_SCORE"), c.hellScore) << c.what;
        EXPECT_EQ(save.getBool("HELL_CLEAR"), c.hellClear) << c.what;
        EXPECT_EQ(save.getInt("HARD_GRADE"), 0) << c.what;
        // The mended file is whole: the next start reads it without a word.
        ConfigParser again;
        ::testing::internal::CaptureStderr();
        loadOrCreateRecords(again, file);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(again.getInt("EASY"), c.easy) << c.what;
    }
}

// Only a missing file gets the defaults: one that is there but cannot be
// read ends the run with a message naming it, and is left as it is.
TEST_F(SaveDataTest, AFileThatCannotBeReadIsLeftAlone) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*make)(const std::string&);
        const char* why;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& f) { fs::create_directory(f); }, "'"},
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
         "': not a regular file (a FIFO)"},
        {"/dev/zero behind a link",
         [](const std::string& f) { fs::create_symlink("/dev/zero", f); },
         "': not a regular file (a character device)"},
        {"a 1 GiB file",
         [](const std::string& f) { fs::resize_file((std::ofstream(f), f), 1 << 30); },
         "': too large (1073741824 bytes, at most 1 MiB)"},
    };
    for (const Case& c : cases) {
        fs::remove_all(file);
        c.make(file);
        const auto type = fs::symlink_status(file).type();
        ConfigParser save;
        try {
            loadOrCreateRecords(save, file);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TarnError& e) {
            EXPECT_EQ(std::string(e.what()), "can't read save file '" + file + c.why) << c.what;
        }
        EXPECT_EQ(fs::symlink_status(file).type(), type) << c.what;
        EXPECT_FALSE(fs::exists(file + ".damaged")) << c.what;
        // The same for a save made while the file is so.
        save.clear();
        save.setInt("EASY", 1);
        EXPECT_THROW(saveRecords(save, file), TarnError) << c.what;
        EXPECT_EQ(fs::symlink_status(file).type(), type) << c.what;
    }
    fs::remove_all(file);
}

// Two games in one folder: B read the records before A saved a clear; B's
// saves merge with the file and lower none of A's records.
TEST_F(SaveDataTest, NoCopyLowersAnotherCopysRecords) {
    ConfigParser first;
    loadOrCreateRecords(first, file);
    ConfigParser a, b;
    loadOrCreateRecords(a, file);
    loadOrCreateRecords(b, file);
    EXPECT_TRUE(recordClearTime(a, 3, 4000, 215999));
    recordHellClear(a);
    EXPECT_TRUE(recordScore(a, 0, 900, 0));
    EXPECT_TRUE(recordGrade(a, 1, 4, 0));
    // B, still holding the defaults, beats one of A's records and loses to
    // the others.
    EXPECT_TRUE(recordClearTime(b, 3, 5000, 215999));
    EXPECT_TRUE(recordScore(b, 0, 500, 0));
    EXPECT_TRUE(recordScore(b, 2, 300, 0));
    EXPECT_TRUE(recordGrade(b, 1, 2, 0));
    ConfigParser disk;
    disk.load(file);
    EXPECT_EQ(disk.getInt("HELL"), 4000);
    EXPECT_TRUE(disk.getBool("HELL_CLEAR"));
    EXPECT_EQ(disk.getInt("EASY_SCORE"), 900);
    EXPECT_EQ(disk.getInt("HARD_SCORE"), 300);
    EXPECT_EQ(disk.getInt("NORMAL_GRADE"), 4);
    // And B's parser now holds the merged records.
    EXPECT_EQ(b.getInt("HELL"), 4000);
    EXPECT_TRUE(b.getBool("HELL_CLEAR"));
}

// Two games saving at the same time, each from the copy it read at its
// start: when both are done the file holds the best of each.
TEST_F(SaveDataTest, TwoGamesSavingAtOnceKeepEachOthersRecords) {
    ConfigParser first;
    loadOrCreateRecords(first, file);
    constexpr int kSaves = 60;
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        std::fflush(nullptr);
        children[who] = fork();
        if (children[who] == 0) {
            int status = 0;
            try {
                ConfigParser game;
                loadOrCreateRecords(game, file);
                for (int i = 1; i <= kSaves; ++i) {
                    recordScore(game, who == 0 ? 0 : 2, i, i - 1);
                    recordClearTime(game, who == 0 ? 1 : 3, SAVE_TIME_MAX - i,
                                    SAVE_TIME_MAX - i + 1);
                }
            } catch (const TarnError&) {
                status = 1;
            }
            _exit(status);
        }
    }
    for (const pid_t child : children) {
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ConfigParser disk;
    disk.load(file);
    EXPECT_EQ(disk.getInt("EASY_SCORE"), kSaves);
    EXPECT_EQ(disk.getInt("HARD_SCORE"), kSaves);
    EXPECT_EQ(disk.getInt("NORMAL"), SAVE_TIME_MAX - kSaves);
    EXPECT_EQ(disk.getInt("HELL"), SAVE_TIME_MAX - kSaves);
}

// A save file that is a link is written where it points (the link stays),
// and a save keeps the file's mode.
TEST_F(SaveDataTest, ALinkStaysALinkAndTheModeIsKept) {
    namespace fs = std::filesystem;
    const fs::path real = dir / "elsewhere" / "records.dat";
    fs::create_directories(real.parent_path());
    std::ofstream(real) << kDefaults;
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("elsewhere/records.dat", file);
    ConfigParser save;
    loadOrCreateRecords(save, file);
    EXPECT_TRUE(recordScore(save, 1, 42, 0));
    EXPECT_TRUE(fs::is_symlink(file));
    ConfigParser disk;
    disk.load(real.string());
    EXPECT_EQ(disk.getInt("NORMAL_SCORE"), 42);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& entry : fs::directory_iterator(real.parent_path()))
        EXPECT_EQ(entry.path().filename(), "records.dat") << "a temporary file was left";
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

// Runs body in a child and returns its exit status, or -1 when it had not
// ended after `seconds` (it is killed then): a save that blocks for good
// must fail the test, not hang it.
template <class Body>
int inChild(int seconds, Body body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Another program holds the lock and does not let go (a second copy
// stopped, a slow network folder): the save gives up after a few seconds,
// or at once when the player quits, keeps the record in memory and writes
// it as soon as the lock is free again.
TEST_F(SaveDataTest, AHeldLockDelaysASaveOnlyAFewSeconds) {
    {
        ConfigParser first;
        loadOrCreateRecords(first, file);
    }
    const std::string before = readFile(file);
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "the player quits while it waits" : "the holder never lets go");
        const int status = inChild(20, [&] {
            const int holder = open((file + ".lock").c_str(), O_RDONLY);
            if (holder < 0 || flock(holder, LOCK_EX) != 0) return 1;
            if (quit) headless::requestQuitAtPoll(1);
            ConfigParser game;
            loadOrCreateRecords(game, file);
            const auto start = std::chrono::steady_clock::now();
            recordScore(game, 0, 67000, 0);
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited > std::chrono::milliseconds(quit ? 500 : 5000)) return 2;
            if (!quit && waited < std::chrono::milliseconds(2000)) return 3;
            if (readFile(file) != before || !recordsUnsaved(file)) return 4;
            if (game.getInt("EASY_SCORE") != 67000) return 5;
            close(holder);
            // The next load of the file (the title) writes what was kept.
            ConfigParser title;
            loadOrCreateRecords(title, file);
            ConfigParser disk;
            disk.load(file);
            if (disk.getInt("EASY_SCORE") != 67000 || recordsUnsaved(file)) return 6;
            return 0;
        });
        EXPECT_EQ(status, 0) << "-1: the save never returned";
        std::ofstream(file) << before;
    }
}

// A lock the game cannot open for writing (left by a run as root, made
// read-only), a folder or a link at its name: the records are saved all the
// same, nothing at the lock's name is changed, and a line says so once.
TEST_F(SaveDataTest, ALockThatCannotBeHadNeverLosesARecord) {
    namespace fs = std::filesystem;
    const std::string lock = file + ".lock";
    const fs::path outside = dir / "outside.txt";
    struct Case {
        const char* what;
        void (*make)(const std::string& lock, const fs::path& outside);
    };
    const Case cases[] = {
        {"a read-only lock file of another run",
         [](const std::string& l, const fs::path&) {
             std::ofstream(l).put('\0');
             fs::permissions(
                 l, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }},
        {"a lock file nobody may open",
         [](const std::string& l, const fs::path&) {
             std::ofstream(l).put('\0');
             fs::permissions(l, fs::perms::none);
         }},
        {"a folder", [](const std::string& l, const fs::path&) { fs::create_directory(l); }},
        {"a link to a file outside",
         [](const std::string& l, const fs::path& o) { fs::create_symlink(o, l); }},
        {"a link to nothing",
         [](const std::string& l, const fs::path&) { fs::create_symlink("missing/lock", l); }},
    };
    int score = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(lock);
        std::ofstream(outside) << "theirs";
        c.make(lock, outside);
        const auto type = fs::symlink_status(lock).type();
        ConfigParser game;
        loadOrCreateRecords(game, file);
        score += 1000;
        EXPECT_NO_THROW(recordScore(game, 0, score, 0));
        EXPECT_NO_THROW(recordGrade(game, 0, score / 1000, 0));
        ConfigParser disk;
        disk.load(file);
        EXPECT_EQ(disk.getInt("EASY_SCORE"), score);
        EXPECT_EQ(disk.getInt("EASY_GRADE"), score / 1000);
        EXPECT_FALSE(recordsUnsaved(file));
        EXPECT_EQ(fs::symlink_status(lock).type(), type);
        EXPECT_EQ(readFile(outside), "theirs");
    }
    fs::remove_all(lock);
}

// Two copies: B saves a better score while A plays; A's lower clear must
// not put A's replay beside B's record.
TEST_F(SaveDataTest, WhatIsKeptBesideARecordIsWrittenOnlyWhileItStands) {
    ConfigParser a, b;
    loadOrCreateRecords(a, file);
    loadOrCreateRecords(b, file);
    EXPECT_TRUE(recordScore(b, 0, 67000, 0));
    int kept = 0;
    auto keep = [&] { kept += 1; };
    EXPECT_TRUE(recordScore(a, 0, 50000, 0));  // A's best in memory was 0
    EXPECT_FALSE(keepWithBestScore(file, 0, 50000, keep));
    EXPECT_TRUE(keepWithBestScore(file, 0, 67000, keep));
    EXPECT_FALSE(keepWithBestScore(file, 1, 67000, keep));  // another difficulty
    EXPECT_EQ(kept, 1);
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
