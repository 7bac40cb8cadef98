/*
 * Checks seven map projections in both directions against PROJ, and the well-known text they write
 * against GDAL. A table of cases drives the stored check and the GDAL check: Make turns a row into
 * a coordinate system, KVGIS_Transform carries points between it and WGS 84 longitude and
 * latitude, and Tolerance expresses a millimetre in the row's units. The stored numbers need no
 * installed tool, while the live comparisons skip themselves when proj or gdalsrsinfo is absent.
 * The other tests pin down results at edge points, equality and hashing, registry reading, and the
 * wording of descriptions and texts.
 */
#include "KVGIS_ExternalTools.h"
#include "KVGIS_ProjectionFamily.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {
// One projection set-up with one point on it. The type string selects the factory in Make and
// PROJ's name in ExpectedProj4, so a new projection has to be added to both chains. p1 and p2 are
// the standard parallels and reach only the two conics; the other rows leave them 0.
struct ProjectionCase {
    const char *type;
    int datum; // 0 here: the cases are on WGS 84
    KV_Point<double> center;
    // fe and fn are passed on in the units of the system, and k is the length of that unit in
    // metres. Rows with a false origin have k = 1, so their units and metres coincide.
    double p1, p2, fe, fn, k;
    KVGIS_Point lonLat, xy;
};

// Reference points computed once with PROJ 9.1's proj (ortho, stere, aeqd, eqc on a sphere of the
// WGS 84 semi-major axis, laea on the 6370997 m sphere, lcc and aea on the WGS 84 ellipsoid), with
// the false origin given in metres and the output in units of k metres.
const ProjectionCase ProjectionCases[] = {
    {"Orthographic", 0, {10, 45}, 0, 0, 1000, 2000, 1.0, {10, 45}, {1000.000000, 2000.000000}},
    {"Orthographic", 0, {10, 45}, 0, 0, 1000, 2000, 1.0, {20, 50}, {712920.617167, 601933.401662}},
    {"Orthographic", 0, {10, 45}, 0, 0, 1000, 2000, 1.0, {-30, 10}, {-4036502.453151, -2617233.958183}},
    {"Orthographic", 0, {10, 45}, 0, 0, 1000, 2000, 1.0, {10, -40}, {1000.000000, -6351866.263103}},
    {"Orthographic", 0, {0, 90}, 0, 0, 0, 0, 1.0, {45, 60}, {2255011.962018, -2255011.962018}},
    {"Orthographic", 0, {0, 90}, 0, 0, 0, 0, 1.0, {-120, 80}, {-959168.052796, 553775.933480}},
    {"Stereographic", 0, {-100, 40}, 0, 0, 0, 0, 0.3048, {-100, 40}, {0.000000, 0.000000}},
    {"Stereographic", 0, {-100, 40}, 0, 0, 0, 0, 0.3048, {-90, 45}, {2584968.646366, 1980200.867185}},
    {"Stereographic", 0, {-100, 40}, 0, 0, 0, 0, 0.3048, {-120, 20}, {-7093225.733737, -6744501.292729}},
    {"Stereographic", 0, {-100, 40}, 0, 0, 0, 0, 0.3048, {20, -10}, {69826285.611940, 15022652.501881}},
    {"Stereographic", 0, {0, -90}, 0, 0, 500, -500, 1.0, {30, -70}, {1125137.639755, 1947429.532160}},
    {"Stereographic", 0, {0, -90}, 0, 0, 500, -500, 1.0, {-150, -60}, {-1708516.658365, -2960603.683270}},
    {"AzimuthalEquidistant", 0, {10, 45}, 0, 0, 0, 0, 1.0, {11, 46}, {77330.944643, 111799.462988}},
    {"AzimuthalEquidistant", 0, {10, 45}, 0, 0, 0, 0, 1.0, {100, -30}, {11409439.539522, -4657884.187161}},
    {"AzimuthalEquidistant", 0, {10, 45}, 0, 0, 0, 0, 1.0, {-80, 60}, {-3677850.178174, 4504428.143465}},
    {"LambertAzimuthalEqualArea", 0, {-100, 45}, 0, 0, 100, 200, 1.0, {-100, 45}, {100.000000, 200.000000}},
    {"LambertAzimuthalEqualArea",
     0,
     {-100, 45},
     0,
     0,
     100,
     200,
     1.0,
     {-80, 30},
     {1921594.455702, -1439233.320853}},
    {"LambertAzimuthalEqualArea",
     0,
     {-100, 45},
     0,
     0,
     100,
     200,
     1.0,
     {-130, 60},
     {-1626103.407214, 1991884.282825}},
    {"LambertAzimuthalEqualArea",
     0,
     {-100, 45},
     0,
     0,
     100,
     200,
     1.0,
     {10, -20},
     {10919267.039931, -180153.684648}},
    {"LambertAzimuthalEqualArea", 0, {0, 90}, 0, 0, 0, 0, 1000.0, {45, 60}, {2331.946749, -2331.946749}},
    {"LambertAzimuthalEqualArea", 0, {0, 90}, 0, 0, 0, 0, 1000.0, {-120, 10}, {-7093.090887, 4095.197933}},
    {"Equirectangular", 0, {10, 45}, 0, 0, 0, 0, 1.0, {11, 1}, {78714.766818, 111319.490793}},
    {"Equirectangular", 0, {10, 45}, 0, 0, 0, 0, 1.0, {-170, -80}, {-14168658.027268, -8905559.263462}},
    {"Equirectangular", 0, {10, 45}, 0, 0, 0, 0, 1.0, {100, 30}, {7084329.013634, 3339584.723798}},
    {"LambertConformalConic", 0, {-96, 23}, 29.5, 45.5, 0, 0, 1.0, {-96, 23}, {0.000000, 0.000000}},
    {"LambertConformalConic",
     0,
     {-96, 23},
     29.5,
     45.5,
     0,
     0,
     1.0,
     {-75, 40},
     {1762569.740448, 2081795.603474}},
    {"LambertConformalConic",
     0,
     {-96, 23},
     29.5,
     45.5,
     0,
     0,
     1.0,
     {-120, 35},
     {-2148318.781212, 1610281.170289}},
    {"LambertConformalConic",
     0,
     {-96, 23},
     29.5,
     45.5,
     0,
     0,
     1.0,
     {-100, 60},
     {-241500.340737, 4163016.738070}},
    {"LambertConformalConic",
     0,
     {145, -30},
     -20,
     -40,
     1000000,
     500000,
     1.0,
     {150, -35},
     {1451007.307680, -56609.970667}},
    {"LambertConformalConic",
     0,
     {145, -30},
     -20,
     -40,
     1000000,
     500000,
     1.0,
     {120, -20},
     {-1595255.496073, 1310951.454516}},
    {"LambertConformalConic", 0, {10, 50}, 50, 50, 0, 0, 0.3048, {12, 52}, {450867.305971, 736153.358970}},
    {"LambertConformalConic", 0, {10, 50}, 50, 50, 0, 0, 0.3048, {0, 40}, {-2833608.752316, -3474058.009442}},
    {"AlbersConicalEqualArea", 0, {-96, 23}, 29.5, 45.5, 0, 0, 1.0, {-96, 23}, {0.000000, 0.000000}},
    {"AlbersConicalEqualArea",
     0,
     {-96, 23},
     29.5,
     45.5,
     0,
     0,
     1.0,
     {-75, 40},
     {1762648.053464, 2082524.864731}},
    {"AlbersConicalEqualArea",
     0,
     {-96, 23},
     29.5,
     45.5,
     0,
     0,
     1.0,
     {-120, 35},
     {-2149393.512631, 1599660.032858}},
    {"AlbersConicalEqualArea",
     0,
     {-96, 23},
     29.5,
     45.5,
     0,
     0,
     1.0,
     {-100, 60},
     {-247217.376564, 4058941.313565}},
    {"AlbersConicalEqualArea",
     0,
     {132, 0},
     -18,
     -36,
     0,
     10000000,
     1.0,
     {140, -25},
     {797850.965736, 7272440.366760}},
    {"AlbersConicalEqualArea",
     0,
     {132, 0},
     -18,
     -36,
     0,
     10000000,
     1.0,
     {115, -35},
     {-1543004.510382, 6075067.509872}},
};

