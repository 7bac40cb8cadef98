# The counts of scripts/fuzz's findings (sourced by scripts/fuzz, not run): functions, so that a
# test can run them on a findings and logs folder without fuzzing anything.

# Runs one libFuzzer target's program for the seconds given, in the fuzz build folder given: its
# corpus in corpus/<target>/ (which keeps what earlier runs found) read with the seeds of
# seeds/<target>/, its findings kept in findings/<target>/ and its output in logs/<target>.txt.
# Whatever becomes of the program is told by target_findings from what it left.
run_target() {
    local program="$1" name="$2" seconds="$3" fuzz="$4"
    mkdir -p "$fuzz/corpus/$name" "$fuzz/findings/$name" "$fuzz/logs"
    seed_coverage "$program" "$name" "$fuzz" >"$fuzz/logs/$name.coverage"
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$fuzz/findings/$name/" \
        "$fuzz/corpus/$name" "$fuzz/seeds/$name" >"$fuzz/logs/$name.txt" 2>&1 || true
}

# The edges a target's program covers on the inputs of the folder given, read without fuzzing
# (libFuzzer's INITED line); nothing when the program does not say.
covered_edges() {
    local program="$1" folder="$2" scratch="$3"
    "$program" -runs=0 -timeout=10 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$scratch/" \
        "$folder" 2>&1 | sed -n 's/.*INITED cov: \([0-9][0-9]*\).*/\1/p' | tail -n 1 || true
}

# Prints "HARNESS SEEDS": the edges one target covers on the inputs of its harness alone (an empty
# input and a line end, what libFuzzer starts from without seeds), and on those inputs with its
# seeds (seeds/<target>/). Seeds that add nothing never reach the reader the target is named for,
# however long it is fuzzed: what a refusal of any input covers (its message, say) is in both.
seed_coverage() {
    local program="$1" name="$2" fuzz="$3"
    local harness="$fuzz/coverage/$name/harness" seeds="$fuzz/coverage/$name/seeds"
    local scratch="$fuzz/coverage/$name/artifacts"
    rm -rf "$fuzz/coverage/$name"
    mkdir -p "$harness" "$seeds" "$scratch"
    : >"$harness/empty"
    printf '\n' >"$harness/line-end"
    cp "$harness"/* "$seeds"/
    [ ! -d "$fuzz/seeds/$name" ] || cp -r "$fuzz/seeds/$name"/. "$seeds"/
    echo "$(covered_edges "$program" "$harness" "$scratch") $(covered_edges "$program" "$seeds" "$scratch")"
}

# Counts what one libFuzzer target found from its log and the inputs it kept in the findings
# folder given (findings/<target>/). Prints the target's line of executions, crashes and
# time-outs; sets target_found to its crashes and time-outs, and target_error to what stopped it
# (empty when it ran to its end and its seeds reached its reader). A target whose log holds no final
# statistics did not run to its end (it could not start, or ended early): that is an error of the
# run, not a finding, whatever its log says. So is a target whose seeds covered no more than its
# harness (run_target's coverage file beside the log): its executions never decoded a byte.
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
    local harness seeds
    read -r harness seeds <"${log%.txt}.coverage" 2>/dev/null || true
    if [ -z "$target_error" ] && [ -n "${harness:-}" ] && [ -n "${seeds:-}" ] && [ "$seeds" -le "$harness" ]; then
        target_error="target $name never reaches its reader: its seeds cover $seeds edges, no more than its harness alone ($harness)"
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
        echo "$found findings are in $findings:" >&2
        # Each by its own name: a target's kept input, a console program's finding folder.
        local entry
        find "$findings" -mindepth 2 -maxdepth 2 ! -name 'slow-unit-*' 2>/dev/null | LC_ALL=C sort |
            while IFS= read -r entry; do
                echo "  ${entry#"$findings"/}" >&2
            done
    fi
    if [ "$notRun" -gt 0 ]; then
        echo "fuzz: $notRun of $targetCount targets did not run to their end or never reached their reader: not every target was fuzzed" >&2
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
