// SPDX-License-Identifier: MIT
/* The floor of bench/side_by_side.sh: the cheapest program of the same kind
 * as the game - an SDL 1.2 window with an OpenGL context of the game's size
 * that clears and swaps at the game's cadence (a 16 ms frame waited out in
 * 1 ms sleeps) and does nothing else. Whatever the game costs above it is
 * the game's own. Runs until killed or closed.
 *   runelle2-floor [WIDTH HEIGHT [full]]   (default 640 x 480, a window) */
#include <GL/gl.h>
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const int w = argc > 2 ? atoi(argv[1]) : 640;
    const int h = argc > 2 ? atoi(argv[2]) : 480;
    const Uint32 flags = SDL_OPENGL | (argc > 3 ? SDL_FULLSCREEN : 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    if (SDL_SetVideoMode(w, h, 0, flags) == NULL) return 1;
    SDL_WM_SetCaption("runelle2 floor", NULL);
    glClearColor(0, 0, 0, 0);
    Uint32 last = SDL_GetTicks();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapBuffers();
        Uint32 now = SDL_GetTicks();
        while (now - last < 16) {
            SDL_Delay(1);
            now = SDL_GetTicks();
        }
        last = now;
    }
}
