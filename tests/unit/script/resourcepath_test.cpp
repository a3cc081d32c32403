// SPDX-License-Identifier: MIT
// Where a script's path leads: links inside resource/ are followed only into
// a resource tree (the game's own, a trusted one, or the same name in
// another), whatever the name says.
#include "script/resourcepath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

class ResourceLinks : public ::testing::Test {
protected:
    void SetUp() override {
        oldDir = fs::current_path();
        dir = fs::temp_directory_path() / ("runelle_resourcepath_" + std::to_string(getpid()));
        fs::remove_all(dir);
        for (const char* folder :
             {"game/resource/level/stage", "game/resource/sound", "outside",
              "installed/resource/level/shipped", "other/resource/level/mod"}) {
            fs::create_directories(dir / folder);
        }
        for (const char* file : {"game/resource/level/stage/run.lua", "game/resource/sound/a.ogg",
                                 "outside/secret.lua", "installed/resource/level/shipped/run.lua",
                                 "other/resource/level/mod/run.lua"}) {
            std::ofstream(dir / file) << "LIMIT(1)";
        }
        const std::pair<const char*, const char*> links[] = {
            {"game/resource/level/stage/inner.lua", "run.lua"},
            {"game/resource/level/stage/up.ogg", "../../sound/a.ogg"},
            {"game/resource/level/stage/out.lua", "../../../../outside/secret.lua"},
            {"game/resource/level/stage/abs.lua", "/etc/hostname"},
            {"game/resource/level/shipped", "../../../installed/resource/level/shipped"},
            {"game/resource/level/renamed", "../../../installed/resource/level/shipped"},
            {"game/resource/level/away", "../../../outside"},
            {"game/resource/level/loop", "loop"},
            {"game/resource/level/dangling", "nothing"},
            {"installed/resource/level/shipped/evil.lua", "/etc/hostname"},
            {"game/resource/level/modlink", "../../../other/resource/level/mod"},
            {"linked/resource", "../game/resource"},
        };
        fs::create_directories(dir / "linked");
        for (const auto& [name, target] : links) fs::create_symlink(target, dir / name);
    }
    void TearDown() override {
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }
    fs::path oldDir, dir;
};

TEST_F(ResourceLinks, LinksAreFollowedOnlyIntoAResourceTree) {
    const std::pair<const char*, bool> cases[] = {
        {"resource/level/stage/run.lua", true},
        {"resource/level/stage/inner.lua", true},  // inside the tree
        {"resource/level/stage/up.ogg", true},     // inside, by ..
        {"resource/level/shipped/run.lua", true},  // the same name in another tree
        {"resource/level/shipped/../stage/run.lua", true},
        {"resource/level/loop/run.lua", true},      // its open fails with its message
        {"resource/level/dangling/run.lua", true},  // the same
        {"resource/level/missing/run.lua", true},
        {"resource/level/stage/out.lua", false},
        {"resource/level/stage/abs.lua", false},
        {"resource/level/renamed/run.lua", false},  // another name: not a twin
        {"resource/level/away/secret.lua", false},
        {"resource/level/shipped/evil.lua", false},  // a link inside the other tree
        {"resource/level/modlink/run.lua", false},   // not trusted yet
        {"resource/../resource/level/stage/run.lua", true},
        {"save.dat", false},
    };
    fs::current_path(dir / "game");
    for (const auto& [path, stays] : cases) EXPECT_EQ(staysInResourceTree(path), stays) << path;

    // A game folder whose resource/ is itself a link: the real tree counts.
    fs::current_path(dir / "linked");
    EXPECT_TRUE(staysInResourceTree("resource/level/stage/inner.lua"));
    EXPECT_TRUE(staysInResourceTree("resource/level/shipped/run.lua"));
    EXPECT_FALSE(staysInResourceTree("resource/level/stage/out.lua"));

    // A tree the program trusts, such as the stage check's game folder.
    fs::current_path(dir / "game");
    trustResourceTree(fs::canonical(dir / "other/resource").string());
    EXPECT_TRUE(staysInResourceTree("resource/level/modlink/run.lua"));

    // The stage loader's check looks at links only.
    EXPECT_TRUE(linksStayInResourceTree("elsewhere/run.lua"));
    EXPECT_FALSE(linksStayInResourceTree("resource/level/away/secret.lua"));
}

}  // namespace
