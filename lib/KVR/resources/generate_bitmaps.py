#!/usr/bin/env python3
"""Writes the library's bitmap resources as packed DIBs (a BMP file without its 14-byte file
header, the form a BITMAP resource holds): the fine checkerboard used to speckle bitmaps and the
two pictures that drag cursors show. Run it from anywhere; it writes beside itself."""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The standard 16-colour palette, as (red, green, blue).
STANDARD16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, SILVER, GREY, MAGENTA, WHITE = 0, 7, 8, 13, 15


def packed_dib(width, height, bits, palette, rows):
    """rows[y][x] from the top: palette indices for 1 and 4 bits, (r, g, b) for 24 bits."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 2835, 2835, len(palette), 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    stride = (width * bits + 31) // 32 * 4
    data = b""
    for row in reversed(rows):  # bottom-up
        if bits == 24:
            line = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)
        else:
            value, count, out = 0, 0, bytearray()
            for index in row:
                value = (value << bits) | index
                count += bits
                if count == 8:
                    out.append(value)
                    value, count = 0, 0
            if count:
                out.append(value << (8 - count))
            line = bytes(out)
        data += line + b"\0" * (stride - len(line))
    return header + table + data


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
    return packed_dib(8, 8, 1, [(0, 0, 0), (255, 255, 255)], rows)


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
    for name, data in (("KVR_FineCheckerboardBitmap.dib", checkerboard()),
                       ("KVR_DragCanDropBitmap.dib", hand()),
                       ("KVR_DragNoDropBitmap.dib", no_entry())):
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
