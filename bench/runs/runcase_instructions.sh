#!/usr/bin/env bash
# runcase's own instructions on the example case (examples/case/), beside a peer build (an earlier
# commit's build folder): each build's runcase runs the case under callgrind in a fresh suite tree of
# its own (copies of the built tree's model folders) on the example case of the build's own checkout,
# the model programs it starts running outside
# callgrind, so the count is the batch driver's own. Prints, for each build, the whole count and the
# inclusive counts of the run's main stages (the case load, the case check and its field-limits walk,
# the combined grids, the contour export, the dynamic loader's symbol lookups), and checks that the
# runs' contour shapefiles are byte-identical between the builds. A timing run is a benchmark's, not
# a test's: the machine's load does not move an instruction count.
#   bench/runs/runcase_instructions.sh BUILD_DIR [PEER_BUILD_DIR] [WORK_DIR]
set -euo pipefail
work="${3:-$(mktemp -d)}"
builds=("$(cd "${1:?a build folder, e.g. build-rel}" && pwd)")
[ -n "${2:-}" ] && builds+=("$(cd "$2" && pwd)")

# The inclusive count of the functions whose names match the pattern, counted once each (the largest,
# so that a function calling itself or a match calling another match is not counted twice).
stage() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v pattern="$2" '$0 ~ pattern { gsub(",", "", $1); if ($1 + 0 > most) most = $1 + 0 }
                             END { printf "%.1f M", most / 1e6 }'
}

run() {
    local build="$1" tree="$2"
    rm -rf "$tree" "$tree-runs" "$tree-state"
    mkdir -p "$tree/dravik" "$tree/cases" "$tree-runs" "$tree-state"
    for folder in tessam rivvel orvat kaldo; do cp -r "$build/suite/$folder" "$tree/"; done
    local source
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    cp -r "$source/examples/case" "$tree/work"
    (cd "$tree" && TMPDIR="$tree-runs" XDG_STATE_HOME="$tree-state" XDG_CONFIG_HOME="$tree-state/config" \
        valgrind --tool=callgrind --trace-children=no --callgrind-out-file="$tree.callgrind" \
        "$build/bin/runcase" --suite "$tree" "$tree/work/Example Field.dravik" > "$tree.out" 2> "$tree.err") ||
        { echo "runcase of $build failed: see $tree.out and $tree.err" >&2; exit 1; }
    local total
    total=$(callgrind_annotate "$tree.callgrind" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
    printf '%s\n  own instructions %.1f M\n' "$build" "$(echo "$total / 1000000" | bc -l)"
    printf '  case load %s, case check %s (field limits %s), combined grids %s, contour export %s\n' \
        "$(stage "$tree.callgrind" 'Dravik_LoadCase\(')" "$(stage "$tree.callgrind" 'Dravik_CheckCase\(')" \
        "$(stage "$tree.callgrind" 'Dravik_CheckFieldsWithinPageLimits\(')" \
        "$(stage "$tree.callgrind" 'CombineGrids|CombinedGrid')" "$(stage "$tree.callgrind" 'ExportContour')"
    printf '  dynamic loader: relocation %s, symbol lookups %s\n' \
        "$(stage "$tree.callgrind" '_dl_relocate_object')" "$(stage "$tree.callgrind" '_dl_lookup_symbol_x')"
}

mkdir -p "$work"
n=0
for build in "${builds[@]}"; do
    run "$build" "$work/tree$n"
    n=$((n + 1))
done
if [ ${#builds[@]} -gt 1 ]; then
    for scenario in Baseline Night; do
        for tail in shp shx; do
            file="Example Field - $scenario - Contours.$tail"
            cmp -s "$work/tree0/work/$file" "$work/tree1/work/$file" &&
                echo "$file: equal" || echo "$file: DIFFERS"
        done
    done
fi
echo "runs in $work"