// The exact comparison is sound because k comes straight from literals in the tables and is not
// computed. For k = 1 the library's own base unit is used, which makes the unit appear as "m" in
// the texts; another k gets a made-up unit with that factor.
KVPU_PhysicalUnits UnitsOf(double k) {
    return k == 1.0 ? KVGIS_CoordinateSystem::GetBaseDistanceUnits() : KVPU_PhysicalUnits("u", k, "3");
}

// Builds the coordinate system for a row, on the WGS 84 datum. The names are tried one after the
// other and the last return takes whatever is left, so a misspelt type would quietly become an
// Albers system and show up as wrong numbers, not as an error.
KVGIS_CoordinateSystem Make(const ProjectionCase &c) {
    KVGIS_CoordinateSystemOptions_Global g{KVGIS_Datum(KVGIS_Datum_WGS84)};
    // The pair goes in as it stands, without scaling by k, which is why ExpectedProj4 multiplies
    // by k when it wants metres.
    KV_Point<double> fo(c.fe, c.fn);
    KVPU_PhysicalUnits u = UnitsOf(c.k);
    std::string t = c.type;
    if (t == "Orthographic")
        return KVGIS_CreateCoordinateSystem_Orthographic(
            KVGIS_CoordinateSystemOptions_Orthographic(c.center, fo, u), g);
    if (t == "Stereographic")
        return KVGIS_CreateCoordinateSystem_Stereographic(
            KVGIS_CoordinateSystemOptions_Stereographic(c.center, fo, u), g);
    if (t == "AzimuthalEquidistant")
        return KVGIS_CreateCoordinateSystem_AzimuthalEquidistant(
            KVGIS_CoordinateSystemOptions_AzimuthalEquidistant(c.center, fo, u), g);
    if (t == "LambertAzimuthalEqualArea")
        return KVGIS_CreateCoordinateSystem_LambertAzimuthalEqualArea(
            KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea(c.center, fo, u), g);
    if (t == "Equirectangular")
        return KVGIS_CreateCoordinateSystem_Equirectangular(
            KVGIS_CoordinateSystemOptions_Equirectangular(c.center, fo, u), g);
    if (t == "LambertConformalConic")
        return KVGIS_CreateCoordinateSystem_LambertConformalConic(
            KVGIS_CoordinateSystemOptions_LambertConformalConic(c.center, c.p1, c.p2, fo, u), g);
    return KVGIS_CreateCoordinateSystem_AlbersConicalEqualArea(
        KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea(c.center, c.p1, c.p2, fo, u), g);
}

