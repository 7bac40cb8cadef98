#!/usr/bin/env python3
"""Writes the synthetic CADRG map of the CADRG tests into data/cadrg/ beside this script.

The map is one boundary rectangle of 2 x 2 frames, west 10, south 50, 0.5 degrees wide and 0.4
high (zone 3), and a second, polar rectangle (zone J) with no frames. Each frame is 1536 x 1536
pixels in 6 x 6 subframes of 256 pixels and encodes one part of a known picture of the whole
rectangle: with X counted from the west edge and Y from the north edge of the rectangle in pixels
(3072 x 3072 in all), the palette index of a pixel is

    36 * min(5, X // 512) + 6 * min(5, Y // 512) + (X + 2 * Y) % 6

and palette entry i is the colour cube (51 * (i // 36), 51 * (i // 6 % 6), 51 * (i % 6)). Every
4 x 4 block of the picture is one code of a codebook built for it; the code numbers are spread
over the whole 12-bit range and the codebook's unused codes hold other kernels.

    FRAMES/C0R0PLLE.TL1  plain RPF, little-endian
    FRAMES/C1R0PLBE.TL1  plain RPF, big-endian; five lookup offset records, the fifth (table id 5)
                        with counts that would fail the checks
    FRAMES/C0R1NIBE.TL1  NITF-wrapped, big-endian, a real NITF 2.1 file of one VQ image (IC C4);
                        three colormap offset records: a grey table (id 3), the 216-colour table
                        (id 2) that is used, and a 217-colour one (id 2) after it that is not
    FRAMES/C1R1NILE.TL1  NITF-wrapped, little-endian, with a subframe mask marking subframe
                        (column 0, row 5) absent, and 217 colours (the 217th is 255, 0, 255)

    A.TOC               the table of contents, plain RPF, little-endian
    A_NITF.TOC          the same table, NITF-wrapped and big-endian (copied as A.TOC by the tests
                        that read it)
    layout.txt          "<file> <field> <offset> <size> <byte order>" for every named field, so that
                        the tests damage exactly the value they mean

Run it in any folder; it writes beside itself, or into the folder given as its argument."""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "cadrg")

WEST, SOUTH = 10.0, 50.0
FRAME_W, FRAME_H = 0.25, 0.2
COLS, ROWS = 2, 2
SUBFRAMES = 6
SUB_PX = 256
FRAME_PX = SUBFRAMES * SUB_PX
BAND_PX = 512
CODES = 4096
RESOLUTION_M = 150.0


