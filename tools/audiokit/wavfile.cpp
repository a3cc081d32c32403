// SPDX-License-Identifier: MIT
#include "tools/audiokit/wavfile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace audiokit {

namespace {

// Converts between stereo float buffers and WAVE files. Writing assembles the whole file in
// memory, byte by byte in little-endian order, as 16-bit stereo PCM. Reading loads the whole file
// and walks its chunks, taking the layout from the format chunk and returning at the first data
// chunk. It accepts mono or stereo, in 16-bit PCM or 32-bit float, and reports failures by
// throwing.
void put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(v & 0xff);
    out.push_back(v >> 8);
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
}

void putTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

uint32_t get32(const unsigned char* p) {
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // would overflow a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

short toPcm16(float x) {
    // Under the default rounding mode, ties go to the even value: 0.5 scales to 16383.5 and
    // becomes 16384. Clamping happens while the value is still a double, because converting an
    // out-of-range double to short is undefined.
    const double v = std::nearbyint(static_cast<double>(x) * 32767.0);
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<short>(v);
}

void writeWav(const std::string& path, const Sound& s) {
    const uint32_t dataBytes = static_cast<uint32_t>(s.frames() * 4);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 100 frames
    // make 400 data bytes, so 436 is stored and the file has 444.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 2);  // channels
    put32(out, kSampleRate);
    put32(out, kSampleRate * 4);  // bytes per second
    put16(out, 4);                // block align
    put16(out, 16);               // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (size_t i = 0; i < s.frames(); ++i) {
        put16(out, static_cast<uint16_t>(toPcm16(s.left[i])));
        put16(out, static_cast<uint16_t>(toPcm16(s.right[i])));
    }
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

Sound readWav(const std::string& path, int* rate) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(f)),
                                    std::istreambuf_iterator<char>());
    // The length test comes first so that neither comparison reads past a short file.
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
        std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error(path + " is not a WAVE file");
    }
    int channels = 0, bits = 0, format = 0;
    size_t pos = 12;
    while (pos + 8 <= data.size()) {
        const char* tag = reinterpret_cast<const char*>(data.data() + pos);
        const size_t size = get32(data.data() + pos + 4);
        const unsigned char* body = data.data() + pos + 8;
        // Checked before the body is touched, so the reads below stay inside the loaded data.
        if (pos + 8 + size > data.size()) throw std::runtime_error(path + ": truncated chunk");
        if (std::memcmp(tag, "fmt ", 4) == 0 && size >= 16) {
            format = get16(body);
            channels = get16(body + 2);
            if (rate) *rate = static_cast<int>(get32(body + 4));
            bits = get16(body + 14);
            // The extensible form keeps the actual format code in the first two bytes of its
            // sub-format field, at offset 24, hence the need for at least 26 bytes.
            if (format == 0xFFFE && size >= 26) format = get16(body + 24);  // extensible
        } else if (std::memcmp(tag, "data", 4) == 0) {
            // Channels is still 0 if no usable format chunk came first, so a data chunk in that
            // position is rejected here.
            if (channels < 1 || channels > 2)
                throw std::runtime_error(path + ": unsupported channels");
            const bool pcm16 = format == 1 && bits == 16;
            const bool float32 = format == 3 && bits == 32;
            if (!pcm16 && !float32) throw std::runtime_error(path + ": unsupported sample format");
            const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
            // Integer division drops an incomplete last frame: 10 bytes at 4 per frame give 2
            // frames.
            Sound s(size / frameBytes);
            for (size_t i = 0; i < s.frames(); ++i) {
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* p = body + i * frameBytes + c * (bits / 8);
                    float v = 0.0f;
                    if (pcm16) {
                        // The signed cast restores negative samples: 0xC000 becomes -16384, which
                        // gives -0.5.
                        v = static_cast<int16_t>(get16(p)) / 32768.0f;
                    } else {
                        const uint32_t u = get32(p);
                        // Copying the bits avoids the alignment and aliasing trouble of reading
                        // through a float pointer.
                        std::memcpy(&v, &u, 4);
                    }
                    (c == 0 ? s.left : s.right)[i] = v;
                }
                if (channels == 1) s.right[i] = s.left[i];
            }
            return s;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte body
        // advances the position by 14.
        pos += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + ": no data chunk");
}

}  // namespace audiokit
