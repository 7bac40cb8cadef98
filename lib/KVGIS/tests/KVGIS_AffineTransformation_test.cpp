/*
 * Affine systems are laid over UTM zone 31 and points are sent through them in both directions. An
 * anchor pair, a unit for each axis and an angle fix each map, and the expected values follow from
 * these by hand. The first test covers scaling, null y units, the way back through long-lat, and
 * comparison and naming. The second holds the direct map into the underlying system to a far
 * tighter tolerance than the way through long-lat.
 */
#include "KVGIS_CoordinateSystemReference_AffineTransformation.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
KVGIS_CoordinateSystem Utm31() {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(31, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}
} // namespace

TEST(KVGIS_Affine, PixelsOnAProjectedMap) {
    KVGIS_CoordinateSystem utm = Utm31();
    KVPU_PhysicalUnits m = KVGIS_CoordinateSystem::GetBaseDistanceUnits();
    // Zero anchors, metres on both axes and no angle make the identity, so the point must come out
    // as it went in.
    KVGIS_CoordinateSystem same = KVGIS_CreateCoordinateSystem_AffineTransformation(
        utm, KV_Point<double>(0, 0), KV_Point<double>(0, 0), m, m, 0);
    EXPECT_TRUE(same.IsCartesian());
    KVGIS_Point p = KVGIS_Transform(KVGIS_Point(450000, 5400000), utm, same);
    EXPECT_NEAR(p.x, 450000, 1e-6);
    EXPECT_NEAR(p.y, 5400000, 1e-6);

    KVPU_PhysicalUnits pixel("px", 30, "0");
    // The first point, in UTM, and the second, in pixels, are the same place. Pixel (1, 0) is
    // therefore one 30 m step east of 450000, at 450030.
    KVGIS_CoordinateSystem raster = KVGIS_CreateCoordinateSystem_AffineTransformation(
        utm, KV_Point<double>(450000, 5400000), KV_Point<double>(0, 0), pixel, KVPU_PhysicalUnits(), 0);
    KVGIS_Point east = KVGIS_Transform(KVGIS_Point(1, 0), raster, utm);
    EXPECT_NEAR(east.x, 450030, 1e-6);
    EXPECT_NEAR(east.y, 5400000, 1e-6);
    KVGIS_Point north = KVGIS_Transform(KVGIS_Point(0, 1), raster, utm); // null y units take the x units
    EXPECT_NEAR(north.y, 5400030, 1e-6);
    // Round trip through long-lat.
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    KVGIS_Point back = KVGIS_Transform(KVGIS_Transform(KVGIS_Point(12.5, -7.25), raster, w), w, raster);
    EXPECT_NEAR(back.x, 12.5, 1e-6);
    EXPECT_NEAR(back.y, -7.25, 1e-6);

    KVGIS_CoordinateSystem turned = KVGIS_CreateCoordinateSystem_AffineTransformation(
        utm, KV_Point<double>(450000, 5400000), KV_Point<double>(0, 0), pixel, KVPU_PhysicalUnits(), 10);
    EXPECT_NE(raster, turned);
    EXPECT_FALSE(raster.TransformationallyEqual(turned));
    EXPECT_FALSE(KVGIS_CoordinateSystem_IsUTM(raster));
    EXPECT_EQ(raster.GetName(), "Affine transformation of UTM (zone 31)");
}

TEST(KVGIS_Affine, IntoItsOwnUnderlyingSystemTheMapIsExactFarFromTheZone) {
    // 500 km west of the central meridian a round trip through long-lat would add a tenth of a
    // millimetre; the direct map adds nothing.
    const KVGIS_CoordinateSystem utm = Utm31();
    const KVPU_PhysicalUnits pixelWidth("", 10, 0, ""), pixelHeight("", 20, 0, "");
    const KVGIS_CoordinateSystem pixels = KVGIS_CreateCoordinateSystem_AffineTransformation(
        utm, KV_Point<double>(1000, 1500), KV_Point<double>(-0.5, -0.5), pixelWidth, pixelHeight, -30);
    // The second target is built separately, so the exact path has to recognise an equal system,
    // not just a copy of the one given.
    for (const KVGIS_CoordinateSystem &target : {utm, Utm31()}) {
        // From the anchor (-0.5, -0.5) this is 10 pixels of 10 m along x, so 100 m turned by -30
        // degrees: about 86.6 m east and 50 m south.
        const KVGIS_Point p = KVGIS_Transform(KVGIS_Point(9.5, -0.5), pixels, target);
        EXPECT_NEAR(p.x, 1000 + 100 * std::cos(30 * M_PI / 180), 1e-9);
        EXPECT_NEAR(p.y, 1500 - 100 * std::sin(30 * M_PI / 180), 1e-9) << "turned clockwise";
    }
    // Into another system the conversion still passes through long-lat.
    const KVGIS_Point ll =
        KVGIS_Transform(KVGIS_Point(-0.5, -0.5), pixels, KVGIS_GetWGS84LongLatCoordinateSystem());
    const KVGIS_Point back = KVGIS_Transform(ll, KVGIS_GetWGS84LongLatCoordinateSystem(), utm);
    EXPECT_NEAR(back.x, 1000, 1e-3);
    EXPECT_NEAR(back.y, 1500, 1e-3);
}
