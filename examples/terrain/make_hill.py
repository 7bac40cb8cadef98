#!/usr/bin/env python3
"""Writes hilhp01.dlg, the example's hypsography file: a small USGS DLG file in the optional
format (one record per line) with the contours of a round hill in UTM zone 17. Run it in this
folder to make the file again; the file is committed, so the demo does not need Python."""

import math


def fortran_d(value, width, decimals):
    """Fortran Dw.d output: 0.ddddD+xx, right-justified."""
    if value == 0.0:
        mantissa, exponent = 0.0, 0
    else:
        exponent = math.floor(math.log10(abs(value))) + 1
        mantissa = value / 10.0**exponent
    text = "%.*fD%+03d" % (decimals, mantissa, exponent)
    return text.rjust(width)


def f(value, width, decimals):
    return ("%.*f" % (decimals, value)).rjust(width)


def i(value, width):
    return str(value).rjust(width)


SW, NW, NE, SE = (500000.0, 3873000.0), (500000.0, 3876000.0), (503000.0, 3876000.0), (503000.0, 3872995.0)
CENTRE = (501500.0, 3874500.0)

# Contours: (radius in metres, elevation in metres). The outermost ring borders the area outside
# the map and is passed over by elvrak; the last line is a contour without an elevation code.
rings = [(250.0 * k, 400 - 10 * k) for k in range(1, 7)]
lines = []
for radius, elevation in rings:
    pts = []
    for v in range(17):  # closed: the last vertex repeats the first
        a = 2.0 * math.pi * (v % 16) / 16
        pts.append((CENTRE[0] + radius * math.cos(a), CENTRE[1] + 0.9 * radius * math.sin(a)))
    outside = radius == 1500.0
    lines.append((pts, [(20, 200), (24, elevation)], 1 if outside else 2, 3))
lines.append(([(500200.0, 3873200.0), (500400.0, 3873300.0), (500600.0, 3873250.0)], [(20, 200)], 2, 3))

records = []
records.append("USGS-NMD  DLG DATA - CHARACTER FORMAT - 09-29-82 VERSION")
records.append("EXAMPLE HILL, XX".ljust(40) + " " + "1990".ljust(10) + " " + i(24000, 8) + "   " + "   ")
records.append(" " * 41 + "1990" + " " + "    " + " " + "    " + " " + "    " + "   N" + "   0,  0")
records.append(i(3, 6) + i(1, 6) + i(17, 6) + i(2, 6) + fortran_d(2.54, 18, 11) + i(4, 6) + i(0, 6) + i(4, 6) + i(1, 6))
for r in range(5):
    records.append(fortran_d(0.0, 24, 15) * 3)
records.append(fortran_d(1.0, 18, 11) + fortran_d(0.0, 18, 11) * 3)
for label, (x, y) in zip(("SW", "NW", "NE", "SE"), (SW, NW, NE, SE)):
    records.append(label + " " * 4 + f(35.0, 12, 6) + f(-81.0, 12, 6) + " " * 6 + f(x, 12, 2) + f(y, 12, 2))
nodes, areas = len(lines), len(lines) + 1
records.append("HYPSOGRAPHY".ljust(20) + i(20, 4) + i(nodes, 6) + i(nodes, 6) + " 01" + " " + i(areas, 6) + i(areas, 6)
               + " 011" + i(len(lines), 6) + i(len(lines), 6) + "   1")
for k in range(1, nodes + 1):
    x, y = lines[k - 1][0][0]
    records.append("N" + i(k, 5) + f(x, 12, 2) + f(y, 12, 2) + i(0, 6) * 6)
for k in range(1, areas + 1):
    records.append("A" + i(k, 5) + f(CENTRE[0], 12, 2) + f(CENTRE[1], 12, 2) + i(0, 6) * 6)
for m, (pts, attributes, left, right) in enumerate(lines, start=1):
    records.append("L" + i(m, 5) + i(m, 6) + i(m, 6) + i(left, 6) + i(right, 6) + " " * 12 + i(len(pts), 6)
                   + i(len(attributes), 6) + i(0, 6))
    for s in range(0, len(pts), 3):
        records.append("".join(f(x, 12, 2) + f(y, 12, 2) for x, y in pts[s:s + 3]))
    codes = [c for pair in attributes for c in pair]
    for s in range(0, len(codes), 12):
        records.append("".join(i(c, 6) for c in codes[s:s + 12]))

with open("hilhp01.dlg", "w", newline="\n") as out:
    for r in records:
        out.write(r.rstrip() + "\n")
