#!/usr/bin/env bash
# The terrain pipeline on a small hand-made example: Cartsel picks the hypsography file and writes
# the control file, elvrak extracts the contour points, tervox grids them into the elevation grid
# hill.elv (and the text grid hill.asc). Cartsel runs scripted: its menu answer, the control file
# name and the zone come from standard input. Each tool's console output goes to <tool>.log; when
# a tool fails, its log is shown and the demo fails.
set -euo pipefail

SUITE=${SUITE:?SUITE must name the suite tree}
TOOLS="$SUITE/tools"

run() {
    local log=$1
    shift
    if ! "$@" > "$log" 2>&1; then
        cat "$log" >&2
        echo "terrain demo: $(basename "$1") failed" >&2
        exit 1
    fi
}

# Menu: pick item 1 (hilhp01.dlg); control file hill.ctl; zone 0 takes the zone of the first file.
SONDREL_TEXTSCREEN=script run cartsel.log "$TOOLS/Cartsel" <<< $'1\nhill.ctl\n0'
run elvrak.log "$TOOLS/elvrak" hill.ctl hill.xyz
run tervox.log "$TOOLS/tervox" hill ae

for f in hill.ctl hill.xyz hill.asc hill.elv; do
    [ -s "$f" ] || { echo "terrain demo: $f was not written" >&2; exit 1; }
    echo "$PWD/$f"
done
