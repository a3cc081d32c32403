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
}  // namespace

void loadResources() {
    loadImages("resource/image/");
    Tarn_loadTexture("title", "resource/image/title.bmp", kGreenKey);
    Tarn_loadTexture("tutorial", "resource/image/tutorial.bmp", kMagentaKey);
    Tarn_loadTexture("tama", "resource/image/tama.bmp", kGreenKey);
    Tarn_loadTexture("shot", "resource/image/shot.bmp", kOpaque);
    Tarn_loadTexture("effect", "resource/image/effect.bmp", kOpaque);
    Tarn_loadTexture("result", "resource/image/result.bmp", kGreenKey);
    Tarn_loadTexture("staff", "resource/image/staff.bmp", kGreenKey);
    Tarn_loadTexture("font2", "resource/image/font2.bmp", kTopLeftPixel);

    Tarn_loadWAV("shot", "resource/sound/shot.wav");
    Tarn_loadWAV("destroy1", "resource/sound/destroy1.wav");
    Tarn_loadWAV("destroy2", "resource/sound/destroy2.wav");
    Tarn_loadWAV("destroy3", "resource/sound/destroy3.ogg");
    Tarn_loadWAV("move", "resource/sound/move.wav");
    Tarn_loadWAV("item", "resource/sound/item.wav");
    Tarn_loadWAV("click", "resource/sound/click.wav");
    Tarn_loadWAV("crash", "resource/sound/crash.wav");
    Tarn_loadWAV("damage", "resource/sound/damage.wav");
    Tarn_loadWAV("clock", "resource/sound/clock.wav");
    Tarn_loadWAV("reflect_hit", "resource/sound/reflect_hit.wav");
    Tarn_loadWAV("pi", "resource/sound/pi.wav");
    Tarn_loadWAV("title", "resource/sound/title.wav");
    Tarn_loadWAV("clear", "resource/sound/clear.wav");
    Tarn_loadWAV("kin", "resource/sound/kin.wav");
    for (int i = 1; i <= 10; ++i) {
        std::string n = std::to_string(i);
        Tarn_loadWAV("v" + n, "resource/sound/v" + n + ".wav");
    }

    sceneTitle = new SceneTitle();
    sceneMain = new SceneMain();
    sceneTitle->start();
}
