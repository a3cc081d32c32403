// SPDX-License-Identifier: MIT
// The quit sources looked at between frames, for a script turn that runs
// long: SDL's event queue and key state are brought up to date, but only a
// quit event is looked at (and left in the queue) and nothing is sampled.
#include <SDL.h>

#include "platform/sdl/sdl_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_quit.h"

bool Tarn_pollQuit() {
    if (tarn::quitSignalled()) return true;
    if (!tarn_sdl::state().initialised) return false;
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0) return true;
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    return keys != nullptr && count > TARN_KEY_ESCAPE && keys[TARN_KEY_ESCAPE] != 0;
}
