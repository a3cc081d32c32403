// SPDX-License-Identifier: MIT
// BMP files in and out through the data-file rules (platform/tarn_file.h):
// images are read as checked data files, the screenshot is never written
// through a link planted under its name.
#pragma once

#include <SDL.h>

#include <string>

namespace tarn_sdl {

// The image, or nullptr: then `why` (when given) says why the file was
// refused, or stays empty when it is missing or not a BMP.
SDL_Surface* loadBmpFile(const std::string& fileName, std::string* why = nullptr);
// Writes the surface as a BMP in the working folder; nothing on failure.
void saveBmpFile(SDL_Surface* surface, const char* fileName);

}  // namespace tarn_sdl
