#!/usr/bin/env bash
# The case editor's edit-page host under a private X server: a case of three targets in two
# groups, the first target's page with its labelled controls and group rows, written as
# page-host.png. The host is a developer's program in build/bin/, not part of the suite tree.
set -euo pipefail

ROOT=${ROOT:?ROOT must name the source root}
HOST="$ROOT/build/bin/dravik-view-host"

if [ ! -x "$HOST" ]; then
    echo "edit-page demo: $HOST is missing: the demo's build did not build it (target dravik_view_host)" >&2
    exit 1
fi
if ! command -v Xvfb > /dev/null; then
    echo "edit-page demo: Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
fi

source "$ROOT/examples/private-xvfb.sh"
start_private_xvfb "edit-page demo"

rm -f page-host.png
if ! DISPLAY="$XVFB_DISPLAY" SONDREL_DISPLAY=x11 DRAVIK_VIEW_HOST_SCREENSHOT="$PWD/page-host.png" \
    "$HOST" > host.log 2>&1; then
    cat host.log >&2
    echo "edit-page demo: dravik-view-host failed" >&2
    exit 1
fi
[ -s page-host.png ] || { echo "edit-page demo: no picture was written" >&2; exit 1; }
