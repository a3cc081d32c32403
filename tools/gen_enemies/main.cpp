// SPDX-License-Identifier: MIT
// gen_enemies <resource folder>: writes enemy.bmp and enemy2.bmp of all five
// image sets.
#include <string>

#include "tools/artkit/artkit.h"
#include "tools/artkit/themes.h"
#include "tools/gen_enemies/enemyart.h"

namespace {

void run(int argc, char** argv) {
    if (argc != 2) throw artkit::ArtError("usage: gen_enemies <resource folder>");
    const std::string root = std::string(argv[1]) + "/";
    // The sheets are seeded 101 to 105 for enemy.bmp and 201 to 205 for enemy2.bmp, so no two of
    // the ten share a seed.
    for (unsigned set = 0; set < 5; ++set) {
        const artkit::Theme& theme = artkit::kThemes[set];
        // Nothing is put between theme.folder and the file name, so any separator there has to
        // come from the folder string itself.
        const std::string folder = root + theme.folder;
        artkit::writeBmp(folder + "enemy.bmp", enemyart::enemySheet(theme, 101 + set));
        artkit::writeBmp(folder + "enemy2.bmp", enemyart::bossSheet(theme, 201 + set));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return artkit::runGenerator("gen_enemies", run, argc, argv);
}
