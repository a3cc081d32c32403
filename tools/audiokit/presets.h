// SPDX-License-Identifier: MIT
// Starting points for song instruments; a song names one with preset=NAME
// and then changes what it wants.
#pragma once

#include <string>

#include "tools/audiokit/song.h"

namespace audiokit {

// lead, chip, brass, bass, pluck, pad, strings, bell. False when unknown.
bool applyPreset(const std::string& name, Instrument& instrument);

}  // namespace audiokit
