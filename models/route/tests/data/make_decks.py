#!/usr/bin/env python3
"""Writes the Rivvel test inputs of this folder (and the example's, with --example DIR).

Each input is laid out exactly as the case editor writes a route input: the key lines and tables of
the route deck, four empty lines, a flight noise-data deck as the route preprocessor writes it, and
"ENDNOISE". The noise levels are simple made-up curves (spreading and absorption), not measured data.
"""
import math
import os
import sys

DISTANCES = [100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150,
             4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000, 25000]


def centre(cell, width):
    extra = width - len(cell)
    left = (extra + 1) // 2
    return " " * left + cell + " " * (extra - left)


def table(headers, rows):
    """Header rows (lists of cells), data rows (lists of texts); the table layout of the route deck."""
    cols = len(headers[0])
    widths = [max([len(h[c]) for h in headers] + [len(r[c]) for r in rows]) for c in range(cols)]
    left = [bool(rows) and rows[0][c].startswith('"') for c in range(cols)]
    out = [""]
    for h in headers:
        out.append("# " + "  ".join(centre(h[c], widths[c]) for c in range(cols)))
    out.append("#" + "-" * (sum(widths) + 2 + 2 * (cols - 1)))
    for r in rows:
        cells = [r[c].ljust(widths[c]) if left[c] else r[c].rjust(widths[c]) for c in range(cols)]
        out.append("  " + "  ".join(cells))
    return out


def real(v):
    if v == int(v):
        return str(int(v))
    return ("%.6g" % v)


def deck(case):
    L = ["RIVVEL INPUT FILE", "", "Version = 3.0", "",
         "#  Created by Dravik 7.371, build 1819, at 10:00:00 AM on Saturday, December 19, 2026.", "",
         "#  Dravik Case Name =".ljust(23) + case["name"], "#  Dravik Site Name =".ljust(23) + case["site"], ""]
    sep = ["", "", "", ""]
    g = case["grid"]
    L += sep + ["CASE", "", "Noise Metric = " + case["metric"], "",
                "Reference Point Longitude (deg east) = " + real(case["lon"]),
                "Reference Point Latitude (deg north) = " + real(case["lat"]), "",
                "Reference Point X (ft) = 0", "Reference Point Y (ft) = 0", "",
                "Grid Left X (ft)  = " + real(g[0]), "Grid Right X (ft) = " + real(g[1]),
                "Grid Lower Y (ft) = " + real(g[2]), "Grid Upper Y (ft) = " + real(g[3]), "",
                "Num X Grid Points = " + str(g[4]), "Num Y Grid Points = " + str(g[5]), "",
                "Temperature (F)             = 59", "Relative Humidity (%)       = 70",
                "Atmospheric Pressure (inHg) = 29.9212", "",
                "Average Flying Days per Month = " + real(case.get("days", 22)), "",
                "Noise Calculation Cutoff (dB) = " + real(case.get("cutoff", 65)), "",
                "Calculate Grid            = " + case.get("calcgrid", "YES"),
                "Calculate Specific Points = YES"]
    pts = case.get("points", [])
    L += sep + ["SPECIFIC CALCULATION POINTS", "", "Number of Specific Calculation Points = " + str(len(pts))]
    L += table([["Name", "X", "Y"], ["", "(ft)", "(ft)"]], [['"%s"' % p[0], real(p[1]), real(p[2])] for p in pts])
    av = case.get("avoid", [])
    L += sep + ["AVOIDANCE AREAS", "", "Number of Avoidance Areas = " + str(len(av))]
    L += table([["Name", "X", "Y", "Radius", "Ceiling"], ["", "(ft)", "(ft)", "(ft)", "(ft AGL)"]],
               [['"%s"' % a[0]] + [real(v) for v in a[1:]] for a in av])
    moas = case.get("moas", [])
    L += sep + ["MOAS", "", "Number of MOAs = " + str(len(moas))]
    for m in moas:
        L += ["", "", "Name = " + m["name"], "", "Floor (ft AGL)   = " + real(m["floor"]),
              "Ceiling (ft AGL) = " + real(m["ceiling"]), "", "Number of Boundary Points = " + str(len(m["pts"]))]
        L += table([["X", "Y"], ["(ft)", "(ft)"]], [[real(x), real(y)] for x, y in m["pts"]])
    mtrs = case.get("mtrs", [])
    L += sep + ["MTRS", "", "Number of MTRs = " + str(len(mtrs))]
    for t in mtrs:
        L += ["", "", "Name = " + t["name"], "", "Number of Points = " + str(len(t["pts"]))]
        L += table([["", "", "Left", "Right", "Width", "", "Floor"],
                    ["X", "Y", "Width", "Width", "Variation", "Floor", "Variation"],
                    ["(ft)", "(ft)", "(ft)", "(ft)", "", "(ft AGL)", ""]],
                   [[real(p[0]), real(p[1]), real(p[2]), real(p[3]), p[4], real(p[5]), p[6]] for p in t["pts"]])
    mis = case.get("missions", [])
    L += sep + ["MISSIONS", "", "Number of Missions = " + str(len(mis))]
    for m in mis:
        L += ["", "", "Name = " + m["name"], "",
              "Flight Noise Profile ID  = " + m["id"], "Aircraft Name            = " + m["aircraft"],
              "Engine Name              = " + m["engine"], "Operational Power Code   = 1",
              "Operational Power Name   = CRUISE", "Noise Interpolation Code = PARALLEL",
              "Engine Power Setting     = " + real(m["power"]),
              "Power Setting Units      = " + m.get("units", "%NC"),
              "Airspeed (knots)         = " + real(m["speed"]), "Standoff Distance (ft)   = " + real(m["standoff"]),
              "", "Number of Height Pairs = " + str(len(m["bands"]))]
        L += table([["Minimum", "Maximum", ""], ["Height", "Height", "Utilization"], ["(ft AGL)", "(ft AGL)", "%"]],
                   [[real(b[0]), real(b[1]), real(b[2])] for b in m["bands"]])
    for label, sets in (("MOA", case.get("moasets", [])), ("MTR", case.get("mtrsets", []))):
        L += sep + [label + " OPERATION SETS", "", "Number of " + label + " Operation Sets = " + str(len(sets))]
        for s in sets:
            L += ["", "", "Name = " + s["name"], "", "Number of " + label + "s = 1"]
            L += table([[label + " Name", "Utilization"], ["", "(%)"]], [['"%s"' % s["area"], "100"]])
            L += ["", "Number of Missions = 1"]
            if label == "MOA":
                L += table([["Mission", "Day", "Evening", "Night", "Air"], ["Name", "Ops", "Ops", "Ops", "Time"],
                            ["", "", "", "", "(min)"]],
                           [['"%s"' % s["mission"], real(s["ops"][0]), real(s["ops"][1]), real(s["ops"][2]),
                             real(s["minutes"])]])
            else:
                L += table([["Mission", "Day", "Evening", "Night"], ["Name", "Ops", "Ops", "Ops"]],
                           [['"%s"' % s["mission"], real(s["ops"][0]), real(s["ops"][1]), real(s["ops"][2])]])
    return L


