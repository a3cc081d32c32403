// SPDX-License-Identifier: MIT
#include "tools/audiokit/oggfile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace audiokit {

namespace {

// Encodes a stereo sound to an Ogg Vorbis file. Samples go in by chunks, the encoder turns them
// into blocks and then packets, the Ogg stream gathers packets into pages, and writePage puts each
// page on disk. Encoder and FileCloser own the library states and the file, so a throw at any step
// still releases both. The three header packets must go in before any audio.
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Ogg keeps a page's header and body in separate buffers, so both are written, in that order. A
// short count, as on a full disk, throws.
void writePage(FILE* f, const ogg_page& page, const std::string& path) {
    if (std::fwrite(page.header, 1, page.header_len, f) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, page.body_len, f) != static_cast<size_t>(page.body_len)) {
        throw std::runtime_error("cannot write " + path);
    }
}

// The libvorbis states, released together whatever way the encoder leaves.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // The flags tell the destructor which states were set up; when the settings are refused, only
    // info and comment exist to be cleared.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        // Released in reverse order of set-up: the block works on dsp, and dsp refers to info, so
        // info goes last.
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

}  // namespace

void writeOgg(const std::string& path, const Sound& s, float quality, int serial) {
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, 2, kSampleRate, quality) != 0) {
        throw std::runtime_error("vorbis encoder refused the settings for " + path);
    }
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    enc.dspReady = true;
    ogg_stream_init(&enc.stream, serial);
    enc.streamReady = true;

    // Opened only after the settings are accepted, because "wb" empties a file that is already
    // there.
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);

    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &id);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    ogg_page page;
    // The headers get pages of their own, so audio starts on a fresh page.
    while (ogg_stream_flush(&enc.stream, &page) != 0) writePage(f.get(), page, path);

    constexpr size_t kChunk = 1024;
    size_t pos = 0;
    bool ended = false;
    while (!ended) {
        // pos never passes frames(), so the unsigned difference cannot wrap. 2500 frames give
        // chunks of 1024, 1024 and 452, then 0, which marks the end.
        const size_t n = std::min(kChunk, s.frames() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&enc.dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
            std::copy_n(s.left.begin() + pos, n, buffer[0]);
            std::copy_n(s.right.begin() + pos, n, buffer[1]);
            vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
                ogg_stream_packetin(&enc.stream, &packet);
                while (ogg_stream_pageout(&enc.stream, &page) != 0) {
                    writePage(f.get(), page, path);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // Closed by hand because buffered bytes may fail to reach the disk only now; release() keeps
    // the unique_ptr from closing the file again.
    if (std::fclose(f.release()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace audiokit
