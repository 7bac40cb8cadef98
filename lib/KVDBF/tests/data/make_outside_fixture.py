#!/usr/bin/env python3
"""Writes outside.dbf: a dBase III table laid out by hand, byte by byte, the way other programs
write them, to check that the reader takes in files it did not write itself.

Fields: NAME (C 12), MEMO (M 10, skipped by the reader), CODE (C 4), COUNT (N 6.0), LEVEL (N 8.2),
RATIO (F 10.4), SEEN (D 8), OK (L 1). Rows: three live records with a deleted one between the first
and the second, and unparseable numbers, a blank date and an unknown logical in the last one.
"""
import struct
import sys

fields = [
    (b"NAME", b"C", 12, 0),
    (b"MEMO", b"M", 10, 0),
    (b"CODE", b"C", 4, 0),
    (b"COUNT", b"N", 6, 0),
    (b"LEVEL", b"N", 8, 2),
    (b"RATIO", b"F", 10, 4),
    (b"SEEN", b"D", 8, 0),
    (b"OK", b"L", 1, 0),
]

rows = [
    (b" ", [b"Alpha", b"0000000001", b"A1", b"42", b"12.50", b"0.1250", b"20240105", b"T"]),
    (b"*", [b"Gone", b"0000000002", b"XX", b"1", b"1.00", b"1.0000", b"20000101", b"F"]),
    (b" ", [b"  Beta", b"", b"B2", b"-17", b"-3.25", b"2.5000", b"19991231", b"n"]),
    (b" ", [b"Gamma\x00junk", b"", b"C3", b"1.5", b"", b"abc", b"", b"?"]),
]


def field_text(value, letter, width):
    if letter in (b"N", b"F"):
        return value.rjust(width)
    return value.ljust(width)


def main(path):
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = bytearray()
    out += struct.pack("<BBBBiHH20x", 3, 124, 1, 5, len(rows), header_length, record_length)
    for name, letter, width, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name, letter, width, decimals)
    out += b"\r"
    for flag, values in rows:
        out += flag
        for (name, letter, width, decimals), value in zip(fields, values):
            out += field_text(value, letter, width)
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "outside.dbf")
