/*
 * Supplies the ellipsoid formulas that projections combine into forward and inverse conversions.
 * The coefficients computed from es by the e0fn to e3fn series feed mlfn, while phi2z undoes tsfnz
 * and phi1z undoes qsfnz by iteration. An iteration that does not settle returns NaN, whereas a
 * root or logarithm outside its domain goes to a KV_Math_Raise function. The longitude helpers
 * bring results back to one turn, and adjust_point relies on them after folding a latitude.
 */
#include "KVGIS_CoordinateSystemUtils.h"

#include "KV_Math.h"
#include "KV_UnitFactors.h"

#include <cmath>
#include <limits>

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double HalfPi = Pi / 2;
constexpr double TwoPi = 2 * Pi;

double Sign(double x) {
    return x < 0 ? -1.0 : 1.0;
}
} // namespace

// Nested form of 1 - es/4 - 3es²/64 - 5es³/256. This series and its three companions stop at the
// cube of es.
double KVGIS_CoordinateSystemUtils::e0fn(double es) {
    return 1.0 - 0.25 * es * (1.0 + es / 16.0 * (3.0 + 1.25 * es));
}

double KVGIS_CoordinateSystemUtils::e1fn(double es) {
    return 0.375 * es * (1.0 + 0.25 * es * (1.0 + 0.46875 * es));
}

double KVGIS_CoordinateSystemUtils::e2fn(double es) {
    return 0.05859375 * es * es * (1.0 + 0.75 * es);
}

double KVGIS_CoordinateSystemUtils::e3fn(double es) {
    return es * es * es * (35.0 / 3072.0);
}

// On a sphere es is 0, so e0 is 1, the other coefficients are 0 and the result is phi itself.
double KVGIS_CoordinateSystemUtils::mlfn(double e0, double e1, double e2, double e3, double phi) {
    return e0 * phi - e1 * std::sin(2.0 * phi) + e2 * std::sin(4.0 * phi) - e3 * std::sin(6.0 * phi);
}

double KVGIS_CoordinateSystemUtils::msfnz(double e, double sinphi, double cosphi) {
    double con = e * sinphi;
    double arg = 1.0 - con * con;
    if (arg < 0)
        KV_Math_RaiseSqrtError();
    return cosphi / std::sqrt(arg);
}

double KVGIS_CoordinateSystemUtils::qsfnz(double e, double sinphi, double /*cosphi*/) {
    // The full formula divides by e, so a nearly round ellipsoid takes its limit, 2 sin(phi),
    // instead.
    if (e > 1.0e-7) {
        double con = e * sinphi;
        double ratio = (1.0 - con) / (1.0 + con);
        if (ratio <= 0)
            KV_Math_RaiseLogError();
        return (1.0 - e * e) * (sinphi / (1.0 - con * con) - (0.5 / e) * std::log(ratio));
    }
    return 2.0 * sinphi;
}

// sinphi must be the sine of phi. The equator gives 1 and the north pole 0.
double KVGIS_CoordinateSystemUtils::tsfnz(double e, double phi, double sinphi) {
    double con = e * sinphi;
    double com = 0.5 * e;
    con = std::pow((1.0 - con) / (1.0 + con), com);
    return std::tan(0.5 * (HalfPi - phi)) / con;
}

double KVGIS_CoordinateSystemUtils::phi2z(double e, double ts) {
    double eccnth = 0.5 * e;
    // Starts from the latitude on a sphere; each round then applies the eccentricity correction
    // taken at the last estimate. With e = 0 the first round changes nothing and returns.
    double phi = HalfPi - 2.0 * std::atan(ts);
    for (int i = 0; i < 16; ++i) {
        double con = e * std::sin(phi);
        double dphi = HalfPi - 2.0 * std::atan(ts * std::pow((1.0 - con) / (1.0 + con), eccnth)) - phi;
        phi += dphi;
        if (std::fabs(dphi) <= 1.0e-10)
            return phi;
    }
    // No latitude has the value: the point lies beyond what the projection holds (a coordinate of a
    // file far outside the earth's), which the caller sees in the point it makes.
    return std::numeric_limits<double>::quiet_NaN();
}

double KVGIS_CoordinateSystemUtils::phi1z(double e, double qs) {
    double phi = asinz(0.5 * qs);
    if (e < 1.0e-10)
        return phi;
    double eccnts = e * e;
    for (int i = 0; i < 25; ++i) {
        double sinpi = std::sin(phi);
        double cospi = std::cos(phi);
        double con = e * sinpi;
        double com = 1.0 - con * con;
        double ratio = (1.0 - con) / (1.0 + con);
        if (ratio <= 0)
            KV_Math_RaiseLogError();
        // A Newton step: the gap between qs and the value at phi, divided by the slope there.
        double dphi =
            0.5 * com * com / cospi * (qs / (1.0 - eccnts) - sinpi / com + 0.5 / e * std::log(ratio));
        phi += dphi;
        if (std::fabs(dphi) <= 1.0e-7)
            return phi;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double KVGIS_CoordinateSystemUtils::asinz(double x) {
    // Clamping absorbs rounding just past 1. A NaN fails both range tests and so reaches the
    // third.
    if (x > 1.0)
        x = 1.0;
    else if (x < -1.0)
        x = -1.0;
    else if (std::isnan(x))
        KV_Math_RaiseArcSinError();
    return std::asin(x);
}

// Takes off whole turns, the largest multiples first: 5.5 pi loses two turns to give 1.5 pi, and
// the next round gives -0.5 pi. A NaN fails the loop test and comes back unchanged.
double KVGIS_CoordinateSystemUtils::adjust_lon(double x) {
    for (int count = 0; count < 5 && std::fabs(x) > Pi; ++count) {
        if (std::trunc(std::fabs(x / Pi)) < 2.0)
            x -= Sign(x) * TwoPi;
        else if (std::trunc(std::fabs(x / TwoPi)) < 2147483647.0)
            x -= std::trunc(x / TwoPi) * TwoPi;
        else if (std::trunc(std::fabs(x / (TwoPi * 2147483647.0))) < 2147483647.0)
            x -= std::trunc(x / (TwoPi * 2147483647.0)) * (TwoPi * 2147483647.0);
        else if (std::trunc(std::fabs(x / (TwoPi * 4.61168601e18))) < 2147483647.0)
            x -= std::trunc(x / (TwoPi * 4.61168601e18)) * (TwoPi * 4.61168601e18);
        else
            x -= Sign(x) * TwoPi;
    }
    return x;
}

double KVGIS_CoordinateSystemUtils::adjust_lon_deg(double lonDegrees) {
    return adjust_lon(lonDegrees * KV_RadiansPerDegree) * KV_DegreesPerRadian;
}

KVGIS_Point KVGIS_CoordinateSystemUtils::adjust_point(const KVGIS_Point &p) {
    double lon = p.x;
    double lat = p.y;
    // Longitude 20° with latitude 100° becomes 200° and 80°, and the longitude then -160°. This is
    // why the longitude is adjusted last. The fold is done once, enough for latitudes up to 270°
    // either way.
    if (lat > HalfPi) {
        lon += Pi;
        lat = Pi - lat;
    } else if (lat < -HalfPi) {
        lon += Pi;
        lat = -Pi - lat;
    }
    if (std::fabs(lon) > Pi)
        lon = adjust_lon(lon);
    return KVGIS_Point(lon, lat);
}
