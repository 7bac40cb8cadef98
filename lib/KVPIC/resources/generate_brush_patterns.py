#!/usr/bin/env python3
"""Writes the picture library's bitmap resources as packed DIBs (a BMP file without its 14-byte
file header, the form a BITMAP resource holds): the 18 library brush patterns, each in the size and
depth the brush table gives it (the 4-bit ones run-length encoded), and the pattern drawn in place
of one that cannot be made. Each pattern tiles seamlessly: everything drawn wraps around the edges.
Run it from anywhere; it writes beside itself."""

import math
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = (255, 255, 255)
BI_RGB, BI_RLE4 = 0, 2


class Canvas:
    """A wrapping RGB raster, rows from the top."""

    def __init__(self, width, height, background=WHITE):
        self.width, self.height = width, height
        self.rows = [[background] * width for _ in range(height)]

    def put(self, x, y, color):
        self.rows[int(y) % self.height][int(x) % self.width] = color

    def disc(self, cx, cy, r, color):
        for dy in range(-int(r) - 1, int(r) + 2):
            for dx in range(-int(r) - 1, int(r) + 2):
                if dx * dx + dy * dy <= r * r:
                    self.put(cx + dx, cy + dy, color)

    def line(self, x0, y0, x1, y1, color, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            if width <= 1:
                self.put(round(x), round(y), color)
            else:
                self.disc(round(x), round(y), width / 2, color)

    def triangle(self, cx, top, half, height, color):
        for dy in range(height):
            w = half * dy / max(1, height - 1)
            for dx in range(-int(w), int(w) + 1):
                self.put(cx + dx, top + dy, color)


def header(width, height, bits, compression, image_size, palette_length):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, image_size, 2835, 2835,
                       palette_length, 0)


def dib_24(canvas):
    stride = (canvas.width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(canvas.rows):  # bottom-up
        line = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)
        data += line + b"\0" * (stride - len(line))
    return header(canvas.width, canvas.height, 24, BI_RGB, len(data), 0) + bytes(data)


def palette_of(canvas, limit):
    """The colours used, padded with black to the whole palette: readers of packed DIBs place the
    pixels after a palette of every entry the depth allows."""
    colors = sorted({c for row in canvas.rows for c in row})
    if len(colors) > limit:
        raise ValueError("%d colours do not fit a palette of %d" % (len(colors), limit))
    return colors + [(0, 0, 0)] * (limit - len(colors))


def dib_8(canvas):
    palette = palette_of(canvas, 256)
    index = {c: i for i, c in enumerate(palette)}
    stride = (canvas.width + 3) // 4 * 4
    data = bytearray()
    for row in reversed(canvas.rows):
        line = bytes(index[c] for c in row)
        data += line + b"\0" * (stride - len(line))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return header(canvas.width, canvas.height, 8, BI_RGB, len(data), 0) + table + bytes(data)


def dib_4_rle(canvas):
    """Runs of one colour, at most 255 pixels each; every row ends with an end-of-line escape and the
    bitmap with the end-of-bitmap escape."""
    palette = palette_of(canvas, 16)
    index = {c: i for i, c in enumerate(palette)}
    data = bytearray()
    for row in reversed(canvas.rows):
        x = 0
        while x < canvas.width:
            c = index[row[x]]
            n = 1
            while x + n < canvas.width and n < 255 and index[row[x + n]] == c:
                n += 1
            data += bytes((n, (c << 4) | c))
            x += n
        data += b"\0\0"
    data[-2:] = b"\0\1"
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return header(canvas.width, canvas.height, 4, BI_RLE4, len(data), 0) + table + bytes(data)


# The patterns. Colours are kept few where the depth asks for a palette.

def mine(w, h):
    c = Canvas(w, h)
    ink = (60, 40, 20)
    for (ox, oy) in ((10, 10), (30, 30)):
        c.line(ox - 6, oy + 6, ox + 6, oy - 6, ink, 2)
        c.line(ox - 6, oy - 6, ox + 6, oy + 6, ink, 2)
        c.line(ox - 8, oy - 4, ox - 4, oy - 8, ink, 2)
        c.line(ox + 4, oy - 8, ox + 8, oy - 4, ink, 2)
    return c


