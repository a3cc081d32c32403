// SPDX-License-Identifier: MIT
// GH: the shipped game.ini loads, every key is required, values are strict,
// and the per-kind arrays follow ENEMY_KIND_COUNT.
#include "settings/sysinfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/tarn_error.h"

namespace fs = std::filesystem;

namespace {

// Feeds edited copies of the shipped game.ini to GH and checks the resulting globals or the exact
// error text. A test edits the text with regular expressions and hands it to loadError, which
// writes it to a temporary file and loads it. GH is shared by the whole process, and a load that
// fails part-way keeps the values read so far. A test therefore asserts success before it trusts
// the globals, except where that partial state is the point. Teardown puts the shipped settings
// back.
std::string shippedIni() {
    std::ifstream in(std::string(RUNELLE_SOURCE_DIR) + "/resource/level/game.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GHTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = (fs::temp_directory_path() / ("runelle2_gh_" + std::to_string(::getpid()) + ".ini"))
                   .string();
    }
    void TearDown() override {
        fs::remove(path);
        // Other tests read GH: leave the shipped settings behind.
        GH::loadFrom(std::string(RUNELLE_SOURCE_DIR) + "/resource/level/game.ini");
    }

    // The shipped file with one line replaced (or removed when line is empty).
    std::string withLine(const std::string& key, const std::string& line) {
        std::regex re("(^|\n)" + key + " *=[^\n]*");
        return std::regex_replace(shippedIni(), re, line.empty() ? "$1" : "$1" + line);
    }
    std::string loadError(const std::string& text) {
        // Opening truncates the previous text, and the unnamed stream closes before the load
        // starts.
        std::ofstream(path) << text;
        try {
            GH::loadFrom(path);
        } catch (const TarnError& e) {
            return e.what();
        }
        return "(no error)";
    }

    std::string path;
};

TEST_F(GHTest, ShippedFileLoads) {
    // An assertion that stops the test, since after a failed load the checks below would read
    // values left from an earlier one.
    ASSERT_EQ(loadError(shippedIni()), "(no error)");
    EXPECT_EQ(GH::WIDTH, 640);
    EXPECT_EQ(GH::HEIGHT, 480);
    EXPECT_FALSE(GH::DEBUG);
    EXPECT_FALSE(GH::SAVE_DATA.empty());
    // Kinds 1..18 exist (15 to 18 are the bosses).
    ASSERT_GE(GH::ENEMY_KIND_COUNT, 18);
    // Slot 0 is extra, so a kind number is used directly as the index: 18 kinds need 19 entries.
    ASSERT_EQ(GH::ENEMY_SIZE.size(), static_cast<size_t>(GH::ENEMY_KIND_COUNT) + 1);
    for (int kind : {1, 2, 3, 4, 5, 6, 15, 16, 17, 18}) {
        EXPECT_GT(GH::ENEMY_SIZE[static_cast<size_t>(kind)], 0) << kind;
        // Decay has to lie strictly between 0 and 1; neither end is accepted.
        EXPECT_GT(GH::ENEMY_DECAY[static_cast<size_t>(kind)], 0.0f) << kind;
        EXPECT_LT(GH::ENEMY_DECAY[static_cast<size_t>(kind)], 1.0f) << kind;
    }
    EXPECT_GT(GH::ENEMY_SIZE[15], GH::ENEMY_SIZE[1]);
}

TEST_F(GHTest, KeyErrorsNameTheKey) {
    EXPECT_EQ(loadError(withLine("BEST_HARD", "")),
              "ConfigParser.checkKey(): not exist key ... 'BEST_HARD'");
    EXPECT_EQ(loadError(withLine("WIDTH", "WIDTH = -5")), "not digit value ... 'WIDTH' -> '-5'");
    EXPECT_EQ(loadError(withLine("DEBUG", "DEBUG = TRUE")),
              "not boolean value ... 'DEBUG' -> 'TRUE'");
    EXPECT_EQ(loadError(withLine("REFLECT_SPEED", "REFLECT_SPEED = 1e3")),
              "not digit value ... 'REFLECT_SPEED' -> '1e3'");
    EXPECT_EQ(loadError(withLine("ENEMY_18_DECAY", "")),
              "ConfigParser.checkKey(): not exist key ... 'ENEMY_18_DECAY'");
    // With no keys at all the error names WIDTH, so WIDTH is the first required key to be looked
    // up.
    EXPECT_EQ(loadError(""), "ConfigParser.checkKey(): not exist key ... 'WIDTH'");
    // Earlier calls left a file at this path, and it has to go before the missing-file error can
    // appear.
    fs::remove(path);
    try {
        GH::loadFrom(path);
        FAIL() << "no error for a missing file";
    } catch (const TarnError& e) {
        EXPECT_EQ(std::string(e.what()), "can't open file '" + path + "'");
    }
}

// "KEY =" with nothing after it once read as 0: SE_VOLUME muted every
// effect, a size or speed silently vanished. Every number key refuses it;
// a written 0 still reads as 0.
TEST_F(GHTest, AnEmptyNumberIsRefusedNamingTheKey) {
    // A sample of whole numbers and decimals, taken from plain keys and from the per-kind ones.
    for (const char* key : {"SE_VOLUME", "BGM_VOLUME", "WIDTH", "MAIN_REFLECT_TIMER",
                            "REFLECT_SPEED", "ENEMY_03_SIZE", "ENEMY_18_DECAY"}) {
        SCOPED_TRACE(key);
        // ConfigParser's own number getters read empty text as 0, so this refusal has to come from
        // the loading code that uses them.
        EXPECT_EQ(loadError(withLine(key, std::string(key) + " =")),
                  "not digit value ... '" + std::string(key) + "' -> ''");
        // The comment is cut off and the spaces trimmed, which leaves the same empty value as
        // above.
        EXPECT_EQ(loadError(withLine(key, std::string(key) + " =   # nothing")),
                  "not digit value ... '" + std::string(key) + "' -> ''");
    }
    ASSERT_EQ(loadError(withLine("SE_VOLUME", "SE_VOLUME = 0")), "(no error)");
    EXPECT_EQ(GH::SE_VOLUME, 0);
}

TEST_F(GHTest, ValuesBeforeTheFailingKeyAreKept) {
    std::string text = withLine("WIDTH", "WIDTH = 800");
    // withLine starts again from the shipped text on each call, so a second edit has to work on
    // the result of the first.
    text = std::regex_replace(text, std::regex("(^|\n)PLAYER_SIZE *=[^\n]*"), "$1PLAYER_SIZE = x");
    EXPECT_EQ(loadError(text), "not digit value ... 'PLAYER_SIZE' -> 'x'");
    // WIDTH is read before PLAYER_SIZE, so its new value stays although the load failed. Nothing
    // is rolled back.
    EXPECT_EQ(GH::WIDTH, 800);
}

// The first pattern needs digits after "ENEMY_", so it leaves ENEMY_KIND_COUNT for the second one
// to rewrite. The generated values can be worked out from n: kind 12 gets size 22, score 1200 and
// decay 0.12.
std::string withKindCount(std::string text, int count) {
    // Drop the shipped per-kind keys and write count kinds.
    text = std::regex_replace(text, std::regex("ENEMY_[0-9]+_(SIZE|SCORE|DECAY) *=[^\n]*\n"), "");
    text = std::regex_replace(text, std::regex("ENEMY_KIND_COUNT *=[^\n]*"),
                              "ENEMY_KIND_COUNT = " + std::to_string(count));
    for (int n = 1; n <= count; ++n) {
        char key[32];
        // Numbers are padded to two digits: kind 3 is written as ENEMY_03 and kind 12 as ENEMY_12.
        std::snprintf(key, sizeof key, "ENEMY_%02d", n);
        text += std::string(key) + "_SIZE = " + std::to_string(10 + n) + "\n";
        text += std::string(key) + "_SCORE = " + std::to_string(100 * n) + "\n";
        text += std::string(key) + "_DECAY = 0." + std::to_string(n) + "\n";
    }
    return text;
}

TEST_F(GHTest, KindCountZeroReadsNoKindKeys) {
    ASSERT_EQ(loadError(withKindCount(shippedIni(), 0)), "(no error)");
    // Even with no kinds the arrays hold slot 0, which belongs to no kind.
    ASSERT_EQ(GH::ENEMY_SIZE.size(), 1u);
    ASSERT_EQ(GH::ENEMY_SCORE.size(), 1u);
    ASSERT_EQ(GH::ENEMY_DECAY.size(), 1u);
    EXPECT_EQ(GH::ENEMY_SIZE[0], 0);
    // NaN compares unequal even to itself, so isnan is needed here instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(GH::ENEMY_DECAY[0]));
}

TEST_F(GHTest, KindCountTwelveUsesTwoDigitKeys) {
    ASSERT_EQ(loadError(withKindCount(shippedIni(), 12)), "(no error)");
    ASSERT_EQ(GH::ENEMY_SIZE.size(), 13u);
    // Size is 10 + n, so kind 10 gives 20.
    EXPECT_EQ(GH::ENEMY_SIZE[10], 20);
    EXPECT_EQ(GH::ENEMY_SCORE[12], 1200);
    EXPECT_FLOAT_EQ(GH::ENEMY_DECAY[12], 0.12f);
    EXPECT_EQ(GH::ENEMY_SCORE[0], 0);

    // One kind more than the file has: the message names the three-part key.
    std::string text = withKindCount(shippedIni(), 12);
    // Only the count changes. Kinds 1 to 12 load, then kind 13 fails on SIZE, the first of its
    // three keys to be read.
    text = std::regex_replace(text, std::regex("ENEMY_KIND_COUNT = 12"), "ENEMY_KIND_COUNT = 13");
    EXPECT_EQ(loadError(text), "ConfigParser.checkKey(): not exist key ... 'ENEMY_13_SIZE'");
    // An absurd count fails on its first missing key instead of allocating.
    text = std::regex_replace(text, std::regex("ENEMY_KIND_COUNT = 13"),
                              "ENEMY_KIND_COUNT = 2000000000");
    EXPECT_EQ(loadError(text), "ConfigParser.checkKey(): not exist key ... 'ENEMY_13_SIZE'");
}

}  // namespace

