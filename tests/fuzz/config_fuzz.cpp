// SPDX-License-Identifier: MIT
// libFuzzer target for the key = value files: game.ini and the save file.
// The input is written to a file and read the three ways the game reads it:
// the parser with every typed getter on every key, the settings loader, and
// the title scene's record loading. A file is either read or refused with a
// TarnError; besides, what the parser saves must read back as the same keys
// and values in the same order.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/scenes/savedata.h"
#include "platform/tarn_error.h"
#include "settings/configparser.h"
#include "settings/sysinfo.h"

namespace {

namespace fs = std::filesystem;

// The keys the game itself asks for, whether or not the input has them.
const char* const kProbeKeys[] = {
    "WIDTH",      "SAVE_DATA",    "DEBUG",       "ENEMY_KIND_COUNT", "EASY",           "HELL_CLEAR",
    "HELL_SCORE", "NORMAL_GRADE", "PLAYER_SIZE", "REFLECT_SPEED",    "ENEMY_01_DECAY", ""};

std::string dir;

// The parser's view of a file as key = value lines, in key order.
std::string printed(ConfigParser& p, const std::string& file) {
    p.save(file);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void readEveryWay(ConfigParser& p, const std::string& key) {
    try {
        (void)p.getString(key);
    } catch (const TarnError&) {
    }
    try {
        (void)p.getInt(key);
    } catch (const TarnError&) {
    }
    try {
        (void)p.getFloat(key);
    } catch (const TarnError&) {
    }
    try {
        (void)p.getBool(key);
    } catch (const TarnError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every input is saved several times, each save synced to the disk: a
    // memory file system keeps that from being the whole run time.
    std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    pattern += "/runelle_config_fuzz.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    fs::create_directories(dir + "/resource/level");
    // The settings loader reads the shipped path from the working directory.
    fs::current_path(dir);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = dir + "/resource/level/game.ini";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    ConfigParser p;
    p.load(file);
    // Saving and loading again keeps every key, value and position.
    const std::string once = printed(p, dir + "/once.ini");
    ConfigParser again;
    again.load(dir + "/once.ini");
    if (printed(again, dir + "/twice.ini") != once) std::abort();

    // Every key of the file, found in the saved text, read with each getter.
    std::size_t at = 0;
    while (at < once.size()) {
        const std::size_t eol = once.find('\n', at);
        const std::string line = once.substr(at, eol - at);
        const std::size_t sep = line.find(" = ");
        if (sep != std::string::npos) readEveryWay(p, line.substr(0, sep));
        if (eol == std::string::npos) break;
        at = eol + 1;
    }
    for (const char* key : kProbeKeys) readEveryWay(p, key);
    p.setInt("NEGATIVE", -5);
    p.setFloat("HUGE", 3.0e38f);
    p.setBool("FLAG", true);
    readEveryWay(p, "NEGATIVE");
    readEveryWay(p, "HUGE");
    readEveryWay(p, "FLAG");

    // The settings loader on the same text.
    try {
        GH::load();
        if (GH::ENEMY_SIZE.size() != static_cast<std::size_t>(GH::ENEMY_KIND_COUNT) + 1)
            std::abort();
    } catch (const TarnError&) {
    }

    // The records, read as the title scene and the gameplay scene read them.
    ConfigParser records;
    try {
        loadOrCreateRecords(records, file);
        for (int d = 0; d < 4; ++d) {
            (void)records.getInt(saveTimeKey(d));
            (void)records.getInt(saveScoreKey(d));
            (void)records.getInt(saveGradeKey(d));
        }
        (void)records.getBool("HELL_CLEAR");
        (void)recordClearTime(records, 3, 100, records.getInt("HELL"));
        recordHellClear(records);
    } catch (const TarnError&) {
    }
    return 0;
}
