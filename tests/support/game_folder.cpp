// SPDX-License-Identifier: MIT
#include "tests/support/game_folder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/scenes/scenetitle.h"
#include "tests/support/wav_builder.h"

namespace runner {

namespace fs = std::filesystem;

namespace {

// Builds a throwaway game folder under the temp directory, so a test can run the game on its own
// settings and stage scripts. The constructor links built images and sounds where they exist and
// puts minimal placeholders elsewhere, then writes a real copy of game.ini with the overrides
// applied. Tests add scripts through writeStage, which goes through writeFile, and the destructor
// deletes the folder. Since many entries are links into the built tree, writing must replace a
// link and not follow it.
const char* const kStageFolders[4] = {"easy", "normal", "hard", "hell"};

struct ImageFile {
    const char* name;
    int width, height;
};

// The sizes the sheets are drawn with; only the header of a placeholder is
// read by the headless loader.
constexpr ImageFile kStageImages[] = {{"back.bmp", 640, 480},
                                      {"player.bmp", 512, 128},
                                      {"enemy.bmp", 256, 256},
                                      {"enemy2.bmp", 512, 512}};
constexpr ImageFile kSharedImages[] = {{"title.bmp", 400, 480},  {"tutorial.bmp", 704, 480},
                                       {"tama.bmp", 512, 512},   {"shot.bmp", 256, 256},
                                       {"effect.bmp", 256, 256}, {"result.bmp", 640, 480},
                                       {"staff.bmp", 640, 480},  {"font2.bmp", 132, 15}};
constexpr const char* kSounds[] = {"shot.wav",   "destroy1.wav", "destroy2.wav",    "destroy3.ogg",
                                   "move.wav",   "item.wav",     "click.wav",       "crash.wav",
                                   "damage.wav", "clock.wav",    "reflect_hit.wav", "pi.wav",
                                   "title.wav",  "clear.wav",    "kin.wav"};

// Writes just the 54 header bytes, with no pixel data after them; the file size and the pixel
// offset are therefore both 54.
void writeBmpHeader(const fs::path& p, int width, int height) {
    unsigned char h[54] = {'B', 'M'};
    auto le32 = [&](int at, uint32_t v) {
        // Lowest byte first: a width of 640 (0x280) is stored as 80 02 00 00.
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    le32(2, 54);
    le32(10, 54);
    le32(14, 40);
    le32(18, static_cast<uint32_t>(width));
    le32(22, static_cast<uint32_t>(height));
    h[26] = 1;
    h[28] = 24;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(h), sizeof h);
}

// Links the built file when there is one, otherwise leaves a placeholder made
// by make().
template <class Make>
void provide(const fs::path& root, const std::string& relative, Make make) {
    const fs::path target = root / relative;
    // Provided once: a second call must never write through the link into
    // the built tree.
    if (fs::exists(fs::symlink_status(target))) return;
    fs::create_directories(target.parent_path());
    const fs::path built = fs::path(RUNELLE_GAME_DIR) / relative;
    std::error_code ec;
    if (fs::is_regular_file(built, ec)) {
        fs::create_symlink(built, target, ec);
        // If the link can't be made, control falls through and a placeholder is written instead.
        if (!ec) return;
    }
    make(target);
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// game.ini with some values replaced; keys keep their places.
std::string iniWith(const std::string& text, const std::map<std::string, std::string>& overrides) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        // Comment lines and lines without an equals sign pass through unchanged. The test on eq
        // also guarantees that line[0] exists.
        if (eq != std::string::npos && line[0] != '#') {
            std::string key = line.substr(0, eq);
            while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
            auto it = overrides.find(key);
            // The whole line is rebuilt, so anything that followed the old value is dropped. An
            // override whose key does not occur in the text has no effect, because nothing is
            // appended.
            if (it != overrides.end()) line = key + " = " + it->second;
        }
        out << line << '\n';
    }
    return out.str();
}

// Together with the process id this keeps folder names apart: the id separates test processes
// running in parallel, the serial separates several folders within one process.
std::atomic<int> folderSerial{0};

}  // namespace

