#!/usr/bin/env bash
# The airfield example's key result, read from its outputs: the DNL at the points of interest.
set -euo pipefail
echo "Zephal10 and Zephal11 wrote the noise-data decks, tessam computed the case's DNL."
echo "DNL at the points of interest (dB):            flight static  total"
# The summary table of demo.poi: the lines after the column heading, up to the first empty one.
awk '/^ POINT-ID/ { on = 1; next } on && NF == 0 { exit } on { printf "  %-10s %-34s %6s %6s %6s\n", $1, substr($0, 18, 34), $(NF-2), $(NF-1), $NF }' demo.poi
[ -f imported/demo.dravik ] && echo "The deck imported as a case (imported/demo.dravik) ran with the same levels at the points of interest."
echo "Files: demo.grd (the DNL grid), demo.poi (point report), demo.log (run log), flight.o10, static.o11."
