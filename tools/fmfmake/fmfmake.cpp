// SPDX-License-Identifier: MIT
// fmfmake SOURCE OUTPUT: builds the FMF formation map OUTPUT from the text
// source SOURCE. The source format is described in fmftext.h.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "fmftext.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fmfmake SOURCE.fmf.txt OUTPUT.fmf\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fmfmake: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const fmfmake::FormationMap map = fmfmake::parseFormationText(text.str(), argv[1]);
        const std::vector<uint8_t> bytes = fmfmake::encodeFmf(map);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "fmfmake: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const fmfmake::SourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
