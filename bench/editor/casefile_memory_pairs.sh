#!/usr/bin/env bash
# The peak of the case-file bench's whole process (dravik_casefile_bench BM_LoadCase/50000/0: the
# case of 50,000 operations made, saved in the binary form and loaded again and again), by builds in
# alternation, each round running every build's bench once under /usr/bin/time, the order turned by
# one build a round. Each build runs twice a round: with the C library's allocator as it comes, and
# with its threshold for mapping a block apart from the heap fixed at 128 KiB. As it comes, the
# allocator raises that threshold once a large block mapped apart is freed (the save's and the
# load's buffers), and later blocks of up to 32 MB then come from the heap and may stay in it when
# freed: between the bench's repeated loads the heap then keeps several MiB more or less, in one of
# two modes that the run's timing picks. The fixed threshold leaves the memory each load holds.
# Prints each run's peak and the medians of each build in each form, and their ratios to the first
# build's.
#   bench/editor/casefile_memory_pairs.sh ROUNDS BENCH_PROGRAM [PEER_BENCH_PROGRAM ...]
# (a bench program: a build's bench/dravik_casefile_bench, or a copy of one whose build is still in place)
set -euo pipefail
rounds="${1:?the number of rounds}"
shift
programs=("$@")
[ ${#programs[@]} -gt 0 ] || { echo "a bench program, e.g. build/bench/dravik_casefile_bench" >&2; exit 1; }
count=${#programs[@]}
times="$(mktemp)"
trap 'rm -f "$times"' EXIT
declare -A peaks
for round in $(seq 1 "$rounds"); do
    for step in $(seq 0 $((count - 1))); do
        b=$(( (step + round - 1) % count ))
        for form in default fixed; do
            environment=()
            [ "$form" = fixed ] && environment=(GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072)
            env "${environment[@]}" /usr/bin/time -f '%M' -o "$times" "${programs[$b]}" \
                --benchmark_filter='BM_LoadCase/50000/0' > /dev/null 2>&1 ||
                { echo "${programs[$b]} failed" >&2; exit 1; }
            kib=$(cat "$times")
            printf 'round %d program%d %-7s peak %7.1f MiB\n' "$round" "$b" "$form" "$(echo "$kib / 1024" | bc -l)"
            peaks[$b,$form]+="$kib "
        done
    done
done
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for form in default fixed; do
    first=$(echo "${peaks[0,$form]}" | median)
    for b in $(seq 0 $((count - 1))); do
        m=$(echo "${peaks[$b,$form]}" | median)
        printf '%-7s program%d %s: median peak %.1f MiB (x%.4f of program0)\n' "$form" "$b" "${programs[$b]}" \
            "$(echo "$m / 1024" | bc -l)" "$(echo "$m / $first" | bc -l)"
    done
done
