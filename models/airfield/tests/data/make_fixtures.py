#!/usr/bin/env python3
"""Writes the airfield model's test fixtures and the example case.

The noise-data decks are laid out exactly as the two preprocessors write them (the flight deck
opened by FLIGHTNOISE, the static deck opened by STATICNOISE and closed by ENDNOISE); their levels
come from a simple shape: spherical spreading, a little atmospheric absorption, ground-to-ground
levels a few dB below air-to-ground, and a rear-arc directivity for the run-up tables. The
operations part, the run files and the terrain grids are written field by field in their fixed
columns. Run from this folder: python3 make_fixtures.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "examples", "airfield"))
DISTANCES = [200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000,
             6300, 8000, 10000, 12500, 16000, 20000, 25000]


def rec(*fields):
    """A line with each (column, text) field placed from its 1-based column."""
    line = ""
    for col, text in fields:
        if len(line) < col - 1:
            line += " " * (col - 1 - len(line))
        line = line[:col - 1] + text + line[col - 1 + len(text):]
    return line.rstrip()


def num(value, width, decimals=1):
    return f"{value:{width}.{decimals}f}"


def level(l200, d, absorb):
    return l200 - 20.0 * math.log10(d / 200.0) - absorb * (d - 200.0) / 1000.0


# Flight aircraft of the case: code, name, engine, engines, power settings (id, power, speed, SEL at 200 ft).
FLIGHT = [
    ("EXJ01 ", "EXAMPLE JET 1", "EXENG-100", 1,
     [("EXJ1TO", 95.0, 160, 112.0), ("EXJ1AP", 80.0, 150, 104.0)]),
    ("EXP02 ", "EXAMPLE PROP 2", "EXPROP-20", 2,
     [("EXP2TO", 100.0, 120, 101.0), ("EXP2AP", 60.0, 110, 94.0)]),
]
# Static aircraft: code, name, engine, suppressor, engines, settings (id, power, ALM at 200 ft).
STATIC = [
    ("EXJ01 ", "EXAMPLE JET 1", "EXENG-100", "NONE", 1,
     [("RMIL01", 100.0, 118.0), ("RIDL01", 70.0, 98.0)]),
]
# Run-up directivity shape by angle (dB), strongest towards the rear arc.
STATIC_SHAPE = [-8, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 4, 3, 1, -2, -4]


def flight_deck():
    lines = ["FLIGHTNOISE"]
    for code, name, engine, engines, settings in FLIGHT:
        lines += [
            " " * 17 + "FLIGHT AIRCRAFT ID: F" + code,
            " " * 15 + "FLIGHT AIRCRAFT NAME: " + name.ljust(20),
            " " * 24 + "ENGINE NAME: " + engine.ljust(20),
            " " * 18 + "NUMBER OF ENGINES: " + str(engines),
            " MEASURED FLIGHT NOISE DATA UPDATED: " + "01-JAN-2026",
            " " * 8 + "SOURCE OF FLIGHT NOISE DATA: " + "EXAMPLE DATA",
            " NUMBER OF POWER SETTINGS REQUESTED: " + f"{len(settings):2d}",
            "",
            "PROFILE ID   INTERPOLATION TYPE    POWER SETTING    SPEED (KNOTS)   POWER DESCRIPTION",
        ]
        for sid, power, speed, sel in settings:
            lines += [
                "",
                sid.ljust(9) + " " * 9 + "VARIABLE" + " " * 6 + num(power, 9, 2) + " " + "%NC".ljust(10) +
                " " * 5 + f"{speed:3d}" + " " * 8 + "EXAMPLE POWER".ljust(20),
                "",
                " Distance    SEL (dB)      EPNL (EPNdB)      ALM (dBA)" + " " * 5 + "PNLT (PNdB)",
                "   (ft)     A-G    G-G      A-G    G-G      A-G" + " " * 4 + "G-G      A-G    G-G",
            ]
            for d in DISTANCES:
                ag = level(sel, d, 2.0)
                row = "  " + f"{d:5d}"
                for offset in (0.0, 2.0, -8.0, 4.0):  # SEL, EPNL, ALM, PNLT
                    row += "  " + num(ag + offset, 7) + num(ag + offset - 3.0, 7)
                lines.append(row)
    return lines


def static_table(label, without, alm200, extra):
    head = "WITHOUT EXCESS SOUND ATTENUATION" if without else "WITH EXCESS SOUND ATTENUATION"
    lines = [" ", label.ljust(10) + "   " + head, " Distance" + " " * 51 + "Angle (Degrees)",
             "   (ft) " + "".join(f"{a:6d}" for a in range(0, 181, 10))]
    for d in DISTANCES:
        base = level(alm200 + extra, d, 3.0 if not without else 2.0)
        lines.append("  " + f"{d:5d}" + "  " + "".join(num(max(base + s, -990.0), 6) for s in STATIC_SHAPE))
    return lines


def static_deck():
    lines = ["STATICNOISE"]
    for code, name, engine, suppressor, engines, settings in STATIC:
        lines += [
            " " * 17 + "STATIC AIRCRAFT ID: R" + code,
            " " * 15 + "STATIC AIRCRAFT NAME: " + name.ljust(20),
            " " * 24 + "ENGINE NAME: " + engine.ljust(20),
            " " * 11 + "NOISE SUPPRESSION SYSTEM: " + suppressor.ljust(14),
            " " * 18 + "NUMBER OF ENGINES: " + str(engines),
            " MEASURED STATIC NOISE DATA UPDATED: " + "01-JAN-2026",
            " " * 8 + "SOURCE OF STATIC NOISE DATA: " + "EXAMPLE DATA",
            " NUMBER OF POWER SETTINGS REQUESTED: " + f"{len(settings):2d}",
            " ",
            "PROFILE ID" + "   " + "INTERPOLATION TYPE" + "    " + "POWER SETTING" + "      " + "POWER DESCRIPTION",
        ]
        for sid, power, alm in settings:
            lines += [" ", sid.ljust(9) + " " * 9 + "FIXED   " + " " * 7 + num(power, 9, 2) + " " +
                      "%NC".ljust(10) + " " + "EXAMPLE POWER".ljust(20)]
            lines += static_table("ALM dBA", False, alm, 0.0)
            lines += static_table("PNLT PNdB", False, alm, 12.0)
            lines += static_table("ALMX dBA", True, alm, 0.0)
            lines += static_table("PNLTX PNdB", True, alm, 12.0)
    lines.append("ENDNOISE")
    return lines


# The airfield's reference point, X-Y (0, 0).
REFERENCE_WEST, REFERENCE_NORTH = 86.5, 35.2


def place_of(x, y):
    """Degrees west and north of the point x, y feet east and north of the reference point in a plane
    tangent there, as the case editor's plane of the deck is to a small fraction of a foot this close:
    the radii of curvature of the ellipsoid, and the parallel's bend away from the plane's east axis."""
    a, e2 = 6378137.0, 0.00669437999014
    phi0 = math.radians(REFERENCE_NORTH)
    w = 1.0 - e2 * math.sin(phi0) ** 2
    prime, meridian = a / math.sqrt(w), a * (1.0 - e2) / w ** 1.5
    east, north = x * 0.3048, y * 0.3048
    phi = phi0 + (north - east * east * math.tan(phi0) / (2.0 * prime)) / meridian
    west = REFERENCE_WEST - math.degrees(east / (prime * math.cos(phi)))
    return west, math.degrees(phi)


def lonlat(case, x, y, west, north):
    """The long-lat a place's record carries: the test case's fixed ones, or (the example case) the
    place of its X-Y, which the case editor reads in their stead."""
    return place_of(x, y) if case.get("places_from_xy") else (west, north)


def site(ident, x, y, z, descr, west=REFERENCE_WEST, north=REFERENCE_NORTH):
    return rec((1, ident.ljust(10)), (11, num(x, 10)), (21, num(y, 10)), (31, num(z, 10)),
               (41, num(west, 19, 12)), (60, "W"), (61, num(north, 19, 12)), (80, "N"), (82, descr))


# Aircraft and profiles of the operations part: the test case flies the aircraft of the decks above;
# each case names its flight profiles' power units as its database gives them;
# the example case flies aircraft of the example databases, whose decks the preprocessors write.
TEST_CASE = {
    "flightac": [("FEXJ01", "EXAMPLE JET 1", "EXENG-100"), ("FEXP02", "EXAMPLE PROP 2", "EXPROP-20")],
    "profiles": [
        ("JETDEP", "BASED", "FEXJ01", "REXJ01", "DEP09", 10.0, 2.0, 1.0,
         [(0.0, 0.0, 95.0, 160, "RMIL01"), (6000.0, 0.0, 95.0, 160, "EXJ1TO"),
          (20000.0, 3000.0, 95.0, 160, "EXJ1TO"), (40000.0, 6000.0, 95.0, 160, "EXJ1TO")]),
        ("JETARR", "BASED", "FEXJ01", "", "ARR09", 10.0, 2.0, 1.0,
         [(0.0, 0.0, 80.0, 150, "EXJ1AP"), (30000.0, 1600.0, 80.0, 150, "EXJ1AP")]),
        ("PROPDEP", "TRANSIENT", "FEXP02", "", "DEP09", 5.0, 0.0, 0.0,
         [(0.0, 0.0, 100.0, 120, "RIDL01"), (3000.0, 0.0, 100.0, 120, "EXP2TO"),
          (30000.0, 4000.0, 100.0, 120, "EXP2TO")]),
    ],
    "power_units": "%NC",
    "staticac": ("REXJ01", "EXAMPLE JET 1", "EXENG-100", "NONE"),
    "runups": ("RMIL01", 100.0, "RIDL01", 70.0),
}
# The example case is one the case editor can hold and run as Tessam runs its deck: the FX-16
# departs from rest with its start of roll (it has static data without a noise suppressor; the
# TX-38's static data are a hush house's), the departure ends within its track, and each point's
# power and interpolation are those its noise data are asked for (flight.i10, static.i11), and its
# flight noise data's reference speed is the 160 kt the case editor asks for.
EXAMPLE_CASE = {
    "flightac": [("FM00380", "TX-38", ""), ("FM01600", "FX-16", "")],
    "profiles": [
        ("F16DEP", "BASED", "FM01600", "RM01600", "DEP09", 12.0, 2.0, 0.5,
         [(0.0, 0.0, 100.0, 0, "R16MIL"), (4000.0, 0.0, 100.0, 160, "F16TO"),
          (12000.0, 1500.0, 90.0, 250, "F16CL"), (24000.0, 3000.0, 90.0, 300, "F16CL")]),
        ("TX38ARR", "BASED", "FM00380", "", "ARR09", 12.0, 2.0, 0.5,
         [(0.0, 0.0, 80.0, 200, "T38APP"), (30000.0, 1600.0, 80.0, 200, "T38APP")]),
    ],
    # The example database gives the TX-38 its power in %RPM only, the FX-16 in %NC.
    "power_units": {"F16DEP": "%NC", "TX38ARR": "%RPM"},
    "staticac": ("RM01600", "FX-16", "RT-220 TURBOFAN", ""),
    "runups": ("F16MIL", 95.0, "F16IDL", 80.0),
    "runup_interpolation": "VARIABLE",
    # Its profiles fly in the evening too, and its places' long-lats are those of their X-Y.
    "daily_periods": 3,
    "places_from_xy": True,
}


def operations(opx_name, case=TEST_CASE):
    school = lonlat(case, 4000.0, 3000.0, 86.49, 35.21)
    farm = lonlat(case, 12000.0, -2000.0, 86.45, 35.19)
    runway_end = lonlat(case, 8000.0, 0.0, 86.47, 35.2)
    pad = lonlat(case, 2000.0, -1500.0, REFERENCE_WEST, REFERENCE_NORTH)
    L = ["CASE",
         rec((1, opx_name), (27, "7.0"), (31, "19-DEC-2026"), (43, "00:40:00"), (59, " 1")),
         rec((11, "EXAMPLE AIRFIELD CASE")),
         rec((11, "One runway, a departure, an arrival and one run-up pad")),
         "AIRFIELD",
         rec((11, "EXAMPLE FIELD")),
         rec((11, num(0.0, 10)), (21, num(0.0, 10)), (31, num(100.0, 10)), (41, num(86.5, 19, 12)), (60, "W"),
             (61, num(35.2, 19, 12)), (80, "N")),
         rec((11, "TOWER")),
         rec((4, num(2.0, 6, 2)), (10, "W"), (19, f"{case.get('daily_periods', 2):2d}"), (29, " 1")),
         rec((11, "Field used by the airfield model's tests")),
         rec((1, "data.dat"), (21, "19-DEC-2026"), (33, "00:40:00")),
         rec((16, num(59.0, 4)), (20, "F"), (24, num(70.0, 4)), (28, "%"), (32, num(29.92, 5, 2)), (37, "inHg"))]
    for month in range(12):
        L.append(rec((16, num(40.0 + 3 * month, 4)), (24, num(65.0, 4)), (32, num(29.92, 5, 2))))
    L += [rec((1, "POINT"), (18, "  2")),
          rec((1, "SCHOOL"), (11, num(4000.0, 10)), (21, num(3000.0, 10)), (31, num(10.0, 10)),
              (41, num(school[0], 19, 12)), (60, "W"), (61, num(school[1], 19, 12)), (80, "N"),
              (82, "Village school".ljust(36)), (119, "15"), (122, "25")),
          rec((1, "FARM"), (11, num(12000.0, 10)), (21, num(-2000.0, 10)), (31, num(5.0, 10)),
              (41, num(farm[0], 19, 12)), (60, "W"), (61, num(farm[1], 19, 12)), (80, "N"),
              (82, "Farm house".ljust(36)), (119, "15"), (122, "25")),
          rec((1, "RUNWAY"), (19, " 1")),
          rec((1, "RW09"), (11, num(0.0, 10)), (21, num(0.0, 10)), (31, num(100.0, 10)),
              (41, num(8000.0, 10)), (51, num(0.0, 10)), (61, num(100.0, 10))),
          rec((1, num(REFERENCE_WEST, 19, 12)), (20, "W"), (21, num(REFERENCE_NORTH, 19, 12)), (40, "N"),
              (41, num(runway_end[0], 19, 12)), (60, "W"), (61, num(runway_end[1], 19, 12)), (80, "N"),
              (81, "150")),
          rec((1, "STATICPAD"), (19, " 1")),
          site("PAD1", 2000.0, -1500.0, 100.0, "Engine run-up pad", *pad),
          rec((1, "TRACK"), (18, "  2")),
          rec((1, "DEP09"), (18, "DEP"), (21, "RW09"), (45, num(0.0, 6, 2)), (59, " 1"), (69, " 2")),
          rec((11, "Straight out, then a right turn")),
          rec((11, num(20000.0, 10)), (24, num(0.0, 6)), (30, " ")),
          rec((11, num(5000.0, 10)), (24, num(90.0, 6)), (30, "R")),
          rec((1, "ARR09"), (18, "ARR"), (21, "RW09"), (31, "RW09"), (59, " 0"), (69, " 1")),
          rec((11, num(30000.0, 10)), (24, num(0.0, 6)), (30, " ")),
          rec((1, "FLIGHTAC"), (18, f"{len(case['flightac']):3d}"))]
    for ident, name, engine in case["flightac"]:
        L.append(rec((1, ident), (11, name), (31, engine)))
    L.append(rec((1, "FLIGHTPROF"), (17, f"{len(case['profiles']):4d}")))

    def profile(pid, kind, ac, runup_ac, track, day, eve, night, points):
        units = case["power_units"]
        units = units[pid] if isinstance(units, dict) else units
        out = [rec((1, pid), (11, kind), (21, ac), (31, runup_ac), (48, " 30"), (61, units)),
               rec((1, track), (11, num(0.0, 10)), (21, num(1000.0, 10)), (33, num(day, 8, 3)),
                   (43, num(eve, 8, 3)), (53, num(night, 8, 3)), (69, " 0"), (79, f"{len(points):2d}"))]
        for dist, alt, power, speed, noise in points:  # altitudes above the field, written above sea level
            out.append(rec((11, num(dist, 10)), (21, num(alt + 100.0, 10)), (32, num(power, 9, 2)), (43, "VARIABLE"),
                           (58, f"{speed:3d}"), (71, noise)))
        return out

    for prof in case["profiles"]:
        L += profile(*prof)
    sac = case["staticac"]
    first, p1, second, p2 = case["runups"]
    interpolation = case.get("runup_interpolation", "FIXED")
    L += [rec((1, "STATICAC"), (18, "  1")),
          rec((1, sac[0]), (11, sac[1]), (31, sac[2]), (51, sac[3])),
          rec((1, "STATICPROF"), (18, "  1")),
          rec((1, "RUNUP1"), (11, sac[0]), (21, "PAD1"), (35, num(270.0, 6, 2)), (49, " 0"), (59, " 2"),
              (71, "%NC")),
          rec((12, num(p1, 9, 2)), (23, " 1"), (27, interpolation), (37, num(1.0, 8, 3)), (47, num(0.0, 8, 3)),
              (57, num(0.0, 8, 3)), (70, "  300"), (85, first)),
          rec((12, num(p2, 9, 2)), (23, " 1"), (27, interpolation), (37, num(2.0, 8, 3)), (47, num(0.5, 8, 3)),
              (57, num(0.1, 8, 3)), (70, "  600"), (85, second)),
          "ENDOPS"]
    return L


def run_file(name, opx, log, topo=False, metric="DNL", profile_id="", grid_switch="COMPUTEGRD"):
    L = ["RUN",
         rec((1, name), (27, "7.0"), (31, "19-DEC-2026"), (43, "00:40:00"), (59, " 1")),
         "Example airfield case",
         "",
         opx,
         log,
         rec((1, "COMPUTEPOI"), (21, name.split(".")[0] + ".poi"), (46, "DAILY"), (58, "  0")),
         rec((1, "COMPUTETOP" if topo else "IGNORETOP"), (21, "demo.elv"), (41, "demo.imp")),
         rec((1, grid_switch), (21, name.split(".")[0] + ".grd"), (46, metric.ljust(9)), (55, profile_id))]
    if grid_switch != "IGNOREGRD":
        L += [rec((1, num(-10000.0, 10)), (11, num(-10000.0, 10)), (21, num(30000.0, 10)), (31, num(10000.0, 10))),
              rec((1, num(1000.0, 10)), (11, num(1000.0, 10)), (27, "  2"), (30, "W"))]
    L += [rec((1, "MAP"), (19, " 0")), "ENDRUN"]
    return L


def terrain(path, tag, values_of, nx, ny, dx, dy, x0, y0):
    words = []

    def text(s):
        words.append(struct.pack("<4s", s.encode()))

    def integer(v):
        words.append(struct.pack("<i", v))

    def real(v):
        words.append(struct.pack("<f", v))

    text("TITL"); integer(4); text("Grid"); text("Vers"); integer(1); integer(0)
    title = "Example terrain "
    text("CASE"); integer(1 + len(title) // 4); integer(len(title))
    for i in range(0, len(title), 4):
        text(title[i:i + 4])
    text("FEET"); integer(0)
    text("DIDJ"); integer(2); real(dx); real(dy)
    text("IRJR"); integer(2); integer(1); integer(1)
    text("NINJ"); integer(2); integer(nx); integer(ny)
    text("XRYR"); integer(2); real(x0); real(y0)
    text(tag); integer(nx * ny)
    for i in range(nx):
        for j in range(ny):
            real(values_of(x0 + i * dx, y0 + j * dy))
    text("ENDF"); integer(0)
    with open(path, "wb") as f:
        f.write(b"".join(words))


def write(path, lines):
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    write(os.path.join(HERE, "flight.o10"), flight_deck())
    write(os.path.join(HERE, "static.o11"), static_deck())
    write(os.path.join(HERE, "demo.ops"), operations("demo.opx"))
    opx = operations("demo.opx") + flight_deck() + static_deck()
    write(os.path.join(HERE, "demo.opx"), opx)
    write(os.path.join(HERE, "demo.run"), run_file("demo.run", "demo.opx", "demo.log"))
    write(os.path.join(HERE, "demotop.run"), run_file("demotop.run", "demo.opx", "demotop.log", topo=True))
    hill = lambda x, y: 100.0 + 150.0 * math.exp(-((x - 6000.0) ** 2 + (y - 4000.0) ** 2) / 4.0e6)
    soil = lambda x, y: 150.0 if y < 0 else 300.0
    terrain(os.path.join(HERE, "demo.elv"), "ZALT", hill, 41, 21, 1000.0, 1000.0, -10000.0, -10000.0)
    terrain(os.path.join(HERE, "demo.imp"), "FLOW", soil, 41, 21, 1000.0, 1000.0, -10000.0, -10000.0)
    os.makedirs(EXAMPLE, exist_ok=True)
    write(os.path.join(EXAMPLE, "demo.ops"), operations("demo.opx", EXAMPLE_CASE))
    write(os.path.join(EXAMPLE, "demo.run"), run_file("demo.run", "demo.opx", "demo.log"))


if __name__ == "__main__":
    main()
