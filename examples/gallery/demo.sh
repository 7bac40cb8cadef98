#!/usr/bin/env bash
# The framework's gallery, twice: under the headless display it shows its pages one after another
# and writes each as a PNG into pages/; then, under a private X server of its own, its
# walk-through (walkthrough.txt) plays a user's session and leaves its screenshots, read from the
# X server, in walkthrough/. The gallery is a developer's program in build/bin/, not part of the
# suite tree.
set -euo pipefail

ROOT=${ROOT:?ROOT must name the source root}
GALLERY="$ROOT/build/bin/kvf-gallery"

if [ ! -x "$GALLERY" ]; then
    echo "gallery demo: $GALLERY is missing: the demo's build did not build the gallery (target kvf_gallery)" >&2
    exit 1
fi
if ! command -v Xvfb > /dev/null; then
    echo "gallery demo: Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
fi

mkdir -p pages
if ! SONDREL_DISPLAY=headless "$GALLERY" --screenshots "$PWD/pages" > gallery.log 2>&1; then
    cat gallery.log >&2
    echo "gallery demo: kvf-gallery failed" >&2
    exit 1
fi

source "${ROOT:?ROOT must name the source root}/examples/private-xvfb.sh"
start_private_xvfb "gallery demo"

rm -rf walkthrough
mkdir walkthrough
if ! DISPLAY="$XVFB_DISPLAY" SONDREL_DISPLAY=x11 SONDREL_WALKTHROUGH="$PWD/walkthrough.txt" \
    SONDREL_WALKTHROUGH_SHOTS="$PWD/walkthrough" "$GALLERY" > walkthrough.log 2>&1; then
    cat walkthrough.log >&2
    echo "gallery demo: the walk-through of kvf-gallery failed" >&2
    exit 1
fi
for folder in pages walkthrough; do
    found=0
    for f in "$folder"/*.png; do
        [ -s "$f" ] && found=1
    done
    [ "$found" = 1 ] || { echo "gallery demo: no picture was written into $folder/" >&2; exit 1; }
done
