/*
 * Checks the flat-earth X-Y coordinate system: its transformations to and from long-lat, its
 * direct link to another X-Y system, its texts and its registry form. The expected coordinates are
 * either worked out by hand at the equator or come from round trips and second routes that have to
 * agree. Systems are made by the Xy helper or straight from an options object, and both ways share
 * the Wgs global options. The test that changes the assertion setting puts it back.
 */
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const KVGIS_CoordinateSystemOptions_Global Wgs{KVGIS_Datum(KVGIS_Datum_WGS84)};

// Places ref, a WGS84 long-lat point, at the coordinates given by user, with a unit for each axis
// and the rotation in degrees. The names are fixed, so the systems made here differ in geometry
// and units alone.
KVGIS_CoordinateSystem Xy(KVGIS_Point ref, KVGIS_Point user, const KVPU_PhysicalUnits &xu,
                          const KVPU_PhysicalUnits &yu, double rotation) {
    return KVGIS_CreateCoordinateSystem_XY(
        KVGIS_CoordinateSystemOptions_XY(ref, KVGIS_GetWGS84LongLatCoordinateSystem(), "Site", user, xu, yu,
                                         rotation, "x", "y"),
        Wgs);
}
} // namespace

TEST(KVGIS_XY, FlatEarthAroundTheReferencePoint) {
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    KVGIS_CoordinateSystem xy = KVGIS_CreateCoordinateSystem_XY(KVGIS_CoordinateSystemOptions_XY(), Wgs);
    // Along the equator 0.001 degrees is 6378137 m * pi / 180 * 0.001 = 111.3195 m, 6378137 m
    // being the WGS84 equatorial radius.
    KVGIS_Point p = KVGIS_Transform(KVGIS_Point(0.001, 0), w, xy);
    EXPECT_NEAR(p.x, 111.3195, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-9);
    KVGIS_Point back = KVGIS_Transform(p, xy, w);
    EXPECT_NEAR(back.x, 0.001, 1e-12);
    EXPECT_NEAR(back.y, 0, 1e-12);

    // Rotated by 90 degrees: due east becomes -Y.
    KVPU_PhysicalUnits m = KVGIS_CoordinateSystem::GetBaseDistanceUnits();
    KVGIS_CoordinateSystem rot = Xy(KVGIS_Point(0, 0), KVGIS_Point(1000, 2000), m, m, 90);
    KVGIS_Point r = KVGIS_Transform(KVGIS_Point(0.001, 0), w, rot);
    EXPECT_NEAR(r.x, 1000, 1e-6);
    // The 111.3195 m to the east is taken off the user Y of 2000, which leaves about 1888.68,
    // while X stays at 1000.
    EXPECT_NEAR(r.y, 2000 - 111.3195, 1e-3);

    // Round trips near a mid-latitude site.
    KVGIS_CoordinateSystem site = Xy(KVGIS_Point(-117.5, 35.25), KVGIS_Point(0, 0), m, m, 12.5);
    // The last point is the reference point itself, where both offsets are zero. The tolerance of
    // 1e-9 degrees is about 0.1 mm on the ground.
    for (KVGIS_Point q :
         {KVGIS_Point(-117.49, 35.26), KVGIS_Point(-117.6, 35.1), KVGIS_Point(-117.5, 35.25)}) {
        KVGIS_Point b = KVGIS_Transform(KVGIS_Transform(q, w, site), site, w);
        EXPECT_NEAR(b.x, q.x, 1e-9);
        EXPECT_NEAR(b.y, q.y, 1e-9);
    }
}

TEST(KVGIS_XY, SameReferencePointTakesTheDirectAffinePath) {
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    KVPU_PhysicalUnits m = KVGIS_CoordinateSystem::GetBaseDistanceUnits(),
                       ft = KVGIS_CoordinateSystem::GetFeetUnits();
    KVGIS_CoordinateSystem a = Xy(KVGIS_Point(2, 48), KVGIS_Point(0, 0), m, m, 0);
    KVGIS_CoordinateSystem b = Xy(KVGIS_Point(2, 48), KVGIS_Point(500, -300), ft, ft, 30);
    KVGIS_CoordinateSystemTransformation t = KVGIS_GetTransformation(a, b);
    // The direct and the long-lat route give the same numbers, so it takes the type of the
    // reference to show that the direct one was chosen.
    EXPECT_NE(dynamic_cast<const KVGIS_AffineCoordinateSystemTransformationReference *>(t.GetReference()),
              nullptr);
    for (KVGIS_Point p : {KVGIS_Point(1000, 2000), KVGIS_Point(-3000, 150)}) {
        KVGIS_Point direct = t.Transform(p);
        KVGIS_Point via = KVGIS_Transform(KVGIS_Transform(p, a, w), w, b);
        EXPECT_NEAR(direct.x, via.x, 1e-6);
        EXPECT_NEAR(direct.y, via.y, 1e-6);
    }
    // A system made from a point of another X-Y system keeps the plane and gives that point Q.
    KVGIS_CoordinateSystemOptions_XY o(KVGIS_Point(1000, 2000), a, "From A", KVGIS_Point(7, 8), ft);
    KVGIS_CoordinateSystem c = KVGIS_CreateCoordinateSystem_XY(o, Wgs);
    KVGIS_Point q = KVGIS_Transform(KVGIS_Point(1000, 2000), a, c);
    EXPECT_NEAR(q.x, 7, 1e-9);
    EXPECT_NEAR(q.y, 8, 1e-9);
}

