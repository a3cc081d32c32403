#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# A pad-only pilot for the real game (test code, not a game feature): it
# looks at the game window (Xlib through ctypes, no extra packages) about 30
# times a second and answers with virtual pad commands on standard output
# (virtual_pad.py reads them). What it sees: the game's green cursor, and
# bright, saturated blobs (enemies, bullets, bananas). It steers the cursor
# onto the nearest busy spot with the stick and fires button 0 when there,
# and warps (button 1) onto every third spot it blasted a moment before, to
# catch what was knocked. It never reads the game's memory or files.
#
#   pad_pilot.py WINDOW SECONDS [SCALE]   (SCALE: window pixels per game pixel)
import ctypes
import ctypes.util
import math
import os
import sys
import time

xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XGetImage.restype = ctypes.c_void_p
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
# A window going away mid-grab must not end the pilot with Xlib's default
# handler: errors are ignored, and a failed grab ends the loop.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
xlib.XSetErrorHandler(ERROR_HANDLER)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
W, H, STEP = 640, 480, 4
S = int(sys.argv[3]) if len(sys.argv) > 3 else 1
DEBUG = len(sys.argv) > 4
# Warp after every n-th blast (0: never); PAD_PILOT_WARP_EVERY, 3 by default
# (warping after each one runs into more hits: out of time a minute sooner).
WARP_EVERY = int(os.environ.get("PAD_PILOT_WARP_EVERY", "3"))


def grab(display, window):
    p = xlib.XGetImage(display, window, 0, 0, W * S, H * S, ALL_PLANES, ZPIXMAP)
    if not p:
        return None
    img = ctypes.cast(p, ctypes.POINTER(XImage)).contents
    data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
    stride = img.bytes_per_line
    img.destroy_image(p)
    return data, stride


def look(data, stride):
    """The cursor's centre (or None) and the bright, saturated spots."""
    cx = cy = n = 0
    spots = []
    for y in range(0, H, STEP):
        row = data[y * S * stride : y * S * stride + 4 * W * S]
        bs, gs, rs = row[0::4 * STEP * S], row[1::4 * STEP * S], row[2::4 * STEP * S]
        for i, (b, g, r) in enumerate(zip(bs, gs, rs)):
            hi = max(r, g, b)
            if hi < 150:
                continue
            if g > 200 and g > r + 100 and g > b + 60:
                cx += i * STEP
                cy += y
                n += 1
            elif hi - min(r, g, b) > 90 and y >= 24 and not (y >= 440 and i * STEP >= 460):
                # (the top rows and the clock's corner at the bottom right
                # are the HUD)
                spots.append((i * STEP, y))
    cursor = (cx / n, cy / n) if n >= 3 else None
    return cursor, spots


def best_target(cursor, spots, last):
    # Cells of 32 pixels: the busiest near the cursor, the last target's
    # cell preferred while it stays busy (no dithering between two).
    cells = {}
    for x, y in spots:
        key = (x // 32, y // 32)
        cells[key] = cells.get(key, 0) + 1
    best, where = 0.0, None
    for (kx, ky), count in cells.items():
        if count < 2:
            continue
        x, y = kx * 32 + 16, ky * 32 + 16
        d = math.hypot(x - cursor[0], y - cursor[1])
        score = count / (1 + d / 150)
        if last is not None and (kx, ky) == (last[0] // 32, last[1] // 32):
            score *= 2
        if score > best:
            best, where = score, (x, y)
    return where


def near(cursor, spots, r):
    return sum(1 for x, y in spots if abs(x - cursor[0]) < r and abs(y - cursor[1]) < r)


def tilt(error):
    # Speed grows with the square of the deflection: aim for about a sixth
    # of the distance per frame.
    d = min(1.0, math.sqrt(min(abs(error), 300) / 6 / 16))
    if abs(error) < 4:
        return 0
    v = int(8000 + d * 24767)
    return v if error > 0 else -v


def main():
    window = int(sys.argv[1], 0)
    seconds = float(sys.argv[2])
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("pad_pilot.py: cannot open the display")
    out = sys.stdout
    end = time.monotonic() + seconds
    last_fire = 0.0
    warp_at = None
    fires = warps = 0
    held = None
    target = None
    while time.monotonic() < end:
        t = time.monotonic()
        shot = grab(display, window)
        if shot is None:
            break
        cursor, spots = look(*shot)
        if DEBUG:
            print("cursor", cursor, "spots", len(spots), file=sys.stderr)
        if held is not None:
            out.write("button %d 0\n" % held)
            held = None
        target = best_target(cursor, spots, target) if cursor else None
        if cursor is None:
            # Lost under something bright: drift towards the middle.
            out.write("axis 0 0\naxis 1 12000\n")
        elif target is None:
            out.write("axis 0 0\naxis 1 0\n")
        else:
            ex, ey = target[0] - cursor[0], target[1] - cursor[1]
            out.write("axis 0 %d\naxis 1 %d\n" % (tilt(ex), tilt(ey)))
            if near(cursor, spots, 28) >= 2 and t - last_fire > 0.55:
                out.write("button 0 1\n")
                held = 0
                last_fire = t
                fires += 1
                if WARP_EVERY > 0 and fires % WARP_EVERY == 0:
                    warp_at = t + 0.25
        if held is None and warp_at is not None and t >= warp_at:
            out.write("button 1 1\n")
            held = 1
            warp_at = None
            warps += 1
        out.flush()
        time.sleep(max(0.0, 1 / 30 - (time.monotonic() - t)))
    out.write("axis 0 0\naxis 1 0\nbutton 0 0\nbutton 1 0\n")
    out.flush()
    print("pad_pilot: %d blasts, %d warps" % (fires, warps), file=sys.stderr)


main()
