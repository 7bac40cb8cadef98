#!/usr/bin/env bash
# The plotter: the installed program runs from its folder of the demo's shared suite copy
# (DEMO_SUITE, linked here as lumara/), first its walk-through (walkthrough.txt) under a private X
# server, leaving its screenshots in walkthrough/ and the plot it prints as a PDF in prints/, then
# the batch command lines another program would give it on the sample grid: a DXF export in the grid's own system and in longitude
# and latitude, a shapefile export and a point interpolation, and the client combining option summing
# the two sample grids as noise levels. With ogrinfo present, its summaries of the DXF file and the
# shapefiles are printed too. The walk-through's noise-model tools run the suite copy's Tessam,
# beside the plotter's folder, and its movie is checked with ffprobe when present.
set -euo pipefail
: "${SUITE:?SUITE must name the suite tree}" "${DEMO_SUITE:?DEMO_SUITE must name the shared suite copy}"
if ! command -v Xvfb > /dev/null; then
    echo "lumara demo: Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
fi
here="$PWD"
rm -rf lumara walkthrough walkthrough-twice prints
ln -s "$DEMO_SUITE/lumara" lumara
mkdir walkthrough prints
grid="Sample Grid - Airport Noise.grd"

# The noise-model link's tools run the suite copy's Tessam from its folder beside the plotter's, as
# on a user's machine, on the airfield example's case left beside the sample grid as the case editor's
# run leaves it (its run file, named after the grid, and the OPX file it names). The movie maker
# works on a numbered series of three grids made from the two sample grids.
rm -rf airfield
cp -r "${ROOT:?ROOT must name the source root}/examples/airfield" airfield
if ! (cd airfield && SUITE="$SUITE" ROOT="$ROOT" bash ./demo.sh) > airfield.log 2>&1; then
    cat airfield.log >&2
    echo "lumara demo: the airfield case for the noise-model link failed" >&2
    exit 1
fi
cp airfield/demo.opx lumara/demo.opx
cp airfield/demo.run "lumara/${grid%.grd} - Tessam.run"
cp "lumara/$grid" lumara/Series1.grd
cp "lumara/Sample Grid - Airport Noise plus 3 dB.grd" lumara/Series2.grd
cp "lumara/$grid" lumara/Series3.grd
# The movie goes beside the series' plot; one left by an earlier demo would be asked about.
movie=lumara/Series1.avi
rm -f "$movie"

source "${ROOT:?ROOT must name the source root}/examples/private-xvfb.sh"
start_private_xvfb "lumara demo"
if ! (cd lumara && DISPLAY="$XVFB_DISPLAY" SONDREL_DISPLAY=x11 SONDREL_WALKTHROUGH="$here/walkthrough.txt" \
    SONDREL_WALKTHROUGH_SHOTS="$here/walkthrough" SONDREL_PRINT_FOLDER="$here/prints" ./lumara) > walkthrough.log 2>&1; then
    cat walkthrough.log >&2
    echo "lumara demo: the walk-through of lumara failed" >&2
    exit 1
fi

# Every dialog and tool of the menus twice (walkthrough-twice.txt), in two runs: the second starts
# on the configuration the first saved. Its shots go to walkthrough-twice/first and .../second.
for run in first second; do
    mkdir -p "walkthrough-twice/$run"
    if ! (cd lumara && DISPLAY="$XVFB_DISPLAY" SONDREL_DISPLAY=x11 SONDREL_WALKTHROUGH="$here/walkthrough-twice.txt" \
        SONDREL_WALKTHROUGH_SHOTS="$here/walkthrough-twice/$run" SONDREL_PRINT_FOLDER="$here/prints" ./lumara) \
        > "walkthrough-twice-$run.log" 2>&1; then
        cat "walkthrough-twice-$run.log" >&2
        echo "lumara demo: the $run run of every tool twice failed" >&2
        exit 1
    fi
done

# The movie the walk-through made of the series, and what ffprobe reads in it when present.
if [ ! -s "$movie" ]; then
    echo "lumara demo: the walk-through wrote no movie $PWD/$movie" >&2
    exit 1
fi
if command -v ffprobe > /dev/null; then
    echo "ffprobe of $PWD/$movie (codec, width, height, rate, frames):" \
        "$(ffprobe -v error -count_frames -select_streams v:0 \
            -show_entries stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$movie")"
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
for f in walkthrough/*.png prints/*.pdf "$movie" lumara/contours.dxf lumara/contours-longlat.dxf lumara/contours_*.shp lumara/values.out lumara/combined.grd; do
    echo "wrote $PWD/$f"
done