namespace {

TEST_F(GHTest, VolumesAreOptionalFullByDefaultAndStrictWhenGiven) {
    // An older game.ini without either key: full volume, nothing else asked.
    ASSERT_EQ(loadError(withLine("BGM_VOLUME", "SE_VOLUME = 40")), "(no error)");
    EXPECT_EQ(GH::SE_VOLUME, 40);
    EXPECT_EQ(GH::BGM_VOLUME, 128);
    // Both volume lines are removed in one pass, and "$1" keeps the line breaks.
    const std::string neither =
        std::regex_replace(shippedIni(), std::regex("(^|\n)(SE|BGM)_VOLUME *=[^\n]*"), "$1");
    ASSERT_EQ(loadError(neither), "(no error)");
    EXPECT_EQ(GH::SE_VOLUME, 128);
    EXPECT_EQ(GH::BGM_VOLUME, 128);

    // The volume field matters only when error is null; refused cases carry a 0 that is not looked
    // at.
    struct Case {
        const char* value;
        const char* error;  // nullptr: loads, with the value
        int volume;
    } cases[] = {
        {"0", nullptr, 0},
        {"128", nullptr, 128},
        {"007", nullptr, 7},
        {"", "not digit value ... 'BGM_VOLUME' -> ''", 0},
        {"129", "out of range value ... 'BGM_VOLUME' -> '129' (0 to 128)", 0},
        {"99999999999", "not digit value ... 'BGM_VOLUME' -> '99999999999'", 0},
        {"-1", "not digit value ... 'BGM_VOLUME' -> '-1'", 0},
        {"64.5", "not digit value ... 'BGM_VOLUME' -> '64.5'", 0},
    };
    // Two checks apply in turn. 129 is a valid number and fails on the range 0 to 128, while
    // 99999999999 does not fit an int and is refused earlier as "not digit".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string error =
            loadError(withLine("BGM_VOLUME", std::string("BGM_VOLUME = ") + c.value));
        if (c.error == nullptr) {
            EXPECT_EQ(error, "(no error)");
            EXPECT_EQ(GH::BGM_VOLUME, c.volume);
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST_F(GHTest, PictureIsOptionalAutoByDefaultAndOneOfThree) {
    // An older game.ini without the key.
    ASSERT_EQ(loadError(withLine("PICTURE", "")), "(no error)");
    EXPECT_EQ(GH::PICTURE, "AUTO");
    // In each case exactly one of picture and error is set, and that decides which branch below
    // runs.
    struct Case {
        const char* value;
        const char* picture;  // nullptr: refused with the message below
        const char* error;
    } cases[] = {
        {"AUTO", "AUTO", nullptr},
        {"SCALED", "SCALED", nullptr},
        {"native", "NATIVE", nullptr},
        {"Scaled", "SCALED", nullptr},
        {"", nullptr, "not picture mode value ... 'PICTURE' -> '' (AUTO, SCALED or NATIVE)"},
        {"2X", nullptr, "not picture mode value ... 'PICTURE' -> '2X' (AUTO, SCALED or NATIVE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string error =
            loadError(withLine("PICTURE", std::string("PICTURE = ") + c.value));
        if (c.picture != nullptr) {
            EXPECT_EQ(error, "(no error)");
            // Letter case is ignored on input, but the stored name is upper case: "native" gives
            // "NATIVE".
            EXPECT_EQ(GH::PICTURE, c.picture);
        } else {
            // A key that is present but empty is refused, whereas a missing key falls back to
            // AUTO.
            EXPECT_EQ(error, c.error);
        }
    }
}

}  // namespace
