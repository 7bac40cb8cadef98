# The count of scripts/fuzz's mutation driver's findings (sourced by scripts/fuzz, not run): a
# function, so that a test can run it on a findings folder without fuzzing anything.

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
