// SPDX-License-Identifier: MIT
// RIFF/WAVE files: 16-bit PCM stereo at 44.1 kHz out; 16-bit or float,
// mono or stereo in (enough for what sox hands back).
#pragma once

#include <string>

#include "tools/audiokit/sound.h"

namespace audiokit {

// Rounds to 16 bits without dither: dither would need random numbers and the
// files must be the same bytes on every build. Throws std::runtime_error.
void writeWav(const std::string& path, const Sound& s);

// Reads a PCM-16 or float-32 file; a mono file comes back on both sides.
// `rate` receives the file's sample rate. Throws std::runtime_error.
Sound readWav(const std::string& path, int* rate = nullptr);

// The 16-bit value a float sample is written as.
short toPcm16(float x);

}  // namespace audiokit