TEST(KVGIS_XY, NamesUnitsAndFormat) {
    KVPU_PhysicalUnits m = KVGIS_CoordinateSystem::GetBaseDistanceUnits(),
                       ft = KVGIS_CoordinateSystem::GetFeetUnits();
    KVGIS_CoordinateSystemOptions_XY o;
    o.SetName("");
    KVGIS_CoordinateSystem unnamed = KVGIS_CreateCoordinateSystem_XY(o, Wgs);
    EXPECT_EQ(unnamed.GetName(), "Local Flat-Earth X-Y");
    EXPECT_EQ(unnamed.Format(KVGIS_Point(1234.4, -5), unnamed), "x: 1,234 m    y: -5 m");
    // A coordinate written as zero carries no sign; one written as a number other than zero keeps it.
    EXPECT_EQ(std::string(unnamed.Format(KVGIS_Point(-0.3, -0.0), unnamed).GetCharPtr()), "x: 0 m    y: 0 m");
    // Just past the half, -0.5000001 rounds to -1 and keeps its sign, where -0.3 above rounds to 0
    // and loses it.
    EXPECT_EQ(std::string(unnamed.Format(KVGIS_Point(-0.5000001, -10), unnamed).GetCharPtr()),
              "x: -1 m    y: -10 m");
    KVGIS_CoordinateSystem mixed = Xy(KVGIS_Point(0, 0), KVGIS_Point(0, 0), ft, m, 0);
    EXPECT_FALSE(mixed.IsCartesian());
    {
        // With feet on one axis and metres on the other there is no common unit to return. The
        // failed assertion is made to throw so that it can be caught here, and the previous action
        // is restored for whatever runs next.
        KV_BadAssertActionType previous = KV_GetBadAssertAction();
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        EXPECT_THROW(mixed.GetCartesianUnits(), KV_Exception);
        KV_SetBadAssertAction(previous);
    }
    EXPECT_EQ(std::string(unnamed.GetWellKnownTextRepresentation().GetCharPtr()),
              "Error: Coordinate system \"Local Flat-Earth X-Y\" cannot be expressed in "
              "WellKnownTextRepresentation / "
              ".prj format");
    auto lines = [](const KVGIS_CoordinateSystem &cs) {
        std::string d = cs.GetDescription().GetCharPtr();
        return std::count(d.begin(), d.end(), '\n') + 1;
    };
    // A rotation of 0.0000005 degrees counts as none and leaves the description at four lines; 30
    // degrees adds a fifth.
    EXPECT_EQ(lines(Xy(KVGIS_Point(0, 0), KVGIS_Point(0, 0), m, m, 0.0000005)), 4);
    EXPECT_EQ(lines(Xy(KVGIS_Point(0, 0), KVGIS_Point(0, 0), m, m, 30)), 5);
}

TEST(KVGIS_XY, RegistryReadsNewAndOlderForms) {
    KV_RegistryFolder folder;
    KVGIS_CoordinateSystemOptions_XY o = KVGIS_CoordinateSystem_GetLocalOptions_XY(
        Xy(KVGIS_Point(3, 4), KVGIS_Point(5, 6), KVGIS_CoordinateSystem::GetFeetUnits(),
           KVGIS_CoordinateSystem::GetFeetUnits(), 7));
    KVGIS_SetCoordinateSystemOptions_XY(&folder, "XY", o);
    EXPECT_EQ(KVGIS_GetCoordinateSystemOptions_XY(&folder, "XY", KVGIS_CoordinateSystemOptions_XY()), o);
    KV_RegistryFolder *old = folder.GetFolder("Old");
    KV_SetString(old, "XScalingFactorName", "ft");
    KV_SetDouble(old, "XScalingFactorFactor", 0.3048);
    // The older form holds a name and a factor for X alone. The fallback o has feet on both axes
    // and the name "Site", so the metres and the name expected below cannot have come from it.
    KVGIS_CoordinateSystemOptions_XY r = KVGIS_GetCoordinateSystemOptions_XY(&folder, "Old", o);
    EXPECT_EQ(r.GetXUnits().GetName(), "ft");
    EXPECT_EQ(r.GetXUnits().GetC1(), 0.3048);
    EXPECT_EQ(r.GetYUnits().GetName(), "m");
    EXPECT_EQ(r.GetYUnits().GetDisplayFormat(), "0,");
    EXPECT_EQ(r.GetName(), "User-defined XY coordinate system");
}
