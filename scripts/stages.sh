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

# Refuses a checkout (or build folder) at a path the suite cannot build or run at, saying why, as
# the README does: a backslash, which CMake takes for a folder separator, or a letter that
# Windows-1252 lacks (a CJK letter, say), as the programs name files in that code page. Runs first,
# before anything is installed, configured or built.
refuse_unusable_path() {
    local what="$1" path="$2"
    if [[ "$path" == *\\* ]]; then
        echo "$STAGE_SCRIPT: the $what's path holds a backslash, which CMake takes for a folder separator: $path" >&2
        echo "$STAGE_SCRIPT: move it to a path without one" >&2
        return 1
    fi
    local problem
    # iconv comes with the C library (Debian's libc-bin); without it the programs' own check remains.
    command -v iconv > /dev/null || return 0
    if ! problem="$(printf '%s' "$path" | LC_ALL=C iconv -f UTF-8 -t WINDOWS-1252 2>&1 > /dev/null)"; then
        echo "$STAGE_SCRIPT: the $what's path holds a letter that Windows-1252 lacks (a CJK letter, say), and the programs name files in that code page: $path" >&2
        echo "$STAGE_SCRIPT: move it to a path of letters that code page holds (${problem#iconv: })" >&2
        return 1
    fi
}

# The folders where a test that wrote outside its own folders would leave a name, given the
# checkout and the build folder: the checkout's parent (and the build folder's, when it lies
# elsewhere), and the parent of each folder on their paths whose name holds a letter beyond ASCII,
# where that name misread in another code page would lie. One a line.
outside_folders() {
    local root="$1" build="$2" path folder name
    {
        dirname -- "$root"
        case "$build/" in
            "$root"/*) ;;
            *) dirname -- "$build" ;;
        esac
        for path in "$root" "$build"; do
            folder="$path"
            while [ "$folder" != / ] && [ -n "$folder" ]; do
                name="$(basename -- "$folder")"
                folder="$(dirname -- "$folder")"
                if LC_ALL=C grep -q '[^ -~]' <<< "$name"; then
                    echo "$folder"
                fi
            done
        done
    } | LC_ALL=C sort -u
}

# The entries of each folder that outside_folders names for the checkout and build folder given,
# as "folder/entry" lines, sorted; a folder that cannot be read gives none.
outside_entries() {
    local folder
    while IFS= read -r folder; do
        find "$folder" -mindepth 1 -maxdepth 1 -printf '%p\n' 2> /dev/null || true
    done < <(outside_folders "$1" "$2") | LC_ALL=C sort
}
