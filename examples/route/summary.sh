#!/usr/bin/env bash
# The route example's key result, read from its run logs: the total level at each specific point.
set -euo pipefail
echo "rivvel ran the training area twice: with the deck's metric (Ldnmr) and with CNEL."
# Each specific point's name and, a few lines on, its "Total Level" line.
totals() {
    awk '/^    Specific Point:/ { sub(/^    Specific Point: +/, ""); sub(/ +$/, ""); name = $0 }
         /Total Level \.\.\./ && name != "" { printf "%s\t%s\n", name, substr($0, 101, 9); name = "" }' "$1"
}
echo "Total level at the specific points (dB):   Ldnmr    CNEL"
paste <(totals example.txt) <(totals example_CNEL.txt | cut -f2) |
    awk -F'\t' '{ gsub(/^ +| +$/, "", $2); gsub(/^ +| +$/, "", $3); printf "  %-38s %7s %7s\n", $1, $2, $3 }'
echo "Files: example.txt, example.grd (Ldnmr log and grid), example_CNEL.txt, example_CNEL.grd."
