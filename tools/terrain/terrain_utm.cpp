/*
 * Converts points between latitude and longitude and UTM coordinates. UTMCONV drives the rest: it
 * fills one TM_Constants, then runs TMFWD or TMINV depending on whether the easting it receives is
 * 0.0, and may run TMFWD again for another zone. Between these steps the point travels as phi and
 * lambda, seconds of arc with north and west positive. The constants have to be built in order,
 * since e2 comes from the axes and TMCONST reads e2 to derive the series coefficients. No state
 * outlives a call.
 */
#include "terrain_utm.h"

#include <cmath>
#include <cstdlib>

namespace terrain {

void SpheroidAxes(int code, double &a, double &b) {
    struct Axes {
        double a, b;
    };
    static constexpr Axes table[10] = {
        {6378206.4, 6356583.8},       // Clarke 1866 (also every code outside 1..9)
        {6378249.145, 6356514.86955}, // Clarke 1880
        {6377397.155, 6356078.96284}, // Bessel 1841
        {6378150.0, 6356768.337},     //
        {6378388.0, 6356911.94613},   // International 1909
        {6378135.0, 6356750.519915},  // WGS 72
        {6378157.5, 6356772.2},       // International 1967
        {6378137.0, 6356752.314245},  // WGS 84
        {6378145.0, 6356759.769356},  // WGS 66
        {6378137.0, 6356752.31414},   // GRS 80
    };
    // The code is the row index, so the order of the rows is part of the interface: 7 gives WGS
    // 84, while 0, 10 and -1 all give row 0.
    const Axes &s = (code >= 1 && code <= 9) ? table[code] : table[0];
    a = s.a;
    b = s.b;
}

void TMCONST(double a, double b, TM_Constants &c) {
    c.a = a;
    c.b = b;
    // Read from c rather than derived from a and b, so a caller that has not set e2 gets the
    // coefficients of a sphere. The axis b is stored but enters no formula here.
    const double e2 = c.e2;
    // The third flattening from e2 by its truncated series, as the coefficients below assume.
    const double n = (e2 / 4.0) * (1.0 + e2 / 2.0 + 5.0 * e2 * e2 / 16.0 + 7.0 * e2 * e2 * e2 / 32.0);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    c.n = n;
    c.R = a * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 * n2 / 4.0 + 225.0 * n4 / 64.0);
    // A to D serve the forward meridian arc in TMFWD, and U to X serve the reverse step in TMINV.
    // Both sets multiply rising powers of the squared cosine, so they must stay consistent with
    // the nested sums there.
    c.A = -(3.0 * n + 15.0 * n2 / 4.0 + 13.0 * n3 / 4.0 + 195.0 * n4 / 64.0);
    c.B = 15.0 * n2 / 2.0 + 70.0 * n3 / 3.0 + 1455.0 * n4 / 32.0;
    c.C = -(70.0 * n3 / 3.0 + 945.0 * n4 / 8.0);
    c.D = 315.0 * n4 / 4.0;
    c.U = 3.0 * n - 21.0 * n2 / 4.0 + 31.0 * n3 / 4.0 - 657.0 * n4 / 64.0;
    c.V = 21.0 * n2 / 2.0 - 151.0 * n3 / 3.0 + 5045.0 * n4 / 32.0;
    c.W = 151.0 * n3 / 3.0 - 3291.0 * n4 / 8.0;
    c.X = 1097.0 * n4 / 4.0;
}