// Within a millimetre whatever the units.
double Tolerance(const ProjectionCase &c) {
    // Dividing by k turns metres into units: for 0.3048 the tolerance is about 0.00328 units, and
    // for k = 1000 it is 1e-6. The table's six decimals are off by at most 5e-7, so rounding in
    // the stored values still fits within the tightest of these.
    return 1e-3 / c.k;
}
} // namespace

// Runs each row forward and compares with the stored point, then takes the result back to
// longitude and latitude. The forward half catches a wrong formula, the backward half an inverse
// that does not belong to the forward formula.
TEST(KVGIS_Projection, ForwardMatchesStoredReferenceAndInverseReturnsTheInput) {
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    for (const ProjectionCase &c : ProjectionCases) {
        // Names the projection and the point in a failure message, since the checks below are
        // shared by the whole table.
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.lonLat.x) + " " +
                     std::to_string(c.lonLat.y));
        KVGIS_CoordinateSystem cs = Make(c);
        KVGIS_Point xy = KVGIS_Transform(c.lonLat, w, cs);
        EXPECT_NEAR(xy.x, c.xy.x, Tolerance(c));
        EXPECT_NEAR(xy.y, c.xy.y, Tolerance(c));
        // The inverse starts from the computed point, not from the table's rounded one, so the
        // round trip is held to its own accuracy. An orthographic row has to lie within 90 degrees
        // of its centre for this to work, because the far side folds onto the near one; the row at
        // latitude -40 under a centre at 45 is 85 degrees away.
        KVGIS_Point back = KVGIS_Transform(xy, cs, w);
        // The difference is normalised before it is compared, so that two names of one meridian,
        // such as 190 and -170, do not count as 360 degrees apart. The bound of 1e-8 degree is
        // about a millimetre on the ground: 1e-8 times 111319 m is 0.0011 m.
        EXPECT_NEAR(KVGIS_CoordinateSystemUtils::adjust_lon_deg(back.x - c.lonLat.x), 0, 1e-8);
        EXPECT_NEAR(back.y, c.lonLat.y, 1e-8);
    }
}

