#!/usr/bin/env bash
# The case editor: the installed program runs from the demo's shared copy of the suite tree
# (DEMO_SUITE), on the sample case, through its walk-through (walkthrough.txt) under a private X
# server, leaving its screenshots in walkthrough/. The walk-through imports the airfield example's
# operations file from beside the suite copy, where it writes demo.dravik; both are then moved here.
set -euo pipefail
: "${SUITE:?SUITE must name the suite tree}" "${DEMO_SUITE:?DEMO_SUITE must name the shared suite copy}"
if ! command -v Xvfb > /dev/null; then
    echo "dravik demo: Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
fi
here="$PWD"
beside="$(dirname "$DEMO_SUITE")"
rm -rf walkthrough demo.ops demo.dravik "$beside/demo.ops" "$beside/demo.dravik"
cp "${ROOT:?ROOT must name the source root}/examples/airfield/demo.ops" "$beside/demo.ops"
mkdir walkthrough

source "$ROOT/examples/private-xvfb.sh"
start_private_xvfb "dravik demo"
if ! (cd "$DEMO_SUITE/dravik" && DISPLAY="$XVFB_DISPLAY" SONDREL_DISPLAY=x11 SONDREL_WALKTHROUGH="$here/walkthrough.txt" \
    SONDREL_WALKTHROUGH_SHOTS="$here/walkthrough" ./dravik) > walkthrough.log 2>&1; then
    cat walkthrough.log >&2
    echo "dravik demo: the walk-through of dravik failed" >&2
    exit 1
fi
# Every screenshot the walk-through names must have been written.
for shot in $(sed -n 's/^shot \([^ ]*\).*/\1/p' walkthrough.txt); do
    if [ ! -f "walkthrough/$shot.png" ]; then
        echo "dravik demo: the walk-through left no screenshot $shot.png" >&2
        exit 1
    fi
done
mv "$beside/demo.ops" demo.ops
[ ! -f "$beside/demo.dravik" ] || mv "$beside/demo.dravik" demo.dravik
if [ ! -f demo.dravik ]; then
    echo "dravik demo: the import of demo.ops wrote no demo.dravik" >&2
    exit 1
fi
for f in walkthrough/*.png demo.dravik; do
    echo "wrote $PWD/$f"
done
