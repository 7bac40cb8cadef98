#include "TESSAM_Event.h"

#include "TESSAM_Data.h"
#include "TESSAM_Flight.h"
#include "TESSAM_Output.h"
#include "TESSAM_Propagation.h"
#include "TESSAM_Runup.h"
#include "TESSAM_Setup.h"
#include "TESSAM_Text.h"

#include <Metric_Support.h>
#include <ModelCommon_Angles.h>
#include <ModelCommon_Lengths.h>
#include <algorithm>
#include <cmath>

namespace tessam {

namespace {

double clamp1(double v) {
    return std::min(1.0, std::max(-1.0, v));
}

// Time above the threshold of one subflight, added to `total`.
void TAFLY(TESSAM_Program &p, int profile, int sub, double d, double alpha1, double alpha2, double q,
           double &total) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    const TESSAM_FlightWork &w = p.fw;
    const int first = sub == 1 ? 1 : w.subLast[static_cast<size_t>(sub - 1)];
    const int last = w.subLast[static_cast<size_t>(sub)];
    const bool arrival = f.trackType == kArrival;
    auto pointAt = [&](double s, bool &found) {
        for (int j = 1; j <= f.nSegments; ++j) {
            if (f.seg[static_cast<size_t>(j - 1)].dist + 100.0 >= s) {
                found = true;
                return arrival ? j : std::max(j - 1, 1);
            }
        }
        found = false;
        return std::max(f.nSegments, 1);
    };
    bool foundA = false, foundB = false;
    const int ja = pointAt(w.ms[static_cast<size_t>(std::min(first + 1, w.ns))], foundA);
    const int jb = pointAt(w.ms[static_cast<size_t>(last)], foundB);
    double v = 0;
    if (foundA)
        v = (f.seg[static_cast<size_t>(ja - 1)].speed + f.seg[static_cast<size_t>(jb - 1)].speed) *
            (model::kFeetPerNauticalMile / 2) / 60.0;
    else
        v = f.seg[static_cast<size_t>(std::max(f.nSegments, 1) - 1)].speed * model::kFeetPerNauticalMile /
            60.0;
    if (v == 0)
        return;
    if (v < 0)
        ERRMSG(p, kComputeError, 0, "Speed for TA calc is less than 0");
    const double rho = std::sqrt(q / std::pow(10.0, 0.1 * p.run.threshold));
    const double t0 = std::fabs(d) / v;
    const double half = t0 * std::sqrt(std::max(std::pow(rho, 4.0 / 3.0) - 1.0, 0.0));
    const double a = t0 * std::tan(alpha1), b = t0 * std::tan(alpha2);
    double add = 0;
    if (a < -half && b > half)
        add = 2 * half;
    else if (a > -half && a <= half && b > half)
        add = half - a;
    else if (a < -half && b < half)
        add = std::max(half + b, 0.0);
    else if (a > -half && b < half)
        add = std::max(b - a, 0.0);
    total += add;
    if (total < 0)
        ERRMSG(p, kComputeError, 0, "TA less than zero in TAFLY subroutine");
}

} // namespace

void TESSAM_DecideSwitches(TESSAM_Program &p) {
    const std::string &m = p.run.metric;
    TESSAM_Switches &s = p.switches;
    s.maxLevel = TESSAM_IsMaxLevel(m);
    s.terrain = p.run.topoSwitch.compare(0, 10, "COMPUTETOP") == 0;
    s.numberAbove = textAt(m, 1, Metric_TessamWords::NA);
    s.timeAbove = textAt(m, 1, Metric_TessamWords::TA);
    s.counting = s.numberAbove || s.timeAbove;
    s.keepLargest = textAt(m, 1, Metric_TessamWords::ALM);
    s.rollTenfold = sameTrimmed(m, Metric_TessamWords::NEF) || sameTrimmed(m, Metric_TessamWords::WECPNL);
    s.exposureCounted = textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelSEL) ||
                        textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelEPNL);
    s.computeGrid = !sameTrimmed(p.run.gridSwitch, "IGNOREGRD");
    s.computePoints = !sameTrimmed(p.run.poiSwitch, "IGNOREPOI");
}

namespace {

// Distance from the receptor to a point of the flight path, as the segment integrals take it.
double pointDistance(double x, double y, double z, double xr, double yr, double zr) {
    return std::sqrt((xr - x) * (xr - x) + (yr - y) * (yr - y) + (zr - z) * (zr - z));
}

} // namespace

TESSAM_LineResult SEGLINE(double x1, double y1, double z1, double x2, double y2, double z2, double length,
                          double length2, double w1, double w2, double cosH, double sinH, double xr,
                          double yr, double zr, double airfieldElevation) {
    return SEGLINE(x1, y1, z1, x2, y2, z2, length, length2, w1, w2, cosH, sinH, xr, yr, zr, airfieldElevation,
                   pointDistance(x1, y1, z1, xr, yr, zr), pointDistance(x2, y2, z2, xr, yr, zr));
}

