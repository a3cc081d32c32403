// SPDX-License-Identifier: MIT
// runelle2-drive RUN [ARGS...]: the real game, built as the shipped one, with
// its input taken from the recorded run RUN instead of the devices (16 steps
// a frame) and its records saved. It checks the real game against the
// headless one (replay_drive.sh); the shipped program has no such mode. ARGS
// go to the game as its own arguments (any at all: full screen).
#include <cstdio>
#include <string>

#include "game/replay/replay.h"
#include "game/replay/replayfile.h"
#include "game/runelle2.h"
#include "game/scenes/savedata.h"
#include "platform/tarn_error.h"

namespace {

const char* runFile = nullptr;

void armDrive() {
    replay::Replay run = replay::readFile(runFile);
    const std::string why =
        replay::mismatch(run.header, replay::hashStageFolder(stageFolder(run.header.difficulty)),
                         replay::hashSettings());
    if (!why.empty()) throw TarnError("replay: " + why);
    if (const std::string refused = replay::carriedRefusal(run.header); !refused.empty())
        throw TarnError("replay: " + refused);
    replay::arm(run, true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RUN [ARGS...]\n", argv[0]);
        return 2;
    }
    runFile = argv[1];
    // The game sees its own name and the arguments after the run.
    argv[1] = argv[0];
    return runelle2Main(argc - 1, argv + 1, armDrive);
}
