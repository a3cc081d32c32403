// SPDX-License-Identifier: MIT
// Internal state of the headless backend, shared by its source files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/tarn2.h"

namespace headless::detail {

struct TextureInfo {
    int width = 0;
    int height = 0;
    std::string fileName;
};

struct State {
    bool initialised = false;
    std::string initError;  // headless::failInit
    int screenWidth = 640;
    int screenHeight = 480;
    std::string caption;
    bool cursorShown = true;
    int iconifyCount = 0;
    int screenOffsetX = 0;
    int screenOffsetY = 0;
    int blend = -1;  // -1: the start-up default (one, zero), before any Tarn_setBlend
    // The desktop the window scale is fitted to, and the mode in force.
    int desktopW = 1920;
    int desktopH = 1080;
    int windowScale = 0;
    bool fullScreen = false;
    int videoModes = 0;
    int pictureMode = TARN_PICTURE_AUTO;

    // Scripted input, sampled at the next Tarn_waitFrame.
    int mouseX = 0;
    int mouseY = 0;
    // With the pointer latched, the game reads the one of the last sample.
    bool latchPointer = false;
    int sampledMouseX = 0;
    int sampledMouseY = 0;
    uint8_t mouseButtons = 0;
    uint8_t keys[323] = {};
    int joyButtonCount = 0;
    std::vector<bool> joyButtons;
    int16_t joyAxisX = 0;
    int16_t joyAxisY = 0;
    bool hasFocus = true;   // false: another window has the focus, or iconified
    int quitCountdown = 0;  // the close event comes at the wait where it reaches 0
    int pollQuitAt = 0;     // Tarn_pollQuit answers true from this call on (0: never)
    int polls = 0;

    uint32_t clock = 0;
    int sleeps = 0;
    int screenShots = 0;
    int swaps = 0;

    bool recording = false;
    int drawCount = 0;
    std::vector<DrawCall> draws;
    std::vector<SoundCall> sounds;
    std::vector<MusicCall> music;

    std::map<std::string, TextureInfo> textures;
    TextureInfo font;
    bool fontLoaded = false;
    std::map<std::string, std::string> samples;  // key -> file name
    std::vector<std::string> preloads;           // headless::preloadedFiles
    std::vector<std::string> loads;
    bool musicLoaded = false;
    bool musicPlaying = false;
    std::string musicFile;
    int musicVolume = 128;
    int effectVolume = 128;  // Tarn_setVolumeScale
    int musicScale = 128;
};

State& state();

void record(const DrawCall& call);
// Reads width and height from a BMP header, the file read as a data file;
// false when it is missing, refused (why says why) or not a BMP.
bool readBmpSize(const std::string& fileName, int& width, int& height, std::string* why = nullptr);

}  // namespace headless::detail
