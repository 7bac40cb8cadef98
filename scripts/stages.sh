# Shared by scripts/demo and scripts/test (sourced, not run): the job count and the one line a
# stage prints, with the time it took.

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
