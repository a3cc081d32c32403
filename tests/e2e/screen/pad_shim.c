// SPDX-License-Identifier: MIT
/* Preloaded into the game by the pad end-to-end tests. The virtual pad is a
 * pseudo-terminal that speaks the Linux joystick protocol (struct js_event);
 * SDL opens it from SDL_JOYSTICK_DEVICE but, a terminal not answering the
 * joystick ioctls, would give it SDL's default of two buttons. For that one
 * device this answers them (the version the game asks before SDL opens it,
 * then SDL's) as a pad of 2 axes and PAD_BUTTONS buttons would;
 * every other call goes to the C library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <linux/joystick.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

static int isPad(int fd) {
    const char* path = getenv("SDL_JOYSTICK_DEVICE");
    struct stat a, b;
    if (path == NULL || fstat(fd, &a) != 0 || stat(path, &b) != 0) return 0;
    return S_ISCHR(a.st_mode) && a.st_rdev == b.st_rdev;
}

int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);
    if (isPad(fd)) {
        const char* count = getenv("PAD_BUTTONS");
        if (request == JSIOCGVERSION) {
            *(unsigned int*)arg = JS_VERSION;
            return 0;
        }
        if (request == JSIOCGAXES) {
            *(unsigned char*)arg = 2;
            return 0;
        }
        if (request == JSIOCGBUTTONS) {
            *(unsigned char*)arg = (unsigned char)(count != NULL ? atoi(count) : 4);
            return 0;
        }
        if (_IOC_TYPE(request) == 'j' && _IOC_NR(request) == _IOC_NR(JSIOCGNAME(0))) {
            strncpy((char*)arg, "Virtual pad", _IOC_SIZE(request));
            return 0;
        }
    }
    int (*real)(int, unsigned long, ...) =
        (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    return real(fd, request, arg);
}
