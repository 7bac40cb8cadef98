# Shared by scripts/build, scripts/demo and scripts/test (sourced, not run): the job count, the one
# line a stage prints, with the time it took, the paths it names, the refusal of an unusable path
# and what the tests could write outside their folders. Each script sets root (the checkout).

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

# The forms a folder's name takes when a program reads it in the wrong code page: its UTF-8 bytes
# taken for Windows-1252 letters ("Ã¤" for "ä"), its Windows-1252 bytes handed over as they are,
# and each letter beyond ASCII made "?", as a conversion that cannot hold it writes it. One a line;
# a form the code pages cannot give is left out.
misread_forms() {
    local name="$1" form
    if form="$(printf '%s' "$name" | LC_ALL=C iconv -f WINDOWS-1252 -t UTF-8 2> /dev/null)"; then
        echo "$form"
    fi
    if form="$(printf '%s' "$name" | LC_ALL=C iconv -f UTF-8 -t WINDOWS-1252 2> /dev/null)"; then
        echo "$form"
    fi
    printf '%s' "$name" | LC_ALL=C.UTF-8 sed 's/[^ -~]/?/g'
    echo
}

# The paths where a test that handed the programs a path in the wrong code page would write, given
# the checkout and the build folder: for each folder on their paths whose name holds a letter
# beyond ASCII, that name's misread forms beside it. One a line.
misread_paths() {
    local root="$1" build="$2" path folder name parent form
    # Bytes, not letters: a Windows-1252 byte beyond ASCII is no whole letter in UTF-8.
    local LC_ALL=C
    for path in "$root" "$build"; do
        folder="$path"
        while [ "$folder" != / ] && [ -n "$folder" ]; do
            name="$(basename -- "$folder")"
            parent="$(dirname -- "$folder")"
            if grep -q '[^ -~]' <<< "$name"; then
                while IFS= read -r form; do
                    [ "$form" = "$name" ] || echo "$parent/$form"
                done < <(misread_forms "$name")
            fi
            folder="$parent"
        done
    done | sort -u
}

# What the tests could have written outside the checkout and the build folder, given both and the
# home folder the tests ran with: every entry at or under a misread path of the two, and every
# entry under that home folder; sorted, one a line. What other programs write beside the checkout
# (a shell's history, a download) is not looked at.
outside_entries() {
    local root="$1" build="$2" home="$3" path
    local LC_ALL=C
    {
        while IFS= read -r path; do
            find "$path" -printf '%p\n' 2> /dev/null || true
        done < <(misread_paths "$root" "$build")
        find "$home" -mindepth 1 -printf '%p\n' 2> /dev/null || true
    } | sort
}