def f51(v):
    s = "%5.1f" % v
    return s if len(s) == 5 else "*****"


def noise_deck(aircraft):
    """aircraft: list of (code6, name, engine, units, [(power code, type, power text, speed, S0)])."""
    L = ["FLIGHTNOISE"]
    for code, name, engine, units, settings in aircraft:
        L += [" " * 17 + "FLIGHT AIRCRAFT ID: F" + code, " " * 15 + "FLIGHT AIRCRAFT NAME: " + name.ljust(10),
              " " * 24 + "ENGINE NAME: " + engine.ljust(15), " " * 18 + "NUMBER OF ENGINES: 1",
              " MEASURED FLIGHT NOISE DATA UPDATED: " + "01-JAN-26 ", " " * 8 + "SOURCE OF FLIGHT NOISE DATA: " +
              "EXAMPLE   ", " NUMBER OF POWER SETTINGS REQUESTED: " + "%2d" % len(settings)]
        for opc, kind, power, speed, s0 in settings:
            profile = ("F" + code + opc).ljust(18) + kind.ljust(8) + " " * 6 + power.rjust(9) + " " + units.ljust(10)
            profile += " " * 4 + "%4d" % speed + " " * 8 + "CRUISE".ljust(20)
            L += ["", "PROFILE ID   INTERPOLATION TYPE    POWER SETTING    SPEED (KNOTS)   POWER DESCRIPTION", "",
                  profile, "", " Distance    SEL (dB)      EPNL (EPNdB)      ALM (dBA)     PNLT (PNdB)",
                  "   (ft)     A-G    G-G      A-G    G-G      A-G    G-G      A-G    G-G"]
            for d in DISTANCES:
                r = math.log10(d / 100.0)
                sel = s0 - 17.0 * r - 0.5 * d / 1000.0
                selg = sel - 3.0 - 4.0 * r
                epn = sel + 2.0
                alm = sel - 10.0 - 3.0 * r
                almg = alm - 3.0 - 4.0 * r
                row = "  %5d" % d
                for a, b in ((sel, selg), (epn, epn - 3.0 - 4.0 * r), (alm, almg), (0.0, 0.0)):
                    row += "    " + f51(a) + "  " + f51(b)
                L.append(row)
    return L


