// SPDX-License-Identifier: MIT
// gen_music SONG OUT.ogg: renders one .song file to the Ogg Vorbis file the
// game streams as music, at the common music loudness.
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/audiokit/effects.h"
#include "tools/audiokit/loudness.h"
#include "tools/audiokit/oggfile.h"
#include "tools/audiokit/song.h"
#include "tools/audiokit/songrender.h"

namespace {

// All music sits at one programme loudness, under the effects so that every
// effect, the small pickups and hits included, reads over its loudest bars.
constexpr double kMusicLufs = -18.5;
// Peaks above the knee are rounded off rather than clipped; the ceiling
// leaves room for the Vorbis coder's overshoot.
constexpr float kKnee = 0.6f;
constexpr float kCeiling = 0.89f;

std::string readFile(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_music SONG OUT.ogg\n");
        return 2;
    }
    try {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string source = argv[1];
        const std::string name = source.substr(source.find_last_of('/') + 1);
        const audiokit::Song song = audiokit::parseSong(readFile(source), name);
        audiokit::Sound music = audiokit::renderSong(song);
        if (!song.loop) {
            // Played once: end on the last release, then make sure of silence.
            audiokit::trimTail(music, -70.0, 0.2);
            audiokit::fadeOut(music, 0.4);
        }
        audiokit::normalise(music, kMusicLufs, 0.0, audiokit::Measure::Integrated);
        audiokit::softLimit(music, kKnee, kCeiling);
        audiokit::writeOgg(argv[2], music);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%s: %.1f s, %.1f LUFS, peak %.1f dBFS, %s, %.2f s to make\n", name.c_str(),
                    music.seconds(), audiokit::integratedLoudness(music),
                    audiokit::toDb(audiokit::peakLevel(music)), song.loop ? "loop" : "once", took);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_music: %s\n", e.what());
        return 1;
    }
    return 0;
}
