#!/usr/bin/env python3
"""Generates the example aircraft noise databases shipped with the suite.

The files hold fictitious aircraft whose one-third-octave spectra come from a simple broadband
shape (a parabola in log frequency around a peak band, with an optional fan tone), set by
engine power. They are examples for running and testing the suite, not measured data.

Outputs (in data/aircraft/ by default, or the folder given as the first argument):
  FLIGHT01.DAT  flight noise database (spectra at the reference distance and airspeed)
  INM10SEL.DAT  civil special-case database: SEL and EPNL against distance
  STATIC01.DAT  static run-up database (spectra at 250 ft around the aircraft, standard day)
  Flight02.dat  route flight noise database (spectra at 1000 ft, the route model's aircraft)
  Old-to-New Aircraft Code Table.txt  the older airfield cases' aircraft codes and today's names
  Rivvel Old-to-New Aircraft Code Table.txt  the older route inputs' aircraft codes and records
  Example Orvat Aircraft.txt  the outside acoustic model's aircraft (name, hemisphere id, category)
  Kaldo Aircraft.txt  the rotorcraft model's aircraft names

The reference single-event values written with each flight dataset are computed from its
spectrum by the same procedures the preprocessors use (noy-based perceived noise level, tone
correction, A-weighting), with the flyover durations of a straight pass at the reference
airspeed. Run it again after changing it and commit the outputs.
"""

import math
import os
import sys

BANDS = 31  # 10 Hz .. 10 kHz, band n centred on 10^((n+9)/10) Hz

# Noy constants per band from 50 Hz: SPL(a), SPL(b), SPL(c), SPL(d), SPL(e), M(b), M(c), M(d), M(e)
NOY = [
    (91.0, 64, 52, 49, 55, 0.043478, 0.030103, 0.079520, 0.058098),
    (85.9, 60, 51, 44, 51, 0.040570, 0.030103, 0.068160, 0.058098),
    (87.3, 56, 49, 39, 46, 0.036831, 0.030103, 0.068160, 0.052288),
    (79.9, 53, 47, 34, 42, 0.036831, 0.030103, 0.059640, 0.047534),
    (79.8, 51, 46, 30, 39, 0.035336, 0.030103, 0.053013, 0.043573),
    (76.0, 48, 45, 27, 36, 0.033333, 0.030103, 0.053013, 0.043573),
    (74.0, 46, 43, 24, 33, 0.033333, 0.030103, 0.053013, 0.040221),
    (74.9, 44, 42, 21, 30, 0.032051, 0.030103, 0.053013, 0.037349),
    (94.6, 42, 41, 18, 27, 0.030675, 0.030103, 0.053013, 0.034859),
] + [(1e9, 40, 40, 16, 25, 0.030103, 0.0, 0.053013, 0.034859)] * 5 + [
    (1e9, 38, 38, 15, 23, 0.030103, 0.0, 0.059640, 0.034859),
    (1e9, 34, 34, 12, 21, 0.029960, 0.0, 0.053013, 0.040221),
    (1e9, 32, 32, 9, 18, 0.029960, 0.0, 0.053013, 0.037349),
    (1e9, 30, 30, 5, 15, 0.029960, 0.0, 0.047712, 0.034859),
    (1e9, 29, 29, 4, 14, 0.029960, 0.0, 0.047712, 0.034859),
    (1e9, 29, 29, 5, 14, 0.029960, 0.0, 0.053013, 0.034859),
    (1e9, 30, 30, 6, 15, 0.029960, 0.0, 0.053013, 0.034859),
    (1e9, 31, 31, 10, 17, 0.029960, 0.0, 0.068160, 0.037349),
    (44.3, 37, 34, 17, 23, 0.042285, 0.029960, 0.079520, 0.037349),
    (50.7, 41, 37, 21, 29, 0.042285, 0.029960, 0.059640, 0.043573),
]

