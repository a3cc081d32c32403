// SPDX-License-Identifier: MIT
// The store's screenshots: the preview's mock screens of the generated sheets,
// drawn as the game draws them.
//
//   preview_scenes <resource folder/> <out folder/> <file>...
//
// writes the screens named (scene_title.png, scene_image.png ... as the
// preview names them) into the out folder; a screen that cannot be drawn
// fails.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/artkit/artkit.h"
#include "tools/preview/scenes.h"

namespace {

void run(int argc, char** argv) {
    if (argc < 4)
        throw artkit::ArtError("usage: preview_scenes <resource folder/> <out folder/> <file>...");
    const std::string out = argv[2];
    std::filesystem::create_directories(out);
    std::vector<std::string> written = preview::writeScenes(argv[1], out);
    for (int i = 3; i < argc; ++i) {
        const std::string wanted = out + argv[i];
        bool found = false;
        for (const std::string& file : written) found = found || file == wanted;
        if (!found) throw artkit::ArtError("no screen " + wanted);
    }
    for (const std::string& file : written) {
        bool wanted = false;
        for (int i = 3; i < argc; ++i) wanted = wanted || file == out + argv[i];
        if (!wanted) std::filesystem::remove(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return artkit::runGenerator("preview_scenes", run, argc, argv);
}