namespace {

// The straight-segment integral before its correction off the segment's ends, written with
// selections in place of branches: the general case is computed for every segment and replaced
// where a special case holds, so that the compiler computes several segments of a receptor at
// once. The selections take the same values the branches would.
struct LineCore {
    double share, perpendicular, slant, c1, c2, fx, fy, fz;
    double endScale; // the distance that scales the end correction, 0 where none applies
    double lowest;   // the lowest height of the segment and its closest point above the airfield
};

[[gnu::always_inline]] inline LineCore lineCore(double x1, double y1, double z1, double x2, double y2,
                                                double z2, double length, double length2, double w1,
                                                double w2, double cosH, double sinH, double xr, double yr,
                                                double zr, double airfieldElevation, double d1, double d2) {
    const double c1 = clamp1((length2 + d1 * d1 - d2 * d2) / (2 * d1 * length));
    const double c2 = clamp1((length2 - d1 * d1 + d2 * d2) / (2 * d2 * length));
    const double t = d1 * c1 / length;
    const double px = x1 + t * (x2 - x1), py = y1 + t * (y2 - y1), pz = z1 + t * (z2 - z1);
    // Off the segment's ends the closest point is the nearer end.
    const bool outside = ((px - x1) * (x2 - px) < 0) | ((py - y1) * (y2 - py) < 0);
    const bool second = d2 < d1;
    const double fx = outside ? (second ? x2 : x1) : px;
    const double fy = outside ? (second ? y2 : y1) : py;
    const double fz = outside ? (second ? z2 : z1) : pz;
    const double slant =
        outside ? (second ? d2 : d1)
                : std::sqrt((px - xr) * (px - xr) + (py - yr) * (py - yr) + (pz - zr) * (pz - zr));
    const double a = sinH * (y1 - py) - cosH * (px - x1);
    const double b = sinH * (y2 - py) + cosH * (x2 - px);
    const double s1 = a >= 0 ? std::fabs(c1) : -std::fabs(c1);
    const double s2 = b >= 0 ? std::fabs(c2) : -std::fabs(c2);
    const double a1 = a >= 0 ? std::fabs(d1 * s1) : -std::fabs(d1 * s1);
    const double a2 = b >= 0 ? std::fabs(d2 * s2) : -std::fabs(d2 * s2);
    const double pp = std::sqrt(std::max(std::fabs(d1 * d1 - a1 * a1), 161.3));
    const double ba = b - a;
    const double e =
        ba != 0 ? std::fabs(((b * w1 - a * w2) / ba) * (s2 - s1) / (pp * pp) +
                            ((w2 - w1) / ba) * (std::sqrt(1 - s1 * s1) - std::sqrt(1 - s2 * s2)) / pp)
                : 0.0;
    // The closest point off an end lies on the segment's line produced, which may pass below the
    // ground: its depth below the airfield counts as a height, as its height above it does.
    const double lowest = std::min(std::min(z1, z2) - airfieldElevation, std::fabs(pz - airfieldElevation));
    const bool endCorrection =
        outside & (lowest <= 2000.0) & (std::fabs(a1) > 6000.0) & (std::fabs(a2) > 6000.0);

    // A segment of no length carries no exposure; a receptor within 10 ft of the path takes the
    // degenerate share.
    const bool empty = length <= 0;
    const bool atEnd = (!empty) & ((d1 < 10.0) | (d2 < 10.0));
    const bool degenerate = atEnd | ((!empty) & (slant < 10.0));
    const bool general = (!empty) & (!degenerate);
    const bool atFirst = d1 <= d2;
    const double emptyDistance = std::max(d1, 12.7);
    LineCore r;
    r.share = empty ? 0.0 : degenerate ? 0.02 : e;
    r.perpendicular = empty ? emptyDistance : degenerate ? 12.7 : pp;
    r.slant = empty ? emptyDistance : degenerate ? 12.7 : slant;
    r.c1 = general ? s1 : 0.0;
    r.c2 = general ? s2 : 0.0;
    r.fx = empty ? x1 : atEnd ? (atFirst ? x1 : x2) : fx;
    r.fy = empty ? y1 : atEnd ? (atFirst ? y1 : y2) : fy;
    r.fz = empty ? z1 : atEnd ? (atFirst ? z1 : z2) : fz;
    r.endScale = general & endCorrection ? std::min(std::fabs(a1), std::fabs(a2)) : 0.0;
    r.lowest = lowest;
    return r;
}

// The share of a segment whose receptor lies off its ends at low height, reduced towards the
// share of a line source seen end on.
double endCorrected(double e, double pp, double scale, double lowest) {
    const double full = (1.0 - std::exp(-2.0 * pp / scale)) * e;
    double corrected = full;
    if (lowest > 500.0)
        corrected = full + (e - full) * (lowest - 500.0) / 1500.0;
    return std::min(e, corrected);
}

} // namespace

TESSAM_LineResult SEGLINE(double x1, double y1, double z1, double x2, double y2, double z2, double length,
                          double length2, double w1, double w2, double cosH, double sinH, double xr,
                          double yr, double zr, double airfieldElevation, double d1, double d2) {
    const LineCore c = lineCore(x1, y1, z1, x2, y2, z2, length, length2, w1, w2, cosH, sinH, xr, yr, zr,
                                airfieldElevation, d1, d2);
    TESSAM_LineResult r;
    r.share = c.endScale > 0 ? endCorrected(c.share, c.perpendicular, c.endScale, c.lowest) : c.share;
    r.perpendicular = c.perpendicular;
    r.slant = c.slant;
    r.c1 = c.c1;
    r.c2 = c.c2;
    r.fx = c.fx;
    r.fy = c.fy;
    r.fz = c.fz;
    return r;
}

