#!/usr/bin/env bash
# Peak memory of the whole Tessam program by thread count on the airfield example grown to 32 flight
# profiles over a 401 x 401 receptor grid: the example's decks are made by the preprocessors, the
# case's profiles are repeated with new identifiers, and Tessam runs once per thread count
# (SONDREL_THREADS) under /usr/bin/time. Prints each count's peak, run time and the growth per added thread,
# and checks that every grid file is byte-identical to the one-thread grid but for its TIME section
# (the run's duration).
#   bench/airfield/tessam_memory.sh SUITE_DIR [WORK_DIR] [THREADS ...]
set -euo pipefail
suite="$(cd "${1:?the suite tree, e.g. build/suite}" && pwd)"
work="${2:-$(mktemp -d)}"
shift $(($# > 2 ? 2 : $#))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 2 4 8 15)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mkdir -p "$work"
cd "$work"
cp "$root"/examples/airfield/{demo.ops,flight.i10,static.i11} .
for db in FLIGHT01.DAT INM10SEL.DAT STATIC01.DAT; do cp "$suite/tessam/$db" .; done
"$suite/tessam/Zephal10" flight.i10 flight.l10 flight.o10 > /dev/null
"$suite/tessam/Zephal11" static.i11 static.l11 static.o11 > /dev/null
# The example's two flight profiles (a departure of 5 lines, an arrival of 3) repeated 16 times each.
awk '
    /^FLIGHTPROF/ { printf "FLIGHTPROF        32\n"; inprof = 1; n = 0; next }
    inprof && /^STATICAC/ {
        for (r = 1; r <= 16; ++r)
            for (k = 1; k <= n; ++k) {
                line = body[k]
                # A profile line 1 (its category in columns 11-20) takes a name of its own.
                if (substr(line, 11, 5) == "BASED") line = sprintf("%-5s%02d   %s", substr(line, 1, 5), r, substr(line, 11))
                print line
            }
        inprof = 0
    }
    inprof { body[++n] = $0; next }
    { print }
' demo.ops > case.ops
cat case.ops flight.o10 static.o11 > demo.opx
sed -e 's/^    1000.0    1000.0 /     100.0      50.0 /' "$root/examples/airfield/demo.run" > demo.run
first=""
for t in "${counts[@]}"; do
    rm -f demo.grd
    SONDREL_THREADS=$t /usr/bin/time -f "%M %e" -o rss.txt "$suite/tessam/tessam" demo.run > /dev/null
    [ "$(tail -n 1 demo.log)" = "TESSAM Completed." ] || { echo "tessam did not complete (see $work/demo.log)" >&2; exit 1; }
    read -r kib secs < <(tail -n 1 rss.txt)
    if [ -z "$first" ]; then
        first=$kib
        cp demo.grd one-thread.grd
        printf 'threads %2d  peak %7.1f MiB  %6.2f s\n' "$t" "$(echo "$kib / 1024" | bc -l)" "$secs"
    else
        time_at=$(grep -abo TIME demo.grd | head -n 1 | cut -d: -f1)
        others=$({ cmp -l demo.grd one-thread.grd || true; } | awk -v t="$time_at" '$1 - 1 < t || $1 - 1 >= t + 24' | wc -l)
        same=$([ "$(stat -c %s demo.grd)" = "$(stat -c %s one-thread.grd)" ] && [ "$others" = 0 ] && echo identical || echo DIFFERS)
        printf 'threads %2d  peak %7.1f MiB  %6.2f s  %+6.2f MiB per added thread  grid %s\n' "$t" \
            "$(echo "$kib / 1024" | bc -l)" "$secs" "$(echo "($kib - $first) / 1024 / ($t - 1)" | bc -l)" "$same"
    fi
done
echo "case in $work"
