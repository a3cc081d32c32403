// SPDX-License-Identifier: MIT
// Builds FMF map files in memory for the loader tests and the fuzzer's seed
// corpus: the 20-byte header (little-endian int32 fields) and the layers.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace fmf {

inline void putInt32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

struct Map {
    std::string identifier = "FMF_";
    int32_t dataSize = -1;  // -1: the size of the layer data
    int32_t width = 0;
    int32_t height = 0;
    int chipWidth = 32;
    int chipHeight = 32;
    int bitCount = 8;
    int layerCount = -1;  // -1: layers.size()
    std::vector<std::vector<uint8_t>> layers;
};

inline std::vector<uint8_t> build(const Map& m) {
    std::vector<uint8_t> out(m.identifier.begin(), m.identifier.end());
    std::size_t body = 0;
    for (const auto& l : m.layers) body += l.size();
    putInt32(out, m.dataSize >= 0 ? m.dataSize : static_cast<int32_t>(body));
    putInt32(out, m.width);
    putInt32(out, m.height);
    out.push_back(static_cast<uint8_t>(m.chipWidth));
    out.push_back(static_cast<uint8_t>(m.chipHeight));
    out.push_back(static_cast<uint8_t>(m.layerCount >= 0 ? m.layerCount : m.layers.size()));
    out.push_back(static_cast<uint8_t>(m.bitCount));
    for (const auto& l : m.layers) out.insert(out.end(), l.begin(), l.end());
    return out;
}

// A width x height layer of zeros with the given cells set.
struct Cell {
    int x, y;
    uint8_t value;
};
inline std::vector<uint8_t> layer(int width, int height, const std::vector<Cell>& cells = {}) {
    std::vector<uint8_t> l(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (const auto& c : cells) l[static_cast<std::size_t>(c.y * width + c.x)] = c.value;
    return l;
}

inline void write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fmf
