#!/usr/bin/env bash
# Runs Rivvel on the example training area: once with the deck's own metric (Ldnmr) and once with the
# metric CNEL given on the command line, which names its outputs example_CNEL.*.
set -euo pipefail
rivvel="$SUITE/rivvel/rivvel"
[ -x "$rivvel" ] || { echo "rivvel is not built: $rivvel" >&2; exit 1; }

run() {
    local log="$1"
    shift
    if ! "$rivvel" "$@"; then
        echo "rivvel $* failed; its log says:" >&2
        [ -f "$log" ] && tail -n 20 "$log" >&2
        exit 1
    fi
    # A completed run ends its log with the run log.
    grep -q "Total Running Time" "$log" || { echo "rivvel $* did not complete (see $log)" >&2; exit 1; }
}

run example.txt example.inx
run example_CNEL.txt example.inx CNEL
for f in example.txt example.grd example_CNEL.txt example_CNEL.grd; do
    [ -s "$f" ] || { echo "missing output $f" >&2; exit 1; }
    echo "wrote $f"
done
