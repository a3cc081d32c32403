// SPDX-License-Identifier: MIT
// The generated resource tree against what the game loads. Every file that
// the manifest, the platform, the scenes or a stage script loads must be an
// output some generator declares (runelle_add_resources): only those are
// built, checked and installed. And every declared output must be loaded by
// one of them, or it is dead weight in every installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/scenes/imageset.h"
#include "game/scenes/scenetitle.h"
#include "platform/headless/headless.h"
#include "tests/support/game_folder.h"

namespace fs = std::filesystem;

namespace {

using Files = std::set<std::string>;

// Relative to resource/, as the generators write them into the game folder.
Files declaredOutputs() {
    const std::string prefix = std::string(RUNELLE_GAME_DIR) + "/resource/";
    std::ifstream in(RUNELLE_RESOURCE_OUTPUTS_FILE);
    Files files;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line << " lies outside the resource tree";
        files.insert(line.substr(prefix.size()));
    }
    return files;
}

std::string withoutResourceFolder(const std::string& path) {
    const std::string folder = "resource/";
    return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
}

// What the headless game loads at start-up (the manifest's images and sounds,
// and the music the title plays) and when the title switches image sets.
Files loadedAtStartAndBySwitches() {
    runner::GameFolder folder("resource_outputs");
    runner::HeadlessRunner run(folder, 1);
    Files files = {withoutResourceFolder(headless::currentMusic())};
    for (int set = 1; set <= 4; ++set) loadImages(imageSetFolder(set));
    for (const std::string& load : headless::loadedFiles()) {
        // "image FILE c0 c1 c2" or "sound FILE"
        std::istringstream words(load);
        std::string what, file;
        words >> what >> file;
        files.insert(withoutResourceFolder(file));
    }
    return files;
}

// The stage scripts (each difficulty's run.lua), the settings, and the
// formations and music each script names (every FMF, BGM and BGM2 call of
// the shipped scripts names its file as a string).
Files loadedByTheStages() {
    Files files = {"level/game.ini"};
    const std::regex call(R"re(\b(FMF|BGM2?)\s*\(\s*"([^"]+)")re");
    for (const char* stage : {"easy", "normal", "hard", "hell"}) {
        const std::string script = std::string("level/") + stage + "/run.lua";
        files.insert(script);
        std::ifstream in(fs::path(RUNELLE_SOURCE_DIR) / "resource" / script);
        EXPECT_TRUE(in) << script;
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
            const std::string name = (*m)[2];
            files.insert((*m)[1] == "FMF" ? std::string("level/") + stage + "/" + name
                                          : "sound/" + name);
        }
    }
    return files;
}

// Loaded outside the manifest: the platform's font and window icon, and the
// music the gameplay scene switches to (the restart loop and the result).
const Files kLoadedElsewhere = {"font/font.bmp", "tarn.bmp", "sound/5.ogg", "sound/10.ogg"};

// Lines naming each loaded file no generator declares and each declared file
// nothing loads; empty when the two agree.
std::string disagreement(const Files& declared, const Files& loaded) {
    std::string out;
    for (const std::string& f : loaded)
        if (declared.count(f) == 0) out += "loaded but no generator declares it: " + f + "\n";
    for (const std::string& f : declared)
        if (loaded.count(f) == 0) out += "declared but nothing loads it: " + f + "\n";
    return out;
}

Files everythingLoaded() {
    Files loaded = loadedAtStartAndBySwitches();
    const Files stages = loadedByTheStages();
    loaded.insert(stages.begin(), stages.end());
    loaded.insert(kLoadedElsewhere.begin(), kLoadedElsewhere.end());
    return loaded;
}

TEST(ResourceOutputs, TheDeclaredOutputsAreExactlyTheFilesTheGameLoads) {
    const Files declared = declaredOutputs();
    const Files loaded = everythingLoaded();
    // The 58 files of start-up, the image sets and the scenes, the 5 scripts
    // and settings, and what the scripts name: no part of the tree is missed.
    EXPECT_GT(loaded.size(), 90u);
    EXPECT_EQ(disagreement(declared, loaded), "");
}

// The check fails on an output a generator stops declaring, and on an output
// nothing loads any more, and names the file.
TEST(ResourceOutputs, ARemovedOrUnusedOutputFailsTheCheckByName) {
    const Files declared = declaredOutputs();
    const Files loaded = everythingLoaded();
    ASSERT_EQ(disagreement(declared, loaded), "");
    for (const char* removed : {"sound/stage1.ogg", "level/hard/wall.fmf", "image3/back.bmp",
                                "font/font.bmp", "sound/v10.wav"}) {
        Files fewer = declared;
        ASSERT_EQ(fewer.erase(removed), 1u) << removed;
        EXPECT_EQ(disagreement(fewer, loaded),
                  std::string("loaded but no generator declares it: ") + removed + "\n");
        Files unused = loaded;
        unused.erase(removed);
        EXPECT_EQ(disagreement(declared, unused),
                  std::string("declared but nothing loads it: ") + removed + "\n");
    }
}

}  // namespace
