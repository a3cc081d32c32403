// SPDX-License-Identifier: MIT
// The check every WAV passes before the mixer sees it. The sound library
// trusts the header: 0 channels or a block align of 0 divide by zero, a rate
// of a few Hz or a chunk longer than the file read and allocate out of
// bounds. We accept what it decodes safely and nothing else: PCM of 8 or 16
// bits, MS-ADPCM and IMA-ADPCM of 4 bits in mono or stereo; 1 to 8
// channels; 4,000 to 384,000 Hz; block align as the format defines it; every
// chunk, and a non-empty data chunk, inside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarn {

// Empty when the mixer may load the bytes; else why not, in a few words
// ("0 channels", "no data chunk", ...).
std::string checkWavHeader(const uint8_t* data, std::size_t size);

}  // namespace tarn

namespace tarn {

// The bytes of a sound for Tarn_loadWAV, read as a data file and checked;
// raises the loader's error naming the file otherwise.
std::string readCheckedWav(const std::string& fileName);
// The bytes of a music track for Tarn_playBgm, read as a data file (only
// the first `readAtMost` bytes: the headless backend only checks the file).
std::string readMusicFile(const std::string& fileName,
                          std::size_t readAtMost = static_cast<std::size_t>(-1));

}  // namespace tarn
