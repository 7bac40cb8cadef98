#!/usr/bin/env bash
# The plotter: the installed program runs from a copy of its suite folder here (lumara/), first
# its walk-through (walkthrough.txt) under a private X server, leaving its screenshots in
# walkthrough/ and the plot it prints as a PDF in prints/, then the batch command lines another
# program would give it on the sample grid: a DXF export in the grid's own system and in longitude
# and latitude, a shapefile export and a point interpolation, and the client combining option summing
# the two sample grids as noise levels. With ogrinfo present, its summaries of the DXF file and the
# shapefiles are printed too.
set -euo pipefail
: "${SUITE:?SUITE must name the suite tree}"
if ! command -v Xvfb > /dev/null; then
    echo "lumara demo: Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
fi
rm -rf lumara walkthrough prints
cp -r "$SUITE/lumara" lumara
mkdir walkthrough prints
grid="Sample Grid - Airport Noise.grd"

source "${ROOT:?ROOT must name the source root}/examples/private-xvfb.sh"
start_private_xvfb "lumara demo"
if ! (cd lumara && DISPLAY="$XVFB_DISPLAY" SONDREL_DISPLAY=x11 SONDREL_WALKTHROUGH="$PWD/../walkthrough.txt" \
    SONDREL_WALKTHROUGH_SHOTS="$PWD/../walkthrough" SONDREL_PRINT_FOLDER="$PWD/../prints" ./lumara) > walkthrough.log 2>&1; then
    cat walkthrough.log >&2
    echo "lumara demo: the walk-through of lumara failed" >&2
    exit 1
fi

# The batch command lines: no display, exit code 0, the outputs beside the grid.
cd lumara
printf 'Centre,0,0\nEast 5000 ft,5000,0\nOutside,900000,0\n' > points.pts
run() {
    if ! env -u DISPLAY ./lumara "$@" > /dev/null 2>&1; then
        cat lumaraBatchErrorFlagFile.txt >&2 2> /dev/null || true
        echo "lumara demo: lumara $* failed" >&2
        exit 1
    fi
}
run -exporttodxf "$grid" "Sample Plot - Contours.lmr" contours.dxf default
run -exporttodxf "$grid" "Sample Plot - Contours.lmr" contours-longlat.dxf longlat
run -se "$grid" default "Sample Plot - Contours.lmr" contours.shp
run -pi "$grid" default points.pts values.out
cat > combine.txt << 'OPTIONS'
# The sample grid and its copy 3 dB louder, summed as noise levels into a binary grid.
DBADD 1 "combined.grd" BINARY
"Sample Grid - Airport Noise.grd"
"Sample Grid - Airport Noise plus 3 dB.grd"
OPTIONS
run -halverycombine combine.txt
cd ..
for f in walkthrough/*.png prints/*.pdf lumara/contours.dxf lumara/contours-longlat.dxf lumara/contours_*.shp lumara/values.out lumara/combined.grd; do
    echo "wrote $PWD/$f"
done
