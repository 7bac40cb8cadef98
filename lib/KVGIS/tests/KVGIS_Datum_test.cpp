/*
 * Checks the ellipsoid and datum tables, the registry form of both types, and the Molodensky
 * shifts between a datum and WGS 84. Datums and ellipsoids are picked by their index in a fixed
 * table, so the tests cast plain integers to the standard types and compare the answers with rows
 * written out here. The shifts are tested against stored reference points, which needs no outside
 * program, and against PROJ's cct where that is installed. The default datum is shared by the
 * whole process; the test that changes it leaves it at WGS 84.
 */
#include "KVGIS_Datum.h"
#include "KVGIS_ExternalTools.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {
// One millimetre on the ground is about 1e-8 degrees.
constexpr double DegreeTolerance = 1e-8;

// Reference shifts computed once with PROJ 9.1 (cct +proj=molodensky, standard form, h = 0) from
// the datum's own shifts and ellipsoid: the point, then the point on WGS 84, then the point taken
// from WGS 84 onto the datum.
struct MolodenskyCase {
    // Index into the datum table, turned into a datum by D().
    int datum;
    // Degrees, longitude before latitude. The from pair takes the same lon and lat as the to pair,
    // but reads them as a WGS 84 position, so it is not the way back from toLon and toLat.
    double lon, lat, toLon, toLat, fromLon, fromLat;
};
const MolodenskyCase MolodenskyCases[] = {
    {2, 32.5, 12.0, 32.500702823450, 12.000800767569, 32.499297162534, 11.999199319930},
    {10, 28.0, -15.5, 27.999885079339, -15.501344950136, 28.000114923129, -15.498655177659},
    {56, 78.0, 22.0, 77.998687332790, 22.000658353224, 78.001312489994, 21.999341429957},
    {74, 139.7, 35.7, 139.696784861449, 35.703262984906, 139.703214754628, 35.696737236328},
    {81, 2.35, 48.85, 2.348714482225, 48.849085255793, 2.351285578714, 48.850914711212},
    {95, -1.5, 53.0, -1.501506697285, 53.000295733641, -1.498493449720, 52.999704171838},
    {110, -98.0, 39.0, -98.000348497290, 39.000029148017, -97.999651493779, 38.999970823495},
    {130, -150.0, 61.0, -150.000000000000, 60.999999999199, -150.000000000000, 61.000000000801},
    {140, -66.0, -17.0, -66.001802252875, -17.003520423940, -65.998197674020, -16.996479494503},
    {193, 55.5, -21.1, 55.494086719968, -21.112448069212, 55.505913523589, -21.087551689615},
    {207, 110.0, -7.0, 110.000250534130, -6.999959845730, 109.999749464966, -7.000040154394},
    {212, -177.4, 28.2, -177.398988516425, 28.212945414622, -177.401011526580, 28.187054273712},
    {70, 179.9, 65.0, 179.902754580201, 64.999887977462, 179.897245374246, 65.000112025118},
};

KVGIS_Datum D(int i) {
    return KVGIS_Datum(KVGIS_Datum_StandardType(i));
}

// Builds the cct command line for a shift from one ellipsoid to the other. The shifts dx, dy and
// dz must belong to the same direction as from and to, because da and df are taken as target minus
// source.
std::vector<std::string> MolodenskyArgs(const KVGIS_Ellipsoid &from, const KVGIS_Ellipsoid &to, double dx,
                                        double dy, double dz) {
    // 17 significant digits bring a double back unchanged. Flattening differences need them: from
    // Clarke 1866 to WGS 84 df is about -0.0000372651, of which std::to_string with its six
    // decimals would leave -0.000037.
    auto num = [](double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%.17g", v);
        return std::string(b);
    };
    // With -d 12 the output has twelve decimals, so its rounding stays far below DegreeTolerance.
    return {"-d",
            "12",
            "+proj=molodensky",
            "+a=" + num(from.GetSemimajorAxis()),
            "+b=" + num(from.GetSemiminorAxis()),
            "+dx=" + num(dx),
            "+dy=" + num(dy),
            "+dz=" + num(dz),
            "+da=" + num(to.GetSemimajorAxis() - from.GetSemimajorAxis()),
            "+df=" + num(to.GetFlattening() - from.GetFlattening())};
}
} // namespace

