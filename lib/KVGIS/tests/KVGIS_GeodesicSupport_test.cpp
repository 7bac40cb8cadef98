// Geodesic distance, heading, destination and area on WGS 84: a table of point pairs against
// GeodSolve, rings from 1 km to a continent in both orientations against Planimeter, the quick
// equal-area form against the ellipsoidal one, and the edge cases of equal points, short rings and
// polygons of more than one ring.

#include "KVGISShapefileTestSupport.h"
#include "KVGIS_ExternalTools.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_GeodesicSupport.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

using KVGISShapefileTest::UtmZone;

namespace {

const KVGIS_CoordinateSystem &WGS84() {
    return KVGIS_GetWGS84LongLatCoordinateSystem();
}

// Latitude comes first here, the order GeodSolve reads, while the library's points take longitude
// as x. Every use of a pair for a library call therefore swaps the two.
struct Pair {
    const char *Kind;
    double Lat1, Lon1, Lat2, Lon2;
};
// No pair has equal points, because the heading and the round trip need a direction to exist. The
// equatorial pair stops at 179 degrees: on this ellipsoid the equator is the shortest path only up
// to about 179.4 degrees of longitude. The first polar pair has longitudes 10 and -170, exactly
// 180 apart, so its path runs straight over the pole. The very short pair is under two millimetres
// long.
const Pair Pairs[] = {
    {"short", 35.0, -97.0, 35.001, -97.0012},
    {"very short", 51.4775, -0.0014, 51.47750001, -0.00140002},
    {"long", 40.64, -73.78, 1.36, 103.99},
    {"equatorial", 0, 0, 0, 179},
    {"equatorial west", 0, 10, 0, -80},
    {"meridional", -30, 20, 60, 20},
    {"meridional south", 10, -45, -75, -45},
    {"near-antipodal", 0.5, 0, -0.5, 179.5},
    {"near-antipodal, off the equator", 30, 0, -29.9, 179.8},
    {"near the north pole", 89.9, 10, 89.8, -170},
    {"near the south pole", -89.99, 0, -89.5, 90},
};

// The numbers of the tool's one output line for one input line, or none when it is not installed.
std::vector<double> ToolNumbers(const char *tool, const std::vector<std::string> &args,
                                const std::string &input) {
    // Reading stops at the first token that is not a number, so an error message or no output
    // gives a short vector instead of a failure here. Callers must assert the size before they
    // index the result.
    std::istringstream out(KVGIS_TestRunTool(tool, args, input));
    std::vector<double> numbers;
    double v;
    while (out >> v)
        numbers.push_back(v);
    return numbers;
}

// Seventeen significant digits carry a double through text unchanged, so the tool works on the
// same values as the library. With the default six, 51.47750001 would be written as 51.4775 and
// the very short pair would lose its difference in latitude.
std::string Line(std::initializer_list<double> values) {
    std::ostringstream s;
    s.precision(17);
    for (double v : values)
        s << v << ' ';
    s << '\n';
    return s.str();
}

// The remainder lies in [-180, 180], so the result is between 0 and 180 and whole turns drop out.
// A heading of 270 against the tool's azimuth of -90 gives a remainder of 360, hence 0.
double AngleDifference(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

class Geodesics : public testing::Test {
protected:
    // This runs before each test, so the Ignore action that the ring test sets near its end does
    // not carry over into the next one.
    void SetUp() override { KV_SetBadAssertAction(KV_BadAssertAction_ThrowException); }
};

TEST_F(Geodesics, InverseProblemAgreesWithGeodSolve) {
    if (!KVGIS_TestToolAvailable("GeodSolve"))
        GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
    for (const Pair &p : Pairs) {
        // The -1 seeds cannot pass the checks below, so an output left unwritten shows up as a
        // failure.
        double distance = -1, heading = -1;
        KVGIS_ComputeDistanceAndHeading(KV_Point<double>(p.Lon1, p.Lat1), KV_Point<double>(p.Lon2, p.Lat2),
                                        WGS84(), distance, heading);
        // In inverse mode (-i) the tool prints the azimuth at the first point, the azimuth at the
        // second and the distance in metres. Index 0 is thus the heading to compare and index 2
        // the distance.
        const std::vector<double> ref =
            ToolNumbers("GeodSolve", {"-i", "-p", "9"}, Line({p.Lat1, p.Lon1, p.Lat2, p.Lon2}));
        ASSERT_EQ(ref.size(), 3u) << p.Kind;
        EXPECT_NEAR(distance, ref[2], 1e-6) << p.Kind;
        // The tool gives azimuths as signed angles and the library gives headings in [0, 360), so
        // they are compared modulo a full turn. The two range checks that follow cover what this
        // comparison cannot see.
        EXPECT_LT(AngleDifference(heading, ref[0]), 1e-9)
            << p.Kind << ": " << heading << " against " << ref[0];
        EXPECT_GE(heading, 0) << p.Kind;
        EXPECT_LT(heading, 360) << p.Kind;
    }
}

TEST_F(Geodesics, DirectProblemAgreesWithGeodSolveAndReturnsToTheOtherPoint) {
    const bool haveTool = KVGIS_TestToolAvailable("GeodSolve");
    for (const Pair &p : Pairs) {
        const KV_Point<double> from(p.Lon1, p.Lat1), to(p.Lon2, p.Lat2);
        double distance = 0, heading = 0;
        KVGIS_ComputeDistanceAndHeading(from, to, WGS84(), distance, heading);
        // The heading and distance just computed are fed back in, which checks the two solvers
        // against each other even without the tool. An error common to both would pass here and is
        // left to the comparison with GeodSolve.
        const KV_Point<double> back = KVGIS_SolveDirectGeodesicProblem(from, distance, heading);
        // A degree of longitude shrinks with the cosine of the latitude, so the difference is
        // scaled to stay comparable with the latitude check. At 89.8 degrees the factor is about
        // 0.0035, and an unscaled limit would be some 290 times stricter on the ground.
        EXPECT_LT(AngleDifference(back.x, to.x) * std::cos(to.y * M_PI / 180), 1e-9) << p.Kind;
        EXPECT_NEAR(back.y, to.y, 1e-9) << p.Kind;
        if (!haveTool)
            continue;
        // A fixed azimuth and distance from the first point, so that the tool's input is exact.
        for (auto [azimuth, length] : {std::pair{37.5, 12345.678}, {-120.0, 9.0e6}, {0.0, 19.0e6}}) {
            // Azimuth -120 shows that a heading outside [0, 360) is accepted as input. The longest
            // distance, 19000 km, is just short of half a meridian, about 20004 km.
            const KV_Point<double> end = KVGIS_SolveDirectGeodesicProblem(from, length, azimuth);
            // In direct mode the tool reads latitude, longitude, azimuth and distance, and prints
            // the latitude, longitude and azimuth of the end point. Only the first two numbers are
            // compared.
            const std::vector<double> ref =
                ToolNumbers("GeodSolve", {"-p", "9"}, Line({p.Lat1, p.Lon1, azimuth, length}));
            ASSERT_EQ(ref.size(), 3u) << p.Kind;
            EXPECT_NEAR(end.y, ref[0], 1e-11) << p.Kind << " at " << azimuth;
            EXPECT_LT(AngleDifference(end.x, ref[1]), 1e-11) << p.Kind << " at " << azimuth;
        }
    }
    // Skipping comes last so that the round trips have already run. A failure among them still
    // makes the test fail, and otherwise the report shows that the comparison was left out.
    if (!haveTool)
        GTEST_SKIP() << "GeodSolve is not installed: checked by the round trip only";
}

TEST_F(Geodesics, EdgeCasesOfDistanceAndHeading) {
    // Equal points: nothing is computed, whatever the system.
    double distance = -1, heading = -1;
    KVGIS_ComputeDistanceAndHeading(KV_Point<double>(500000, 4000000), KV_Point<double>(500000, 4000000),
                                    UtmZone(14), distance, heading);
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(heading, 0);

    KVGIS_ComputeDistanceAndHeading(KV_Point<double>(0, 0), KV_Point<double>(0, 1), WGS84(), distance,
                                    heading);
    // A degree along the meridian is shorter here than the 111319.491 m along the equator checked
    // below, since the ellipsoid's meridian is most sharply curved at the equator.
    EXPECT_NEAR(distance, 110574.389, 0.001) << "one degree of latitude north from the equator";
    EXPECT_EQ(heading, 0);
    KVGIS_ComputeDistanceAndHeading(KV_Point<double>(1, 0), KV_Point<double>(0, 0), WGS84(), distance,
                                    heading);
    EXPECT_DOUBLE_EQ(heading, 270) << "due west, mapped into [0, 360)";
    EXPECT_NEAR(KVGIS_ComputeDistanceInMeters(KV_Point<double>(1, 0), KV_Point<double>(0, 0)), 111319.491,
                0.001);

    // Points of another system are measured on WGS 84 all the same: 1 km east along a UTM row.
    const KVGIS_CoordinateSystem utm = UtmZone(14);
    // Easting 500000 is the zone's central meridian, where grid north is true north. That is why a
    // heading of 90 from this point leads along the row to the other one.
    const KV_Point<double> a(500000, 3900000), b(501000, 3900000);
    const double inUtm = KVGIS_ComputeDistanceInMeters(a, b, utm);
    EXPECT_NEAR(
        inUtm,
        KVGIS_ComputeDistanceInMeters(KVGIS_Transform(a, utm, WGS84()), KVGIS_Transform(b, utm, WGS84())),
        1e-9);
    // The grid is drawn at 0.9996 of true size on that meridian, so 1000 m of grid is 1000 /
    // 0.9996 = 1000.400 m on the ground. Over one kilometre the scale hardly changes, and a
    // centimetre of tolerance is ample.
    EXPECT_NEAR(inUtm, 1000 / 0.9996, 0.01) << "the central meridian's scale";
    const KV_Point<double> reached = KVGIS_SolveDirectGeodesicProblem(a, utm, inUtm, 90);
    EXPECT_NEAR(reached.x, b.x, 1e-3);
    EXPECT_NEAR(reached.y, b.y, 1e-3);
}

// The ring is closed by repeating the corner it began with. Four corners give the order 0 1 2 3 0,
// or 3 2 1 0 3 when reversed. The list must not be empty, as the closing point is read without a
// check.
KVCG_Polygon Ring(const std::vector<KV_Point<double>> &corners, bool reversed) {
    KVCG_Polygon ring;
    ring.BeginSegment();
    for (size_t k = 0; k < corners.size(); ++k)
        ring.AddPoint(corners[reversed ? corners.size() - 1 - k : k]);
    ring.AddPoint(corners[reversed ? corners.size() - 1 : 0]);
    ring.EndSegment();
    return ring;
}

// The order of corners matches Ring, but no closing point is repeated because Planimeter closes
// the polygon itself. Latitude is written first.
std::string PlanimeterInput(const std::vector<KV_Point<double>> &corners, bool reversed) {
    std::string input;
    for (size_t k = 0; k < corners.size(); ++k) {
        const KV_Point<double> &p = corners[reversed ? corners.size() - 1 - k : k];
        input += Line({p.y, p.x});
    }
    return input;
}

struct NamedRing {
    const char *Kind;
    std::vector<KV_Point<double>> Corners; // long, lat
};
// Corners run anticlockwise with north up, and a new ring must do the same for the variable names
// in the area test to hold. The last ring goes from 179 to -179, a step of 2 degrees across the
// date line and not 358 degrees back. The first ring also serves the test of a second ring.
const NamedRing Rings[] = {
    {"1 km square", {{-97, 35}, {-96.989, 35}, {-96.989, 35.009}, {-97, 35.009}}},
    {"100 km triangle", {{10, 50}, {11.4, 50}, {10.7, 50.9}}},
    {"1000 km pentagon", {{-5, 40}, {5, 38}, {9, 45}, {2, 50}, {-6, 47}}},
    {"a continent",
     {{114, -22}, {122, -34}, {140, -38}, {151, -34}, {153, -25}, {142, -11}, {131, -12}, {123, -16}}},
    {"across the date line", {{179, -17}, {-179, -17}, {-179, -15}, {179, -15}}},
};

TEST_F(Geodesics, HighAccuracyAreaAgreesWithPlanimeterInEitherOrientation) {
    const bool haveTool = KVGIS_TestToolAvailable("Planimeter");
    for (const NamedRing &r : Rings) {
        const double anticlockwise =
            KVGIS_ComputeHighAccuracyAreaInSquareMeters(Ring(r.Corners, false), WGS84());
        const double clockwise = KVGIS_ComputeHighAccuracyAreaInSquareMeters(Ring(r.Corners, true), WGS84());
        EXPECT_GT(anticlockwise, 0) << r.Kind;
        // Orientation must not affect the sign, so both directions give the same positive area.
        // The tolerance is relative because the rings range from one square kilometre to a
        // continent.
        EXPECT_NEAR(clockwise, anticlockwise, 1e-9 * anticlockwise) << r.Kind;
        if (!haveTool)
            continue;
        for (bool reversed : {false, true}) {
            // The tool prints the number of vertices, the perimeter and the area, so index 2 is
            // the area. It is negative for a clockwise ring, hence the absolute value.
            const std::vector<double> ref =
                ToolNumbers("Planimeter", {"-p", "9"}, PlanimeterInput(r.Corners, reversed));
            ASSERT_EQ(ref.size(), 3u) << r.Kind;
            EXPECT_NEAR(reversed ? clockwise : anticlockwise, std::fabs(ref[2]), 1e-9 * std::fabs(ref[2]))
                << r.Kind << (reversed ? ", clockwise" : "");
        }
    }
    if (!haveTool)
        GTEST_SKIP() << "Planimeter (geographiclib-tools) is not installed: orientation checked only";
}

TEST_F(Geodesics, ShortRingsHaveNoAreaAndASecondRingFailsThePrecondition) {
    KVCG_Polygon empty;
    EXPECT_EQ(KVGIS_ComputeHighAccuracyAreaInSquareMeters(empty, WGS84()), 0);
    EXPECT_EQ(KVGIS_ComputeAreaInSquareMeters(empty, WGS84()), 0);
    KVCG_Polygon sliver;
    sliver.BeginSegment();
    sliver.AddPoint(KV_Point<double>(0, 0));
    sliver.AddPoint(KV_Point<double>(1, 0));
    sliver.AddPoint(KV_Point<double>(0, 0));
    sliver.EndSegment();
    EXPECT_EQ(KVGIS_ComputeHighAccuracyAreaInSquareMeters(sliver, WGS84()), 0)
        << "three points, closing one counted";

    // The added triangle lies inside the square, so adding or subtracting its area would show in
    // the last comparison, which allows only rounding in the final digits.
    KVCG_Polygon two = Ring(Rings[0].Corners, false);
    two.BeginSegment();
    for (auto p : {KV_Point<double>(-96.995, 35.002), KV_Point<double>(-96.994, 35.002),
                   KV_Point<double>(-96.994, 35.003), KV_Point<double>(-96.995, 35.002)})
        two.AddPoint(p);
    two.EndSegment();
    EXPECT_THROW(KVGIS_ComputeHighAccuracyAreaInSquareMeters(two, WGS84()), KV_Exception);
    // With assertions ignored the same call returns instead of throwing, which makes its fallback
    // result observable.
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    EXPECT_DOUBLE_EQ(KVGIS_ComputeHighAccuracyAreaInSquareMeters(two, WGS84()),
                     KVGIS_ComputeHighAccuracyAreaInSquareMeters(Ring(Rings[0].Corners, false), WGS84()))
        << "going on, only the first ring counts";
}

// A square of the side in UTM zone 14 metres, its lower-left corner at (500000 - side / 2, northing).
std::vector<KV_Point<double>> UtmSquare(double side, double northing) {
    // The square is centred on the central meridian, for example from 499500 to 500500 for a 1 km
    // side, and its corners run anticlockwise from the lower left.
    const double x0 = 500000 - side / 2, y0 = northing;
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

// The quick area is the ellipsoid's: a 1 km square drawn in UTM at the equator, at 35 and at 60
// degrees agrees with the geodesic area of its corners to a few parts in a billion (an area on the
// sphere of the map library's Lambert system would be off by +4.5e-3, 1.3e-5 and -5.6e-3). A 100 km
// square's edges, straight in UTM, are no geodesics: 3.1e-5 apart.
TEST_F(Geodesics, QuickAreaOfSquaresDrawnInUtm) {
    const KVGIS_CoordinateSystem utm = UtmZone(14);
    const bool haveTool = KVGIS_TestToolAvailable("Planimeter");
    struct Case {
        double Side, Northing;
        double Tolerance; // relative
    };
    for (const Case &c : {Case{1000, 0, 1e-8}, Case{1000, 3900000, 1e-8}, Case{1000, 6650000, 1e-8},
                          Case{100000, 3900000, 5e-5}}) {
        const std::vector<KV_Point<double>> square = UtmSquare(c.Side, c.Northing);
        const double quick = KVGIS_ComputeAreaInSquareMeters(Ring(square, false), utm);
        EXPECT_NEAR(KVGIS_ComputeAreaInSquareMeters(Ring(square, true), utm), quick, 1e-9 * quick);
        std::vector<KV_Point<double>> corners;
        // Only the corners are converted, so the reference area is bounded by geodesics between
        // them, while the quick area keeps the edges as drawn in UTM.
        for (const KV_Point<double> &p : square)
            corners.push_back(KVGIS_Transform(p, utm, WGS84()));
        // This value stands only when the tool is absent; otherwise Planimeter's area replaces it,
        // so the quick form is then judged by an independent result.
        double reference = KVGIS_ComputeHighAccuracyAreaInSquareMeters(Ring(corners, false), WGS84());
        if (haveTool) {
            const std::vector<double> ref =
                ToolNumbers("Planimeter", {"-p", "9"}, PlanimeterInput(corners, false));
            ASSERT_EQ(ref.size(), 3u);
            reference = std::fabs(ref[2]);
        }
        const double centreLatitude =
            KVGIS_Transform(KV_Point<double>(500000, c.Northing + c.Side / 2), utm, WGS84()).y;
        // The sign is kept for the printed line, where it tells whether the quick area is too
        // large or too small. The check uses the magnitude.
        const double relative = (quick - reference) / reference;
        std::printf("quick area of a %.0f m UTM square at %.4f N: %.6f m2, ellipsoidal %.6f m2, relative "
                    "difference %.4e\n",
                    c.Side, centreLatitude, quick, reference, relative);
        EXPECT_LT(std::fabs(relative), c.Tolerance) << c.Side << " m square at " << centreLatitude;
    }
    if (!haveTool)
        GTEST_SKIP() << "Planimeter is not installed: compared with the high-accuracy area only";
}

} // namespace
