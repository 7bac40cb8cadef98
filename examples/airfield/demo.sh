#!/usr/bin/env bash
# The airfield example: the flight and static preprocessors write the noise-data decks of the
# example aircraft that the case flies (flight.i10, static.i11, in the preprocessors' deck layout), the decks are joined to the case's operations into the OPX file as the case
# editor does, and Tessam computes the case's DNL grid and point-of-interest report.
set -euo pipefail
: "${SUITE:?SUITE must name the suite tree}" "${ROOT:?ROOT must name the source tree}"
for db in FLIGHT01.DAT INM10SEL.DAT STATIC01.DAT; do
    cp "$SUITE/tessam/$db" .
done
"$SUITE/tessam/Zephal10" flight.i10 flight.l10 flight.o10
"$SUITE/tessam/Zephal11" static.i11 static.l11 static.o11
cat demo.ops flight.o10 static.o11 > demo.opx
"$SUITE/tessam/tessam" demo.run
if [ "$(tail -n 1 demo.log)" != "TESSAM Completed." ]; then
    echo "demo: Tessam did not complete the case (see $PWD/demo.log)" >&2
    exit 1
fi
for f in flight.o10 static.o11 demo.opx demo.log demo.grd demo.poi; do
    echo "wrote $PWD/$f"
done

# The deck imported as the case editor imports it, in a folder of its own, and run in batch: the
# case it makes must run with the levels Tessam gave the deck at the points of interest.
rm -rf imported
mkdir imported
cp demo.ops imported/demo.ops
if ! "$SUITE/../bin/runcase" --suite "$SUITE" imported/demo.ops > imported/run-messages.txt 2> imported/run-result.txt; then
    cat imported/run-result.txt >&2
    echo "demo: the imported deck did not run (see $PWD/imported/run-messages.txt)" >&2
    exit 1
fi
# Each point's flight, static and total level, from the summary table of a point report.
levels() {
    awk '/^ POINT-ID/ { on = 1; next } on && NF == 0 { exit } on { print $1, $(NF-2), $(NF-1), $NF }' "$1" | sort
}
if [ "$(levels demo.poi)" != "$(levels "imported/demo - Baseline - Tessam.poi")" ]; then
    diff <(levels demo.poi) <(levels "imported/demo - Baseline - Tessam.poi") >&2 || true
    echo "demo: the imported deck ran with other levels than the deck itself" >&2
    exit 1
fi
echo "wrote $PWD/imported/demo.dravik"