namespace {

// What an arc segment's integral takes from the segment alone. The turn's sense fixes the signs of
// the receptor's coordinates in the turn's frame, q1 = q1x dx + q1y dy and q2 = q2y dy + q2x dx, of
// the climb along the arc and the arc's range of angles.
struct ArcSetup {
    double twoR, r2, theta, rg2, sqrt1g2, w1, w2, cx, cy, zStart;
    double q1x, q1y, q2y, q2x, k, v, lo, hi;
};

ArcSetup arcSetup(double twoR, double r2, double theta, double rg, double rg2, double sqrt1g2, double w1,
                  double w2, double cosH, double sinH, double cx, double cy, double zStart) {
    ArcSetup s{twoR, r2, theta, rg2, sqrt1g2, w1, w2, cx, cy, zStart, 0, 0, 0, 0, 0, 0, 0, 0};
    if (theta >= 0) {
        s.q1x = -sinH;
        s.q1y = cosH;
        s.q2y = -sinH;
        s.q2x = -cosH;
        s.k = -1;
        s.v = -rg;
        s.lo = -theta;
        s.hi = 0;
    } else {
        s.q1x = sinH;
        s.q1y = -cosH;
        s.q2y = sinH;
        s.q2x = cosH;
        s.k = 1;
        s.v = rg;
        s.lo = 0;
        s.hi = -theta;
    }
    return s;
}

// The arc integral at one receptor, written with selections in place of branches so that the
// compiler computes several receptors at once. `disc` is the quadratic's discriminant: where it is
// 0 the share and closest point are arcFlat's.
struct ArcCore {
    double share, closest, closestAlt, disc;
};

[[gnu::always_inline]] inline ArcCore arcCore(const ArcSetup &s, double xr, double yr, double zr) {
    const double dx = xr - s.cx, dy = yr - s.cy, dz0 = s.zStart - zr;
    const double q1 = s.q1x * dx + s.q1y * dy;
    const double q2 = s.q2y * dy + s.q2x * dx;
    const double cq = (q1 - s.twoR) * q1 + q2 * q2 + s.r2 + dz0 * dz0;
    const double b = 2 * s.v * dz0 - s.twoR * q2;
    const double a = s.twoR * (0.47483 * q1 + s.k * 0.1269 * q2) + s.rg2;
    const double phiE = -s.theta;
    const double disc = 4 * a * cq - b * b;
    auto r = [&](double phi) { return std::sqrt(std::fabs(a * phi * phi + b * phi + cq)); };
    const double re = r(phiE), sc = std::sqrt(std::fabs(cq));
    const double w1 = s.w1, w2 = s.w2;
    ArcCore c;
    c.share = s.twoR * std::fabs(s.sqrt1g2 *
                                 (w1 * ((2 * a * phiE + b) / re - b / sc) +
                                  ((w1 - w2) / phiE) * ((2 * cq + b * phiE) / re - 2 * sc)) /
                                 disc);
    // Closest approach: at the quadratic's minimum where it curves upwards, else at the nearer end.
    // The ends are the arc's start (angle 0, distance sc) and its end (phiE, distance re).
    const double star = std::min(std::max(-b / (2 * a), s.lo), s.hi);
    const bool endFirst = s.theta >= 0; // lo is phiE, hi is 0
    const double rl = endFirst ? re : sc, rh = endFirst ? sc : re;
    const bool curved = a > 0, first = rl <= rh;
    c.closest = curved ? r(star) : first ? rl : rh;
    c.closestAlt = s.zStart + s.v * (curved ? star : first ? s.lo : s.hi);
    c.disc = disc;
    return c;
}

TESSAM_ArcResult arcFlat(const ArcSetup &s, double zr) {
    const double dz0 = s.zStart - zr;
    TESSAM_ArcResult res;
    res.share =
        s.twoR * std::fabs(s.theta * s.sqrt1g2 * (s.w1 + s.w2) / (4 * std::pow(s.r2 + dz0 * dz0, 1.5)));
    res.closest = std::sqrt(s.r2 + dz0 * dz0);
    res.closestAlt = s.zStart;
    return res;
}

} // namespace

TESSAM_ArcResult SEGARC(double twoR, double r2, double theta, double rg, double rg2, double sqrt1g2,
                        double w1, double w2, double xr, double yr, double zr, double cosH, double sinH,
                        double cx, double cy, double zStart) {
    const ArcSetup s = arcSetup(twoR, r2, theta, rg, rg2, sqrt1g2, w1, w2, cosH, sinH, cx, cy, zStart);
    const ArcCore c = arcCore(s, xr, yr, zr);
    if (c.disc == 0)
        return arcFlat(s, zr);
    TESSAM_ArcResult res;
    res.share = c.share;
    res.closest = c.closest;
    res.closestAlt = c.closestAlt;
    return res;
}