def cemetery(w, h, filled):
    c = Canvas(w, h)
    ink = (0, 0, 0)
    for (ox, oy) in ((10, 8), (30, 28)):
        if filled:
            for dy in range(-6, 8):
                for dx in range(-4, 5):
                    if dy > -3 or dx * dx + (dy + 3) ** 2 <= 16:
                        c.put(ox + dx, oy + dy, (90, 90, 90))
        c.line(ox, oy - 6, ox, oy + 7, ink, 1)
        c.line(ox - 3, oy - 2, ox + 3, oy - 2, ink, 1)
    return c


def forest(w, h, style):
    c = Canvas(w, h)
    green, trunk = (20, 110, 30), (90, 60, 20)
    rng = random.Random(style)
    spots = {1: [(w / 2, h / 4)], 2: [(10, 10), (30, 30)], 3: [(12, 10), (44, 18), (26, 34)]}[style]
    for (ox, oy) in spots:
        if style == 2:
            c.disc(ox, oy, 6, green)
            c.line(ox, oy + 6, ox, oy + 9, trunk, 1)
        else:
            c.triangle(ox, oy - 6, 6 + rng.randint(0, 1), 12, green)
            c.line(ox, oy + 6, ox, oy + 9, trunk, 2)
    return c


def grassland(w, h):
    c = Canvas(w, h)
    ink = (40, 120, 40)
    for (ox, oy) in ((9, 6), (28, 15)):
        for dx in (-3, 0, 3):
            c.line(ox, oy + 3, ox + dx, oy - 3, ink, 1)
    return c


def wetlands(w, h, tufts, seed):
    c = Canvas(w, h)
    water, reed = (40, 90, 200), (30, 110, 40)
    rng = random.Random(seed)
    for i in range(tufts):
        ox, oy = rng.randrange(w), rng.randrange(h)
        c.line(ox - 5, oy + 4, ox + 5, oy + 4, water, 1)
        for dx in (-3, 0, 3):
            c.line(ox, oy + 3, ox + dx, oy - 3, reed, 1)
    return c


def gravel(w, h, stones, largest, seed, shades):
    c = Canvas(w, h)
    rng = random.Random(seed)
    for i in range(stones):
        c.disc(rng.randrange(w), rng.randrange(h), rng.uniform(1, largest), shades[i % len(shades)])
    return c


def sand(w, h):
    c = Canvas(w, h, (240, 225, 170))
    rng = random.Random(12)
    for i in range(900):
        c.put(rng.randrange(w), rng.randrange(h), (170, 140, 80))
    return c


def earth(w, h):
    c = Canvas(w, h, (170, 120, 70))
    rng = random.Random(13)
    for i in range(140):
        c.disc(rng.randrange(w), rng.randrange(h), rng.uniform(3, 12), ((140, 95, 50), (120, 80, 40))[i % 2])
    return c


def alluvial(w, h):
    c = Canvas(w, h, (220, 205, 160))
    shades = ((190, 170, 120), (160, 140, 100), (130, 115, 85))
    for band in range(12):
        y0 = band * h / 12
        for x in range(w):
            y = y0 + 6 * math.sin(2 * math.pi * x / w * 2 + band)
            for t in range(5):
                c.put(x, y + t, shades[band % 3])
    return c


def water(w, h):
    c = Canvas(w, h)
    blue = (30, 80, 200)
    for x in range(w):
        y = 8 + 3 * math.sin(2 * math.pi * x / w)
        c.put(x, round(y), blue)
        c.put(x, round(y) + 1, blue)
    return c


def clouds(w, h):
    c = Canvas(w, h)
    rng = random.Random(16)
    blobs = [(rng.randrange(w), rng.randrange(h), rng.uniform(15, 40)) for _ in range(14)]
    for y in range(h):
        for x in range(w):
            v = 0.0
            for (bx, by, r) in blobs:
                dx = min(abs(x - bx), w - abs(x - bx))
                dy = min(abs(y - by), h - abs(y - by))
                v += math.exp(-(dx * dx + dy * dy) / (2 * r * r))
            g = 255 - int(min(1.0, v) * 100)
            c.rows[y][x] = (g, g, min(255, g + 20))
    return c


