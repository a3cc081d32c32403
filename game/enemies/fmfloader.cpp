// SPDX-License-Identifier: MIT
#include "game/enemies/fmfloader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/tarn_error.h"
#include "platform/tarn_file.h"

// ---- Layer2D ------------------------------------------------------------

void Layer2D::load(int w, int h, std::span<const uint8_t> data) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    // Either side at 0 empties both, so the size agrees with the empty cells: a 0 x 5 layer would
    // otherwise make dump print five blank lines.
    if (width == 0 || height == 0) width = height = 0;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // This sizes and clears in one step, so loading a second time leaves nothing of the earlier
    // cells.
    cells.assign(n, 0);
    const std::size_t m = std::min(n, data.size());
    for (std::size_t i = 0; i < m; ++i) cells[i] = data[i];
}

int Layer2D::get(int x, int y) const {
    // x needs its own check: x == width would otherwise land on the first cell of the next row.
    if (x < 0 || x >= width || y < 0 || y >= height) return -1;
    // Rows lie one after another: in a layer 10 wide, (3, 2) is cell 23. The casts come before the
    // product so that it is not computed in int.
    return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)];
}

void Layer2D::set(int x, int y, int value) {
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    // Cells are ints, so a value here may go beyond the 0..255 that load stores; a stored -1 reads
    // back just like a position outside the layer.
    cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
          static_cast<std::size_t>(x)] = value;
}

void Layer2D::fill(int value) {
    for (auto& c : cells) c = value;
}

void Layer2D::copyFrom(const Layer2D& other) {
    // A size mismatch leaves this layer as it was, and the caller is not told.
    if (other.width != width || other.height != height) return;
    cells = other.cells;
}

void Layer2D::dump() const {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) std::printf("%d", get(x, y));
        std::printf("\n");
    }
}

// ---- FMFLoader ----------------------------------------------------------

namespace {

std::vector<uint8_t> readWholeFile(const std::string& fileName) {
    const tarn::DataFile file = tarn::readDataFile(fileName, tarn::DataKind::Map);
    if (!file.ok)
        throw TarnError(tarn::withReason("FMFLoader: cannot read file (" + fileName + ")", file));
    return std::vector<uint8_t>(file.bytes.begin(), file.bytes.end());
}

// 4 identifier bytes, three int32 fields and four single bytes: 4 + 12 + 4 = 20.
constexpr std::size_t HEADER_SIZE = 20;

}  // namespace

FMFLoader::FMFLoader(const std::string& fileName) : bytes(readWholeFile(fileName)) {
    parse(fileName);
}

FMFLoader::FMFLoader(const std::string& name, std::vector<uint8_t> fileBytes)
    : bytes(std::move(fileBytes)) {
    parse(name);
}

int FMFLoader::readByte() {
    // position never passes bytes.size(), so the unsigned difference cannot wrap. At the end
    // nothing is consumed, and -1 cannot be mistaken for a byte.
    if (bytes.size() - position < 1) return -1;
    return bytes[position++];
}

int FMFLoader::readInt32() {
    // Here -1 is also a legal value (four FF bytes), so parse checks the header length beforehand
    // instead of testing results.
    if (bytes.size() - position < 4) return -1;
    // Lowest byte first: 2C 01 00 00 gives 300. Each byte is widened to unsigned before its shift,
    // as a plain int could overflow into the sign bit at 24.
    const uint32_t v = static_cast<uint32_t>(bytes[position]) |
                       static_cast<uint32_t>(bytes[position + 1]) << 8 |
                       static_cast<uint32_t>(bytes[position + 2]) << 16 |
                       static_cast<uint32_t>(bytes[position + 3]) << 24;
    position += 4;
    return static_cast<int32_t>(v);
}

void FMFLoader::parse(const std::string& name) {
    position = 0;
    if (bytes.size() < 4) throw TarnError("FMFLoader: file too short (" + name + ")");
    // The four characters have no terminating zero, so every use has to give the length, as memcmp
    // here and the precision in dump do.
    std::memcpy(identifier, bytes.data(), 4);
    if (std::memcmp(identifier, "FMF_", 4) != 0) {
        throw TarnError("Invalid FMF format (" + name + ")");
    }
    // A header cut short would leave fields at the readers' -1; refuse it
    // instead of building layers from them.
    if (bytes.size() < HEADER_SIZE) {
        throw TarnError("FMFLoader: header cut short (" + name + ")");
    }
    position = 4;
    // The reads follow the file's field order and each one moves position on, so they cannot be
    // reordered.
    dataSize = readInt32();
    mapWidth = readInt32();
    mapHeight = readInt32();
    chipWidth = readByte();
    chipHeight = readByte();
    layerCount = readByte();
    bitCount = readByte();
    // This must come before the casts to unsigned below, which would turn -1 into an enormous
    // size.
    if (mapWidth < 0 || mapHeight < 0) {
        throw TarnError("FMFLoader: negative map size " + std::to_string(mapWidth) + " x " +
                        std::to_string(mapHeight) + " (" + name + ")");
    }

    // Every cell is one byte whatever bitCount says. Sizes in 64 bits: two
    // int32 fields multiply past the int range. The layer size is compared
    // with a share of what is left, as its product with the layer count can
    // wrap even 64 bits.
    const uint64_t perLayer = static_cast<uint64_t>(mapWidth) * static_cast<uint64_t>(mapHeight);
    const uint64_t available = bytes.size() - position;
    // With 100 bytes left and 2 layers, each may take 50, so a 10 x 6 map is refused. The first
    // test also keeps a layer count of 0 from dividing by zero.
    if (layerCount > 0 && perLayer > available / static_cast<uint64_t>(layerCount)) {
        throw TarnError("FMFLoader: layers run past the end of the file (" + name + ")");
    }
    layers.clear();
    layers.resize(static_cast<std::size_t>(layerCount));
    for (auto& layer : layers) {
        layer.load(
            mapWidth, mapHeight,
            std::span<const uint8_t>(bytes).subspan(position, static_cast<std::size_t>(perLayer)));
        position += static_cast<std::size_t>(perLayer);
    }
}

const Layer2D* FMFLoader::getLayer(int index) const {
    // parse gives layers exactly layerCount elements, so this range check also protects the index
    // below; changing one without the other breaks that.
    if (index < 0 || index >= layerCount) return nullptr;
    return &layers[static_cast<std::size_t>(index)];
}

void FMFLoader::dump() const {
    std::printf("identifier='%.*s' datasize=%d (w,h)=(%d,%d) chip(x,y)=(%d,%d) layer=%d bit=%d\n",
                4, identifier, dataSize, mapWidth, mapHeight, chipWidth, chipHeight, layerCount,
                bitCount);
    for (int i = 0; i < layerCount; ++i) {
        std::printf("Layer-%d\n", i);
        layers[static_cast<std::size_t>(i)].dump();
    }
}
