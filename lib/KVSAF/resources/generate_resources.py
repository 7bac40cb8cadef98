#!/usr/bin/env python3
"""Writes the screen-video player's pictures beside itself as packed DIBs (a BMP file without its
14-byte file header, 4 bits per pixel in the standard 16 colours): the recorded mouse pointer (an
arrow, light grey where transparent), the error frame shown for a video that cannot be played
(320 x 240), the symbol of the player's title bar and the five control-button pictures (black on
light grey, which the buttons show in their text and face colours)."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))

import resource_pictures  # noqa: E402
from resource_pictures import BLACK, GREY, RED, SILVER, WHITE, grid, standard16_dib  # noqa: E402


def box(rows, left, top, right, bottom, index):
    for y in range(top, bottom):
        for x in range(left, right):
            rows[y][x] = index


# --- the recorded pointer ---------------------------------------------------------------------------

# The classic arrow, 12 x 19: "#" outline, "." inside, blanks transparent.
ARROW = [
    "#           ",
    "##          ",
    "#.#         ",
    "#..#        ",
    "#...#       ",
    "#....#      ",
    "#.....#     ",
    "#......#    ",
    "#.......#   ",
    "#........#  ",
    "#.........# ",
    "#......#####",
    "#...#..#    ",
    "#..# #..#   ",
    "#.#  #..#   ",
    "##    #..#  ",
    "#     #..#  ",
    "       #..# ",
    "       ###  ",
]


def pointer():
    colours = {"#": BLACK, ".": WHITE, " ": SILVER}
    return standard16_dib([[colours[c] for c in line] for line in ARROW])


# --- the error frame --------------------------------------------------------------------------------

def error_frame():
    width, height = 320, 240
    rows = grid(width, height, GREY)
    # A frame of film: a white border with sprocket holes above and below.
    box(rows, 16, 16, width - 16, 20, WHITE)
    box(rows, 16, height - 20, width - 16, height - 16, WHITE)
    box(rows, 16, 16, 20, height - 16, WHITE)
    box(rows, width - 20, 16, width - 16, height - 16, WHITE)
    for x in range(28, width - 28, 24):
        box(rows, x, 24, x + 10, 32, BLACK)
        box(rows, x, height - 32, x + 10, height - 24, BLACK)
    # A red disc with a white bar across: the sign that nothing can be shown.
    cx, cy, radius = width / 2, height / 2, 64
    for y in range(height):
        for x in range(width):
            if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius:
                rows[y][x] = RED
    box(rows, int(cx) - 44, int(cy) - 10, int(cx) + 44, int(cy) + 10, WHITE)
    return standard16_dib(rows)


# --- title-bar symbol and control buttons -----------------------------------------------------------

SIZE = 16


def symbol():
    """A strip of film."""
    rows = grid(SIZE, SIZE, SILVER)
    box(rows, 1, 3, 15, 13, BLACK)
    for x in range(2, 14, 3):
        box(rows, x, 4, x + 2, 5, WHITE)
        box(rows, x, 11, x + 2, 12, WHITE)
    box(rows, 3, 6, 13, 10, GREY)
    return standard16_dib(rows)


def triangle(rows, tip_x, base_x, centre_y, half_height):
    """A filled triangle with its base at base_x and its tip at tip_x."""
    step = 1 if tip_x > base_x else -1
    length = abs(tip_x - base_x)
    for i in range(length + 1):
        x = base_x + i * step
        half = round(half_height * (length - i) / length)
        for y in range(centre_y - half, centre_y + half + 1):
            rows[y][x] = BLACK


def button(draw):
    rows = grid(SIZE, SIZE, SILVER)
    draw(rows)
    return standard16_dib(rows)


def rewind(rows):
    box(rows, 3, 3, 5, 13, BLACK)
    triangle(rows, 5, 12, 7, 5)


def fast_backward(rows):
    triangle(rows, 1, 7, 7, 5)
    triangle(rows, 8, 14, 7, 5)


def play(rows):
    triangle(rows, 12, 4, 7, 6)


def pause(rows):
    box(rows, 4, 3, 7, 13, BLACK)
    box(rows, 9, 3, 12, 13, BLACK)


def fast_forward(rows):
    triangle(rows, 7, 1, 7, 5)
    triangle(rows, 14, 8, 7, 5)


def resources():
    yield "KVSAF_FrameMouseCursorBitmap.dib", pointer()
    yield "KVSAF_VideoErrorFrameImageBitmap.dib", error_frame()
    yield "KVSAF_VideoSymbolBitmap.dib", symbol()
    yield "KVSAF_VideoControlButtonBitmap_Rewind.dib", button(rewind)
    yield "KVSAF_VideoControlButtonBitmap_FastBackward.dib", button(fast_backward)
    yield "KVSAF_VideoControlButtonBitmap_Play.dib", button(play)
    yield "KVSAF_VideoControlButtonBitmap_Pause.dib", button(pause)
    yield "KVSAF_VideoControlButtonBitmap_FastForward.dib", button(fast_forward)


def main():
    resource_pictures.write_resources(HERE, "the screen-video player", "generate_resources.py", resources())


if __name__ == "__main__":
    main()
