// SPDX-License-Identifier: MIT
// runelle2-stagecheck: the modders' check of a stage. Run in the game folder
// (the one holding resource/), it plays the stage script of a stage folder
// headless with the autopilot, from its start to the clear or the time over,
// in a scratch copy of the game folder made of links (the records, run.log
// and the stage itself stay as they are; SAVE_DATA is taken as save.dat in
// the scratch folder). Script errors and refused calls
// are printed on standard error as they happen, as the game prints them; a
// game error that ends the run and the run's balance line follow.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/tarn_quit.h"
#include "script/resourcepath.h"
#include "tools/stagecheck/headless_runner.h"
#include "tools/stagecheck/stage_run.h"

namespace fs = std::filesystem;

namespace {

const char* const kStages[4] = {"easy", "normal", "hard", "hell"};

void usage() {
    std::fprintf(stderr,
                 "usage: runelle2-stagecheck [--seed N] [--frames N] "
                 "[--difficulty easy|normal|hard|hell] STAGE_FOLDER\n"
                 "  Run it in the game folder (the one holding resource/), for example\n"
                 "    runelle2-stagecheck resource/level/easy\n"
                 "  Plays STAGE_FOLDER/run.lua with the autopilot to its clear or time over\n"
                 "  (at most N frames, default 24000) with the random seed N (default 1), as\n"
                 "  the stage of its folder name, or of --difficulty for a folder of another\n"
                 "  name. Prints every script error and refused call, a game error that ends\n"
                 "  the run, and the balance line. Status 0 when the stage ended by its clear\n"
                 "  or its time over without an error, 1 otherwise, 2 for a usage error.\n");
}

int stageIndex(const std::string& name) {
    for (int d = 0; d < 4; ++d) {
        if (name == kStages[d]) return d;
    }
    return -1;
}

// A scratch game folder: resource/ made of links to the game's own files,
// with the stage to check in the place of its difficulty.
struct ScratchFolder {
    fs::path root;

    ScratchFolder(const fs::path& game, const fs::path& stage, int difficulty) {
        std::string pattern = (fs::temp_directory_path() / "runelle2-stagecheck-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
        root = pattern;
        try {
            fill(game, stage, difficulty);
        } catch (...) {
            std::error_code ec;
            fs::remove_all(root, ec);
            throw;
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

private:
    void fill(const fs::path& game, const fs::path& stage, int difficulty) {
        fs::create_directories(root / "resource/level");
        for (const auto& entry : fs::directory_iterator(game / "resource")) {
            if (entry.path().filename() == "level") continue;
            fs::create_symlink(fs::absolute(entry.path()),
                               root / "resource" / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(game / "resource/level")) {
            fs::create_symlink(fs::absolute(entry.path()),
                               root / "resource/level" / entry.path().filename());
        }
        const fs::path slot = root / "resource/level" / kStages[difficulty];
        fs::remove(slot);
        fs::create_symlink(fs::absolute(stage), slot);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The game's own lines go to standard error at once: keep them in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    uint64_t seed = 1;
    int frames = 400 * 60;
    int difficulty = -1;
    std::string stage;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--seed" && value != nullptr) {
            seed = std::strtoull(value, nullptr, 10);
            ++i;
        } else if (a == "--frames" && value != nullptr) {
            frames = std::atoi(value);
            ++i;
        } else if (a == "--difficulty" && value != nullptr) {
            difficulty = stageIndex(value);
            if (difficulty < 0) {
                usage();
                return 2;
            }
            ++i;
        } else if (a == "--help" || a == "-h" || !stage.empty() || a.rfind("--", 0) == 0) {
            usage();
            return 2;
        } else {
            stage = a;
        }
    }
    while (stage.size() > 1 && stage.back() == '/') stage.pop_back();
    if (stage.empty() || frames < 1) {
        usage();
        return 2;
    }
    std::error_code ec;
    if (!isInsideResourceTree(stage) || !fs::is_directory("resource/level", ec)) {
        std::fprintf(stderr,
                     "runelle2-stagecheck: run it in the game folder and name a stage folder "
                     "inside its resource/ tree (such as resource/level/easy), not %s\n",
                     stage.c_str());
        return 2;
    }
    const std::string script = stage + "/run.lua";
    // A link loop as the folder or the script is said like any other file
    // that cannot be read.
    const fs::file_status found = fs::status(script, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        std::fprintf(stderr, "runelle2-stagecheck: cannot read %s: %s\n", script.c_str(),
                     ec.message().c_str());
        return 2;
    }
    if (!fs::is_regular_file(found)) {
        std::fprintf(stderr, "runelle2-stagecheck: no run.lua in %s\n", stage.c_str());
        return 2;
    }
    // As the game would: a stage folder or run.lua that is a link landing
    // outside the game's resource trees is not played.
    if (!staysInResourceTree(script)) {
        std::fprintf(stderr, "runelle2-stagecheck: refused a path outside resource/: %s\n",
                     script.c_str());
        return 2;
    }
    if (difficulty < 0) difficulty = stageIndex(fs::path(stage).filename().string());
    if (difficulty < 0) difficulty = 0;

    // Ctrl-C and SIGTERM end the run as a quit request, so that the scratch
    // folder is removed; a second one ends the program at once.
    tarn::installQuitSignals();

    try {
        // The scratch folder links to this game folder's tree and to the
        // stage: links landing there are followed as they are here.
        trustResourceTree(fs::canonical("resource").string());
        trustResourceTree(
            fs::canonical(stage).string(),
            fs::path(stage).lexically_normal().lexically_relative("resource").string());
        ScratchFolder scratch(fs::current_path(), stage, difficulty);
        std::printf("runelle2-stagecheck: %s played as %s, seed %llu\n", stage.c_str(),
                    kStages[difficulty], static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        runner::StageRun run;
        {
            // The records and replays go to the scratch folder, whatever
            // SAVE_DATA names (an absolute name is the player's own save).
            runner::HeadlessRunner game(scratch.root, seed, "save.dat");
            run = runner::playStage(game, difficulty, seed, frames);
        }
        if (tarn::quitSignalled()) {
            std::printf("error: the check was interrupted\n");
            return 1;
        }
        if (run.failed) std::printf("error: %s\n", run.failure.c_str());
        if (!run.failed && !run.cleared && !run.timeOver) {
            std::printf("error: the stage did not end within %d frames\n", frames);
        }
        std::printf("%s\n", runner::describeRun(run).c_str());
        return !run.failed && (run.cleared || run.timeOver) ? 0 : 1;
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
}