def picture_index(x, y):
    return 36 * min(5, x // BAND_PX) + 6 * min(5, y // BAND_PX) + (x + 2 * y) % 6


def cube_colour(i):
    return (51 * (i // 36), 51 * (i // 6 % 6), 51 * (i % 6))


class Block:
    """A run of bytes of one byte order whose named fields are remembered by offset."""

    def __init__(self, big):
        self.big = big
        self.b = bytearray()
        self.fields = []  # (name, offset, size)

    def _put(self, fmt, value, name):
        data = struct.pack((">" if self.big else "<") + fmt, value)
        if name:
            self.fields.append((name, len(self.b), len(data)))
        self.b += data

    def u1(self, v, name=None):
        self._put("B", v, name)

    def u2(self, v, name=None):
        self._put("H", v, name)

    def u4(self, v, name=None):
        self._put("I", v, name)

    def r8(self, v, name=None):
        self._put("d", v, name)

    def asc(self, text, n, name=None):
        data = text.encode("ascii").ljust(n, b" ")[:n]
        if name:
            self.fields.append((name, len(self.b), n))
        self.b += data

    def raw(self, data, name=None):
        if name:
            self.fields.append((name, len(self.b), len(data)))
        self.b += data


class RPFFile:
    """An RPF file: header, location section and components, optionally NITF-wrapped."""

    def __init__(self, name, big):
        self.name = name
        self.big = big
        self.components = []  # (id, Block)

    def add(self, cid, block):
        self.components.append((cid, block))

    def build(self, header_at, loc_at, file_name_field, extra_ids=(), gaps=None):
        """The 48-byte RPF header meant for header_at, the bytes from loc_at on (location section
        and components in order, with gaps[id] filler bytes before a component), and the named
        fields at their offsets in the file."""
        gaps = gaps or {}
        ids = [cid for cid, _ in self.components] + list(extra_ids)
        header = Block(self.big)
        header.u1(0 if self.big else 0xFF, "endian")
        header.u2(48, "header_length")
        header.raw(file_name_field.encode("ascii").rjust(12, b" ") if file_name_field == "A.TOC"
                   else file_name_field.encode("ascii").ljust(12, b" "))
        header.u1(0)
        header.asc("MIL-C-89038", 15)
        header.asc("19941006", 8)
        header.asc("U", 1)
        header.asc("", 2)
        header.asc("", 2)
        header.u4(loc_at, "location_section")
        loc = Block(self.big)
        loc.u2(14 + 10 * len(ids))
        loc.u4(14)
        loc.u2(len(ids), "location_count")
        loc.u2(10)
        loc.u4(0)
        pos = loc_at + 14 + 10 * len(ids)
        placed = []
        for cid, block in self.components:
            pos += gaps.get(cid, 0)
            placed.append((cid, pos, block))
            pos += len(block.b)
        for cid, at, block in placed:
            loc.u2(cid, "loc_id_%d" % cid)
            loc.u4(len(block.b))
            loc.u4(at, "loc_at_%d" % cid)
        for cid in extra_ids:  # ids a reader passes over
            loc.u2(cid)
            loc.u4(0)
            loc.u4(0)
        fields = [(n, header_at + o, s) for n, o, s in header.fields]
        fields += [(n, loc_at + o, s) for n, o, s in loc.fields]
        body = bytearray(loc.b)
        for cid, at, block in placed:
            fields += [("c%d_%s" % (cid, n), at + o, s) for n, o, s in block.fields]
            body += b"\0" * gaps.get(cid, 0) + block.b
        return bytes(header.b), bytes(body), fields


# --- NITF 2.1 wrapping ---

def nitf_file_header(file_length, header_length, images, udhd, title=b"Synthetic CADRG test chart"):
    """images: (subheader length, image length) of each image segment."""
    h = b"NITF02.10" + b"03" + b"BF01" + b"SONDREL".ljust(10) + b"20261219000000"
    h += title.ljust(80)
    h += b"U" + b" " * 2 + b" " * 11 + b" " * 2 + b" " * 20 + b" " * 2 + b" " * 8 + b" " * 4
    h += b" " + b" " * 8 + b" " * 43 + b" " + b" " * 40 + b" " + b" " * 8 + b" " * 15
    h += b"00000" + b"00000" + b"0" + b"\x00\x00\x00" + b"SONDREL".ljust(24) + b" " * 18
    h += b"%012d" % file_length + b"%06d" % header_length
    h += b"%03d" % len(images) + b"".join(b"%06d%010d" % i for i in images)
    h += b"000" + b"000" + b"000" + b"000" + b"000"
    if udhd:
        h += b"%05d" % (len(udhd) + 3) + b"000" + udhd
    else:
        h += b"00000"
    h += b"00000"
    return h


def nitf_file_header_length(images, udhd_length):
    return len(nitf_file_header(0, 0, [(0, 0)] * images, b"\0" * udhd_length))


# Bytes of the image data before the spatial data subsection of a wrapped frame.
IMAGE_DATA_LEAD = 8
# The RPFHDR extension: tag, length and the 48-byte RPF header.
RPFHDR_TRE_LENGTH = 11 + 48


def dms(value, lat):
    hemi = ("N" if value >= 0 else "S") if lat else ("E" if value >= 0 else "W")
    v = abs(value)
    d = int(v)
    m = int(round((v - d) * 60 * 60)) // 60
    s = int(round((v - d) * 3600)) - m * 60
    return (b"%02d%02d%02d" if lat else b"%03d%02d%02d") % (d, m, s) + hemi.encode()


def nitf_image_subheader(rows, cols, corners, udid, ic, lut):
    """corners: (lat, lon) of the upper-left, upper-right, lower-right and lower-left."""
    h = b"IM" + b"C0R1_NB   " + b"20261219000000" + b" " * 17 + b"CADRG".ljust(80)
    h += b"U" + b" " * 2 + b" " * 11 + b" " * 2 + b" " * 20 + b" " * 2 + b" " * 8 + b" " * 4
    h += b" " + b" " * 8 + b" " * 43 + b" " + b" " * 40 + b" " + b" " * 8 + b" " * 15
    h += b"0" + b" " * 42 + b"%08d" % rows + b"%08d" % cols + b"INT" + b"RGB/LUT " + b"MAP     "
    h += b"08" + b"R" + b"G" + b"".join(dms(lat, True) + dms(lon, False) for lat, lon in corners)
    # One band of palette indices whose three look-up tables hold the primary colours.
    h += b"0" + ic + b"0.75" + b"1" + b"LU" + b" " * 6 + b"N" + b"   " + b"3" + b"%05d" % len(lut[0])
    h += b"".join(bytes(t) for t in lut)
    h += b"0" + b"B" + b"%04d" % SUBFRAMES + b"%04d" % SUBFRAMES + b"%04d" % SUB_PX + b"%04d" % SUB_PX
    h += b"08" + b"001" + b"000" + b"0000000000" + b"1.0 "
    h += b"%05d" % (len(udid) + 3) + b"000" + udid + b"00000"
    return h


def tre(tag, data):
    return tag + b"%05d" % len(data) + data


# --- frames ---

def frame_picture(col, row):
    """The frame's palette indices, rows from the north, as a list of rows."""
    x0 = col * FRAME_PX
    y0 = (ROWS - 1 - row) * FRAME_PX
    return [[picture_index(x0 + x, y0 + y) for x in range(FRAME_PX)] for y in range(FRAME_PX)]


def codebook_for(picture):
    """Kernels of the picture's 4 x 4 blocks, each given a code spread over the 12-bit range."""
    kernels = {}
    codes = []
    for by in range(FRAME_PX // 4):
        row = []
        for bx in range(FRAME_PX // 4):
            k = tuple(tuple(picture[4 * by + t][4 * bx + j] for j in range(4)) for t in range(4))
            if k not in kernels:
                kernels[k] = (len(kernels) * 389 + 1234) % CODES
            row.append(kernels[k])
        codes.append(row)
    book = [None] * CODES
    for k, c in kernels.items():
        book[c] = k
    for c in range(CODES):
        if book[c] is None:
            book[c] = tuple(tuple((c + 7 * t + 3 * j) % 216 for j in range(4)) for t in range(4))
    return book, codes


def pack_subframe(codes, r, s):
    out = bytearray()
    for q in range(64):
        line = codes[r * 64 + q][s * 64:(s + 1) * 64]
        for k in range(0, 64, 2):
            a, b = line[k], line[k + 1]
            out += bytes([a >> 4, ((a & 0xF) << 4) | (b >> 8), b & 0xFF])
    return bytes(out)


def make_frame(name, col, row, big, nitf, absent=(), colormaps=((2, 216),), lookup_records=4,
               extra_ids=()):
    picture = frame_picture(col, row)
    book, codes = codebook_for(picture)
    f = RPFFile(name, big)
    west, south = WEST + col * FRAME_W, SOUTH + row * FRAME_H
    east, north = west + FRAME_W, south + FRAME_H

    cov = Block(big)
    for n, v in (("nw_lat", north), ("nw_lon", west), ("sw_lat", south), ("sw_lon", west),
                 ("ne_lat", north), ("ne_lon", east), ("se_lat", south), ("se_lon", east)):
        cov.r8(v, n)
    # Resolutions in metres, intervals in degrees a pixel.
    for v in (RESOLUTION_M, RESOLUTION_M, FRAME_H / FRAME_PX, FRAME_W / FRAME_PX):
        cov.r8(v)
    f.add(130, cov)

    comp = Block(big)
    comp.u2(1, "algorithm")
    comp.u2(lookup_records, "lookup_records")
    comp.u2(0)
    f.add(131, comp)

    look = Block(big)
    look.u4(6, "table_offset")
    look.u2(14)
    tables_at = 6 + 14 * lookup_records
    for i in range(lookup_records):
        tid = i + 1
        if tid <= 4:
            look.u2(tid, "id_%d" % tid)
            look.u4(CODES, "records_%d" % tid)
            look.u2(4, "values_%d" % tid)
            look.u2(8, "bits_%d" % tid)
            look.u4(tables_at + i * CODES * 4, "offset_%d" % tid)
        else:  # a table that is passed over whatever it says
            look.u2(tid)
            look.u4(7)
            look.u2(3)
            look.u2(5)
            look.u4(0)
    for t in range(4):
        look.raw(bytes(v for c in range(CODES) for v in book[c][t]), "table_%d" % (t + 1))
    f.add(132, look)

    grey = Block(big)
    grey.u1(len(colormaps), "offset_records")
    grey.u1(0)
    grey.asc("", 12)
    f.add(134, grey)

    cmap = Block(big)
    cmap.u4(6, "table_offset")
    cmap.u2(17)
    at = 6 + 17 * len(colormaps)
    offsets = []
    for tid, n in colormaps:
        offsets.append(at)
        at += 4 * n
    for i, ((tid, n), off) in enumerate(zip(colormaps, offsets)):
        cmap.u2(tid, "id_%d" % i)
        cmap.u4(n, "count_%d" % i)
        cmap.u1(4)
        cmap.u2(0)
        cmap.u4(off, "offset_%d" % i)
        cmap.u4(0)
    for tid, n in colormaps:
        for i in range(n):
            if tid != 2:
                rgb = (i, i, i)
            elif i < 216:
                rgb = cube_colour(i)
            else:
                rgb = (255, 0, 255)
            cmap.raw(bytes(rgb) + b"\x00")
    f.add(135, cmap)

    desc = Block(big)
    desc.u2(1, "spectral_groups")
    desc.u2(SUBFRAMES * SUBFRAMES, "subframe_tables")
    desc.u2(1, "spectral_band_tables")
    desc.u2(1, "spectral_band_lines")
    desc.u2(SUBFRAMES, "subframes_ew")
    desc.u2(SUBFRAMES, "subframes_ns")
    desc.u4(SUB_PX, "output_columns")
    desc.u4(SUB_PX, "output_rows")
    desc.u4(6 if absent else 0xFFFFFFFF, "mask_table_offset")
    desc.u4(0xFFFFFFFF)
    f.add(136, desc)

    disp = Block(big)
    disp.u4(64, "rows")
    disp.u4(64, "codes_per_row")
    disp.u1(12, "bit_length")
    f.add(137, disp)

    # Spatial data: present subframes from north to south, west to east in each row.
    order = [(s, r) for r in range(SUBFRAMES) for s in range(SUBFRAMES) if (s, r) not in absent]
    if absent:
        mask = Block(big)
        mask.u2(4, "sequence_record_length")
        mask.u2(0)
        mask.u2(0)
        for s in range(SUBFRAMES):
            for r in range(SUBFRAMES):
                mask.u4(0xFFFFFFFF if (s, r) in absent else 6144 * order.index((s, r)))
        f.add(138, mask)

    spatial = Block(big)
    for s, r in order:
        spatial.raw(pack_subframe(codes, r, s))
    spatial.fields.append(("end", len(spatial.b), 0))

    f.add(140, spatial)
    if not nitf:
        header, body, fields = f.build(0, 48, name, extra_ids)
        return header + body, fields

    # An NITF 2.1 file of one image: the RPF header in the file header's user-defined data, the
    # location section and the subheaders in the image subheader's RPFIMG extension, the spatial
    # data as the image data. Extensions are tag (6), length (5) and data; a subheader ends with
    # the 5-byte length of its (empty) extended data, which lies between the RPFIMG data and the
    # image data.
    corners = ((north, west), (north, east), (south, east), (south, west))
    fh_len = nitf_file_header_length(1, RPFHDR_TRE_LENGTH)
    _, probe, _ = f.build(0, 48, name, extra_ids)
    sections_len = len(probe) - len(spatial.b)
    udid_len = 11 + sections_len
    primary = [n for tid, n in colormaps if tid == 2][0]
    colours = [cube_colour(i) if i < 216 else (255, 0, 255) for i in range(primary)]
    lut = [[c[k] for c in colours] for k in range(3)]
    is_len = len(nitf_image_subheader(FRAME_PX, FRAME_PX, corners, b"\0" * udid_len, b"C4", lut))
    rpfhdr_at = fh_len - 5 - 48
    rpfimg_at = fh_len + is_len - 5 - sections_len
    # The spatial data start a little into the image data, as the mask subsection would place them.
    header, body, fields = f.build(rpfhdr_at, rpfimg_at, name, extra_ids, {140: 5 + IMAGE_DATA_LEAD})
    sections = body[:sections_len]
    image = body[sections_len + 5:]
    ic = b"M4" if absent else b"C4"
    sub = nitf_image_subheader(FRAME_PX, FRAME_PX, corners, tre(b"RPFIMG", sections), ic, lut)
    total = fh_len + len(sub) + len(image)
    head = nitf_file_header(total, fh_len, [(len(sub), len(image))], tre(b"RPFHDR", header))
    out = head + sub + image
    assert len(head) == fh_len and len(sub) == is_len and len(out) == total
    assert out[rpfhdr_at:rpfhdr_at + 48] == header
    assert out[rpfimg_at:rpfimg_at + sections_len] == sections
    return out, fields


# --- the table of contents ---

FRAMES = [
    # name, column, row, big-endian, NITF, options
    ("C0R0PLLE.TL1", 0, 0, False, False, {}),
    ("C1R0PLBE.TL1", 1, 0, True, False, {"lookup_records": 5, "extra_ids": (133, 139)}),
    ("C0R1NIBE.TL1", 0, 1, True, True, {"colormaps": ((3, 217), (2, 216), (2, 217))}),
    ("C1R1NILE.TL1", 1, 1, False, True, {"absent": ((0, 5),), "colormaps": ((2, 217),)}),
]
PATH = "./FRAMES/"


def make_toc(big, nitf):
    f = RPFFile("A.TOC", big)
    sub = Block(big)
    sub.u4(0, "table_offset")
    sub.u2(2, "count")
    sub.u2(132, "record_length")
    f.add(148, sub)

    table = Block(big)
    rects = [
        ("CADRG", "55:1", "1:250K", "3", "SYNTH", WEST, SOUTH, COLS * FRAME_W, ROWS * FRAME_H, COLS, ROWS),
        ("CADRG", "55:1", "1:250K", "J", "SYNTH", -10.0, 85.0, 1.0, 1.0, 1, 1),
    ]
    for i, (pdt, ratio, scale, zone, producer, w, s, width, height, ncols, nrows) in enumerate(rects):
        e, n = w + width, s + height
        table.asc(pdt, 5)
        table.asc(ratio, 5)
        table.asc(scale, 12)
        table.asc(zone, 1, "zone_%d" % i)
        table.asc(producer, 5)
        for name, v in (("nw_lat", n), ("nw_lon", w), ("sw_lat", s), ("sw_lon", w),
                        ("ne_lat", n), ("ne_lon", e), ("se_lat", s), ("se_lon", e)):
            table.r8(v, "%s_%d" % (name, i))
        for v in (RESOLUTION_M, RESOLUTION_M, height / (nrows * FRAME_PX), width / (ncols * FRAME_PX)):
            table.r8(v)
        table.u4(nrows, "rows_%d" % i)
        table.u4(ncols, "columns_%d" % i)
    f.add(149, table)

    idx = Block(big)
    idx.u1(ord("U"))
    idx.u4(0, "table_offset")
    idx.u4(len(FRAMES), "count")
    idx.u2(1, "path_records")
    idx.u2(33, "record_length")
    f.add(150, idx)

    records = Block(big)
    path_at = 33 * len(FRAMES)
    for i, (name, col, row, _, _, _) in enumerate(FRAMES):
        records.u2(0, "rectangle_%d" % i)
        records.u2(row, "row_%d" % i)
        records.u2(col, "column_%d" % i)
        records.u4(path_at, "path_offset_%d" % i)
        records.asc(name, 12, "name_%d" % i)
        records.asc("", 6)
        records.asc("U", 1)
        records.asc("", 2)
        records.asc("", 2)
    records.u2(len(PATH), "path_length")
    records.asc(PATH, len(PATH), "path")
    f.add(151, records)

    if not nitf:
        header, body, fields = f.build(0, 48, "A.TOC")
        return header + body, fields
    # No segments: the RPF sections follow the NITF file header.
    fh_len = nitf_file_header_length(0, RPFHDR_TRE_LENGTH)
    header, body, fields = f.build(fh_len - 5 - 48, fh_len, "A.TOC")
    # Readers know a wrapped table of contents by its file title.
    head = nitf_file_header(fh_len + len(body), fh_len, [], tre(b"RPFHDR", header), b"A.TOC")
    assert len(head) == fh_len
    return head + body, fields


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    os.makedirs(os.path.join(OUT, "FRAMES"), exist_ok=True)
    layout = []

    def write(rel, data, fields, big):
        with open(os.path.join(OUT, rel), "wb") as out:
            out.write(data)
        order = "big" if big else "little"
        for n, o, s in fields:
            layout.append("%s %s %d %d %s" % (rel, n, o, s, order))

    for name, col, row, big, nitf, opts in FRAMES:
        data, fields = make_frame(name, col, row, big, nitf, **opts)
        write("FRAMES/" + name, data, fields, big)
    data, fields = make_toc(False, False)
    write("A.TOC", data, fields, False)
    data, fields = make_toc(True, True)
    write("A_NITF.TOC", data, fields, True)
    with open(os.path.join(OUT, "layout.txt"), "w", newline="\n") as out:
        out.write("\n".join(layout) + "\n")


if __name__ == "__main__":
    main()
