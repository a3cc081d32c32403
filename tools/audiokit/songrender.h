// SPDX-License-Identifier: MIT
// Renders a Song to a stereo buffer: every note through its instrument, the
// drum hits, the sends to echo and room, and - for a looping song - the tail
// wrapped round onto the start so that the file loops without a seam.
#pragma once

#include "tools/audiokit/song.h"
#include "tools/audiokit/sound.h"

namespace audiokit {

struct RenderOptions {
    int repeats = 1;       // plays the order this many times
    bool wrapTail = true;  // for looping songs: fold the tail onto the start
};

// A looping song comes back exactly one loop long; a song that plays once
// comes back with its full tail of releases and echoes.
Sound renderSong(const Song& song, const RenderOptions& options = {});

// Frames in one play of the order.
size_t loopFrames(const Song& song);

}  // namespace audiokit
