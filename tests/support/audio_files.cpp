// SPDX-License-Identifier: MIT
#include "tests/support/audio_files.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace audiotest {

namespace {

// Turns sound files into plain structs that tests can compare. A WAV is loaded whole and its
// header fields are picked out at fixed offsets by the little-endian helpers; an Ogg is opened
// through libvorbisfile, and decode fills its head and then its tail after a seek. Both readers
// return early with ok still false when the file is refused.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

// The uint8_t casts matter where char is signed: a byte such as 0xAC would otherwise widen to a
// negative number and spoil the upper bits.
uint16_t le16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// Reads interleaved floats from the current position until `frames` are in
// or the stream ends.
void decode(OggVorbis_File& vf, int channels, int64_t frames, std::vector<float>& out) {
    out.clear();
    int section = 0;
    // out counts single samples, not frames, hence the factor. For 5000 stereo frames the loop
    // runs until 10000 floats are in, asking for 4096 frames first and never for more than are
    // still missing.
    while (static_cast<int64_t>(out.size()) < frames * channels) {
        float** pcm = nullptr;
        const long want = static_cast<long>(frames - static_cast<int64_t>(out.size()) / channels);
        const long got = ov_read_float(&vf, &pcm, want > 4096 ? 4096 : want, &section);
        // Zero means the end of the stream and a negative value an error; either way the frames
        // decoded so far are kept.
        if (got <= 0) break;
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < channels; ++c) out.push_back(pcm[c][i]);
        }
    }
}

}  // namespace

std::string fileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "";
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string soundPath(const std::string& name) {
    return std::string(RUNELLE_GAME_DIR) + "/resource/sound/" + name;
}

WavInfo readWavFile(const std::string& path) {
    WavInfo w;
    const std::string b = fileBytes(path);
    w.fileSize = b.size();
    // A missing file comes back as an empty string, so the size test catches it before any offset
    // is read.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0 ||
        b.compare(12, 4, "fmt ") != 0 || le32(b, 16) != 16 || b.compare(36, 4, "data") != 0) {
        return w;
    }
    w.riffSize = le32(b, 4);
    w.format = le16(b, 20);
    w.channels = le16(b, 22);
    w.rate = le32(b, 24);
    w.byteRate = le32(b, 28);
    w.blockAlign = le16(b, 32);
    w.bits = le16(b, 34);
    w.dataSize = le32(b, 40);
    // ok vouches for the header alone: samples stays empty for other bit depths or when the file
    // ends before dataSize bytes.
    if (w.bits == 16 && 44 + size_t(w.dataSize) <= b.size()) {
        w.samples.resize(w.dataSize / 2);
        std::memcpy(w.samples.data(), b.data() + 44, w.samples.size() * 2);
    }
    w.ok = true;
    return w;
}

OggInfo readOggFile(const std::string& path, int64_t headFrames, int64_t tailFrames) {
    OggInfo o;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return o;
    const vorbis_info* vi = ov_info(&vf, -1);
    o.channels = vi->channels;
    o.rate = vi->rate;
    o.frames = ov_pcm_total(&vf, -1);
    decode(vf, o.channels, headFrames, o.head);
    // With 5000 frames and a tail of 1000, decoding starts at frame 4000; a shorter track gives
    // its whole length.
    const int64_t from = o.frames > tailFrames ? o.frames - tailFrames : 0;
    if (ov_pcm_seek(&vf, from) == 0) decode(vf, o.channels, tailFrames, o.tail);
    ov_clear(&vf);
    o.ok = true;
    return o;
}

}  // namespace audiotest
