// SPDX-License-Identifier: MIT
// SDL 1.2 declarations the browser's SDL headers lack, included ahead of
// every source of the browser build; web_sdl.cpp defines them.
#pragma once

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

// The keys held now, indexed by SDL 1.2 key symbols (the browser's SDL
// indexes its own table by SDL 1.3 key codes).
Uint8* SDL_GetKeyState(int* numkeys);
int SDL_WM_IconifyWindow(void);
void SDL_WM_SetIcon(SDL_Surface* icon, Uint8* mask);

#ifdef __cplusplus
}
#endif

// The browser's SDL hands out file handles as numbers, not structures with
// a close function.
#undef SDL_RWclose
#define SDL_RWclose(ctx) (SDL_FreeRW(ctx), 0)
