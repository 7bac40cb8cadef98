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
