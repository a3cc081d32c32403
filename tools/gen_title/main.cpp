// SPDX-License-Identifier: MIT
// gen_title <resource folder>: writes image/title.bmp and image/staff.bmp.
#include <string>

#include "tools/artkit/artkit.h"
#include "tools/gen_title/titleart.h"

namespace {

void run(int argc, char** argv) {
    // The count includes the program name, so exactly one argument passes; none or two throws
    // before either picture is drawn.
    if (argc != 2) throw artkit::ArtError("usage: gen_title <resource folder>");
    // With "res" as the argument, the first path becomes "res/image/title.bmp".
    const std::string root = std::string(argv[1]) + "/";
    artkit::writeBmp(root + "image/title.bmp", titleart::titleSheet());
    artkit::writeBmp(root + "image/staff.bmp", titleart::staffSheet());
}

}  // namespace

int main(int argc, char** argv) {
    return artkit::runGenerator("gen_title", run, argc, argv);
}
