#!/usr/bin/env bash
# The plotter example's key results: the walk-through's screenshots, the interpolated values and,
# when ogrinfo is installed, the layers of the DXF export and the shapefiles.
set -euo pipefail
shots=(walkthrough/*.png)
prints=(prints/*.pdf)
echo "lumara showed the sample grid and the display scheme: ${#shots[@]} screenshots in $PWD/walkthrough/,"
echo "  ${#prints[@]} printed page(s) in $PWD/prints/"
echo "Values of the sample grid at the points (lumara -pi):"
sed 's/^/  /' lumara/values.out
if command -v ogrinfo > /dev/null; then
    echo "Layers of the DXF export (ogrinfo):"
    ogrinfo -q -dialect sqlite -sql "SELECT Layer, COUNT(*) AS N FROM entities GROUP BY Layer" lumara/contours.dxf |
        awk '/Layer \(String\)/ { layer = $NF } /N \(Integer\)/ { printf "  %-16s %s entities\n", layer, $NF }'
    echo "Shapefiles of the shapefile export (ogrinfo):"
    for f in lumara/contours_*.shp; do
        echo "  $(basename "$f"): $(ogrinfo -so -al "$f" | grep 'Feature Count')"
    done
else
    echo "(ogrinfo is not installed: no summary of the DXF file and shapefiles)"
fi
