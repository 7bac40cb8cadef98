#!/usr/bin/env python3
"""Writes the plotter's resources beside itself: the program icon (nested noise contours around a
runway, 32 x 32 in 16 colours, as an icon file), the about box's picture (the same motif, 96 x 96
in true colour, shaded from the loudest band outwards) and the 16 x 16 pictures of the plot and
grid documents' views (contour rings; a grid of points), the measure tool's toolbar picture (a
ruler) and its two cursors (a cross-hair; a cross-hair with a ruler while measuring). Bitmaps are
packed DIBs (a BMP file without its 14-byte file header), light grey where transparent. Run it
again after changing a picture; the output is committed."""

import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cmake"))

import resource_pictures  # noqa: E402
from resource_pictures import BLACK, BLUE, GREEN, GREY, LIME, NAVY, RED, SILVER, WHITE, YELLOW  # noqa: E402
from resource_pictures import cursor, toolbar_art_picture  # noqa: E402

# The cursor shapes are drawn with the GUI framework's helpers, so they look like its own.
_spec = importlib.util.spec_from_file_location(
    "framework_resources", os.path.join(HERE, "..", "..", "lib", "KVF", "resources", "generate_resources.py"))
framework = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(framework)

# Contour bands from the inside out, in the standard palette.
BANDS = (RED, YELLOW, LIME, GREEN)


def contour_rows(size, ground):
    """Elliptic contour bands along a diagonal runway, a black runway line through the middle."""
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            u = ((x - c) + (y - c)) / math.sqrt(2)
            v = ((x - c) - (y - c)) / math.sqrt(2)
            r = math.hypot(u / 1.0, v / 0.55) / (size / 2)
            band = int(r * 4.2)
            colour = BANDS[band] if band < len(BANDS) else ground
            if abs(v) < size / 32 + 0.5 and abs(u) < size * 0.3:
                colour = BLACK
            row.append(colour)
        rows.append(row)
    return rows


def icon_file(size):
    return resource_pictures.icon_file(contour_rows(size, SILVER), SILVER)


def main_bitmap(size):
    palette = resource_pictures.STANDARD16
    rows = [[palette[c] for c in row] for row in contour_rows(size, WHITE)]
    return resource_pictures.packed_dib(size, size, 24, [], rows)


def plot_document_bitmap():
    p = resource_pictures.Picture(16, 16)
    p.sheet(1, 1, 14, 14)
    for i, colour in enumerate(BANDS[:3]):
        p.frame(3 + i, 3 + i, 12 - i, 12 - i, colour)
    p.box(7, 7, 8, 8, NAVY)
    return p.dib()


def grid_view_bitmap():
    p = resource_pictures.Picture(16, 16)
    p.sheet(1, 1, 14, 14)
    for y in range(3, 14, 3):
        for x in range(3, 14, 3):
            p.box(x, y, x, y, BLUE if (x + y) % 2 else GREY)
    return p.dib()


# The measure tool's button: a ruler lying across the button with its tick marks.
MEASURE_TOOL_BUTTON = [
    "................", "................", "................", "................",
    "kkkkkkkkkkkkkkkk", "kyyyyyyyyyyyyyyk", "kykykykykykykyyk", "kykykykykykykyyk",
    "kykyykyyykyyykyk", "kyyyyyyyyyyyyyyk", "kyyyyyyyyyyyyyyk", "kkkkkkkkkkkkkkkk",
    "................", "................", "................", "................"]


def cross_hair(x, y, cx=15, cy=15, reach=9):
    """Four strokes from 2 to `reach` pixels around the hot spot, leaving its middle free."""
    return (x == cx and 2 <= abs(y - cy) <= reach) or (y == cy and 2 <= abs(x - cx) <= reach)


def ruler(x, y):
    """A small ruler below and to the right of the cross-hair, its ticks cut into the top edge."""
    if not (18 <= x <= 30 and 22 <= y <= 27):
        return False
    return not (y == 22 and x % 3 == 0 and 19 <= x <= 29)


# The noise-model link's tools: a point of interest (a red target on a pin) and a new grid (a
# dotted frame with its nodes).
POINT_OF_INTEREST_TOOL_BUTTON = [
    "................", "......kkkk......", "....kkrrrrkk....", "...krrwwwwrrk...",
    "...krwrrrrwrk...", "..krwrrkkrrwrk..", "..krwrkrrkrwrk..", "..krwrkrrkrwrk..",
    "..krwrrkkrrwrk..", "...krwrrrrwrk...", "...krrwwwwrrk...", "....kkrrrrkk....",
    "......kkkk......", ".......kk.......", ".......kk.......", "................"]
