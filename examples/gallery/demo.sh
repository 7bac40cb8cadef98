#!/usr/bin/env bash
# The framework's gallery under the headless display: it shows its pages one after another,
# writes each as a PNG into pages/ and closes; the PNGs' paths are printed. The gallery is a
# developer's program in build/bin/, not part of the suite tree.
set -euo pipefail

ROOT=${ROOT:?ROOT must name the source root}
GALLERY="$ROOT/build/bin/kvf-gallery"

mkdir -p pages
if ! SONDREL_DISPLAY=headless "$GALLERY" --screenshots "$PWD/pages" > gallery.log 2>&1; then
    cat gallery.log >&2
    echo "gallery demo: kvf-gallery failed" >&2
    exit 1
fi
found=0
for f in pages/*.png; do
    [ -s "$f" ] || continue
    echo "$PWD/$f"
    found=1
done
[ "$found" = 1 ] || { echo "gallery demo: no page was written" >&2; exit 1; }
