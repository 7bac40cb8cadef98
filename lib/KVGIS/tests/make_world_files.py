#!/usr/bin/env python3
"""Writes the world-file fixtures of the raster layer tests into data/:

  quadrants.png + quadrants.pgw  16 x 8 pixels of 100 m in UTM metres, upper-left corner at
                                 (500000, 5001000); its quarters are red (upper left), green (upper
                                 right), blue (lower left) and yellow (lower right).
  strip.tif + strip.tfw          12 x 6 pixels of 25 m by 50 m, upper-left corner at
                                 (430000.5, 4999700.25); column i has red 20 i, row j from the top
                                 green 40 j, blue 128 (an uncompressed RGB baseline TIFF).

Both world files give the pixel centre of the upper-left pixel and a negative fourth number, the
form every reader agrees on. Run it in this folder (or with the output folder as argument) to make
the files again; the output is the same byte for byte."""

import os
import struct
import sys
import zlib

QUARTER_COLOURS = {(0, 0): (255, 0, 0), (1, 0): (0, 255, 0), (0, 1): (0, 0, 255), (1, 1): (255, 255, 0)}


def quadrant_rows(width, height):
    rows = []
    for j in range(height):  # j from the top
        row = []
        for i in range(width):
            row.append(QUARTER_COLOURS[(2 * i // width, 2 * j // height)])
        rows.append(row)
    return rows


def strip_rows(width, height):
    return [[(20 * i, 40 * j, 128) for i in range(width)] for j in range(height)]


def png_bytes(rows):
    height, width = len(rows), len(rows[0])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def tiff_bytes(rows):
    height, width = len(rows), len(rows[0])
    pixels = b"".join(bytes(c for pixel in row for c in pixel) for row in rows)
    bits_offset = 8 + len(pixels)
    entries = [
        (256, 3, 1, width), (257, 3, 1, height), (258, 3, 3, bits_offset), (259, 3, 1, 1), (262, 3, 1, 2),
        (273, 4, 1, 8), (277, 3, 1, 3), (278, 3, 1, height), (279, 4, 1, len(pixels)), (284, 3, 1, 1),
    ]
    ifd_offset = bits_offset + 6
    out = b"II" + struct.pack("<HI", 42, ifd_offset) + pixels + struct.pack("<HHH", 8, 8, 8)
    out += struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        packed = struct.pack("<H", value) + b"\0\0" if kind == 3 and count == 1 else struct.pack("<I", value)
        out += struct.pack("<HHI", tag, kind, count) + packed
    return out + struct.pack("<I", 0)


def world_file(a, e, upper_left_x, upper_left_y):
    # The centre of the upper-left pixel; e is negative.
    numbers = [a, 0.0, 0.0, e, upper_left_x + a / 2, upper_left_y + e / 2]
    return "".join(repr(n) + "\r\n" for n in numbers).encode()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
    os.makedirs(out, exist_ok=True)
    files = {
        "quadrants.png": png_bytes(quadrant_rows(16, 8)),
        "quadrants.pgw": world_file(100.0, -100.0, 500000.0, 5001000.0),
        "strip.tif": tiff_bytes(strip_rows(12, 6)),
        "strip.tfw": world_file(25.0, -50.0, 430000.5, 4999700.25),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
