#!/usr/bin/env python3
"""Writes the library's bitmap resources as packed DIBs (a BMP file without its 14-byte file
header, the form a BITMAP resource holds): the fine checkerboard used to speckle bitmaps and the
two pictures that drag cursors show. Run it from anywhere; it writes beside itself."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))

from resource_pictures import BLACK, MAGENTA, MONOCHROME, SILVER, STANDARD16, WHITE, packed_dib, write_files  # noqa: E402


def outlined(inside, size):
    """Classifies each pixel of a shape: 'fill' inside, 'edge' just outside it, None elsewhere."""
    grid = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if inside(x, y):
                grid[y][x] = "fill"
            elif any(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                grid[y][x] = "edge"
    return grid


def checkerboard():
    rows = [[(x + y) % 2 for x in range(8)] for y in range(8)]  # top-left black
    return packed_dib(8, 8, 1, MONOCHROME, rows)


def hand():
    size = 24

    def inside(x, y):
        if not (0 <= x < size and 0 <= y < size):
            return False
        if 6 <= x <= 17 and 11 <= y <= 20:  # palm
            return True
        if 7 <= y <= 10 and 6 <= x <= 17:
            return (x - 6) % 3 != 2  # the bases of the four fingers
        for left, top in ((6, 4), (9, 2), (12, 3), (15, 5)):  # fingers
            if left <= x <= left + 1 and top <= y <= 10:
                return True
        return 18 <= x <= 20 and 12 <= y <= 16 and (x - 18) <= (y - 12)  # thumb

    grid = outlined(inside, size)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            kind = grid[y][x]
            if kind == "fill":
                row.append(SILVER if not inside(x + 1, y) or not inside(x, y + 1) else WHITE)
            elif kind == "edge":
                row.append(BLACK)
            else:
                row.append(MAGENTA)
        rows.append(row)
    return packed_dib(size, size, 4, STANDARD16, rows)


def no_entry():
    size = 24
    centre = (size - 1) / 2

    def inside(x, y):
        if not (0 <= x < size and 0 <= y < size):
            return False
        r = math.hypot(x - centre, y - centre)
        ring = 7.0 <= r <= 10.0
        bar = r < 7.0 and abs((x - centre) - (y - centre)) <= 1.5  # upper left to lower right
        return ring or bar

    grid = outlined(inside, size)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            kind = grid[y][x]
            if kind == "fill":
                row.append((255, 255, 255))
            elif kind == "edge":
                row.append((0, 0, 0))
            elif any(grid[y + dy][x + dx] == "edge" for dx, dy in ((1, 1), (-1, -1), (1, -1), (-1, 1))
                     if 0 <= x + dx < size and 0 <= y + dy < size):
                row.append((128, 128, 128))
            else:
                row.append((255, 0, 255))
        rows.append(row)
    return packed_dib(size, size, 24, [], rows)


def main():
    write_files(HERE, (("KVR_FineCheckerboardBitmap.dib", checkerboard()),
                       ("KVR_DragCanDropBitmap.dib", hand()),
                       ("KVR_DragNoDropBitmap.dib", no_entry())))


if __name__ == "__main__":
    main()
