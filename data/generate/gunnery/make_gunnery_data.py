#!/usr/bin/env python3
"""Generates the example data of the gunnery models Brisan and Felmark.

Writes
  data/gunnery/EXCANNA.SRC, data/gunnery/EXCANNB.SRC   weapon source files of two fictitious cannons
  examples/gunnery/range.elv                           a flat elevation grid in the 1.x grid form

The weapon source files hold, in the layout the models read, a directivity (louder ahead of the
muzzle than behind), a one-third-octave band spectrum of one burst and the projectile data (shape
factor, length and a Mach number table that falls with distance). The values come from simple
shapes (a muzzle-blast spectrum peaking in the low hundreds of hertz, a drag-like Mach decay); they
are examples for running and testing, not measured data.

Run from anywhere: python3 data/generate/gunnery/make_gunnery_data.py
"""

import math
import os
import struct

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

# One-third-octave band centre frequencies, 25 Hz to 5 kHz.
BANDS = [25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600,
         2000, 2500, 3150, 4000, 5000]


def blast_spectrum(peak_level, peak_frequency, low_slope, high_slope):
    """Band levels (dB at 1 m) of a smooth spectrum peaking at peak_frequency: the level falls by
    low_slope dB per octave below the peak and by high_slope dB per octave above it."""
    levels = []
    for f in BANDS:
        octaves = math.log2(f / peak_frequency)
        drop = -low_slope * octaves if octaves < 0 else high_slope * octaves
        levels.append(round(peak_level - drop, 1))
    return levels


def mach_table(muzzle_mach, decay_per_km, distances):
    """Mach number against distance for a projectile slowing exponentially with distance."""
    return [round(muzzle_mach * math.exp(-decay_per_km * d / 1000.0), 3) for d in distances]


def source_file(title, directivity_a, directivity_b, levels, ks, length, mach, distances, peak, n_mach):
    lines = [title]
    lines.append(" ".join(f"{v:.2f}" for v in directivity_a))
    lines.append(" ".join(f"{v:.2f}" for v in directivity_b))
    lines.append(f"{len(BANDS)}")
    for f, lev in zip(BANDS, levels):
        lines.append(f"{f:8.1f} {lev:7.1f}")
    lines.append("Projectile data")
    lines.append(f"Ks = {ks:6.4f}")
    lines.append(f"Length (m) = {length:6.4f}")
    lines.append(f"Points = {len(mach):2d}")
    lines.append(" ".join(f"{m:.3f}" for m in mach))
    lines.append(" ".join(f"{d:.1f}" for d in distances))
    # Read by the case editor only, after everything the models read: the peak scaling coefficients
    # Ks1 and Ks2 on the line before the "Ks -" marker, and the munition's Mach number ("0" for a
    # subsonic munition, whose sonic boom is not computed).
    lines.append(f"{peak[0]:.4f} {peak[1]:.4f}")
    lines.append("Ks - peak scaling coefficients Ks1 and Ks2 on the line above")
    lines.append(f"n_mach - {n_mach}")
    return "\n".join(lines) + "\n"


def section(tag, words):
    """A 1.x grid section: tag, word count, then the words (each a 4-byte bytes object)."""
    return tag.encode("ascii") + struct.pack("<i", len(words)) + b"".join(words)


def i32(v):
    return struct.pack("<i", v)


def f32(v):
    return struct.pack("<f", v)


def text(s):
    return s.encode("ascii")


def flat_elevation_grid(case, ni, nj, spacing, elevation):
    """A flat elevation grid with the section set tervox writes; node (1,1) at (0, 0)."""
    padded = case + " " * (-len(case) % 4)
    out = section("TITL", [text("Grid"), text("Vers"), i32(1), i32(0)])
    out += section("CASE", [i32(len(padded))] + [text(padded[k:k + 4]) for k in range(0, len(padded), 4)])
    out += section("DECM", [text("FLOT"), i32(1)])
    out += section("METR", [])
    out += section("DIDJ", [f32(spacing), f32(spacing)])
    out += section("IRJR", [i32(1), i32(1)])
    out += section("NINJ", [i32(ni), i32(nj)])
    out += section("MTRC", [i32(4), text("Zalt")])
    out += section("XRYR", [f32(0.0), f32(0.0)])
    out += section("UTMZ", [i32(17)])
    out += section("ZALT", [f32(elevation) for _ in range(ni * nj)])
    out += section("ENDF", [])
    return out


def write(path, data, binary=False):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    if binary:
        with open(full, "wb") as f:
            f.write(data)
    else:
        with open(full, "w", newline="\n") as f:
            f.write(data)
    print(path)


def main():
    distances = [0, 250, 500, 750, 1000, 1500, 2000, 2500, 3000, 4000, 5000, 6000]
    write("data/gunnery/EXCANNA.SRC",
          source_file("Example cannon A (generated example, not measured data)",
                      [0.0, 4.0, 1.0, 0.5, 0.2], [0.0, 0.0, 0.0, 0.0],
                      blast_spectrum(138.0, 250.0, 4.0, 6.0), 0.0950, 0.1000,
                      mach_table(3.1, 0.22, distances), distances, (1.0000, 15.0000), "3.1"))
    write("data/gunnery/EXCANNB.SRC",
          source_file("Example cannon B (generated example, not measured data)",
                      [1.0, 5.0, 1.5, 0.6, 0.3], [0.0, 0.0, 0.0, 0.0],
                      blast_spectrum(144.0, 160.0, 4.0, 6.0), 0.1100, 0.1730,
                      mach_table(3.2, 0.18, distances), distances, (1.0500, 10.0000), "3.2"))
    write("data/gunnery/EXCANNS.SRC",
          source_file("Example subsonic cannon S (generated example, not measured data)",
                      [0.0, 3.0, 0.8, 0.4, 0.1], [0.0, 0.0, 0.0, 0.0],
                      blast_spectrum(132.0, 315.0, 4.0, 6.0), 0.0900, 0.0800,
                      mach_table(0.9, 0.25, distances), distances, (0.9500, 18.0000), "0"))
    # The gunnery model's aircraft and the source file of each munition, read by the case editor.
    write("data/gunnery/Aircraft.csv",
          "\"GX-10 GUNSHIP\",2\n\"CANNON A\",EXCANNA.SRC\n\"CANNON B\",EXCANNB.SRC\n\n"
          "\"GX-20 STRAFER\",2\n\"CANNON B\",EXCANNB.SRC\n\"CANNON S\",EXCANNS.SRC\n")
    write("examples/gunnery/range.elv", flat_elevation_grid("EXAMPLE RANGE", 21, 21, 200.0, 0.0), binary=True)


if __name__ == "__main__":
    main()