TEST(KVGIS_Ellipsoid, TableHoldsTheCatalogue) {
    struct Case {
        int index;
        const char *name;
        double a, b;
    } cases[] = {
        {0, "Clarke 1866", 6378206.4, 6356583.8},
        {9, "Airy 1830", 6377563.396, 6356256.91},
        {10, "Modified Everest", 6377304.063, 6356103.039},
        {12, "WGS 84", 6378137, 6356752.314245},
        {19, "Sphere of Radius 6370997 meters", 6370997, 6370997},
        {28, "Everest (Brunei, E. Malaysia)", 6377298.556, 6356097.55},
        {31, "Everest 1948 (W. Malaysia)", 6377304.063, 6356103.039},
        {32, "Everest 1969 (W. Malaysia)", 6377295.664, 6356094.668},
    };
    // The axes are compared exactly, since they are table constants and not computed values.
    for (const Case &c : cases) {
        KVGIS_Ellipsoid e{KVGIS_Ellipsoid_StandardType(c.index)};
        EXPECT_EQ(e.GetName(), c.name);
        EXPECT_EQ(e.GetSemimajorAxis(), c.a);
        EXPECT_EQ(e.GetSemiminorAxis(), c.b);
    }
    // Equal axes, still two entries.
    EXPECT_NE(KVGIS_Ellipsoid(KVGIS_Ellipsoid_StandardType(10)),
              KVGIS_Ellipsoid(KVGIS_Ellipsoid_StandardType(31)));
    // These limits hold for the whole table. The axes may be equal, as in the sphere of row 19,
    // but the semiminor axis must not be the longer one.
    for (int i = 0; i < KVGIS_Ellipsoid_Num; ++i) {
        KVGIS_Ellipsoid e{KVGIS_Ellipsoid_StandardType(i)};
        EXPECT_GT(e.GetName().GetLength(), 0);
        EXPECT_LT(e.GetName().GetLength(), 32);
        EXPECT_GE(e.GetSemimajorAxis(), e.GetSemiminorAxis());
        // This radius is the same for all ellipsoids, unlike GetRadiusOfSphereWithSameArea, which
        // follows the axes.
        EXPECT_EQ(e.GetRadiusOfSphere(), 6370997.0);
    }
}

// The table stores WGS 84's semiminor axis rounded to a millionth of a metre. That moves the
// squared eccentricity by about 6e-14, so the tolerance of 1e-13 cannot be made much tighter.
TEST(KVGIS_Ellipsoid, DerivedQuantities) {
    KVGIS_Ellipsoid wgs(KVGIS_Ellipsoid_WGS84);
    EXPECT_NEAR(1 / wgs.GetFlattening(), 298.257223563, 1e-6);
    EXPECT_NEAR(wgs.GetEccentricitySquared(), 0.00669437999014, 1e-13);
    EXPECT_NEAR(wgs.GetRadiusOfSphereWithSameArea(), 6371007.18, 0.01);
    // On a sphere the eccentricity is zero, and the closed formula for the equal-area radius
    // divides by it. The result must still be exactly the radius.
    EXPECT_EQ(KVGIS_Ellipsoid(KVGIS_Ellipsoid_Sphere).GetRadiusOfSphereWithSameArea(), 6370997.0);
}

TEST(KVGIS_Ellipsoid, RegistryFormFallsBackOnMissingOrBadValues) {
    KV_RegistryFolder folder;
    KVGIS_Ellipsoid fallback(KVGIS_Ellipsoid_Clarke1880);
    EXPECT_EQ(KVGIS_GetEllipsoid(&folder, "E", fallback), fallback);
    KVGIS_SetEllipsoid(&folder, "E", KVGIS_Ellipsoid(KVGIS_Ellipsoid_StandardType(9)));
    EXPECT_EQ(KVGIS_GetEllipsoid(&folder, "E", fallback).GetStandardType(), 9);
    // Overwrites the valid 9 with 33, one past the last row checked above. The caller's fallback
    // must come back, not the value stored earlier.
    KV_SetInt32(folder.GetFolder("E"), "Ellipsoid_Standard", 33);
    EXPECT_EQ(KVGIS_GetEllipsoid(&folder, "E", fallback), fallback);
    // Asking for the folder is enough to create it. A folder that exists but holds no value gives
    // WGS 84, whereas a missing folder or a bad index gives the caller's fallback.
    folder.GetFolder("Empty");
    EXPECT_EQ(KVGIS_GetEllipsoid(&folder, "Empty", fallback).GetStandardType(), KVGIS_Ellipsoid_WGS84);
}

