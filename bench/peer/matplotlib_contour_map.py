#!/usr/bin/python3
"""The peer of the plotter's render benchmark: matplotlib draws the same grid as filled contour
bands (contourf) with their lines (contour) over the same road lines, into a PNG of the same size.

    matplotlib_contour_map.py GRID LINES LEVELS WIDTH HEIGHT OUT.png SECONDS

GRID holds the grid's header (nx, ny as two int32, then x0, y0, dx, dy as float64) and its values as
float64, row after row of constant y; LINES holds int32 counts of points, each followed by that many
x, y float64 pairs, ended by a count of 0. LEVELS is a comma-separated list. The time from reading
the grid file to the PNG written is stored in the SECONDS file, so that the interpreter's start and
matplotlib's import are not counted.
"""

import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.collections import LineCollection  # noqa: E402


def read_lines(path):
    data = open(path, "rb").read()
    lines, at = [], 0
    while True:
        n = int(np.frombuffer(data, np.int32, 1, at)[0])
        at += 4
        if n == 0:
            return lines
        lines.append(np.frombuffer(data, np.float64, 2 * n, at).reshape(n, 2))
        at += 16 * n


def main():
    grid_file, lines_file, levels_text, width, height, out, seconds_file = sys.argv[1:8]
    levels = [float(v) for v in levels_text.split(",")]
    width, height = int(width), int(height)
    roads = read_lines(lines_file)
    start = time.perf_counter()
    raw = open(grid_file, "rb").read()
    nx, ny = np.frombuffer(raw, np.int32, 2, 0)
    x0, y0, dx, dy = np.frombuffer(raw, np.float64, 4, 8)
    z = np.frombuffer(raw, np.float64, int(nx) * int(ny), 40).reshape(int(ny), int(nx))
    x = x0 + dx * np.arange(nx)
    y = y0 + dy * np.arange(ny)
    dpi = 100
    fig = plt.figure(figsize=(width / dpi, height / dpi), dpi=dpi)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    ax.add_collection(LineCollection(roads, colors="black", linewidths=1))
    ax.contourf(x, y, z, levels=levels + [z.max()], cmap="viridis", alpha=0.4)
    ax.contour(x, y, z, levels=levels, colors="black", linewidths=1)
    ax.set_xlim(x[0], x[-1])
    ax.set_ylim(y[0], y[-1])
    fig.savefig(out, dpi=dpi)
    plt.close(fig)
    elapsed = time.perf_counter() - start
    with open(seconds_file, "w") as f:
        f.write("%.6f\n" % elapsed)


if __name__ == "__main__":
    main()
