#!/usr/bin/env bash
# Both window programs' File menus on a screen of 192 dots per inch, where the menus, like the
# pages and dialogs, are twice their 96-dpi size: each program runs once, under a private X server
# of 3840 x 2160 pixels at 192 dpi with openbox managing its windows, from a copy of the suite tree
# of its own with a fresh configuration, and leaves its menu's screenshot in shots/.
set -euo pipefail
: "${SUITE:?SUITE must name the suite tree}"
for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" > /dev/null; then
        echo "menus demo: $tool is not installed (see scripts/debian-packages.txt)" >&2
        exit 1
    fi
done
here="$PWD"
rm -rf suite shots state openbox-home
cp -rl "$SUITE" suite 2> /dev/null || { rm -rf suite; cp -r "$SUITE" suite; }
rm -rf suite/dravik/Dravik.cfg suite/dravik/dravik.log suite/cases
cp -r "$SUITE/cases" suite/cases
mkdir -p shots state/config state/state

xvfb_private="$(mktemp -d)"
mkfifo "$xvfb_private/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 3840x2160x24 -dpi 192 3> "$xvfb_private/display" \
    > "$xvfb_private/xvfb.log" 2>&1 &
xvfb_pid=$!
wm_pid=
trap '[ -z "$wm_pid" ] || kill "$wm_pid" 2> /dev/null || true; kill "$xvfb_pid" 2> /dev/null || true
      wait 2> /dev/null || true; rm -rf "$xvfb_private"' EXIT
if ! read -r -t 30 number < "$xvfb_private/display" || [ -z "$number" ]; then
    cat "$xvfb_private/xvfb.log" >&2
    echo "menus demo: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$number"
# openbox keeps its log, settings and caches in a home of its own here: the user's own openbox
# setup is neither read nor written.
mkdir -p openbox-home
HOME="$here/openbox-home" XDG_CONFIG_HOME="$here/openbox-home/config" XDG_CACHE_HOME="$here/openbox-home/cache" \
    XDG_DATA_HOME="$here/openbox-home/data" openbox --sm-disable > openbox.log 2>&1 &
wm_pid=$!
# openbox manages the screen once it has named itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; then
    cat openbox.log >&2
    echo "menus demo: openbox did not start" >&2
    exit 1
fi

run() { # program folder script
    if ! (cd "suite/$2" && SONDREL_DISPLAY=x11 XDG_CONFIG_HOME="$here/state/config" \
        XDG_STATE_HOME="$here/state/state" SONDREL_WALKTHROUGH="$here/$3" SONDREL_WALKTHROUGH_SHOTS="$here/shots" \
        "./$1") > "$1.log" 2>&1; then
        cat "$1.log" >&2
        echo "menus demo: $1's File menu at 192 dpi failed" >&2
        exit 1
    fi
}
run dravik dravik walkthrough-dravik.txt
run lumara lumara walkthrough-lumara.txt
for shot in dravik-file-menu lumara-file-menu; do
    [ -s "shots/$shot.png" ] || { echo "menus demo: no screenshot shots/$shot.png was written" >&2; exit 1; }
    echo "wrote $PWD/shots/$shot.png"
done
rm -rf suite openbox-home
