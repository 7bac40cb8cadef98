#!/usr/bin/env bash
# The plotter's batch export to shapefiles ("lumara -se") of a grid contoured over a triangulation of
# its nodes (a grid of two cones with five nodes outside its valid limits, which the field leaves
# out), beside a peer build (an earlier commit's build folder): each build's lumara runs the export
# under callgrind, and again plainly under /usr/bin/time. Prints, for each build, the whole count, the
# inclusive counts of the field's making (the insertion of the nodes, and the exchanges of diagonals
# in it), the elapsed and processor time and the peak memory of the plain run, and whether the two
# builds' shapefiles are byte-identical. The grid, the plot and its map
# layers are those plotter_contour_memory_peer_bench writes (N x N nodes, 1000 by default), made
# with the first build's bench. A timing run is a benchmark's, not a test's: the machine's load does
# not move an instruction count.
#   bench/plotter/triangulated_field_instructions.sh BUILD_DIR [PEER_BUILD_DIR] [WORK_DIR] [N]
set -euo pipefail
work="${3:-$(mktemp -d)}"
nodes="${4:-1000}"
builds=("$(cd "${1:?a build folder, e.g. build-rel}" && pwd)")
[ -n "${2:-}" ] && builds+=("$(cd "$2" && pwd)")

# The inclusive count of the functions whose names match the pattern, counted once each (the largest,
# so that a function calling itself or a match calling another match is not counted twice; the
# entries of a recursion's deeper levels, named with a quote, are left out).
stage() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v pattern="$2" '$0 ~ pattern && $0 !~ /\)\x27/ { gsub(",", "", $1); if ($1 + 0 > most) most = $1 + 0 }
                             END { printf "%.1f M", most / 1e6 }'
}

export_plot() {
    local build="$1" output="$2"
    shift 2
    (cd "$work/grid" && SONDREL_DISPLAY=headless XDG_CONFIG_HOME="$work/grid/config" \
        XDG_STATE_HOME="$work/grid/state" "$@" "$build/suite/lumara/lumara" -se cones_limited.grd default \
        contours.lmr "$output.shp" > "$work/$output.out" 2> "$work/$output.err") ||
        { echo "lumara -se of $build failed: see $work/$output.out and $work/$output.err" >&2; exit 1; }
}

run() {
    local build="$1" name="$2"
    export_plot "$build" "$name" valgrind --tool=callgrind --callgrind-out-file="$work/$name.callgrind"
    local total
    total=$(callgrind_annotate "$work/$name.callgrind" 2>/dev/null |
        awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
    printf '%s\n  instructions %.2f G\n' "$build" "$(echo "$total / 1000000000" | bc -l)"
    printf '  node insertion %s, of which the exchanges of diagonals %s\n' \
        "$(stage "$work/$name.callgrind" 'InsertPendingPoints\(')" \
        "$(stage "$work/$name.callgrind" 'SettleExchanges<|ExchangeTrianglesIfNecessary\(')"
    export_plot "$build" "$name-plain" /usr/bin/time -f '%e %U %M' -o "$work/$name.time"
    read -r elapsed processor peak < "$work/$name.time"
    printf '  plain run: %s s elapsed, %s s processor, peak %.1f MiB\n' "$elapsed" "$processor" \
        "$(echo "$peak / 1024" | bc -l)"
}

mkdir -p "$work/grid"
"${builds[0]}/bench/plotter_contour_memory_peer_bench" "$nodes" 1 "$work/grid" > "$work/grid.out" ||
    { echo "the grid's bench failed: see $work/grid.out" >&2; exit 1; }
n=0
for build in "${builds[@]}"; do
    run "$build" "build$n"
    n=$((n + 1))
done
if [ ${#builds[@]} -gt 1 ]; then
    for file in "$work"/grid/build0_*; do
        other="$work/grid/build1_${file##*/build0_}"
        cmp -s "$file" "$other" && echo "${file##*/}: equal" || echo "${file##*/}: DIFFERS"
    done
fi
echo "runs in $work"
