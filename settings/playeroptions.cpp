// SPDX-License-Identifier: MIT
// Reading and writing the player's options (game.ini's optional keys and
// the player's options.ini).
#include "settings/playeroptions.h"

#include <cstdio>
#include <filesystem>

#include "platform/tarn_bindings.h"
#include "platform/tarn_error.h"
#include "platform/tarn_file.h"
#include "settings/configparser.h"
#include "settings/sysinfo.h"

namespace {

// The actions' names in the keys: KEY_BUTTON1 ... PAD_PAUSE.
constexpr const char* kActionNames[TARN_ACTION_COUNT] = {"BUTTON1", "BUTTON2", "BUTTON3", "PAUSE"};

// The index is not checked, so action must lie in 0..TARN_ACTION_COUNT - 1; action 0 gives
// "KEY_BUTTON1".
std::string keyKey(int action) {
    return std::string("KEY_") + kActionNames[action];
}
std::string padKey(int action) {
    return std::string("PAD_") + kActionNames[action];
}

// Builds the error and leaves the throw to the caller. The text is fetched from the parser again,
// so the message shows what the file holds: 'SE_VOLUME' -> '200' (0 to 128).
TarnError outOfRange(ConfigParser& p, const std::string& key, const char* range) {
    return TarnError("out of range value ... '" + key + "' -> '" + p.getString(key) + "' (" +
                     range + ")");
}

// Reads a required-looking number for a key the caller has already found with hasKey. The range
// text serves only the message, so it has to be changed by hand whenever low or high changes.
int intIn(ConfigParser& p, const std::string& key, int low, int high, const char* range) {
    // The parser reads an empty value as 0: here it is a slip, refused.
    if (p.getString(key).empty()) throw TarnError("not digit value ... '" + key + "' -> ''");
    const int v = p.getInt(key);
    // Both ends are allowed: for a volume 128 passes and 129 is refused.
    if (v < low || v > high) throw outOfRange(p, key, range);
    return v;
}

}  // namespace

int optionalVolume(ConfigParser& p, const std::string& key, int absent) {
    if (!p.hasKey(key)) return absent;
    return intIn(p, key, 0, 128, "0 to 128");
}

std::string optionalPicture(ConfigParser& p, const std::string& absent) {
    if (!p.hasKey("PICTURE")) return absent;
    const std::string text = p.getString("PICTURE");
    std::string upper = text;
    // Only the ASCII letters a to z are changed, whatever the locale: "Scaled" becomes "SCALED".
    // The text as typed is kept apart for the error message.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (upper != "AUTO" && upper != "SCALED" && upper != "NATIVE")
        throw TarnError("not picture mode value ... 'PICTURE' -> '" + text +
                        "' (AUTO, SCALED or NATIVE)");
    return upper;
}

// Runs over the defaults for game.ini and over game.ini's options for options.ini. Fields are
// stored one by one, so after a throw those read earlier stay changed, and the caller must drop
// the object.
void readPlayerOptions(ConfigParser& p, PlayerOptions& o) {
    o.seVolume = optionalVolume(p, "SE_VOLUME", o.seVolume);
    o.bgmVolume = optionalVolume(p, "BGM_VOLUME", o.bgmVolume);
    if (p.hasKey("WINDOW_SCALE"))
        o.windowScale = intIn(p, "WINDOW_SCALE", 0, kWindowScaleLimit, "0 to 16");
    if (p.hasKey("FULL_SCREEN")) o.fullScreen = p.getBool("FULL_SCREEN");
    o.picture = optionalPicture(p, o.picture);
    // The bindings are collected in a copy and stored only once every binding key has been
    // accepted, so a bad one leaves o.bindings whole.
    TarnBindings b = o.bindings;
    for (int a = 0; a < TARN_ACTION_COUNT; ++a) {
        const std::string key = keyKey(a);
        if (p.hasKey(key)) {
            const int k = tarn::keyFromName(p.getString(key));
            if (!tarn::keyBindable(k)) throw outOfRange(p, key, "a key the game leaves free");
            b.keys[a] = k;
        }
        const std::string pad = padKey(a);
        if (p.hasKey(pad)) {
            // Two checks: first the range of button numbers, then whether padBindable leaves that
            // button to the player, each with its own message.
            const int n = intIn(p, pad, 0, tarn::kPadButtonLimit - 1, "0 to 31");
            if (!tarn::padBindable(n)) throw outOfRange(p, pad, "not 3, 4 or 5");
            b.pads[a] = n;
        }
    }
    if (p.hasKey("STICK_SPEED")) {
        b.stickSpeed =
            intIn(p, "STICK_SPEED", tarn::kStickSpeedMin, tarn::kStickSpeedMax, "25 to 300");
    }
    o.bindings = b;
    if (p.hasKey("IMAGE_SET")) o.imageSet = intIn(p, "IMAGE_SET", 0, kImageSetLimit - 1, "0 to 4");
}

