// SPDX-License-Identifier: MIT
// gen_voices OUTDIR: the count-down voices v1.wav ... v10.wav, spoken by
// espeak-ng and shaped by sox, then finished like every other clip.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/audiokit/loudness.h"
#include "tools/audiokit/wavfile.h"

extern char** environ;

namespace {

const char* const kWords[10] = {"one", "two",   "three", "four", "five",
                                "six", "seven", "eight", "nine", "ten"};

// The announcer sits above the music (-18.5 LUFS) and under the big
// effects; the music is turned down to a quarter while the voices count.
constexpr double kVoiceLufs = -14.0;
constexpr double kCeilingDb = -1.0;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

void require(const std::string& program) {
    if (!onPath(program)) {
        throw std::runtime_error(program + " not found: install the " + program +
                                 " package to make the count-down voices");
    }
}

// Runs a program with arguments (no shell), failing when it does.
void run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
        throw std::runtime_error("failed: " + line);
    }
}

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/gen_voices.XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        for (const std::string& f : files_) std::remove(f.c_str());
        rmdir(path_.c_str());
    }
    std::string file(const std::string& name) {
        files_.push_back(path_ + "/" + name);
        return files_.back();
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_voices OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    try {
        const auto t0 = std::chrono::steady_clock::now();
        require("espeak-ng");
        require("sox");
        TempDir tmp;
        for (int n = 1; n <= 10; ++n) {
            const std::string spoken = tmp.file("spoken" + std::to_string(n) + ".wav");
            const std::string shaped = tmp.file("shaped" + std::to_string(n) + ".wav");
            // A low male voice, a touch slow, so the numbers carry over the music.
            run({"espeak-ng", "-v", "en-us+m3", "-s", "150", "-p", "35", "-w", spoken,
                 kWords[n - 1]});
            // espeak speaks close to full scale and the filters after it would
            // clip: the gain comes down first. Leading silence goes, so the
            // word starts on the second it counts. -R keeps sox repeatable;
            // float output leaves it nothing to dither.
            run({"sox",    "-R",    spoken,    "-e",       "floating-point",
                 "-b",     "32",    "-c",      "1",        shaped,
                 "gain",   "-8",    "silence", "1",        "0.005",
                 "-45d",   "pitch", "-150",    "highpass", "90",
                 "treble", "3",     "3500",    "reverb",   "18",
                 "50",     "40",    "100",     "0",        "rate",
                 "-v",     "44100"});
            int rate = 0;
            audiokit::Sound voice = audiokit::readWav(shaped, &rate);
            if (rate != audiokit::kSampleRate) throw std::runtime_error("sox gave the wrong rate");
            audiokit::trimHead(voice, -60.0);
            audiokit::finishClip(voice, kVoiceLufs, kCeilingDb, 0.06);
            const std::string out = dir + "/v" + std::to_string(n) + ".wav";
            audiokit::writeWav(out, voice);
            std::printf("v%-2d %-6s %5.2f s  %6.1f LUFS (momentary)  peak %5.1f dBFS\n", n,
                        kWords[n - 1], voice.seconds(), audiokit::maxMomentaryLoudness(voice),
                        audiokit::toDb(audiokit::peakLevel(voice)));
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("voices: %.2f s to make\n", took);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_voices: %s\n", e.what());
        return 1;
    }
    return 0;
}
