#!/usr/bin/env bash
# Peak memory and run time by thread count of the models whose workers share one copy of their case:
# Rivvel on the route example with its grid grown to 301 x 301 points, and Brisan and Felmark on the
# gunnery example with its grid grown to 401 x 401. Each program runs once per thread count
# (SONDREL_THREADS) under /usr/bin/time; prints each count's peak and time and the growth per added
# thread from one thread. Tessam's own measurement is bench/airfield/tessam_memory.sh.
#   bench/models_memory.sh SUITE_DIR [WORK_DIR] [THREADS ...]
set -euo pipefail
suite="$(cd "${1:?the suite tree, e.g. build/suite}" && pwd)"
work="${2:-$(mktemp -d)}"
shift $(($# > 2 ? 2 : $#))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 2 4 8 15)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# measure NAME DIR PROGRAM ARGS...: runs the program in DIR at every thread count.
measure() {
    local name="$1" dir="$2"
    shift 2
    local first="" t kib secs
    for t in "${counts[@]}"; do
        (cd "$dir" && SONDREL_THREADS=$t /usr/bin/time -f "%M %e" -o time.txt "$@" > /dev/null) ||
            { echo "$name failed at $t threads (in $dir)" >&2; exit 1; }
        read -r kib secs < <(tail -n 1 "$dir/time.txt")
        if [ -z "$first" ]; then
            first=$kib
            printf '%-8s threads %2d  peak %6.1f MiB  %6.2f s\n' "$name" "$t" "$(echo "$kib / 1024" | bc -l)" "$secs"
        else
            printf '%-8s threads %2d  peak %6.1f MiB  %6.2f s  %+6.2f MiB per added thread\n' "$name" "$t" \
                "$(echo "$kib / 1024" | bc -l)" "$secs" "$(echo "($kib - $first) / 1024 / ($t - 1)" | bc -l)"
        fi
    done
}

mkdir -p "$work/route" "$work/gunnery"
cp "$root/examples/route/example.inx" "$suite/rivvel/Flight02.dat" "$work/route/"
sed -i -e 's/^Num X Grid Points = .*/Num X Grid Points = 301/' -e 's/^Num Y Grid Points = .*/Num Y Grid Points = 301/' \
    "$work/route/example.inx"
measure Rivvel "$work/route" "$suite/rivvel/rivvel" example.inx

cp "$root"/examples/gunnery/{tempdrvk.dek,tempdrvk.prb,tempdrvk.rcv,range.elv} "$suite/brisan/sources/EXCANNA.SRC" \
    "$work/gunnery/"
sed -i -e 's/^NX: .*/NX: 401/' -e 's/^NY: .*/NY: 401/' "$work/gunnery/tempdrvk.dek"
measure Brisan "$work/gunnery" "$suite/brisan/Brisan" tempdrvk.dek
measure Felmark "$work/gunnery" "$suite/brisan/Felmark" tempdrvk.dek
echo "cases in $work"
