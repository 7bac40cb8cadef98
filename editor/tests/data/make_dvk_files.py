#!/usr/bin/env python3
"""Writes the DVK files of the case editor's import tests.

full.dvk holds every section the import reads, in the usual order; reversed.dvk holds the same
sections in the opposite order. The files in changed/ are copies of full.dvk with one field
replaced, or cut short; changes.txt lists each as name|line|column|message, the place and the text
the import must fail with. The aircraft codes are those of the shipped old-to-new code table.
Run from this folder: python3 make_dvk_files.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "dvk")

HEADER = [
    ["/* DRAVIK SOURCE file written for the import tests */"],
    ["  DVK IMPORT TEST CASE"],
    ["second line of the case notes"],
    # points, aids, runways, pads, tracks, flight profiles, flight power, runup, runup power
    ["2", "1", "2", "2", "3", "8", "5", "3", "2"],
]

# Each section: its marker line, then its lines, each a list of blank-separated tokens.
SECTIONS = [
    ("/ AIRFIELD SECTION", [
        ["AF", "x", "2000.0", "10.5", "1", "59.0", "70.0", "2", "1", "ignored", "rest"],
        ["Site notes, first line   "],
        ["  second line"],
    ]),
    ("/ RUNWAY SECTION", [
        ["09L", "100.0", "200.0", "9999.0", "9999.0", "500.0", "1000.0", "ignored"],
        ["B", "-117.000000", "35.000000", "-116.980000", "35.010000",
         "27R", "5000.0", "200.0", "0.0", "0.0", "-250.0", "0.0", "ignored"],
        ["B", "-116.980000", "35.010000", "-117.000000", "35.000000"],
    ]),
    ("/ FLIGHT AIRCRAFT SECTION", [
        ["3", "flyover", "codes"],
        ["16", "  FX-16 FIGHTER  "],
        ["99", "UNKNOWN JET"],
        ["99", "MYSTERY JET"],
    ]),
    ("/ RUNUP AIRCRAFT SECTION", [
        ["2"],
        ["38", "TX-38 TRAINER"],
        ["88", "OLD RUNUP"],
    ]),
    ("/ SPECIFIC POINT SECTION", [
        ["SP1", "1100.0", "200.0", "ignored"],
        ["SP2", "100.0", "-800.0"],
    ]),
    ("/ NAVIGATIONAL AID SECTION", [
        ["VOR", "100.0", "200.0"],
    ]),
    ("/ RUNUP PAD SECTION", [
        ["PAD1", "100.0", "200.0", "45.0", "ignored"],
        ["PAD2", "0.0", "0.0", "270.0"],
    ]),
    ("/ FLIGHT TRACK SECTION", [
        ["T1", "09L", "1", "2", "1", "1000.0", "0.0", "3000.0", "90.0", "ignored"],
        ["  Closed pattern north  "],
        ["T2", "27R", "2", "1", "0", "5000.0", "-90.0"],
        ["T3", "09L", "0", "1", "0", "2000.0", "0.0"],
    ]),
    ("/ FLIGHT PROFILE SECTION", [
        ["P1", "3", "16", "T1", "1.5", "0.0", "0.25", "FPP1", "2", "ignored"],
        ["Fighter pattern"],
        ["second note line"],
        ["P2", "1", "700", "T2", "2.0", "1.0", "0.0", "FPPL", "0"],
        ["P3", "2", "16", "T2", "3.0", "0.0", "0.0", "FPPL", "0"],
        ["P4", "0", "99", "T3", "1.0", "0.0", "0.0", "FPP1", "0"],
        ["P5", "0", "77", "T3", "1.0", "0.0", "0.0", "FPP1", "0"],
        ["P6", "0", "77", "T3", "1.0", "0.0", "0.0", "FPP1", "0"],
        ["P7", "0", "130", "T3", "1.0", "0.0", "0.0", "FPP3", "0"],
        ["P8", "0", "38", "T3", "4.0", "0.0", "0.0", "FPP2", "0"],
    ]),
    ("/ FLIGHT POWER PROFILE SECTION", [
        ["FPP1", "1601", "3", "30", "  %NC"],
        ["1", "0.0", "0.0", "85.0", "160.0", "5", "1000.0", "500.0", "100.0", "300.0"],
        ["9", "2000.0", "1000.0", "88.5", "250.0"],
        ["FPPL", "1602", "2", "LBS"],
        ["5", "0.0", "100.0", "12000.0", "200.0"],
        ["1", "3000.0", "1500.0", "7000.0", "180.0"],
        ["FPP2", "3801", "1", "%RPM"],
        ["4", "0.0", "1000.0", "85.0", "200.0"],
        ["FPP3", "13001", "1", "%NC"],
        ["1", "0.0", "1000.0", "80.0", "200.0"],
        ["FPP3", "13002", "1", "%NC"],
        ["1", "0.0", "1000.0", "80.0", "200.0"],
    ]),
    ("/ RUNUP PROFILE SECTION", [
        ["R1", "38", "PAD1", "RPP1", "1", "ignored"],
        ["Engine test"],
        ["R2", "88", "PAD1", "RPP1", "0"],
        ["R3", "381", "PAD2", "RPP2", "0"],
    ]),
    ("/ RUNUP POWER PROFILE SECTION", [
        ["RPP1", "3802", "2", "%RPM"],
        ["103.0", "1", "2.0", "0.0", "1.0", "120.0"],
        ["100.0", "0", "1.0", "1.0", "0.0", "60.0"],
        ["RPP2", "38102", "0", "LBS"],
    ]),
]

# Some text between sections that the search must pass over.
BETWEEN = ["", "text between sections is never read", "/ a comment marker naming no section", ""]


def layout(sections):
    """The file's lines as token lists, and for each section the index of its marker line."""
    lines = [list(t) for t in HEADER]
    first = {}
    for marker, body in sections:
        lines.extend([[b] for b in BETWEEN])
        first[marker] = len(lines)
        lines.append([marker])
        lines.extend([list(t) for t in body])
    return lines, first


