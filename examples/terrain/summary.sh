#!/usr/bin/env bash
# The terrain example's key result, read from the text grid: its size and the range of the heights.
set -euo pipefail
echo "Cartsel chose the hypsography file, elvrak took its contour points, tervox gridded them."
awk 'NR == 1 { ni = $1; nj = $2 } NR > 3 { for (k = 1; k <= NF; ++k) { v = $k + 0; if (n++ == 0 || v < lo) lo = v; if (n == 1 || v > hi) hi = v } }
     END { printf "  elevation grid of %d by %d nodes, heights %.0f to %.0f ft\n", ni, nj, lo, hi }' hill.asc
echo "Files: hill.elv (elevation grid), hill.asc (text grid), hill.xyz (contour points), hill.ctl."
