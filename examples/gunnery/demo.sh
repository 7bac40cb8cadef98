#!/usr/bin/env bash
# Runs one attack run of the gunnery package: Brisan computes the weapon noise of the example firing
# point over the flat example range, and Felmark, since the example cannon's munition is supersonic,
# the sonic boom. Both read the deck tempdrvk.dek; Brisan marks the probability file complete.
set -euo pipefail
: "${SUITE:?SUITE must name the installed suite tree}"

# The probability file names the weapon source file beside the deck.
cp "$SUITE/brisan/sources/EXCANNA.SRC" .

"$SUITE/brisan/Brisan" tempdrvk.dek
"$SUITE/brisan/Felmark" tempdrvk.dek

grep -q "Completed Noise Calculation!" tempdrvk.prb || { echo "tempdrvk.prb was not marked complete" >&2; exit 1; }
for f in tempdrvk.grd tempdrvk_boom.grd tempdrvk_boom_peak.grd; do
    if [ ! -s "$f" ] || ! grep -q ENDF "$f"; then
        echo "$f was not written" >&2
        exit 1
    fi
    echo "$PWD/$f"
done
echo "$PWD/tempdrvk.prb"