def text(lines):
    return "\n".join(" ".join(t) for t in lines) + "\n"


def column(tokens, index):
    return len(" ".join(tokens[:index])) + (1 if index > 0 else 0) + 1


# One-field changes: (name, section marker or None for the header, line within the section body
# (0 is the first body line) or header line index, token index, new token, message).
CHANGES = [
    ("no_marker", None, 0, 0, "/* OLD SOURCE file */",
     "The DVK file does not start with a DRAVIK SOURCE section."),
    ("count_negative", None, 3, 2, "-1",
     "The number -1 is out of range.  The value must be an integer between 0 and 2147483647."),
    ("count_not_a_number", None, 3, 4, "three", "three"),
    ("elevation_100000", "/ AIRFIELD SECTION", 0, 2, "100000", "The number 100000 is out of range."),
    ("temperature_213", "/ AIRFIELD SECTION", 0, 5, "213", "The number 213 is out of range."),
    ("humidity_101", "/ AIRFIELD SECTION", 0, 6, "101", "The number 101 is out of range."),
    ("displacement_50001", "/ RUNWAY SECTION", 0, 5, "50001", "The number 50001 is out of range."),
    ("track_runway_undefined", "/ FLIGHT TRACK SECTION", 0, 1, "13C",
     "Runway \"13C\" was not defined in the Runway section of the DVK file."),
    ("track_type_4", "/ FLIGHT TRACK SECTION", 0, 2, "4", "The number 4 is out of range."),
    ("track_no_segments", "/ FLIGHT TRACK SECTION", 0, 3, "0", "The number 0 is out of range."),
    ("track_segments_huge", "/ FLIGHT TRACK SECTION", 3, 3, "2147483647", None),
    ("track_angle_3601", "/ FLIGHT TRACK SECTION", 0, 8, "3601", "The track segment angle 3601"),
    ("profile_track_undefined", "/ FLIGHT PROFILE SECTION", 0, 3, "T9",
     "Flight track \"T9\" was not defined in the Flight Track section of the DVK file."),
    ("profile_category_4", "/ FLIGHT PROFILE SECTION", 0, 1, "4", "The number 4 is out of range."),
    ("profile_operations_negative", "/ FLIGHT PROFILE SECTION", 0, 4, "-1", "The number -1 is out of range."),
    ("power_duration_1000", "/ FLIGHT POWER PROFILE SECTION", 0, 3, "1000", "Runup duration out of range"),
    ("power_no_segments", "/ FLIGHT POWER PROFILE SECTION", 0, 2, "0", "The number 0 is out of range."),
    ("power_segments_huge", "/ FLIGHT POWER PROFILE SECTION", 10, 2, "2147483647", None),
    ("power_level_0", "/ FLIGHT POWER PROFILE SECTION", 1, 3, "0", "The number 0 is out of range."),
    ("segment_height_below_ground", "/ FLIGHT POWER PROFILE SECTION", 1, 2, "-10.0",
     "The number -10 is out of range."),
    ("runup_pad_undefined", "/ RUNUP PROFILE SECTION", 0, 2, "PAD9",
     "Runup pad \"PAD9\" was not defined in the Runup Pad section of the DVK file."),
    ("runup_flag_2", "/ RUNUP POWER PROFILE SECTION", 1, 1, "2", "The number 2 is out of range."),
    ("runup_segments_huge", "/ RUNUP POWER PROFILE SECTION", 3, 2, "2147483647", None),
]

