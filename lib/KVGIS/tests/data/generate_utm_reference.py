#!/usr/bin/env python3
"""Prints the UTM reference table of KVGIS_CoordinateSystem_test.cpp (UtmZoneReference): points over
the whole width of three zones, north and south, projected by PROJ's cs2cs (its exact transverse
Mercator) on WGS84. Rows: zone, southern hemisphere, longitude, latitude, easting, northing."""
import subprocess

rows = []
for zone in (1, 31, 60):
    centre = 6 * zone - 183
    for south in (False, True):
        points = [(centre + dlon, -lat if south else lat)
                  for lat in (0.0, 30.0, 55.0, 80.0)
                  for dlon in (-3.0, -1.5, 0.0, 2.25, 3.0)]
        args = ["cs2cs", "-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=utm",
                "+zone=%d" % zone] + (["+south"] if south else []) + ["+datum=WGS84"]
        text = "".join("%.9f %.9f\n" % p for p in points)
        out = subprocess.run(args, input=text, capture_output=True, text=True, check=True).stdout
        for (lon, lat), line in zip(points, out.splitlines()):
            e, n = line.split()[:2]
            rows.append("    {%d, %s, %g, %g, %s, %s}," % (zone, "true" if south else "false", lon, lat, e, n))
print("\n".join(rows))
