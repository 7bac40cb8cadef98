#!/usr/bin/env python3
"""Writes synthetic outside terrain files whose value is known at every sample.

    make_terrain_files.py srtm PATH N
        An SRTM tile of N x N samples (1201 or 3601): big-endian 16-bit integers, rows from north
        to south, sample (row r from the north, column c from the west) = 100 + 3 c - 2 r, except
        sample (5, 7), which is missing (-32768).
    make_terrain_files.py gridfloat BASE NCOLS NROWS XLL YLL CELLSIZE ORDER NODATA
        A GridFloat pair BASE.flt and BASE.hdr; ORDER is LSBFIRST or MSBFIRST; NODATA is a number
        written as the header's nodata_value, or "none" to leave the key out (the files then mark
        missing samples with -9999). Sample (r, c) = 50 + 0.5 c + 0.25 r, except sample (1, 1),
        which is missing.
    make_terrain_files.py dlg PATH
        A level-3 hydrography line graph (UTM zone 17) of six 1000 m squares in a row from
        x = 500000 to 506000, y = 3873000 to 3874000, whose areas carry, from west to east, the
        codes (50, 421); (50, 421) (50, 610); (50, 111) (50, 421); (50, 112); (50, 102); (20, 421).
        The records are those of the line-graph reader's own fixture generator
        (lib/KVGIS/tests/data/make_dlg.py).
    make_terrain_files.py nlcd BASE NCOLS NROWS ULXMAP ULYMAP XDIM|noxdim
        An NLCD 2001 raster in its distributed form: BASE.bil (one byte a cell, rows from north to
        south), BASE.hdr with capitalised keys (XDIM and YDIM 30 written unless "noxdim") and the
        ArcInfo projection file BASE.prj of the conterminous Albers system (parallels 29 30 and
        45 30, central meridian -96, origin latitude 23, each line ending in a comment). Cell
        (r, c) holds CLASSES[(r + c) % 6] = 11, 41, 21, 0, 127, 90.

Nothing else is written; the tests compute the same values from the same formulas.
"""
import os
import struct
import sys

SQUARE_CODES = [[(50, 421)], [(50, 421), (50, 610)], [(50, 111), (50, 421)], [(50, 112)], [(50, 102)],
                [(20, 421)]]


def srtm(path, n):
    n = int(n)
    if n not in (1201, 3601):
        raise SystemExit("N must be 1201 or 3601")
    with open(path, "wb") as f:
        for r in range(n):
            row = [100 + 3 * c - 2 * r for c in range(n)]
            if r == 5:
                row[7] = -32768
            f.write(struct.pack(">%dh" % n, *row))


def gridfloat(base, ncols, nrows, xll, yll, cellsize, order, nodata):
    ncols, nrows = int(ncols), int(nrows)
    missing = -9999.0 if nodata == "none" else float(nodata)
    endian = ">" if order.upper() == "MSBFIRST" else "<"
    with open(base + ".flt", "wb") as f:
        for r in range(nrows):
            row = [50 + 0.5 * c + 0.25 * r for c in range(ncols)]
            if r == 1:
                row[1] = missing
            f.write(struct.pack("%s%df" % (endian, ncols), *row))
    lines = [
        ("ncols", str(ncols)),
        ("nrows", str(nrows)),
        ("xllcorner", xll),
        ("yllcorner", yll),
        ("cellsize", cellsize),
    ]
    if nodata != "none":
        lines.append(("NODATA_value", nodata))
    lines.append(("byteorder", order))
    with open(base + ".hdr", "w", newline="\r\n") as f:
        for key, value in lines:
            f.write("%-14s%s\n" % (key, value))


CLASSES = [11, 41, 21, 0, 127, 90]

PRJ = """Projection    ALBERS
Datum         NAD83
Spheroid      GRS80
Units         METERS
Zunits        NO
Xshift        0.0
Yshift        0.0
Parameters
  29 30  0.0 /* 1st standard parallel
  45 30  0.0 /* 2nd standard parallel
 -96  0  0.0 /* central meridian
  23  0  0.0 /* latitude of projection's origin
0.0 /* false easting (meters)
0.0 /* false northing (meters)
"""


def nlcd(base, ncols, nrows, ulx, uly, xdim):
    ncols, nrows = int(ncols), int(nrows)
    with open(base + ".bil", "wb") as f:
        for r in range(nrows):
            f.write(bytes(CLASSES[(r + c) % len(CLASSES)] for c in range(ncols)))
    lines = ["BYTEORDER      M", "LAYOUT         BIL", "NROWS          %d" % nrows, "NCOLS          %d" % ncols,
             "NBANDS         1", "NBITS          8", "BANDROWBYTES   %d" % ncols, "TOTALROWBYTES  %d" % ncols,
             "BANDGAPBYTES   0", "NODATA         0", "ULXMAP         %s" % ulx, "ULYMAP         %s" % uly]
    if xdim != "noxdim":
        lines += ["XDIM           %s" % xdim, "YDIM           %s" % xdim]
    with open(base + ".hdr", "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(base + ".prj", "w", newline="\r\n") as f:
        f.write(PRJ)


def dlg(path):
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, os.path.join(here, "..", "..", "..", "lib", "KVGIS", "tests", "data"))
    import make_dlg

    count = len(SQUARE_CODES)
    x0, y0, side = 500000.0, 3873000.0, 1000.0
    # Nodes 1..7 along the southern edge, 8..14 along the northern one.
    bottom = lambda k: k + 1
    top = lambda k: k + count + 2
    lines = []  # (start, end, left, right, points, codes); area 1 is outside, square k is area k + 2
    for k in range(count):  # southern edges run east: the square is on their left
        lines.append((bottom(k), bottom(k + 1), k + 2, 1, [(x0 + k * side, y0), (x0 + (k + 1) * side, y0)], []))
    for k in range(count):  # northern edges run east: the square is on their right
        lines.append((top(k), top(k + 1), 1, k + 2,
                      [(x0 + k * side, y0 + side), (x0 + (k + 1) * side, y0 + side)], []))
    for k in range(count + 1):  # meridians run north: west square on the left, east one on the right
        left = k + 1 if k > 0 else 1
        right = k + 2 if k < count else 1
        lines.append((bottom(k), top(k), left, right, [(x0 + k * side, y0), (x0 + k * side, y0 + side)], []))
    node_lines = {}
    for m, (s, e, _, _, _, _) in enumerate(lines, start=1):
        node_lines.setdefault(s, []).append(m)
        node_lines.setdefault(e, []).append(m)
    nodes = []
    for k in range(count + 1):
        nodes.append((x0 + k * side, y0, node_lines[bottom(k)], []))
    for k in range(count + 1):
        nodes.append((x0 + k * side, y0 + side, node_lines[top(k)], []))
    areas = [((x0 - side, y0 - side), [(0, 0)], 0)]
    areas += [((x0 + (k + 0.5) * side, y0 + side / 2), codes, 0) for k, codes in enumerate(SQUARE_CODES)]
    make_dlg.NODES, make_dlg.AREAS, make_dlg.LINES = nodes, areas, lines
    with open(path, "w", newline="") as out:
        out.write("".join(x.rstrip() + "\n" for x in make_dlg.records()))


if __name__ == "__main__":
    commands = {"srtm": srtm, "gridfloat": gridfloat, "dlg": dlg, "nlcd": nlcd}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        raise SystemExit(__doc__)
    commands[sys.argv[1]](*sys.argv[2:])