TEST(KVGIS_Datum, TableHoldsTheTellingRows) {
    // The region of row 59 holds the degree sign as the single byte B0. The letter N ends the hex
    // escape; a character from 0 to 9 or A to F in its place would be taken as part of it.
    struct Case {
        int index;
        const char *continent, *name, *region;
        // The ellipsoid is an index into the ellipsoid table, where 12 is WGS 84. Shifts and error
        // are whole metres.
        int ellipsoid, dx, dy, dz, error;
    } cases[] = {
        {0, "", "Default", "", 12, 0, 0, 0, 0},
        {1, "World-wide", "WGS 84", "", 12, 0, 0, 0, 0},
        {2, "Africa", "Adindan", "Ethiopia, Sudan", 1, -166, -15, 204, 8},
        {10, "Africa", "Arc 1950", "Botswana, Lesotho, Malawi, Swaziland, Zaire, Zambia, Zimbabwe", 1, -143,
         -90, -294, 43},
        {44, "Africa", "Voirol 1960", "Algeria", 1, -123, -206, 219, 43},
        {45, "Asia", "Ain El Abd 1970", "Bahrain Island", 4, -150, -250, -1, 43},
        {56, "Asia", "Indian", "India, Nepal", 29, 295, 736, 257, 22},
        {59, "Asia", "Indian 1960", "Vietnam (near 16\xB0N)", 6, 198, 881, 317, 43},
        {65, "Asia", "Korean Geodetic System 1995", "South Korea", 12, 0, 0, 0, 2},
        {74, "Asia", "Tokyo", "Japan, Okinawa, South Korea", 2, -148, 507, 685, 29},
        {78, "Australia", "Australian Geodetic 1966", "Australia, Tasmania", 14, -133, -48, 148, 5},
        {81, "Europe", "European 1950", "Continental Europe", 4, -87, -98, -121, 10},
        {95, "Europe", "Ord Surv of Great Britain 36",
         "England, Isle of Man, Scotland, Shetland Islands, Wales", 9, 375, -111, 431, 21},
        {109, "North America", "Cape Canaveral", "Florida, Bahamas", 0, -2, 151, 181, 5},
        {110, "North America", "North American 1927", "Contiguous United States", 0, -8, 160, 176, 9},
        {130, "North America", "North American 1983", "Alaska (excluding Aleutian Islands)", 8, 0, 0, 0, 3},
        {131, "North America", "North American 1983", "Aleutian Islands", 8, -2, 0, 4, 7},
        {134, "North America", "North American 1983", "Hawaii", 8, 1, 1, -1, 3},
        {140, "South America", "Provisional S. American 1956",
         "Bolivia, Chile, Colombia, Ecuador, Guyana, Peru, Venezuela", 4, -288, 175, -376, 42},
        {163, "South America", "Sirgas", "South America", 8, 0, 0, 0, 2},
        {170, "Atlantic Ocean", "Cape Canaveral", "Bahamas, Florida", 0, -2, 151, 181, 5},
        {183, "Atlantic Ocean", "Qornoq", "South Greenland", 4, 164, 138, -189, 48},
        {193, "Indian Ocean", "Reunion", "Mascarene Islands", 4, 94, -948, -1262, 43},
        {207, "Pacific Ocean", "Indonesian", "Indonesia", 27, -24, -15, 5, 43},
        {209, "Pacific Ocean", "Kusaie Astro 1951", "Caroline Islands, Federal States of Micronesia", 4, 647,
         1777, -1124, 43},
        {212, "Pacific Ocean", "Midway Astro 1961", "Midway Islands", 4, 912, -58, 1227, 43},
        {221, "Pacific Ocean", "Wake-Eniwetok 1960", "Marshall Islands", 16, 102, 52, -38, 5},
        {222, "Pacific Ocean", "Wake Island Astro 1952", "Wake Atoll", 4, 276, -57, 149, 43},
    };
    for (const Case &c : cases) {
        KVGIS_Datum d(KVGIS_Datum_StandardType(c.index));
        if (c.index == 0)
            continue; // Default resolves to the default datum; checked below.
        SCOPED_TRACE(c.index);
        EXPECT_EQ(d.GetContinent(), c.continent);
        EXPECT_EQ(d.GetName(), c.name);
        EXPECT_EQ(d.GetRegion(), c.region);
        EXPECT_EQ(d.GetEllipsoid().GetStandardType(), c.ellipsoid);
        int32_t dx, dy, dz;
        d.GetShifts(dx, dy, dz);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
        EXPECT_EQ(dz, c.dz);
        EXPECT_EQ(d.GetConversionErrorInMeters(), c.error);
    }
}

