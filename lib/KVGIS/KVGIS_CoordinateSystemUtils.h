#pragma once
// Small numeric helpers shared by the map projections: the meridional-distance series, the
// conformal and authalic latitude functions and their inverse iterations in the classic form of
// the General Cartographic Transformation Package, plus longitude and point normalisation.
// Angles are radians unless a name says degrees; e is the ellipsoid's eccentricity, es its square.
// Every function is pure and allocation-free; the iterations are bounded (16, 25 or 5 rounds).

#include "KV_Point.h"

using KVGIS_Point = KV_Point<double>;
using KVGIS_Scalar = double;

class KVGIS_CoordinateSystemUtils {
public:
    static double e0fn(double es);
    static double e1fn(double es);
    static double e2fn(double es);
    static double e3fn(double es);
    // Meridional distance factor: multiplied by the semi-major axis it is the arc length from the
    // equator to latitude phi.
    static double mlfn(double e0, double e1, double e2, double e3, double phi);
    static double msfnz(double e, double sinphi, double cosphi);
    // The cosine is not used; the argument keeps the classic signature.
    static double qsfnz(double e, double sinphi, double cosphi);
    static double tsfnz(double e, double phi, double sinphi);
    // Latitude from the isometric value ts; NaN when the iteration finds none (a value no point of
    // the earth has, as a projected coordinate far beyond the earth's gives).
    static double phi2z(double e, double ts);
    // Latitude from the authalic value qs; NaN when the iteration finds none.
    static double phi1z(double e, double qs);
    static double asinz(double x);
    // The longitude brought into [-pi, pi] in at most five rounds.
    static double adjust_lon(double lon);
    static double adjust_lon_deg(double lonDegrees);
    // A latitude beyond a pole folded back (longitude turned by pi), then the longitude adjusted.
    static KVGIS_Point adjust_point(const KVGIS_Point &p);
};