A_WEIGHT = [-70.4, -63.4, -56.7, -50.5, -44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1,
            -16.1, -13.4, -10.9, -8.6, -6.6, -4.8, -3.2, -1.9, -0.8, 0.0, 0.6, 1.0,
            1.2, 1.3, 1.2, 1.0, 0.5, -0.1, -1.1, -2.5]
# The flight tables carry -1.1 dB at 10 kHz.
A_WEIGHT_FLIGHT = A_WEIGHT[:30] + [-1.1]

KNOT_FPS = 1.68781


def noy(level, pos):
    a, b, c, d, e, mb, mc, md, me = NOY[pos - 1]
    if level >= a:
        return 10 ** (mc * (level - c))
    if level >= b:
        return 10 ** (mb * (level - b))
    if level >= e:
        return 0.3 * 10 ** (me * (level - e))
    if level >= d:
        return 0.1 * 10 ** (md * (level - d))
    return 0.0


def pnl(spl):
    """Perceived noise level of a spectrum given as a list of 31 band levels (index 0 = band 1)."""
    ns = [noy(spl[j - 1], j - 7) for j in range(8, BANDS + 1)]
    total = sum(ns)
    if total <= 0.0001:
        return 9999.0
    nmax = max(ns)
    return 40.0 + 33.3 * math.log10(nmax + 0.15 * (total - nmax))


def tone_correction(spl, min_run):
    s = [0.0] + list(spl) + [0.0, 0.0]  # 1-based with room above band 31
    js = 10
    top = max(range(js, BANDS + 1), key=lambda j: (s[j], j))
    j2 = BANDS
    for j in range(top, BANDS + 1):
        if s[j] < 20:
            j2 = j - 1
            break
    j1 = js
    for j in range(top, js - 1, -1):
        if s[j] < 20:
            j1 = j + 1
            break
    if j2 - j1 + 1 < min_run:
        return 0.0
    sl = [0.0] * 34
    for j in range(j1 + 1, j2 + 1):
        sl[j] = s[j] - s[j - 1]
    marked = [False] * 34
    for j in range(j1 + 2, j2 + 1):
        if abs(sl[j] - sl[j - 1]) > 5:
            if sl[j] > 0 and sl[j] > sl[j - 1]:
                marked[j] = True
            elif sl[j] <= 0 and sl[j - 1] > 0:
                marked[j - 1] = True
    adj = [0.0] * 34
    adj[j1] = s[j1]
    for j in range(j1 + 1, j2 + 1):
        if not marked[j]:
            adj[j] = s[j]
        elif j == j2:
            adj[j] = s[j2 - 1] + sl[j2 - 1]
        else:
            adj[j] = 0.5 * (s[j - 1] + s[j + 1])
    sp = [0.0] * 34
    for j in range(j1 + 1, j2 + 1):
        sp[j] = adj[j] - adj[j - 1]
    sp[j1] = sp[j1 + 1]
    sp[j2 + 1] = sp[j2]
    bg = [0.0] * 34
    bg[j1] = s[j1]
    for j in range(j1, j2):
        bg[j + 1] = bg[j] + (sp[j] + sp[j + 1] + sp[j + 2]) / 3
    c = 0.0
    for j in range(j1, j2 + 1):
        f = s[j] - bg[j]
        if f < 3:
            continue
        if j >= 26 and sl[j] <= 0.2 and sl[j - 1] <= 1.5:
            continue
        if 18 <= j <= 28:
            corr = 20 / 3 if f >= 20 else f / 3
        else:
            corr = 10 / 3 if f >= 20 else f / 6
        c = max(c, corr)
    return c


def a_level(spl, weights):
    total = sum(10 ** ((l + w) / 10) for l, w in zip(spl, weights) if l >= -100)
    return 10 * math.log10(total)


