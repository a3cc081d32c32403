// SPDX-License-Identifier: MIT
// Writes the FMF fuzzer's seed corpus: small valid maps, and the edge cases
// the reader must refuse, into the directory given as the only argument.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fmf_builder.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path dir(argv[1]);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int n = 0;
    auto put = [&](const std::vector<uint8_t>& bytes) {
        fmf::write((dir / ("seed" + std::to_string(n++) + ".fmf")).string(), bytes);
    };

    fmf::Map formation;
    formation.width = 5;
    formation.height = 3;
    formation.layers = {fmf::layer(5, 3, {{3, 1, 2}, {0, 2, 16}}), fmf::layer(5, 3, {{0, 2, 2}})};
    put(fmf::build(formation));

    fmf::Map wide = formation;
    wide.width = 20;
    wide.height = 15;
    wide.bitCount = 16;
    wide.layers = {fmf::layer(20, 15, {{19, 14, 18}, {0, 0, 1}}), fmf::layer(20, 15),
                   fmf::layer(20, 15, {{5, 5, 255}})};
    put(fmf::build(wide));

    fmf::Map empty;
    empty.layers.clear();
    put(fmf::build(empty));

    fmf::Map negative = formation;
    negative.height = -3;
    put(fmf::build(negative));

    auto bytes = fmf::build(formation);
    put(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 19));
    put(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    put({'F', 'M', 'F', '_'});
    return 0;
}