namespace {

// The maths functions of the attenuation formulas: the C library's, one value at a time, and the
// same functions taken through the vector maths library where a loop computes several segments
// at once. The vector forms agree with the scalar ones to a few units in the last place.
struct ScalarMaths {
    static double asin(double v) { return std::asin(v); }
    static double exp(double v) { return std::exp(v); }
    static double pow(double x, double y) { return std::pow(x, y); }
    static double log10(double v) { return std::log10(v); }
};

extern "C" {
// The C library's functions under names of their own whose calls a vectorised loop may replace by
// the vector maths library's forms (the assembler names are the library's).
double vectorAsin(double) __asm__("asin") __attribute__((simd("notinbranch"), const, nothrow));
double vectorExp(double) __asm__("exp") __attribute__((simd("notinbranch"), const, nothrow));
double vectorPow(double, double) __asm__("pow") __attribute__((simd("notinbranch"), const, nothrow));
double vectorLog10(double) __asm__("log10") __attribute__((simd("notinbranch"), const, nothrow));
}

struct VectorMaths {
    static double asin(double v) { return vectorAsin(v); }
    static double exp(double v) { return vectorExp(v); }
    static double pow(double x, double y) { return vectorPow(x, y); }
    static double log10(double v) { return vectorLog10(v); }
};

// Position of distance d among the standard distances: x = 10 log10(d) - 22, at least 1.
template <class Maths> [[gnu::always_inline]] inline double standardPosition(double d) {
    return std::max(10.0 * Maths::log10(std::max(d, 1e-30)) - 22.0, 1.0);
}

// Linear in energy between the neighbouring standard distances (x below 22).
[[gnu::always_inline]] inline double interpolateAt(const std::array<double, 22> &t, double x) {
    const int j = static_cast<int>(x) + 1;
    const double f = x - j;
    const double *v = t.data();
    return v[j - 1] - (v[j - 2] - v[j - 1]) * f;
}

// Sine of the elevation angle from the receptor to a path point at distance d and height h above
// the airfield.
[[gnu::always_inline]] inline double elevationSine(double d, double h) {
    return d > 0 ? std::min(std::max(h / d, 0.0), 1.0) : 1.0;
}

template <class Maths> [[gnu::always_inline]] inline double elevationDegrees(double sinB) {
    return Maths::asin(sinB) * model::kDegreesPerRadianSingle;
}

// Lateral attenuation of a civil aircraft, in three steps so that a vectorised loop never selects
// between a maths function's result and something else (the compiler would then compute the
// function only where it is selected, one segment at a time): the terms from the elevation angle
// beta and the lateral distance, the attenuation they give, and none from 60 degrees up (10^(-0)
// is exactly 1).
struct CivilTerms {
    double beta, lambda, lateral, nearby;
};

template <class Maths> [[gnu::always_inline]] inline CivilTerms civilTerms(double d, double h) {
    CivilTerms t;
    t.beta = elevationDegrees<Maths>(elevationSine(d, h));
    t.lambda = 3.96 - 0.066 * t.beta + 9.9 * Maths::exp(-0.13 * t.beta);
    t.lateral = std::sqrt(std::max(d * d - h * h, 0.0));
    t.nearby = 15.09 * (1 - Maths::exp(-0.00274 * model::kMetresPerFoot * t.lateral));
    return t;
}

template <class Maths>
[[gnu::always_inline]] inline double civilPower(double lambda, double lateral, double nearby) {
    const double g = lateral < 3000 ? nearby : 13.86;
    return Maths::pow(10.0, -(lambda * g / 13.85) / 10.0);
}

[[gnu::always_inline]] inline double civilFactor(double beta, double power) {
    return beta < 60 ? power : 1.0;
}

// A military aircraft's attenuation from the tables' ratio at the elevation angle's sine sinB
// (beta in degrees): none from 45 degrees up, the ratio below 2 degrees and a blend in between.
// Written as a selection, the blend computed either way.
[[gnu::always_inline]] inline double militaryBlend(double sinB, double ratio, double beta) {
    const double wgt = 1.04651 - 2.093 / beta;
    const double blended = (1 - wgt) * ratio + wgt;
    return sinB >= 0.707 ? 1.0 : sinB <= 0.035 ? ratio : blended;
}

// Lateral attenuation of a military aircraft from its ground-to-ground and air-to-ground tables:
// none from 45 degrees up, the tables' ratio below 2 degrees and a blend in between. `x` is the
// distance's standard position and `beta` the elevation angle in degrees, needed only in between.
double militaryAttenuation(const TESSAM_FlightEnergy &e, double sinB, double x, double beta) {
    if (sinB >= 0.707)
        return 1.0;
    double ratio;
    if (x >= 22) {
        const double r21 = e.gg[20] / e.ag[20], r22 = e.gg[21] / e.ag[21];
        ratio = std::pow(10.0, std::log10(r21) + (x - 21) * (std::log10(r22) - std::log10(r21)));
    } else {
        ratio = interpolateAt(e.gg, x) / interpolateAt(e.ag, x);
    }
    return militaryBlend(sinB, ratio, beta);
}

// The same for a distance within the tables (x below 22), written without branches so that the
// compiler computes several receptors at once.
[[gnu::always_inline]] inline double militaryTableStep(const TESSAM_FlightEnergy &e, double sinB, double x,
                                                       double beta) {
    return militaryBlend(sinB, interpolateAt(e.gg, x) / interpolateAt(e.ag, x), beta);
}

} // namespace

