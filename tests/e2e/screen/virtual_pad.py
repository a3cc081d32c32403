#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# A virtual gamepad for the real game: a pseudo-terminal in raw mode that
# speaks the Linux joystick protocol (8-byte struct js_event: time in ms,
# value, type, number). SDL reads it as a joystick when SDL_JOYSTICK_DEVICE
# names the terminal (pad_shim.c gives it its buttons).
#
#   virtual_pad.py PATHFILE < COMMANDS
#
# writes the terminal's path to PATHFILE, then reads one command a line:
#   axis N VALUE      stick axis N (0 x, 1 y) to VALUE (-32767..32767)
#   button N 0|1      button N released or held
#   sleep SECONDS
# and keeps the terminal open until its input ends.
import os
import struct
import sys
import time
import tty

JS_EVENT_BUTTON = 1
JS_EVENT_AXIS = 2


def main():
    master, slave = os.openpty()
    tty.setraw(slave)
    path = os.ttyname(slave)
    with open(sys.argv[1] + ".tmp", "w") as f:
        f.write(path + "\n")
    os.rename(sys.argv[1] + ".tmp", sys.argv[1])
    start = time.monotonic()

    def send(kind, number, value):
        ms = int((time.monotonic() - start) * 1000) & 0xFFFFFFFF
        os.write(master, struct.pack("<IhBB", ms, value, kind, number))

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "axis":
            send(JS_EVENT_AXIS, int(words[1]), max(-32767, min(32767, int(words[2]))))
        elif words[0] == "button":
            send(JS_EVENT_BUTTON, int(words[1]), 1 if words[2] != "0" else 0)
        elif words[0] == "sleep":
            time.sleep(float(words[1]))
        else:
            sys.exit("virtual_pad.py: unknown command: " + line.strip())
    os.close(slave)
    os.close(master)


main()
