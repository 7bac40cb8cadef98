#!/usr/bin/env bash
# The example case: the case editor's batch driver runs "Example Field.dravik" through the
# preprocessors, Tessam and Rivvel to each scenario's combined grid, combined point-of-interest file
# and contour files, as the editor's Run Case does, and the plotter draws each scenario's plot into
# a picture. The case file's name holds a blank, so every file of the run does too.
set -euo pipefail
: "${SUITE:?SUITE must name the suite tree}" "${ROOT:?ROOT must name the source tree}"
case_file="$PWD/Example Field.dravik"
if ! "$SUITE/../bin/runcase" --suite "$SUITE" --png "$case_file" > run-messages.txt 2> run-result.txt; then
    echo "demo: runcase did not run the example case:" >&2
    cat run-result.txt >&2
    exit 1
fi
for scenario in Baseline Night; do
    for f in "Example Field - $scenario.grd" "Example Field - $scenario.poi" \
        "Example Field - $scenario - Contours.shp" "Example Field - $scenario - Contours.shx" \
        "Example Field - $scenario - Contours.dbf" "Example Field - $scenario - Contours.cpg" \
        "Example Field - $scenario - Contours.prj" \
        "Example Field - $scenario - Contours.shp.xml" "Example Field - $scenario.png"; do
        if [ ! -s "$f" ]; then
            echo "demo: the $scenario scenario left no \"$f\"" >&2
            exit 1
        fi
        echo "wrote $PWD/$f"
    done
done
cat run-messages.txt
