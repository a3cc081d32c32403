// SPDX-License-Identifier: MIT
// Program entry: everything happens in runelle2Main.
#include "game/runelle2.h"

int main(int argc, char** argv) {
    return runelle2Main(argc, argv);
}