def spectrum(peak_level, peak_band, width, tone_band=None, tone_db=0.0, low_bands=True):
    """Band levels of a broadband hump; bands 1-7 are 'no data' (999) unless low_bands."""
    out = []
    for n in range(1, BANDS + 1):
        x = (n - peak_band) / 10.0  # decades from the peak
        # Steeper above the peak than below it, as jet and rotor spectra fall off.
        level = peak_level - (width * x * x + 4.0 * x if x > 0 else 0.4 * width * x * x)
        if tone_band is not None and n == tone_band:
            level += tone_db
        out.append(round(level, 1))
    if not low_bands:
        out[:7] = [999.0] * 7
    return out


def implied(value, width):
    """A one-decimal real written without its point (read back with one implied decimal)."""
    text = str(int(round(value * 10)))
    assert len(text) <= width, (value, width)
    return text.rjust(width)


def f_field(value, width, decimals):
    text = f"{value:.{decimals}f}"
    assert len(text) <= width, (value, width)
    return text.rjust(width)


def a_field(text, width):
    assert len(text) <= width, (text, width)
    return text.ljust(width)


# ------------------------------------------------------------------------------------------
# Aircraft of the examples
# ------------------------------------------------------------------------------------------

# Each flight dataset: (OPC, prefix, interpolation letter, power description, power value,
# units, drag configuration, peak band level at the reference distance, peak band, tone).
FLIGHT_AIRCRAFT = [
    dict(kind="MILITARY", code="M01600", name="FX-16", engine="RT-220 TURBOFAN", engines=1,
         dref=1000, vref=300, source="SONDREL EXM", date="12 Mar 2024", units2="LBS", thrust=120.0,
         low=True, datasets=[
             ("01", "A", "V", "APPROACH", 80.0, "%NC", "GEAR DOWN", 88.0, 22, None),
             ("02", "C", "V", "CRUISE", 90.0, "%NC", "CLEAN", 95.0, 21, None),
             ("03", "M", "V", "MILITARY POWER", 100.0, "%NC", "CLEAN", 103.0, 19, None),
             ("04", "P", "P", "PATTERN GEAR DOWN", 87.0, "%NC", "GEAR AND FLAPS DOWN", 94.5, 21, None),
             ("05", "B", "F", "AFTERBURNER", 104.0, "%NC", "CLEAN", 110.0, 17, None),
         ]),
    dict(kind="MILITARY", code="M01300", name="CX-130", engine="TP-56 TURBOPROP", engines=4,
         dref=1000, vref=160, source="SONDREL EXM", date="03 Jun 2023", units2="%TORQUE", thrust=0.02,
         low=True, datasets=[
             ("01", "A", "V", "APPROACH", 1000.0, "ESHP", "FLAPS 50", 84.0, 14, (17, 8.0)),
             ("02", "T", "V", "TAKEOFF CLIMB", 2500.0, "ESHP", "FLAPS 50", 91.0, 14, (17, 9.0)),
             ("03", "M", "V", "MAXIMUM POWER", 4000.0, "ESHP", "CLEAN", 95.0, 14, (17, 9.5)),
             ("04", "L", "P", "LOW LEVEL CRUISE", 2000.0, "ESHP", "CLEAN", 87.5, 14, (17, 8.5)),
             ("05", "R", "F", "ASSAULT DESCENT", 500.0, "ESHP", "GEAR DOWN", 80.0, 14, (17, 7.0)),
         ]),
    dict(kind="MILITARY", code="M00380", name="TX-38", engine="J-85 TURBOJET", engines=2,
         dref=1000, vref=250, source="SONDREL EXM", date="21 Nov 2022", units2=None, thrust=0.0,
         low=False, datasets=[
             ("01", "A", "V", "APPROACH", 75.0, "%RPM", "GEAR DOWN", 85.0, 23, None),
             ("02", "C", "V", "INTERMEDIATE", 88.0, "%RPM", "CLEAN", 92.0, 22, None),
             ("03", "M", "V", "MILITARY POWER", 100.0, "%RPM", "CLEAN", 99.0, 21, None),
             ("04", "P", "P", "CLOSED PATTERN", 85.0, "%RPM", "GEAR DOWN", 91.0, 22, None),
             ("05", "B", "F", "AFTERBURNER", 103.0, "%RPM", "CLEAN", 104.0, 19, None),
         ]),
    dict(kind="MILITARY", code="M60600", name="HX-60", engine="TS-700 TURBINE", engines=2,
         dref=250, vref=80, source="SONDREL EXM", date="09 Sep 2024", units2=None, thrust=0.0,
         low=True, datasets=[
             ("01", "D", "V", "DESCENT", 40.0, "%Q", "SKIDS", 92.0, 8, (13, 6.0)),
             ("02", "L", "V", "LEVEL FLIGHT", 60.0, "%Q", "SKIDS", 95.0, 8, (13, 6.5)),
             ("03", "C", "V", "CLIMB", 85.0, "%Q", "SKIDS", 98.0, 8, (13, 7.0)),
             ("04", "S", "F", "SLING LOAD", 95.0, "%Q", "EXTERNAL LOAD", 100.0, 8, (13, 7.5)),
         ]),
    # A civil aircraft without measured spectra: its levels come from INM10SEL.DAT.
    dict(kind="CIVILIAN", code="C73700", name="CJ-700", engine="CF-70 TURBOFAN", engines=2,
         dref=1000, vref=160, source="SONDREL EXM", date="15 Jan 2024", units2=None, thrust=0.0,
         low=False, civil=True, datasets=[
             ("01", "A", "V", "APPROACH", 6000.0, "LBS", "FLAPS 30", 0, 0, None),
             ("02", "C", "V", "CUTBACK", 14000.0, "LBS", "FLAPS 5", 0, 0, None),
             ("03", "T", "V", "TAKEOFF", 22000.0, "LBS", "FLAPS 5", 0, 0, None),
         ]),
]