GameFolder::GameFolder(const std::string& name,
                       const std::map<std::string, std::string>& iniOverrides) {
    dir = fs::temp_directory_path() / ("runelle_" + name + "_" + std::to_string(::getpid()) + "_" +
                                       std::to_string(folderSerial++));
    // A leftover folder with the same name, possible when a process id is reused, must go first,
    // or provide would keep its old files.
    fs::remove_all(dir);
    fs::create_directories(dir);

    for (int set = 0; set <= 4; ++set) {
        // The image name is appended directly, so the folder string has to bring its own trailing
        // slash.
        const std::string folder = imageSetFolder(set);
        for (const auto& image : kStageImages) {
            provide(dir, folder + image.name,
                    [&](const fs::path& p) { writeBmpHeader(p, image.width, image.height); });
        }
    }
    for (const auto& image : kSharedImages) {
        provide(dir, std::string("resource/image/") + image.name,
                [&](const fs::path& p) { writeBmpHeader(p, image.width, image.height); });
    }
    provide(dir, "resource/font/font.bmp", [](const fs::path& p) { writeBmpHeader(p, 512, 288); });
    // Sounds the loaders accept: a tiny WAV, and an Ogg for the .ogg names.
    auto placeholderSound = [](const fs::path& p) {
        // The .ogg placeholder is only the four-byte "OggS" signature and holds no audio.
        std::ofstream(p, std::ios::binary)
            << (p.extension() == ".ogg" ? std::string("OggS") : wavtest::tinyWav());
    };
    for (const char* sound : kSounds)
        provide(dir, std::string("resource/sound/") + sound, placeholderSound);
    for (int i = 1; i <= 10; ++i) {
        provide(dir, "resource/sound/v" + std::to_string(i) + ".wav", placeholderSound);
    }
    // Music is opened by file name: every built track, and a numbered
    // placeholder for each a test script may name.
    std::error_code ec;
    // With the error code, a missing sound folder gives an empty loop instead of an exception.
    for (const auto& f :
         fs::directory_iterator(fs::path(RUNELLE_GAME_DIR) / "resource/sound", ec)) {
        const std::string rel = "resource/sound/" + f.path().filename().string();
        provide(dir, rel, placeholderSound);
    }
    // Numbers already linked by the loop above are left alone, since provide returns early for
    // them.
    for (int i = 0; i <= 99; ++i) {
        provide(dir, "resource/sound/" + std::to_string(i) + ".ogg", placeholderSound);
    }

    const std::string ini = readText(fs::path(RUNELLE_SOURCE_DIR) / "resource/level/game.ini");
    writeFile("resource/level/game.ini", iniWith(ini, iniOverrides));
    // The stage folders start without a script; run.lua appears only once writeStage is called.
    for (const char* stage : kStageFolders) fs::create_directories(dir / "resource/level" / stage);
}

GameFolder::~GameFolder() {
    std::error_code ec;
    // remove_all deletes links without following them, so the built files survive. The error code
    // overload keeps a failed cleanup from throwing out of the destructor.
    fs::remove_all(dir, ec);
}

void GameFolder::writeStage(int difficulty, const std::string& lua) {
    // difficulty indexes kStageFolders and must be 0 to 3; 2 writes resource/level/hard/run.lua.
    writeFile(std::string("resource/level/") + kStageFolders[difficulty] + "/run.lua", lua);
}

void GameFolder::writeFile(const std::string& relative, const std::string& text) {
    const fs::path p = dir / relative;
    fs::create_directories(p.parent_path());
    // Never write through a link into the built tree.
    if (fs::is_symlink(fs::symlink_status(p))) fs::remove(p);
    std::ofstream(p, std::ios::binary) << text;
}

std::string GameFolder::readFile(const std::string& relative) const {
    // A missing file reads as an empty string, so use exists to tell it from an empty one.
    return readText(dir / relative);
}

bool GameFolder::exists(const std::string& relative) const {
    return fs::exists(dir / relative);
}

void GameFolder::remove(const std::string& relative) {
    // For a provided file this removes only the link, and the built file stays. Removing a name
    // that isn't there is no error.
    fs::remove(dir / relative);
}

}  // namespace runner