void TMFWD(double phi, double lambda, double centralMeridian, const TM_Constants &c, double &northing,
           double &easting) {
    // Longitudes count west, so the subtraction runs from the meridian to the point. In zone 17
    // the meridian is 291600; a point at 291528 lies 72 seconds east, and L is about 0.00035.
    const double L = (centralMeridian - lambda) * kRadPerSec; // positive east of the meridian
    // 302400 seconds are 84 degrees, which also keeps the cosine below away from zero. A limit of
    // 0.16 rad is about 9.17 degrees, enough to project a point from the far edge of the
    // neighbouring zone, 9 degrees from this meridian.
    if (std::fabs(phi) > 302400.0 || std::fabs(L) > 0.16) {
        northing = 0.0;
        easting = 0.0;
        return;
    }
    const double p = phi * kRadPerSec;
    const double s = std::sin(p), co = std::cos(p), t = s / co;
    const double c2 = co * co, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double eta2 = c.e2 * c2 / (1.0 - c.e2);
    const double RN = c.a / std::sqrt(1.0 - c.e2 * s * s);
    // Length of the meridian arc from the equator to phi, before scaling by k0.
    const double S = c.R * (p + s * co * (c.A + c2 * (c.B + c2 * (c.C + c2 * c.D))));

    const double A1 = RN * co;
    const double A3 = A1 * c2 * (1.0 - t2 + eta2) / 6.0;
    const double A5 = A1 * c2 * c2 * (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) / 120.0;
    const double A7 = A1 * c2 * c2 * c2 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0;
    const double L2 = L * L;
    // Odd powers of L make the easting symmetric about the meridian: L = 0 gives exactly FE, and
    // opposite L give equal offsets on either side.
    easting = c.FE + c.k0 * L * (A1 + L2 * (A3 + L2 * (A5 + L2 * A7)));

    const double A2 = RN * c2 * t / 2.0;
    const double A4 = A2 * c2 * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta2 * eta2) / 12.0;
    const double A6 = A2 * c2 * c2 * (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) / 360.0;
    const double A8 = A2 * c2 * c2 * c2 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) / 20160.0;
    // Even powers of L, because the northing grows by the same amount on both sides of the
    // meridian.
    northing = c.FN + c.k0 * (S - c.SO + L2 * (A2 + L2 * (A4 + L2 * (A6 + L2 * A8))));
}

void TMINV(double northing, double easting, double centralMeridian, const TM_Constants &c, double &phi,
           double &lambda) {
    // Reversed against the easting so that the result can be added to a west-positive longitude.
    // An easting of 230000 with the UTM constants gives about 270108 m west.
    const double Qm = (c.FE - easting) / c.k0; // metres, positive west of the meridian
    // Undoes the false northing, the scale and the origin, then divides by R to get the latitude
    // on the rectifying sphere. The limit of 1.47 rad is about 84.2 degrees.
    const double omega = ((northing - c.FN) / c.k0 + c.SO) / c.R;
    if (std::fabs(Qm) > 0.2 * c.a || std::fabs(omega) > 1.47) {
        phi = 0.0;
        lambda = 0.0;
        return;
    }
    const double so = std::sin(omega), cw = std::cos(omega), cw2 = cw * cw;
    // Footpoint latitude: the latitude on the central meridian whose arc length matches the
    // northing. The B terms below correct it for the distance from the meridian.
    const double pf = omega + so * cw * (c.U + cw2 * (c.V + cw2 * (c.W + cw2 * c.X)));

    const double s = std::sin(pf), co = std::cos(pf), t = s / co;
    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double eta2 = c.e2 * co * co / (1.0 - c.e2);
    const double eta4 = eta2 * eta2;
    // Distances in units of 1e6 m keep the powers of 1/RN in range; Q carries the same unit.
    const double Q = Qm * 1.0e-6;
    const double rn = (c.a / std::sqrt(1.0 - c.e2 * s * s)) * 1.0e-6;
    const double rn2 = rn * rn, rn4 = rn2 * rn2, rn6 = rn4 * rn2, rn8 = rn4 * rn4;

    // Odd-numbered terms build the longitude difference and even-numbered ones the latitude
    // correction, so both sums below can run in powers of Q2.
    const double B1 = 1.0 / (rn * co);
    const double B2 = -t * (1.0 + eta2) / (2.0 * rn2);
    const double B3 = -B1 * (1.0 + 2.0 * t2 + eta2) / (6.0 * rn2);
    const double B4 =
        t * (5.0 + 3.0 * t2 + 6.0 * eta2 - 6.0 * t2 * eta2 - 3.0 * eta4 - 9.0 * t2 * eta4) / (24.0 * rn4);
    const double B5 = B1 * (5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * eta2 + 8.0 * t2 * eta2) / (120.0 * rn4);
    const double B6 = -t *
                      (61.0 + 90.0 * t2 + 45.0 * t4 + 107.0 * eta2 - 162.0 * t2 * eta2 - 45.0 * t4 * eta2) /
                      (720.0 * rn6);
    const double B7 = -B1 * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6) / (5040.0 * rn6);
    const double B8 = t * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6) / (40320.0 * rn8);

    const double Q2 = Q * Q;
    phi = kSecPerRad * (pf + Q2 * (B2 + Q2 * (B4 + Q2 * (B6 + Q2 * B8))));
    lambda = centralMeridian + kSecPerRad * Q * (B1 + Q2 * (B3 + Q2 * (B5 + Q2 * B7)));
}