# The civil aircraft's integrated levels at 1000 ft (SEL, EPNL) per OPC.
CIVIL_LEVELS = {"01": (86.0, 88.5), "02": (92.0, 94.0), "03": (96.5, 98.0)}
CIVIL_DISTANCES = [200, 400, 630, 1000, 2000, 4000, 6300, 10000, 16000, 25000]


def reference_values(spl, dref, vref):
    """THETA, PNL, PNLT, AL, ALT, EPNL, SEL, SELT and C of a spectrum at the reference point."""
    levels = [0.0 if l >= 990 else l for l in spl]
    al = a_level(levels, A_WEIGHT_FLIGHT)
    c = tone_correction(levels, 9)
    p = pnl(levels)
    # A straight pass at the reference distance and airspeed: the 10 dB-down duration grows
    # with distance over speed.
    t_eff = 0.5 * math.pi * dref / (vref * KNOT_FPS)
    sel = al + 10 * math.log10(t_eff)
    epnl = p + c + 10 * math.log10(t_eff / 10.0) + 1.0
    return [90.0, p, p + c, al, al + c, epnl, sel, sel + c, c]


def flight_line1(ac, ds):
    opc, prefix, interp = ds[0], ds[1], ds[2]
    return a_field(ac["kind"], 8) + " F" + ac["code"] + opc + prefix + interp


def flight_line2(ac, ds, dref, vref):
    drag = ds[6]
    return (a_field(ac["name"], 20) + a_field(ac["engine"], 20) + str(ac["engines"]).rjust(2) + " " +
            a_field(drag, 25) + " " * 10 + a_field(ac["source"], 12) + a_field(ac["date"], 11) +
            str(dref).rjust(5) + "   " + str(vref).rjust(5))


