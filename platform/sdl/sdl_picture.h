// SPDX-License-Identifier: MIT
// How the game's picture reaches a scaled window. A software renderer pays
// for every window pixel a sprite covers, so where the renderer is one
// (Mesa's llvmpipe, softpipe or swrast) the picture is drawn at the game's
// own size into a frame buffer object and scaled once, with the nearest
// texel, onto the window: the same picture at the cost of one screen. On a
// hardware renderer it is drawn at the window's scale, which keeps turned
// sprites and small text sharp and costs nothing there.
#pragma once

namespace tarn_sdl::picture {

// (Re)makes the picture's buffer and the scaled draw for the video surface
// SDL opened last, its fit in state() and the chosen mode
// (Tarn_setPictureMode): after every SDL_SetVideoMode, and whenever the mode
// changes. Leaves the picture's target bound and its viewport set.
void apply();
// Forgets the buffer (the context is going away).
void shutdown();

// The picture is drawn into its own buffer at the game's size.
bool scaled();
// The size of what drawing covers: the picture's buffer, or the window.
int targetWidth();
int targetHeight();

// Draws the finished 1x picture onto the window (nothing when the picture
// is drawn there directly), before the frame is shown.
void toWindow();

}  // namespace tarn_sdl::picture