// Compares a grid of points around seven other centres with what the installed proj computes. It
// covers far more points than the stored table, at the price of needing the tool.
TEST(KVGIS_Projection, AgreesWithProjOnAGrid) {
    if (!KVGIS_TestToolAvailable("proj"))
        GTEST_SKIP() << "PROJ's proj is not installed";
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    // Pairs our parameters with the proj arguments meant to describe the same system. Nothing
    // derives one from the other, so a changed centre or parallel has to be changed on both sides.
    // The point and the expected result stay empty, because the grid and proj supply them.
    struct Live {
        ProjectionCase c;
        std::vector<std::string> args;
    } lives[] = {
        {{"Orthographic", 0, {-40, 30}, 0, 0, 0, 0, 1, {}, {}},
         {"+proj=ortho", "+R=6378137", "+lon_0=-40", "+lat_0=30"}},
        {{"Stereographic", 0, {120, -15}, 0, 0, 0, 0, 1, {}, {}},
         {"+proj=stere", "+R=6378137", "+k_0=1", "+lon_0=120", "+lat_0=-15"}},
        {{"AzimuthalEquidistant", 0, {-3, 52}, 0, 0, 0, 0, 1, {}, {}},
         {"+proj=aeqd", "+R=6378137", "+lon_0=-3", "+lat_0=52"}},
        {{"LambertAzimuthalEqualArea", 0, {10, 52}, 0, 0, 0, 0, 1, {}, {}},
         {"+proj=laea", "+R=6370997", "+lon_0=10", "+lat_0=52"}},
        {{"Equirectangular", 0, {0, 30}, 0, 0, 0, 0, 1, {}, {}},
         {"+proj=eqc", "+R=6378137", "+lon_0=0", "+lat_ts=30"}},
        {{"LambertConformalConic", 0, {4, 46}, 44, 49, 0, 0, 1, {}, {}},
         {"+proj=lcc", "+ellps=WGS84", "+lon_0=4", "+lat_0=46", "+lat_1=44", "+lat_2=49"}},
        {{"AlbersConicalEqualArea", 0, {-154, 50}, 55, 65, 0, 0, 1, {}, {}},
         {"+proj=aea", "+ellps=WGS84", "+lon_0=-154", "+lat_0=50", "+lat_1=55", "+lat_2=65"}},
    };
    // For each projection the whole grid goes through a single run of proj, and the output is then
    // read back in step with the points.
    for (Live &l : lives) {
        SCOPED_TRACE(l.c.type);
        std::vector<KVGIS_Point> points;
        std::string input;
        // Steps of ten are exact in a double, so both loops reach their end value and give 9 times
        // 7, or 63 points. The order matters, because the results carry no label and are matched
        // to the points by position alone.
        for (double dlon = -40; dlon <= 40; dlon += 10)
            for (double dlat = -30; dlat <= 30; dlat += 10) {
                // The clamp keeps the grid off the poles. With the present centres it changes
                // nothing, since the highest latitude is 52 + 30 = 82. Longitudes are left
                // unwrapped: around -154 the grid runs to -194, so both sides also have to cope
                // with values past -180.
                KVGIS_Point p(l.c.center.x + dlon, std::max(-85.0, std::min(85.0, l.c.center.y + dlat)));
                points.push_back(p);
                char line[64];
                // Ten decimals hand proj the same point that we transform, to far below the
                // tolerance. The longest line is some thirty characters, well within the buffer.
                std::snprintf(line, sizeof line, "%.10f %.10f\n", p.x, p.y);
                input += line;
            }
        // proj prints two decimals by default, which is too coarse to be held to a millimetre.
        std::vector<std::string> args = {"-f", "%.6f"};
        args.insert(args.end(), l.args.begin(), l.args.end());
        std::istringstream out(KVGIS_TestRunTool("proj", args, input));
        KVGIS_CoordinateSystem cs = Make(l.c);
        for (const KVGIS_Point &p : points) {
            double x, y;
            // For a point it cannot project proj prints asterisks, which do not parse as numbers.
            // Stopping here matters: going on would compare the remaining points with values that
            // were not read.
            ASSERT_TRUE(out >> x >> y);
            KVGIS_Point q = KVGIS_Transform(p, w, cs);
            // A fixed millimetre is enough here, since the seven set-ups use k = 1 and their units
            // are metres.
            EXPECT_NEAR(q.x, x, 1e-3) << p.x << " " << p.y;
            EXPECT_NEAR(q.y, y, 1e-3) << p.x << " " << p.y;
        }
    }
}

// Calls the transformation classes directly with bare parameters, so that neither a coordinate
// system nor a datum shift stands between the input and the formula. The points are those where
// the formulas divide by zero, leave their domain or could return more than one value.
TEST(KVGIS_Projection, SpecialPointsGetDefinedResults) {
    using O = KVGIS_CoordinateSystemOptions_Orthographic;
    KVGIS_Ellipsoid wgs(KVGIS_Ellipsoid_WGS84);
    const double a = wgs.GetSemimajorAxis();
    KVGIS_ProjectionParameters p;
    p.Center = KVGIS_Point(0, 0);
    // Orthographic folds the far side onto the disc.
    KVGIS_Point far = KVGIS_LongLatToOrthographicCoordinateSystemTransformationReference(p, wgs).Transform(
        KVGIS_Point(180, 0));
    // At 180 degrees from the centre the sine is 0 and x comes out as 0, the same place as the
    // centre itself. The sine of pi in doubles is about 1.2e-16, which times the radius is still
    // below a nanometre, so 1e-6 leaves ample room.
    EXPECT_NEAR(far.x, 0, 1e-6);
    EXPECT_NEAR(far.y, 0, 1e-6);
    // Stereographic stays finite at the antipode.
    KVGIS_Point anti = KVGIS_LongLatToStereographicCoordinateSystemTransformationReference(p, wgs).Transform(
        KVGIS_Point(180, 0));
    // The scale of the projection is 2 / (1 + cos c), whose denominator is 0 for c = 180 degrees.
    // The test asks for finite numbers and leaves their size open.
    EXPECT_TRUE(std::isfinite(anti.x) && std::isfinite(anti.y));
    // Azimuthal equidistant: beyond pi a the inverse gives the antipode.
    p.Center = KVGIS_Point(10, 45);
    // No point of the earth is farther from the centre than pi times a in this projection, and 4 a
    // lies beyond that. The expected answer is the antipode of (10, 45): longitude 10 + 180 = 190,
    // written as -170, and latitude -45.
    KVGIS_Point ae =
        KVGIS_AzimuthalEquidistantToLongLatCoordinateSystemTransformationReference(p, wgs).Transform(
            KVGIS_Point(4 * a, 0));
    EXPECT_NEAR(ae.x, -170, 1e-9);
    EXPECT_NEAR(ae.y, -45, 1e-9);
    // Inverse azimuthal at the false origin gives the centre unnormalised.
    p.Center = KVGIS_Point(200, 10);
    // At zero distance the direction from the centre is undefined, so the inverse returns the
    // centre as it was given: 200 stays 200 and does not become -160.
    KVGIS_Point c = KVGIS_OrthographicToLongLatCoordinateSystemTransformationReference(p, wgs).Transform(
        KVGIS_Point(0, 0));
    EXPECT_NEAR(c.x, 200, 1e-9);
    // Equirectangular folds a latitude beyond the pole.
    p.Center = KVGIS_Point(10, 45);
    // The factor is pi / 180, so this y stands for 100 degrees of latitude. Going 10 degrees past
    // the pole means coming down the other side: latitude 180 - 100 = 80, on the meridian opposite
    // the centre, 10 + 180 = 190, written as -170.
    KVGIS_Point eq = KVGIS_EquirectangularToLongLatCoordinateSystemTransformationReference(p, wgs).Transform(
        KVGIS_Point(0, a * 100 * 0.017453292519943295));
    EXPECT_NEAR(eq.y, 80, 1e-9);
    EXPECT_NEAR(eq.x, -170, 1e-9);
    // Input longitudes are normalised.
    KVGIS_LongLatToLambertAzimuthalEqualAreaCoordinateSystemTransformationReference laea(p, wgs);
    // 370 and 10 name the same meridian, so the two results have to agree although neither value
    // is known here.
    EXPECT_NEAR(laea.Transform(KVGIS_Point(370, 10)).x, laea.Transform(KVGIS_Point(10, 10)).x, 1e-6);
    (void)O();
}

