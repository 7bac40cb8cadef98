"""Drawing and packing helpers that the libraries' resource generators share.

A bitmap resource is a packed DIB: a BMP file without its 14-byte file header, rows stored bottom-up,
each padded to four bytes. A cursor resource is its hot spot (two little-endian 16-bit words)
followed by a packed monochrome DIB twice as high as the cursor, the colour (XOR) mask below the
transparency (AND) mask. A generator imports this module by putting this folder on its path:

    sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))
    import resource_pictures
"""

import os
import struct

# The standard 16-colour palette, as (red, green, blue), and the names of its entries.
STANDARD16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
(BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN,
 WHITE) = range(16)

MONOCHROME = [(0, 0, 0), (255, 255, 255)]


def packed_dib(width, height, bits, palette, rows):
    """rows[y][x] from the top: palette indices for 1, 4 and 8 bits, (r, g, b) for 24 bits."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 2835, 2835, len(palette), 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    stride = (width * bits + 31) // 32 * 4
    data = b""
    for row in reversed(rows):  # bottom-up
        line = _packed_row_24(row) if bits == 24 else _packed_row_indexed(row, bits)
        data += line + b"\0" * (stride - len(line))
    return header + table + data


def _packed_row_24(row):
    return b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)


def _packed_row_indexed(row, bits):
    value, count, out = 0, 0, bytearray()
    for index in row:
        value = (value << bits) | index
        count += bits
        if count == 8:
            out.append(value)
            value, count = 0, 0
    if count:
        out.append(value << (8 - count))
    return bytes(out)


def standard16_dib(rows):
    """A 4-bit picture in the standard palette, as wide and high as rows."""
    return packed_dib(len(rows[0]), len(rows), 4, STANDARD16, rows)


def grid(width, height, fill):
    return [[fill] * width for _ in range(height)]


def paint(rows, points, index):
    for x, y in points:
        rows[y][x] = index


class Picture:
    """A picture of palette indices on a light grey ground, drawn with clipped dots."""

    def __init__(self, width, height, ground=SILVER):
        self.width, self.height = width, height
        self.rows = grid(width, height, ground)

    def dot(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = c

    def box(self, x0, y0, x1, y1, c):
        """Fills the rectangle from (x0, y0) to (x1, y1), both corners included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, c)
            self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, c)
            self.dot(x1, y, c)

    def sheet(self, x0, y0, x1, y1):
        """A white sheet with a black edge."""
        self.box(x0, y0, x1, y1, WHITE)
        self.frame(x0, y0, x1, y1, BLACK)

    def dib(self):
        return standard16_dib(self.rows)


# --- 16 x 16 toolbar pictures drawn as text art -------------------------------------------------------
# One character a pixel: light grey (".") is transparent and black ("k") becomes the button text
# colour; the other colours stay.

TOOLBAR_ART_COLOURS = {".": SILVER, "k": BLACK, "w": WHITE, "g": GREY, "n": NAVY, "r": RED, "G": GREEN,
                       "y": YELLOW, "b": BLUE, "t": TEAL, "m": MAROON, "o": OLIVE}


def toolbar_art_picture(art):
    assert len(art) == 16 and all(len(row) == 16 for row in art)
    return standard16_dib([[TOOLBAR_ART_COLOURS[c] for c in row] for row in art])


# --- cursors ------------------------------------------------------------------------------------------

CURSOR = 32


def cursor(shape, hot_spot):
    """shape(x, y) gives 'fill' (white), 'edge' (black) or None (transparent)."""
    pixels = [[shape(x, y) for x in range(CURSOR)] for y in range(CURSOR)]
    xor = [[1 if p == "fill" else 0 for p in row] for row in pixels]
    and_mask = [[1 if p is None else 0 for p in row] for row in pixels]
    dib = packed_dib(CURSOR, CURSOR * 2, 1, MONOCHROME, xor + and_mask)
    return struct.pack("<HH", *hot_spot) + dib


# --- icons ------------------------------------------------------------------------------------------


def icon_file(rows, transparent):
    """An icon file of one 4-bit image in the standard palette: its directory, then the image, the
    colour picture above the transparency (AND) mask, in which the transparent index shows through."""
    size = len(rows)
    assert all(len(row) == size for row in rows)
    colour = packed_dib(size, size, 4, STANDARD16, rows)
    # The image of an icon file is twice as high: the colour picture above the AND mask.
    image_header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    table_and_bits = colour[40:]
    mask_rows = [[1 if c == transparent else 0 for c in row] for row in rows]
    mask = packed_dib(size, size, 1, MONOCHROME, mask_rows)[40 + 8:]
    image = image_header + table_and_bits + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    return directory + image


# --- writing ------------------------------------------------------------------------------------------


def write_files(directory, resources):
    """Writes each (file name, bytes) of resources into directory; returns the file names."""
    names = []
    for file_name, data in resources:
        with open(os.path.join(directory, file_name), "wb") as out:
            out.write(data)
        names.append(file_name)
    return names


def write_resources(directory, owner, generator, resources):
    """Writes the resources and the manifest that names each one as a BITMAP (.dib), CURSOR (.cur) or
    GROUP_ICON (.ico)."""
    kinds = {".cur": "CURSOR", ".ico": "GROUP_ICON"}
    manifest = ["# Resources of %s, written by %s." % (owner, generator)]
    for file_name in write_files(directory, resources):
        name, extension = os.path.splitext(file_name)
        manifest.append("%s %s %s" % (name, kinds.get(extension, "BITMAP"), file_name))
    with open(os.path.join(directory, "resources.manifest"), "w") as out:
        out.write("\n".join(manifest) + "\n")