def flight_line3(ac, ds):
    line = a_field(ds[3], 20) + f_field(ds[4], 9, 2) + " " + a_field(ds[5], 10) + " " + " " * 18
    if ac.get("units2"):
        line += f_field(ds[4] * ac["thrust"], 9, 2)
        line += " " + a_field(ac["units2"], 10) + " " + " " * 18
    return line.rstrip()


def write_flight(path):
    lines = []
    for ac in FLIGHT_AIRCRAFT:
        for ds in ac["datasets"]:
            lines.append(flight_line1(ac, ds))
            lines.append(flight_line2(ac, ds, ac["dref"], ac["vref"]))
            lines.append(flight_line3(ac, ds))
            if ac.get("civil"):
                lines.append("   0" + "".join(f_field(0.0, 6, 1) for _ in range(9)))
                lines.append("".join(implied(999.0, 4) for _ in range(BANDS)))
                continue
            tone = ds[9]
            spl = spectrum(ds[7], ds[8], 30.0, tone[0] if tone else None, tone[1] if tone else 0.0, ac["low"])
            ref = reference_values(spl, ac["dref"], ac["vref"])
            records = 12
            lines.append(str(records).rjust(4) + "".join(f_field(v, 6, 1) for v in ref))
            lines.append("".join(implied(v, 4) for v in spl))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_civil(path):
    ac = next(a for a in FLIGHT_AIRCRAFT if a.get("civil"))
    lines = [a_field("CIVILIAN", 8) + "  " + ac["code"] + "  " + ac["name"] + " / " + ac["engine"],
             " INTEGRATED NOISE MEASURES AGAINST SLANT DISTANCE, STANDARD DAY (59 F, 70 %)",
             " EXAMPLE DATA GENERATED FOR THE SONDREL SUITE, NOT MEASURED",
             " UNITS DISTANCES (FT)"]
    dist = "".join(str(d).rjust(6) for d in CIVIL_DISTANCES[:7]) + "".join(str(d).rjust(7) for d in CIVIL_DISTANCES[7:])
    lines.append(" " * 5 + a_field("LBS", 6) + " " * 27 + dist)
    lines.append(str(len(ac["datasets"])).rjust(3))

    def level_line(ds, at1000):
        vals = [at1000 - 12.0 * math.log10(d / 1000.0) - 0.6 * (d - 1000.0) / 1000.0 for d in CIVIL_DISTANCES]
        text = "".join(f_field(v, 6, 1) for v in vals[:7]) + "".join(f_field(v, 7, 1) for v in vals[7:])
        return " " + ds[0] + " " + a_field(ds[2], 5) + " " * 29 + text

    for ds in ac["datasets"]:
        lines.append(level_line(ds, CIVIL_LEVELS[ds[0]][1]))
    lines += [" SEL (DB)", " ", " POWER SETTINGS", " OPC TYPE"]
    for ds in ac["datasets"]:
        lines.append(level_line(ds, CIVIL_LEVELS[ds[0]][0]))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# Static datasets: (OPC, interpolation letter, power description, power value, units, peak band
