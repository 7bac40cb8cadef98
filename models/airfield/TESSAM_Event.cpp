#include "TESSAM_Event.h"

#include "TESSAM_Data.h"
#include "TESSAM_Flight.h"
#include "TESSAM_Output.h"
#include "TESSAM_Propagation.h"
#include "TESSAM_Runup.h"
#include "TESSAM_Setup.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Angles.h>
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
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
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
        v = (f.seg[static_cast<size_t>(ja - 1)].speed + f.seg[static_cast<size_t>(jb - 1)].speed) * 3038.0 /
            60.0;
    else
        v = f.seg[static_cast<size_t>(std::max(f.nSegments, 1) - 1)].speed * 6076.0 / 60.0;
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
    s.numberAbove = textAt(m, 1, "NA");
    s.timeAbove = textAt(m, 1, "TA");
    s.counting = s.numberAbove || s.timeAbove;
    s.keepLargest = textAt(m, 1, "ALM");
    s.rollTenfold = sameTrimmed(m, "NEF") || sameTrimmed(m, "WECPNL");
    s.exposureCounted = textAt(m, 6, "SEL") || textAt(m, 6, "EPNL");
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
    const double lowest = std::min(std::min(z1, z2), std::fabs(pz)) - airfieldElevation;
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

TESSAM_ArcResult SEGARC(double twoR, double r2, double theta, double rg, double rg2, double sqrt1g2,
                        double w1, double w2, double xr, double yr, double zr, double cosH, double sinH,
                        double cx, double cy, double zStart) {
    TESSAM_ArcResult res;
    const double dx = xr - cx, dy = yr - cy, dz0 = zStart - zr;
    double q1, q2, k, v, lo, hi;
    if (theta >= 0) {
        q1 = -sinH * dx + cosH * dy;
        q2 = -sinH * dy - cosH * dx;
        k = -1;
        v = -rg;
        lo = -theta;
        hi = 0;
    } else {
        q1 = sinH * dx - cosH * dy;
        q2 = sinH * dy + cosH * dx;
        k = 1;
        v = rg;
        lo = 0;
        hi = -theta;
    }
    const double cq = (q1 - twoR) * q1 + q2 * q2 + r2 + dz0 * dz0;
    const double b = 2 * v * dz0 - twoR * q2;
    const double a = twoR * (0.47483 * q1 + k * 0.1269 * q2) + rg2;
    const double phiE = -theta;
    const double disc = 4 * a * cq - b * b;
    auto r = [&](double phi) { return std::sqrt(std::fabs(a * phi * phi + b * phi + cq)); };
    if (disc == 0) {
        res.share = twoR * std::fabs(theta * sqrt1g2 * (w1 + w2) / (4 * std::pow(r2 + dz0 * dz0, 1.5)));
        res.closest = std::sqrt(r2 + dz0 * dz0);
        res.closestAlt = zStart;
        return res;
    }
    const double re = r(phiE), sc = std::sqrt(std::fabs(cq));
    res.share = twoR * std::fabs(sqrt1g2 *
                                 (w1 * ((2 * a * phiE + b) / re - b / sc) +
                                  ((w1 - w2) / phiE) * ((2 * cq + b * phiE) / re - 2 * sc)) /
                                 disc);
    if (a > 0) {
        const double star = std::min(std::max(-b / (2 * a), lo), hi);
        res.closest = r(star);
        res.closestAlt = zStart + v * star;
    } else {
        const double rl = r(lo), rh = r(hi);
        const bool first = rl <= rh;
        res.closest = first ? rl : rh;
        res.closestAlt = zStart + v * (first ? lo : hi);
    }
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
double interpolateAt(const std::array<double, 22> &t, double x) {
    const int j = static_cast<int>(x) + 1;
    const double f = x - j;
    const size_t jj = static_cast<size_t>(j - 1);
    return t[jj] - (t[jj - 1] - t[jj]) * f;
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
    t.nearby = 15.09 * (1 - Maths::exp(-0.00274 * 0.3048 * t.lateral));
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
    if (sinB <= 0.035)
        return ratio;
    const double wgt = 1.04651 - 2.093 / beta;
    return (1 - wgt) * ratio + wgt;
}

} // namespace

