// SPDX-License-Identifier: MIT
// libFuzzer target for the FMF reader: any byte string either parses into
// layers that can be walked cell by cell, or is refused with a TarnError.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/enemies/fmfloader.h"
#include "platform/tarn_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const FMFLoader loader("fuzz.fmf", std::vector<uint8_t>(data, data + size));
        // What loadFormation does with a map: walk layer 0, read layer 1 at
        // the same cell, place at the cell centre in 64 bits.
        const Layer2D* kinds = loader.getLayer(0);
        const Layer2D* attributes = loader.getLayer(1);
        int64_t sum = 0;
        if (kinds != nullptr) {
            for (int y = -1; y <= kinds->height; ++y) {
                for (int x = -1; x <= kinds->width; ++x) {
                    const int k = kinds->get(x, y);
                    const int a = attributes != nullptr ? attributes->get(x, y) : 0;
                    if (k > 0) {
                        sum += loader.chipWidth / 2 + int64_t{loader.chipWidth} * x;
                        sum += loader.chipHeight / 2 + int64_t{loader.chipHeight} * y + a;
                    }
                }
            }
            Layer2D copy;
            copy.load(kinds->width, kinds->height, std::span<const uint8_t>(data, size));
            copy.copyFrom(*kinds);
            copy.set(kinds->width, 0, 1);
            copy.fill(static_cast<int>(sum & 0xff));
        }
        for (int i = -1; i <= loader.layerCount; ++i) (void)loader.getLayer(i);
    } catch (const TarnError&) {
        // A refused file is a valid outcome.
    }
    return 0;
}
