#!/usr/bin/env python3
"""Writes the compiled library-symbols resource "KVPIC_LibrarySymbolsCompiledResources": 134 named
point symbols, each at one to four sizes, as plain black-and-white pictograms of our own on a
transparent background (black and white are the colours a symbol recolours). The layout: a 24-byte
header (magic, count and the offsets of the directory, names, size tables and images), the
directory of name and size-table offsets, the NUL-terminated names, per symbol the sizes with their
image-record offsets and the search keywords, and the image records (hotspot x and y, -9999 for the
centre, then the length and bytes of a PNG or BMP file). All values little-endian. Its line in resources.manifest is
written by generate_brush_patterns.py. Run it from anywhere; it writes beside itself."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCE = "KVPIC_LibrarySymbolsCompiledResources"
MAGIC = 0x4E9839BA
CENTRE = -9999

NAMES = [
    "Airplane", "Animal Paw", "Apple", "Archaeological Site", "Archery", "Bank", "Bar", "Bar Two", "Baseball",
    "Battlefield", "Beacon", "Beacon Two", "Bicycle", "Binoculars", "Biohazard", "Bird", "Bird Three", "Bird Two",
    "Boat Ramp", "Book", "Bus", "Cafe", "Camera", "Camping", "Canoe", "Car", "Caravan Park", "Casino", "Castle",
    "Cat", "Church", "Cinema", "Communications Tower", "Court", "Crane", "Cricket", "Crosscountry Skiing",
    "Diving", "Do Not Enter", "Downhill Skiing", "Drinking Water", "Fish", "Fishing", "Flag", "Flower",
    "Fountain", "FuelPump", "Golf", "Gymnastics", "Heart", "Helicopter", "Helipad", "Hiking", "Hiking Two",
    "Horse Riding", "Hospital", "Hotel", "House", "House Two", "Iceskating", "Information", "Jetski",
    "Lighthouse", "Lightning", "Marina", "Marker", "Minature Golf", "Mine or Quarry", "Motorcycle",
    "Mountaineering", "Museum", "Nursery", "Nursery Two", "Observation Tower", "Parking", "Pharmacy",
    "Picnic Area", "Place of Worship", "Place of Worship Buddhist", "Place of Worship Christian",
    "Place of Worship Hindu", "Place of Worship Islamic", "Place of Worship Jain", "Place of Worship Jewish",
    "Place of Worship Shinto", "Place of Worship Sikh", "Playground", "Playground Two", "Post Office",
    "Power Line Tower", "Power Station", "Radioactive", "Recycling", "Rest Area", "Restaurant", "Resturant Two",
    "Running", "Sailing", "School", "School Two", "Shelter", "Ship", "Shipwreck", "Shooting", "Shopping Cart",
    "Siren or Alarm", "Skull and Crossbones", "Skull and Crossbones Two", "Soccer", "Solar Farm", "Spring",
    "Spring - wide halo", "Subway", "Suitcase", "Swimming", "Taxi", "Tennis", "Theatre", "Toilets",
    "Toilets Two", "Tools", "Train", "Tree Coniferous", "Tree Deciduous", "Trees Mixed", "Trekker",
    "University", "Viewpoint", "Walking", "Windfarm", "Windmill", "Windsurfing", "Youth Hostel", "Zoo",
]

# Sizes and hotspots where they differ from sizes 24 and 36 with centred hotspots.
SIZES = {
    "Marker": [(24, (7, 20)), (36, (10, 31)), (50, (15, 48))],
    "Parking": [(18, None)],
    "Toilets": [(18, None)],
    "Power Station": [(24, None), (36, None), (48, None)],
    "Rest Area": [(24, None)],
    "Viewpoint": [(18, None), (21, None), (24, None), (36, None)],
}
# The few pictures stored as BMP files, by name and size.
BMP_IMAGES = {("Parking", 18), ("Toilets", 18), ("Rest Area", 24)}

KEYWORDS = {
    "Airplane": "aircraft airport jet transportation tourism tourist travel ground runup static pad",
}

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


class Raster:
    """An RGBA raster, rows from the top, transparent to begin with."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [[CLEAR] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def fill(self, inside, colour):
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.rows[y][x] = colour