// Index 0 is left out because it answers with the continent of whatever datum is the default at
// the time.
TEST(KVGIS_Datum, ContinentsAreGroupedInCatalogueOrder) {
    const char *order[] = {"World-wide",   "Africa",        "Asia",          "Australia",
                           "Europe",       "North America", "South America", "Atlantic Ocean",
                           "Indian Ocean", "Pacific Ocean"};
    int group = 0;
    for (int i = 1; i < KVGIS_Datum_Num; ++i) {
        KV_String c = D(i).GetContinent();
        // The group only moves forward. If an African row followed an Asian one, the search would
        // run past the Pacific Ocean to 10 and the assertion below would stop the test. The bound
        // is tested first so that order[10] is never read.
        while (group < 10 && c != order[group])
            ++group;
        ASSERT_LT(group, 10) << i;
        EXPECT_GT(D(i).GetName().GetLength(), 0) << i;
        // WGS 84 at index 1 is the one row that must have no region; all later rows must have one.
        EXPECT_EQ(D(i).GetRegion().GetLength() == 0, i == 1) << i;
        // Row 1 may have an error of 0, hence the limit of -1. Later rows need at least 1 m.
        EXPECT_GT(D(i).GetConversionErrorInMeters(), i == 1 ? -1 : 0) << i;
    }
    EXPECT_EQ(group, 9);
}

// With an empty region the expanded name drops the separator too. Datum 130 has three zero shifts
// and is still described as a Molodensky shift, because its ellipsoid is not that of WGS 84.
TEST(KVGIS_Datum, TextsAndDescriptions) {
    EXPECT_EQ(D(2).GetExpandedName(), "Adindan - Ethiopia, Sudan");
    EXPECT_EQ(D(1).GetExpandedName(), "WGS 84");
    EXPECT_EQ(D(1).GetConversionMethodDescription(), "-----");
    EXPECT_EQ(D(2).GetConversionMethodDescription(), "Molodensky: DX = -166 m, DY = -15 m, DZ = 204 m");
    EXPECT_EQ(D(130).GetConversionMethodDescription(), "Molodensky: DX = 0 m, DY = 0 m, DZ = 0 m");
}

TEST(KVGIS_Datum, EqualParametersAreStillDifferentDatums) {
    // Datums 109 and 170 are both called Cape Canaveral and share ellipsoid 0, the shifts -2, 151,
    // 181 and the error 5. Equality must therefore go by the index and not by the parameters.
    EXPECT_NE(D(109), D(170));
    EXPECT_NE(D(62), D(207));
    EXPECT_FALSE(D(130).FunctionallyEqualToBaseDatum());
    EXPECT_TRUE(D(1).FunctionallyEqualToBaseDatum());
    // Not the identity: the GRS 80 and WGS 84 ellipsoids differ by a fraction of a millimetre.
    KVGIS_Point p = D(130).GetToBaseDatumTransformation().Transform(KVGIS_Point(-150, 61));
    // The reference table gives 60.999999999199 for this point, 8e-10 degrees off, so both checks
    // hold: the latitude moves, but by less than 1e-8.
    EXPECT_NE(p.y, 61.0);
    EXPECT_NEAR(p.y, 61.0, 1e-8);
}

TEST(KVGIS_Datum, DefaultResolvesOnceAndKeepsItsIndex) {
    KVGIS_Datum::SetDefaultDatum(D(95));
    KVGIS_Datum d(KVGIS_Datum_Default);
    // The copy has to be taken before d is first asked for its name, since that call replaces the
    // stored Default in d by the index it resolves to.
    KVGIS_Datum copy = d;
    // Reads the stored index without resolving it, so the copy stays open until GetStandardType is
    // called further down.
    EXPECT_EQ(copy.GetStoredStandardType(), KVGIS_Datum_Default);
    EXPECT_EQ(d.GetName(), "Ord Surv of Great Britain 36");
    EXPECT_EQ(d.GetStoredStandardType(), 95);
    // By now d is fixed at 95, while the copy has not been resolved and so picks up the new
    // default, 81.
    KVGIS_Datum::SetDefaultDatum(D(81));
    EXPECT_EQ(d.GetStandardType(), 95);
    EXPECT_EQ(copy.GetStandardType(), 81);
    EXPECT_EQ(KVGIS_Datum(KVGIS_Datum_Default), D(81));
    KV_Hasher h1, h2;
    // Datums that compare equal must hash alike, so the hash has to use the resolved index and not
    // the stored Default.
    h1 << KVGIS_Datum(KVGIS_Datum_Default);
    h2 << D(81);
    EXPECT_EQ(h1.GetHash(), h2.GetHash());
    KV_RegistryFolder folder;
    // The registry receives the resolved index, 81. Reading it back later gives that datum even if
    // the default has changed.
    KVGIS_SetDatum(&folder, "D", KVGIS_Datum(KVGIS_Datum_Default));
    EXPECT_EQ(KV_GetInt32(folder.GetFolder("D"), "Datum_Standard", -1), 81);
    // The default outlives this test, so later tests would otherwise run with datum 81.
    KVGIS_Datum::SetDefaultDatum(D(1));
}

