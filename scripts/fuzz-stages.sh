# The counts of scripts/fuzz's findings (sourced by scripts/fuzz, not run): functions, so that a
# test can run them on a findings and logs folder without fuzzing anything.

# Runs one libFuzzer target's program for the seconds given, in the fuzz build folder given: its
# corpus in corpus/<target>/ (which keeps what earlier runs found) read with the seeds of
# seeds/<target>/, its findings kept in findings/<target>/ and its output in logs/<target>.txt.
# Whatever becomes of the program is told by target_findings from what it left.
run_target() {
    local program="$1" name="$2" seconds="$3" fuzz="$4"
    mkdir -p "$fuzz/corpus/$name" "$fuzz/findings/$name" "$fuzz/logs"
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$fuzz/findings/$name/" \
        "$fuzz/corpus/$name" "$fuzz/seeds/$name" >"$fuzz/logs/$name.txt" 2>&1 || true
}

# Counts what one libFuzzer target found from its log and the inputs it kept in the findings
# folder given (findings/<target>/). Prints the target's line of executions, crashes and
# time-outs; sets target_found to its crashes and time-outs, and target_error to what stopped it
# (empty when it ran to its end). A target whose log holds no final statistics did not run to its
# end (it could not start, or ended early): that is an error of the run, not a finding, whatever
# its log says.
target_findings() {
    local name="$1" log="$2" findings="$3"
    local execs crashes timeouts
    execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" 2>/dev/null | tail -n 1)"
    crashes="$(find "$findings/$name" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' \
        -o -name 'deadly-*' \) 2>/dev/null | wc -l)"
    timeouts="$(find "$findings/$name" -type f -name 'timeout-*' 2>/dev/null | wc -l)"
    target_error=
    if [ -z "$execs" ]; then
        target_error="target $name did not run to its end; see $log"
        execs=0
    fi
    printf '%-28s %8d executions %4d crashes %4d time-outs\n' "target $name" "$execs" "$crashes" "$timeouts"
    target_found=$((crashes + timeouts))
}

# Counts what the mutation driver found from what it kept in the findings folder given (a folder
# per program, a folder per finding in it), given its exit status and, after that, the names of
# the libFuzzer targets, whose folders lie there too and are not counted. The exit status alone
# cannot say both that one program had findings and that another could not be fuzzed, and a fault
# of the driver may end it with the status of findings. Sets driver_found to the number of
# findings and driver_error to what went wrong with the driver's run (empty when nothing did).
driver_findings() {
    local findings="$1" status="$2"
    shift 2
    local folder name target
    driver_found=0
    driver_error=
    for folder in "$findings"/*/; do
        [ -d "$folder" ] || continue
        name="$(basename "$folder")"
        for target in "$@"; do
            [ "$target" != "$name" ] || continue 2
        done
        driver_found=$((driver_found + $(find "$folder" -mindepth 1 -maxdepth 1 -type d | wc -l)))
    done
    case "$status" in
    0) ;;
    1)
        if [ "$driver_found" -eq 0 ]; then
            driver_error="the mutation driver ended with the status of findings (1) but kept none: it failed"
        fi
        ;;
    2) driver_error="the mutation driver could not fuzz every console program (exit status 2)" ;;
    *) driver_error="the mutation driver failed (exit status $status): not every console program was fuzzed" ;;
    esac
}

# The end of a run: given the number of findings, the findings folder, the number of targets that
# did not run to their end and of all targets, and the mutation driver's error (empty for none),
# says what was found and what could not be fuzzed, and returns 2 when the run could not be made
# whole (whatever it found), else 1 when anything was found, else 0.
fuzz_verdict() {
    local found="$1" findings="$2" notRun="$3" targetCount="$4" driverError="$5"
    if [ "$found" -gt 0 ]; then
        echo "$found findings are in $findings" >&2
    fi
    if [ "$notRun" -gt 0 ]; then
        echo "fuzz: $notRun of $targetCount targets did not run to their end: not every target was fuzzed" >&2
    fi
    if [ -n "$driverError" ]; then
        echo "fuzz: $driverError" >&2
    fi
    if [ "$notRun" -gt 0 ] || [ -n "$driverError" ]; then
        return 2
    fi
    if [ "$found" -gt 0 ]; then
        return 1
    fi
    echo "no crash, time-out or false success found"
}
