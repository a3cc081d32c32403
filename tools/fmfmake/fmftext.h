// SPDX-License-Identifier: MIT
// Formation sources: FMF tile maps written as text, one character or number
// per chip, so stage designers edit formations in a text editor and the build
// turns them into the FMF files the stage scripts name.
//
// Format of a source file (<name>.fmf.txt):
//
//   # a comment; '#' starts a comment anywhere on a line
//   chip 32 32          chip width and height in pixels, 1..255 (default 32 32)
//   layer kinds         starts layer 0: the enemy kind of each chip
//   ..1...1..           one line per map row, top row first
//   ....G....           'G' is kind 16
//   layer attributes    starts layer 1: 1 item carrier, 2 boss, 0 nothing
//   0 0 1 0 0 0 0 0 0   the same kind of row written as numbers
//   . . . . 2 . . . .
//
// Rows. A row without blanks has one character per chip: '.' or '0' is an
// empty chip, '1'..'9' are 1..9 and 'A'..'Z' are 10..35 (so the big kinds
// 15, 16, 17, 18 are F, G, H, I). A row with blanks or commas between its
// cells has one number (0..255) or '.' per chip instead. Every row of every
// layer must have the same number of chips and every layer the same number of
// rows. The layer name after "layer" is only for the reader.
//
// Layers. The first layer holds kinds (0, 1..6 or 15..18), the second
// attributes (0, 1 or 2); further layers are written unchecked. A source
// with only a kinds layer gets an attributes layer of zeros.
//
// Output: the 20-byte FMF header ("FMF_", data size, map width and height as
// little-endian int32, chip width, chip height, layer count, 8 bits per chip)
// followed by the layers, row by row.
#pragma once

#include <cctype>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fmfmake {

struct FormationMap {
    int chipWidth = 32;
    int chipHeight = 32;
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint8_t>> layers;  // each width x height, row by row
};

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

[[noreturn]] inline void fail(const std::string& name, int line, const std::string& what) {
    throw SourceError(name + ":" + std::to_string(line) + ": " + what);
}

inline std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) b++;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) e--;
    return s.substr(b, e - b);
}

inline int denseCell(char c) {
    if (c == '.') return 0;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
    return -1;
}

inline bool isKind(int v) {
    return v == 0 || (v >= 1 && v <= 6) || (v >= 15 && v <= 18);
}

inline int parseNumberCell(const std::string& token) {
    if (token == ".") return 0;
    if (token.empty() || token.size() > 3) return -1;
    int v = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v <= 255 ? v : -1;
}

inline bool readByteValue(std::istringstream& in, int& value) {
    std::string token;
    if (!(in >> token)) return false;
    value = parseNumberCell(token);
    return value >= 1 && value <= 255;
}

}  // namespace detail

