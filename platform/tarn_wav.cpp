// SPDX-License-Identifier: MIT
#include "platform/tarn_wav.h"

#include <cstring>
#include <utility>

#include "platform/tarn_error.h"
#include "platform/tarn_file.h"

namespace tarn {
namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kMsAdpcm = 2;
constexpr uint16_t kImaAdpcm = 0x11;

uint32_t le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}
uint32_t le32(const uint8_t* p) {
    return le16(p) | (le16(p + 2) << 16);
}

bool isId(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// The chunks the sound library skips on its way to the format chunk.
bool skippedBeforeFormat(const uint8_t* id) {
    return isId(id, "fact") || isId(id, "LIST") || isId(id, "bext") || isId(id, "JUNK");
}

struct Chunk {
    const uint8_t* id;
    const uint8_t* body;
    uint64_t length;
};

// The chunk at `at`, or false when its header or body leaves the file.
bool chunkAt(const uint8_t* data, uint64_t size, uint64_t at, Chunk& chunk) {
    if (at + 8 > size) return false;
    chunk.id = data + at;
    chunk.length = le32(data + at + 4);
    chunk.body = data + at + 8;
    return at + 8 + chunk.length <= size;
}

uint64_t nextChunk(uint64_t at, const Chunk& chunk) {
    return at + 8 + chunk.length + (chunk.length & 1);
}

std::string checkFormat(const Chunk& fmt, uint32_t& blockAlign, uint32_t& channelsOut,
                        uint32_t& tagOut) {
    if (fmt.length < 16) return "format chunk too short";
    const uint8_t* f = fmt.body;
    const uint32_t tag = le16(f);
    const uint32_t channels = le16(f + 2);
    const uint32_t rate = le32(f + 4);
    blockAlign = le16(f + 12);
    const uint32_t bits = le16(f + 14);
    channelsOut = channels;
    tagOut = tag;
    if (channels < 1 || channels > 8) return std::to_string(channels) + " channels";
    if (rate < 4000 || rate > 384000) return "a rate of " + std::to_string(rate) + " Hz";
    if (tag == kPcm) {
        if (bits != 8 && bits != 16) return std::to_string(bits) + "-bit PCM";
        if (blockAlign != channels * bits / 8) return "block align does not match the format";
        return "";
    }
    if (tag != kMsAdpcm && tag != kImaAdpcm) return "unsupported format " + std::to_string(tag);
    if (channels > 2) return "ADPCM with " + std::to_string(channels) + " channels";
    if (bits != 4) return std::to_string(bits) + "-bit ADPCM";
    // The extra fields: size, samples per block and (MS-ADPCM) seven
    // coefficient pairs, which the decoder reads whatever the chunk holds.
    if (fmt.length < (tag == kMsAdpcm ? 50u : 20u)) return "format chunk too short";
    const uint32_t samplesPerBlock = le16(f + 18);
    const uint32_t header = (tag == kMsAdpcm ? 7 : 4) * channels;
    if (blockAlign <= header) return "block align does not match the format";
    if (tag == kMsAdpcm) {
        if (le16(f + 20) != 7) return "not the seven MS-ADPCM coefficients";
        if (samplesPerBlock != (blockAlign - header) * 2 / channels + 2)
            return "samples per block do not match the block align";
    } else {
        if ((blockAlign - header) % (4 * channels) != 0)
            return "block align does not match the format";
        if (samplesPerBlock != (blockAlign - header) * 2 / channels + 1)
            return "samples per block do not match the block align";
    }
    return "";
}

// The decoders index their tables with each block's header bytes.
std::string checkAdpcmBlocks(const Chunk& data, uint32_t tag, uint32_t channels,
                             uint32_t blockAlign) {
    for (uint64_t at = 0; at + blockAlign <= data.length; at += blockAlign) {
        const uint8_t* block = data.body + at;
        for (uint32_t c = 0; c < channels; ++c) {
            if (tag == kMsAdpcm && block[c] >= 7) return "a bad MS-ADPCM block header";
            if (tag == kImaAdpcm && block[4 * c + 2] > 88) return "a bad IMA-ADPCM block header";
        }
    }
    return "";
}

}  // namespace

std::string checkWavHeader(const uint8_t* data, std::size_t size) {
    const uint64_t total = size;
    if (total < 12 || !isId(data, "RIFF") || !isId(data + 8, "WAVE")) return "not a WAV file";
    // The sound library takes a RIFF length that reads "WAVE" for a file
    // written without one, and then reads every chunk four bytes early: the
    // next chunk's id becomes a length it allocates.
    if (isId(data + 4, "WAVE")) return "not a WAV file";
    uint64_t at = 12;
    Chunk chunk{};
    for (;;) {
        if (!chunkAt(data, total, at, chunk)) return "no format chunk inside the file";
        if (!skippedBeforeFormat(chunk.id)) break;
        at = nextChunk(at, chunk);
    }
    if (!isId(chunk.id, "fmt ")) return "the format chunk does not come first";
    uint32_t blockAlign = 0, channels = 0, tag = 0;
    const std::string bad = checkFormat(chunk, blockAlign, channels, tag);
    if (!bad.empty()) return bad;
    for (;;) {
        at = nextChunk(at, chunk);
        if (!chunkAt(data, total, at, chunk)) return "no data chunk inside the file";
        if (isId(chunk.id, "data")) break;
    }
    if (chunk.length < blockAlign) return "an empty data chunk";
    if (tag != kPcm) return checkAdpcmBlocks(chunk, tag, channels, blockAlign);
    return "";
}

}  // namespace tarn

namespace tarn {

std::string readCheckedWav(const std::string& fileName) {
    DataFile file = readDataFile(fileName, DataKind::Sound);
    // The mixer's own words for a file it cannot open, as before.
    if (!file.ok)
        throw TarnError(
            withReason("Tarn_loadWAV: Mix_LoadWAV_RW with NULL src(" + fileName + ")", file));
    // An Ogg Vorbis sound goes to its own decoder, which checks its stream;
    // anything else must be a WAV that passes the check.
    if (file.bytes.compare(0, 4, "OggS") == 0) return std::move(file.bytes);
    const std::string bad =
        checkWavHeader(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
    if (!bad.empty()) throw TarnError("Tarn_loadWAV: " + bad + "(" + fileName + ")");
    return std::move(file.bytes);
}

std::string readMusicFile(const std::string& fileName, std::size_t readAtMost) {
    DataFile file = readDataFile(fileName, DataKind::Sound, readAtMost);
    if (!file.ok)
        throw TarnError(withReason("Tarn_playBgm: Couldn't open '" + fileName + "'", file));
    return std::move(file.bytes);
}

}  // namespace tarn
