#!/usr/bin/env python3
"""Writes the 16 x 16 pictures that stand for each grid-file section in lists and trees, as packed
DIBs (a BMP file without its 14-byte file header, the form a BITMAP resource holds), and the
manifest that names them. Each tag is spelled in a 3 x 5 pixel font on a tile whose colour tells
the kind of section: file description, attribute, geographic feature or grid data. The section of
an unknown tag shows a question mark. Run it from anywhere; it writes beside itself."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))

from resource_pictures import BLACK, GREEN, GREY, MAROON, NAVY, TEAL, WHITE, YELLOW, standard16_dib  # noqa: E402

SIZE = 16

# Tile colour and letter colour of each kind of section.
DESCRIPTION = (NAVY, WHITE)
ATTRIBUTE = (TEAL, WHITE)
FEATURE = (MAROON, WHITE)
GRID = (GREEN, WHITE)
WARNING = (YELLOW, BLACK)
UNKNOWN = (GREY, WHITE)

TAGS = {
    "TITL": DESCRIPTION, "ENDF": DESCRIPTION, "SORC": DESCRIPTION, "PROG": DESCRIPTION,
    "PERS": DESCRIPTION, "DATE": DESCRIPTION, "TIME": DESCRIPTION, "MTRC": DESCRIPTION,
    "CART": DESCRIPTION, "UTMC": DESCRIPTION, "DESS": DESCRIPTION, "DESL": DESCRIPTION,
    "BKMP": DESCRIPTION, "WARN": WARNING,
    "ATRC": ATTRIBUTE, "ATRF": ATTRIBUTE, "ATRI": ATTRIBUTE, "ATRS": ATTRIBUTE, "ATRT": ATTRIBUTE,
    "LINS": FEATURE, "LINM": FEATURE, "LINC": FEATURE, "ARES": FEATURE, "AREM": FEATURE,
    "PNTS": FEATURE, "PNTM": FEATURE, "DAPY": FEATURE, "ZCRD": FEATURE, "HEAD": FEATURE,
    "GRID": GRID, "SUBG": GRID, "DPAL": GRID, "GTSH": GRID,
}

# 3 x 5 letters, top row first.
FONT = {
    "A": ["###", "#.#", "###", "#.#", "#.#"],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": ["###", "#..", "#..", "#..", "###"],
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"],
    "F": ["###", "#..", "##.", "#..", "#.."],
    "G": ["###", "#..", "#.#", "#.#", "###"],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "L": ["#..", "#..", "#..", "#..", "###"],
    "M": ["#.#", "###", "###", "#.#", "#.#"],
    "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "O": ["###", "#.#", "#.#", "#.#", "###"],
    "P": ["###", "#.#", "###", "#..", "#.."],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "S": ["###", "#..", "###", "..#", "###"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "W": ["#.#", "#.#", "###", "###", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."],
    "Z": ["###", "..#", ".#.", "#..", "###"],
}

QUESTION_MARK = [
    "................",
    "................",
    "................",
    "......####......",
    ".....##..##.....",
    ".........##.....",
    "........##......",
    ".......##.......",
    ".......##.......",
    "................",
    ".......##.......",
    ".......##.......",
    "................",
    "................",
    "................",
    "................",
]


def tile(colours):
    """A rounded tile of the kind's colour with a black edge, on white."""
    fill, _ = colours
    rows = [[WHITE] * SIZE for _ in range(SIZE)]
    top, bottom = 2, SIZE - 3
    for y in range(top, bottom + 1):
        for x in range(SIZE):
            corner = y in (top, bottom) and x in (0, SIZE - 1)
            if corner:
                continue
            edge = y in (top, bottom) or x in (0, SIZE - 1)
            rows[y][x] = BLACK if edge else fill
    return rows


def tag_picture(tag, colours):
    rows = tile(colours)
    _, ink = colours
    # Four letters of three pixels with a pixel between them: x 0 to 14, centred on the tile.
    for i, letter in enumerate(tag):
        glyph = FONT[letter]
        for dy, line in enumerate(glyph):
            for dx, mark in enumerate(line):
                if mark == "#":
                    rows[5 + dy][i * 4 + dx] = ink
    return rows


def unknown_picture():
    rows = tile(UNKNOWN)
    _, ink = UNKNOWN
    for y, line in enumerate(QUESTION_MARK):
        for x, mark in enumerate(line):
            if mark == "#":
                rows[y][x] = ink
    return rows


def main():
    pictures = [(tag, tag_picture(tag, colours)) for tag, colours in sorted(TAGS.items())]
    pictures.append(("Unrecognized", unknown_picture()))
    manifest = ["# Bitmap resources of the grid file library, made by generate_section_bitmaps.py (packed DIBs)."]
    for name, rows in pictures:
        base = "SRBGF_Section_" + name + "_Bitmap"
        with open(os.path.join(HERE, base + ".dib"), "wb") as out:
            out.write(standard16_dib(rows))
        manifest.append("%s BITMAP %s.dib" % (base.upper(), base))
    with open(os.path.join(HERE, "resources.manifest"), "w", newline="\n") as out:
        out.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