# level at 250 ft aft, peak band, tone).
STATIC_AIRCRAFT = [
    dict(code="M01600", name="FX-16", engine="RT-220 TURBOFAN", suppressor="", engines=1,
         source="SONDREL EXM", date="12 Mar 2024", low=True, units2=("LBS", 120.0), datasets=[
             ("01", "V", "IDLE", 70.0, "%NC", 96.0, 24, None),
             ("02", "V", "PART POWER", 85.0, "%NC", 108.0, 21, None),
             ("03", "V", "MILITARY POWER", 100.0, "%NC", 120.0, 18, None),
             ("04", "F", "AFTERBURNER", 104.0, "%NC", 128.0, 16, None),
         ]),
    dict(code="M01300", name="CX-130", engine="TP-56 TURBOPROP", suppressor="", engines=4,
         source="SONDREL EXM", date="03 Jun 2023", low=True, units2=None, datasets=[
             ("01", "V", "GROUND IDLE", 500.0, "ESHP", 92.0, 14, (17, 7.0)),
             ("02", "V", "FLIGHT IDLE", 2000.0, "ESHP", 101.0, 14, (17, 8.0)),
             ("03", "V", "MAXIMUM POWER", 4000.0, "ESHP", 109.0, 14, (17, 9.0)),
         ]),
    dict(code="M00380", name="TX-38", engine="J-85 TURBOJET", suppressor="HUSH HOUSE", engines=2,
         source="SONDREL EXM", date="21 Nov 2022", low=False, units2=None, datasets=[
             ("01", "V", "IDLE", 60.0, "%RPM", 85.0, 25, None),
             ("02", "V", "PART POWER", 80.0, "%RPM", 95.0, 22, None),
             ("03", "V", "MILITARY POWER", 100.0, "%RPM", 104.0, 20, None),
             ("04", "F", "AFTERBURNER", 103.0, "%RPM", 110.0, 18, None),
         ]),
    dict(code="M60600", name="HX-60", engine="TS-700 TURBINE", suppressor="", engines=2,
         source="SONDREL EXM", date="09 Sep 2024", low=True, units2=None, datasets=[
             ("01", "V", "GROUND IDLE", 20.0, "%Q", 88.0, 9, (13, 5.0)),
             ("02", "V", "FLIGHT IDLE", 50.0, "%Q", 95.0, 9, (13, 6.0)),
             ("03", "V", "HOVER POWER", 80.0, "%Q", 101.0, 8, (13, 7.0)),
         ]),
]


def directivity(angle, band, peak_band):
    """Level change with angle from the nose: jet noise is loudest aft (about 140 degrees),
    and more so at low frequencies."""
    aft = math.exp(-((angle - 140.0) / 45.0) ** 2)
    low = max(0.0, (peak_band + 4 - band) / 10.0)
    return -12.0 + (12.0 + 4.0 * low) * aft - 3.0 * math.exp(-((angle - 0.0) / 40.0) ** 2)


def write_static(path):
    lines = []
    for ac in STATIC_AIRCRAFT:
        for ds in ac["datasets"]:
            opc, interp, desc, value, units, peak, peak_band, tone = ds
            lines.append(a_field("MILITARY", 8) + " R" + ac["code"] + opc + interp)
            lines.append(a_field(ac["name"], 20) + a_field(ac["engine"], 20) + a_field(ac["suppressor"], 14) +
                         str(ac["engines"]).rjust(2) + " " + " " * 10 + a_field(ac["source"], 12) +
                         a_field(ac["date"], 11))
            line3 = a_field(desc, 20) + f_field(value, 9, 2) + " " + a_field(units, 10)
            if ac["units2"]:
                line3 += f_field(value * ac["units2"][1], 9, 2) + " " + a_field(ac["units2"][0], 10)
            lines.append(line3)
            lines.append("  BAND  ANGLE (DEG) " + "".join(str(a).rjust(5) for a in range(0, 181, 10)))
            base = spectrum(peak, peak_band, 30.0, tone[0] if tone else None, tone[1] if tone else 0.0, True)
            for n in range(1, BANDS + 1):
                if n <= 7 and not ac["low"]:
                    levels = [999.9] * 19
                else:
                    levels = [base[n - 1] + directivity(a, n, peak_band) for a in range(0, 181, 10)]
                row = "".join(f_field(v, 5, 1) if v < 99.95 else implied(v, 5) for v in levels)
                lines.append("  " + str(n + 9).rjust(2) + "   " + row)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_route(path):
    """The route model's database: the military aircraft of FLIGHT01.DAT, every one measured at
    1000 ft, in the route preprocessor's column layout of the description record (aircraft name
    in 10 columns, engine in 15, source and date in 10 each, one column further right for the
    distance and airspeed), which the case editor's reading of the same columns also accepts."""
    lines = []
    for ac in FLIGHT_AIRCRAFT:
        if ac.get("civil"):
            continue
        dref = 1000
        drop = 20 * math.log10(dref / ac["dref"])
        for ds in ac["datasets"]:
            lines.append(flight_line1(ac, ds))
            line2 = (a_field(ac["name"], 10) + " " * 10 + a_field(ac["engine"], 15) + " " * 6 + str(ac["engines"]) +
                     " " + a_field(ds[6], 25) + " " * 10 + a_field("SONDREL-EX", 10) + " " * 4 +
                     a_field(ROUTE_DATES[ac["code"]], 10) + str(dref).rjust(5) + "   " + str(ac["vref"]).rjust(4))
            assert line2[109:114].strip() == str(ac["vref"]) and line2[40:42].strip() == str(ac["engines"])
            lines.append(line2)
            lines.append(flight_line3(ac, ds))
            tone = ds[9]
            spl = spectrum(ds[7] - drop, ds[8], 30.0, tone[0] if tone else None, tone[1] if tone else 0.0, ac["low"])
            ref = reference_values(spl, dref, ac["vref"])
            lines.append("  12" + "".join(f_field(v, 6, 1) for v in ref))
            lines.append("".join(implied(v, 4) for v in spl))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# Old aircraft codes of the older airfield cases: (code, flyover name, flyover engine, noise