// Shows which radius enters the formulas. Lambert azimuthal uses its fixed sphere of 6370997 m
// whatever the datum says, while the orthographic projection takes its size from the datum.
TEST(KVGIS_Projection, LambertAzimuthalIgnoresTheDatumAndOthersDoNot) {
    KV_Point<double> center(10, 50), fo(0, 0);
    KVPU_PhysicalUnits m = KVGIS_CoordinateSystem::GetBaseDistanceUnits();
    KVGIS_CoordinateSystemOptions_Global wgs{KVGIS_Datum(KVGIS_Datum_WGS84)},
        clarke{KVGIS_Datum(KVGIS_Datum_StandardType(110))};
    KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea lo(center, fo, m);
    // Uses the projection's own step from longitude and latitude instead of KVGIS_Transform, which
    // would also have to relate the two datums. What differs between two calls then comes from the
    // projection itself.
    auto fwd = [](const KVGIS_CoordinateSystem &cs) {
        return cs.GetReference()->GetFromLongLatTransformation().Transform(KVGIS_Point(12, 51));
    };
    // Exact equality is intended: if the datum plays no part, both calls do the same arithmetic
    // and agree to the last bit.
    EXPECT_EQ(fwd(KVGIS_CreateCoordinateSystem_LambertAzimuthalEqualArea(lo, wgs)).x,
              fwd(KVGIS_CreateCoordinateSystem_LambertAzimuthalEqualArea(lo, clarke)).x);
    KVGIS_CoordinateSystemOptions_Orthographic oo(center, fo, m);
    EXPECT_NE(fwd(KVGIS_CreateCoordinateSystem_Orthographic(oo, wgs)).x,
              fwd(KVGIS_CreateCoordinateSystem_Orthographic(oo, clarke)).x);
}

