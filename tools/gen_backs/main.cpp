// SPDX-License-Identifier: MIT
// gen_backs <resource folder>: writes back.bmp of all five image sets.
#include <string>

#include "tools/artkit/artkit.h"
#include "tools/artkit/themes.h"
#include "tools/gen_backs/backs.h"

namespace {

void run(int argc, char** argv) {
    if (argc != 2) throw artkit::ArtError("usage: gen_backs <resource folder>");
    const std::string root = std::string(argv[1]) + "/";
    for (unsigned set = 0; set < 5; ++set) {
        const artkit::Theme& theme = artkit::kThemes[set];
        artkit::writeBmp(root + theme.folder + "back.bmp", backart::backSheet(theme, 301 + set));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return artkit::runGenerator("gen_backs", run, argc, argv);
}
