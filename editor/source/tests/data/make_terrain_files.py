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

Nothing else is written; the tests compute the same values from the same formulas.
"""
import struct
import sys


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


if __name__ == "__main__":
    commands = {"srtm": srtm, "gridfloat": gridfloat}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        raise SystemExit(__doc__)
    commands[sys.argv[1]](*sys.argv[2:])
