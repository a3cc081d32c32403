// SPDX-License-Identifier: MIT
#include "game/effects/sound.h"

#include "platform/tarn2.h"

// Halts before playing, since the reverse order would silence the new sound.
void restartSound(const std::string& key, int channel) {
    Tarn_haltChannel(channel);
    Tarn_playWAV(key, 0, channel);
}
