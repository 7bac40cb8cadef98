/*
 * Checks the Web Mercator projection against fixed reference points, against its own inverse and,
 * where PROJ's cs2cs is installed, against that tool over a grid of the world. Points go in as
 * longitude and latitude in degrees and come out in metres, unless the options choose another
 * unit. The options are also checked for their effect on coordinates, their round trip through a
 * registry folder and the well-known text they lead to.
 */
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGIS_ExternalTools.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {
// Reference points computed once with PROJ 9.1 (cs2cs EPSG:4326 to EPSG:3857).
struct WebMercatorCase {
    double lon, lat, x, y;
};
// Covers the origin, both signs of each axis and a point close to the eastern and northern limits.
const WebMercatorCase WebMercatorCases[] = {
    {0, 0, 0, 0},
    {2.35, 48.85, 261600.803, 6249447.753},
    {-122.4194, 37.7749, -13627665.271, 4547675.354},
    {151.2093, -33.8688, 16832542.279, -4011198.647},
    {179.999, 85.0, 20037397.023, 19971868.880},
};

} // namespace

TEST(KVGIS_WebMercator, ForwardMatchesReferenceAndInverseReturnsTheInput) {
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    KVGIS_CoordinateSystem wm = KVGIS_GetCoordinateSystem_WebMercator();
    for (const WebMercatorCase &c : WebMercatorCases) {
        KVGIS_Point xy = KVGIS_Transform(KVGIS_Point(c.lon, c.lat), w, wm);
        EXPECT_NEAR(xy.x, c.x, 1e-3) << c.lon;
        EXPECT_NEAR(xy.y, c.y, 1e-3) << c.lat;
        // The inverse starts from the computed point and not from the table, so the table's
        // rounding to millimetres does not spoil the much tighter tolerance.
        KVGIS_Point back = KVGIS_Transform(xy, wm, w);
        EXPECT_NEAR(back.x, c.lon, 1e-9);
        EXPECT_NEAR(back.y, c.lat, 1e-9);
    }
    // Clamped latitudes, wrapped longitudes.
    EXPECT_EQ(KVGIS_Transform(KVGIS_Point(0, 90), w, wm).y,
              KVGIS_Transform(KVGIS_Point(0, 85.0511287), w, wm).y);
    // The clamped latitude projects to about pi * 6378137, the same as longitude 180, which makes
    // the map square. The tolerance allows for the limit being rounded to seven decimals.
    EXPECT_NEAR(KVGIS_Transform(KVGIS_Point(0, 90), w, wm).y, 20037508.3, 0.5);
    // 190 - 360 is -170, so both must land on the same x.
    EXPECT_NEAR(KVGIS_Transform(KVGIS_Point(190, 10), w, wm).x,
                KVGIS_Transform(KVGIS_Point(-170, 10), w, wm).x, 1e-6);
}

TEST(KVGIS_WebMercator, FeetAndOptions) {
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    KVGIS_CoordinateSystemOptions_Global g{KVGIS_Datum(KVGIS_Datum_WGS84)};
    KVGIS_CoordinateSystemOptions_WebMercator feet(KV_Point<double>(100, 200),
                                                   KVGIS_CoordinateSystem::GetFeetUnits());
    KVGIS_CoordinateSystem wf = KVGIS_CreateCoordinateSystem_WebMercator(feet, g);
    KVGIS_Point m = KVGIS_Transform(KVGIS_Point(2.35, 48.85), w, KVGIS_GetCoordinateSystem_WebMercator());
    KVGIS_Point f = KVGIS_Transform(KVGIS_Point(2.35, 48.85), w, wf);
    // Offsets are in the system's own unit and are added after the conversion: 261600.803 m is
    // about 858270.35 ft, giving 858370.35.
    EXPECT_NEAR(f.x, 100 + m.x / 0.3048, 1e-6);
    EXPECT_NEAR(f.y, 200 + m.y / 0.3048, 1e-6);
    KVGIS_CoordinateSystemOptions_WebMercator sameOffsetsMetres(
        KV_Point<double>(100, 200), KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    // Equal offset numbers in another unit shift the map by a different distance.
    EXPECT_FALSE(wf.TransformationallyEqual(KVGIS_CreateCoordinateSystem_WebMercator(sameOffsetsMetres, g)));

    KV_RegistryFolder folder;
    KVGIS_SetCoordinateSystemOptions_WebMercator(&folder, "WM", feet);
    EXPECT_EQ(KVGIS_GetCoordinateSystemOptions_WebMercator(&folder, "WM",
                                                           KVGIS_CoordinateSystemOptions_WebMercator()),
              feet);
    EXPECT_EQ(wf.GetName(), "Web Mercator");
    EXPECT_EQ(wf.GetCoordinateSystemCode(), 9);
    std::string wkt = wf.GetWellKnownTextRepresentation().GetCharPtr();
    // Position 0 means that the text starts with this. The final 0 in SPHEROID stands for a
    // sphere.
    EXPECT_EQ(wkt.find("PROJCS[\"Web "
                       "Mercator\",GEOGCS[\"unknown\",DATUM[\"unknown\",SPHEROID[\"unknown\",6378137.0,0]]"),
              0u)
        << wkt;
}

TEST(KVGIS_WebMercator, AgreesWithProj) {
    if (!KVGIS_TestToolAvailable("cs2cs"))
        GTEST_SKIP() << "PROJ's cs2cs is not installed";
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    KVGIS_CoordinateSystem wm = KVGIS_GetCoordinateSystem_WebMercator();
    std::string input;
    std::vector<KVGIS_Point> points;
    // 22 longitudes by 21 latitudes, 462 points; 8.5 is exact in binary, so the loop does reach
    // latitude 85.
    for (double lon = -179; lon <= 179; lon += 17)
        for (double lat = -85; lat <= 85; lat += 8.5) {
            points.emplace_back(lon, lat);
            char line[64];
            std::snprintf(line, sizeof line, "%.10f %.10f\n", lon, lat);
            input += line;
        }
    // One run converts all points, and its output lines are matched to them by order. The
    // +proj=longlat form takes longitude first, as the input is written.
    std::istringstream out(KVGIS_TestRunTool(
        "cs2cs", {"-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to", "EPSG:3857"}, input));
    for (const KVGIS_Point &p : points) {
        double x, y, z;
        // The z column has to be read too, or it would be taken for the next point's x.
        ASSERT_TRUE(out >> x >> y >> z);
        KVGIS_Point q = KVGIS_Transform(p, w, wm);
        EXPECT_NEAR(q.x, x, 1e-3) << p.x << " " << p.y;
        EXPECT_NEAR(q.y, y, 1e-3) << p.x << " " << p.y;
    }
}
