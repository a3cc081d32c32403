// SPDX-License-Identifier: MIT
// FMF tile maps: a 20-byte header and one or more layers of one-byte cells.
// Stage scripts place enemy formations from them (loadFormation, enemy.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Layer2D {
public:
    Layer2D() = default;
    virtual ~Layer2D() = default;

    // width x height cells from bytes, row by row; a negative size is taken
    // as 0 and cells past the end of bytes stay 0.
    void load(int width, int height, std::span<const uint8_t> bytes);
    // -1 outside the layer.
    virtual int get(int x, int y) const;
    // Ignored outside the layer.
    virtual void set(int x, int y, int value);
    virtual void fill(int value);
    // Only from a layer of the same size.
    virtual void copyFrom(const Layer2D& other);
    virtual void dump() const;

    std::vector<int> cells;
    int width = 0;
    int height = 0;
};

class FMFLoader {
public:
    // Reads and parses the file; every failure is a TarnError naming it.
    explicit FMFLoader(const std::string& fileName);
    // Parses bytes already in memory; name is used in the error messages.
    FMFLoader(const std::string& name, std::vector<uint8_t> fileBytes);
    virtual ~FMFLoader() = default;

    // nullptr when index < 0 or index >= layerCount.
    virtual const Layer2D* getLayer(int index) const;
    virtual void dump() const;

    char identifier[4] = {0, 0, 0, 0};
    int dataSize = 0;
    int mapWidth = 0;
    int mapHeight = 0;
    int chipWidth = 0;
    int chipHeight = 0;
    int layerCount = 0;
    int bitCount = 0;
    std::vector<Layer2D> layers;

private:
    void parse(const std::string& name);
    int readByte();
    int readInt32();

    std::vector<uint8_t> bytes;
    std::size_t position = 0;
};
