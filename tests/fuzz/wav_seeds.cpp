// SPDX-License-Identifier: MIT
// Writes the WAV fuzzer's seed corpus into the directory given as the only
// argument: small sounds of each format the check accepts, and a few it
// refuses.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/wav_builder.h"

using namespace wavtest;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path dir(argv[1]);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int n = 0;
    auto put = [&](const std::string& bytes) {
        std::ofstream(dir / ("seed" + std::to_string(n++) + ".wav"), std::ios::binary) << bytes;
    };
    auto sound = [](const Format& f, const std::string& data) {
        return riff(chunk("fmt ", fmtBody(f)) + chunk("data", data));
    };
    put(tinyWav());
    put(sound(Format{1, 2, 44100, 8, 2, ""}, std::string(64, '\x80')));
    put(riff(chunk("LIST", "INFO") + chunk("fmt ", fmtBody(Format{})) + chunk("data", "ab")));

    Format ms{2, 1, 22050, 4, 64, ""};
    put16(ms.extra, 32);
    put16(ms.extra, 116);  // (64 - 7) * 2 + 2
    put16(ms.extra, 7);
    for (int i = 0; i < 14; ++i) put16(ms.extra, static_cast<uint32_t>(i * 97));
    put(sound(ms, std::string(128, '\x11')));

    Format ima{0x11, 2, 22050, 4, 72, ""};
    put16(ima.extra, 2);
    put16(ima.extra, 65);  // (72 - 8) * 2 / 2 + 1
    put(sound(ima, std::string(144, '\x05')));

    put(sound(Format{1, 0, 22050, 16, 0, ""}, "ab"));
    put(sound(Format{1, 1, 2, 16, 2, ""}, "ab"));
    return 0;
}
