/*
 * Checks the numeric helpers behind the projections: angle wrapping, the meridian arc series and
 * the iterations that recover a latitude. Expected values come from closed forms on the sphere,
 * from round trips and from the known length of the WGS 84 quadrant. Angles are in radians except
 * in the helpers whose names end in deg.
 */
#include "KVGIS_CoordinateSystemUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using U = KVGIS_CoordinateSystemUtils;

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double Deg = Pi / 180;
} // namespace

TEST(KVGIS_CoordinateSystemUtils, AdjustLonBringsLongitudesIntoRange) {
    // Both ends of the range stay as they are, so -Pi and Pi are not merged. A million Pi is
    // 500000 whole turns, which leaves 0.5.
    struct Case {
        double in, out;
    } cases[] = {
        {1.5 * Pi, -0.5 * Pi}, {-1.5 * Pi, 0.5 * Pi}, {7 * Pi, Pi}, {0.25, 0.25}, {-Pi, -Pi}, {Pi, Pi},
        {1e6 * Pi + 0.5, 0.5},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(U::adjust_lon(c.in), c.out, 1e-9) << c.in;
    EXPECT_NEAR(U::adjust_lon_deg(190), -170, 1e-12);
    EXPECT_NEAR(U::adjust_lon_deg(-540), -180, 1e-9);
}

TEST(KVGIS_CoordinateSystemUtils, AdjustPointFoldsLatitudeOverThePole) {
    // Ten degrees past the pole is latitude 80 on the opposite meridian, so longitude 0 becomes
    // Pi.
    KVGIS_Point p = U::adjust_point(KVGIS_Point(0, 100 * Deg));
    EXPECT_NEAR(p.x, Pi, 1e-12);
    EXPECT_NEAR(p.y, 80 * Deg, 1e-12);
    p = U::adjust_point(KVGIS_Point(Pi / 2, -95 * Deg));
    EXPECT_NEAR(p.x, -Pi / 2, 1e-12);
    EXPECT_NEAR(p.y, -85 * Deg, 1e-12);
}

TEST(KVGIS_CoordinateSystemUtils, SphereReducesTheSeries) {
    EXPECT_EQ(U::e0fn(0), 1.0);
    EXPECT_EQ(U::e1fn(0), 0.0);
    EXPECT_EQ(U::e2fn(0), 0.0);
    EXPECT_EQ(U::e3fn(0), 0.0);
    // With coefficients 1, 0, 0, 0 the arc length on a unit sphere is the latitude itself.
    EXPECT_NEAR(U::mlfn(1, 0, 0, 0, 0.7), 0.7, 1e-15);
    EXPECT_NEAR(U::qsfnz(0, std::sin(0.4), std::cos(0.4)), 2 * std::sin(0.4), 1e-15);
    EXPECT_NEAR(U::phi1z(0, 2 * std::sin(0.4)), 0.4, 1e-15);
}

TEST(KVGIS_CoordinateSystemUtils, InverseIterationsRecoverTheLatitude) {
    const double es = 0.00669437999014; // WGS 84
    const double e = std::sqrt(es);
    for (double lat : {-89.0, -60.0, -12.5, 0.0, 33.3, 71.0, 89.5}) {
        double phi = lat * Deg;
        double s = std::sin(phi);
        // Each inverse is fed the output of its forward helper; phi1z is held to a looser
        // tolerance than phi2z.
        EXPECT_NEAR(U::phi2z(e, U::tsfnz(e, phi, s)), phi, 1e-10) << lat;
        EXPECT_NEAR(U::phi1z(e, U::qsfnz(e, s, std::cos(phi))), phi, 1e-7) << lat;
    }
}

TEST(KVGIS_CoordinateSystemUtils, MeridionalDistanceMatchesKnownQuadrant) {
    // WGS 84 equator-to-pole distance: 10001965.729 m.
    const double es = 0.00669437999014;
    // mlfn works on a semimajor axis of 1, so the result is scaled to metres.
    double m = 6378137.0 * U::mlfn(U::e0fn(es), U::e1fn(es), U::e2fn(es), U::e3fn(es), Pi / 2);
    EXPECT_NEAR(m, 10001965.729, 0.01);
}

TEST(KVGIS_CoordinateSystemUtils, AsinzClampsOutOfRangeArguments) {
    // Rounding can push a sine just past 1, where std::asin would give NaN.
    EXPECT_DOUBLE_EQ(U::asinz(1.0000001), Pi / 2);
    EXPECT_DOUBLE_EQ(U::asinz(-2), -Pi / 2);
    EXPECT_DOUBLE_EQ(U::msfnz(0, 0.5, 0.75), 0.75);
}
