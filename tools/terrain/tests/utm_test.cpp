/*
 * Checks the conversion between degrees, minutes and seconds and UTM grid coordinates against
 * stored values, against cs2cs when it is installed, and against itself by round trips and moves
 * between zones. Two small helpers wrap the long reference-parameter call UTMCONV: one fills in a
 * geographic point and returns the grid values, the other goes the opposite way. The cases then
 * cover zone choice, hemisphere signs, range limits, carrying of rounded seconds, reprojection and
 * spheroid codes. The tests share no mutable state, so their order does not matter.
 */
#include "terrain_utm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "SondrelTestProcess.h"

using namespace terrain;

namespace {

// Magnitudes are unsigned and the sign lives in the character fields. A '-' means south for
// latitude but east for longitude, since west is the unmarked direction: {'-', 33, 52, 0.0, '-',
// 151, 12, 0.0} is 33 52 S, 151 12 E.
struct Geo {
    char latChar = ' ';
    int latDeg = 0, latMin = 0;
    double latSec = 0.0;
    char lonChar = ' ';
    int lonDeg = 0, lonMin = 0;
    double lonSec = 0.0;
};

// Northing comes before easting, which matters for brace initialisation. The zone is negative for
// a southern point.
struct Utm {
    double northing = 0.0, easting = 0.0;
    int zone = 0;
};

// UTMCONV takes no direction flag; here the geographic side is filled in and the grid side starts
// at zero. A zone of 0 asks for one to be chosen from the longitude, and a requested zone of 0
// asks for no reprojection. The zone is passed by reference, so the returned one may differ from
// the argument, as 17 becomes -17 in the south.
Utm Forward(Geo g, int zone, int spheroid = 0, int requested = 0) {
    Utm u;
    u.zone = zone;
    UTMCONV(g.latChar, g.latDeg, g.latMin, g.latSec, g.lonChar, g.lonDeg, g.lonMin, g.lonSec, u.northing,
            u.easting, u.zone, spheroid, requested);
    return u;
}

// The mirror of Forward: the geographic fields go in blank and the grid fields filled. The
// spheroid is fixed at code 0, so grid values made with another code must not be passed here.
Geo Inverse(Utm u, int requested = 0) {
    Geo g;
    UTMCONV(g.latChar, g.latDeg, g.latMin, g.latSec, g.lonChar, g.lonDeg, g.lonMin, g.lonSec, u.northing,
            u.easting, u.zone, 0, requested);
    return g;
}

// Folds an angle into one number so that tolerances work across a carry: 59 min 59.99999 s and the
// next full degree differ by 0.00001, though their separate fields look far apart. The hemisphere
// is lost, so callers compare the sign characters separately.
double Seconds(int d, int m, double s) {
    return d * 3600.0 + m * 60.0 + s;
}

// Reference values on the Clarke 1866 spheroid from PROJ's cs2cs (+proj=utm +ellps=clrk66, with
// +south for the southern points), to 0.1 mm.
struct Reference {
    // The zone is stored positive even for southern points; the test derives the expected sign
    // from the latitude character. Easting precedes northing here, the reverse of Utm.
    Geo g;
    int zone;
    double easting, northing;
};
const Reference kReferences[] = {
    {{' ', 35, 0, 0.0, ' ', 81, 0, 0.0}, 17, 500000.0000, 3872845.5003},
    {{' ', 35, 30, 15.25, ' ', 83, 12, 45.5}, 17, 299318.3802, 3931015.2884},
    {{' ', 47, 0, 0.0, ' ', 122, 30, 0.0}, 10, 538013.9265, 5205066.8845},
    {{' ', 0, 0, 1.0, '-', 3, 0, 0.0}, 31, 500000.0000, 30.7008},
    {{' ', 64, 45, 0.0, ' ', 147, 50, 0.0}, 6, 460335.1406, 7180660.0780},
    {{'-', 33, 52, 0.0, '-', 151, 12, 0.0}, 56, 333500.4392, 6251363.8841},
    {{' ', 21, 18, 0.0, ' ', 157, 51, 0.0}, 4, 619285.5050, 2355646.2042},
    {{' ', 40, 0, 0.0, ' ', 78, 0, 0.0}, 18, 243893.6215, 4431859.1320},
    {{' ', 79, 0, 0.0, ' ', 20, 0, 0.0}, 27, 521301.0743, 8770021.2477},
    {{'-', 12, 0, 0.0, ' ', 77, 0, 0.0}, 18, 282238.4231, 8672738.5480},
    {{' ', 52, 0, 0.0, ' ', 1, 0, 0.0}, 30, 637299.0397, 5762708.7675},
    {{' ', 30, 0, 0.0, ' ', 85, 0, 0.0}, 17, 114043.6150, 3325348.4575},
    {{' ', 44, 59, 59.9, ' ', 93, 0, 0.1}, 15, 499997.8106, 4982730.1235},
};

TEST(UtmReference, ForwardAndInverseAgreeWithTransverseMercatorOnClarke1866) {
    for (const Reference &r : kReferences) {
        const bool south = r.g.latChar == '-';
        const Utm u = Forward(r.g, r.zone);
        EXPECT_NEAR(u.easting, r.easting, 1.0e-3) << r.g.latDeg << " " << r.g.lonDeg;
        EXPECT_NEAR(u.northing, r.northing, 1.0e-3) << r.g.latDeg << " " << r.g.lonDeg;
        EXPECT_EQ(u.zone, south ? -r.zone : r.zone);

        // The inverse starts from the stored values, not from the forward result, so matching
        // errors in the two directions cannot cancel out.
        const Geo g = Inverse({r.northing, r.easting, south ? -r.zone : r.zone});
        EXPECT_EQ(g.latChar, south ? '-' : ' ');
        EXPECT_EQ(g.lonChar, r.g.lonChar);
        // 1 mm is about 3e-5 seconds of arc.
        EXPECT_NEAR(Seconds(g.latDeg, g.latMin, g.latSec), Seconds(r.g.latDeg, r.g.latMin, r.g.latSec),
                    3.0e-5);
        EXPECT_NEAR(Seconds(g.lonDeg, g.lonMin, g.lonSec), Seconds(r.g.lonDeg, r.g.lonMin, r.g.lonSec),
                    3.0e-5);
    }
}

// Compares with cs2cs itself over a spread of points when PROJ's command-line tools are installed.
TEST(UtmReference, AgreesWithCs2csWhenInstalled) {
    if (!sondrel_test::ProgramOnPath("cs2cs"))
        GTEST_SKIP() << "cs2cs (proj-bin) not installed; the stored reference table still checks the package";
    const std::string input = testing::TempDir() + "utm_cs2cs_in.txt";
    struct Point {
        double lat, lonWest;
    };
    std::vector<Point> points;
    // Gives 63 points. Latitudes run from -70 to 74.8 and longitudes from 77.7 to 84.3 W, 0.3
    // degrees past both edges of zone 17.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 6; ++j)
            points.push_back({-70.0 + i * 18.1, 81.0 - 3.3 + j * 1.1}); // zone 17, both hemispheres
    FILE *f = std::fopen(input.c_str(), "w");
    ASSERT_NE(f, nullptr);
    for (const Point &p : points)
        std::fprintf(f, "%.9f %.9f\n", -p.lonWest, p.lat);
    // Closing flushes the buffered points to disk, which must happen before cs2cs opens the file.
    std::fclose(f);
    // The input file is an argument of its own: the temporary folder's path may hold a blank.
    const sondrel_test::ProgramResult converted =
        sondrel_test::RunProgram({"cs2cs", "+proj=longlat", "+ellps=clrk66", "+no_defs", "+to", "+proj=utm",
                                  "+zone=17", "+ellps=clrk66", "+no_defs", "-f", "%.5f", input},
                                 sondrel_test::Stream::Capture, sondrel_test::Stream::Inherit);
    // Removed before the exit code is asserted, because a failed ASSERT leaves the test at once
    // and would leave the file behind.
    std::remove(input.c_str());
    ASSERT_EQ(converted.ExitCode, 0);
    std::istringstream out(converted.Output);
    for (const Point &p : points) {
        // cs2cs prints a height after the two coordinates. It is read to keep the stream in step,
        // so that the next read starts at the following point's easting.
        double e = 0, n = 0, h = 0;
        ASSERT_TRUE(out >> e >> n >> h) << converted.Output;
        Geo g;
        const double lat = std::fabs(p.lat), lon = std::fabs(p.lonWest);
        g.latChar = p.lat < 0 ? '-' : ' ';
        g.latDeg = static_cast<int>(lat);
        // The whole fraction goes into the seconds and the minutes stay 0, so seconds can far
        // exceed 60: 33.8 degrees becomes 33 degrees and 2880 seconds.
        g.latSec = (lat - g.latDeg) * 3600.0;
        g.lonDeg = static_cast<int>(lon);
        g.lonSec = (lon - g.lonDeg) * 3600.0;
        const Utm u = Forward(g, 17);
        // cs2cs has no false northing for the southern hemisphere without +south.
        const double north = p.lat < 0 ? n + 10000000.0 : n;
        EXPECT_NEAR(u.easting, e, 1.0e-3) << p.lat << " " << p.lonWest;
        EXPECT_NEAR(u.northing, north, 1.0e-3) << p.lat << " " << p.lonWest;
    }
}

TEST(UtmZones, ZoneZeroIsChosenFromTheLongitudeDegreesAlone) {
    struct Case {
        char lonChar;
        int lonDeg, lonMin;
        int zone;
    };
    // One minute of longitude decides the first pair: 84 0 W falls in zone 16, while 83 59 W has
    // 83 as its degrees and falls in 17.
    const Case cases[] = {{' ', 84, 0, 16}, {' ', 83, 59, 17}, {' ', 180, 0, 0}, {' ', 3, 0, 30},
                          {'-', 3, 0, 31},  {'-', 0, 30, 31},  {'-', 179, 0, 60}};
    for (const Case &c : cases) {
        Geo g;
        g.latDeg = 10;
        g.lonChar = c.lonChar, g.lonDeg = c.lonDeg, g.lonMin = c.lonMin;
        EXPECT_EQ(Forward(g, 0).zone, c.zone) << c.lonChar << c.lonDeg << " " << c.lonMin;
    }
    // The result is in seconds of arc, positive to the west, and the zone's sign is ignored. The
    // three values fit (183 - 6 * |zone|) * 3600, so zone -31 gives 183 - 186 = -3 degrees, which
    // is 3 E.
    EXPECT_EQ(ZoneCentralMeridian(0), 183.0 * 3600.0);
    EXPECT_EQ(ZoneCentralMeridian(30), 3.0 * 3600.0);
    EXPECT_EQ(ZoneCentralMeridian(-31), -3.0 * 3600.0);
}

TEST(UtmZones, APointOnItsCentralMeridianHasTheFalseEastingWithItsZoneOrZoneZero) {
    Geo g;
    g.latDeg = 35, g.lonDeg = 81;
    const Utm given = Forward(g, 17), chosen = Forward(g, 0);
    EXPECT_EQ(given.easting, 500000.0);
    EXPECT_EQ(chosen.zone, 17);
    EXPECT_EQ(chosen.easting, given.easting);
    EXPECT_EQ(chosen.northing, given.northing);
}

TEST(UtmHemispheres, SouthernPointsCarryANegativeZoneAndTheFalseNorthing) {
    Geo g;
    g.latChar = '-', g.latDeg = 12, g.lonDeg = 77;
    const Utm u = Forward(g, 0);
    EXPECT_EQ(u.zone, -18);
    EXPECT_NEAR(u.northing, 8672738.5480, 1.0e-3);

    // The negative zone carries the hemisphere into the inverse; the northing of about 8672739 m
    // would also be a valid northern value.
    const Geo back = Inverse(u);
    EXPECT_EQ(back.latChar, '-');
    EXPECT_NEAR(Seconds(back.latDeg, back.latMin, back.latSec), 12 * 3600.0, 1.0e-6);
}

TEST(UtmRange, PointsOutsideTheSeriesRangeGiveZeros) {
    Geo polar;
    polar.latDeg = 84, polar.latSec = 1.0, polar.lonDeg = 81;
    const Utm a = Forward(polar, 17);
    EXPECT_EQ(a.northing, 0.0);
    EXPECT_EQ(a.easting, 0.0);
    Geo wide;
    wide.latDeg = 30, wide.lonDeg = 90, wide.lonMin = 11; // 9.18 degrees (0.1603 rad) from 81 W
    const Utm b = Forward(wide, 17);
    EXPECT_EQ(b.northing, 0.0);
    EXPECT_EQ(b.easting, 0.0);
    Geo near = wide;
    // Guards against a conversion that returns zeros for everything. Together the two points place
    // the limit between 9.15 and 9.18 degrees from the central meridian.
    near.lonMin = 9; // 9.15 degrees: still inside
    EXPECT_NE(Forward(near, 17).easting, 0.0);

    // The easting lies 0.21 of the scaled equatorial radius from the central meridian, about 1339
    // km, giving roughly 1838888 m.
    const Geo far = Inverse({3000000.0, 500000.0 + 0.21 * 6378206.4 * 0.9996, 17});
    EXPECT_EQ(Seconds(far.latDeg, far.latMin, far.latSec), 0.0);
    EXPECT_EQ(Seconds(far.lonDeg, far.lonMin, far.lonSec), 0.0);
}

TEST(UtmInverse, RoundTripsWithinAMicrosecondAndCarriesRoundedSeconds) {
    Geo g;
    g.latDeg = 36, g.latMin = 12, g.latSec = 33.123456;
    // The seconds lie 0.0000002 below a full minute, so the inverse must round them up and carry,
    // giving 79 3 0.0 exactly. The latitude seconds show that the rounding still keeps six
    // decimals.
    g.lonDeg = 79, g.lonMin = 2, g.lonSec = 59.9999998;
    const Geo back = Inverse(Forward(g, 17));
    EXPECT_EQ(back.lonChar, ' ');
    EXPECT_EQ(back.latDeg, 36);
    EXPECT_EQ(back.latMin, 12);
    EXPECT_NEAR(back.latSec, 33.123456, 1.0e-6);
    EXPECT_EQ(back.lonDeg, 79);
    EXPECT_EQ(back.lonMin, 3);
    EXPECT_EQ(back.lonSec, 0.0);
}

TEST(UtmInverse, DmsCarryRaisesMinutesAndDegrees) {
    struct Case {
        int d, m;
        double s;
        int d2, m2;
        double s2;
    };
    // Seconds of 59.9995 become 0 and raise the minute, which may in turn raise the degree, while
    // 59.998 stays untouched. In the last case 60 minutes carry by themselves and the seconds are
    // kept.
    const Case cases[] = {{10, 5, 59.9995, 10, 6, 0.0},
                          {10, 59, 59.9995, 11, 0, 0.0},
                          {10, 59, 59.998, 10, 59, 59.998},
                          {10, 60, 1.0, 11, 0, 1.0}};
    for (const Case &c : cases) {
        int d = c.d, m = c.m;
        double s = c.s;
        DMSCARRY(d, m, s);
        EXPECT_EQ(d, c.d2);
        EXPECT_EQ(m, c.m2);
        EXPECT_EQ(s, c.s2);
    }
}

TEST(UtmReprojection, AGridPointMovedIntoTheNextZoneMatchesADirectConversion) {
    Geo g;
    g.latDeg = 35, g.latMin = 20, g.lonDeg = 84, g.lonMin = 10; // zone 16, near its east edge
    const Utm in16 = Forward(g, 16);
    const Utm direct17 = Forward(g, 17);
    // Works on a copy because UTMCONV overwrites the northing, easting and zone in place.
    Utm moved = in16;
    Geo scratch;
    UTMCONV(scratch.latChar, scratch.latDeg, scratch.latMin, scratch.latSec, scratch.lonChar, scratch.lonDeg,
            scratch.lonMin, scratch.lonSec, moved.northing, moved.easting, moved.zone, 0, 17);
    EXPECT_EQ(moved.zone, 17);
    EXPECT_NEAR(moved.easting, direct17.easting, 1.0e-4);
    EXPECT_NEAR(moved.northing, direct17.northing, 1.0e-4);

    // A geographic point with a requested zone is converted straight into it.
    const Utm requested = Forward(g, 16, 0, 17);
    EXPECT_EQ(requested.zone, 17);
    EXPECT_NEAR(requested.easting, direct17.easting, 1.0e-4);
}

TEST(UtmReprojection, SouthernPointsAreReprojectedOnceAndKeepTheirHemisphere) {
    Geo g;
    g.latChar = '-', g.latDeg = 12, g.lonDeg = 78, g.lonMin = 10;
    const Utm direct = Forward(g, 17);
    ASSERT_EQ(direct.zone, -17);
    // Requesting the positive zone of a southern point is no change.
    const Utm same = Forward(g, 17, 0, 17);
    EXPECT_EQ(same.zone, -17);
    EXPECT_EQ(same.northing, direct.northing);
    // A grid point of zone -18 moved into zone 17 lands on the direct conversion.
    Utm moved = Forward(g, 18);
    ASSERT_EQ(moved.zone, -18);
    Geo scratch;
    UTMCONV(scratch.latChar, scratch.latDeg, scratch.latMin, scratch.latSec, scratch.lonChar, scratch.lonDeg,
            scratch.lonMin, scratch.lonSec, moved.northing, moved.easting, moved.zone, 0, 17);
    // The request was for 17, but the sign of the incoming zone -18 is kept.
    EXPECT_EQ(moved.zone, -17);
    EXPECT_NEAR(moved.northing, direct.northing, 1.0e-4);
    EXPECT_NEAR(moved.easting, direct.easting, 1.0e-4);
}

TEST(UtmSpheroids, CodesSelectTheirSpheroidAndUnknownCodesClarke1866) {
    Geo g;
    g.latDeg = 45, g.lonDeg = 84;
    // WGS 84 from cs2cs +ellps=WGS84: 263553.9739 4987329.5047 (zone 17).
    const Utm wgs = Forward(g, 17, 7);
    EXPECT_NEAR(wgs.easting, 263553.9739, 1.0e-3);
    EXPECT_NEAR(wgs.northing, 4987329.5047, 1.0e-3);
    const Utm clarke = Forward(g, 17, 0), unknown = Forward(g, 17, 42);
    EXPECT_EQ(unknown.easting, clarke.easting);
    EXPECT_EQ(unknown.northing, clarke.northing);
    // Makes sure code 7 really selected another spheroid; without a clear gap, the fallback check
    // above would prove little.
    EXPECT_GT(std::fabs(clarke.northing - wgs.northing), 100.0);
}

} // namespace