GRID_TOOL_BUTTON = [
    "................", ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwwk.", ".kwbwwbwwbwwbwk.",
    ".kwwwwwwwwwwwwk.", ".kwwwwwwwwwwwwk.", ".kwbwwbwwbwwbwk.", ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.", ".kwbwwbwwbwwbwk.", ".kwwwwwwwwwwwwk.", ".kwwwwwwwwwwwwk.",
    ".kwbwwbwwbwwbwk.", ".kwwwwwwwwwwwwk.", ".kkkkkkkkkkkkkk.", "................"]


def target(x, y, cx=15, cy=15):
    """A ring around the hot spot with the cross-hair's strokes through it."""
    return abs(math.hypot(x - cx, y - cy) - 6) < 0.8 or cross_hair(x, y, cx, cy, 9)


def small_grid(x, y):
    """A three by three grid of nodes below and to the right of the cross-hair."""
    return 18 <= x <= 28 and 20 <= y <= 30 and (x - 18) % 5 == 0 and (y - 20) % 5 == 0


def dragged_frame(x, y):
    """The frame being dragged out, below and to the right of the cross-hair."""
    inside = 18 <= x <= 30 and 20 <= y <= 30
    return inside and (x in (18, 30) or y in (20, 30))


RESOURCES = [
    ("aaanLumaraMainIcon", "GROUP_ICON", "aaanLumaraMainIcon.ico", icon_file(32)),
    ("Lumara_MainBitmap", "BITMAP", "Lumara_MainBitmap.dib", main_bitmap(96)),
    ("Lumara_PlotDocumentBitmap", "BITMAP", "Lumara_PlotDocumentBitmap.dib", plot_document_bitmap()),
    ("Lumara_StandardGridDocumentViewBitmap", "BITMAP", "Lumara_StandardGridDocumentViewBitmap.dib",
     grid_view_bitmap()),
    ("Lumara_MeasureTool_ToolbarButton", "BITMAP", "Lumara_MeasureTool_ToolbarButton.dib",
     toolbar_art_picture(MEASURE_TOOL_BUTTON)),
    ("Lumara_RegularMeasureToolCursor", "CURSOR", "Lumara_RegularMeasureToolCursor.cur",
     cursor(framework.outlined(cross_hair), (15, 15))),
    ("Lumara_DraggingMeasureToolCursor", "CURSOR", "Lumara_DraggingMeasureToolCursor.cur",
     cursor(framework.outlined(framework.combine(cross_hair, ruler)), (15, 15))),
    ("Lumara_Extension_Sondrel_PointOfInterestTool_ToolbarButton", "BITMAP",
     "Lumara_Extension_Sondrel_PointOfInterestTool_ToolbarButton.dib",
     toolbar_art_picture(POINT_OF_INTEREST_TOOL_BUTTON)),
    ("Lumara_Extension_Sondrel_GridTool_ToolbarButton", "BITMAP", "Lumara_Extension_Sondrel_GridTool_ToolbarButton.dib",
     toolbar_art_picture(GRID_TOOL_BUTTON)),
    ("Lumara_Extension_Sondrel_PointOfInterestToolCursor", "CURSOR",
     "Lumara_Extension_Sondrel_PointOfInterestToolCursor.cur", cursor(framework.outlined(target), (15, 15))),
    ("Lumara_Extension_Sondrel_GridTool_RegularToolbarButtonCursor", "CURSOR",
     "Lumara_Extension_Sondrel_GridTool_RegularToolbarButtonCursor.cur",
     cursor(framework.outlined(framework.combine(cross_hair, small_grid)), (15, 15))),
    ("Lumara_Extension_Sondrel_GridTool_DraggingToolbarButtonCursor", "CURSOR",
     "Lumara_Extension_Sondrel_GridTool_DraggingToolbarButtonCursor.cur",
     cursor(framework.outlined(framework.combine(cross_hair, dragged_frame)), (15, 15))),
]


def main():
    manifest = ["# Resources of the plotter, written by generate_resources.py."]
    for name, kind, file_name, data in RESOURCES:
        with open(os.path.join(HERE, file_name), "wb") as out:
            out.write(data)
        manifest.append("%s %s %s" % (name, kind, file_name))
    with open(os.path.join(HERE, "resources.manifest"), "w") as out:
        out.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
