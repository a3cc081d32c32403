#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Pixel questions of the screen end-to-end tests, on binary PPM files (P6, as
# `convert FILE ppm:-` writes them):
#   probe.py size FILE               WIDTH HEIGHT
#   probe.py max FILE X Y W H        the brightest channel value in the region
#   probe.py mean FILE X Y W H       the mean channel value in the region
#   probe.py green FILE              X Y COUNT: the cursor's centre, its green pixels
import sys


def read_ppm(name):
    with open(name, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            while data[pos : pos + 1] != b"\n":
                pos += 1
            continue
        start = pos
        while not data[pos : pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("probe.py: not an 8-bit P6 file: " + name)
    return int(fields[1]), int(fields[2]), data[pos + 1 :]


def region(pixels, w, x, y, rw, rh):
    for yy in range(y, y + rh):
        row = pixels[3 * (yy * w + x) : 3 * (yy * w + x + rw)]
        yield row


def main():
    cmd, name = sys.argv[1], sys.argv[2]
    w, h, px = read_ppm(name)
    if cmd == "size":
        print(w, h)
    elif cmd in ("max", "mean"):
        x, y, rw, rh = (int(v) for v in sys.argv[3:7])
        rows = list(region(px, w, x, y, rw, rh))
        if cmd == "max":
            print(max(max(r) for r in rows))
        else:
            print(sum(sum(r) for r in rows) // (3 * rw * rh))
    elif cmd == "green":
        # The cursor's cross is the densest green: the centre of the 9 x 9
        # window holding the most green pixels (its ring is thinner).
        green = set()
        for i, (r, g, b) in enumerate(zip(px[0::3], px[1::3], px[2::3])):
            if g > 200 and g > r + 100 and g > b + 60:
                green.add((i % w, i // w))
        best, bx, by = -1, -1, -1
        for x, y in sorted(green):
            c = sum((x + dx, y + dy) in green for dx in range(-4, 5) for dy in range(-4, 5))
            if c > best:
                best, bx, by = c, x, y
        print(bx, by, len(green))
    else:
        sys.exit("probe.py: unknown command " + cmd)


main()
