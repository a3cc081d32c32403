// SPDX-License-Identifier: MIT
// The resource manifest: load order, the first missing file stops start-up,
// and switching image sets replaces exactly the four stage textures.
#include "game/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/scenes/imageset.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "tests/support/wav_builder.h"

namespace fs = std::filesystem;

namespace {

void writeBmp(const fs::path& path, int w, int h) {
    fs::create_directories(path.parent_path());
    unsigned char header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    header[26] = 1;
    header[28] = 24;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header), 54);
}

// A sound the loaders accept: a tiny WAV, or the start of an Ogg stream.
void sound(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        << (path.extension() == ".ogg" ? std::string("OggS") : wavtest::tinyWav());
}

// A resource tree in a temporary folder, made the working directory.
class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        oldDir = fs::current_path();
        root = fs::temp_directory_path() / ("runelle2_res_" + std::to_string(::getpid()));
        fs::remove_all(root);
        const char* images[] = {"back", "player", "enemy",  "enemy2", "title", "tutorial",
                                "tama", "shot",   "effect", "result", "staff", "font2"};
        int size = 16;
        for (const char* name : images) {
            writeBmp(root / "resource/image" / (std::string(name) + ".bmp"), size, 8);
            size += 16;
        }
        for (const char* name : {"back", "player", "enemy", "enemy2"})
            writeBmp(root / "resource/image2" / (std::string(name) + ".bmp"), 8, 4);
        for (const char* name :
             {"shot",  "destroy1",    "destroy2", "move",  "item",  "click", "crash", "damage",
              "clock", "reflect_hit", "pi",       "title", "clear", "kin",   "v1",    "v2",
              "v3",    "v4",          "v5",       "v6",    "v7",    "v8",    "v9",    "v10"})
            sound(root / "resource/sound" / (std::string(name) + ".wav"));
        sound(root / "resource/sound/destroy3.ogg");
        fs::current_path(root);
    }
    void TearDown() override {
        fs::current_path(oldDir);
        fs::remove_all(root);
        headless::reset();
    }
    static float drawnWidth(const std::string& key) {
        headless::setRecording(true);
        headless::clearRecords();
        Tarn_drawTexture(key, 0, 0, 0, 0, 0, 0, 1, 1, 0, 255, 255, 255, 255);
        headless::setRecording(false);
        return headless::drawCalls().back().w;
    }

    fs::path oldDir;
    fs::path root;
};

TEST_F(ManifestTest, MissingSeventhVoiceStopsAfterTheFirstSix) {
    fs::remove(root / "resource/sound/v7.wav");
    SceneTitle* titleBefore = sceneTitle;
    try {
        loadResources();
        FAIL() << "no error";
    } catch (const TarnError& e) {
        EXPECT_STREQ(e.what(), "Tarn_loadWAV: Mix_LoadWAV_RW with NULL src(resource/sound/v7.wav)");
    }
    for (const char* key : {"back", "enemy2", "title", "effect", "font2"})
        EXPECT_GT(drawnWidth(key), 0) << key;
    EXPECT_NO_THROW(Tarn_playWAV("v6", 0, -1));
    EXPECT_NO_THROW(Tarn_playWAV("destroy3", 0, -1));
    EXPECT_THROW(Tarn_playWAV("v7", 0, -1), TarnError);
    EXPECT_EQ(sceneTitle, titleBefore) << "no scene is created after a failure";
}

TEST_F(ManifestTest, MissingTextureStopsBeforeAnySound) {
    fs::remove(root / "resource/image/tama.bmp");
    try {
        loadResources();
        FAIL() << "no error";
    } catch (const TarnError& e) {
        EXPECT_STREQ(e.what(), "Tarn_Texture::loadBmp : not found file: resource/image/tama.bmp");
    }
    EXPECT_GT(drawnWidth("tutorial"), 0);
    EXPECT_THROW(drawnWidth("shot"), TarnError);
    EXPECT_THROW(Tarn_playWAV("shot", 0, -1), TarnError);
}

// The entry names ahead exactly what loading then loads, in its order:
// nothing loaded ahead is held for nothing, nothing loads without it.
TEST_F(ManifestTest, PreloadNamesWhatLoadingLoads) {
    preloadResources();
    EXPECT_TRUE(headless::loadedFiles().empty()) << "naming ahead loads nothing";
    // The title's start after the loads needs settings this fixture has not.
    try {
        loadResources();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(headless::preloadedFiles(), headless::loadedFiles());
    EXPECT_EQ(headless::loadedFiles().size(), 12u + 25u);
    // The loads made the scenes before the title's start gave up.
    delete sceneTitle;
    delete sceneMain;
    sceneTitle = nullptr;
    sceneMain = nullptr;
}

TEST_F(ManifestTest, ImageSetSwitchReplacesExactlyTheStageTextures) {
    loadImages("resource/image/");
    Tarn_loadTexture("title", "resource/image/title.bmp", {0, 255, 0});
    float title = drawnWidth("title");
    EXPECT_FLOAT_EQ(drawnWidth("back"), 16);
    EXPECT_FLOAT_EQ(drawnWidth("enemy2"), 64);
    loadImages("resource/image2/");
    for (const char* key : {"back", "player", "enemy", "enemy2"})
        EXPECT_FLOAT_EQ(drawnWidth(key), 8) << key;
    EXPECT_FLOAT_EQ(drawnWidth("title"), title);
}

// The end screens' pictures are checked where the manifest names them -
// a missing one stops start-up there, with the load's words, before the
// digit font and any sound - and loaded only when their screen opens.
TEST_F(ManifestTest, EndScreenPicturesAreCheckedAtStartAndLoadedWhenOpened) {
    // The title's start after the loads needs settings this fixture has not.
    try {
        loadResources();
    } catch (const std::exception&) {
    }
    delete sceneTitle;
    delete sceneMain;
    sceneTitle = nullptr;
    sceneMain = nullptr;
    for (const char* key : {"result", "staff"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(drawnWidth(key), TarnError) << "loaded before its screen";
        openScreenImage(key);
        EXPECT_GT(drawnWidth(key), 0);
        const std::size_t loads = headless::loadedFiles().size();
        openScreenImage(key);
        EXPECT_EQ(headless::loadedFiles().size(), loads) << "loaded once";
    }
    for (const char* file : {"result", "staff"}) {
        SCOPED_TRACE(file);
        headless::reset();
        const fs::path path = root / "resource/image" / (std::string(file) + ".bmp");
        fs::rename(path, root / "aside.bmp");
        try {
            loadResources();
            ADD_FAILURE() << "no error";
        } catch (const TarnError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Tarn_Texture::loadBmp : not found file: resource/image/" +
                          std::string(file) + ".bmp");
        }
        EXPECT_THROW(drawnWidth("font2"), TarnError) << "the manifest stopped there";
        fs::rename(root / "aside.bmp", path);
    }
}

}  // namespace
