#!/usr/bin/env python3
"""Draws the tray icons: a slanted pen stroke over a short line, blue (keymap on) and red
(keymap off), 16 x 16 pixels, 32-bit colour with alpha. Writes shell/win32/keymap_on.ico and
keymap_off.ico. Run from the repository root: python3 tools/icons/make_icons.py"""
import math
import struct

SIZE = 16


def coverage(x, y):
    """How much of pixel (x, y) the drawing covers, 0 to 1, from 4 x 4 samples."""
    hits = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            # The pen: a thick stroke from the lower left to the upper right, with a nib.
            ax, ay, bx, by = 3.0, 12.0, 13.0, 2.0
            t = max(0.0, min(1.0, ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) /
                             ((bx - ax) ** 2 + (by - ay) ** 2)))
            dx, dy = px - (ax + t * (bx - ax)), py - (ay + t * (by - ay))
            width = 0.6 + 1.4 * t  # narrow at the nib
            pen = math.hypot(dx, dy) <= width
            # The line it writes on.
            line = 1.5 <= px <= 9.5 and 13.8 <= py <= 15.2
            hits += pen or line
    return hits / 16


def icon(rgb):
    pixels = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        for x in range(SIZE):
            alpha = round(255 * coverage(x, y))
            r, g, b = rgb
            pixels += bytes((b, g, r, alpha))
    mask = bytes(SIZE * 4)  # 1-bit AND mask, rows padded to 32 bits: all opaque, alpha rules
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(pixels) + len(mask),
                         0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32,
                                                           len(image), 6 + 16)
    return directory + image


for name, rgb in (("keymap_on", (0x1E, 0x5A, 0xD8)), ("keymap_off", (0xD8, 0x24, 0x24))):
    with open(f"shell/win32/{name}.ico", "wb") as out:
        out.write(icon(rgb))
