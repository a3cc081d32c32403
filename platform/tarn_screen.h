// SPDX-License-Identifier: MIT
// Where the game's fixed-size picture goes on the desktop: the window scale,
// the full-screen fit and the mapping of window pixels back to game pixels.
// Pure arithmetic, shared by the backends and tested on its own.
#pragma once

namespace tarn {

// Room a window leaves free for the desktop's panels, docks and its own
// title bar: a whole-number scale is taken only when the scaled window plus
// this margin fits the desktop (640 x 480 at 2 x needs 1344 x 1056).
constexpr int kWindowMarginW = 64;
constexpr int kWindowMarginH = 96;

// The picture inside the opened surface: its top-left corner (in window
// pixels, y down) and its scaled size; scale is window pixels per game pixel.
struct PictureFit {
    int windowW, windowH;  // the size to open
    int x, y;              // top-left corner of the picture in the window
    int w, h;              // the picture's size in window pixels
    float scale;
};

// The largest whole-number scale >= 1 at which a game x game picture plus
// the margin fits the desktop; 1 when the desktop size is unknown (0).
int windowScale(int desktopW, int desktopH, int gameW, int gameH);

// A window at windowScale: the picture fills it.
PictureFit windowFit(int desktopW, int desktopH, int gameW, int gameH);
// A window at the asked scale: 0 stands for windowScale's, any other is
// clamped to 1 .. windowScale's.
PictureFit windowFitAt(int scale, int desktopW, int desktopH, int gameW, int gameH);

// Full screen at the desktop's size: the largest whole-number scale >= 2
// that fits, else the largest scale that keeps the aspect (possibly below
// 1), centred. An unknown desktop (0) opens at the game's size, unscaled.
PictureFit fullScreenFit(int desktopW, int desktopH, int gameW, int gameH);

// A window pixel to the game pixel under it, clamped to the picture.
int windowToGame(int windowPos, int pictureStart, float scale, int gameSize);

}  // namespace tarn
