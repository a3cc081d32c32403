// SPDX-License-Identifier: MIT
// WAV files byte by byte for the tests: a well-formed one for fixtures that
// only need a sound the loaders accept, and the pieces to break one.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace wavtest {

inline void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

inline std::string chunk(const char* id, const std::string& body, uint32_t length) {
    std::string s(id, 4);
    put32(s, length);
    return s + body;
}
inline std::string chunk(const char* id, const std::string& body) {
    return chunk(id, body, static_cast<uint32_t>(body.size()));
}

struct Format {
    uint32_t tag = 1, channels = 1, rate = 22050, bits = 16, blockAlign = 2;
    std::string extra;  // after the 16 common bytes (cbSize and onwards)
};

inline std::string fmtBody(const Format& f) {
    std::string s;
    put16(s, f.tag);
    put16(s, f.channels);
    put32(s, f.rate);
    put32(s, f.rate * f.blockAlign);
    put16(s, f.blockAlign);
    put16(s, f.bits);
    return s + f.extra;
}

inline std::string riff(const std::string& chunks) {
    std::string s = "RIFF";
    put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

// A short well-formed PCM sound: 16-bit mono, 22,050 Hz, eight samples.
inline std::string tinyWav() {
    return riff(chunk("fmt ", fmtBody(Format{})) + chunk("data", std::string(16, '\0')));
}

// Writes tinyWav() to the path all at once (through a file of this process
// renamed over it), so test programs sharing the path never read half of it.
inline void writeTinyWav(const std::string& path) {
    const std::string temp = path + "." + std::to_string(getpid());
    { std::ofstream(temp, std::ios::binary) << tinyWav(); }
    std::rename(temp.c_str(), path.c_str());
}

}  // namespace wavtest
