#!/usr/bin/env python3
"""Writes the GUI framework's resources beside itself: the check-box and radio-button pictures
(14 x 14, 4 bits per pixel, drawn in the seven key colours that the metrics recolour), the four
64 x 64 message pictures, the two fine checkerboards and the framework's own 32 x 32 monochrome
cursors, the scroll bar arrows (black on light grey, which the buttons show as their face) and
the frames of the two progress animations, and the node pictures of the four list looks (at most
12 pixels wide, light grey where transparent, the inside of a sign in the colour that becomes the
window background). Bitmaps are packed DIBs (a BMP file without its 14-byte file header); a cursor is its
hot spot (two little-endian 16-bit words) followed by a packed DIB twice as high as the cursor,
the colour (XOR) mask below the transparency (AND) mask."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))

from resource_pictures import (BLACK, BLUE, CYAN, GREY, LIME, MAGENTA, MONOCHROME, NAVY, RED,  # noqa: E402
                               SILVER, STANDARD16, TEAL, WHITE, YELLOW, cursor, grid, packed_dib, paint,
                               toolbar_art_picture, write_resources)

# The key colours of the button pictures (palette indices), which the metrics replace by the
# current control text, control background, dialog background, shadow, dark shadow, light and
# highlight colours.
KEY_TEXT, KEY_BACKGROUND, KEY_DIALOG, KEY_SHADOW, KEY_DARK_SHADOW, KEY_LIGHT, KEY_HIGHLIGHT = (
    BLACK, YELLOW, SILVER, TEAL, NAVY, LIME, CYAN)


# --- check boxes and radio buttons ----------------------------------------------------------------

BUTTON = 14


def check_box(mark):
    rows = grid(BUTTON, BUTTON, KEY_BACKGROUND)
    last = BUTTON - 1
    for i in range(BUTTON):
        rows[0][i] = rows[i][0] = KEY_SHADOW
        rows[last][i] = rows[i][last] = KEY_HIGHLIGHT
    for i in range(1, last):
        rows[1][i] = rows[i][1] = KEY_DARK_SHADOW
        rows[last - 1][i] = rows[i][last - 1] = KEY_LIGHT
    rows[last][0] = rows[0][last] = KEY_HIGHLIGHT
    rows[last - 1][1] = rows[1][last - 1] = KEY_LIGHT
    paint(rows, mark, KEY_TEXT)
    return packed_dib(BUTTON, BUTTON, 4, STANDARD16, rows)


# A tick three pixels thick, and a question mark, inside the 10 x 10 interior (2..11).
TICK = [(x, y + d) for d in range(3) for (x, y) in
        ((3, 5), (4, 6), (5, 7), (6, 6), (7, 5), (8, 4), (9, 3), (10, 2))]
QUESTION = [(5, 3), (6, 3), (7, 3), (8, 3), (4, 4), (9, 4), (9, 5), (8, 6), (7, 7), (7, 8), (7, 10)]


def radio_button(mark):
    rows = grid(BUTTON, BUTTON, KEY_DIALOG)
    centre = (BUTTON - 1) / 2
    for y in range(BUTTON):
        for x in range(BUTTON):
            r = math.hypot(x - centre, y - centre)
            upper_left = (x - centre) + (y - centre) < 0
            if r <= 4.3:
                rows[y][x] = KEY_BACKGROUND
            elif r <= 5.3:
                rows[y][x] = KEY_DARK_SHADOW if upper_left else KEY_LIGHT
            elif r <= 6.4:
                rows[y][x] = KEY_SHADOW if upper_left else KEY_HIGHLIGHT
    paint(rows, mark, KEY_TEXT)
    return packed_dib(BUTTON, BUTTON, 4, STANDARD16, rows)


# A 4 x 4 dot with its corners cut, in the middle; the indeterminate mark is its outline.
DOT = [(x, y) for y in range(5, 9) for x in range(5, 9) if (x in (5, 8)) + (y in (5, 8)) < 2]
HOLLOW_DOT = [(x, y) for (x, y) in DOT if x in (5, 8) or y in (5, 8)]


# --- message pictures -------------------------------------------------------------------------------

PICTURE = 64


def disc(rows, cx, cy, radius, index):
    for y in range(PICTURE):
        for x in range(PICTURE):
            if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius:
                rows[y][x] = index


def box(rows, left, top, right, bottom, index):
    for y in range(top, bottom):
        for x in range(left, right):
            rows[y][x] = index


def round_picture(body):
    """A disc with a dark rim on a light grey field, the symbol drawn on top."""
    rows = grid(PICTURE, PICTURE, SILVER)
    disc(rows, 32, 32, 29, GREY)
    disc(rows, 31, 31, 28, BLACK)
    disc(rows, 31, 31, 26, body)
    return rows


def question_picture():
    rows = round_picture(BLUE)
    for y in range(PICTURE):  # the arc of the question mark
        for x in range(PICTURE):
            r = math.hypot(x + 0.5 - 31, y + 0.5 - 23)
            if 6 <= r <= 11 and (y < 23 or x > 31):
                rows[y][x] = WHITE
    box(rows, 27, 31, 35, 40, WHITE)
    box(rows, 27, 44, 35, 52, WHITE)
    return packed_dib(PICTURE, PICTURE, 4, STANDARD16, rows)


def information_picture():
    rows = round_picture(BLUE)
    box(rows, 27, 13, 35, 21, WHITE)
    box(rows, 27, 25, 35, 48, WHITE)
    box(rows, 23, 25, 27, 29, WHITE)
    box(rows, 23, 48, 39, 51, WHITE)
    return packed_dib(PICTURE, PICTURE, 4, STANDARD16, rows)


def error_picture():
    rows = round_picture(RED)
    for y in range(PICTURE):
        for x in range(PICTURE):
            u, v = x + 0.5 - 31, y + 0.5 - 31
            if max(abs(u), abs(v)) <= 13 and min(abs(u - v), abs(u + v)) <= 4.5:
                rows[y][x] = WHITE
    return packed_dib(PICTURE, PICTURE, 4, STANDARD16, rows)


def warning_picture():
    rows = grid(PICTURE, PICTURE, SILVER)

    def inside(x, y, inset):
        # An upright triangle with its apex at (31.5, 4) and its base on row 58.
        top, bottom = 4 + inset * 2, 58 - inset
        if not top <= y <= bottom:
            return False
        half = (y - 4) * 0.58 - inset
        return abs(x + 0.5 - 32) <= half

    for y in range(PICTURE):
        for x in range(PICTURE):
            if inside(x, y, 0):
                rows[y][x] = BLACK
            if inside(x, y, 2.5):
                rows[y][x] = YELLOW
    box(rows, 28, 20, 36, 42, BLACK)
    box(rows, 28, 46, 36, 54, BLACK)
    return packed_dib(PICTURE, PICTURE, 4, STANDARD16, rows)


def small_warning_picture():
    """The 16 x 16 warning sign shown beside a line of text: a yellow triangle with a black border
    and exclamation mark on the dialog background."""
    size = 16
    rows = grid(size, size, SILVER)
    for y in range(1, 15):
        half = (y - 1) * 0.55
        for x in range(size):
            d = abs(x + 0.5 - 8)
            if d <= half + 0.5:
                rows[y][x] = BLACK if (d > half - 1 or y == 14) else YELLOW
    box(rows, 7, 5, 9, 10, BLACK)
    box(rows, 7, 11, 9, 13, BLACK)
    return packed_dib(size, size, 4, STANDARD16, rows)


# --- checkerboards -----------------------------------------------------------------------------------

def checkerboard_black_on_white():
    rows = [[0 if (x + y) % 2 == 0 else 1 for x in range(8)] for y in range(8)]
    return packed_dib(8, 8, 1, MONOCHROME, rows)


def checkerboard_black_on_light_grey():
    rows = [[BLACK if (x + y) % 2 == 1 else SILVER for x in range(8)] for y in range(8)]
    return packed_dib(8, 8, 4, STANDARD16, rows)


# --- cursors -------------------------------------------------------------------------------------------

def outlined(inside):
    """A shape given by its inside, with a one-pixel black edge around it."""
    def shape(x, y):
        if inside(x, y):
            return "fill"
        if any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            return "edge"
        return None
    return shape


def arrow_inside(x, y, left=1, top=1, length=16):
    if not (top <= y < top + length and left <= x):
        return False
    return x - left <= (y - top) * 0.62 and not (y - top > length - 5 and x - left > 2)


def arrow(x, y):
    return arrow_inside(x, y)


def stem(x0, y0, x1, y1, half):
    def inside(x, y):
        return x0 - half <= x <= x1 + half and y0 - half <= y <= y1 + half
    return inside


def double_arrow(direction):
    """A two-headed arrow through the centre, along (dx, dy)."""
    dx, dy = direction
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length

    def inside(x, y):
        u = (x - 15) * ux + (y - 15) * uy  # along the arrow
        v = -(x - 15) * uy + (y - 15) * ux  # across it
        if abs(u) <= 6 and abs(v) <= 0.8:
            return True
        head = 10 - abs(u)
        return 0 <= head <= 4 and abs(v) <= head * 1.1
    return inside


def splitter(vertical):
    """Two parallel bars with arrows pointing away from them: the pane separator drag."""
    arrows = double_arrow((0, 1) if vertical else (1, 0))

    def inside(x, y):
        across, along = (x, y) if vertical else (y, x)
        if along in (14, 16) and 5 <= across <= 25:
            return True
        return arrows(x, y) and along not in (13, 15, 17)
    return inside


def hourglass(x, y, left=8, top=2, size=16):
    u, v = x - left, y - top
    if not (0 <= u < size and 0 <= v < size * 1.5):
        return False
    if v < 2 or v >= size * 1.5 - 2:
        return True
    half = abs(v - size * 0.75) / (size * 0.75) * (size / 2) + 1
    return abs(u - size / 2 + 0.5) <= half


def circle_with_bar(x, y):
    r = math.hypot(x - 15, y - 15)
    return 7 <= r <= 10 or (r < 7 and abs((x - 15) - (y - 15)) <= 1.5)


def magnifier(x, y):
    r = math.hypot(x - 12, y - 12)
    handle = x >= 18 and y >= 18 and abs(x - y) <= 1.5 and x <= 27
    return 6 <= r <= 8.5 or handle


def i_beam(x, y):
    return (x == 15 and 5 <= y <= 25) or (y in (4, 26) and 12 <= x <= 18 and x != 15)


def hand(x, y):
    if 9 <= x <= 20 and 13 <= y <= 24:  # palm
        return True
    if 9 <= x <= 20 and 10 <= y <= 12:
        return (x - 9) % 3 != 2  # the tops of three folded fingers and the thumb's root
    if 9 <= x <= 10 and 2 <= y <= 12:  # the pointing finger
        return True
    return 5 <= x <= 8 and 14 <= y <= 18 and (8 - x) <= (y - 14)  # thumb


def question(x, y, left=17, top=14):
    u, v = x - left, y - top
    arc = 2 <= math.hypot(u - 4, v - 4) <= 4 and (v <= 4 or u >= 4)
    return arc or (u in (3, 4) and 8 <= v <= 10) or (u in (3, 4) and 12 <= v <= 13)


def combine(*insides):
    return lambda x, y: any(f(x, y) for f in insides)


def invisible(_x, _y):
    return None


# --- wheel scrolling --------------------------------------------------------------------------------

def arrow_head(direction, reach=11):
    """A filled head pointing along (dx, dy) from the centre, its tip `reach` pixels out."""
    dx, dy = direction
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length

    def inside(x, y):
        u = (x - 15) * ux + (y - 15) * uy
        v = -(x - 15) * uy + (y - 15) * ux
        head = reach - u
        return 0 <= head <= 5 and abs(v) <= head * 1.1
    return inside


def centre_dot(x, y):
    return math.hypot(x - 15, y - 15) <= 2


SCROLL_DIRECTIONS = [("N", (0, -1)), ("S", (0, 1)), ("E", (1, 0)), ("W", (-1, 0)),
                     ("NE", (1, -1)), ("NW", (-1, -1)), ("SE", (1, 1)), ("SW", (-1, 1))]
HEADS = dict(SCROLL_DIRECTIONS)


def scroll_cursor(*directions):
    """The centre dot with a head for each direction the scrolling goes or may go."""
    return outlined(combine(centre_dot, *(arrow_head(HEADS[d]) for d in directions)))


SCROLL_CURSORS = [("KVF_Scroll%sCursor" % name, scroll_cursor(name), (15, 15)) for name, _ in SCROLL_DIRECTIONS] + [
    ("KVF_ScrollNSCursor", scroll_cursor("N", "S"), (15, 15)),
    ("KVF_ScrollEWCursor", scroll_cursor("E", "W"), (15, 15)),
    ("KVF_ScrollNSEWCursor", scroll_cursor("N", "S", "E", "W"), (15, 15)),
]


def scroll_origin():
    """The mark left where the wheel button went down: a ringed dot on light grey, which is clear."""
    size = 28
    rows = grid(size, size, SILVER)
    for y in range(size):
        for x in range(size):
            r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
            if r <= 3:
                rows[y][x] = BLACK
            elif 11 <= r <= 13:
                rows[y][x] = BLACK
            elif r < 11:
                rows[y][x] = WHITE
    return packed_dib(size, size, 4, STANDARD16, rows)


CURSORS = [
    ("KVF_DefaultCursor", outlined(arrow), (1, 1)),
    ("KVF_IBeamCursor", outlined(i_beam), (15, 15)),
    ("KVF_WaitCursor", outlined(hourglass), (15, 15)),
    ("KVF_AppStartingCursor", outlined(combine(arrow, lambda x, y: hourglass(x, y, 14, 12, 10))), (1, 1)),
    ("KVF_ResizeNSCursor", outlined(double_arrow((0, 1))), (15, 15)),
    ("KVF_ResizeEWCursor", outlined(double_arrow((1, 0))), (15, 15)),
    ("KVF_ResizeNESWCursor", outlined(double_arrow((1, -1))), (15, 15)),
    ("KVF_ResizeNWSECursor", outlined(double_arrow((1, 1))), (15, 15)),
    ("KVF_ResizePaneNSCursor", outlined(splitter(True)), (15, 15)),
    ("KVF_ResizePaneEWCursor", outlined(splitter(False)), (15, 15)),
    ("KVF_NoDropCursor", outlined(circle_with_bar), (15, 15)),
    ("KVF_HelpCursor", outlined(combine(arrow, question)), (1, 1)),
    ("KVF_MagnifyCursor", outlined(magnifier), (12, 12)),
    ("KVF_PointingHandCursor", outlined(hand), (9, 2)),
    ("KVF_InvisibleCursor", invisible, (15, 15)),
] + SCROLL_CURSORS


# --- scroll bar arrows and animation frames -----------------------------------------------------------

ARROW = 7


def scroll_arrow(direction):
    """A black triangle on light grey (the button face once drawn), pointing along direction."""
    rows = grid(ARROW, ARROW, SILVER)
    # An upward triangle with its apex on row 2 and its base on row 4, turned as asked.
    up = [(3, 2), (2, 3), (3, 3), (4, 3), (1, 4), (2, 4), (3, 4), (4, 4), (5, 4)]
    turn = {
        "Up": lambda x, y: (x, y),
        "Down": lambda x, y: (x, ARROW - 1 - y),
        "Left": lambda x, y: (y, x),
        "Right": lambda x, y: (ARROW - 1 - y, x),
    }[direction]
    paint(rows, [turn(x, y) for x, y in up], BLACK)
    return packed_dib(ARROW, ARROW, 4, STANDARD16, rows)


FRAME = 32


def spinner_frame(index, count, background, spokes):
    """A ring of spokes around the centre: the spoke at `index` black, the ones it passed last grey,
    the others not drawn (the frames are recoloured between their background and black)."""
    rows = grid(FRAME, FRAME, background)
    for spoke in range(spokes):
        angle = 2 * math.pi * spoke / spokes
        age = (index - spoke * count // spokes) % count
        if age > count // 3:
            continue
        shade = BLACK if age == 0 else GREY
        cx, cy = 15.5 + 10 * math.sin(angle), 15.5 - 10 * math.cos(angle)
        for y in range(FRAME):
            for x in range(FRAME):
                if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= 3.2:
                    rows[y][x] = shade
    return packed_dib(FRAME, FRAME, 4, STANDARD16, rows)


# --- title bar buttons ----------------------------------------------------------------------------

TITLE_BUTTON = 9


def title_bar_button(points):
    """A black picture on light grey, the two colours the button replaces by its own."""
    rows = grid(TITLE_BUTTON, TITLE_BUTTON, SILVER)
    paint(rows, points, BLACK)
    return packed_dib(TITLE_BUTTON, TITLE_BUTTON, 4, STANDARD16, rows)


def frame_points(left, top, right, bottom):
    """A window outline with a two-pixel title edge."""
    points = [(x, y) for x in range(left, right + 1) for y in (top, top + 1, bottom)]
    return points + [(x, y) for y in range(top, bottom + 1) for x in (left, right)]


TITLE_BUTTONS = [
    ("KVF_CloseButtonBitmap", [(i + d, i) for i in range(1, 8) for d in (0, 1) if i + d < 8] +
     [(8 - i - d, i) for i in range(1, 8) for d in (0, 1) if 8 - i - d > 0]),
    ("KVF_HelpButtonBitmap", [(3, 1), (4, 1), (5, 1), (2, 2), (6, 2), (6, 3), (5, 4), (4, 5), (4, 7)]),
    ("KVF_MinimizeButtonBitmap", [(x, y) for x in range(2, 7) for y in (6, 7)]),
    ("KVF_MaximizeButtonBitmap", frame_points(1, 1, 7, 7)),
    ("KVF_RestoreButtonBitmap", frame_points(3, 1, 7, 5) + frame_points(1, 3, 5, 7)),
]


def title_bar_button_resources():
    for name, points in TITLE_BUTTONS:
        yield name + ".dib", title_bar_button(points)


def control_resources():
    for direction in ("Up", "Down", "Left", "Right"):
        yield "KVF_ScrollBar%sArrowBitmap.dib" % direction, scroll_arrow(direction)
    # The arrow button of dropdown controls points down like the scroll bar's.
    yield "KVF_DropDownArrowBitmap.dib", scroll_arrow("Down")
    for i in range(8):
        yield "KVF_ProgressIndicatorFrameBitmap%d.dib" % i, spinner_frame(i, 8, SILVER, 8)
    for i in range(5):
        yield "KVF_GearsProgressIndicatorFrameBitmap%d.dib" % i, spinner_frame(i, 5, WHITE, 5)


# --- list node pictures -----------------------------------------------------------------------------


# The pictures' ground colour, (164, 164, 164), which the list replaces by the window background so
# that a sign covers the tree's lines where they cross it; it takes the place of olive, which no
# node picture uses.
NODE_GROUND = 3
NODE_PALETTE = STANDARD16[:NODE_GROUND] + [(164, 164, 164)] + STANDARD16[NODE_GROUND + 1:]


def enclosed(size, outline):
    """The pixels that the outline encloses: those not reached from the border around it."""
    outline = set(outline)
    outside, todo = set(), [(x, y) for x in range(-1, size + 1) for y in (-1, size)] + [
        (x, y) for y in range(size) for x in (-1, size)]
    while todo:
        x, y = todo.pop()
        if (x, y) in outside or (x, y) in outline or not (-1 <= x <= size and -1 <= y <= size):
            continue
        outside.add((x, y))
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return [(x, y) for y in range(size) for x in range(size) if (x, y) not in outside and (x, y) not in outline]


def node_picture(size, points, index, ground=NODE_GROUND):
    """Light grey (transparent once loaded) around the sign drawn in one colour, its inside in the
    ground colour."""
    rows = grid(size, size, SILVER)
    paint(rows, enclosed(size, points), ground)
    paint(rows, points, index)
    return packed_dib(size, size, 4, NODE_PALETTE, rows)


def spans(row, columns):
    return [(x, row) for x in columns]


# The plain look's outlined plus (arms 4 pixels wide) and bar, in a 10 x 10 square.
PLAIN = 10
PLAIN_PLUS = (spans(0, range(3, 7)) + spans(1, (3, 6)) + spans(2, (3, 6)) +
              spans(3, list(range(0, 4)) + list(range(6, 10))) + spans(4, (0, 9)) + spans(5, (0, 9)) +
              spans(6, list(range(0, 4)) + list(range(6, 10))) + spans(7, (3, 6)) + spans(8, (3, 6)) +
              spans(9, range(3, 7)))
PLAIN_BAR = spans(3, range(0, 10)) + spans(4, (0, 9)) + spans(5, (0, 9)) + spans(6, range(0, 10))

# The Win95 look's box with a plus or a minus, and the subtle look's grey outlined plus and bar, in
# a 9 x 9 square.
SMALL_NODE = 9
WIN95_BOX = [(i, 0) for i in range(9)] + [(i, 8) for i in range(9)] + [(0, i) for i in range(9)] + [
    (8, i) for i in range(9)]
WIN95_MINUS = spans(4, range(2, 7))
WIN95_PLUS = WIN95_MINUS + [(4, y) for y in range(2, 7)]
SUBTLE_PLUS = (spans(1, range(3, 6)) + spans(2, (3, 5)) + spans(3, [1, 2, 3, 5, 6, 7]) + spans(4, (1, 7)) +
               spans(5, [1, 2, 3, 5, 6, 7]) + spans(6, (3, 5)) + spans(7, range(3, 6)))
SUBTLE_BAR = spans(3, range(1, 8)) + spans(4, (1, 7)) + spans(5, range(1, 8))

TRIANGLE = 12
TRIANGLE_INK = 64  # the dark grey of the triangle, shaded to the window text colour once loaded


def inside_triangle(px, py, corners):
    (ax, ay), (bx, by), (cx, cy) = corners
    d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by)
    d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy)
    d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def triangle_picture(corners):
    """A dark grey triangle on white, its edges shaded by the share of each pixel it covers (8 x 8
    samples). No pixel is the transparent light grey, so the ground stays opaque."""
    samples = 8
    rows = []
    for y in range(TRIANGLE):
        row = []
        for x in range(TRIANGLE):
            covered = 0
            if corners:
                for sy in range(samples):
                    for sx in range(samples):
                        if inside_triangle(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples, corners):
                            covered += 1
            level = round(255 - (255 - TRIANGLE_INK) * covered / (samples * samples))
            if level == 192:
                level = 191
            row.append((level, level, level))
        rows.append(row)
    return packed_dib(TRIANGLE, TRIANGLE, 24, [], rows)


# Pointing right (closed) and down (open), centred in the square.
TRIANGLE_CLOSED = ((4.0, 2.0), (4.0, 10.0), (8.5, 6.0))
TRIANGLE_OPEN = ((2.0, 4.0), (10.0, 4.0), (6.0, 8.5))


def list_node_resources():
    for focus in ("NoFocus", "Focus"):
        yield "KVF_Plain_NoChildren%sBitmap.dib" % focus, node_picture(PLAIN, [], MAGENTA)
        yield "KVF_Plain_Closed%sBitmap.dib" % focus, node_picture(PLAIN, PLAIN_PLUS, MAGENTA)
        yield "KVF_Plain_Open%sBitmap.dib" % focus, node_picture(PLAIN, PLAIN_BAR, MAGENTA)
    yield "KVF_Triangle_ClosedBitmap.dib", triangle_picture(TRIANGLE_CLOSED)
    yield "KVF_Triangle_OpenBitmap.dib", triangle_picture(TRIANGLE_OPEN)
    yield "KVF_Triangle_NoChildrenBitmap.dib", triangle_picture(None)
    yield "KVF_Win95_NoChildrenBitmap.dib", node_picture(SMALL_NODE, [], MAGENTA)
    yield "KVF_Win95_ClosedBitmap.dib", node_picture(SMALL_NODE, WIN95_BOX + WIN95_PLUS, MAGENTA)
    yield "KVF_Win95_OpenBitmap.dib", node_picture(SMALL_NODE, WIN95_BOX + WIN95_MINUS, MAGENTA)
    yield "KVF_Subtle_NoChildrenBitmap.dib", node_picture(SMALL_NODE, [], GREY)
    # The subtle look's ground is cyan, replaced by the window background in the same way.
    yield "KVF_Subtle_ClosedBitmap.dib", node_picture(SMALL_NODE, SUBTLE_PLUS, GREY, CYAN)
    yield "KVF_Subtle_OpenBitmap.dib", node_picture(SMALL_NODE, SUBTLE_BAR, GREY, CYAN)


def resources():
    yield "KVF_CheckBoxUpBitmap.dib", check_box([])
    yield "KVF_CheckBoxDownBitmap.dib", check_box(TICK)
    yield "KVF_CheckBoxUnknownBitmap.dib", check_box(QUESTION)
    yield "KVF_RadioButtonUpBitmap.dib", radio_button([])
    yield "KVF_RadioButtonDownBitmap.dib", radio_button(DOT)
    yield "KVF_RadioButtonUnknownBitmap.dib", radio_button(HOLLOW_DOT)
    yield "KVF_QuestionBitmap.dib", question_picture()
    yield "KVF_InformationBitmap.dib", information_picture()
    yield "KVF_WarningBitmap.dib", warning_picture()
    yield "KVF_SmallWarningIcon_Bitmap.dib", small_warning_picture()
    yield "KVF_ErrorBitmap.dib", error_picture()
    yield "KVF_FineCheckerboardBitmap_BlackOnWhite.dib", checkerboard_black_on_white()
    yield "KVF_FineCheckerboardBitmap_BlackOnLightGray.dib", checkerboard_black_on_light_grey()
    yield "KVF_ScrollOriginBitmap.dib", scroll_origin()
    for name, shape, hot_spot in CURSORS:
        yield name + ".cur", cursor(shape, hot_spot)
    yield from control_resources()
    yield from title_bar_button_resources()
    yield from list_node_resources()
    yield from toolbar_button_resources()
    yield from glyph_browser_resources()
    yield from popup_button_resources()
    yield from calendar_resources()
    yield from standard_toolbar_resources()
    yield from workspace_resources()
    yield from main_bitmap_resources()
    yield from sound_button_resources()
    yield from keystroke_recorder_resources()


# --- toolbar buttons of the simple grid --------------------------------------------------------------

TOOLBAR_BUTTON = 16


def toolbar_button(points):
    """A black picture on light grey, as the bitmap buttons expect."""
    rows = grid(TOOLBAR_BUTTON, TOOLBAR_BUTTON, SILVER)
    paint(rows, points, BLACK)
    return packed_dib(TOOLBAR_BUTTON, TOOLBAR_BUTTON, 4, STANDARD16, rows)


def arrow_points(up):
    """A filled arrow head over a two-pixel stem, pointing up or down."""
    points = []
    for row in range(6):
        y = 2 + row if up else 13 - row
        points += [(x, y) for x in range(7 - row, 9 + row)]
    for y in (range(8, 14) if up else range(2, 8)):
        points += [(7, y), (8, y)]
    return points


def sort_points():
    """Four bars growing downwards beside a downward arrow: a table put in order."""
    points = []
    for i, length in enumerate((3, 5, 7, 9)):
        y = 3 + 3 * i
        points += [(x, y) for x in range(2, 2 + length)] + [(x, y + 1) for x in range(2, 2 + length)]
    points += [(13, y) for y in range(2, 11)]
    for d in range(3):
        points += [(x, 11 + d) for x in range(11 + d, 16 - d)]
    return points


TOOLBAR_BUTTONS = [
    ("KVF_AddToolbarButtonBitmap",
     [(x, y) for x in range(3, 13) for y in (7, 8)] + [(x, y) for x in (7, 8) for y in range(3, 13)]),
    ("KVF_DeleteToolbarButtonBitmap",
     [(i + d, i) for i in range(3, 13) for d in (0, 1) if i + d < 13] +
     [(15 - i - d, i) for i in range(3, 13) for d in (0, 1) if 15 - i - d > 2]),
    ("KVF_MoveUpToolbarButtonBitmap", arrow_points(True)),
    ("KVF_MoveDownToolbarButtonBitmap", arrow_points(False)),
    ("KVF_SortToolbarButtonBitmap", sort_points()),
]


def toolbar_button_resources():
    for name, points in TOOLBAR_BUTTONS:
        yield name + ".dib", toolbar_button(points)


# --- glyph browser ----------------------------------------------------------------------------------

# How a browsed glyph stands on the keyboard focus path, 12 x 12 on light grey: a filled blue disc
# for a glyph on the path, a blue ring for its parent's focus child off the path, a small grey dot
# for any other child.
BROWSER_ICON = 12


def browser_icon(inner, outer, index):
    rows = grid(BROWSER_ICON, BROWSER_ICON, SILVER)
    centre = (BROWSER_ICON - 1) / 2
    for y in range(BROWSER_ICON):
        for x in range(BROWSER_ICON):
            if inner <= math.hypot(x - centre, y - centre) <= outer:
                rows[y][x] = index
    return packed_dib(BROWSER_ICON, BROWSER_ICON, 4, STANDARD16, rows)


def glyph_browser_resources():
    yield "KVF_Debug_GlyphBrowser_OnFocusPathBitmap.dib", browser_icon(0.0, 5.0, BLUE)
    yield "KVF_Debug_GlyphBrowser_FocusChildBitmap.dib", browser_icon(3.3, 5.0, BLUE)
    yield "KVF_Debug_GlyphBrowser_NotFocusChildBitmap.dib", browser_icon(0.0, 2.2, GREY)


def main():
    write_resources(HERE, "the GUI framework", "generate_resources.py", resources())

# ---- standard toolbar button pictures ---------------------------------------------------------
# 16 x 16 pictures for the toolbar's fourteen standard buttons and the documents' Save button, in the
# shared toolbar text-art colours.

STANDARD_TOOLBAR_PICTURES = [
    ("KVF_PropertiesToolbarButtonBitmap", [
        "................", ".kkkkkkkkkkkkk..", ".knnnnnnnnnnnk..", ".kwwwwwwwwwwwk..",
        ".kwkkkwwkkkkwk..", ".kwwwwwwwwwwwk..", ".kwkkwwkkkkkwk..", ".kwwwwwwwwwwwk..",
        ".kwkkkkwwkkwwk..", ".kwwwwwwwwwwwk..", ".kwkkwwkkkkwwk..", ".kwwwwwwwwwwwk..",
        ".kkkkkkkkkkkkk..", "................", "................", "................"]),
    ("KVF_InspectToolbarButtonBitmap", [
        "................", "....kkkk........", "..kkwwwwkk......", "..kwwwwwwk......",
        ".kwwwwwwwwk.....", ".kwwwwwwwwk.....", ".kwwwwwwwwk.....", ".kwwwwwwwwk.....",
        "..kwwwwwwk......", "..kkwwwwkk......", "....kkkkkkk.....", "..........kkk...",
        "...........kkk..", "............kkk.", ".............kk.", "................"]),
    ("KVF_PageSetupToolbarButtonBitmap", [
        "................", "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwkkkkwwkwk...",
        "..kwwwwwwwkkkk..", "..kwkkkkkkwwwk..", "..kwwwwwwwwwwk..", "..kwkkkkkkkkwk..",
        "..kwwwwwwwwwwk..", "..kwkkkkkkwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..",
        "..kkkkkkkkkkkk..", "...g.g.g.g.g.g..", "..gggggggggggg..", "................"]),
    ("KVF_PrintPreviewToolbarButtonBitmap", [
        "................", ".kkkkkkkkk......", ".kwwwwwwwkk.....", ".kwkkkkwwkwk....",
        ".kwwwkkkkkkkk...", ".kwwkwwwwkwwk...", ".kwkwwwwwwkwk...", ".kwkwwwwwwkwk...",
        ".kwkwwwwwwkwk...", ".kwwkwwwwkwwk...", ".kwwwkkkkkwwk...", ".kwwwwwwwwkkk...",
        ".kkkkkkkkkkkkk..", "............kkk.", ".............kk.", "................"]),
    ("KVF_PrintToolbarButtonBitmap", [
        "................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwkkkkwk....",
        "....kwwwwwwk....", "..kkkkkkkkkkkk..", ".kggggggggggggk.", ".kwwwwwwwwwwwwk.",
        ".kwwwwwwwwwGGwk.", ".kggggggggggggk.", ".kggggggggggggk.", ".kkkkkkkkkkkkkk.",
        "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................", "................"]),
    ("KVF_CutToolbarButtonBitmap", [
        "................", "....k.....k.....", "....k.....k.....", "....kk...kk.....",
        ".....k...k......", ".....kk.kk......", "......kkk.......", ".......k........",
        "......nkn.......", ".....nn.nn......", "..nnnn...nnnn...", ".n...n...n...n..",
        ".n...n...n...n..", ".n...n...n...n..", "..nnn.....nnn...", "................"]),
    ("KVF_CopyToolbarButtonBitmap", [
        "................", ".kkkkkkk........", ".kwwwwwkk.......", ".kwkkkwkwk......",
        ".kwwwwkkkkkkk...", ".kwkkkkwwwwwkk..", ".kwwwwkwkkkwkwk.", ".kwkkkkwwwwwkkkk",
        ".kwwwwkwkkkkkwk.", ".kkkkkkwwwwwwwk.", "......kwkkkkkwk.", "......kwwwwwwwk.",
        "......kwkkkkkwk.", "......kwwwwwwwk.", "......kkkkkkkkk.", "................"]),
    ("KVF_PasteToolbarButtonBitmap", [
        "................", ".....kkkkk......", "..kkkkyyykkkk...", ".kokyykkkyyokk..",
        ".kookkkkkkkook..", ".koooooooooook..", ".koooookkkkkkkk.", ".kooookwwwwwwwk.",
        ".kooookwkkkkkwk.", ".kooookwwwwwwwk.", ".kooookwkkkkkwk.", ".kooookwwwwwwwk.",
        ".kooookwkkkkwwk.", ".kkkkkkwwwwwwwk.", "......kkkkkkkkk.", "................"]),
    ("KVF_DeleteCrossToolbarButtonBitmap", [
        "................", "................", "..rr.......rr...", "..rrr.....rrr...",
        "...rrr...rrr....", "....rrr.rrr.....", ".....rrrrr......", "......rrr.......",
        ".....rrrrr......", "....rrr.rrr.....", "...rrr...rrr....", "..rrr.....rrr...",
        "..rr.......rr...", "................", "................", "................"]),
    ("KVF_AddPlusSignToolbarButtonBitmap", [
        "................", "................", "......GGGG......", "......GGGG......",
        "......GGGG......", "......GGGG......", "..GGGGGGGGGGGG..", "..GGGGGGGGGGGG..",
        "..GGGGGGGGGGGG..", "..GGGGGGGGGGGG..", "......GGGG......", "......GGGG......",
        "......GGGG......", "......GGGG......", "................", "................"]),
    ("KVF_UndoToolbarButtonBitmap", [
        "................", "................", "....k...........", "...kk...........",
        "..kkkkkkkkk.....", ".kkkkkkkkkkk....", "..kk.......kk...", "...k........kk..",
        "............kk..", "............kk..", "............kk..", "...........kk...",
        "........kkkkk...", "........kkkk....", "................", "................"]),
    ("KVF_RedoToolbarButtonBitmap", [
        "................", "................", "...........k....", "...........kk...",
        ".....kkkkkkkkk..", "....kkkkkkkkkkk.", "...kk.......kk..", "..kk........k...",
        "..kk............", "..kk............", "..kk............", "...kk...........",
        "...kkkkk........", "....kkkk........", "................", "................"]),
    ("KVF_BrowseBack_ToolbarButtonBitmap", [
        "................", "................", "......k.........", ".....kk.........",
        "....kGk.........", "...kGGkkkkkkkk..", "..kGGGGGGGGGGk..", ".kGGGGGGGGGGGk..",
        "..kGGGGGGGGGGk..", "...kGGkkkkkkkk..", "....kGk.........", ".....kk.........",
        "......k.........", "................", "................", "................"]),
    ("KVF_PLUGIN_SaveToolbarButtonBitmap", [
        "................", ".kkkkkkkkkkkkkk.", ".kttkwwwwwwkttk.", ".kttkwwwwwwkttk.",
        ".kttkwwwwwwkttk.", ".kttkwwwwwwkttk.", ".kttkkkkkkkkttk.", ".kttttttttttttk.",
        ".kttttttttttttk.", ".kttkkkkkkkkttk.", ".kttkwwkkkkkttk.", ".kttkwwkkkkkttk.",
        ".kttkwwkkkkkttk.", "..kkkkkkkkkkkkk.", "................", "................"]),
    # The select tool of picture controls: the pointer arrow.
    ("KVF_ArrowMouseCursorToolbarButtonBitmap", [
        "................", "...k............", "...kk...........", "...kwk..........",
        "...kwwk.........", "...kwwwk........", "...kwwwwk.......", "...kwwwwwk......",
        "...kwwwwwwk.....", "...kwwwwkkkk....", "...kwkwwk.......", "...kk.kwwk......",
        "...k..kwwk......", ".......kwwk.....", "........kk......", "................"]),
    ("KVF_BrowseForward_ToolbarButtonBitmap", [
        "................", "................", ".........k......", ".........kk.....",
        ".........kGk....", "..kkkkkkkkGGk...", "..kGGGGGGGGGGk..", "..kGGGGGGGGGGGk.",
        "..kGGGGGGGGGGk..", "..kkkkkkkkGGk...", ".........kGk....", ".........kk.....",
        ".........k......", "................", "................", "................"]),
]


def standard_toolbar_resources():
    for name, art in STANDARD_TOOLBAR_PICTURES:
        yield name + ".dib", toolbar_art_picture(art)


# --- popup buttons of the value inputs -------------------------------------------------------------

POPUP_BUTTON = (11, 9)

# An ellipsis at the foot: the button opens a dialog.
ELLIPSIS = [(x + d, y) for x in (1, 4, 7) for d in (0, 1) for y in (6, 7)]
# A pair of braces: the button inserts a symbolic field.
BRACES = ([(3, 0), (2, 1), (2, 2), (2, 3), (1, 4), (2, 5), (2, 6), (2, 7), (3, 8)] +
          [(7, 0), (8, 1), (8, 2), (8, 3), (9, 4), (8, 5), (8, 6), (8, 7), (7, 8)])


def popup_button_picture(points):
    """Black on light grey, the two colours the bitmap button replaces by its own."""
    width, height = POPUP_BUTTON
    rows = grid(width, height, SILVER)
    paint(rows, points, BLACK)
    return packed_dib(width, height, 4, STANDARD16, rows)


def popup_button_resources():
    yield "KVF_ClientWithPopupButtonControlBitmap.dib", popup_button_picture(ELLIPSIS)
    yield "KVF_InsertSymbolButtonBitmap.dib", popup_button_picture(BRACES)


# --- calendar and dropdown date buttons -----------------------------------------------------------

CALENDAR_ARROW = (9, 7)


def left_triangle(left):
    """A triangle four pixels wide pointing left, its tip in column `left`, on the middle row."""
    return [(left + d, y) for d in range(4) for y in range(3 - d, 4 + d)]


def calendar_arrow(points, mirrored):
    width, height = CALENDAR_ARROW
    rows = grid(width, height, SILVER)
    paint(rows, [(width - 1 - x, y) if mirrored else (x, y) for x, y in points], BLACK)
    return packed_dib(width, height, 4, STANDARD16, rows)


SMALL_MARK = 9
CHECK = [(1, 4), (2, 5), (3, 6), (4, 5), (5, 4), (6, 3), (7, 2)]
CROSS = [(i, i) for i in range(1, 8)] + [(8 - i, i) for i in range(1, 8)]


def small_mark(points):
    """A two-pixel-thick mark, black on light grey."""
    rows = grid(SMALL_MARK, SMALL_MARK, SILVER)
    paint(rows, points + [(x, y + 1) for x, y in points], BLACK)
    return packed_dib(SMALL_MARK, SMALL_MARK, 4, STANDARD16, rows)


def calendar_resources():
    single = left_triangle(2)
    double = left_triangle(0) + left_triangle(4)
    yield "KVF_CalendarPreviousYearBitmap.dib", calendar_arrow(double, False)
    yield "KVF_CalendarPreviousMonthBitmap.dib", calendar_arrow(single, False)
    yield "KVF_CalendarNextMonthBitmap.dib", calendar_arrow(single, True)
    yield "KVF_CalendarNextYearBitmap.dib", calendar_arrow(double, True)
    yield "KVF_SmallAcceptCheckBitmap.dib", small_mark(CHECK)
    yield "KVF_SmallCancelCrossBitmap.dib", small_mark(CROSS)


# --- workspace items --------------------------------------------------------------------------------

# The title-bar picture of a workspace item that names none of its own, 16 x 16 on light grey: a
# white page with a folded top right corner, a black outline and four navy lines of text.
DOCUMENT_VIEW = 16


def document_view_picture():
    rows = grid(DOCUMENT_VIEW, DOCUMENT_VIEW, SILVER)
    left, top, right, bottom, fold = 2, 1, 13, 14, 4
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - left + (top + fold - y) <= right - left:
                rows[y][x] = WHITE
    outline = ([(x, top) for x in range(left, right - fold + 1)] +
               [(x, bottom) for x in range(left, right + 1)] +
               [(left, y) for y in range(top, bottom + 1)] +
               [(right, y) for y in range(top + fold, bottom + 1)] +
               [(right - fold + i, top + i) for i in range(fold + 1)] +
               [(right - fold, y) for y in range(top, top + fold + 1)] +
               [(x, top + fold) for x in range(right - fold, right + 1)])
    paint(rows, outline, BLACK)
    for y in (6, 8, 10, 12):
        paint(rows, [(x, y) for x in range(left + 2, right - 1)], NAVY)
    return packed_dib(DOCUMENT_VIEW, DOCUMENT_VIEW, 4, STANDARD16, rows)


def workspace_resources():
    yield "KVF_DefaultDocumentViewBitmap.dib", document_view_picture()


# ---- the program's default picture ------------------------------------------------------------
# 48 x 48: three noise contours around a source, as the about box shows a program without a
# picture of its own.

MAIN_BITMAP = 48


def main_bitmap_picture():
    rows = grid(MAIN_BITMAP, MAIN_BITMAP, SILVER)
    centre = (MAIN_BITMAP - 1) / 2.0
    for radius, colour in ((21, NAVY), (14, TEAL), (7, BLUE)):
        for y in range(MAIN_BITMAP):
            for x in range(MAIN_BITMAP):
                d = ((x - centre) ** 2 + ((y - centre) * 1.25) ** 2) ** 0.5
                if abs(d - radius) < 1.0:
                    rows[y][x] = colour
    paint(rows, [(x, y) for x in (23, 24) for y in (23, 24)], RED)
    return packed_dib(MAIN_BITMAP, MAIN_BITMAP, 4, STANDARD16, rows)


def main_bitmap_resources():
    yield "KVF_DefaultMainBitmap.dib", main_bitmap_picture()


# ---- the sound dialog's listen buttons ----------------------------------------------------------
# 16 x 16 toolbar pictures: play (a triangle pointing right up to a bar) and stop (a square).


def forward_line_points():
    points = []
    for x in range(3, 11):
        reach = (x - 3) // 2
        points += [(x, y) for y in range(4 + reach, 12 - reach)]
    points += [(x, y) for x in (11, 12) for y in range(3, 13)]
    return points


def sound_button_resources():
    yield "KVF_ForwardLineToolbarButtonBitmap.dib", toolbar_button(forward_line_points())
    yield "KVF_StopToolbarButtonBitmap.dib", toolbar_button([(x, y) for x in range(4, 12) for y in range(4, 12)])


# ---- the keystroke recorder's toolbar buttons -------------------------------------------------
# 16 x 16 in the standard toolbar pictures' colours: the record button a dot, dark red while up
# and bright red ringed in black while recording (down); the playback button a green triangle
# pointing right over a bar of keys.

KEYSTROKE_RECORDER_PICTURES = [
    ("KVF_PLUGIN_KeystrokeRecorder_Record_Up_ToolbarButtonBitmap", [
        "................", "................", "................", "......mmmm......",
        ".....mmmmmm.....", "....mmmmmmmm....", "...mmmmmmmmmm...", "...mmmmmmmmmm...",
        "...mmmmmmmmmm...", "...mmmmmmmmmm...", "....mmmmmmmm....", ".....mmmmmm.....",
        "......mmmm......", "................", "................", "................"]),
    ("KVF_PLUGIN_KeystrokeRecorder_Record_Down_ToolbarButtonBitmap", [
        "................", "................", ".....kkkkkk.....", "....krrrrrrk....",
        "...krrrrrrrrk...", "..krrrrrrrrrrk..", "..krrwwrrrrrrk..", "..krrwrrrrrrrk..",
        "..krrrrrrrrrrk..", "..krrrrrrrrrrk..", "...krrrrrrrrk...", "....krrrrrrk....",
        ".....kkkkkk.....", "................", "................", "................"]),
    ("KVF_PLUGIN_KeystrokeRecorder_Playback_ToolbarButtonBitmap", [
        "................", "....k...........", "....kk..........", "....kGk.........",
        "....kGGk........", "....kGGGk.......", "....kGGGGk......", "....kGGGGGk.....",
        "....kGGGGk......", "....kGGGk.......", "....kGGk........", "....kGk.........",
        "....kk..........", "....k...........", ".kkk.kkk.kkk.kkk", "................"]),
]


def keystroke_recorder_resources():
    for name, art in KEYSTROKE_RECORDER_PICTURES:
        yield name + ".dib", toolbar_art_picture(art)


if __name__ == "__main__":
    main()
