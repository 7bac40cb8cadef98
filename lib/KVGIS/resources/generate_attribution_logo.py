#!/usr/bin/env python3
"""Writes the map library's bitmap resource: the attribution logo that the web map tile layer's
development-mode preset names, 73 x 44 pixels, 24-bit, as a packed DIB (a BMP file without its
14-byte file header, the form a BITMAP resource holds). It is a picture of our own: a globe of
meridians and parallels on a white ground, with a map pin to its right. Run it from anywhere; it
writes beside itself, with resources.manifest."""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "KVGIS_ESRI_Logo"
WIDTH, HEIGHT = 73, 44
WHITE = (255, 255, 255)
OCEAN = (30, 110, 190)
GRID = (200, 225, 245)
PIN = (215, 60, 40)
BI_RGB = 0


def draw():
    """Rows from the top, each a list of (r, g, b)."""
    rows = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    cx, cy, r = 22.0, 22.0, 19.0
    for y in range(HEIGHT):
        for x in range(WIDTH):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d <= r:
                colour = OCEAN
                # Parallels every 30 degrees of latitude, meridians every 45 degrees of longitude,
                # as seen from above the equator.
                lat = math.degrees(math.asin(max(-1.0, min(1.0, -dy / r))))
                if abs((lat + 90) % 30 - 15) > 13.5:
                    colour = GRID
                half = math.sqrt(max(r * r - dy * dy, 1e-9))
                lon = math.degrees(math.asin(max(-1.0, min(1.0, dx / half))))
                if abs((lon + 90) % 45 - 22.5) > 20.5:
                    colour = GRID
                if d > r - 1.2:
                    colour = GRID
                rows[y][x] = colour
            # The pin: a disc on a point.
            px, py = x + 0.5 - 56.0, y + 0.5 - 15.0
            if math.hypot(px, py) <= 8.0 and math.hypot(px, py) > 3.0:
                rows[y][x] = PIN
            if 15.0 <= y + 0.5 <= 38.0 and abs(px) <= (38.0 - (y + 0.5)) * 8.0 / 23.0 and py > 5.0:
                rows[y][x] = PIN
    return rows


def dib_24(rows):
    stride = (WIDTH * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        line = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, BI_RGB, len(data), 2835, 2835, 0, 0)
    return header + bytes(data)


def main():
    with open(os.path.join(HERE, NAME + ".dib"), "wb") as f:
        f.write(dib_24(draw()))
    with open(os.path.join(HERE, "resources.manifest"), "w") as f:
        f.write("# Bitmap resources of the map library, made by generate_attribution_logo.py (packed DIBs).\n")
        f.write("%s BITMAP %s.dib\n" % (NAME, NAME))


if __name__ == "__main__":
    main()