double TESSAM_StandardLookup(const std::array<double, 22> &t, double d) {
    const double x = standardPosition<ScalarMaths>(d);
    if (x < 22)
        return interpolateAt(t, x);
    return std::pow(10.0, std::log10(t[20]) + (x - 21) * (std::log10(t[21]) - std::log10(t[20])));
}

double LATATTEN(TESSAM_Program &p, int profile, int entry, double d, double z) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    const double h = z - p.cs.airfield.elevation;
    if (f.type == kCivilian) {
        const CivilTerms t = civilTerms<ScalarMaths>(d, h);
        return civilFactor(t.beta, civilPower<ScalarMaths>(t.lambda, t.lateral, t.nearby));
    }
    const double sinB = elevationSine(d, h);
    // The position and the angle are needed only below 45 degrees, the angle only above 2.
    const bool low = !(sinB >= 0.707), blended = low && !(sinB <= 0.035);
    const double x = low ? standardPosition<ScalarMaths>(d) : 0.0;
    const double beta = blended ? elevationDegrees<ScalarMaths>(sinB) : 0.0;
    return militaryAttenuation(p.energy.flight[static_cast<size_t>(entry)], sinB, x, beta);
}

namespace {

constexpr size_t kLanes = kEventLanes;

// The integrals of every segment of the path at the lanes' receptors, into the work area's
// per-segment arrays (segment k + 1 runs from point k to k + 1): straight segments by lineCore and
// their end corrections, arcs by arcCore. Each segment's lanes are computed at once (loops without
// calls, which the compiler vectorises); the rare arc receptor without a discriminant and the end
// corrections are taken lane by lane. Compiled for the wider vectors too, where the processor has them.
__attribute__((target_clones("avx2", "default"))) void
segmentIntegrals(TESSAM_FlightWork &w, const TESSAM_Lanes &xr, const TESSAM_Lanes &yr, const TESSAM_Lanes &zr,
                 double elevation, bool maxLevel) {
    const double *rx = xr.v.data(), *ry = yr.v.data(), *rz = zr.v.data();
    // The receptors' distances from every point of the path, each shared by the two segments that
    // meet there.
    for (size_t k = 1; k <= static_cast<size_t>(w.ns); ++k) {
        const double x = w.mx[k], y = w.my[k], z = w.mz[k];
        double *dist = w.evDist[k].v.data();
#pragma omp simd
        for (size_t l = 0; l < kLanes; ++l)
            dist[l] = pointDistance(x, y, z, rx[l], ry[l], rz[l]);
    }
    for (size_t b = 2; b <= static_cast<size_t>(w.ns); ++b) {
        const size_t a = b - 1;
        double *share = w.evE[b].v.data(), *governing = w.evD[b].v.data(), *c1 = w.evC1[b].v.data(),
               *c2 = w.evC2[b].v.data(), *slant = w.evSlant[b].v.data(), *alt = w.evAlt[b].v.data(),
               *fx = w.evFx[b].v.data(), *fy = w.evFy[b].v.data(), *fz = w.evFz[b].v.data();
        if (w.mturn[b] != 0) {
            // The arc integrals take the heading at the start of the arc piece.
            const ArcSetup s = arcSetup(w.seg2R[a], w.segL2[a], w.mturn[b], w.segRg[a], w.segRg2[a],
                                        w.segSqrt[a], w.mweight[a], w.mweight[b], w.segStartCos[a],
                                        w.segStartSin[a], w.mcx[b], w.mcy[b], w.mz[a]);
            double disc[kLanes];
#pragma omp simd
            for (size_t l = 0; l < kLanes; ++l) {
                const ArcCore c = arcCore(s, rx[l], ry[l], rz[l]);
                share[l] = c.share;
                governing[l] = c.closest;
                slant[l] = c.closest;
                alt[l] = c.closestAlt;
                c1[l] = c2[l] = 0;
                fx[l] = fy[l] = 0;
                fz[l] = -999.0;
                disc[l] = c.disc;
            }
            for (size_t l = 0; l < kLanes; ++l)
                if (disc[l] == 0) {
                    const TESSAM_ArcResult r = arcFlat(s, rz[l]);
                    share[l] = r.share;
                    governing[l] = slant[l] = r.closest;
                    alt[l] = r.closestAlt;
                }
            continue;
        }
        const double x1 = w.mx[a], y1 = w.my[a], z1 = w.mz[a], x2 = w.mx[b], y2 = w.my[b], z2 = w.mz[b];
        const double length = w.mlength[b], length2 = w.segL2[a], w1 = w.mweight[a], w2 = w.mweight[b],
                     cosH = w.segCos[a], sinH = w.segSin[a];
        const double *d1 = w.evDist[a].v.data(), *d2 = w.evDist[b].v.data();
        double *scale = w.evEndScale[b].v.data(), *perpendicular = w.evPerp[b].v.data(),
               *lowest = w.evLowest[b].v.data();
#pragma omp simd
        for (size_t l = 0; l < kLanes; ++l) {
            const LineCore c = lineCore(x1, y1, z1, x2, y2, z2, length, length2, w1, w2, cosH, sinH, rx[l],
                                        ry[l], rz[l], elevation, d1[l], d2[l]);
            share[l] = c.share;
            c1[l] = c.c1;
            c2[l] = c.c2;
            slant[l] = c.slant;
            fx[l] = c.fx;
            fy[l] = c.fy;
            fz[l] = c.fz;
            alt[l] = c.fz;
            scale[l] = c.endScale;
            perpendicular[l] = c.perpendicular;
            lowest[l] = c.lowest;
        }
        // The governing distance: the slant distance for a maximum level, else the perpendicular.
        const double *chosen = maxLevel ? slant : perpendicular;
        for (size_t l = 0; l < kLanes; ++l)
            governing[l] = chosen[l];
    }
    // The end corrections once every segment is computed: which receptors take one is known only at
    // the end of a segment's integral, so a test per segment would hold up the segments after it.
    for (size_t b = 2; b <= static_cast<size_t>(w.ns); ++b) {
        if (w.mturn[b] != 0)
            continue;
        double *share = w.evE[b].v.data();
        const double *scale = w.evEndScale[b].v.data(), *perpendicular = w.evPerp[b].v.data(),
                     *lowest = w.evLowest[b].v.data();
        for (size_t l = 0; l < kLanes; ++l)
            if (scale[l] > 0)
                share[l] = endCorrected(share[l], perpendicular[l], scale[l], lowest[l]);
    }
}

// The lateral attenuation of every segment over flat ground at the lanes' receptors (LATATTEN's
// formulas). The per-segment arrays hold their lanes one segment after another, so each step runs
// over all of them as one array. Compiled for the wider vectors too, where the processor has them.
__attribute__((target_clones("avx2", "default"))) void attenuateSegments(TESSAM_Program &p, int profile) {
    TESSAM_FlightWork &w = p.fw;
    const double elevation = p.cs.airfield.elevation;
    if (w.ns < 2)
        return;
    const size_t n = static_cast<size_t>(w.ns - 1) * kLanes;
    const double *governing = w.evD[2].v.data(), *alt = w.evAlt[2].v.data();
    double *factor = w.evFactor[2].v.data(), *angle = w.evAngle[2].v.data();
    if (p.flightProfiles()[static_cast<size_t>(profile)].type == kCivilian) {
        double *lambda = w.evLambda[2].v.data(), *lateral = w.evLateral[2].v.data(),
               *nearby = w.evNearby[2].v.data();
#pragma omp simd
        for (size_t j = 0; j < n; ++j) {
            const CivilTerms t = civilTerms<VectorMaths>(governing[j], alt[j] - elevation);
            angle[j] = t.beta;
            lambda[j] = t.lambda;
            lateral[j] = t.lateral;
            nearby[j] = t.nearby;
        }
#pragma omp simd
        for (size_t j = 0; j < n; ++j)
            factor[j] = civilPower<VectorMaths>(lambda[j], lateral[j], nearby[j]);
#pragma omp simd
        for (size_t j = 0; j < n; ++j)
            factor[j] = civilFactor(angle[j], factor[j]);
        return;
    }
    double *sine = w.evSine[2].v.data(), *position = w.evPosition[2].v.data();
#pragma omp simd
    for (size_t j = 0; j < n; ++j) {
        const double sinB = elevationSine(governing[j], alt[j] - elevation);
        sine[j] = sinB;
        position[j] = standardPosition<VectorMaths>(governing[j]);
        angle[j] = elevationDegrees<VectorMaths>(sinB);
    }
    // The tables' step, each segment's lanes at once; a receptor beyond the tables' last distance
    // takes the extrapolation in level afterwards.
    for (size_t b = 2; b <= static_cast<size_t>(w.ns); ++b) {
        const TESSAM_FlightEnergy &e = p.energy.flight[static_cast<size_t>(w.segEnergy[b - 1])];
        const double *sinB = w.evSine[b].v.data(), *x = w.evPosition[b].v.data(),
                     *beta = w.evAngle[b].v.data();
        double *f = w.evFactor[b].v.data();
#pragma omp simd
        for (size_t l = 0; l < kLanes; ++l)
            f[l] = militaryTableStep(e, sinB[l], x[l] < 22 ? x[l] : 1.0, beta[l]);
        for (size_t l = 0; l < kLanes; ++l)
            if (!(x[l] < 22))
                f[l] = militaryAttenuation(e, sinB[l], x[l], beta[l]);
    }
}

// The closest approach so far, and a subflight's sum, lane by lane.
struct LaneSums {
    TESSAM_Lanes closestSlant, closestS, closestAlt, sum;
};

// Takes the segments first + 1 to last of a subflight into the lanes' sums: each segment's share
// times its attenuation (kept in evEnergy), the subflight's sum, and the closest
// approach. Compiled for the wider vectors too, where the processor has them.
__attribute__((target_clones("avx2", "default"))) void addSubflight(TESSAM_FlightWork &w, int first, int last,
                                                                    LaneSums &acc) {
    double *closestSlant = acc.closestSlant.v.data(), *closestS = acc.closestS.v.data(),
           *closestAlt = acc.closestAlt.v.data(), *sum = acc.sum.v.data();
    acc.sum.v.fill(0);
    for (int i = first + 1; i <= last; ++i) {
        const size_t b = static_cast<size_t>(i);
        const double s = w.ms[b];
        const double *share = w.evE[b].v.data(), *factor = w.evFactor[b].v.data(),
                     *slant = w.evSlant[b].v.data(), *alt = w.evAlt[b].v.data();
        double *energy = w.evEnergy[b].v.data();
#pragma omp simd
        for (size_t l = 0; l < kLanes; ++l) {
            // Values first, then selections between them (which become vector blends).
            const double e = share[l] * factor[l], d = slant[l], h = alt[l];
            const double nearest = closestSlant[l], nearestS = closestS[l], nearestAlt = closestAlt[l];
            const bool closer = d < nearest;
            closestSlant[l] = closer ? d : nearest;
            closestS[l] = closer ? s : nearestS;
            closestAlt[l] = closer ? h : nearestAlt;
            sum[l] += e;
            energy[l] = e;
        }
    }
}

// The events at the receptors of lanes l0 to l1 - 1 from the segments' integrals and attenuation:
// each subflight's share from its governing segment, the start of roll on a departure's first
// subflight, and for an even mode the time above the threshold. Leaves the lanes' results. The
// sums over a subflight's segments run over every lane at once; what follows them, lane by lane.
// With terrain cuts, one lane per call: the cuts and the start of roll's cut then come in the
// order of a receptor's subflights.
void subflightEvents(TESSAM_Program &p, int mode, int profile, const TESSAM_Lanes &xr, const TESSAM_Lanes &yr,
                     const TESSAM_Lanes &zr, size_t l0, size_t l1, TESSAM_Lanes &values) {
    TESSAM_FlightWork &w = p.fw;
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    const bool maxLevel = p.switches.maxLevel, terrain = p.switches.terrain;
    LaneSums acc;
    acc.closestSlant.v.fill(1e10);
    double total[kLanes] = {}, timeAbove[kLanes] = {};
    int first = 1;
    for (int sub = 1; sub <= w.nSub; ++sub) {
        const int last = w.subLast[static_cast<size_t>(sub)];
        // Terrain cuts keep the order of the segments and the subflights: each cut may leave the
        // ground lookups' last good value for the next.
        for (int i = first + 1; i <= last && terrain; ++i) {
            const size_t a = static_cast<size_t>(i - 1), b = static_cast<size_t>(i);
            w.evFactor[b][l0] = TERFAC(p, w.mx[a], w.my[a], w.mz[a], w.mx[b], w.my[b], w.mz[b], w.evFx[b][l0],
                                       w.evFy[b][l0], w.evFz[b][l0], xr[l0], yr[l0], zr[l0]);
        }
        addSubflight(w, first, last, acc);
        const double *sum = acc.sum.v.data();
        // Governing segment: the largest share, nearest among equals (the later one on a tie). The
        // pieces of one straight line count as one segment, their shares summed, so that a line
        // governs as it would whole however it is cut; the piece nearest the receptor gives its
        // distance. The line's end cosines are its first piece's start and its last piece's end.
        int gov[kLanes] = {}, govFirst[kLanes] = {}, govLast[kLanes] = {};
        for (size_t l = l0; l < l1; ++l) {
            struct Line {
                int first, last, nearest;
                double energy;
            };
            Line lines[kMaxMergedPoints + 1];
            int count = 0;
            double most = -1;
            for (int i = first + 1; i <= last; ++i) {
                const size_t b = static_cast<size_t>(i);
                if (count > 0 && w.segLine[b] == w.segLine[static_cast<size_t>(lines[count - 1].last)]) {
                    Line &line = lines[count - 1];
                    line.last = i;
                    line.energy += w.evEnergy[b][l];
                    if (w.evD[b][l] <= w.evD[static_cast<size_t>(line.nearest)][l])
                        line.nearest = i;
                } else {
                    lines[count++] = {i, i, i, w.evEnergy[b][l]};
                }
                most = std::max(most, lines[count - 1].energy);
            }
            const auto take = [&](const Line &line) {
                gov[l] = line.nearest;
                govFirst[l] = line.first;
                govLast[l] = line.last;
            };
            for (int k = 0; k < count; ++k) {
                const Line &line = lines[k];
                const double d = w.evD[static_cast<size_t>(line.nearest)][l];
                if (line.energy == most && d <= 100000.0 &&
                    (gov[l] == 0 || d <= w.evD[static_cast<size_t>(gov[l])][l]))
                    take(line);
            }
            for (int k = 0; k < count && gov[l] == 0; ++k)
                if (lines[k].energy == most)
                    take(lines[k]);
        }
        // The lanes' noise-curve readings, and their start-of-roll energies, one after another (each
        // independent of the others).
        double level[kLanes] = {}, roll[kLanes] = {};
        for (size_t l = l0; l < l1; ++l)
            if (gov[l] != 0) {
                const size_t g = static_cast<size_t>(gov[l]);
                level[l] = TESSAM_StandardLookup(p.energy.flight[static_cast<size_t>(w.segEnergy[g - 1])].ag,
                                                 w.evD[g][l]);
            }
        const bool startOfRoll = sub == 1 && w.takeoffRoll && f.type != kHelicopter;
        for (size_t l = l0; l < l1 && startOfRoll; ++l)
            if (gov[l] != 0)
                roll[l] = p.metric.runup.normaliser * w.mweight[1] * RUP(p, xr[l], yr[l], zr[l]);
        for (size_t l = l0; l < l1; ++l) {
            if (gov[l] == 0)
                continue;
            const size_t g = static_cast<size_t>(gov[l]);
            const double govD = w.evD[g][l], govFactor = w.evFactor[g][l];
            double q = maxLevel ? level[l] * govFactor : level[l] * 0.5 * govD * govD * sum[l];
            if (startOfRoll) {
                const double ro = roll[l];
                if (maxLevel)
                    q = std::max(q, ro);
                else if (p.switches.rollTenfold)
                    q += ro / 0.1;
                else
                    q += ro; // the roll is part of the departure's event, counted ones too
            }
            total[l] = maxLevel ? std::max(total[l], q) : total[l] + q;
            if (mode % 2 == 0 && q > 0 && 10.0 * std::log10(q) >= p.run.threshold) {
                // The angles at the governing segment's ends matter only to the time above.
                const double alpha1 = std::asin(clamp1(w.evC1[static_cast<size_t>(govFirst[l])][l])),
                             alpha2 = std::asin(clamp1(w.evC2[static_cast<size_t>(govLast[l])][l]));
                TAFLY(p, profile, sub, govD, alpha1, alpha2, q, timeAbove[l]);
            }
        }
        first = last;
    }
    for (size_t l = l0; l < l1; ++l) {
        w.laneEnergy[l] = total[l];
        w.laneSlant[l] = acc.closestSlant[l];
        w.laneS[l] = acc.closestS[l];
        w.laneAlt[l] = acc.closestAlt[l];
        values[l] = mode % 2 == 0 ? timeAbove[l] : total[l] * w.opsMultiplier / p.metric.flight.normaliser;
    }
}

} // namespace

