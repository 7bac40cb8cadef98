#!/usr/bin/env python3
"""Writes the case editor's resources beside itself: the small buttons of the contour metadata
editor, 12 x 12 pixels in the standard 16 colours, light grey where the button face shows. The
reset button is a curved arrow turning back to its start, with a grey form for the disabled button;
the information button is a white "i" on a blue disc. The "go to" toolbar button of the group rows,
16 x 16 in the toolbar art's colours, is a navy arrow pointing right out of a page. The program icon (a runway with a departure
track curving away from it, 32 x 32, as an icon file) and the about box's picture (the same motif,
96 x 96); the list pane's 16 x 16 toolbar pictures: duplicate (two sheets), sort (bars of falling
length beside an arrow) and filter (a funnel, with a red dot while a filter is in effect). Bitmaps
are packed DIBs (a BMP file without its 14-byte file header). The map's add tool has a toolbar
picture (an arrow with a green plus) and a cursor (the arrow with a plus at its side), stored as a
cursor file. The main toolbar's pictures: case options (a sheet with a gear), object options (a
sheet with a blue diamond), setting the home view (a house with a frame around it) and computing it
anew (a house with a circular arrow), the measurement tool (a ruler with a two-headed arrow above
it), the three pane switches (a window with its left column, its upper half or its lower half
darkened) and the tutorial (an open book); the measurement tool's cursors are a cross-hair and, while
measuring, a cross-hair with a short ruler. The item grids have a row indicator (15 x 21, a ring,
or a navy triangle at the selected row), a small green plus for adding and a navy question mark
for the quick-add hints (13 x 12), and multicell copy, paste-replace and paste-insert buttons
(18 x 16, 24 bits). Run it again after changing a picture; the output is committed."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cmake"))

import resource_pictures  # noqa: E402
from resource_pictures import BLACK, BLUE, GREEN, GREY, NAVY, RED, SILVER, WHITE  # noqa: E402
from resource_pictures import toolbar_art_picture  # noqa: E402

SIZE = 12
CENTRE = (SIZE - 1) / 2.0


def reset_arrow(colour):
    """Three quarters of a ring, open at the upper left, with the arrow head at its upper end."""
    p = resource_pictures.Picture(SIZE, SIZE)
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x - CENTRE, y - CENTRE
            r = math.hypot(dx, dy)
            angle = math.degrees(math.atan2(-dy, dx)) % 360
            if 3.0 <= r <= 4.9 and not 95 <= angle <= 175:
                p.dot(x, y, colour)
    for d in range(4):  # the head, pointing left at the ring's upper end
        p.box(3 + d, 1 + d, 3 + d, 4 - d if d < 2 else 1 + d, colour)
    p.box(2, 2, 5, 3, colour)
    return p


def information():
    p = resource_pictures.Picture(SIZE, SIZE)
    for y in range(SIZE):
        for x in range(SIZE):
            if math.hypot(x - CENTRE, y - CENTRE) <= 5.6:
                p.dot(x, y, BLUE)
    p.box(5, 2, 6, 3, WHITE)
    p.box(5, 5, 6, 9, WHITE)
    p.box(4, 5, 4, 5, WHITE)
    p.box(4, 9, 7, 9, WHITE)
    return p


GOTO_ART = [
    "................",
    "................",
    ".kkkkkkk........",
    ".kwwwwwk........",
    ".kwwwwwk..n.....",
    ".kwkkkwk..nn....",
    ".kwwwwwk..nnn...",
    ".kwkkkwnnnnnnn..",
    ".kwwwwwnnnnnnnn.",
    ".kwkkkwnnnnnnn..",
    ".kwwwwwk..nnn...",
    ".kwwwwwk..nn....",
    ".kwwwwwk..n.....",
    ".kkkkkkk........",
    "................",
    "................",
]


def runway_and_track(size, ground):
    """A grey runway from the lower left towards the middle and a blue track leaving its far end in
    a left turn, on the ground colour, with a green border of fields."""
    p = resource_pictures.Picture(size, size, ground)
    scale = size / 32.0
    for y in range(size):
        for x in range(size):
            if min(x, y, size - 1 - x, size - 1 - y) < max(1, int(scale)):
                p.dot(x, y, GREEN)
    for t in range(int(12 * scale)):  # the runway along the diagonal
        cx, cy = int(6 * scale) + t, size - 1 - int(6 * scale) - t
        for w in range(-int(scale), int(scale) + 1):
            p.dot(cx + w, cy, GREY)
            p.dot(cx, cy + w, GREY)
    steps = 200
    for i in range(steps + 1):  # a quarter circle turning left from the runway's end
        a = math.radians(-45 + 135 * i / steps)
        r = 9 * scale
        x = 18 * scale + r * math.cos(a) - r * math.cos(math.radians(-45))
        y = 14 * scale - r * math.sin(a) + r * math.sin(math.radians(-45))
        for w in range(max(1, int(scale))):
            p.dot(int(x) + w, int(y), BLUE)
    return p


def icon():
    return resource_pictures.icon_file(runway_and_track(32, SILVER).rows, SILVER)


def main_bitmap():
    palette = resource_pictures.STANDARD16
    rows = [[palette[c] for c in row] for row in runway_and_track(96, WHITE).rows]
    return resource_pictures.packed_dib(96, 96, 24, [], rows)


DUPLICATE = [
    "................", ".kkkkkkkk.......", ".kwwwwwwk.......", ".kwkkkkwk.......",
    ".kwwwwwwk.......", ".kwkkkkkkkkkk...", ".kwwwwkwwwwwwk..", ".kwkkkkwkkkkwk..",
    ".kwwwwkwwwwwwk..", ".kkkkkkwkkkkwk..", "......kwwwwwwk..", "......kwkkkkwk..",
    "......kwwwwwwk..", "......kkkkkkkk..", "................", "................"]

SORT = [
    "................", "..kkkkkkkk...k..", "..kkkkkkkk...k..", ".............k..",
    "..kkkkkk.....k..", "..kkkkkk.....k..", ".............k..", "..kkkk.......k..",
    "..kkkk.......k..", ".............k..", "..kk.......kkkkk", "..kk........kkk.",
    ".............k..", "................", "................", "................"]

FILTER = [
    "................", ".kkkkkkkkkkkkk..", ".kwwwwwwwwwwwk..", "..kwwwwwwwwwk...",
    "...kwwwwwwwk....", "....kwwwwwk.....", ".....kwwwk......", "......kwk.......",
    "......kwk.......", "......kwk.......", "......kwk.......", "......kwk.......",
    "......kkk.......", "................", "................", "................"]


def with_red_dot(art):
    """The picture with a red disc at its lower right: something is being filtered out."""
    rows = [list(row) for row in art]
    for y in range(10, 16):
        for x in range(10, 16):
            if math.hypot(x - 12.5, y - 12.5) <= 2.9:
                rows[y][x] = "r"
    return ["".join(row) for row in rows]


ADD_TOOL_BUTTON = [
    "................", ".k..............", ".kk.............", ".kwk............",
    ".kwwk...........", ".kwwwk..........", ".kwwwwk.........", ".kwwwwwk........",
    ".kwwwkkkk.......", ".kwkwk....GGG...", ".kk.kwk...GGG...", ".k...kwk.GGGGGG.",
    "......kk.GGGGGG.", "..........GGG...", "..........GGG...", "................"]


def add_tool_cursor_shape(x, y):
    """The pointer arrow, hot spot at its tip, with a plus below and to the right of it."""
    def arrow(px, py):
        return 1 <= py < 17 and 1 <= px and px - 1 <= (py - 1) * 0.62 and not (py > 12 and px > 3)

    def plus(px, py):
        return (13 <= px <= 21 and 16 <= py <= 18) or (16 <= px <= 18 and 13 <= py <= 21)

    def inside(px, py):
        return arrow(px, py) or plus(px, py)

    if inside(x, y):
        return "fill"
    if any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
        return "edge"
    return None


# The main toolbar's pictures.
EDIT_CASE_OPTIONS_BUTTON = [
    "................", ".kkkkkkkkk......", ".kwwwwwwwkk.....", ".kwkkkkwwkwk....",
    ".kwwwwwwwkkkk...", ".kwkkkkkwwwwk...", ".kwwwwwwg.g.g...", ".kwkkkkwggggg...",
    ".kwwwwwgggwggg..", ".kwkkkkwgwwwg...", ".kwwwwgggwggg...", ".kwwwwwwggggg...",
    ".kkkkkkkg.g.g...", "................", "................", "................"]

EDIT_OBJECT_OPTIONS_BUTTON = [
    "................", ".kkkkkkkkk......", ".kwwwwwwwkk.....", ".kwkkkkwwkwk....",
    ".kwwwwwwwkkkk...", ".kwkkkkkwwwwk...", ".kwwwwwwwbwwk...", ".kwkkkkwbbbwk...",
    ".kwwwwwbbbbbk...", ".kwkkkkwbbbwk...", ".kwwwwwwwbwwk...", ".kwwwwwwwwwwk...",
    ".kkkkkkkkkkkk...", "................", "................", "................"]

SET_HOME_VIEW_BUTTON = [
    "................", ".nnnnnnnnnnnnnn.", ".n............n.", ".n.....kk.....n.",
    ".n....kmmk....n.", ".n...kmmmmk...n.", ".n..kmmmmmmk..n.", ".n.kkwwwwwwkk.n.",
    ".n..kwwkkwwk..n.", ".n..kwwkkwwk..n.", ".n..kwwkkwwk..n.", ".n..kkkkkkkk..n.",
    ".n............n.", ".nnnnnnnnnnnnnn.", "................", "................"]

RESET_HOME_VIEW_BUTTON = [
    "................", "......kk....GGG.", ".....kmmk..G...G", "....kmmmmk.G....",
    "...kmmmmmmkGG.G.", "..kkwwwwwwkkGGG.", "...kwwkkwwk.....", "...kwwkkwwk.....",
    "...kwwkkwwk.....", "...kkkkkkkk.....", "................", "................",
    "................", "................", "................", "................"]

MEASURE_TOOL_BUTTON = [
    "................", "................", "..k..........k..", ".kk..........kk.",
    "kkkkkkkkkkkkkkkk", ".kk..........kk.", "..k..........k..", "................",
    "oooooooooooooooo", "okkokokkokokkoko", "okkokokkokokkoko", "oyyyyyyyyyyyyyyo",
    "oyyyyyyyyyyyyyyo", "oooooooooooooooo", "................", "................"]


def pane_button(dark):
    """A window of two columns, the right one split in two, with the pane `dark` names darkened."""
    rows = []
    for y in range(16):
        row = ""
        for x in range(16):
            if y in (1, 14) or x in (0, 15) or (1 <= y <= 14 and x == 5) or (y == 7 and x >= 5):
                row += "k"
            elif y == 0 or y == 15:
                row += "."
            elif dark == "list" and x < 5 or dark == "map" and x > 5 and y < 7 or \
                    dark == "text" and x > 5 and y > 7:
                row += "n"
            else:
                row += "w"
        rows.append(row)
    return rows


DISPLAY_TUTORIAL_BUTTON = [
    "................", "................", ".kkkkkk..kkkkkk.", "kwwwwwwkkwwwwwwk",
    "kwkkkkwwkwkkkkwk", "kwwwwwwwkwwwwwwk", "kwkkkkwwkwkkkkwk", "kwwwwwwwkwwwwwwk",
    "kwkkkkwwkwkkkkwk", "kwwwwwwwkwwwwwwk", "kwkkkkwwkwkkkkwk", "kwwwwwwwkwwwwwwk",
    "kkkkkkkkkkkkkkkk", "................", "................", "................"]


def measure_cross_hair(x, y):
    """Four strokes 2 to 8 pixels around the hot spot at (12, 12), its middle left free."""
    return (x == 12 and 2 <= abs(y - 12) <= 8) or (y == 12 and 2 <= abs(x - 12) <= 8)


def measure_ruler(x, y):
    """A short ruler below and to the right of the cross-hair, its ticks notched into its top."""
    return 16 <= x <= 29 and 20 <= y <= 24 and not (y == 20 and x % 2 == 1)


def outlined(inside):
    def shape(x, y):
        if inside(x, y):
            return "fill"
        if any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            return "edge"
        return None
    return shape

def row_selection_icon(selected):
    """The row indicator of the item grids, 15 x 21: a small grey ring for a row, a filled navy
    triangle pointing right at the selected row."""
    p = resource_pictures.Picture(15, 21)
    if selected:
        for d in range(6):
            p.box(4 + d, 5 + d, 4 + d, 15 - d, NAVY)
    else:
        for y in range(21):
            for x in range(15):
                if 1.6 <= math.hypot(x - 7, y - 10) <= 2.6:
                    p.dot(x, y, GREY)
    return p.dib()


def small_plus():
    """The add button of the item grids, 13 x 12: a green plus."""
    p = resource_pictures.Picture(13, 12)
    p.box(2, 5, 10, 6, GREEN)
    p.box(6, 1, 7, 10, GREEN)
    return p.dib()


def quick_add_hints():
    """The hints button beside the quick-add box, 13 x 12: a navy question mark."""
    p = resource_pictures.Picture(13, 12)
    p.box(4, 1, 8, 1, NAVY)
    p.box(3, 2, 4, 3, NAVY)
    p.box(8, 2, 9, 4, NAVY)
    p.box(7, 5, 8, 5, NAVY)
    p.box(6, 6, 7, 7, NAVY)
    p.box(6, 9, 7, 10, NAVY)
    return p.dib()


# The grids' multicell buttons, 18 x 16 in 24 bits: copy is two sheets of rows with a block of
# cells marked blue; paste is a clipboard with such a sheet, over the rows below it (replace) or
# between two rows with a green arrow (insert).
MULTICELL_COPY = [
    "..................", ".kkkkkkkkk........", ".kwwwwwwwk........", ".kwbbbbwwk........",
    ".kwbbbbwwk........", ".kwwwwwwwk........", ".kwbbkkkkkkkkk....", ".kwbbkwwwwwwwk....",
    ".kwwwkwbbbbwwk....", ".kkkkkwbbbbwwk....", ".....kwwwwwwwk....", ".....kwbbbbwwk....",
    ".....kwwwwwwwk....", ".....kkkkkkkkk....", "..................", ".................."]

MULTICELL_PASTE_REPLACE = [
    "......kkkk........", "..ooookwwkoooo....", "..oggkkkkkkggo....", "..ogwwwwwwwwgo....",
    "..ogwbbbbbbwgo....", "..ogwbbbbbbwgo....", "..ogwwwwwwwwgo....", "..ogwbbbbbbwgo....",
    "..ogwbbbbbbwgo....", "..ogwwwwwwwwgo....", "..oggggggggggo....", "..oooooooooooo....",
    "..................", ".kkkkkkkkkkkkkkk..", "..................", ".kkkkkkkkkkkkkkk.."]

MULTICELL_PASTE_INSERT = [
    "......kkkk........", "..ooookwwkoooo....", "..oggkkkkkkggo....", "..ogwwwwwwwwgo....",
    "..ogwbbbbbbwgo....", "..ogwbbbbbbwgo....", "..ogwwwwwwwwgo....", "..ogwbbbbbbwgo....",
    "..oggggggggggo....", "..oooooooooooo....", ".kkkkkkkkkkkkkkk..", "...........G......",
    "......GGGGGGGG....", "...........G......", ".kkkkkkkkkkkkkkk..", ".................."]


def multicell_button(art):
    """A 24-bit picture of the toolbar art, whatever its width."""
    colours = {key: resource_pictures.STANDARD16[index]
               for key, index in resource_pictures.TOOLBAR_ART_COLOURS.items()}
    return resource_pictures.packed_dib(len(art[0]), len(art), 24, [], [[colours[c] for c in row] for row in art])


def resources():
    yield "aDravikMainIcon.ico", icon()
    yield "Dravik_MainBitmap.dib", main_bitmap()
    yield "Dravik_DuplicateToolbarButtonBitmap.dib", toolbar_art_picture(DUPLICATE)
    yield "Dravik_SortOptionsToolbarButtonBitmap.dib", toolbar_art_picture(SORT)
    yield "Dravik_FilterOptionsToolbarButtonBitmap.dib", toolbar_art_picture(FILTER)
    yield "Dravik_FilterOptionsFilteringInEffectToolbarButtonBitmap.dib", toolbar_art_picture(with_red_dot(FILTER))
    yield "Dravik_ResetToDefaultValue_SmallButton.dib", reset_arrow(NAVY).dib()
    yield "Dravik_ResetToDefaultValue_Disabled_SmallButton.dib", reset_arrow(GREY).dib()
    yield "Dravik_ShowInformation_SmallButton.dib", information().dib()
    yield "Dravik_GotoToolbarButtonBitmap.dib", resource_pictures.toolbar_art_picture(GOTO_ART)
    yield "Dravik_AddTool_ToolbarButton.dib", resource_pictures.toolbar_art_picture(ADD_TOOL_BUTTON)
    yield "Dravik_AddToolCursor.cur", resource_pictures.cursor(add_tool_cursor_shape, (1, 1))
    yield "Dravik_EditCaseOptions_ToolbarButton.dib", toolbar_art_picture(EDIT_CASE_OPTIONS_BUTTON)
    yield "Dravik_EditObjectOptions_ToolbarButton.dib", toolbar_art_picture(EDIT_OBJECT_OPTIONS_BUTTON)
    yield "Dravik_SetHomeView_ToolbarButton.dib", toolbar_art_picture(SET_HOME_VIEW_BUTTON)
    yield "Dravik_ResetHomeView_ToolbarButton.dib", toolbar_art_picture(RESET_HOME_VIEW_BUTTON)
    yield "Dravik_MeasureTool_ToolbarButton.dib", toolbar_art_picture(MEASURE_TOOL_BUTTON)
    yield "Dravik_ShowListPaneToolbarButtonBitmap.dib", toolbar_art_picture(pane_button("list"))
    yield "Dravik_ShowMapPaneToolbarButtonBitmap.dib", toolbar_art_picture(pane_button("map"))
    yield "Dravik_ShowTextPaneToolbarButtonBitmap.dib", toolbar_art_picture(pane_button("text"))
    yield "Dravik_DisplayTutorial_ToolbarButton.dib", toolbar_art_picture(DISPLAY_TUTORIAL_BUTTON)
    yield "Dravik_RegularMeasureToolCursor.cur", resource_pictures.cursor(outlined(measure_cross_hair), (12, 12))
    yield "Dravik_DraggingMeasureToolCursor.cur", resource_pictures.cursor(
        outlined(lambda x, y: measure_cross_hair(x, y) or measure_ruler(x, y)), (12, 12))
    yield "Dravik_RowSelectionIcon_NotSelected.dib", row_selection_icon(False)
    yield "Dravik_RowSelectionIcon_Selected.dib", row_selection_icon(True)
    yield "Dravik_AddPlusSignSmallButtonBitmap.dib", small_plus()
    yield "Dravik_QuickAddSmallButtonBitmap.dib", quick_add_hints()
    yield "Dravik_MulticellCopy_ToolbarButton.dib", multicell_button(MULTICELL_COPY)
    yield "Dravik_MulticellPaste_Replace_ToolbarButton.dib", multicell_button(MULTICELL_PASTE_REPLACE)
    yield "Dravik_MulticellPaste_Insert_ToolbarButton.dib", multicell_button(MULTICELL_PASTE_INSERT)


def main():
    resource_pictures.write_resources(HERE, "the case editor", "generate_resources.py", resources())


if __name__ == "__main__":
    main()
