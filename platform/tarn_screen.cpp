// SPDX-License-Identifier: MIT
// Window scale, full-screen fit and pointer mapping.
#include "platform/tarn_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarn {

// Turns desktop and game sizes into a picture rectangle, and maps window positions back to game
// pixels. Both windowed fits rest on windowScale, which windowFitAt takes as its upper limit; full
// screen ignores the margins and picks its own scale. Nothing is stored between calls.
int windowScale(int desktopW, int desktopH, int gameW, int gameH) {
    if (desktopW <= 0 || desktopH <= 0 || gameW <= 0 || gameH <= 0) return 1;
    // Integer division rounds down: 1920 x 1080 with a 640 x 480 game gives min(1856 / 640, 984 /
    // 480) = 2.
    const int k =
        std::min((desktopW - kWindowMarginW) / gameW, (desktopH - kWindowMarginH) / gameH);
    return std::max(1, k);
}

PictureFit windowFit(int desktopW, int desktopH, int gameW, int gameH) {
    return windowFitAt(0, desktopW, desktopH, gameW, gameH);
}

PictureFit windowFitAt(int scale, int desktopW, int desktopH, int gameW, int gameH) {
    const int largest = windowScale(desktopW, desktopH, gameW, gameH);
    const int k = scale <= 0 ? largest : std::min(scale, largest);
    return PictureFit{k * gameW, k * gameH, 0, 0, k * gameW, k * gameH, static_cast<float>(k)};
}

PictureFit fullScreenFit(int desktopW, int desktopH, int gameW, int gameH) {
    if (desktopW <= 0 || desktopH <= 0 || gameW <= 0 || gameH <= 0)
        return PictureFit{gameW, gameH, 0, 0, gameW, gameH, 1.0f};
    const int whole = std::min(desktopW / gameW, desktopH / gameH);
    int w = 0;
    int h = 0;
    float scale = 0;
    // A 640 x 480 game on 1920 x 1080 gets 2, so 1280 x 960 at (320, 60). On 1366 x 768 whole is
    // 1, so the height decides: 1024 x 768 at 1.6.
    if (whole >= 2) {
        scale = static_cast<float>(whole);
        w = whole * gameW;
        h = whole * gameH;
    } else if (int64_t{desktopW} * gameH <= int64_t{desktopH} * gameW) {
        // Narrower than the game: the width decides.
        w = desktopW;
        h = static_cast<int>(int64_t{desktopW} * gameH / gameW);
        scale = static_cast<float>(desktopW) / static_cast<float>(gameW);
    } else {
        h = desktopH;
        w = static_cast<int>(int64_t{desktopH} * gameW / gameH);
        scale = static_cast<float>(desktopH) / static_cast<float>(gameH);
    }
    return PictureFit{desktopW, desktopH, (desktopW - w) / 2, (desktopH - h) / 2, w, h, scale};
}

int windowToGame(int windowPos, int pictureStart, float scale, int gameSize) {
    if (scale <= 0 || gameSize <= 0) return 0;
    const float g = std::floor(static_cast<float>(windowPos - pictureStart) / scale);
    // Positions on the bars land on the nearest edge pixel: start 320, scale 2 and position 1700
    // give 690, clamped to 639.
    return std::clamp(static_cast<int>(g), 0, gameSize - 1);
}

}  // namespace tarn