double TESSAM_StandardLookup(const std::array<double, 22> &t, double d) {
    const double x = standardPosition<ScalarMaths>(d);
    if (x < 22)
        return interpolateAt(t, x);
    return std::pow(10.0, std::log10(t[20]) + (x - 21) * (std::log10(t[21]) - std::log10(t[20])));
}

double LATATTEN(TESSAM_Program &p, int profile, int entry, double d, double z) {
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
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

// The last segment a vectorised loop over the path's segments computes: the loop runs on to a whole
// number of four-segment vectors (the per-segment arrays leave room), so that no segment is left to
// a scalar tail. What it computes past the path's end is never read.
int vectorEnd(const TESSAM_FlightWork &w) {
    return std::min(1 + (w.ns + 2) / 4 * 4, kMaxMergedPoints + 1);
}

// The straight-segment integrals of every segment of the path at one receptor, into the work
// area's per-segment arrays (segment k + 1 runs from point k to k + 1). Arc segments are computed
// too and replaced by their own integrals afterwards. A loop without calls, which the compiler
// vectorises. Compiled for the wider vectors too, where the processor has them.
__attribute__((target_clones("avx2", "default"))) void
straightSegments(TESSAM_FlightWork &w, double xr, double yr, double zr, double elevation, bool maxLevel) {
    const double *mx = w.mx.data(), *my = w.my.data(), *mz = w.mz.data(), *length = w.mlength.data(),
                 *length2 = w.segL2.data(), *weight = w.mweight.data(), *cosH = w.segCos.data(),
                 *sinH = w.segSin.data(), *dist = w.evDist.data();
    double *share = w.evE.data(), *governing = w.evD.data(), *c1 = w.evC1.data(), *c2 = w.evC2.data(),
           *slant = w.evSlant.data(), *fx = w.evFx.data(), *fy = w.evFy.data(), *fz = w.evFz.data(),
           *scale = w.evEndScale.data(), *perpendicular = w.evPerp.data(), *lowest = w.evLowest.data();
    const int n = vectorEnd(w);
    // Each segment is independent of the others (no array is both read and written here); the
    // selections become vector blends.
#pragma omp simd
    for (int b = 2; b <= n; ++b) {
        const int a = b - 1;
        const LineCore l =
            lineCore(mx[a], my[a], mz[a], mx[b], my[b], mz[b], length[b], length2[a], weight[a], weight[b],
                     cosH[a], sinH[a], xr, yr, zr, elevation, dist[a], dist[b]);
        share[b] = l.share;
        c1[b] = l.c1;
        c2[b] = l.c2;
        slant[b] = l.slant;
        fx[b] = l.fx;
        fy[b] = l.fy;
        fz[b] = l.fz;
        scale[b] = l.endScale;
        perpendicular[b] = l.perpendicular;
        lowest[b] = l.lowest;
    }
    // The governing distance: the slant distance for a maximum level, else the perpendicular.
    const double *chosen = maxLevel ? slant : perpendicular;
    for (int b = 2; b <= n; ++b)
        governing[b] = chosen[b];
}

// The arc integrals in place of the straight ones, and the end corrections; every segment of the
// path at one receptor.
void finishSegments(TESSAM_FlightWork &w, double xr, double yr, double zr) {
    for (int i = 2; i <= w.ns; ++i) {
        const size_t a = static_cast<size_t>(i - 1), b = static_cast<size_t>(i);
        if (w.mturn[b] != 0) {
            // The arc integrals take the heading at the start of the arc piece.
            const TESSAM_ArcResult r = SEGARC(
                w.seg2R[a], w.segL2[a], w.mturn[b], w.segRg[a], w.segRg2[a], w.segSqrt[a], w.mweight[a],
                w.mweight[b], xr, yr, zr, w.segStartCos[a], w.segStartSin[a], w.mcx[b], w.mcy[b], w.mz[a]);
            w.evE[b] = r.share;
            w.evD[b] = r.closest;
            w.evSlant[b] = r.closest;
            w.evAlt[b] = r.closestAlt;
            w.evC1[b] = w.evC2[b] = 0;
            w.evFx[b] = w.evFy[b] = 0;
            w.evFz[b] = -999.0;
        } else {
            if (w.evEndScale[b] > 0)
                w.evE[b] = endCorrected(w.evE[b], w.evPerp[b], w.evEndScale[b], w.evLowest[b]);
            w.evAlt[b] = w.evFz[b];
        }
    }
}

// The lateral attenuation of every segment over flat ground (LATATTEN's formulas), the maths
// functions of several segments computed at once. Compiled for the wider vectors too, where the
// processor has them.
__attribute__((target_clones("avx2", "default"))) void attenuateSegments(TESSAM_Program &p, int profile) {
    TESSAM_FlightWork &w = p.fw;
    const double elevation = p.cs.airfield.elevation;
    const int n = w.ns, end = vectorEnd(w);
    const double *governing = w.evD.data(), *alt = w.evAlt.data();
    double *factor = w.evFactor.data();
    double *sine = w.evSine.data(), *position = w.evPosition.data(), *angle = w.evAngle.data();
    if (p.cs.flightProf[static_cast<size_t>(profile)].type == kCivilian) {
        double *lambda = w.evLambda.data(), *lateral = w.evLateral.data(), *nearby = w.evNearby.data();
#pragma omp simd
        for (int b = 2; b <= end; ++b) {
            const CivilTerms t = civilTerms<VectorMaths>(governing[b], alt[b] - elevation);
            angle[b] = t.beta;
            lambda[b] = t.lambda;
            lateral[b] = t.lateral;
            nearby[b] = t.nearby;
        }
#pragma omp simd
        for (int b = 2; b <= end; ++b)
            factor[b] = civilPower<VectorMaths>(lambda[b], lateral[b], nearby[b]);
        for (int b = 2; b <= n; ++b)
            factor[b] = civilFactor(angle[b], factor[b]);
        return;
    }
#pragma omp simd
    for (int b = 2; b <= end; ++b) {
        const double sinB = elevationSine(governing[b], alt[b] - elevation);
        sine[b] = sinB;
        position[b] = standardPosition<VectorMaths>(governing[b]);
        angle[b] = elevationDegrees<VectorMaths>(sinB);
    }
    for (int b = 2; b <= n; ++b)
        factor[b] =
            militaryAttenuation(p.energy.flight[static_cast<size_t>(w.segEnergy[static_cast<size_t>(b - 1)])],
                                sine[b], position[b], angle[b]);
}

} // namespace

