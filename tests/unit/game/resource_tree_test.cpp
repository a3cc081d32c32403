// SPDX-License-Identifier: MIT
// Every file the game loads at start-up or switches to, present in the game
// folder the build wrote and of the right format: the four stage pictures of
// all five image sets, the other eight textures, the font and the window
// icon, the fifteen effects and ten voices, and the title, restart and result
// music.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string magicOf(const std::string& relative, size_t& size) {
    std::ifstream f(std::string(RUNELLE_GAME_DIR) + "/resource/" + relative, std::ios::binary);
    if (!f) return "";
    char head[12] = {};
    f.read(head, sizeof head);
    f.seekg(0, std::ios::end);
    size = size_t(f.tellg());
    return std::string(head, sizeof head);
}

std::vector<std::string> manifestFiles() {
    std::vector<std::string> files;
    for (const char* set : {"image/", "image1/", "image2/", "image3/", "image4/"})
        for (const char* name : {"back", "player", "enemy", "enemy2"})
            files.push_back(std::string(set) + name + ".bmp");
    for (const char* name :
         {"title", "tutorial", "tama", "shot", "effect", "result", "staff", "font2"})
        files.push_back(std::string("image/") + name + ".bmp");
    files.push_back("font/font.bmp");
    files.push_back("tarn.bmp");
    for (const char* name : {"shot", "destroy1", "destroy2", "move", "item", "click", "crash",
                             "damage", "clock", "reflect_hit", "pi", "title", "clear", "kin"})
        files.push_back(std::string("sound/") + name + ".wav");
    files.push_back("sound/destroy3.ogg");
    for (int i = 1; i <= 10; ++i) files.push_back("sound/v" + std::to_string(i) + ".wav");
    for (const char* music : {"99", "5", "10"})
        files.push_back(std::string("sound/") + music + ".ogg");
    return files;
}

TEST(ResourceTree, EveryManifestFileIsThereInItsFormat) {
    const std::vector<std::string> files = manifestFiles();
    ASSERT_EQ(files.size(), 20u + 8 + 2 + 15 + 10 + 3);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        size_t size = 0;
        const std::string magic = magicOf(file, size);
        if (magic.empty()) {
            ADD_FAILURE() << "missing";
            continue;
        }
        const std::string ext = file.substr(file.size() - 3);
        if (ext == "bmp") {
            EXPECT_EQ(magic.substr(0, 2), "BM");
            EXPECT_GT(size, 54u);
        } else if (ext == "wav") {
            EXPECT_EQ(magic.substr(0, 4), "RIFF");
            EXPECT_EQ(magic.substr(8, 4), "WAVE");
            EXPECT_GT(size, 44u);
        } else {
            EXPECT_EQ(magic.substr(0, 4), "OggS");
        }
    }
}

}  // namespace
