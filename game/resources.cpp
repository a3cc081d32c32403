// SPDX-License-Identifier: MIT
#include "game/resources.h"

#include <string>

#include "game/scenes/imageset.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "platform/tarn2.h"

namespace {
// Transparency rules of the sheets: a colour key, nothing, or the colour of
// the sheet's top-left pixel.
constexpr TarnMask kGreenKey{0, 255, 0};
constexpr TarnMask kMagentaKey{255, 0, 255};
constexpr TarnMask kOpaque = TARN_MASK_OPAQUE;
constexpr TarnMask kTopLeftPixel = TARN_MASK_TOP_LEFT_PIXEL;

const char kDefaultImages[] = "resource/image/";

// After the default image set, in this order: these, the end screens'
// pictures (checked only, loaded when their screens open: imageset.h), then
// the digit font.
constexpr ManifestImage kImages[] = {
    {"title", "resource/image/title.bmp", kGreenKey},
    {"tutorial", "resource/image/tutorial.bmp", kMagentaKey},
    {"tama", "resource/image/tama.bmp", kGreenKey},
    {"shot", "resource/image/shot.bmp", kOpaque},
    {"effect", "resource/image/effect.bmp", kOpaque},
};
constexpr ManifestImage kDigits{"font2", "resource/image/font2.bmp", kTopLeftPixel};

// Then the sounds, in this order: these, and the ten voices "v1".."v10".
struct Sound {
    const char* key;
    const char* file;
};
constexpr Sound kSounds[] = {
    {"shot", "resource/sound/shot.wav"},
    {"destroy1", "resource/sound/destroy1.wav"},
    {"destroy2", "resource/sound/destroy2.wav"},
    {"destroy3", "resource/sound/destroy3.ogg"},
    {"move", "resource/sound/move.wav"},
    {"item", "resource/sound/item.wav"},
    {"click", "resource/sound/click.wav"},
    {"crash", "resource/sound/crash.wav"},
    {"damage", "resource/sound/damage.wav"},
    {"clock", "resource/sound/clock.wav"},
    {"reflect_hit", "resource/sound/reflect_hit.wav"},
    {"pi", "resource/sound/pi.wav"},
    {"title", "resource/sound/title.wav"},
    {"clear", "resource/sound/clear.wav"},
    {"kin", "resource/sound/kin.wav"},
};
constexpr int kVoices = 10;

std::string voiceFile(int i) {
    return "resource/sound/v" + std::to_string(i) + ".wav";
}

}  // namespace

void preloadResources() {
    preloadImages(kDefaultImages);
    for (const ManifestImage& i : kImages) Tarn_preloadTexture(i.file, i.mask);
    preloadScreenImages();
    Tarn_preloadTexture(kDigits.file, kDigits.mask);
    for (const Sound& s : kSounds) Tarn_preloadWAV(s.file);
    for (int i = 1; i <= kVoices; ++i) Tarn_preloadWAV(voiceFile(i));
}

void loadResources() {
    loadImages(kDefaultImages);
    for (const ManifestImage& i : kImages) Tarn_loadTexture(i.key, i.file, i.mask);
    checkScreenImages();
    Tarn_loadTexture(kDigits.key, kDigits.file, kDigits.mask);
    for (const Sound& s : kSounds) Tarn_loadWAV(s.key, s.file);
    // Appended rather than "v" + to_string: GCC 12's -Wrestrict misfires on the
    // inlined concatenation in Release builds.
    for (int i = 1; i <= kVoices; ++i) Tarn_loadWAV(std::string("v").append(std::to_string(i)), voiceFile(i));

    sceneTitle = new SceneTitle();
    sceneMain = new SceneMain();
    sceneTitle->start();
}
