#!/usr/bin/env bash
# The gunnery example's key result, read from its grid files: the level at each point of interest.
set -euo pipefail
echo "Brisan computed the weapon noise of the attack run, Felmark its sonic boom."
# In the binary grid a point's level is the real after its "CSEL (dB)   " attribute name; the point's
# 64-character name ends just before that attribute's section (tag, count and name length).
levels() {
    local grid="$1" at name level
    for at in $(grep -abo "CSEL (dB)   " "$grid" | cut -d: -f1); do
        name="$(dd if="$grid" bs=1 skip=$((at - 76)) count=64 2>/dev/null | sed 's/^ *//; s/ *$//')"
        level="$(od -An -t f4 -j $((at + 12)) -N 4 "$grid" | tr -d ' ')"
        printf "%s\t%.1f\n" "$name" "$level"
    done
}
echo "Level at the points of interest (dB):   weapon CSEL  boom CSEL  boom peak"
# A boom grid holds -99.9 or less where no boom reaches the ground.
paste <(levels tempdrvk.grd) <(levels tempdrvk_boom.grd | cut -f2) <(levels tempdrvk_boom_peak.grd | cut -f2) |
    awk -F'\t' 'function boom(v) { return v + 0 <= -99 ? "none" : v }
                { printf "  %-36s %11s %10s %10s\n", $1, $2, boom($3), boom($4) }'
echo "Files: tempdrvk.grd (weapon noise grid), tempdrvk_boom.grd, tempdrvk_boom_peak.grd, tempdrvk.prb."
