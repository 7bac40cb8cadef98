#!/usr/bin/env python3
"""Writes the point symbols' bitmap resource: the error-mode symbol drawn in place of any symbol that
cannot be made, 22 x 22 pixels, 24-bit, as a packed DIB (a BMP file without its 14-byte file header):
a white square in a red frame with a red diagonal cross. Its line in resources.manifest is written
by generate_brush_patterns.py. Run it from anywhere; it writes beside itself."""

import os

from generate_brush_patterns import Canvas, dib_24

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "KVPIC_ErrorModeSymbolBitmap"
SIZE = 22
RED = (220, 0, 0)


def error_mode_symbol():
    c = Canvas(SIZE, SIZE)
    for i in range(SIZE):
        for edge in (0, 1, SIZE - 2, SIZE - 1):
            c.put(i, edge, RED)
            c.put(edge, i, RED)
    for i in range(4, SIZE - 4):
        for d in (0, 1):
            c.put(i, min(SIZE - 1, i + d), RED)
            c.put(SIZE - 1 - i, min(SIZE - 1, i + d), RED)
    return c


def main():
    with open(os.path.join(HERE, NAME + ".dib"), "wb") as f:
        f.write(dib_24(error_mode_symbol()))


if __name__ == "__main__":
    main()
