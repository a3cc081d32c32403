// SPDX-License-Identifier: MIT
/* LD_PRELOAD helper of bench/measure_game.sh and bench/side_by_side.sh,
 * never linked into the game: wraps SDL_GL_SwapBuffers (SDL 1.2) and
 * SDL_GL_SwapWindow (SDL 2, the reference program of side_by_side.sh)
 * and writes the wall-clock time (CLOCK_REALTIME, nanoseconds) at which
 * each swap returned, one per line, to the file named by SWAPTRACE_OUT.
 * The first line is the time the library was loaded. Lines are written in
 * blocks and at exit, so a game that quits normally leaves the whole
 * trace. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int traceFd = -1;
static char buffer[1 << 16];
static size_t used = 0;

static long long nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void drain(void) {
    size_t done = 0;
    while (traceFd >= 0 && done < used) {
        ssize_t n = write(traceFd, buffer + done, used - done);
        if (n <= 0) break;
        done += (size_t)n;
    }
    used = 0;
}

static void record(const char* tag, long long ns) {
    if (traceFd < 0) return;
    if (used + 64 > sizeof buffer) drain();
    used += (size_t)snprintf(buffer + used, sizeof buffer - used, "%s %lld\n", tag, ns);
}

__attribute__((constructor)) static void openTrace(void) {
    const char* name = getenv("SWAPTRACE_OUT");
    if (name == NULL || *name == '\0') return;
    traceFd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    record("load", nowNs());
}

__attribute__((destructor)) static void closeTrace(void) {
    drain();
    if (traceFd >= 0) close(traceFd);
    traceFd = -1;
}

static void swapped(void) {
    static int swaps = 0;
    record("swap", nowNs());
    /* Every second or so, so that a killed game still leaves most of it. */
    if (++swaps % 64 == 0) drain();
}

void SDL_GL_SwapBuffers(void) {
    static void (*real)(void) = NULL;
    if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    if (real != NULL) real();
    swapped();
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*) = NULL;
    if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (real != NULL) real(window);
    swapped();
}
