#!/usr/bin/env bash
# The case editor: the installed program runs from a copy of the suite tree here (suite/), on the
# sample case, through its walk-through (walkthrough.txt) under a private X server, leaving its
# screenshots in walkthrough/. The airfield example's operations file is copied beside it for the
# import step.
set -euo pipefail
: "${SUITE:?SUITE must name the suite tree}"
if ! command -v Xvfb > /dev/null; then
    echo "dravik demo: Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
fi
rm -rf suite walkthrough demo.ops
cp -r "$SUITE" suite
cp "${ROOT:?ROOT must name the source root}/examples/airfield/demo.ops" demo.ops
mkdir walkthrough

source "$ROOT/examples/private-xvfb.sh"
start_private_xvfb "dravik demo"
if ! (cd suite/dravik && DISPLAY="$XVFB_DISPLAY" SONDREL_DISPLAY=x11 SONDREL_WALKTHROUGH="$PWD/../../walkthrough.txt" \
    SONDREL_WALKTHROUGH_SHOTS="$PWD/../../walkthrough" ./dravik) > walkthrough.log 2>&1; then
    cat walkthrough.log >&2
    echo "dravik demo: the walk-through of dravik failed" >&2
    exit 1
fi
for shot in welcome starting-dravik main-window list-pane-hidden list-pane-shown runways runway-added runway-duplicated delete-question \
    runway-deleted delete-undone delete-redone runway-sorting runway-filtering site-page site-models-unticked \
    weather-monthly-change point-of-interest-page radial-navaid-dropdown runway-reversed conversion-notice imported-ops about \
    group-quick-add quick-add-hints; do
    if [ ! -f "walkthrough/$shot.png" ]; then
        echo "dravik demo: the walk-through left no screenshot $shot.png" >&2
        exit 1
    fi
done
if [ ! -f demo.dravik ]; then
    echo "dravik demo: the import of demo.ops wrote no demo.dravik" >&2
    exit 1
fi
for f in walkthrough/*.png demo.dravik; do
    echo "wrote $PWD/$f"
done
