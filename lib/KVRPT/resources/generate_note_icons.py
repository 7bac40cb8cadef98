#!/usr/bin/env python3
"""Writes the eight note icons that report documents show beside notes, as BMP files: the note
icon 192 by 96 pixels, the others 128 by 128; success and tip in 24-bit colour, the rest in the
standard 16 colours. Each icon is a simple shape drawn from a few geometric tests. Run it from
anywhere; it writes beside itself."""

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
BLACK, MAROON, NAVY, SILVER, GREY, RED, YELLOW, BLUE, WHITE = 0, 1, 4, 7, 8, 9, 11, 12, 15


def bmp_file(width, height, bits, rows):
    """rows[y][x] from the top: palette indices for 4 bits, (r, g, b) for 24 bits."""
    palette = STANDARD16 if bits == 4 else []
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 2835, 2835, len(palette), 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    stride = (width * bits + 31) // 32 * 4
    data = b""
    for row in reversed(rows):  # bottom-up
        if bits == 24:
            line = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)
        else:
            line = bytes((row[x] << 4) | row[x + 1] for x in range(0, width, 2))
        data += line + b"\0" * (stride - len(line))
    offset = 14 + len(header) + len(table)
    return struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset) + header + table + data


def in_polygon(x, y, points):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def near_segment(x, y, a, b, half_width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= half_width


def exclamation(x, y, cx, top, bottom):
    return near_segment(x, y, (cx, top), (cx, bottom - 18), 6) or math.hypot(x - cx, y - bottom) <= 7


def draw(width, height, colour_at):
    return [[colour_at(x + 0.5, y + 0.5) for x in range(width)] for y in range(height)]


def note(x, y):
    # A sheet of paper with ruled lines and a folded corner, beside a pencil.
    if in_polygon(x, y, [(20, 8), (100, 8), (120, 28), (120, 88), (20, 88)]):
        if in_polygon(x, y, [(100, 8), (120, 28), (100, 28)]):
            return SILVER
        if 30 <= x <= 110 and int(y) in (38, 39, 52, 53, 66, 67, 80, 81):
            return NAVY
        return WHITE if x > 21 and y > 9 and x < 119 and y < 87 else BLACK
    if near_segment(x, y, (140, 84), (180, 14), 7):
        return YELLOW if not near_segment(x, y, (140, 84), (146, 73), 7) else BLACK
    return GREY if 0 < x - 0 and y > 92 else WHITE


def circle_icon(fill, mark):
    def colour(x, y):
        r = math.hypot(x - 64, y - 64)
        if r > 60:
            return WHITE
        if r > 56:
            return BLACK
        return WHITE if mark(x, y) else fill
    return colour


def triangle_icon(fill):
    points = [(64, 6), (124, 118), (4, 118)]
    inner = [(64, 18), (114, 112), (14, 112)]

    def colour(x, y):
        if not in_polygon(x, y, points):
            return WHITE
        if not in_polygon(x, y, inner):
            return BLACK
        return BLACK if exclamation(x, y, 64, 44, 98) else fill
    return colour


def octagon_icon(x, y):
    def octagon(r):
        return [(64 + r * math.cos(math.pi / 8 + k * math.pi / 4), 64 + r * math.sin(math.pi / 8 + k * math.pi / 4))
                for k in range(8)]
    if not in_polygon(x, y, octagon(62)):
        return WHITE
    if not in_polygon(x, y, octagon(56)):
        return BLACK
    return WHITE if near_segment(x, y, (30, 64), (98, 64), 9) else RED


def tip(x, y):
    # A light bulb with a soft yellow glow.
    r = math.hypot(x - 64, y - 52)
    if r <= 38:
        shade = int(255 - 90 * r / 38)
        return (255, 255, max(0, shade - 120)) if r > 34 else (255, 240, shade // 2 + 60)
    if 48 <= x <= 80 and 88 <= y <= 114:
        return (90, 90, 90) if int(y) % 8 < 5 else (170, 170, 170)
    glow = max(0.0, 1 - (r - 38) / 26)
    return (255, 255, int(255 - 140 * glow))


def success(x, y):
    # A green disc with a white tick.
    r = math.hypot(x - 64, y - 64)
    if r > 60:
        return (255, 255, 255)
    if near_segment(x, y, (34, 66), (56, 88), 8) or near_segment(x, y, (56, 88), (96, 40), 8):
        return (255, 255, 255)
    g = int(200 - 80 * r / 60)
    return (20, g, 40)


ICONS = [
    ("KVRPT_NoteIcon_Note.bmp", 192, 96, 4, note),
    ("KVRPT_NoteIcon_Tip.bmp", 128, 128, 24, tip),
    ("KVRPT_NoteIcon_Important.bmp", 128, 128, 4,
     circle_icon(BLUE, lambda x, y: exclamation(x, y, 64, 26, 98))),
    ("KVRPT_NoteIcon_Caution.bmp", 128, 128, 4, triangle_icon(YELLOW)),
    ("KVRPT_NoteIcon_Warning.bmp", 128, 128, 4, triangle_icon(RED)),
    ("KVRPT_NoteIcon_Danger.bmp", 128, 128, 4, octagon_icon),
    ("KVRPT_NoteIcon_Error.bmp", 128, 128, 4,
     circle_icon(RED, lambda x, y: near_segment(x, y, (38, 38), (90, 90), 8) or
                 near_segment(x, y, (90, 38), (38, 90), 8))),
    ("KVRPT_NoteIcon_Success.bmp", 128, 128, 24, success),
]


def main():
    for name, width, height, bits, colour_at in ICONS:
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(bmp_file(width, height, bits, draw(width, height, colour_at)))


if __name__ == "__main__":
    main()