def shape_test(kind, cx, cy, r):
    if kind == 0:  # disc
        return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == 1:  # square
        return lambda x, y: abs(x - cx) <= r * 0.85 and abs(y - cy) <= r * 0.85
    if kind == 2:  # diamond
        return lambda x, y: abs(x - cx) + abs(y - cy) <= r
    return lambda x, y: y <= cy + r * 0.8 and abs(x - cx) <= (y - (cy - r)) * 0.6  # triangle


def pictogram(index, size):
    """A black badge whose shape follows the symbol's place in the list, with a white mark inside
    whose shape follows it too, so that neighbouring symbols look different."""
    img = Raster(size, size)
    c = (size - 1) / 2.0 + 0.5
    r = size * 0.46
    img.fill(shape_test(index % 4, c, c, r), BLACK)
    img.fill(shape_test((index // 4) % 4, c, c + (size * 0.04 if index % 4 == 3 else 0), r * 0.42), WHITE)
    return img


def marker(size, hotspot):
    """A map pin standing on its tip, which is the hotspot."""
    hx, hy = hotspot
    width = 2 * hx + 1
    img = Raster(width, size)
    head = hx + 0.5
    cx, cy = hx + 0.5, head
    tip = hy + 0.5

    def inside(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 <= head * head:
            return True
        if cy <= y <= tip:
            return abs(x - cx) <= head * (tip - y) / (tip - cy)
        return False

    img.fill(inside, BLACK)
    img.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= (head * 0.4) ** 2, WHITE)
    return img


def png(img):
    raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in img.rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", img.width, img.height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp(img):
    """A 24-bit BMP file; transparent pixels become white."""
    stride = (img.width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(img.rows):
        line = b"".join(struct.pack("BBB", b, g, r) if a else b"\xff\xff\xff" for (r, g, b, a) in row)
        data += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, img.width, img.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info)) + info + bytes(data)


def keywords(name):
    if name in KEYWORDS:
        return KEYWORDS[name]
    words = [w.lower() for w in name.replace("-", " ").split() if w.lower() not in ("or", "and", "of", "two", "three")]
    return " ".join(words + ["symbol"])


def build():
    names = bytearray()
    tables = bytearray()
    images = bytearray()
    directory = bytearray()
    for index, name in enumerate(NAMES):
        directory += struct.pack("<ii", len(names), len(tables))
        names += name.encode("latin-1") + b"\0"
        sizes = SIZES.get(name, [(24, None), (36, None)])
        tables += struct.pack("<h", len(sizes))
        for size, hotspot in sizes:
            tables += struct.pack("<hi", size, len(images))
            picture = marker(size, hotspot) if name == "Marker" else pictogram(index, size)
            data = bmp(picture) if (name, size) in BMP_IMAGES else png(picture)
            hx, hy = hotspot if hotspot else (CENTRE, CENTRE)
            images += struct.pack("<hhi", hx, hy, len(data)) + data
        tables += keywords(name).encode("latin-1") + b"\0"
    directory_offset = 24
    names_offset = directory_offset + len(directory)
    tables_offset = names_offset + len(names)
    images_offset = tables_offset + len(tables)
    header = struct.pack("<Iiiiii", MAGIC, len(NAMES), directory_offset, names_offset, tables_offset, images_offset)
    return header + bytes(directory) + bytes(names) + bytes(tables) + bytes(images)


def main():
    assert len(NAMES) == 134
    with open(os.path.join(HERE, RESOURCE + ".bin"), "wb") as f:
        f.write(build())


if __name__ == "__main__":
    main()
