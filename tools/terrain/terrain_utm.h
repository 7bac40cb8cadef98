#pragma once
// Geographic <-> Universal Transverse Mercator conversion shared by the terrain tools. Angles cross
// the interface as degrees, minutes and seconds with a hemisphere and a side character (longitude
// positive WEST); grid coordinates are metres. The projection is the transverse Mercator series in
// the third flattening with the Gauss-Krueger terms to the eighth power of the longitude difference,
// good to well under a millimetre within a zone. Points outside the series' range give zero results.

namespace terrain {

// Derived spheroid and projection constants used by TMFWD and TMINV.
struct TM_Constants {
    double a = 0.0, b = 0.0;                   // semi-major and semi-minor axis, metres
    double e2 = 0.0;                           // first eccentricity squared
    double n = 0.0;                            // third flattening (truncated series in e2)
    double R = 0.0;                            // radius of the rectifying sphere
    double A = 0.0, B = 0.0, C = 0.0, D = 0.0; // meridian-arc coefficients
    double U = 0.0, V = 0.0, W = 0.0, X = 0.0; // footpoint coefficients
    double FE = 500000.0;                      // false easting
    double FN = 0.0;                           // false northing (10000000 for the southern hemisphere)
    double k0 = 0.9996;                        // scale on the central meridian
    double SO = 0.0;                           // meridian distance of the latitude of origin
};

// Radians per second of arc and seconds of arc per radian.
inline constexpr double kRadPerSec = 4.84813681109536e-6;
inline constexpr double kSecPerRad = 206264.8062470964;

// Semi-axes of the spheroid with the given code; any code outside 1..9 selects Clarke 1866.
void SpheroidAxes(int code, double &a, double &b);

// Derives the spheroid constants from the semi-axes a and b (e2 must already be set in c).
void TMCONST(double a, double b, TM_Constants &c);

// Geographic to grid: latitude and longitude (west positive) in seconds of arc and the central
// meridian in seconds west-positive. Out of range (beyond 84 degrees of latitude or 0.16 rad from
// the meridian) gives northing and easting 0.0.
void TMFWD(double phi, double lambda, double centralMeridian, const TM_Constants &c, double &northing,
           double &easting);

// Grid to geographic: northing and easting in metres to latitude and longitude in seconds of arc
// (longitude west positive). Out of range gives 0.0 for both.
void TMINV(double northing, double easting, double centralMeridian, const TM_Constants &c, double &phi,
           double &lambda);

// Carries seconds that round to 60 (59.999 and above) into the minutes, and 60 minutes into degrees.
void DMSCARRY(int &degrees, int &minutes, double &seconds);

// Central meridian of a zone in seconds of arc, west positive: (183 - 6|zone|) * 3600.
double ZoneCentralMeridian(int zone);

// The package's one entry. easting == 0.0 converts the geographic point to UTM (zone 0 chooses the
// zone from the longitude); any other easting converts the UTM point to geographic. A nonzero
// requested zone different from the zone re-projects the point into it, and the zone then holds the
// requested zone. Southern points carry a negated zone. The characters are only ever set to '-',
// so a caller passes fresh characters on every call.
void UTMCONV(char &latChar, int &latDeg, int &latMin, double &latSec, char &lonChar, int &lonDeg, int &lonMin,
             double &lonSec, double &northing, double &easting, int &zone, int spheroid, int requestedZone);

} // namespace terrain
