// SPDX-License-Identifier: MIT
// Ogg Vorbis files through libvorbisenc, stereo at 44.1 kHz.
#pragma once

#include <string>

#include "tools/audiokit/sound.h"

namespace audiokit {

// Quality 0.5 (about 160 kbit/s) is transparent for synthesised music and,
// oddly, encodes faster than the lower settings. The stream serial is fixed
// instead of random so the same sound always gives the same bytes.
constexpr float kOggQuality = 0.5f;
constexpr int kOggSerial = 0x52554E32;

// Throws std::runtime_error.
void writeOgg(const std::string& path, const Sound& s, float quality = kOggQuality,
              int serial = kOggSerial);

}  // namespace audiokit
