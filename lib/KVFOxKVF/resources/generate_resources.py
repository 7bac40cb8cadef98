#!/usr/bin/env python3
"""Writes the document windows' resources beside itself: the 16 x 16 toolbar pictures of the print
preview and the document browser (4 bits per pixel, the standard 16 colours, light grey where
transparent) and the print preview's two 32 x 32 monochrome zoom cursors. Bitmaps are packed DIBs
(a BMP file without its 14-byte file header); a cursor is its hot spot (two little-endian 16-bit
words) followed by a packed DIB twice as high as the cursor, the colour (XOR) mask below the
transparency (AND) mask. Run it again after changing a picture; the output is committed."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))

import resource_pictures  # noqa: E402
from resource_pictures import BLACK, BLUE, GREY, NAVY, WHITE, YELLOW, cursor  # noqa: E402

SIZE = 16


class Picture(resource_pictures.Picture):
    def __init__(self):
        super().__init__(SIZE, SIZE)

    def triangle(self, tip_x, y_mid, half, direction, c):
        """A filled triangle pointing left (-1) or right (+1) with its tip at tip_x."""
        for d in range(half + 1):
            x = tip_x - direction * d
            for y in range(y_mid - d, y_mid + d + 1):
                self.dot(x, y, c)


def magnifying_glass():
    p = Picture()
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - 6, y - 6)
            if r <= 3.5:
                p.dot(x, y, WHITE)
            elif r <= 5:
                p.dot(x, y, BLACK)
    for i in range(9, 15):
        p.box(i, i, i + 1, i + 1, NAVY)
    return p


def pointing_hand():
    p = Picture()
    p.box(6, 1, 8, 8, WHITE)
    p.box(4, 7, 12, 14, WHITE)
    p.frame(6, 1, 8, 8, BLACK)
    p.frame(4, 7, 12, 14, BLACK)
    p.box(7, 2, 7, 7, WHITE)
    return p


def page_setup():
    p = Picture()
    p.sheet(2, 1, 11, 14)
    for y in (4, 6, 8, 10):
        p.box(4, y, 9, y, GREY)
    p.box(10, 9, 14, 13, NAVY)
    p.box(11, 10, 13, 12, YELLOW)
    return p


def printer():
    p = Picture()
    p.sheet(4, 1, 11, 6)
    p.box(1, 6, 14, 11, GREY)
    p.frame(1, 6, 14, 11, BLACK)
    p.sheet(4, 10, 11, 14)
    p.dot(12, 8, YELLOW)
    return p


def print_preview():
    p = Picture()
    p.sheet(1, 1, 10, 14)
    for y in (4, 6, 8):
        p.box(3, y, 8, y, GREY)
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - 10, y - 9)
            if r <= 2.5:
                p.dot(x, y, WHITE)
            elif r <= 3.6:
                p.dot(x, y, BLACK)
    p.box(13, 12, 14, 13, NAVY)
    p.box(14, 13, 15, 14, NAVY)
    return p


def paging(direction, bar, double):
    """Arrows for the paging buttons: direction -1 back, +1 forward; a bar at the end for the
    first and last page; two triangles for a screenful."""
    p = Picture()
    tip = 3 if direction < 0 else 12
    p.triangle(tip, 7, 4, direction, NAVY)
    if double:
        p.triangle(tip - direction * 5, 7, 4, direction, NAVY)
    if bar:
        x = 2 if direction < 0 else 13
        p.box(x, 3, x, 11, NAVY)
    return p


def pages(columns, rows):
    """A grid of sheets as the page-count buttons show it (at most 4 x 4 marks)."""
    p = Picture()
    w = (SIZE - 1) // columns
    h = (SIZE - 1) // rows
    for r in range(rows):
        for c in range(columns):
            x0, y0 = c * w + 1, r * h + 1
            x1, y1 = x0 + w - 2, y0 + h - 2
            if x1 - x0 >= 2 and y1 - y0 >= 2:
                p.sheet(x0, y0, x1, y1)
            else:
                p.box(x0, y0, max(x0, x1), max(y0, y1), WHITE if (r + c) % 2 == 0 else BLACK)
    return p


def panes(both):
    p = Picture()
    p.frame(0, 2, 15, 13, BLACK)
    p.box(1, 3, 14, 12, WHITE)
    if both:
        p.box(1, 3, 5, 12, GREY)
        p.box(6, 3, 6, 12, BLACK)
    for y in (5, 7, 9):
        p.box(8 if both else 3, y, 13, y, NAVY)
    return p


def browse(direction):
    p = Picture()
    tip = 2 if direction < 0 else 13
    p.triangle(tip, 7, 5, direction, BLUE)
    x0, x1 = (7, 14) if direction < 0 else (1, 8)
    p.box(x0, 5, x1, 9, BLUE)
    return p


def zoom_cursor(plus):
    def shape(x, y):
        r = math.hypot(x - 12, y - 12)
        handle = x >= 18 and y >= 18 and abs(x - y) <= 1.5 and x <= 27
        sign = (y == 12 and 8 <= x <= 16) or (plus and x == 12 and 8 <= y <= 16)
        if sign:
            return "edge"
        if 6.5 <= r <= 8.5 or handle:
            return "edge"
        if r < 6.5:
            return "fill"
        return None
    return cursor(shape, (12, 12))


PAGE_COUNTS = [("One", 1, 1), ("Two", 2, 1), ("Four", 2, 2), ("Eight", 4, 2), ("Sixteen", 4, 4),
               ("Thirtytwo", 8, 4), ("Sixtyfour", 8, 8)]


def resources():
    yield "KVF_MagnifyingGlassToolbarButtonBitmap.dib", magnifying_glass().dib()
    yield "KVF_PointingHandToolbarButtonBitmap.dib", pointing_hand().dib()
    yield "KVF_PageSetupToolbarButtonBitmap.dib", page_setup().dib()
    yield "KVF_PrintToolbarButtonBitmap.dib", printer().dib()
    yield "KVF_PrintPreviewToolbarButtonBitmap.dib", print_preview().dib()
    yield "KVF_BackToStartToolbarButtonBitmap.dib", paging(-1, True, False).dib()
    yield "KVF_BackPageToolbarButtonBitmap.dib", paging(-1, False, True).dib()
    yield "KVF_BackLineToolbarButtonBitmap.dib", paging(-1, False, False).dib()
    yield "KVF_ForwardLineToolbarButtonBitmap.dib", paging(1, False, False).dib()
    yield "KVF_ForwardPageToolbarButtonBitmap.dib", paging(1, False, True).dib()
    yield "KVF_ForwardToEndToolbarButtonBitmap.dib", paging(1, True, False).dib()
    for name, columns, rows in PAGE_COUNTS:
        suffix = "Page" if name == "One" else "Pages"
        yield "KVFOxKVF_%s%s_ToolbarButtonBitmap.dib" % (name, suffix), pages(columns, rows).dib()
    yield "KVF_BrowseBack_ToolbarButtonBitmap.dib", browse(-1).dib()
    yield "KVF_BrowseForward_ToolbarButtonBitmap.dib", browse(1).dib()
    yield "KVF_BothLeftAndRightPanesToolbarButtonBitmap.dib", panes(True).dib()
    yield "KVF_RightPaneOnlyToolbarButtonBitmap.dib", panes(False).dib()
    yield "KVF_ZoomInCursor.cur", zoom_cursor(True)
    yield "KVF_ZoomOutCursor.cur", zoom_cursor(False)


def main():
    resource_pictures.write_resources(HERE, "the document windows", "generate_resources.py", resources())


if __name__ == "__main__":
    main()
