#!/usr/bin/env python3
"""Writes the document engine's error image, shown in place of images that cannot be read: a
14 x 16 BMP file with 4 bits per pixel and the standard 16-colour palette, a torn page with a red
cross. Run it from anywhere; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The standard 16-colour palette, as (red, green, blue).
STANDARD16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GREY, RED, WHITE = 0, 8, 9, 15
WIDTH, HEIGHT = 14, 16


def picture():
    """Rows from the top: a white page with a black outline and a folded top-right corner,
    crossed out in red."""
    fold = 4
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            corner = x - (WIDTH - 1 - fold) - y  # > 0 beyond the fold's edge
            if y < fold and corner > 0:
                row.append(WHITE)
            elif y < fold and corner == 0:
                row.append(BLACK)
            elif x == 0 or y == 0 or x == WIDTH - 1 or y == HEIGHT - 1:
                row.append(BLACK)
            elif y == fold and x >= WIDTH - 1 - fold or x == WIDTH - 1 - fold and y <= fold:
                row.append(GREY)  # the folded flap
            elif 5 <= y <= 13 and (x - 2 - (y - 5) in (0, 1) or 11 - x - (y - 5) in (0, 1)):
                row.append(RED)
            else:
                row.append(WHITE)
        rows.append(row)
    return rows


def bmp(rows):
    stride = (WIDTH * 4 + 31) // 32 * 4
    data = b""
    for row in reversed(rows):  # bottom-up
        packed = bytes((row[i] << 4) | (row[i + 1] if i + 1 < WIDTH else 0) for i in range(0, WIDTH, 2))
        data += packed + b"\0" * (stride - len(packed))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in STANDARD16)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return header + info + table + data


if __name__ == "__main__":
    content = bmp(picture())
    assert len(content) == 246
    with open(os.path.join(HERE, "KVFO_DefaultErrorImage.bmp"), "wb") as f:
        f.write(content)
