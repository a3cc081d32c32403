// SPDX-License-Identifier: MIT
#include "tests/support/stage_play.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/game_folder.h"
#include "tools/fmfmake/fmftext.h"

namespace runner {

namespace fs = std::filesystem;

namespace {

// Fills a test's game folder with playable stages and music, and plays one stage in it.
// installShippedStages copies scripts, encodes text formations and supplies the tracks;
// playShippedStage calls it before the runner starts, then hands over to playStage. The array is
// indexed by difficulty, 0 to 3.
const char* const kStages[4] = {"easy", "normal", "hard", "hell"};
// The tracks the stage scripts name with BGM and BGM2.
const char* const kStageMusic[] = {"stage1.ogg", "stage2.ogg", "stage3.ogg",
                                   "stage4.ogg", "boss1.ogg",  "boss2.ogg"};

// Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty string.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

void installShippedStages(GameFolder& folder, const std::string& levels) {
    const fs::path source =
        levels.empty() ? fs::path(RUNELLE_SOURCE_DIR) / "resource/level" : fs::path(levels);
    for (const char* stage : kStages) {
        const fs::path dir = source / stage;
        // A difficulty without a source folder is skipped and gets no script here.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            const std::string target = std::string("resource/level/") + stage + "/";
            if (name == "run.lua") {
                folder.writeFile(target + name, readText(entry.path()));
            } else if (name.size() > 8 && name.compare(name.size() - 8, 8, ".fmf.txt") == 0) {
                const fmfmake::FormationMap map =
                    fmfmake::parseFormationText(readText(entry.path()), entry.path().string());
                const std::vector<uint8_t> bytes = fmfmake::encodeFmf(map);
                // Dropping the last four characters removes ".txt", so "wave1.fmf.txt" is written
                // as "wave1.fmf".
                folder.writeFile(target + name.substr(0, name.size() - 4),
                                 std::string(bytes.begin(), bytes.end()));
            }
        }
    }
    for (const char* music : kStageMusic) {
        const std::string relative = std::string("resource/sound/") + music;
        if (folder.exists(relative)) continue;
        const fs::path built = fs::path(RUNELLE_GAME_DIR) / relative;
        // The error_code overloads do not throw, so a missing track or a refused symlink falls
        // through to the placeholder below.
        std::error_code ec;
        if (fs::is_regular_file(built, ec)) {
            fs::create_symlink(built, folder.root() / relative, ec);
            if (!ec) continue;
        }
        // The headless mixer only checks that the file can be opened.
        folder.writeFile(relative, "OggS");
    }
}

StageRun playShippedStage(int difficultyToPlay, uint64_t seed, const std::string& levels,
                          int maxFrames, PilotProfile profile) {
    // Declared before the runner so that it is destroyed after it.
    GameFolder folder(std::string("stage_") + kStages[difficultyToPlay]);
    installShippedStages(folder, levels);
    HeadlessRunner run(folder, seed);
    return playStage(run, difficultyToPlay, seed, maxFrames, profile);
}

}  // namespace runner
