# Sourced by the demos that show a window program on a private X server. start_private_xvfb NAME
# starts Xvfb, which picks a free display number itself and reports it through -displayfd, takes no
# TCP connections, and is stopped by its process id when the sourcing script ends; it sets
# XVFB_DISPLAY to ":N". NAME starts the script's error messages. The screen is 1920 x 1080 at 96
# dpi, the resolution the headless display lays out for, where the tests run the same walk-throughs:
# left to itself Xvfb reports 100 dpi, every text grows and the walk-throughs' clicks land a row off.
start_private_xvfb() {
    local name="$1"
    xvfb_private="$(mktemp -d)"
    mkfifo "$xvfb_private/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 -dpi 96 3> "$xvfb_private/display" > "$xvfb_private/xvfb.log" 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2> /dev/null || true; wait "$xvfb_pid" 2> /dev/null || true; rm -rf "$xvfb_private"' EXIT
    local number
    if ! read -r -t 30 number < "$xvfb_private/display" || [ -z "$number" ]; then
        cat "$xvfb_private/xvfb.log" >&2
        echo "$name: Xvfb did not start" >&2
        exit 1
    fi
    XVFB_DISPLAY=":$number"
}
