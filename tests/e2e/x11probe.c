// SPDX-License-Identifier: MIT
/* Small X11 helper for the end-to-end tests, for what xdotool cannot do:
 *   x11probe close WINDOW   send WM_DELETE_WINDOW, as a window manager's close button does
 *   x11probe cursor         print "hidden" when the cursor under the pointer is
 *                           fully transparent, "shown" otherwise
 *   x11probe steal SECONDS  map a small window of its own, give it the input
 *                           focus, keep it that long, then close it (the focus
 *                           goes back to the window under the pointer)
 * Uses $DISPLAY. Exit status 0 on success, 2 on a usage or display error. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int closeWindow(Display* d, Window w) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    return 0;
}

static int cursorState(Display* d) {
    int eventBase, errorBase;
    if (!XFixesQueryExtension(d, &eventBase, &errorBase)) {
        fprintf(stderr, "x11probe: no XFIXES\n");
        return 2;
    }
    XFixesCursorImage* img = XFixesGetCursorImage(d);
    if (img == NULL) {
        fprintf(stderr, "x11probe: no cursor image\n");
        return 2;
    }
    int visible = 0;
    for (int i = 0; i < img->width * img->height; ++i)
        if ((img->pixels[i] >> 24) & 0xFF) visible = 1;
    XFree(img);
    puts(visible ? "shown" : "hidden");
    return 0;
}

static int stealFocus(Display* d, double seconds) {
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 64, 64, 0, 0, 0);
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    XEvent e;
    do XNextEvent(d, &e);
    while (e.type != MapNotify);
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    usleep((useconds_t)(seconds * 1e6));
    XDestroyWindow(d, w);
    XSync(d, False);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: x11probe close WINDOW | cursor | steal SECONDS\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "x11probe: cannot open display\n");
        return 2;
    }
    int status = 2;
    if (strcmp(argv[1], "close") == 0 && argc == 3)
        status = closeWindow(d, (Window)strtoul(argv[2], NULL, 0));
    else if (strcmp(argv[1], "cursor") == 0)
        status = cursorState(d);
    else if (strcmp(argv[1], "steal") == 0 && argc == 3)
        status = stealFocus(d, strtod(argv[2], NULL));
    else
        fprintf(stderr, "usage: x11probe close WINDOW | cursor | steal SECONDS\n");
    XCloseDisplay(d);
    return status;
}