// An option equal to base's is skipped, not erased, so p should start empty. With a base volume of
// 128, 96 is written and 128 is not; the skipped option keeps following game.ini.
void writePlayerOptions(ConfigParser& p, const PlayerOptions& o, const PlayerOptions& base) {
    if (o.seVolume != base.seVolume) p.setInt("SE_VOLUME", o.seVolume);
    if (o.bgmVolume != base.bgmVolume) p.setInt("BGM_VOLUME", o.bgmVolume);
    if (o.windowScale != base.windowScale) p.setInt("WINDOW_SCALE", o.windowScale);
    if (o.fullScreen != base.fullScreen) p.setBool("FULL_SCREEN", o.fullScreen);
    if (o.picture != base.picture) p.set("PICTURE", o.picture);
    for (int a = 0; a < TARN_ACTION_COUNT; ++a)
        if (o.bindings.keys[a] != base.bindings.keys[a])
            p.set(keyKey(a), tarn::keyName(o.bindings.keys[a]));
    // A second loop, so that all KEY_ entries come before the PAD_ ones, as in kPlayerOptionKeys.
    for (int a = 0; a < TARN_ACTION_COUNT; ++a)
        if (o.bindings.pads[a] != base.bindings.pads[a]) p.setInt(padKey(a), o.bindings.pads[a]);
    if (o.bindings.stickSpeed != base.bindings.stickSpeed)
        p.setInt("STICK_SPEED", o.bindings.stickSpeed);
    if (o.imageSet != base.imageSet) p.setInt("IMAGE_SET", o.imageSet);
}

// One shared object, built on the first call; writing through the reference changes the base that
// loading and saving compare with.
PlayerOptions& gameIniOptions() {
    static PlayerOptions options;
    return options;
}

PlayerOptions& playerOptions() {
    static PlayerOptions options;
    return options;
}

// Needs GH::SAVE_DATA, so the settings must be loaded first. "save/data.txt" gives
// "save/options.ini"; a bare file name gives "options.ini" in the working folder.
std::string optionsFilePath() {
    return (std::filesystem::path(GH::SAVE_DATA).parent_path() / "options.ini").string();
}

PlayerOptions loadPlayerOptions(const std::string& path) {
    PlayerOptions options = gameIniOptions();
    const tarn::DataFile file = tarn::readDataFile(path, tarn::DataKind::Settings);
    // Tested before ok, so a player who has never saved options gets no damage message.
    if (file.missing) return options;
    std::string why;
    if (file.ok) {
        try {
            ConfigParser p;
            p.parse(file.bytes);
            readPlayerOptions(p, options);
            return options;
        } catch (const TarnError& e) {
            why = e.what();
        }
    } else {
        why = file.why.empty() ? "can't read it" : file.why;
    }
    // Set aside, not mended: the player may want to see what was wrong.
    const std::string aside = path + ".damaged";
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        std::fprintf(stderr, "The options file '%s' was damaged (%s); it is kept as '%s'.\n",
                     path.c_str(), why.c_str(), aside.c_str());
    } else {
        std::fprintf(stderr, "The options file '%s' was damaged (%s) and is left as it is.\n",
                     path.c_str(), why.c_str());
    }
    // Not the local options: readPlayerOptions may have changed some of its fields before it
    // threw.
    return gameIniOptions();
}

// Starts from an empty parser, so a key whose option is back at game.ini's value disappears from
// the rewritten file.
void savePlayerOptions(const std::string& path, const PlayerOptions& options) {
    ConfigParser p;
    writePlayerOptions(p, options, gameIniOptions());
    p.save(path);
}