def inx(case, aircraft):
    text = "\n".join(deck(case)).strip() + "\n" + "\n\n\n\n" + "\n".join(noise_deck(aircraft)).strip() + "\n"
    return text + "ENDNOISE\n"


AIRCRAFT = [("RV10A1", "RV-10", "RVE100", "%NC", [("01", "PARALLEL", "85.00", 450, 118.0),
                                                  ("02", "PARALLEL", "95.00", 480, 124.0)]),
            ("RV20B1", "RV-20", "RVE200", "%NC", [("01", "FIXED", "90.00", 400, 112.0)])]

# The example names aircraft of the shipped route database (Flight02.dat) with their engines and
# the power units of their records, so that the case editor can open it; its noise curves are the
# test inputs' own.
EXAMPLE_AIRCRAFT = [("RV10A1", "FX-16", "RT-220 TURBOFAN", "%NC", AIRCRAFT[0][4]),
                    ("RV20B1", "TX-38", "J-85 TURBOJET", "%RPM", AIRCRAFT[1][4])]

BASE = {
    "name": "Route test case", "site": "Test range", "metric": "LDNMR", "lon": -116.5, "lat": 35.25,
    "grid": [0, 40000, 0, 40000, 21, 21], "days": 22, "cutoff": 65,
    "points": [("Ranch", 12000, 14000), ("Town North", 20000, 36000)],
    "avoid": [("School", 14000, 14000, 3000, 3000)],
    "moas": [{"name": "Alpha MOA", "floor": 500, "ceiling": 18000,
              "pts": [(6000, 6000), (26000, 6000), (26000, 22000), (6000, 22000)]}],
    "mtrs": [{"name": "IR-101", "pts": [(2000, 30000, 2000, 2000, "CONSTANT", 300, "CONSTANT"),
                                        (20000, 32000, 4000, 4000, "LINEAR", 300, "CONSTANT"),
                                        (38000, 36000, 3000, 3000, "CONSTANT", 500, "CONSTANT")]}],
    "missions": [{"name": "Alpha Low", "id": "FRV10A101", "aircraft": "RV-10", "engine": "RVE100", "power": 85,
                  "speed": 450, "standoff": 3000, "bands": [(500, 2000, 60), (2000, 5000, 40)]},
                 {"name": "Route Run", "id": "FRV20B101", "aircraft": "RV-20", "engine": "RVE200", "power": 90,
                  "speed": 400, "standoff": 0, "bands": [(300, 1000, 70), (1000, 3000, 30)]}],
    "moasets": [{"name": "Alpha Low", "area": "Alpha MOA", "mission": "Alpha Low", "ops": (600, 60, 24),
                 "minutes": 30}],
    "mtrsets": [{"name": "Route Run", "area": "IR-101", "mission": "Route Run", "ops": (240, 24, 12)}],
}

MASK = {
    "name": "Mask case", "site": "Mask", "metric": "LDN", "lon": -116.5, "lat": 35.25,
    "grid": [0, 18000, 0, 18000, 10, 10], "days": 20, "cutoff": 65,
    "moas": [{"name": "Square", "floor": 0, "ceiling": 18000, "pts": [(0, 0), (9000, 0), (9000, 9000), (0, 9000)]}],
}


def write(path, text):
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) == 3 and sys.argv[1] == "--example":
        ex = dict(BASE)
        ex.update({
            "name": "Example training area", "site": "Example range", "grid": [-10000, 50000, -10000, 50000, 61, 61],
            "points": [("Ranch", 12000, 14000), ("Town North", 20000, 36000), ("Farm East", 44000, 10000)],
            "avoid": [("School", 14000, 14000, 3000, 3000)],
            "mtrs": [{"name": "IR-101", "pts": [(-8000, 30000, 2000, 2000, "CONSTANT", 300, "CONSTANT"),
                                                (6000, 31000, 2000, 2000, "LINEAR", 300, "CONSTANT"),
                                                (20000, 34000, 5000, 4000, "CONSTANT", 500, "LINEAR"),
                                                (34000, 38000, 5000, 4000, "LINEAR", 500, "CONSTANT"),
                                                (48000, 46000, 3000, 3000, "CONSTANT", 1000, "CONSTANT")]}],
            "missions": [dict(ex["missions"][0], aircraft="FX-16", engine="RT-220 TURBOFAN"),
                         dict(ex["missions"][1], aircraft="TX-38", engine="J-85 TURBOJET", units="%RPM")]})
        write(os.path.join(sys.argv[2], "example.inx"), inx(ex, EXAMPLE_AIRCRAFT))
        return
    write(os.path.join(here, "basic.inx"), inx(BASE, AIRCRAFT))
    write(os.path.join(here, "mask.inx"), inx(MASK, AIRCRAFT))


if __name__ == "__main__":
    main()
