// SPDX-License-Identifier: MIT
// Loading ahead. The files the game names with Tarn_preloadTexture and
// Tarn_preloadWAV are read, decoded and converted on one worker thread, in
// the order named, while the main thread opens the window and the OpenGL
// context; Tarn_loadTexture and Tarn_loadWAV of such a file then only take
// the result and hand it to OpenGL or to the sound registry.
//
// Only successes are kept. A file that failed ahead is simply loaded again at
// its turn on the main thread, which reports whatever it reports there: the
// messages, their order and every effect of a load stay those of loading one
// file after another. Sounds are decoded into the audio device's format, so
// they wait until Tarn_init has opened it. The browser build has no threads:
// there the preload calls do nothing.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <string>

#include "platform/sdl/sdl_cells.h"

namespace tarn_sdl {

// The file's pixels as 32-bit RGBA with the texels the mask makes
// transparent cleared: all a texture needs before OpenGL. Raises the
// loader's error.
SDL_Surface* prepareImage(const std::string& fileName, const std::array<int, 3>& mask);

namespace preload {

// The prepared image (and its coverage) of a file preloaded with this mask,
// waiting for it if the worker is still at it; false when there is none (not
// preloaded, failed ahead, or taken already). The caller owns the surface.
bool takeImage(const std::string& fileName, const std::array<int, 3>& mask, SDL_Surface** image,
               Coverage* coverage);
// The decoded sound of a preloaded file, or nullptr; the caller owns it.
Mix_Chunk* takeSound(const std::string& fileName);
// Gives the memory the worker freed back to the system (after a handed-over
// image went to OpenGL).
void giveBack();
// Loading is over (the first idle moment after it): gives back what the
// worker freed since, the sounds' buffers.
void settle();
// SDL has started: images may be read and converted.
void sdlStarted();
// The audio device is open: sounds may be decoded into its format.
void audioOpened();
// Stops the worker and frees what was never taken (before the audio device
// and SDL go).
void shutdown();

}  // namespace preload
}  // namespace tarn_sdl
