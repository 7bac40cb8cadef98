#!/usr/bin/env python3
"""Writes the form editor's resources beside itself: the three 16 x 16 cell pictures of the cell
tree (a text cell, an organizer tiling horizontally, one tiling vertically), the toolbar buttons
that add those cells (the same pictures with a green plus sign), the buttons that move a cell one
level in and out, and the sample view's zoom and paper buttons. All are 4 bits per pixel in the
standard 16 colours, light grey where transparent, stored as packed DIBs (a BMP file without its
14-byte file header). Run it again after changing a picture; the output is committed."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))

import resource_pictures  # noqa: E402
from resource_pictures import BLACK, BLUE, GREEN, GREY, NAVY, SILVER, WHITE  # noqa: E402

SIZE = 16


class Picture(resource_pictures.Picture):
    def __init__(self):
        super().__init__(SIZE, SIZE)

    def plus(self):
        """A green plus sign in the lower right corner, on a white ground."""
        self.box(8, 8, 15, 15, WHITE)
        self.box(11, 9, 12, 14, GREEN)
        self.box(9, 11, 14, 12, GREEN)


def text_cell():
    p = Picture()
    p.sheet(1, 2, 14, 13)
    for y in (5, 8, 11):
        p.box(3, y, 12 if y < 11 else 8, y, NAVY)
    return p


def organizer(horizontal):
    p = Picture()
    p.sheet(1, 1, 14, 14)
    for i in (5, 9):
        if horizontal:
            p.box(i + 1, 1, i + 1, 14, BLACK)
        else:
            p.box(1, i + 1, 14, i + 1, BLACK)
    for i, c in enumerate((BLUE, GREY, BLUE)):
        if horizontal:
            p.box(3 + 4 * i, 3, 4 + 4 * i, 12, c)
        else:
            p.box(3, 3 + 4 * i, 12, 4 + 4 * i, c)
    return p


def with_plus(picture):
    picture.plus()
    return picture


def level_arrow(direction):
    """A bar with an arrow pointing left (-1, one level in) or right (+1, one level out)."""
    p = Picture()
    bar = 2 if direction < 0 else 13
    p.box(bar, 2, bar, 13, BLACK)
    tip = 3 if direction < 0 else 12
    for d in range(5):
        x = tip - direction * d
        p.box(x, 7 - d, x, 8 + d, BLUE)
    shaft = (tip - direction * 5, tip - direction * 9)
    p.box(min(shaft), 6, max(shaft), 9, BLUE)
    return p


def magnifier(zoom_in):
    p = Picture()
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - 6, y - 6)
            if r <= 3.6:
                p.dot(x, y, WHITE)
            elif r <= 5.2:
                p.dot(x, y, BLACK)
    for i in range(10, 15):
        p.box(i, i, i + 1, i + 1, NAVY)
    p.box(4, 6, 8, 6, BLACK)
    if zoom_in:
        p.box(6, 4, 6, 8, BLACK)
    return p


def paper():
    p = Picture()
    p.sheet(3, 1, 12, 14)
    for d in range(4):  # the folded corner
        p.box(12 - d, 1, 12, 1 + d - 1 if d else 1, SILVER)
    p.box(9, 1, 9, 4, BLACK)
    p.box(9, 4, 12, 4, BLACK)
    for y in (7, 9, 11):
        p.box(5, y, 10, y, GREY)
    return p


def resources():
    cells = [("Content", text_cell), ("HorizontalBox", lambda: organizer(True)),
             ("VerticalBox", lambda: organizer(False))]
    for name, make in cells:
        yield "KVFORMxKVF_FormElement_%s.dib" % name, make().dib()
    for name, make in cells:
        yield "KVFORMxKVF_AddFormElement_%s_ToolbarButton.dib" % name, with_plus(make()).dib()
    yield "KVF_MoveLeftToolbarButtonBitmap.dib", level_arrow(-1).dib()
    yield "KVF_MoveRightToolbarButtonBitmap.dib", level_arrow(1).dib()
    yield "KVF_ZoomInToolbarButtonBitmap.dib", magnifier(True).dib()
    yield "KVF_ZoomOutToolbarButtonBitmap.dib", magnifier(False).dib()
    yield "KVPAPERxKVF_Paper_ToolbarButtonBitmap.dib", paper().dib()


def main():
    resource_pictures.write_resources(HERE, "the form editor", "generate_resources.py", resources())


if __name__ == "__main__":
    main()
