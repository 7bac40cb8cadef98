#!/usr/bin/env bash
# The plotter's batch export to shapefiles ("lumara -se") of the grid contoured over a triangulation
# of its nodes (two cones with five nodes outside the grid's valid limits, N x N nodes, 4000 by
# default, as plotter_contour_memory_peer_bench writes it), timed by builds in alternation: each
# round runs every build's lumara once under /usr/bin/time, the order turned by one build a round,
# so that a change in the machine's load falls on every build alike. Prints each run's elapsed and
# processor (user + system) seconds and peak, the medians of each build, each build's processor
# time over the first's, and whether each build's shapefiles are byte-identical to the first's.
# A build is a build folder, or any folder holding suite/lumara/lumara with its data beside it
# (a copy of an earlier build's). The grid is made with the first build's bench unless the work
# folder already holds it.
#   bench/plotter/triangulated_field_pairs.sh ROUNDS WORK_DIR BUILD_DIR [PEER_BUILD_DIR ...] [-n N]
set -euo pipefail
rounds="${1:?the number of rounds}"
work="${2:?a work folder}"
shift 2
nodes=4000
builds=()
while [ $# -gt 0 ]; do
    if [ "$1" = "-n" ]; then
        nodes="$2"
        shift 2
        continue
    fi
    builds+=("$(cd "$1" && pwd)")
    shift
done
[ ${#builds[@]} -gt 0 ] || { echo "a build folder, e.g. build" >&2; exit 1; }
mkdir -p "$work"
work="$(cd "$work" && pwd)"
if [ ! -f "$work/cones_limited.grd" ]; then
    "${builds[0]}/bench/plotter_contour_memory_peer_bench" "$nodes" 1 "$work" > "$work/grid.out" ||
        { echo "the grid's bench failed: see $work/grid.out" >&2; exit 1; }
fi

declare -A processor peak elapsed
count=${#builds[@]}
for round in $(seq 1 "$rounds"); do
    for step in $(seq 0 $((count - 1))); do
        b=$(( (step + round - 1) % count ))
        (cd "$work" && SONDREL_DISPLAY=headless XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
            /usr/bin/time -f '%e %U %S %M' -o "$work/build$b.time" "${builds[$b]}/suite/lumara/lumara" -se \
            cones_limited.grd default contours.lmr "build${b}_pairs.shp" > "$work/build$b.out" 2> "$work/build$b.err") ||
            { echo "lumara -se of ${builds[$b]} failed: see $work/build$b.out and .err" >&2; exit 1; }
        read -r e u s m < "$work/build$b.time"
        cpu=$(echo "$u + $s" | bc -l)
        printf 'round %d build%d: %6.2f s elapsed, %6.2f s processor, peak %7.1f MiB (load %s)\n' "$round" "$b" \
            "$e" "$cpu" "$(echo "$m / 1024" | bc -l)" "$(cut -d' ' -f1 /proc/loadavg)"
        processor[$b]+="$cpu "
        elapsed[$b]+="$e "
        peak[$b]+="$(echo "$m / 1024" | bc -l) "
    done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
first=$(echo "${processor[0]}" | median)
for b in $(seq 0 $((count - 1))); do
    cpu=$(echo "${processor[$b]}" | median)
    printf 'build%d %s\n  medians: %.2f s elapsed, %.2f s processor (x%.3f of build0), peak %.1f MiB\n' "$b" \
        "${builds[$b]}" "$(echo "${elapsed[$b]}" | median)" "$cpu" "$(echo "$cpu / $first" | bc -l)" \
        "$(echo "${peak[$b]}" | median)"
    if [ "$b" -gt 0 ]; then
        for file in "$work"/build0_pairs*; do
            other="$work/build${b}_pairs${file##*/build0_pairs}"
            cmp -s "$file" "$other" && echo "  ${other##*/}: equal to build0's" || echo "  ${other##*/}: DIFFERS from build0's"
        done
    fi
done
echo "runs in $work"
