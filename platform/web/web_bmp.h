// SPDX-License-Identifier: MIT
// The browser's SDL surfaces keep their pixels in a canvas that C code
// cannot read, so the browser build decodes the game's BMP files itself
// into a surface whose pixels live in memory.
#pragma once

#include <SDL.h>

#include <string>

namespace tarn_web {

// An uncompressed 24- or 32-bit BMP as a 32-bit surface with red, green,
// blue, alpha in memory order (alpha 255). nullptr if the file is missing
// or not such a BMP.
SDL_Surface* loadBmpRgba(const std::string& fileName);

}  // namespace tarn_web