END_OF_FILE = "Unexpected end of file"


def first_word_line(lines, start):
    """The 1-based line of the first token from line start on that is not a number, else the
    number of lines (the end of the file then stands on the line after it)."""
    for i in range(start, len(lines)):
        for t in " ".join(lines[i]).split():
            try:
                float(t)
            except ValueError:
                return i + 1
    return len(lines)


def main():
    os.makedirs(os.path.join(OUT, "changed"), exist_ok=True)
    lines, first = layout(SECTIONS)
    with open(os.path.join(OUT, "full.dvk"), "w") as f:
        f.write(text(lines))
    reversed_lines, _ = layout(list(reversed(SECTIONS)))
    with open(os.path.join(OUT, "reversed.dvk"), "w") as f:
        f.write(text(reversed_lines))
    table = []
    for name, marker, line, token, new, message in CHANGES:
        index = line if marker is None else first[marker] + 1 + line
        changed = [list(t) for t in lines]
        changed[index][token] = new
        if message is None:
            # A count far beyond the file: the reading goes on until a token that is not a
            # number, or the end of the file.
            at = first_word_line(changed, index + 1)
            table.append(f"{name}|{at + 1}|0|{END_OF_FILE}" if at == len(changed) else f"{name}|{at}|1|")
        else:
            at = column(changed[index], token)
            if token == len(changed[index]) - 2 and marker == "/ FLIGHT POWER PROFILE SECTION":
                # The units text is the rest of the line, which begins at the blank before it.
                at -= 1
            table.append(f"{name}|{index + 1}|{at}|{message}")
        with open(os.path.join(OUT, "changed", name + ".dvk"), "w") as f:
            f.write(text(changed))
    # Files cut short inside the header and inside the first record of each section.
    cut = lines[:3] + [lines[3][:4]]
    with open(os.path.join(OUT, "changed", "cut_header.dvk"), "w") as f:
        f.write(text(cut))
    table.append(f"cut_header|{len(cut) + 1}|0|{END_OF_FILE}")
    for marker, body in SECTIONS:
        cut_at = first[marker] + 1
        name = "cut_" + marker[2:].split(" SECTION")[0].lower().replace(" ", "_")
        cut = lines[:cut_at] + [lines[cut_at][:1]]
        with open(os.path.join(OUT, "changed", name + ".dvk"), "w") as f:
            f.write(text(cut))
        table.append(f"{name}|{len(cut) + 1}|0|{END_OF_FILE}")
    with open(os.path.join(OUT, "changes.txt"), "w") as f:
        f.write("\n".join(table) + "\n")


if __name__ == "__main__":
    main()
