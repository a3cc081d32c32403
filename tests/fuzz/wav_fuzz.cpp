// SPDX-License-Identifier: MIT
// libFuzzer target for the WAV check: whatever passes it is handed to the
// mixer, as the game does, with the dummy audio driver open; no byte string
// may crash either of them.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/tarn_wav.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) std::abort();
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!tarn::checkWavHeader(data, size).empty()) return 0;
    if (Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1))
        Mix_FreeChunk(chunk);
    return 0;
}