# suppressor, static name, static engine); a blank static name or engine stands for the flyover
# one. Some name flyover records only, some static records only, most both.
OLD_TO_NEW_CODES = [
    (16, "FX-16", "RT-220 TURBOFAN", "", "", ""),
    (130, "CX-130", "TP-56 TURBOPROP", "", "", ""),
    (38, "TX-38", "J-85 TURBOJET", "HUSH HOUSE", "", ""),
    # Ground runs of a variant that never flew with this engine: static records only.
    (381, "TX-38", "J-85 GROUND ONLY", "HUSH HOUSE", "TX-38", "J-85 TURBOJET"),
    (60, "HX-60", "TS-700 TURBINE", "", "", ""),
    # No static records: flyover only.
    (700, "CJ-700", "CF-70 TURBOFAN", "", "", ""),
]


def write_code_table(path):
    lines = ["# Old-to-New Aircraft Code Table (generated example, not measured data)",
             "# cols 1-7 old code; 27-46 flyover aircraft; 49-68 flyover engine; 82-101 noise suppressor;",
             "# 104-123 static aircraft and 126-145 static engine (blank: the flyover ones)"]
    for code, name, engine, supp, static_name, static_engine in OLD_TO_NEW_CODES:
        line = (str(code).rjust(7) + " " * 19 + a_field(name, 20) + "  " + a_field(engine, 20) + " " * 13 +
                a_field(supp, 20) + "  " + a_field(static_name, 20) + "  " + a_field(static_engine, 20))
        lines.append(line.rstrip())
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# INM's aircraft codes (fictitious) and the flyover aircraft, engine and power units of the example
# flight database that the case editor's INM import gives their flight profiles.
INM_TO_TESSAM_CODES = [
    ("FX16", "FX-16", "RT-220 TURBOFAN", "%NC"),
    ("CX130", "CX-130", "TP-56 TURBOPROP", "ESHP"),
    ("TX38", "TX-38", "J-85 TURBOJET", "%RPM"),
    ("HX60", "HX-60", "TS-700 TURBINE", "%Q"),
    ("CJ700", "CJ-700", "CF-70 TURBOFAN", "LBS"),
]


