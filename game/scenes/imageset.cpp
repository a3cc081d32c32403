// SPDX-License-Identifier: MIT
#include "game/scenes/imageset.h"

#include <string>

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

namespace {
constexpr ManifestImage kScreenImages[] = {
    {"result", "resource/image/result.bmp", kGreenKey},
    {"staff", "resource/image/staff.bmp", kGreenKey},
};
constexpr int kScreenImageCount = static_cast<int>(sizeof kScreenImages / sizeof kScreenImages[0]);
// Runs parallel to kScreenImages: entry i says whether picture i has been loaded since the last
// checkScreenImages.
bool screenImageLoaded[kScreenImageCount] = {};
}  // namespace

void preloadScreenImages() {
    for (const ManifestImage& i : kScreenImages) Tarn_preloadTexture(i.file, i.mask);
}

void checkScreenImages() {
    for (int i = 0; i < kScreenImageCount; ++i) {
        Tarn_checkTexture(kScreenImages[i].file, kScreenImages[i].mask);
        // Clearing the flag makes the next openScreenImage load the picture again, even when an
        // earlier pass had loaded it.
        screenImageLoaded[i] = false;
    }
}

void openScreenImage(const char* key) {
    for (int i = 0; i < kScreenImageCount; ++i) {
        const ManifestImage& image = kScreenImages[i];
        // The std::string makes this a comparison of characters, where two const char* would
        // compare addresses. A key that matches no entry loads nothing and raises nothing here.
        if (screenImageLoaded[i] || std::string(key) != image.key) continue;
        Tarn_loadTexture(image.key, image.file, image.mask);
        screenImageLoaded[i] = true;
    }
}

void loadImages(const std::string& folder) {
    // The names are joined without a separator, so folder must end in a slash: "resource/image/"
    // gives "resource/image/back.bmp".
    for (const ManifestImage& i : kStageImages) Tarn_loadTexture(i.key, folder + i.file, i.mask);
}

void preloadImages(const std::string& folder) {
    for (const ManifestImage& i : kStageImages) Tarn_preloadTexture(folder + i.file, i.mask);
}
