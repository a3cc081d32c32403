// SPDX-License-Identifier: MIT
// Reading the generated sound files for the tests: the WAV header fields as
// written on disk, all samples of a WAV, and stretches of decoded Ogg Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

struct WavInfo {
    bool ok = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0, byteRate = 0, riffSize = 0, dataSize = 0;
    size_t fileSize = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Reads a canonical 44-byte-header PCM file; ok is false when the header is
// not that.
WavInfo readWavFile(const std::string& path);

struct OggInfo {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    int64_t frames = 0;
    std::vector<float> head;  // the first requested frames, interleaved
    std::vector<float> tail;  // the last requested frames, interleaved
};

// Opens with libvorbisfile; decodes `headFrames` from the start and
// `tailFrames` up to the end (seeking, so long tracks stay quick).
OggInfo readOggFile(const std::string& path, int64_t headFrames, int64_t tailFrames);

// The bytes of a file ("" when missing).
std::string fileBytes(const std::string& path);

std::string soundPath(const std::string& name);

}  // namespace audiotest
