// SPDX-License-Identifier: MIT
// gen_sounds OUTDIR: writes the fifteen sound effects of the game.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "recipes.h"
#include "tools/audiokit/loudness.h"
#include "tools/audiokit/oggfile.h"
#include "tools/audiokit/wavfile.h"

namespace {

struct Effect {
    const char* file;
    audiokit::Sound (*make)();
    // Loudest 400 ms, in LUFS. The music runs at -18.5 LUFS, its loudest
    // moments near -16; every effect stands at least 2 LU above that moment
    // of the music it plays over, or it is lost under the band. The clock
    // ticks only in the last ten seconds, with the music turned down to a
    // quarter, and stays quieter.
    double loudness;
    double fadeSeconds;
};

const Effect kEffects[] = {
    {"shot.wav", sfx::shot, -12.5, 0.03},
    {"destroy1.wav", sfx::destroy1, -12.0, 0.05},
    {"destroy2.wav", sfx::destroy2, -12.5, 0.05},
    {"destroy3.ogg", sfx::destroy3, -11.0, 0.3},
    {"move.wav", sfx::move, -13.0, 0.03},
    {"item.wav", sfx::item, -12.5, 0.05},
    {"click.wav", sfx::click, -13.0, 0.01},
    {"crash.wav", sfx::crash, -12.0, 0.05},
    {"damage.wav", sfx::damage, -12.5, 0.03},
    {"clock.wav", sfx::clock, -18.0, 0.02},
    {"reflect_hit.wav", sfx::reflectHit, -13.0, 0.02},
    {"pi.wav", sfx::pi, -12.5, 0.02},
    {"title.wav", sfx::title, -13.0, 0.02},
    {"clear.wav", sfx::clear, -12.5, 0.3},
    {"kin.wav", sfx::kin, -12.5, 0.1},
};

// No effect peaks above -1 dBFS: the mixer adds up to eight channels and the
// music without headroom of its own.
constexpr double kCeilingDb = -1.0;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    try {
        const auto t0 = std::chrono::steady_clock::now();
        for (const Effect& e : kEffects) {
            audiokit::Sound s = e.make();
            audiokit::finishClip(s, e.loudness, kCeilingDb, e.fadeSeconds);
            const std::string path = dir + "/" + e.file;
            const std::string file = e.file;
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0) {
                audiokit::writeOgg(path, s);
            } else {
                audiokit::writeWav(path, s);
            }
            std::printf("%-16s %5.2f s  %6.1f LUFS (momentary)  peak %5.1f dBFS\n", e.file,
                        s.seconds(), audiokit::maxMomentaryLoudness(s),
                        audiokit::toDb(audiokit::peakLevel(s)));
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("sound effects: %.2f s to make\n", took);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
