#!/usr/bin/env python3
"""Writes sections.dxf, the hand-made drawing of the DXF reader tests: HEADER, TABLES, BLOCKS and
ENTITIES sections with CR LF line ends; points (one with blanks around a value, one without X),
entities the reader passes over (CIRCLE, TEXT, LWPOLYLINE, INSERT, a lower-case "point"), a block
holding a LINE with Z values, an open and a closed POLYLINE and a LINE. Group codes are written
right-aligned in three columns. Run it in this folder to make the file again."""

GROUPS = [
    (0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"), (9, "$EXTMIN"), (10, "-1.0"), (20, "-2.0"),
    (0, "ENDSEC"),
    (0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "LAYER"), (70, "1"), (0, "LAYER"), (2, "Roads"), (70, "0"),
    (62, "7"), (6, "CONTINUOUS"), (0, "ENDTAB"), (0, "ENDSEC"),
    (0, "SECTION"), (2, "BLOCKS"), (0, "BLOCK"), (8, "0"), (2, "MARK"), (70, "0"), (10, "0.0"), (20, "0.0"),
    (0, "LINE"), (8, "0"), (10, "100.0"), (20, "200.0"), (30, "5.0"), (11, "101.0"), (21, "201.0"), (31, "9.0"),
    (0, "ENDBLK"), (8, "0"), (0, "ENDSEC"),
    (0, "SECTION"), (2, "ENTITIES"),
    (0, "POINT"), (8, "Sites"), (10, "   12.5   "), (20, "3.25"), (30, "99.0"), (38, "4.0"),
    (0, "POINT"), (8, "Sites"), (20, "7.0"),
    (0, "CIRCLE"), (8, "0"), (10, "1.0"), (20, "1.0"), (40, "3.0"),
    (0, "TEXT"), (10, "2.0"), (20, "2.0"), (1, "POINT"),
    (0, "LWPOLYLINE"), (90, "2"), (10, "50.0"), (20, "50.0"), (10, "51.0"), (20, "51.0"),
    (0, "point"), (10, "8.0"), (20, "8.0"),
    (0, "INSERT"), (2, "MARK"), (10, "500.0"), (20, "500.0"),
    (0, "POLYLINE"), (8, "Roads"), (66, "1"),
    (0, "VERTEX"), (10, "0.0"), (20, "0.0"), (42, "1.0"),
    (0, "VERTEX"), (10, "10.0"), (20, "0.0"),
    (0, "VERTEX"), (10, "10.0"), (20, "5.0"),
    (0, "SEQEND"),
    (0, "POLYLINE"), (8, "Lakes"), (66, "1"), (70, "  1"),
    (0, "VERTEX"), (10, "20.0"), (20, "20.0"),
    (0, "VERTEX"), (10, "30.0"), (20, "20.0"),
    (0, "VERTEX"), (10, "25.0"), (20, "28.0"),
    (0, "SEQEND"),
    (0, " LINE "), (10, "-4.0"), (20, "-5.0"), (11, "6.0"), (21, "7.0"),
    (0, "ENDSEC"),
    (0, "EOF"),
]

with open("sections.dxf", "w", newline="") as out:
    for code, value in GROUPS:
        out.write(str(code).rjust(3) + "\r\n" + value + "\r\n")