void DMSCARRY(int &degrees, int &minutes, double &seconds) {
    // Seconds go first because their carry can bring the minutes to 60: 34 59 59.9995 becomes 34
    // 60 0 and then 35 0 0.
    if (seconds >= 59.999) {
        minutes += 1;
        seconds = 0.0;
    }
    if (minutes >= 60) {
        minutes = 0;
        degrees += 1;
    }
}

double ZoneCentralMeridian(int zone) {
    // The magnitude lets a negated southern zone share its meridian with the northern one. Zone 17
    // gives 81 degrees, or 291600; zone 31 gives -3 degrees, or -10800, which is east.
    return (183.0 - 6.0 * std::fabs(static_cast<double>(zone))) * 3600.0;
}

namespace {

// Splits |value| seconds of arc into whole degrees, whole minutes and the remaining seconds.
void SplitSeconds(double value, int &degrees, int &minutes, double &seconds) {
    // The sign is dropped here, so the caller has to record the hemisphere or side itself. For
    // 126061.5 the parts are 35, 1 and 1.5.
    const double v = std::fabs(value);
    degrees = static_cast<int>(v / 3600.0);
    minutes = static_cast<int>((v - degrees * 3600.0) / 60.0);
    seconds = v - degrees * 3600.0 - minutes * 60.0;
    DMSCARRY(degrees, minutes, seconds);
}

} // namespace

void UTMCONV(char &latChar, int &latDeg, int &latMin, double &latSec, char &lonChar, int &lonDeg, int &lonMin,
             double &lonSec, double &northing, double &easting, int &zone, int spheroid, int requestedZone) {
    TM_Constants c;
    c.FE = 500000.0;
    // Either sign of a southern point is enough. The false northing must be settled before the
    // projection, since TMFWD adds it and TMINV subtracts it.
    c.FN = (latChar == '-' || zone < 0) ? 10000000.0 : 0.0;
    c.k0 = 0.9996;
    c.SO = 0.0;
    double a = 0.0, b = 0.0;
    SpheroidAxes(spheroid, a, b);
    // The same as (a*a - b*b) / (a*a), factored to avoid subtracting two nearly equal squares. It
    // must precede TMCONST.
    c.e2 = ((a + b) / a) * ((a - b) / a);
    TMCONST(a, b, c);

    double phi = 0.0, lambda = 0.0;
    if (easting == 0.0) {
        // The side character '-' means east: 3 degrees east gives 0 + 31 = 31, and 81 degrees west
        // gives 30 - 13 = 17. The whole degrees alone decide.
        if (zone == 0)
            zone = (lonChar == '-') ? lonDeg / 6 + 31 : 30 - lonDeg / 6;
        phi = latDeg * 3600.0 + latMin * 60.0 + latSec;
        if (latChar == '-')
            phi = -phi;
        lambda = lonDeg * 3600.0 + lonMin * 60.0 + lonSec;
        if (lonChar == '-')
            lambda = -lambda;
        TMFWD(phi, lambda, ZoneCentralMeridian(zone), c, northing, easting);
        if (latChar == '-' && zone > 0)
            zone = -zone;
    } else {
        TMINV(northing, easting, ZoneCentralMeridian(zone), c, phi, lambda);
        if (zone < 0 || phi < 0.0)
            latChar = '-';
        SplitSeconds(phi, latDeg, latMin, latSec);
        // West is positive, so a negative lambda is an east longitude.
        if (lambda < 0.0)
            lonChar = '-';
        SplitSeconds(lambda, lonDeg, lonMin, lonSec);
    }

    // Re-projection into the requested zone. Zones are compared by magnitude, because a southern
    // point carries its zone negated; the re-projected zone takes the sign of the point's hemisphere
    // and the matching false northing, so the conversion ends after this one step.
    if (requestedZone != 0 && std::abs(requestedZone) != std::abs(zone)) {
        const bool south = latChar == '-';
        zone = south ? -std::abs(requestedZone) : std::abs(requestedZone);
        c.FN = south ? 10000000.0 : 0.0;
        // Whichever branch ran, phi and lambda still hold the point unrounded, so the new
        // projection does not depend on the split degrees, minutes and seconds.
        TMFWD(phi, lambda, ZoneCentralMeridian(zone), c, northing, easting);
    }
}

} // namespace terrain