double FLTEVENT(TESSAM_Program &p, int mode, int profile, double xr, double yr, double zr) {
    TESSAM_FlightWork &w = p.fw;
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
    const bool maxLevel = p.switches.maxLevel;
    ++w.evaluations;
    // The receptor's distance from every point of the path, each shared by the two straight
    // segments that meet there; a loop of its own, which the compiler vectorises.
    double *dist = w.evDist.data();
    const double *mx = w.mx.data(), *my = w.my.data(), *mz = w.mz.data();
    for (int k = 1; k <= w.ns; ++k)
        dist[k] = pointDistance(mx[k], my[k], mz[k], xr, yr, zr);
    straightSegments(w, xr, yr, zr, p.cs.airfield.elevation, maxLevel);
    finishSegments(w, xr, yr, zr);
    const bool terrain = p.switches.terrain;
    if (!terrain)
        attenuateSegments(p, profile);
    w.closestSlant = 1e10;
    w.closestS = 0;
    w.closestAlt = 0;
    double total = 0, timeAbove = 0;
    int first = 1;
    for (int sub = 1; sub <= w.nSub; ++sub) {
        const int last = w.subLast[static_cast<size_t>(sub)];
        // Terrain cuts keep the order of the segments and the subflights: each cut may leave the
        // ground lookups' last good value for the next.
        for (int i = first + 1; i <= last && terrain; ++i) {
            const size_t a = static_cast<size_t>(i - 1), b = static_cast<size_t>(i);
            w.evFactor[b] = TERFAC(p, w.mx[a], w.my[a], w.mz[a], w.mx[b], w.my[b], w.mz[b], w.evFx[b],
                                   w.evFy[b], w.evFz[b], xr, yr, zr);
        }
        double sum = 0, largest = -1;
        for (int i = first + 1; i <= last; ++i) {
            const size_t b = static_cast<size_t>(i);
            const double e = w.evE[b] * w.evFactor[b];
            if (w.evSlant[b] < w.closestSlant) {
                w.closestSlant = w.evSlant[b];
                w.closestS = w.ms[b];
                w.closestAlt = w.evAlt[b];
            }
            sum += e;
            largest = std::max(largest, e);
            w.evE[b] = e;
        }
        // Governing segment: the largest share, nearest among equals (the later one on a tie).
        int gov = 0;
        for (int i = first + 1; i <= last; ++i) {
            const size_t b = static_cast<size_t>(i);
            if (w.evE[b] == largest && w.evD[b] <= 100000.0 &&
                (gov == 0 || w.evD[b] <= w.evD[static_cast<size_t>(gov)]))
                gov = i;
        }
        for (int i = first + 1; i <= last && gov == 0; ++i)
            if (w.evE[static_cast<size_t>(i)] == largest)
                gov = i;
        first = last;
        if (gov == 0)
            continue;
        const size_t g = static_cast<size_t>(gov);
        const double govD = w.evD[g], govFactor = w.evFactor[g];
        const int govEntry = w.segEnergy[g - 1];
        const double level = TESSAM_StandardLookup(p.energy.flight[static_cast<size_t>(govEntry)].ag, govD);
        double q = maxLevel ? level * govFactor : level * 0.5 * govD * govD * sum;
        if (sub == 1 && w.takeoffRoll && f.type != kHelicopter) {
            const double ro = p.metric.runup.normaliser * w.mweight[1] * RUP(p, xr, yr, zr);
            if (maxLevel)
                q = std::max(q, ro);
            else if (p.switches.rollTenfold)
                q += ro / 0.1;
            else if (!p.switches.exposureCounted)
                q += ro;
        }
        total = maxLevel ? std::max(total, q) : total + q;
        if (mode % 2 == 0 && q > 0 && 10.0 * std::log10(q) >= p.run.threshold) {
            // The angles at the governing segment's ends matter only to the time above.
            const double alpha1 = std::asin(clamp1(w.evC1[g])), alpha2 = std::asin(clamp1(w.evC2[g]));
            TAFLY(p, profile, sub, govD, alpha1, alpha2, q, timeAbove);
        }
    }
    w.eventEnergy = total;
    if (mode % 2 == 0)
        return timeAbove;
    return total * w.opsMultiplier / p.metric.flight.normaliser;
}

void SORSETUP(TESSAM_Program &p, int aircraft, int profile) {
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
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
        src.irdeck = 0;
        for (int e = 1; e <= p.energy.nStaticRef && !src.irdeck; ++e)
            if (p.energy.statics[static_cast<size_t>(e)].id == id)
                src.irdeck = e;
        if (!src.irdeck)
            ERRMSG(p, kComputeError, 0, "Static noise prof ID in flight profile not found in MNLMAP");
        const bool maxDuration = textAt(m, 1, "TA") || textAt(m, 1, "ALM") ||
                                 (textAt(m, 1, "NA") && (textAt(m, 6, "ALM") || textAt(m, 6, "PNLT")));
        src.weight = maxDuration ? ac.nEngines : static_cast<double>(ac.nEngines) * f.runupDuration;
    } else {
        src.irdeck = 0;
        src.weight = 1;
    }
    if (f.type == kCivilian) {
        TESSAM_StaticEnergy &e = p.energy.statics[1];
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