// Pins down default values, type codes, what equality and hashing take into account, the
// conversion to a standard projection, and what happens when options of the wrong type are
// requested.
TEST(KVGIS_Projection, OptionsValuesCodesAndEquality) {
    KVGIS_CoordinateSystemOptions_LambertConformalConic lcc;
    EXPECT_EQ(lcc.GetFirstStandardParallel(), 20);
    EXPECT_EQ(lcc.GetSecondStandardParallel(), 60);
    KVGIS_CoordinateSystemOptions_Global g;
    KVGIS_CoordinateSystem a = KVGIS_CreateCoordinateSystem_LambertConformalConic(lcc, g);
    EXPECT_EQ(a.GetCoordinateSystemCode(), 5);
    EXPECT_TRUE(KVGIS_CoordinateSystem_IsLambertConformalConic(a));
    EXPECT_FALSE(KVGIS_CoordinateSystem_IsAlbersConicalEqualArea(a));
    EXPECT_EQ(a.GetName(), "Lambert Conformal Conic");

    KVGIS_CoordinateSystemOptions_Orthographic o;
    KVGIS_CoordinateSystemOptions_Orthographic renamed = o;
    // Changing nothing but the unit's name is enough to make the options unequal, so units are
    // compared by name too and not just by their length.
    KVPU_PhysicalUnits u = o.GetUnits();
    u.SetName("metres");
    renamed.SetUnits(u);
    EXPECT_NE(o, renamed);
    // A NaN compares unequal to itself, and the options pass this on. Code that searches for
    // options by equality will therefore not find an entry with such a centre, even one it has
    // just stored.
    KVGIS_CoordinateSystemOptions_Orthographic nan = o;
    nan.SetCenterLongAndLat(KV_Point<double>(std::nan(""), 0));
    EXPECT_NE(nan, nan);

    // Same options, different types: different hashes.
    KVGIS_CoordinateSystemOptions_Stereographic s;
    // Both option sets are defaults with the same content, so the hash can differ only if the kind
    // of projection goes into it.
    KV_Hasher h1, h2;
    h1 << KVGIS_CreateCoordinateSystem_Orthographic(o, g);
    h2 << KVGIS_CreateCoordinateSystem_Stereographic(s, g);
    EXPECT_NE(h1.GetHash(), h2.GetHash());
    // Signed zeros are equal options but hash differently.
    KVGIS_CoordinateSystemOptions_Orthographic negZero = o;
    // -0.0 == 0.0 holds while the bits differ. Different hashes therefore do not prove that two
    // options are different, and a table keyed by the hash may hold equal options twice.
    negZero.SetCenterLongAndLat(KV_Point<double>(-0.0, 0));
    EXPECT_EQ(o, negZero);
    KV_Hasher h3, h4;
    h3 << o;
    h4 << negZero;
    EXPECT_NE(h3.GetHash(), h4.GetHash());

    KV_Point<double> c(10, 20);
    KVGIS_CoordinateSystemOptions_Orthographic feet(c, KV_Point<double>(1000, 0),
                                                    KVGIS_CoordinateSystem::GetFeetUnits());
    // The standard form keeps the kind of projection and its centre, drops the false origin and
    // goes back to the base unit. The point (1, 2) does not replace the centre, which stays at
    // longitude 10.
    KVGIS_CoordinateSystem eq =
        KVGIS_CreateCoordinateSystem_Orthographic(feet, g).GetEquivalentStandardProjection(
            KVGIS_Point(1, 2), KVGIS_GetWGS84LongLatCoordinateSystem());
    KVGIS_CoordinateSystemOptions_Orthographic eo = KVGIS_CoordinateSystem_GetLocalOptions_Orthographic(eq);
    EXPECT_EQ(eo.GetFalseEastingAndNorthing().x, 0);
    EXPECT_EQ(eo.GetUnits(), KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    EXPECT_EQ(eo.GetCenterLongAndLat().x, 10);

    KVGIS_CoordinateSystem ll = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    // Longitude and latitude have no centre to keep, so here the point does count: the result is
    // an equirectangular system centred on its latitude, 40.
    KVGIS_CoordinateSystem e = ll.GetEquivalentStandardProjection(KVGIS_Point(5, 40), ll);
    EXPECT_TRUE(KVGIS_CoordinateSystem_IsEquirectangular(e));
    EXPECT_EQ(KVGIS_CoordinateSystem_GetLocalOptions_Equirectangular(e).GetCenterLongAndLat().y, 40);

    // The system a is a Lambert conformal conic, so asking it for stereographic options fails an
    // assertion. What the caller sees depends on the assert action: an exception in this mode,
    // default-made options once assertions are ignored.
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(KVGIS_CoordinateSystem_GetLocalOptions_Stereographic(a), KV_Exception);
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    EXPECT_EQ(KVGIS_CoordinateSystem_GetLocalOptions_Stereographic(a),
              KVGIS_CoordinateSystemOptions_Stereographic());
    // The action outlives the test. Left at Ignore, it would let failed assertions in later tests
    // go by unseen.
    KV_SetBadAssertAction(KV_BadAssertAction_MessageBox);
}

// Separates two kinds of default: a missing sub-folder gives the caller's fallback as a whole,
// whereas an item missing from an existing sub-folder gets the default of the options type.
TEST(KVGIS_Projection, RegistryFormTakesTypeDefaultsForMissingItems) {
    KV_RegistryFolder folder;
    KVGIS_CoordinateSystemOptions_LambertConformalConic lcc(KV_Point<double>(-96, 23), 29.5, 45.5,
                                                            KV_Point<double>(10, 20),
                                                            KVGIS_CoordinateSystem::GetFeetUnits());
    KVGIS_SetCoordinateSystemOptions_LambertConformalConic(&folder, "Options_LambertConformalConic", lcc);
    // The default passed in differs from the saved options, so equality shows that the values were
    // read from the folder.
    EXPECT_EQ(
        KVGIS_GetCoordinateSystemOptions_LambertConformalConic(
            &folder, "Options_LambertConformalConic", KVGIS_CoordinateSystemOptions_LambertConformalConic()),
        lcc);
    KVGIS_CoordinateSystemOptions_Orthographic fallback(KV_Point<double>(5, 5), KV_Point<double>(7, 7),
                                                        KVGIS_CoordinateSystem::GetFeetUnits());
    // Nothing has been stored under this name yet, so the fallback comes back complete, with its
    // centre at 5 and its false origin at 7.
    EXPECT_EQ(KVGIS_GetCoordinateSystemOptions_Orthographic(&folder, "Options_Ortho", fallback), fallback);
    // Storing the units alone is enough to make the sub-folder exist. The next read then gives
    // centre 0 and false origin 0 from the type, not 5 and 7 from the fallback, together with the
    // stored feet.
    KVPU_SetPhysicalUnits(folder.GetFolder("Options_Ortho"), "Units", KVGIS_CoordinateSystem::GetFeetUnits());
    KVGIS_CoordinateSystemOptions_Orthographic read =
        KVGIS_GetCoordinateSystemOptions_Orthographic(&folder, "Options_Ortho", fallback);
    EXPECT_EQ(read.GetCenterLongAndLat().x, 0);
    EXPECT_EQ(read.GetFalseEastingAndNorthing().y, 0);
    EXPECT_EQ(read.GetUnits().GetName(), "ft");
}

TEST(KVGIS_Projection, DescriptionAndWellKnownText) {
    KVGIS_CoordinateSystemOptions_Global g{KVGIS_Datum(KVGIS_Datum_WGS84)};
    KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea ao(KV_Point<double>(-96, 23), 29.5, 45.5,
                                                            KV_Point<double>(0, 0),
                                                            KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    KVGIS_CoordinateSystem albers = KVGIS_CreateCoordinateSystem_AlbersConicalEqualArea(ao, g);
    std::string d = albers.GetDescription().GetCharPtr();
    // The degree sign is expected as the single byte B0, not as UTF-8. The literal ends right
    // after the escape, which matters because a hexadecimal escape swallows any hex digits that
    // follow it.
    EXPECT_NE(d.find("    Standard Parallels: 29.5 and 45.5 \xB0"), std::string::npos) << d;
    // The searched text is 17 characters long, so this position means that the datum line ends the
    // description with nothing after it, not even a line break.
    EXPECT_EQ(d.rfind("    Datum: WGS 84"), d.size() - 17) << d;

    KVGIS_CoordinateSystemOptions_LambertConformalConic lo(KV_Point<double>(-96, 23), 33, 45,
                                                           KV_Point<double>(0, 0),
                                                           KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    std::string p = KVGIS_CreateCoordinateSystem_LambertConformalConic(lo, g)
                        .GetReference()
                        ->GetWellKnownTextRepresentationParameters()
                        .GetCharPtr();
    // Compared as a whole, because the order, the capitals and the ten decimals are part of what
    // other programs read. This is the inner part of the text, from the projection to the unit,
    // without the surrounding PROJCS.
    EXPECT_EQ(p,
              "PROJECTION[\"Lambert_Conformal_Conic\"],PARAMETER[\"Central_Meridian\",-96.0000000000],"
              "PARAMETER[\"Latitude_Of_Origin\",23.0000000000],PARAMETER[\"False_Easting\",0.0000000000],"
              "PARAMETER[\"False_Northing\",0.0000000000],PARAMETER[\"Standard_Parallel_1\",33.0000000000],"
              "PARAMETER[\"Standard_Parallel_2\",45.0000000000],UNIT[\"m\",1.0000000000]");
}

// What GDAL must read from our text for a case: PROJ's name of the projection and its parameters,
// the false origin in metres, and the sphere or ellipsoid that the formulas use.
std::vector<std::string> ExpectedProj4(const ProjectionCase &c) {
    // The results are compared as words, so the digits have to look the way GDAL prints them. With
    // 15 significant digits 10000000 stays as it is, where the stream's default of 6 would give
    // 1e+07, and 29.5 gets no trailing zeros.
    const auto number = [](const char *key, double v) {
        std::ostringstream s;
        s << std::setprecision(15) << "+" << key << "=" << v;
        return s.str();
    };
    const std::string t = c.type;
    const bool conic = t == "LambertConformalConic" || t == "AlbersConicalEqualArea";
    // As in Make, the last branch stands for Albers and takes any name not listed before it.
    const char *name = t == "Orthographic"                ? "ortho"
                       : t == "Stereographic"             ? "stere"
                       : t == "AzimuthalEquidistant"      ? "aeqd"
                       : t == "LambertAzimuthalEqualArea" ? "laea"
                       : t == "Equirectangular"           ? "eqc"
                       : t == "LambertConformalConic"     ? "lcc"
                                                          : "aea";
    std::vector<std::string> v = {std::string("+proj=") + name, number("lon_0", c.center.x),
                                  number("x_0", c.fe * c.k), number("y_0", c.fn * c.k)};
    // The centre's latitude is the latitude of true scale here and not the origin of y. The table
    // shows it: with the centre at 45, the point at latitude 1 has y = 111319.49, one degree
    // counted from the equator.
    if (t == "Equirectangular") {
        v.push_back(number("lat_ts", c.center.y));
        v.push_back("+lat_0=0");
    } else {
        v.push_back(number("lat_0", c.center.y));
    }
    if (conic) {
        v.push_back(number("lat_1", c.p1));
        v.push_back(number("lat_2", c.p2));
        v.push_back("+ellps=WGS84");
    } else {
        // GDAL names the 6370997 m sphere by PROJ's name for it.
        v.push_back(t == "LambertAzimuthalEqualArea" ? "+ellps=sphere" : "+R=6378137");
    }
    return v;
}

// Our text through GDAL, then PROJ's conversion through the definition GDAL read: every projection
// on the sphere or ellipsoid it computes on, its standard parallels kept, within a millimetre of
// our own conversion.
TEST(KVGIS_Projection, GdalReadsTheSameSystem) {
    if (!KVGIS_TestToolAvailable("gdalsrsinfo") || !KVGIS_TestToolAvailable("proj"))
        GTEST_SKIP() << "GDAL's gdalsrsinfo or PROJ's proj is not installed";
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    // Rows that differ only in their point produce the same text, so keying the results by the
    // text saves starting the tool again for them.
    std::map<std::string, std::string> gdalOf; // one gdalsrsinfo run per distinct text
    for (const ProjectionCase &c : ProjectionCases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.lonLat.x) + " " +
                     std::to_string(c.lonLat.y));
        const KVGIS_CoordinateSystem cs = Make(c);
        const std::string wkt = cs.GetWellKnownTextRepresentation().GetCharPtr();
        if (!gdalOf.count(wkt))
            gdalOf[wkt] = KVGIS_TestGdalProj4(wkt);
        const std::string &proj4 = gdalOf[wkt];
        std::vector<std::string> words;
        std::istringstream in(proj4);
        for (std::string word; in >> word;)
            words.push_back(word);
        // The order of the words is left to GDAL and extra ones are allowed; each expected word
        // has to appear exactly as written.
        for (const std::string &expected : ExpectedProj4(c))
            EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end())
                << expected << " missing\n"
                << wkt << "\n"
                << proj4;

        std::vector<std::string> args = {"-f", "%.6f"};
        // proj gets the definition as GDAL understood it, not our expected words, so an error in
        // the text shows up in the coordinates even if the words checked above are present.
        args.insert(args.end(), words.begin(), words.end());
        char input[64];
        std::snprintf(input, sizeof input, "%.10f %.10f\n", c.lonLat.x, c.lonLat.y);
        std::istringstream out(KVGIS_TestRunTool("proj", args, input));
        double x = 0, y = 0;
        ASSERT_TRUE(out >> x >> y) << proj4;
        const KVGIS_Point ours = KVGIS_Transform(c.lonLat, w, cs);
        // Our values are in units of k metres. They can match only if GDAL took the unit from our
        // text as well, so the rows in units of 0.3048 m and of 1000 m also check the UNIT entry.
        EXPECT_NEAR(ours.x, x, Tolerance(c)) << proj4;
        EXPECT_NEAR(ours.y, y, Tolerance(c)) << proj4;
    }
}

