#!/usr/bin/env bash
# Wall time of the whole Tessam program by thread count on the airfield example (one departure, one
# arrival, one run-up) over its grid at a 20 ft spacing (2001 x 1001 receptors): the example's decks
# are made by the preprocessors, and Tessam runs once per thread count (SONDREL_THREADS) in turn,
# round after round, so that every count meets the same load. Prints each count's median wall time,
# its ratio to the one-thread median and the machine's free cores (cores less the load average)
# before and after; checks that every grid file is byte-identical to the one-thread grid but for
# its TIME section (the run's duration).
#   bench/airfield/tessam_threads.sh SUITE_DIR [WORK_DIR] [ROUNDS] [THREADS ...]
set -euo pipefail
suite="$(cd "${1:?the suite tree, e.g. build/suite}" && pwd)"
work="${2:-$(mktemp -d)}"
rounds="${3:-7}"
shift $(($# > 3 ? 3 : $#))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 8)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mkdir -p "$work"
cd "$work"
cp "$root"/examples/airfield/{demo.ops,flight.i10,static.i11} .
for db in FLIGHT01.DAT INM10SEL.DAT STATIC01.DAT; do cp "$suite/tessam/$db" .; done
"$suite/tessam/Zephal10" flight.i10 flight.l10 flight.o10 > /dev/null
"$suite/tessam/Zephal11" static.i11 static.l11 static.o11 > /dev/null
cat demo.ops flight.o10 static.o11 > demo.opx
sed -e 's/^    1000.0    1000.0 /      20.0      20.0 /' "$root/examples/airfield/demo.run" > demo.run
free_cores() { awk -v n="$(nproc)" '{ printf "%.1f", n - $1 }' /proc/loadavg; }
echo "free cores before: $(free_cores) of $(nproc)"

# The grid but for its TIME section matches the one-thread grid.
same_grid() {
    local at others
    at=$(grep -abo TIME "$1" | head -n 1 | cut -d: -f1)
    others=$({ cmp -l "$1" "$2" || true; } | awk -v t="$at" '$1 - 1 < t || $1 - 1 >= t + 24' | wc -l)
    [ "$(stat -c %s "$1")" = "$(stat -c %s "$2")" ] && [ "$others" = 0 ]
}

declare -A times
for ((r = 0; r < rounds; ++r)); do
    for t in "${counts[@]}"; do
        rm -f demo.grd
        SONDREL_THREADS=$t /usr/bin/time -f "%e" -o wall.txt "$suite/tessam/tessam" demo.run > /dev/null
        [ "$(tail -n 1 demo.log)" = "TESSAM Completed." ] || { echo "tessam did not complete (see $work/demo.log)" >&2; exit 1; }
        times[$t]+="$(tail -n 1 wall.txt) "
        if [ "$t" = "${counts[0]}" ] && [ "$r" = 0 ]; then
            cp demo.grd first.grd
        elif ! same_grid demo.grd first.grd; then
            echo "the grid at $t threads DIFFERS from the grid at ${counts[0]}" >&2
            exit 1
        fi
    done
done
median() { tr ' ' '\n' <<< "$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
base=$(median "${times[${counts[0]}]}")
for t in "${counts[@]}"; do
    m=$(median "${times[$t]}")
    printf 'threads %2d  median %6.3f s  x%.2f of %d thread(s)\n' "$t" "$m" "$(echo "$m / $base" | bc -l)" "${counts[0]}"
done
echo "grids identical at every count; free cores after: $(free_cores) of $(nproc); case in $work"
