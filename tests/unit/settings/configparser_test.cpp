// SPDX-License-Identifier: MIT
// The key = value parser: line syntax, strict getters, first-set order, and
// saving that never loses the old file.
#include "settings/configparser.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/tarn_error.h"

namespace fs = std::filesystem;

namespace {

// Exercises a key = value parser, for the most part through real files: a test writes text into a
// private folder, loads it, then checks getters, error texts or the bytes that saving leaves
// behind. The fixture owns the folder and one parser, and gtest builds a new fixture for each
// test, so no keys or remembered file name carry over. Failures are compared as whole messages,
// through a helper that turns a TarnError into text. Saving with an empty path relies on an
// earlier load having named the file.
class ConfigParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps tests within one run
        // apart.
        dir = fs::temp_directory_path() /
              ("runelle2_cfg_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left files under the same process id and test
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // test loads it. Binary mode keeps "\r\n" and a missing final newline as written.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A file that cannot be opened also gives an empty string, so only a comparison with non-empty
    // text proves that the file exists.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Success gives a fixed text instead of an empty one, so both outcomes can be compared with
    // EXPECT_EQ. Another exception type is not caught here and fails the test.
    std::string errorOf(auto&& call) {
        try {
            call();
        } catch (const TarnError& e) {
            return e.what();
        }
        return "(no error)";
    }

    fs::path dir;
    ConfigParser p;
};

TEST_F(ConfigParserTest, LineSyntax) {
    p.load(write("a.ini",
                 "  WIDTH=640   # window\n"
                 "A = 1 = 2\n"
                 "# B = 3\n"
                 "no equals sign here\n"
                 "\n"
                 "CRLF = yes\r\n"
                 "\tTABS\t=\t x y \t\n"
                 "EMPTY =\n"
                 "= orphan\n"
                 "LAST = end"));  // no final newline
    EXPECT_EQ(p.getString("WIDTH"), "640");
    // Only the piece between the first and second '=' is the value: "A = 1 = 2" gives "1".
    EXPECT_EQ(p.getString("A"), "1");
    EXPECT_EQ(p.getString("CRLF"), "yes");
    // Trimming works on the ends only; the space inside "x y" stays.
    EXPECT_EQ(p.getString("TABS"), "x y");
    EXPECT_EQ(p.getString("EMPTY"), "");
    // A line with nothing before its '=' is stored under the empty key, not dropped.
    EXPECT_EQ(p.getString(""), "orphan");
    EXPECT_EQ(p.getString("LAST"), "end");
    // Neither a commented-out line nor a line without '=' creates a key, so both lookups fail as
    // missing.
    EXPECT_EQ(errorOf([&] { p.getString("B"); }), "ConfigParser.checkKey(): not exist key ... 'B'");
    EXPECT_EQ(errorOf([&] { p.getString("no equals sign here"); }),
              "ConfigParser.checkKey(): not exist key ... 'no equals sign here'");
}

TEST_F(ConfigParserTest, TypedGetters) {
    struct Case {
        std::string text;
        const char* kind;  // "int", "float" or "bool"
        double value;      // expected value when ok
        bool ok;
    };
    // Empty text counts as 0 for the two number getters but is refused as a bool. Signs, exponents
    // and surrounding spaces are refused, and bool words must be lower case.
    const Case cases[] = {
        {"640", "int", 640, true},
        {"", "int", 0, true},
        {"007", "int", 7, true},
        {"2147483647", "int", 2147483647.0, true},
        {"2147483648", "int", 0, false},  // too large: refused, not wrapped
        {"99999999999999999999", "int", 0, false},
        {"-5", "int", 0, false},
        {"+5", "int", 0, false},
        {"12a", "int", 0, false},
        {" 1", "int", 0, false},
        {"1.5", "int", 0, false},
        {"0.5", "float", 0.5, true},
        {".5", "float", 0.5, true},
        {"3", "float", 3, true},
        {"", "float", 0, true},
        {"1e3", "float", 0, false},
        {"-0.5", "float", 0, false},
        {"0x10", "float", 0, false},
        {"1", "bool", 1, true},
        {"on", "bool", 1, true},
        {"yes", "bool", 1, true},
        {"true", "bool", 1, true},
        {"0", "bool", 0, true},
        {"no", "bool", 0, true},
        {"off", "bool", 0, true},
        {"false", "bool", 0, true},
        {"TRUE", "bool", 0, false},
        {"On", "bool", 0, false},
        {"", "bool", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " '" + c.text + "'");
        // Setting the value directly skips the line trimming, so " 1" reaches the getter with its
        // leading space. The same key is overwritten on each round.
        p.set("K", c.text);
        std::string kind = c.kind;
        if (!c.ok) {
            std::string expected = kind == "bool" ? "not boolean value ... 'K' -> '" + c.text + "'"
                                                  : "not digit value ... 'K' -> '" + c.text + "'";
            // Just the getter named by the case runs; calling another could throw first and hide
            // the result under test.
            EXPECT_EQ(errorOf([&] {
                          if (kind == "int") p.getInt("K");
                          if (kind == "float") p.getFloat("K");
                          if (kind == "bool") p.getBool("K");
                      }),
                      expected);
        } else if (kind == "int") {
            EXPECT_EQ(p.getInt("K"), static_cast<int>(c.value));
        } else if (kind == "float") {
            EXPECT_FLOAT_EQ(p.getFloat("K"), static_cast<float>(c.value));
        } else {
            EXPECT_EQ(p.getBool("K"), c.value != 0);
        }
    }
}

// The missing key has to be noticed before any conversion, otherwise the getters would report
// their own "not digit" or "not boolean" texts.
TEST_F(ConfigParserTest, MissingKeyReportsCheckKeyForEveryGetter) {
    const std::string expected = "ConfigParser.checkKey(): not exist key ... 'NOPE'";
    EXPECT_EQ(errorOf([&] { p.getInt("NOPE"); }), expected);
    EXPECT_EQ(errorOf([&] { p.getFloat("NOPE"); }), expected);
    EXPECT_EQ(errorOf([&] { p.getBool("NOPE"); }), expected);
    EXPECT_EQ(errorOf([&] { p.checkKey("NOPE"); }), expected);
}

TEST_F(ConfigParserTest, LaterLineOverwritesButKeepsFirstPosition) {
    std::string path = write("dup.ini", "X = 1\nY = 5\nX = 2\n");
    p.load(path);
    EXPECT_EQ(p.getInt("X"), 2);
    // An empty path means the file named by the last load.
    p.save("");
    EXPECT_EQ(read(path), "X = 2\nY = 5\n");
}

TEST_F(ConfigParserTest, SettersWriteTextInFirstSetOrder) {
    p.setInt("B", -12);
    p.setFloat("A", 0.25f);
    p.setBool("C", true);
    p.setBool("D", false);
    // Setting B again replaces "-12" but leaves B first in the output, ahead of A.
    p.set("B", "again");
    p.setFloat("E", 1e20f);
    std::string out = (dir / "out.dat").string();
    p.save(out);
    EXPECT_EQ(read(out), "B = again\nA = 0.25\nC = true\nD = false\nE = 1e+20\n");
}

TEST_F(ConfigParserTest, SaveRewritesLoadedFileWithoutCommentsOrExtraPieces) {
    std::string path = write("c.ini", "# head\nA = 1 = 2   # tail\n\nB=x\n");
    p.load(path);
    p.save("");
    // "A = 1 = 2   # tail" comes back as "A = 1", "B=x" gains spaces around its '=', and the
    // comment and blank lines are gone.
    EXPECT_EQ(read(path), "A = 1\nB = x\n");
}

TEST_F(ConfigParserTest, FailedLoadClearsAndRemembersNameForSave) {
    p.set("OLD", "1");
    std::string missing = (dir / "missing.dat").string();
    // The failed load still empties the parser and keeps the name, which is why OLD is gone below
    // and the later save creates this very file.
    EXPECT_EQ(errorOf([&] { p.load(missing); }), "can't open file '" + missing + "'");
    EXPECT_EQ(errorOf([&] { p.getString("OLD"); }),
              "ConfigParser.checkKey(): not exist key ... 'OLD'");
    p.setInt("NEW", 3);
    p.save("");
    EXPECT_EQ(read(missing), "NEW = 3\n");
}

TEST_F(ConfigParserTest, FolderInPlaceOfTheFileCannotBeRead) {
    // A folder opens like a file but every read fails: it must not pass for
    // an empty file, or a save path naming a folder would skip the defaults.
    std::string folder = (dir / "save.dat").string();
    fs::create_directory(folder);
    p.set("OLD", "1");
    EXPECT_EQ(errorOf([&] { p.load(folder); }), "can't open file '" + folder + "'");
    EXPECT_EQ(errorOf([&] { p.getString("OLD"); }),
              "ConfigParser.checkKey(): not exist key ... 'OLD'");
    // An empty file is readable and simply holds no keys.
    std::string empty = write("empty.ini", "");
    EXPECT_EQ(errorOf([&] { p.load(empty); }), "(no error)");
}

TEST_F(ConfigParserTest, ClearKeepsFileName) {
    std::string path = write("k.ini", "A = 1\n");
    p.load(path);
    p.clear();
    p.set("B", "2");
    // Clearing dropped A but not the path, so the empty argument still finds k.ini.
    p.save("");
    EXPECT_EQ(read(path), "B = 2\n");
}

TEST_F(ConfigParserTest, SaveNeverWritesThroughAPlantedTemporaryName) {
    // The old temporary name, taken by a folder and by a link to a file
    // outside: the save makes its own temporary file and leaves both alone.
    std::string path = write("save.dat", "KEEP = me\n");
    std::string outside = write("outside.txt", "untouched\n");
    for (bool asLink : {false, true}) {
        // For a link this removes the link itself and not its target, so outside.txt survives into
        // the final check.
        fs::remove_all(path + ".tmp");
        if (asLink)
            fs::create_symlink(outside, path + ".tmp");
        else
            fs::create_directory(path + ".tmp");
        // Starting from no keys in both rounds fixes the order as KEEP, then NEW.
        p.clear();
        p.set("KEEP", "me");
        p.set("NEW", asLink ? "link" : "folder");
        EXPECT_EQ(errorOf([&] { p.save(path); }), "(no error)");
        EXPECT_EQ(read(path),
                  std::string("KEEP = me\nNEW = ") + (asLink ? "link" : "folder") + "\n");
        EXPECT_EQ(read(outside), "untouched\n");
    }
}

TEST_F(ConfigParserTest, SaveThatFailsMidWriteKeepsTheOldFile) {
    std::string path = write("save.dat", "KEEP = me\n");
    // These lines come to 29780 bytes, far beyond the 4096 allowed below, so the write cannot
    // finish.
    for (int i = 0; i < 2000; ++i) p.setInt("KEY_" + std::to_string(i), i);

    // A file size limit makes the write fail part-way, as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can report.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowering just the soft limit lets an unprivileged process raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error = errorOf([&] { p.save(path); });
    // The limit covers the whole process, so it is restored before any check that might write
    // output.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_NE(error, "(no error)");
    EXPECT_EQ(read(path), "KEEP = me\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // With room again the same save goes through.
    p.save(path);
    // The first line takes ten characters, and the eleventh starts KEY_1. KEEP is gone because
    // this parser never loaded the old file.
    EXPECT_EQ(read(path).substr(0, 11), "KEY_0 = 0\nK");
}

TEST_F(ConfigParserTest, PrintFormats) {
    p.set("B", "2");
    p.set("A", "1");
    ::testing::internal::CaptureStdout();
    p.print();
    // Here A comes before B although B was set first; print keeps the setting order.
    p.printJson();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "B = 2\nA = 1\n"
              "{\n  \"A\" : \"1\",\n  \"B\" : \"2\",\n}\n");
}

TEST_F(ConfigParserTest, PercentSignsInDataAreNotFormats) {
    // Used as a format string, this text would make printf fetch arguments that were not passed,
    // and %n would write to memory.
    p.set("%s%n", "%d%s");
    ::testing::internal::CaptureStdout();
    p.print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "%s%n = %d%s\n");
    EXPECT_EQ(errorOf([&] { p.getInt("%s%n"); }), "not digit value ... '%s%n' -> '%d%s'");
}

}  // namespace
