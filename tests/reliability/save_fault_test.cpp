// SPDX-License-Identifier: MIT
// Records are never lost: a save killed at any point, cut off by a file
// size limit in the middle of its bytes, or failing at any of its calls
// leaves the old file or the new one, complete, and never a mixture or a
// truncated file. Killed writers run in forked children; failures run here.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/scenes/savedata.h"
#include "game/world/stagestate.h"
#include "platform/tarn_error.h"
#include "settings/configparser.h"
#include "tests/reliability/file_faults.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("runelle_save_faults_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = (dir / "save.dat").string();
        ConfigParser p;
        writeDefaultRecords(p, save);
        oldText = readAll(save);
        // What the gameplay scene writes at a HELL clear: the time, then the
        // flag, each followed by a whole save.
        ConfigParser q;
        q.load(save);
        recordClearTime(q, HELL, 4321, SAVE_TIME_MAX);
        recordHellClear(q);
        newText = readAll(save);
        writeAll(save, oldText);
        ASSERT_NE(oldText, newText);
    }
    void TearDown() override {
        faults::disarm();
        fs::remove_all(dir);
    }

    // The save the scene makes, in this process; arm() chooses the fault.
    template <class Arm>
    void saveNewRecords(Arm arm) {
        ConfigParser p;
        p.load(save);
        p.setInt("HELL", 4321);
        p.setBool("HELL_CLEAR", true);
        arm();
        p.save("");
        faults::disarm();
    }

    // Runs saveNewRecords in a child; returns its wait status.
    template <class Prepare, class Arm>
    int saveInChild(Prepare prepare, Arm arm) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            prepare();
            try {
                saveNewRecords(arm);
            } catch (const TarnError& e) {
                _exit(std::strstr(e.what(), "ConfigParser.save(): can't write file") ? 3 : 4);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    // The file holds the old or the new records, whole, and the game can go
    // on: it reads them, and its next save succeeds and leaves nothing behind.
    void expectOldOrNew(const std::string& what, bool mustBeNew, bool mustBeOld) {
        const std::string now = readAll(save);
        EXPECT_TRUE(now == oldText || now == newText) << what << ": a partial file:\n" << now;
        if (mustBeNew) {
            EXPECT_EQ(now, newText) << what;
        }
        if (mustBeOld) {
            EXPECT_EQ(now, oldText) << what;
        }
        ConfigParser p;
        p.load(save);
        EXPECT_NO_THROW(p.getInt("HELL_GRADE")) << what;
        p.setInt("EASY_SCORE", 77);
        p.save("");
        EXPECT_FALSE(fs::exists(save + ".tmp")) << what;
        writeAll(save, oldText);
    }

    fs::path dir;
    std::string save;
    std::string oldText, newText;
};

TEST_F(SaveFaults, TheSeamSeesEveryCallOfTheSave) {
    saveNewRecords([] { faults::armFailure(-1, 0); });
    // Disarming forgets the steps: count them again on a second save.
    ConfigParser p;
    p.load(save);
    p.setInt("HELL", 1);
    faults::armFailure(-1, 0);
    p.save("");
    const std::vector<std::string> names = faults::stepNames();
    faults::disarm();
    const std::vector<std::string> expected = {"mkstemp", "fchmod", "fwrite", "fflush",
                                               "fsync",   "fclose", "rename"};
    EXPECT_EQ(names, expected);
}

TEST_F(SaveFaults, AWriterKilledAtAnyPointLeavesTheOldOrTheNewFile) {
    {
        ConfigParser p;
        p.load(save);
        faults::armFailure(-1, 0);
        p.save("");
    }
    const int steps = faults::steps();
    faults::disarm();
    ASSERT_GE(steps, 4);
    int oldSeen = 0, newSeen = 0;
    // One point past the last step too: the save then ends normally.
    for (int point = 0; point <= 2 * steps; ++point) {
        const int status = saveInChild([] {}, [point] { faults::armKill(point); });
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(killed || finished) << "point " << point << ": status " << status;
        EXPECT_EQ(killed, point < 2 * steps) << "point " << point;
        const std::string now = readAll(save);
        oldSeen += now == oldText;
        newSeen += now == newText;
        // Up to the rename's own call the old file stands; from the moment the
        // rename returned, the new one does.
        const bool renamed = point >= 2 * steps - 1;
        expectOldOrNew("killed at point " + std::to_string(point), renamed, !renamed);
    }
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}

