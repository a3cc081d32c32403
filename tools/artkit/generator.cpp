// SPDX-License-Identifier: MIT
// The common main of the art generators.
#include <cstdio>
#include <exception>

#include "tools/artkit/artkit.h"

namespace artkit {

int runGenerator(const char* name, void (*body)(int argc, char** argv), int argc, char** argv) {
    try {
        body(argc, argv);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

}  // namespace artkit