// Parses a formation source; name (the file name) prefixes every message.
inline FormationMap parseFormationText(const std::string& text, const std::string& name) {
    using namespace detail;
    FormationMap map;
    std::vector<std::vector<int>> rows;  // rows of the layer being read
    std::vector<int> rowLines;
    std::vector<std::vector<std::vector<int>>> layers;
    std::vector<std::vector<int>> layerRowLines;
    bool inLayer = false;
    int layerLine = 0;

    auto finishLayer = [&]() {
        if (!inLayer) return;
        if (rows.empty()) fail(name, layerLine, "layer without rows");
        if (!layers.empty() && rows.size() != layers.front().size()) {
            fail(name, layerLine,
                 "layer has " + std::to_string(rows.size()) + " rows, the first layer has " +
                     std::to_string(layers.front().size()));
        }
        layers.push_back(rows);
        layerRowLines.push_back(rowLines);
        rows.clear();
        rowLines.clear();
    };

    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        lineNo++;
        const std::size_t hash = raw.find('#');
        const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;

        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "chip") {
            if (inLayer || !layers.empty())
                fail(name, lineNo, "'chip' must come before the layers");
            int w = 0, h = 0;
            if (!readByteValue(words, w) || !readByteValue(words, h)) {
                fail(name, lineNo, "'chip' needs a width and a height from 1 to 255");
            }
            std::string rest;
            if (words >> rest) fail(name, lineNo, "unexpected '" + rest + "' after 'chip'");
            map.chipWidth = w;
            map.chipHeight = h;
            continue;
        }
        if (first == "layer") {
            finishLayer();
            inLayer = true;
            layerLine = lineNo;
            continue;
        }
        if (!inLayer) fail(name, lineNo, "map rows must follow a 'layer' line");

        std::vector<int> row;
        const bool separated = line.find_first_of(" \t,") != std::string::npos;
        if (separated) {
            std::string cells = line;
            for (char& c : cells) {
                if (c == ',') c = ' ';
            }
            std::istringstream tokens(cells);
            std::string token;
            while (tokens >> token) {
                const int v = parseNumberCell(token);
                if (v < 0)
                    fail(name, lineNo, "'" + token + "' is not a chip value (0..255 or '.')");
                row.push_back(v);
            }
        } else {
            for (char c : line) {
                const int v = denseCell(c);
                if (v < 0) {
                    fail(name, lineNo,
                         std::string("'") + c + "' is not a chip character ('.', 0-9, A-Z)");
                }
                row.push_back(v);
            }
        }
        const std::size_t expected =
            !rows.empty() ? rows.front().size()
                          : (!layers.empty() ? layers.front().front().size() : row.size());
        if (row.size() != expected) {
            fail(name, lineNo,
                 "row has " + std::to_string(row.size()) + " chips, expected " +
                     std::to_string(expected));
        }
        rows.push_back(row);
        rowLines.push_back(lineNo);
    }
    finishLayer();
    if (layers.empty()) fail(name, lineNo, "no 'layer' in the source");
    if (layers.size() > 255) fail(name, lineNo, "more than 255 layers");

    map.height = static_cast<int>(layers.front().size());
    map.width = static_cast<int>(layers.front().front().size());
    if (layers.size() == 1) {
        layers.push_back(std::vector<std::vector<int>>(map.height, std::vector<int>(map.width, 0)));
        layerRowLines.push_back(layerRowLines.front());
    }
    for (std::size_t l = 0; l < layers.size(); l++) {
        std::vector<uint8_t> cells;
        cells.reserve(static_cast<std::size_t>(map.width) * map.height);
        for (int y = 0; y < map.height; y++) {
            for (int x = 0; x < map.width; x++) {
                const int v = layers[l][y][x];
                const int line = layerRowLines[l][y];
                const std::string where = " in column " + std::to_string(x + 1);
                if (l == 0 && !isKind(v)) {
                    fail(name, line, "no enemy kind " + std::to_string(v) + where);
                }
                if (l == 1 && v > 2) fail(name, line, "no attribute " + std::to_string(v) + where);
                cells.push_back(static_cast<uint8_t>(v));
            }
        }
        map.layers.push_back(std::move(cells));
    }
    return map;
}

// The FMF file of a map.
inline std::vector<uint8_t> encodeFmf(const FormationMap& map) {
    std::vector<uint8_t> out = {'F', 'M', 'F', '_'};
    auto int32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const uint32_t layerSize = static_cast<uint32_t>(map.width) * static_cast<uint32_t>(map.height);
    int32(layerSize * static_cast<uint32_t>(map.layers.size()));
    int32(static_cast<uint32_t>(map.width));
    int32(static_cast<uint32_t>(map.height));
    out.push_back(static_cast<uint8_t>(map.chipWidth));
    out.push_back(static_cast<uint8_t>(map.chipHeight));
    out.push_back(static_cast<uint8_t>(map.layers.size()));
    out.push_back(8);
    for (const auto& layer : map.layers) out.insert(out.end(), layer.begin(), layer.end());
    return out;
}

}  // namespace fmfmake
