// SPDX-License-Identifier: MIT
#include "game/scenes/imageset.h"

#include "platform/tarn2.h"

namespace {
// The background keys out pure green; the sprite sheets key out the colour of
// their top-left pixel.
constexpr TarnMask kGreenKey{0, 255, 0};
constexpr TarnMask kTopLeftPixel = TARN_MASK_TOP_LEFT_PIXEL;
}  // namespace

void loadImages(const std::string& folder) {
    Tarn_loadTexture("back", folder + "back.bmp", kGreenKey);
    Tarn_loadTexture("player", folder + "player.bmp", kTopLeftPixel);
    Tarn_loadTexture("enemy", folder + "enemy.bmp", kTopLeftPixel);
    Tarn_loadTexture("enemy2", folder + "enemy2.bmp", kTopLeftPixel);
}
