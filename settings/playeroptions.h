// SPDX-License-Identifier: MIT
// The options a player changes from the game: the two volumes, the window
// scale, full screen, the picture mode, the bindings of the game buttons and
// the pause, the stick's speed and the image set. game.ini may set each of
// them (optional keys); the player's own options.ini, beside the save file,
// is read after it and overrides only the keys it holds. The options screen
// writes there only what differs from game.ini.
#pragma once

#include <string>

#include "platform/tarn2.h"

class ConfigParser;

struct PlayerOptions {
    int seVolume = 128;
    int bgmVolume = 128;
    // 0 stands for the largest scale that fits the desktop.
    int windowScale = 0;
    bool fullScreen = false;
    // "AUTO", "SCALED" or "NATIVE".
    std::string picture = "AUTO";
    TarnBindings bindings;
    int imageSet = 0;
    bool operator==(const PlayerOptions&) const = default;
};

// Every key an options file may hold, in the order it is written.
inline constexpr const char* kPlayerOptionKeys[] = {
    "SE_VOLUME",   "BGM_VOLUME",  "WINDOW_SCALE", "FULL_SCREEN", "PICTURE",
    "KEY_BUTTON1", "KEY_BUTTON2", "KEY_BUTTON3",  "KEY_PAUSE",   "PAD_BUTTON1",
    "PAD_BUTTON2", "PAD_BUTTON3", "PAD_PAUSE",    "STICK_SPEED", "IMAGE_SET",
};
inline constexpr int kPlayerOptionKeyCount =
    static_cast<int>(sizeof kPlayerOptionKeys / sizeof kPlayerOptionKeys[0]);
constexpr int kImageSetLimit = 5;
constexpr int kWindowScaleLimit = 16;

// A volume key: absent means full volume; present, it is read as any int key
// and must lie in 0..128.
int optionalVolume(ConfigParser& p, const std::string& key, int absent = 128);

// The picture key: absent means `absent`; any case of AUTO, SCALED or
// NATIVE, answered in upper case.
std::string optionalPicture(ConfigParser& p, const std::string& absent = "AUTO");

// Reads the option keys the parser holds into options, leaving the others as
// they are. Raises the parser's message, or "out of range value ... 'KEY' ->
// 'TEXT' (...)", for a value that cannot stand.
void readPlayerOptions(ConfigParser& p, PlayerOptions& options);
// Sets in the parser every option whose value differs from base's.
void writePlayerOptions(ConfigParser& p, const PlayerOptions& options, const PlayerOptions& base);

// What game.ini set (GH::loadFrom fills it), and the options in effect.
PlayerOptions& gameIniOptions();
PlayerOptions& playerOptions();

// "options.ini" in the save file's folder.
std::string optionsFilePath();

// game.ini's options overridden by the file's keys. A missing file changes
// nothing. A file that cannot be read or holds a value that cannot stand is
// set aside as path + ".damaged", a line on standard error says so, and
// game.ini's options stay.
PlayerOptions loadPlayerOptions(const std::string& path);
// Writes what differs from game.ini's options, atomically (the file is
// replaced by renaming, a link written where it points). Raises the file
// layer's error.
void savePlayerOptions(const std::string& path, const PlayerOptions& options);
