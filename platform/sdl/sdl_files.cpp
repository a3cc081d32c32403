// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_files.h"

#include <unistd.h>

#include <cstdio>

#include "platform/tarn_file.h"

namespace tarn_sdl {

SDL_Surface* loadBmpFile(const std::string& fileName, std::string* why) {
    const tarn::DataFile file = tarn::readDataFile(fileName, tarn::DataKind::Image);
    if (why != nullptr) *why = file.why;
    if (!file.ok) return nullptr;
    // The reader points into file.bytes without copying them, so the image has to be decoded
    // before this function returns.
    SDL_RWops* reader = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    return reader == nullptr ? nullptr : SDL_LoadBMP_RW(reader, 1);
}

void saveBmpFile(SDL_Surface* surface, const char* fileName) {
    const int fd = tarn::openOwnFile(fileName, false);
    if (fd < 0) return;
    std::FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        // A failed fdopen leaves fd open; once it succeeds, closing f closes fd too.
        close(fd);
        return;
    }
    // The writer owns f and the save closes the writer, so f is closed by hand only when no writer
    // was made.
    if (SDL_RWops* writer = SDL_RWFromFP(f, 1)) {
        SDL_SaveBMP_RW(surface, writer, 1);
    } else {
        std::fclose(f);
    }
}

}  // namespace tarn_sdl
