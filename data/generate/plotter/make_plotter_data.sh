#!/usr/bin/env bash
# Writes the plotter's shipped data into data/plotter/: runs the airfield example as the demo does
# (the preprocessors, then Tessam, in a scratch folder) and hands its DNL grid to the data writer
# lumara-make-sample-data. BUILD names the build folder holding the suite tree and build/bin
# (default: build). Run it again after changing the example or the writer; the output is committed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${BUILD:-$root/build}"
writer="$build/bin/lumara-make-sample-data"
[ -x "$writer" ] || { echo "make_plotter_data: $writer is not built (target lumara_make_sample_data)" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/examples/airfield/." "$scratch/"
(cd "$scratch" && SUITE="$build/suite" ROOT="$root" bash ./demo.sh > demo.out)
out="$root/data/plotter"
rm -rf "$out/SampleMapData"
mkdir -p "$out/SampleMapData"
find "$out" -maxdepth 1 -type f ! -name CMakeLists.txt -delete
SONDREL_DISPLAY=headless "$writer" "$scratch/demo.grd" "$out"
ls "$out" "$out/SampleMapData"
