#!/usr/bin/env python3
"""Writes the line-graph fixtures of the map tests: two lakes side by side (one hydrography code,
so their shared shore is no outline), a primary road across the outside area, a one-point trail,
and a spring node with seven codes, in UTM zone 17. The same records are written with CR LF line
ends (lakes_crlf.dlg), LF line ends with trailing blanks cut (lakes_lf.dlg) and as unbroken
80-column records (lakes_80.dlg). Run it in this folder to make the files again."""


def i(value, width):
    return str(value).rjust(width)


def f(value, width, decimals):
    return ("%.*f" % (decimals, value)).rjust(width)


def d(value, width):
    """Fortran D output, right-justified."""
    return ("%.11fD+01" % (value / 10.0)).rjust(width) if value else "0.00000000000D+00".rjust(width)


NODES = [  # (x, y, line ids listed, attribute codes)
    (500000.0, 3873000.0, list(range(1, 14)), []),  # thirteen listed ids: two id records
    (501000.0, 3873000.0, [1, 2, 5], []),
    (501000.0, 3874000.0, [2, 3, 7], []),
    (500000.0, 3874000.0, [3, 4], []),
    (502000.0, 3873000.0, [5, 6], []),
    (502000.0, 3874000.0, [6, 7], []),
    (500000.0, 3872500.0, [8], []),
    (503000.0, 3872500.0, [8], []),
    (503500.0, 3874500.0, [9], [(50, 300), (50, 301), (50, 302), (50, 303), (50, 304), (50, 305), (50, 306)]),
]
AREAS = [  # (representative point, attribute codes, coordinate pairs listed)
    ((499000.0, 3871000.0), [(0, 0)], 0),
    ((500500.0, 3873500.0), [(50, 421)], 0),
    ((501500.0, 3873500.0), [(50, 421)], 4),  # four listed pairs: two coordinate records
]
LINES = [  # (start, end, left, right, points, attribute codes)
    (1, 2, 2, 1, [(500000.0, 3873000.0), (501000.0, 3873000.0)], []),
    (2, 3, 2, 3, [(501000.0, 3873000.0), (501000.0, 3874000.0)], []),
    (3, 4, 2, 1, [(501000.0, 3874000.0), (500000.0, 3874000.0)], []),
    (4, 1, 2, 1, [(500000.0, 3874000.0), (500000.0, 3873000.0)], []),
    (2, 5, 3, 1, [(501000.0, 3873000.0), (502000.0, 3873000.0)], []),
    (5, 6, 3, 1, [(502000.0, 3873000.0), (502000.0, 3874000.0)], []),
    (6, 3, 3, 1, [(502000.0, 3874000.0), (501000.0, 3874000.0)], []),
    (7, 8, 1, 1, [(500000.0, 3872500.0), (501000.0, 3872500.0), (502000.0, 3872500.0), (503000.0, 3872500.0)],
     [(170, 201)]),
    (9, 9, 1, 1, [(503500.0, 3874500.0)], [(170, 210)]),
]


def id_records(ids):
    return ["".join(i(v, 6) for v in ids[s:s + 12]) for s in range(0, len(ids), 12)]


def code_records(codes):
    return ["".join(i(a, 6) + i(b, 6) for a, b in codes[s:s + 6]) for s in range(0, len(codes), 6)]


def pair_records(points):
    return ["".join(f(x, 12, 2) + f(y, 12, 2) for x, y in points[s:s + 3]) for s in range(0, len(points), 3)]


def records():
    r = ["USGS-NMD  DLG DATA - CHARACTER FORMAT - 09-29-82 VERSION",
         "TWO LAKES, XX".ljust(40) + " " + "1990".ljust(10) + " " + i(24000, 8),
         " " * 41 + "1990"]
    # level 3, UTM, zone 17, no accuracy records, 4 control points, 1 category
    r.append(i(3, 6) + i(1, 6) + i(17, 6) + i(2, 6) + d(2.54, 18) + i(4, 6) + i(0, 6) + i(4, 6) + i(1, 6))
    r += [d(0.0, 24) * 3] * 5
    r.append(d(1.0, 18) + d(0.0, 18) * 3)
    for label, (x, y) in (("SW", (500000.0, 3872000.0)), ("NW", (500000.0, 3875000.0)),
                          ("NE", (504000.0, 3875000.0)), ("SE", (504000.0, 3872000.0))):
        r.append(label + " " * 4 + f(35.0, 12, 6) + f(-81.0, 12, 6) + " " * 6 + f(x, 12, 2) + f(y, 12, 2))
    n, a, l = len(NODES), len(AREAS), len(LINES)
    r.append("HYDROGRAPHY".ljust(20) + i(50, 4) + i(n, 6) + i(n, 6) + " 01" + " " + i(a, 6) + i(a, 6) + " 011"
             + i(l, 6) + i(l, 6) + "   1")
    for k, (x, y, lines, codes) in enumerate(NODES, start=1):
        r.append("N" + i(k, 5) + f(x, 12, 2) + f(y, 12, 2) + i(0, 6) + i(len(lines), 6) + i(0, 6)
                 + i(len(codes), 6))
        r += id_records(lines) + code_records(codes)
    for k, ((x, y), codes, pairs) in enumerate(AREAS, start=1):
        # lower-case kind letters are accepted as well
        r.append(("a" if k == 3 else "A") + i(k, 5) + f(x, 12, 2) + f(y, 12, 2) + i(0, 6) + i(0, 6) + i(pairs, 6)
                 + i(len(codes), 6))
        r += pair_records([(x, y)] * pairs) + code_records(codes)
    for m, (s, e, left, right, points, codes) in enumerate(LINES, start=1):
        r.append("L" + i(m, 5) + i(s, 6) + i(e, 6) + i(left, 6) + i(right, 6) + " " * 12 + i(len(points), 6)
                 + i(len(codes), 6))
        r += pair_records(points) + code_records(codes)
    assert all(len(x) <= 80 for x in r)
    return r


def main():
    rs = records()
    with open("lakes_crlf.dlg", "w", newline="") as out:
        out.write("".join(x.ljust(80) + "\r\n" for x in rs))
    with open("lakes_lf.dlg", "w", newline="") as out:
        out.write("".join(x.rstrip() + "\n" for x in rs))
    with open("lakes_80.dlg", "w", newline="") as out:
        out.write("".join(x.ljust(80) for x in rs))


if __name__ == "__main__":
    main()
