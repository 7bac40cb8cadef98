#!/usr/bin/env bash
# The case editor: the installed program runs from the demo's shared copy of the suite tree
# (DEMO_SUITE), on the sample case, through its walk-through (walkthrough.txt) under a private X
# server, leaving its screenshots in walkthrough/. The walk-through imports the airfield example's
# operations file from beside the suite copy, where it writes demo.dravik; both are then moved here.
# It opens the user's copy of the sample case, and the suite copy's cases must be left as installed.
# Then every dialog and tool of the menus twice (walkthrough-twice.txt), in two runs from a suite
# copy of its own (twice-suite/, the program linked, the cases copied) after a first start there:
# the second run starts on the configuration the first saved. Its shots go to walkthrough-twice/.
set -euo pipefail
: "${SUITE:?SUITE must name the suite tree}" "${DEMO_SUITE:?DEMO_SUITE must name the shared suite copy}"
if ! command -v Xvfb > /dev/null; then
    echo "dravik demo: Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
fi
here="$PWD"
beside="$(dirname "$DEMO_SUITE")"
rm -rf walkthrough walkthrough-twice twice-suite twice-desktop prints demo.ops demo.dravik "$beside/demo.ops" "$beside/demo.dravik"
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
# The walk-through works on the user's copy of the sample case (under the desktop's data folder):
# the suite copy's cases are left as they were installed.
if ! changed="$(diff -rq "$SUITE/cases" "$DEMO_SUITE/cases" 2>&1)"; then
    echo "$changed" >&2
    echo "dravik demo: the walk-through changed the suite copy's cases ($DEMO_SUITE/cases)" >&2
    exit 1
fi
mv "$beside/demo.ops" demo.ops
[ ! -f "$beside/demo.dravik" ] || mv "$beside/demo.dravik" demo.dravik
if [ ! -f demo.dravik ]; then
    echo "dravik demo: the import of demo.ops wrote no demo.dravik" >&2
    exit 1
fi

# The suite copy of the runs of every tool twice: the programs hard-linked, the cases copied, and
# desktop folders of its own (twice-desktop/), so no configuration yet; a first start answers the
# welcome and opens the sample case.
cp -rl "$SUITE" twice-suite 2> /dev/null || { rm -rf twice-suite; cp -r "$SUITE" twice-suite; }
rm -rf twice-suite/cases
cp -r "$SUITE/cases" twice-suite/cases
mkdir -p walkthrough-twice/first-start prints
printf '%s\n' 'expect window "Welcome to Dravik"' 'key Enter' 'expect window "Starting Dravik"' 'key Enter' 'idle' \
    > walkthrough-twice/first-start.txt
run_twice() { # script shots log
    (cd twice-suite/dravik && DISPLAY="$XVFB_DISPLAY" SONDREL_DISPLAY=x11 SONDREL_WALKTHROUGH="$1" \
        SONDREL_WALKTHROUGH_SHOTS="$2" SONDREL_PRINT_FOLDER="$here/prints" \
        XDG_CONFIG_HOME="$here/twice-desktop/config" XDG_STATE_HOME="$here/twice-desktop/state" ./dravik) > "$3" 2>&1
}
if ! run_twice "$here/walkthrough-twice/first-start.txt" "$here/walkthrough-twice/first-start" \
    walkthrough-twice-start.log; then
    cat walkthrough-twice-start.log >&2
    echo "dravik demo: the first start before every tool twice failed" >&2
    exit 1
fi
for run in first second; do
    mkdir -p "walkthrough-twice/$run"
    if ! run_twice "$here/walkthrough-twice.txt" "$here/walkthrough-twice/$run" "walkthrough-twice-$run.log"; then
        cat "walkthrough-twice-$run.log" >&2
        echo "dravik demo: the $run run of every tool twice failed" >&2
        exit 1
    fi
    for shot in $(sed -n 's/^shot \([^ ]*\).*/\1/p' walkthrough-twice.txt); do
        if [ ! -f "walkthrough-twice/$run/$shot.png" ]; then
            echo "dravik demo: the $run run of every tool twice left no screenshot $shot.png" >&2
            exit 1
        fi
    done
done
for f in walkthrough/*.png walkthrough-twice/second/*.png demo.dravik; do
    echo "wrote $PWD/$f"
done
