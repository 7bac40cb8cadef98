#!/usr/bin/env python3
"""Writes the tutorial browser's button pictures beside itself: five 17-pixel-high bitmaps (4 bits
per pixel, the standard 16 colours) in black bold lettering on light grey, which the buttons show
as their face and text colours. Each holds a small sign (three short bars, or an arrow) followed by
its word, drawn with the 5 x 7 letter shapes below, every stroke two pixels wide. Bitmaps are packed
DIBs (a BMP file without its 14-byte file header). Run it again after changing a picture; the
output is committed."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))

import resource_pictures  # noqa: E402
from resource_pictures import BLACK  # noqa: E402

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


class Picture(resource_pictures.Picture):
    def __init__(self, width):
        super().__init__(width, HEIGHT)

    def word(self, left, text):
        for i, letter in enumerate(text):
            for y, line in enumerate(LETTERS[letter]):
                for x, cell in enumerate(line):
                    if cell == "#":
                        self.dot(left + i * LETTER_ADVANCE + x, TEXT_TOP + y, BLACK)
                        self.dot(left + i * LETTER_ADVANCE + x + 1, TEXT_TOP + y, BLACK)
        return left + len(text) * LETTER_ADVANCE

    def bars(self, left):
        """Three short bars, two pixels thick, like lines of an index."""
        for top in (TEXT_TOP, TEXT_TOP + 3, TEXT_TOP + 6):
            for y in (top, top + 1):
                for x in range(left, left + 9):
                    self.dot(x, y, BLACK)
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
                self.dot(left + x, y, BLACK)
        return left + 11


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
    resource_pictures.write_resources(HERE, "the tutorial browser", "generate_resources.py", resources())


if __name__ == "__main__":
    main()
