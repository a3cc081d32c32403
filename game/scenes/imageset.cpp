// SPDX-License-Identifier: MIT
#include "game/scenes/imageset.h"

#include "platform/tarn2.h"

namespace {
// The background keys out pure green; the sprite sheets key out the colour of
// their top-left pixel.
constexpr TarnMask kGreenKey{0, 255, 0};
constexpr TarnMask kTopLeftPixel = TARN_MASK_TOP_LEFT_PIXEL;

constexpr ManifestImage kStageImages[] = {
    {"back", "back.bmp", kGreenKey},
    {"player", "player.bmp", kTopLeftPixel},
    {"enemy", "enemy.bmp", kTopLeftPixel},
    {"enemy2", "enemy2.bmp", kTopLeftPixel},
};
}  // namespace

void loadImages(const std::string& folder) {
    for (const ManifestImage& i : kStageImages) Tarn_loadTexture(i.key, folder + i.file, i.mask);
}

void preloadImages(const std::string& folder) {
    for (const ManifestImage& i : kStageImages) Tarn_preloadTexture(folder + i.file, i.mask);
}