// The spherical projections declare their sphere, under a datum of its own; the equidistant
// cylindrical gives its latitude of true scale as a standard parallel.
TEST(KVGIS_Projection, SphericalTextsDeclareTheirSphere) {
    // WGS 84 is given as the datum, yet the texts below have to name a sphere, since that is what
    // the formulas compute on. Declaring the ellipsoid would make a reader place the points
    // elsewhere.
    const KVGIS_CoordinateSystemOptions_Global g{KVGIS_Datum(KVGIS_Datum_WGS84)};
    const KVPU_PhysicalUnits m = KVGIS_CoordinateSystem::GetBaseDistanceUnits();
    const std::string laea = KVGIS_CreateCoordinateSystem_LambertAzimuthalEqualArea(
                                 KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea(
                                     KV_Point<double>(10, 52), KV_Point<double>(100, 200), m),
                                 g)
                                 .GetWellKnownTextRepresentation()
                                 .GetCharPtr();
    // The radius is 6370997 m although the datum's semi-major axis is 6378137 m. The whole text is
    // compared, so the spelling of the projection and parameter names is fixed along with the
    // numbers.
    EXPECT_EQ(laea, "PROJCS[\"Lambert Azimuthal Equal Area\",GEOGCS[\"WGS 84 Sphere\",DATUM[\"WGS 84 "
                    "Sphere\",SPHEROID[\"Sphere of radius 6370997\",6370997.0,0]],PRIMEM[\"Greenwich\",0.0],"
                    "UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Lambert Azimuthal Equal Area\"],"
                    "PARAMETER[\"central_meridian\",10.0000000000],PARAMETER[\"latitude_of_origin\",52."
                    "0000000000],PARAMETER[\"false_easting\",100.0000000000],PARAMETER[\"false_northing\","
                    "200.0000000000],UNIT[\"m\",1.0000000000]]");
    const std::string eqc =
        KVGIS_CreateCoordinateSystem_Equirectangular(
            KVGIS_CoordinateSystemOptions_Equirectangular(KV_Point<double>(0, 30), KV_Point<double>(0, 0), m),
            g)
            .GetWellKnownTextRepresentation()
            .GetCharPtr();
    // Unlike the Lambert azimuthal text above, this sphere has the semi-major axis of the datum as
    // its radius.
    EXPECT_NE(eqc.find("SPHEROID[\"Sphere of radius 6378137\",6378137.0,0]"), std::string::npos) << eqc;
    EXPECT_NE(eqc.find("PROJECTION[\"Equidistant_Cylindrical\"],PARAMETER[\"Central_Meridian\",0.0000000000],"
                       "PARAMETER[\"Standard_Parallel_1\",30.0000000000]"),
              std::string::npos)
        << eqc;
    EXPECT_EQ(eqc.find("latitude_of_origin"), std::string::npos) << eqc;
}
