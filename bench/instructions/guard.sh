#!/usr/bin/env bash
# The instruction-count guard: counts, under callgrind, the instructions of a few measured stages of
# a plain build (the benchmarks' build, -DSONDREL_BUILD_BENCH=ON, no sanitizers) and compares each
# with its committed figure in figures.txt beside this script. A count more than 5 % above its
# figure fails the guard; one more than 5 % below is said, so that the figure is brought down with
# the change that earned it. Instruction counts, not times: the same binary on the same input counts
# the same whatever else the machine does.
#   bench/instructions/guard.sh BUILD_DIR [--print]
# --print prints the counts in the figures file's form (to commit them) instead of comparing.
# The build needs the targets runcase, sondrel_suite, case_load_memory_bench and operations_bench.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:?a plain build folder with the benchmarks}" && pwd)"
mode="${2:-}"
figures="$here/figures.txt"
work="$(mktemp -d "${TMPDIR:-/tmp}/instruction-guard.XXXXXX")"
trap 'rm -rf "$work"' EXIT
command -v valgrind > /dev/null || { echo "guard: valgrind is not installed" >&2; exit 2; }
# One thread, so that the count does not hang on how the work is split.
export SONDREL_THREADS=1

# The inclusive instructions (millions) of the largest function matching the pattern in a callgrind
# file, divided by the number of calls given.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2> /dev/null |
        awk -v pattern="$2" -v calls="${3:-1}" \
            '$0 ~ pattern { gsub(",", "", $1); if ($1 + 0 > most) most = $1 + 0 }
             END { printf "%.1f", most / calls / 1e6 }'
}

loads="$build/bench/case_load_memory_bench"
# A case load of one file in a process of its own.
load() {
    valgrind --tool=callgrind --callgrind-out-file="$work/$1.callgrind" "$loads" --load "$2" > /dev/null 2>&1
    inclusive "$work/$1.callgrind" 'Dravik_LoadCase\('
}

declare -A counted
"$loads" --write 1000 "$work/case1000.xml" > /dev/null
"$loads" --write 10000 "$work/case10000.xml" > /dev/null
"$loads" --write 5000 "$work/case5000.dvk" > /dev/null
counted[xml_load_1000_operations]=$(load xml1000 "$work/case1000.xml")
counted[xml_load_10000_operations]=$(load xml10000 "$work/case10000.xml")
counted[binary_load_5000_operations]=$(load binary5000 "$work/case5000.dvk")

# Check Case of 400 tracks of 50 turning segments: one check (a minimum time of 0 runs one iteration).
valgrind --tool=callgrind --callgrind-out-file="$work/check.callgrind" "$build/bench/operations_bench" \
    --benchmark_filter='^BM_CheckCase$' --benchmark_min_time=0 > /dev/null 2>&1
counted[check_case_400_turning_tracks]=$(inclusive "$work/check.callgrind" 'Dravik_CheckCase\(Dravik_Case&, Dravik_MessageSetGenerator&\) \[')

# runcase's own instructions on the example case.
own=$(bash "$here/../runs/runcase_instructions.sh" "$build" "" "$work/runcase" 2> /dev/null |
    awk '/own instructions/ { print $3; exit }')
counted[runcase_example_case_own]="$own"

status=0
for name in $(printf '%s\n' "${!counted[@]}" | sort); do
    count="${counted[$name]}"
    if [ "$mode" = "--print" ]; then
        printf '%s %s\n' "$name" "$count"
        continue
    fi
    figure=$(awk -v n="$name" '$1 == n { print $2 }' "$figures")
    if [ -z "$figure" ]; then
        echo "guard: $name counts $count M instructions, and figures.txt has no figure for it" >&2
        status=1
        continue
    fi
    verdict=$(awk -v c="$count" -v f="$figure" 'BEGIN {
        r = c / f; if (r > 1.05) print "GREW"; else if (r < 0.95) print "fell"; else print "ok" }')
    printf 'guard: %-32s %9s M instructions (figure %s M) %s\n' "$name" "$count" "$figure" "$verdict"
    [ "$verdict" = GREW ] && status=1
done
exit $status