TEST(KVGIS_Datum, RegistryFormFallsBackOnMissingOrBadValues) {
    KV_RegistryFolder folder;
    KVGIS_Datum fallback = D(110);
    EXPECT_EQ(KVGIS_GetDatum(&folder, "D", fallback).GetStoredStandardType(), 110);
    // The two values lie just outside the table: 222 is the last row and is read back below.
    for (int bad : {223, -1}) {
        KV_SetInt32(folder.GetFolder("D"), "Datum_Standard", bad);
        EXPECT_EQ(KVGIS_GetDatum(&folder, "D", fallback).GetStoredStandardType(), 110) << bad;
    }
    KVGIS_SetDatum(&folder, "D", D(222));
    EXPECT_EQ(KVGIS_GetDatum(&folder, "D", fallback).GetStoredStandardType(), 222);
    folder.GetFolder("Empty");
    // An empty folder gives the unresolved Default here, where the ellipsoid's counterpart gives
    // WGS 84.
    EXPECT_EQ(KVGIS_GetDatum(&folder, "Empty", fallback).GetStoredStandardType(), KVGIS_Datum_Default);
}

TEST(KVGIS_Datum, MolodenskyShiftsMatchStoredReference) {
    for (const MolodenskyCase &c : MolodenskyCases) {
        SCOPED_TRACE(c.datum);
        KVGIS_Point to = D(c.datum).GetToBaseDatumTransformation().Transform(KVGIS_Point(c.lon, c.lat));
        EXPECT_NEAR(to.x, c.toLon, DegreeTolerance);
        EXPECT_NEAR(to.y, c.toLat, DegreeTolerance);
        KVGIS_Point from = D(c.datum).GetFromBaseDatumTransformation().Transform(KVGIS_Point(c.lon, c.lat));
        EXPECT_NEAR(from.x, c.fromLon, DegreeTolerance);
        EXPECT_NEAR(from.y, c.fromLat, DegreeTolerance);
        // There and back comes close to the start but not exactly: the two directions use the
        // formula on different ellipsoids.
        KVGIS_Point back = D(c.datum).GetFromBaseDatumTransformation().Transform(to);
        // 1e-5 degrees is about one metre, a thousand times the tolerance used for a single shift.
        EXPECT_NEAR(back.x, c.lon, 1e-5);
        EXPECT_NEAR(back.y, c.lat, 1e-5);
    }
}

TEST(KVGIS_Datum, MolodenskyShiftsMatchProjOnEveryDatum) {
    if (!KVGIS_TestToolAvailable("cct"))
        GTEST_SKIP() << "PROJ's cct is not installed";
    KVGIS_Ellipsoid wgs(KVGIS_Ellipsoid_WGS84);
    // Index 0 stands for another datum and index 1 is WGS 84 itself, so the shifts begin at 2.
    for (int i = 2; i < KVGIS_Datum_Num; ++i) {
        KVGIS_Datum d = D(i);
        int32_t dx, dy, dz;
        d.GetShifts(dx, dy, dz);
        // Spreads the points over longitudes -170 to 169 and latitudes -70 to 69, clear of the
        // poles and the 180 degree meridian. For i = 74, 2738 % 340 = 18 gives longitude -152 and
        // 1702 % 140 = 22 gives latitude -48. The formula holds anywhere, so the point need not
        // lie in the datum's region.
        double lon = -170 + (i * 37) % 340, lat = -70 + (i * 23) % 140;
        // The coordinates are whole degrees, so std::to_string loses nothing. The height is 0, as
        // in the stored reference.
        std::string out = KVGIS_TestRunTool("cct", MolodenskyArgs(d.GetEllipsoid(), wgs, dx, dy, dz),
                                            std::to_string(lon) + " " + std::to_string(lat) + " 0\n");
        std::istringstream s(out);
        double plon = 0, plat = 0;
        // Stops at output that holds no two numbers and shows it, instead of comparing against
        // zeros.
        ASSERT_TRUE(s >> plon >> plat) << i << ": " << out;
        KVGIS_Point p = d.GetToBaseDatumTransformation().Transform(KVGIS_Point(lon, lat));
        EXPECT_NEAR(p.x, plon, DegreeTolerance) << i;
        EXPECT_NEAR(p.y, plat, DegreeTolerance) << i;
    }
}