def fire(w, h):
    c = Canvas(w, h)
    for (ox, oy) in ((10, 12), (30, 32)):
        c.triangle(ox, oy - 8, 5, 14, (230, 60, 10))
        c.triangle(ox, oy - 3, 2, 8, (250, 200, 30))
    return c


def error_mode(w, h):
    """Yellow with a red cross and frame: a pattern no map uses."""
    c = Canvas(w, h, (255, 240, 0))
    red = (220, 0, 0)
    c.line(0, 0, w - 1, h - 1, red, 3)
    c.line(0, h - 1, w - 1, 0, red, 3)
    for i in range(w):
        c.put(i, 0, red)
        c.put(i, h - 1, red)
        c.put(0, i, red)
        c.put(w - 1, i, red)
    return c


GREYS = ((90, 90, 90), (130, 130, 130), (170, 170, 170), (60, 60, 60))

# Resource name, size, depth, drawing.
PATTERNS = [
    ("KVPIC_BrushPattern_Mine", 40, 40, 24, lambda w, h: mine(w, h)),
    ("KVPIC_BrushPattern_Cemetery", 40, 40, 24, lambda w, h: cemetery(w, h, False)),
    ("KVPIC_BrushPattern_Cemetery2", 40, 40, 24, lambda w, h: cemetery(w, h, True)),
    ("KVPIC_BrushPattern_Forest", 27, 32, 24, lambda w, h: forest(w, h, 1)),
    ("KVPIC_BrushPattern_Forest2", 40, 40, 8, lambda w, h: forest(w, h, 2)),
    ("KVPIC_BrushPattern_Forest3", 64, 47, 24, lambda w, h: forest(w, h, 3)),
    ("KVPIC_BrushPattern_Grassland", 37, 20, 8, lambda w, h: grassland(w, h)),
    ("KVPIC_BrushPattern_Wetlands", 125, 125, 24, lambda w, h: wetlands(w, h, 14, 7)),
    ("KVPIC_BrushPattern_Marsh", 67, 39, 8, lambda w, h: wetlands(w, h, 4, 8)),
    ("KVPIC_BrushPattern_Gravel", 72, 72, 8, lambda w, h: gravel(w, h, 60, 3, 9, GREYS)),
    ("KVPIC_BrushPattern_Gravel2", 128, 128, 8, lambda w, h: gravel(w, h, 150, 4, 10, GREYS)),
    ("KVPIC_BrushPattern_Gravel3", 256, 256, 4, lambda w, h: gravel(w, h, 260, 7, 11, GREYS)),
    ("KVPIC_BrushPattern_Sand", 125, 125, 24, lambda w, h: sand(w, h)),
    ("KVPIC_BrushPattern_Earth", 300, 300, 4, lambda w, h: earth(w, h)),
    ("KVPIC_BrushPattern_Alluvial", 500, 334, 4, lambda w, h: alluvial(w, h)),
    ("KVPIC_BrushPattern_Water", 50, 17, 24, lambda w, h: water(w, h)),
    ("KVPIC_BrushPattern_Clouds", 256, 256, 8, lambda w, h: clouds(w, h)),
    ("KVPIC_BrushPattern_Fire", 40, 40, 24, lambda w, h: fire(w, h)),
    ("KVPIC_ErrorModeBrushPatternImageBitmap", 38, 38, 24, lambda w, h: error_mode(w, h)),
]

ENCODERS = {24: dib_24, 8: dib_8, 4: dib_4_rle}


def main():
    lines = ["# Bitmap resources of the picture library, made by generate_brush_patterns.py (packed DIBs)."]
    for name, w, h, bits, draw in PATTERNS:
        with open(os.path.join(HERE, name + ".dib"), "wb") as f:
            f.write(ENCODERS[bits](draw(w, h)))
        lines.append("%s BITMAP %s.dib" % (name, name))
    # The folder's other resources, made by generate_symbol_bitmaps.py and generate_library_symbols.py;
    # the manifest lists every resource of the folder in one place.
    lines.append("KVPIC_ErrorModeSymbolBitmap BITMAP KVPIC_ErrorModeSymbolBitmap.dib")
    lines.append("KVPIC_LibrarySymbolsCompiledResources RCDATA KVPIC_LibrarySymbolsCompiledResources.bin")
    with open(os.path.join(HERE, "resources.manifest"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