def write_inm_code_table(path):
    lines = ["# INM-to-Tessam Aircraft Code Table (generated example, not measured data)",
             "# cols 5-14 INM aircraft code; 67-86 flyover aircraft; 89-108 engine; 111-120 power units"]
    for code, name, engine, units in INM_TO_TESSAM_CODES:
        line = " " * 4 + a_field(code, 10) + " " * 52 + a_field(name, 20) + "  " + a_field(engine, 20) + "  " + \
            a_field(units, 10)
        lines.append(line.rstrip())
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# The route model's old aircraft codes: each names an aircraft and engine of Flight02.dat, an
# operational power code, interpolation name and power units of one of their records.
RIVVEL_OLD_TO_NEW_CODES = [
    (16, "FX-16", "RT-220 TURBOFAN", 3, "Variable", "%NC"),
    (38, "TX-38", "J-85 TURBOJET", 2, "Variable", "%RPM"),
    (130, "CX-130", "TP-56 TURBOPROP", 4, "Parallel", "ESHP"),
    (160, "FX-16", "RT-220 TURBOFAN", 5, "Fixed", "%NC"),
    (600, "HX-60", "TS-700 TURBINE", 2, "Variable", "%Q"),
]


def write_rivvel_code_table(path):
    """Columns 5-7 old code, 73-92 aircraft, 95-114 engine, 122-123 operational power code,
    133-140 interpolation name, 145-150 power units."""
    lines = ["# Rivvel Old-to-New Aircraft Code Table (generated example, not measured data)",
             "# cols 5-7 old code; 73-92 aircraft; 95-114 engine; 122-123 operational power code;",
             "# 133-140 interpolation (Variable, Parallel or Fixed); 145-150 power units",
             ""]
    for code, name, engine, opc, interpolation, units in RIVVEL_OLD_TO_NEW_CODES:
        line = (" " * 4 + str(code).rjust(3) + " " * 65 + a_field(name, 20) + "  " + a_field(engine, 20) +
                " " * 7 + str(opc).rjust(2) + " " * 9 + a_field(interpolation, 8) + " " * 4 + a_field(units, 6))
        lines.append(line.rstrip())
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# The outside acoustic model's aircraft: name, noise hemisphere id (5 characters), category and
# the power units its fixed-wing operations carry. No name is one of the airfield model's.
ORVAT_AIRCRAFT = [
    ("RW-20 ORVAT", "RW020", "Helicopter", "%Q"),
    ("TR-22 ORVAT", "TR022", "TiltRotor", "%NR"),
    ("FW-35 ORVAT", "FW035", "FixedWing", "%NC"),
    ("VT-08 ORVAT", "VT008", "FixedWingVectoredThrust", "%NC"),
]

# The rotorcraft model's aircraft.
KALDO_AIRCRAFT = ["KR-47", "KR-64"]


def write_orvat_list(path):
    lines = ["# Example Orvat aircraft (generated example, not measured data)",
             "# name, noise hemisphere id, category, power units"]
    lines += [f'"{name}" "{hemisphere}" {category} "{units}"' for name, hemisphere, category, units in ORVAT_AIRCRAFT]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_kaldo_list(path):
    lines = ["# Kaldo aircraft (generated example); the name in columns 1-20"] + KALDO_AIRCRAFT
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


ROUTE_DATES = {"M01600": "2024-03-12", "M01300": "2023-06-03", "M00380": "2022-11-21", "M60600": "2024-09-09"}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "aircraft")
    os.makedirs(out, exist_ok=True)
    write_flight(os.path.join(out, "FLIGHT01.DAT"))
    write_civil(os.path.join(out, "INM10SEL.DAT"))
    write_static(os.path.join(out, "STATIC01.DAT"))
    write_route(os.path.join(out, "Flight02.dat"))
    write_code_table(os.path.join(out, "Old-to-New Aircraft Code Table.txt"))
    write_inm_code_table(os.path.join(out, "INM-to-Tessam Aircraft Code Table.txt"))
    write_rivvel_code_table(os.path.join(out, "Rivvel Old-to-New Aircraft Code Table.txt"))
    write_orvat_list(os.path.join(out, "Example Orvat Aircraft.txt"))
    write_kaldo_list(os.path.join(out, "Kaldo Aircraft.txt"))


if __name__ == "__main__":
    main()