TEST_F(SaveFaults, AFileSizeLimitInTheMiddleOfTheBytesKeepsTheOldFile) {
    // SIGXFSZ kills the writer at the write that crosses the limit; ignored,
    // the write fails with EFBIG and the save reports it.
    for (const bool ignoreSignal : {false, true}) {
        for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{37}, rlim_t{newText.size() - 1}}) {
            const std::string what = "limit " + std::to_string(limit) +
                                     (ignoreSignal ? ", signal ignored" : ", signal kills");
            const int status = saveInChild(
                [limit, ignoreSignal] {
                    if (ignoreSignal) signal(SIGXFSZ, SIG_IGN);
                    const rlimit r{limit, limit};
                    setrlimit(RLIMIT_FSIZE, &r);
                },
                [] {});
            if (ignoreSignal) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
                    << what << ": status " << status;
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
                    << what << ": status " << status;
            }
            expectOldOrNew(what, false, true);
        }
    }
}

TEST_F(SaveFaults, AFailingCallReportsTheFileAndKeepsTheOldOne) {
    const int steps = 7;  // mkstemp fchmod fwrite fflush fsync fclose rename
    for (int step = 0; step < steps; ++step) {
        for (const int error : {ENOSPC, EIO}) {
            const std::string what = "step " + std::to_string(step) + ", " + std::strerror(error);
            try {
                saveNewRecords([step, error] { faults::armFailure(step, error); });
                ADD_FAILURE() << what << ": the save did not fail";
            } catch (const TarnError& e) {
                // The temporary file names its folder; every later step the
                // file it was to replace.
                const std::string expected =
                    step == 0 ? "ConfigParser.save(): can't create a temporary file in '" +
                                    dir.string() + "': " + std::strerror(error)
                              : "ConfigParser.save(): can't write file '" + save +
                                    "': " + std::strerror(error);
                EXPECT_EQ(std::string(e.what()), expected) << what;
            }
            faults::disarm();
            expectOldOrNew(what, false, true);
            // A failed save leaves no temporary file behind.
            for (const auto& entry : fs::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "save.dat" || name == "save.dat.lock") << what << ": " << name;
            }
        }
    }
}

// A full disk or a read-only folder at a clear: the scene's saves do not
// raise, the file stays whole, the records stay in memory, the title shows
// them, and the first save that can write them does.
TEST_F(SaveFaults, ASaveThatCannotWriteKeepsTheRecordsForTheNext) {
    struct Case {
        const char* what;
        int step;  // mkstemp 0, fwrite 2
        int error;
    } cases[] = {{"a full disk", 2, ENOSPC}, {"a read-only folder", 0, EROFS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(save, oldText);
        ConfigParser scene;
        loadOrCreateRecords(scene, save);
        testing::internal::CaptureStderr();
        faults::armFailure(c.step, c.error);
        EXPECT_NO_THROW(recordClearTime(scene, HELL, 4321, SAVE_TIME_MAX));
        faults::armFailure(c.step, c.error);
        EXPECT_NO_THROW(recordHellClear(scene));
        faults::armFailure(c.step, c.error);
        ConfigParser title;
        EXPECT_NO_THROW(loadOrCreateRecords(title, save));
        faults::disarm();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(readAll(save), oldText);
        EXPECT_TRUE(recordsUnsaved(save));
        EXPECT_EQ(title.getInt("HELL"), 4321);
        EXPECT_TRUE(title.getBool("HELL_CLEAR"));
        // Three failed saves for one reason, said once, with the reason.
        const std::string reason = std::strerror(c.error);
        EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
        EXPECT_NE(said.find(reason), std::string::npos) << said;
        EXPECT_EQ(said.find("could not be saved"), said.rfind("could not be saved")) << said;

        ConfigParser next;
        loadOrCreateRecords(next, save);
        EXPECT_EQ(readAll(save), newText);
        EXPECT_FALSE(recordsUnsaved(save));
    }
}

TEST_F(SaveFaults, AFileSystemThatCannotSyncStillSaves) {
    saveNewRecords([] { faults::armFailure(4, EINVAL); });  // fsync
    EXPECT_EQ(faults::stepNames().size(), 0u);              // disarmed after the save
    const std::string now = readAll(save);
    EXPECT_EQ(now, newText);
}

TEST_F(SaveFaults, AFirstSaveKilledLeavesNoFileOrTheWholeDefaults) {
    // The title's very first start writes the defaults to a missing file.
    {
        // Its steps: the failed open of the missing file, then the save.
        ConfigParser p;
        faults::armFailure(-1, 0);
        loadOrCreateRecords(p, (dir / "probe.dat").string());
    }
    const int steps = faults::steps();
    faults::disarm();
    for (int point = 0; point < 2 * steps; ++point) {
        fs::remove(save);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            ConfigParser p;
            faults::armKill(point);
            loadOrCreateRecords(p, save);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "point " << point;
        if (fs::exists(save)) {
            EXPECT_EQ(readAll(save), oldText) << "point " << point;
        }
        // The next start finds the defaults either way.
        ConfigParser p;
        loadOrCreateRecords(p, save);
        EXPECT_EQ(readAll(save), oldText) << "point " << point;
    }
}

}  // namespace
