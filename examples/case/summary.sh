#!/usr/bin/env bash
# Each scenario's combined DNL at the case's points of interest, read from its combined
# point-of-interest file (the "TOTAL" column of the summary table), and where the results are.
set -euo pipefail
for scenario in Baseline Night; do
    poi="Example Field - $scenario.poi"
    echo "$scenario scenario, DNL at the points of interest:"
    awk '/^ POINT-ID/ { table = 1; next }
         table && NF == 0 { exit }
         table { printf "    %-10s %6.1f dB\n", $1, $NF }' "$poi"
done
echo "grids, contours, pictures and point-of-interest files: $PWD/Example Field - <scenario>*"