void TESSAM_EventLanes(TESSAM_Program &p, int mode, int profile, const TESSAM_Lanes &xr,
                       const TESSAM_Lanes &yr, const TESSAM_Lanes &zr, int n, TESSAM_Lanes &values) {
    segmentIntegrals(p.fw, xr, yr, zr, p.cs.airfield.elevation, p.switches.maxLevel);
    const size_t lanes = static_cast<size_t>(n);
    if (p.switches.terrain) {
        for (size_t l = 0; l < lanes; ++l)
            subflightEvents(p, mode, profile, xr, yr, zr, l, l + 1, values);
        return;
    }
    attenuateSegments(p, profile);
    subflightEvents(p, mode, profile, xr, yr, zr, 0, lanes, values);
}

double FLTEVENT(TESSAM_Program &p, int mode, int profile, double xr, double yr, double zr) {
    TESSAM_Lanes x, y, z, values;
    x.v.fill(xr);
    y.v.fill(yr);
    z.v.fill(zr);
    TESSAM_EventLanes(p, mode, profile, x, y, z, 1, values);
    TESSAM_TakeEventLane(p.fw, 0);
    return values[0];
}

void SORSETUP(TESSAM_Program &p, int aircraft, int profile) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    const TESSAM_FlightAircraft &ac = p.cs.flightAc[static_cast<size_t>(aircraft)];
    TESSAM_Source &src = p.src;
    p.energy.angle = TESSAM_AngleTable();
    src.x0 = p.rwy.takeoffX;
    src.y0 = p.rwy.takeoffY;
    src.z0 = p.rwy.takeoffZ;
    src.c = p.rwy.cosH;
    src.s = p.rwy.sinH;
    const std::string &id = f.seg[0].noiseId;
    const std::string &m = p.run.metric;
    if (!id.empty() && id[0] == 'R') {
        src.irdeck = TESSAM_FindById(p.energy.statics, p.energy.nStaticRef, id);
        if (!src.irdeck)
            ERRMSG(p, kComputeError, 0, "Static noise prof ID in flight profile not found in MNLMAP");
        const bool maxDuration =
            textAt(m, 1, Metric_TessamWords::TA) || textAt(m, 1, Metric_TessamWords::ALM) ||
            (textAt(m, 1, Metric_TessamWords::NA) &&
             (textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelALM) ||
              textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelPNLT)));
        src.weight = maxDuration ? ac.nEngines : static_cast<double>(ac.nEngines) * f.runupDuration;
    } else {
        src.irdeck = 0;
        src.weight = 1;
    }
    if (f.type == kCivilian) {
        TESSAM_StaticEnergy &e = p.energy.staticAt(1);
        const TESSAM_FlightWork &w = p.fw;
        const int roll = w.subEnergy[1];
        const bool terrain = sameTrimmed(p.run.topoSwitch, "COMPUTETOP");
        for (int j = 0; j < kDistances; ++j) {
            const double d = std::pow(10.0, (23.0 + j) / 10.0);
            const double fj = terrain ? 1.0 : LATATTEN(p, profile, 1, d, p.cs.airfield.elevation);
            for (int a = 0; a < kAngles; ++a)
                e.v[static_cast<size_t>(a)][static_cast<size_t>(j)] =
                    w.mweight[1] * p.energy.flight[static_cast<size_t>(roll)].ag[static_cast<size_t>(j)] *
                    fj * p.energy.directivity[static_cast<size_t>(a)][static_cast<size_t>(j)];
        }
        e.nAngles = kAngles;
        src.irdeck = 1;
        src.weight = 1;
    } else if (f.type == kHelicopter) {
        src.irdeck = 1;
    }
}

} // namespace tessam
