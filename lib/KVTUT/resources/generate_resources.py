#!/usr/bin/env python3
"""Writes the tutorial browser's button pictures beside itself: five 17-pixel-high bitmaps (4 bits
per pixel, the standard 16 colours) in black bold lettering on light grey, which the buttons show
as their face and text colours. Each holds a small sign (three short bars, or an arrow) followed by
its word, drawn with the 5 x 7 letter shapes below, every stroke two pixels wide. Bitmaps are packed
DIBs (a BMP file without its 14-byte file header). Run it again after changing a picture; the
output is committed."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

STANDARD16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, SILVER = 0, 7
HEIGHT = 17
TEXT_TOP = 5

# The letters the buttons use, 5 x 7, "#" inked.
LETTERS = {
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "h": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "p": [".....", ".....", "####.", "#...#", "####.", "#....", "#...."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}
# A letter two pixels wide per stroke is six pixels wide; one more pixel separates letters.
LETTER_ADVANCE = 7


def packed_dib(width, height, bits, palette, rows):
    """rows[y][x] from the top, palette indices."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 2835, 2835, len(palette), 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    stride = (width * bits + 31) // 32 * 4
    data = b""
    for row in reversed(rows):  # bottom-up
        value, count, out = 0, 0, bytearray()
        for index in row:
            value = (value << bits) | index
            count += bits
            if count == 8:
                out.append(value)
                value, count = 0, 0
        if count:
            out.append(value << (8 - count))
        data += bytes(out) + b"\0" * (stride - len(out))
    return header + table + data


class Picture:
    def __init__(self, width):
        self.width = width
        self.rows = [[SILVER] * width for _ in range(HEIGHT)]

    def dot(self, x, y):
        if 0 <= x < self.width and 0 <= y < HEIGHT:
            self.rows[y][x] = BLACK

    def word(self, left, text):
        for i, letter in enumerate(text):
            for y, line in enumerate(LETTERS[letter]):
                for x, cell in enumerate(line):
                    if cell == "#":
                        self.dot(left + i * LETTER_ADVANCE + x, TEXT_TOP + y)
                        self.dot(left + i * LETTER_ADVANCE + x + 1, TEXT_TOP + y)
        return left + len(text) * LETTER_ADVANCE

    def bars(self, left):
        """Three short bars, two pixels thick, like lines of an index."""
        for top in (TEXT_TOP, TEXT_TOP + 3, TEXT_TOP + 6):
            for y in (top, top + 1):
                for x in range(left, left + 9):
                    self.dot(x, y)
        return left + 9

    def arrow(self, left, pointing_right):
        """An arrow 11 pixels long: a head of seven rows and a shaft three pixels thick."""
        middle = TEXT_TOP + 3
        for x in range(11):
            reach = x if not pointing_right else 10 - x
            if reach < 4:
                half = reach
            else:
                half = 1
            for y in range(middle - half, middle + half + 1):
                self.dot(left + x, y)
        return left + 11

    def dib(self):
        return packed_dib(self.width, HEIGHT, 4, STANDARD16, self.rows)


SIGN_LEFT = 5
SIGN_GAP = 6

BUTTONS = [
    ("KVTUT_ToolbarButtonBitmap_LessonIndexButton", 65, "bars", "Index"),
    ("KVTUT_ToolbarButtonBitmap_LastStepButton", 111, "left", "Last Step"),
    ("KVTUT_ToolbarButtonBitmap_NextStepButton_FirstPage", 115, "right", "First Step"),
    ("KVTUT_ToolbarButtonBitmap_NextStepButton_NextPage", 115, "right", "Next Step"),
    ("KVTUT_ToolbarButtonBitmap_NextStepButton_Done", 115, "bars", "Finish"),
]


def button(width, sign, text):
    picture = Picture(width)
    if sign == "bars":
        end = picture.bars(SIGN_LEFT)
    else:
        end = picture.arrow(SIGN_LEFT, sign == "right")
    right = picture.word(end + SIGN_GAP, text)
    assert right <= width, (text, right, width)
    return picture.dib()


def resources():
    for name, width, sign, text in BUTTONS:
        yield name + ".dib", button(width, sign, text)


def main():
    manifest = ["# Resources of the tutorial browser, written by generate_resources.py."]
    for file_name, data in resources():
        with open(os.path.join(HERE, file_name), "wb") as out:
            out.write(data)
        name, _ = os.path.splitext(file_name)
        manifest.append("%s BITMAP %s" % (name, file_name))
    with open(os.path.join(HERE, "resources.manifest"), "w") as out:
        out.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
