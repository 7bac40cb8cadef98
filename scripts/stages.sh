# Shared by scripts/demo and scripts/test (sourced, not run): the job count, the one line a stage
# prints, with the time it took, and the paths it names. Both scripts set root (the checkout).

# Build and test jobs: SONDREL_JOBS when set, otherwise one per core.
sondrel_jobs() {
    local jobs="${SONDREL_JOBS:-}"
    if [ -z "$jobs" ]; then
        jobs="$(nproc)"
    elif ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
        echo "SONDREL_JOBS=$jobs is not a positive whole number" >&2
        return 1
    fi
    echo "$jobs"
}

# A path as a stage line prints it: relative to the checkout ($root), so that what matters stands
# first; a path outside the checkout stays whole.
shown() {
    local path="$1"
    echo "${path#"$root"/}"
}

# The same for every path in the lines of standard input (a summary's).
shown_lines() {
    awk -v r="$root/" '{ while ((i = index($0, r)) > 0) $0 = substr($0, 1, i - 1) substr($0, i + length(r)); print }'
}

# Starts timing a stage.
stage_start() {
    STAGE_STARTED="$(date +%s.%N)"
}

# Prints "<script>: <stage>  <seconds> s  <detail>" for the stage started last.
stage_done() {
    local name="$1" detail="${2:-}"
    local took
    took="$(awk -v a="$STAGE_STARTED" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')"
    printf '%s: %-14s %7s s%s\n' "$STAGE_SCRIPT" "$name" "$took" "${detail:+  $detail}"
}
