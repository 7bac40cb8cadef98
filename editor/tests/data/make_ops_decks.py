#!/usr/bin/env python3
"""Writes the operations decks of the case editor's import tests.

full.ops holds every section the import reads, each field placed in the columns the import reads it
from; full.opx is the same deck followed by noise data that must never be looked at. The decks in
changed/ are copies of full.ops with one field replaced, or cut short; changes.txt lists each with
the line, the first column and the message the import must fail with (column 0: not checked).
Run from this folder: python3 make_ops_decks.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "ops")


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


def longlat(col, lon, ew, lat, ns):
    return [(col, num(lon, 19, 6)), (col + 19, ew), (col + 20, num(lat, 19, 6)), (col + 39, ns)]


def full_deck():
    L = ["CASE",
         rec((1, "full.opx"), (27, "7.0"), (59, " 2")),
         rec((11, "IMPORT TEST CASE")),
         rec((11, "[Author: J. Smith]   Case notes, first line")),
         rec((11, "  second line")),
         "AIRFIELD",
         rec((11, "TEST FIELD")),
         rec((11, num(1.0, 10)), (21, num(2.0, 10)), (31, num(100.0, 10)), *longlat(41, 86.5, "W", 35.2, "N")),
         rec((11, "TOWER")),
         rec((4, num(5.5, 6, 2)), (10, "W"), (19, " 3"), (29, " 1")),
         rec((11, "[Annual Flying Days: 200.5]   Site notes")),
         rec((1, "data.dat")),
         rec((16, num(59.0, 4)), (20, "F"), (24, num(70.0, 4)), (32, num(29.92, 5, 2)))]
    for month in range(12):
        L.append(rec((16, num(32.0 + 9 * month, 4, 0)), (24, num(40.0 + month, 4)), (32, num(29.50 + 0.05 * month, 5, 2))))
    L += [rec((1, "POINT"), (18, "  2")),
          rec((1, "SCHOOL"), (31, num(10.0, 10)), *longlat(41, 86.49, "w", 35.21, "n"),
              (82, "Village school"), (119, "20"), (122, "30")),
          rec((1, "FARM"), (31, num(5.0, 10)), *longlat(41, 86.45, "W", 35.19, "N"), (82, "Farm house"),
              (119, "xx")),
          rec((1, "NAVAID"), (18, "  1")),
          rec((1, "VOR1"), *longlat(41, 86.4, "W", 35.3, "N"), (82, "Beacon")),
          "REMARK: a line between sections that holds no keyword",
          rec((1, "RUNWAY"), (18, "  1")),
          rec((1, "RW09"), (31, num(100.0, 10)), (61, num(110.0, 10)), (82, "Main runway")),
          rec(*longlat(1, 86.5, "W", 35.2, "N"), *longlat(41, 86.47, "W", 35.2, "N"), (81, "150")),
          rec((1, "VTOLPAD"), (18, "  1")),
          rec((1, "HELI1"), (31, num(105.0, 10)), *longlat(41, 86.48, "W", 35.22, "N"), (82, "Helipad")),
          rec((1, "STATICPAD"), (18, "  1")),
          rec((1, "PAD1"), (31, num(100.0, 10)), *longlat(41, 86.5, "W", 35.19, "N"), (82, "Run-up pad")),
          rec((1, "TRACK"), (18, "  3")),
          rec((1, "DEP09"), (18, "DEP"), (21, "RW09"), (45, num(12.5, 6, 2)), (59, " 1"), (69, " 3")),
          rec((11, "Straight out, then two turns")),
          rec((11, num(20000.0, 10)), (24, num(0.0, 6))),
          rec((11, num(5000.0, 10)), (24, num(90.0, 6)), (30, "R")),
          rec((11, num(3000.0, 10)), (24, num(45.0, 6)), (30, "l")),
          rec((1, "ARR09"), (18, "arr"), (21, "HELI1"), (31, "RW09"), (59, " 0"), (69, " 1")),
          rec((11, num(30000.0, 10)), (24, num(-90.0, 6)), (30, "R")),
          rec((1, "ITF01"), (18, "ITF"), (21, "RW09"), (31, "NOSUCHRWY"), (59, " 0"), (69, " 0")),
          rec((1, "FLIGHTAC"), (18, "  1")),
          rec((1, "FM00380"), (11, "TX-38")),
          rec((1, "FLIGHTPROF"), (18, "  1")),
          rec((1, "TX38DEP"), (11, "BASED"), (21, "FM00380"), (48, " 30"), (61, "%RPM")),
          rec((1, "DEP09"), (11, num(0.0, 10)), (21, num(1000.0, 10)), (33, num(12.0, 8, 3)), (43, num(2.0, 8, 3)),
              (53, num(0.5, 8, 3)), (68, "  1"), (78, "  2")),
          rec((11, "  Departure profile")),
          rec((11, num(0.0, 10)), (21, num(100.0, 10)), (32, num(103.0, 9, 2)), (43, "VARIABLE"), (58, "160")),
          rec((11, num(5000.0, 10)), (21, num(600.0, 10)), (32, num(103.0, 9, 2)), (43, "FIXED"), (58, "250")),
          rec((1, "FIXEDWINGPROF"), (18, "  1")),
          rec((1, "FW35"), (11, "TRANSIENT"), (21, "FW035"), (48, " 10"), (61, "%NC")),
          rec((1, "NOSUCHTRK"), (78, "  1")),
          rec((11, num(0.0, 10)), (21, num(600.0, 10)), (31, num(90.0, 10)), (41, "         2"), (51, num(180.0, 10)),
              (61, num(1.0, 10)), (71, num(2.0, 10)), (81, num(3.0, 10)), (91, num(4.0, 10)),
              (101, num(100.0, 10)), (111, num(200.0, 10))),
          rec((1, "ROTARYWINGPROF"), (18, "  1")),
          rec((1, "KR47ARR"), (11, "HELICOPTER"), (21, "KR-47"), (48, "999"), (61, "JUNK")),
          rec((1, "ARR09"), (33, num(3.0, 8, 3)), (78, "  1")),
          rec((11, num(100.0, 10)), (21, num(600.0, 10)), (31, num(60.0, 10)), (41, num(5.0, 10)),
              (51, num(6.0, 10)), (61, num(7.0, 10)), (71, num(80.0, 10)), (81, "IGNORED"),
              (101, num(50.0, 10)), (111, num(60.0, 10))),
          rec((1, "STATICAC"), (18, "  2")),
          "FLIGHTPROFTX-38      (an aircraft entry whose id begins with a keyword)",
          rec((1, "RM01600"), (11, "FX-16")),
          rec((1, "STATICPROF"), (18, "  1")),
          rec((1, "RUNUP1"), (11, "RM01600"), (21, "PAD1"), (35, num(270.0, 6, 2)), (49, " 0"), (59, " 2"),
              (71, "%NC")),
          rec((12, num(104.0, 9, 2)), (23, " 1"), (27, "FIXED"), (37, num(1.0, 8, 3)), (47, num(0.0, 8, 3)),
              (57, num(0.0, 8, 3)), (70, "  300")),
          rec((12, num(80.0, 9, 2)), (27, "VARIABLE"), (37, num(2.0, 8, 3)), (47, num(0.5, 8, 3)),
              (57, num(0.1, 8, 3)), (70, "  600")),
          "NOTERRCHECK",
          "ENDOPS"]
    return L


# One field replaced: name, line, first column, new text, the column the error names, the message.
RANGE = "is out of range.  The value must be"
CHANGES = [
    ("no_case", 1, 1, "XASE", 1, "This file does not start with a CASE section."),
    ("version", 2, 27, "7.1", 27, "Only version 7.0 OPS/OPX files can be read.  This file is in OPS/OPX version 7.1"),
    ("periods_blank", 10, 19, "  ", 19, "The number 0 " + RANGE + " an integer between 2 and 3."),
    ("periods_4", 10, 19, " 4", 19, "The number 4 " + RANGE + " an integer between 2 and 3."),
    ("temperature_f", 13, 16, "213.", 16, "The number 213 " + RANGE),
    ("humidity", 13, 24, "101.", 24, "The number 101 " + RANGE),
    ("ref_elevation_text", 8, 31, "     abc  ", 31, "The text 'abc' cannot be recognized as a floating-point number."),
    ("longitude_letter", 8, 60, "X", 80, "'E' or 'W' (for east or west longitude) expected."),
    ("latitude_letter", 8, 80, " ", 80, "'N' or 'S' (for north or south latitude) expected."),
    ("point_height_100000", 27, 31, "  100000.0", 31,
     "The height 100000 is out of range: the value must be between 0 and 100000."),
    ("point_height_below_ground", 27, 31, "      -3.0", 31,
     "The height -3 is out of range: the value must be between 0 and 100000."),
    ("runway_elevation_100000", 33, 31, "  100000.0", 31, "The number 100000 " + RANGE),
    ("runway_width_999", 34, 81, "999", 81, "The number 999 " + RANGE),
    ("track_category", 40, 18, "XYZ", 18,
     "The text 'XYZ' is not a valid flight track category.  Valid values are 'ARR', 'DEP', 'PAT', and 'ITF'."),
    ("track_heading", 40, 45, "361.00", 45, "The number 361 " + RANGE),
    ("track_negative_segments", 40, 69, "-1", 65, "The number -1 " + RANGE + " an integer between 0 and"),
    ("track_angle", 42, 24, "3601.0", 24, "The number 3601 " + RANGE),
    ("category_lower_case", 51, 11, "based", 11,
     "The text 'based' is not a valid aircraft category.  Valid values are 'BASED', 'TRANSIENT', 'CIVILIAN', "
     "'FIXEDWING', 'HELICOPTER', and 'TILTROTOR'."),
    ("flight_aircraft_id", 51, 21, "FM99999", 21, "The flight aircraft ID 'FM99999' cannot be found in Noisefile."),
    ("flight_runup", 51, 47, "1000", 46, "The number 1000 " + RANGE),
    ("flight_power_units", 51, 61, "%NC ", 61, "\"%NC\" are not recognized power units for flyover aircraft TX-38 and engine "),
    ("displacement", 52, 11, "   50001.0", 11, "The number 50001 " + RANGE),
    ("operations_text", 52, 33, "    abc ", 32, "The text 'abc' cannot be recognized as a floating-point number."),
    ("profile_negative_segments", 52, 78, " -1", 75, "The number -1 " + RANGE + " an integer between 0 and"),
    ("flight_interpolation", 54, 43, "variable", 43,
     "The text 'variable' is not a valid power interpolation method.  Valid values are 'FIXED', 'PARALLEL', and "
     "'VARIABLE'."),
    ("flight_power", 54, 32, "  1000000", 32, RANGE + " between 1E-5 and 999999."),
    # Heights given above sea level lie no lower than the ground, 100 ft up at the airfield.
    ("flight_height_below_ground", 55, 21, "      99.9", 21,
     "In the flight profile \"TX38DEP\", point 2: the segment height 99.9 ft above sea level lies below the "
     "ground, whose elevation is 100 ft: the height must be at least 100 ft."),
    # A fixed power that is none of the aircraft's fixed settings (its afterburner's 103 %RPM).
    ("flight_fixed_power", 55, 32, "    95.00", 0,
     "In the flight profile \"TX38DEP\", point 2: the power 95 %RPM FIXED is no fixed setting of the noise "
     "data of TX-38 J-85 TURBOJET, whose fixed settings are 103 %RPM Afterburner: give one of them, or VARIABLE "
     "to run at 95 %RPM."),
    ("fixedwing_id", 57, 21, "ZZ999", 21, "\"ZZ999\" is not a recognized Orvat aircraft noise hemisphere id."),
    ("fixedwing_power_units", 57, 61, "%NR", 61, "\"%NR\" are not recognized power units for fixed-wing aircraft FW-35 ORVAT"),
    ("fixedwing_yaw", 59, 61, "     181.0", 61, "The number 181 " + RANGE),
    ("fixedwing_height_below_ground", 59, 21, "      50.0", 21,
     "In the flight profile \"FW35\", point 1: the segment height 50 ft above sea level lies below the "
     "ground, whose elevation is 100 ft: the height must be at least 100 ft."),
    ("rotarywing_name", 61, 21, "NOPE ", 21, "\"NOPE\" is not a recognized Kaldo or Orvat aircraft name."),
    ("rotarywing_nacelle", 63, 71, "      96.0", 71, "The number 96 " + RANGE),
    ("static_id", 68, 11, "RM99999", 11, "The static aircraft ID 'RM99999' cannot be found in Noisefile."),
    ("static_negative_segments", 68, 59, "-1", 54, "The number -1 " + RANGE + " an integer between 0 and"),
    ("static_power_units", 68, 71, "%RPM", 71,
     "\"%RPM\" are not recognized power units for static aircraft FX-16 and engine "),
    ("static_interpolation", 69, 27, "fixed", 27,
     "The text 'fixed' is not a valid static power interpolation method.  Valid values are 'FIXED' and 'VARIABLE'."),
    ("static_engines", 69, 23, " 0", 23, "The number 0 " + RANGE + " an integer between 1 and 99."),
    # A fixed power that is none of the aircraft's fixed settings (its afterburner's 104 %NC).
    ("static_fixed_power", 69, 12, "    95.00", 0,
     "In the static profile \"RUNUP1\", step 1: the power 95 %NC FIXED is no fixed setting of the noise data "
     "of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: give one of them, or VARIABLE to "
     "run at 95 %NC."),
]

# Decks cut short: name, the number of lines kept, the line the error names.
CUTS = [
    ("no_endops", 71, 71),
    ("point_records_missing", 27, 27),
    ("profile_segments_missing", 54, 54),
    ("static_segments_missing", 68, 68),
    ("weather_months_missing", 20, 20),
]
EOF_MESSAGE = "Unexpected end of file"


def replace(line, col, text):
    line = line.ljust(col - 1 + len(text))
    return (line[:col - 1] + text + line[col - 1 + len(text):]).rstrip()


def write(path, lines):
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    deck = full_deck()
    os.makedirs(os.path.join(OUT, "changed"), exist_ok=True)
    write(os.path.join(OUT, "full.ops"), deck)
    write(os.path.join(OUT, "full.opx"), deck + ["FLIGHTNOISE", "RUNWAY    999 not a section of this deck", "ENDNOISE"])
    manifest = []
    for name, line, col, text, error_col, message in CHANGES:
        changed = list(deck)
        changed[line - 1] = replace(changed[line - 1], col, text)
        write(os.path.join(OUT, "changed", name + ".ops"), changed)
        manifest.append(f"{name}|{line}|{error_col}|{message}")
    for name, keep, line in CUTS:
        write(os.path.join(OUT, "changed", name + ".ops"), deck[:keep])
        manifest.append(f"{name}|{line}|0|{EOF_MESSAGE}")
    write(os.path.join(OUT, "changes.txt"), manifest)


if __name__ == "__main__":
    main()
