// SPDX-License-Identifier: MIT
// Writes resource/image/result.bmp and resource/image/tutorial.bmp.
#include <string>

#include "tools/artkit/artkit.h"
#include "tools/screenart/screens.h"

namespace {

void run(int argc, char** argv) {
    // Thrown before argv[1] is read, so a call without a folder writes neither picture.
    if (argc < 2) throw artkit::ArtError("usage: screenart <resource folder>");
    const std::string out = argv[1];
    // Each picture is drawn just before its own write, so if drawing the tutorial throws,
    // result.bmp has already been replaced.
    artkit::writeBmp(out + "/image/result.bmp", screenart::resultPicture());
    artkit::writeBmp(out + "/image/tutorial.bmp", screenart::tutorialPicture());
}

}  // namespace

int main(int argc, char** argv) {
    return artkit::runGenerator("screenart", run, argc, argv);
}
