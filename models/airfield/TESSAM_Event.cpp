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
    s.counting = textAt(m, 1, "NA") || textAt(m, 1, "TA");
    s.keepLargest = textAt(m, 1, "ALM");
    s.rollTenfold = sameTrimmed(m, "NEF") || sameTrimmed(m, "WECPNL");
    s.exposureCounted = textAt(m, 6, "SEL") || textAt(m, 6, "EPNL");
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

TESSAM_LineResult SEGLINE(double x1, double y1, double z1, double x2, double y2, double z2, double length,
                          double length2, double w1, double w2, double cosH, double sinH, double xr,
                          double yr, double zr, double airfieldElevation, double d1, double d2) {
    TESSAM_LineResult r;
    if (length <= 0) {
        // A segment of no length carries no exposure.
        r.perpendicular = r.slant = std::max(d1, 12.7);
        r.fx = x1;
        r.fy = y1;
        r.fz = z1;
        return r;
    }
    if (d1 < 10.0 || d2 < 10.0) {
        r.share = 0.02;
        r.perpendicular = r.slant = 12.7;
        const bool atFirst = d1 <= d2;
        r.fx = atFirst ? x1 : x2;
        r.fy = atFirst ? y1 : y2;
        r.fz = atFirst ? z1 : z2;
        return r;
    }
    double c1 = clamp1((length2 + d1 * d1 - d2 * d2) / (2 * d1 * length));
    double c2 = clamp1((length2 - d1 * d1 + d2 * d2) / (2 * d2 * length));
    const double t = d1 * c1 / length;
    const double fx = x1 + t * (x2 - x1), fy = y1 + t * (y2 - y1), fz = z1 + t * (z2 - z1);
    const bool outside = (fx - x1) * (x2 - fx) < 0 || (fy - y1) * (y2 - fy) < 0;
    if (outside) {
        const bool second = d2 < d1;
        r.fx = second ? x2 : x1;
        r.fy = second ? y2 : y1;
        r.fz = second ? z2 : z1;
        r.slant = second ? d2 : d1;
    } else {
        r.fx = fx;
        r.fy = fy;
        r.fz = fz;
        r.slant = std::sqrt((fx - xr) * (fx - xr) + (fy - yr) * (fy - yr) + (fz - zr) * (fz - zr));
    }
    if (r.slant < 10.0) {
        r.share = 0.02;
        r.perpendicular = r.slant = 12.7;
        return r;
    }
    const double a = sinH * (y1 - fy) - cosH * (fx - x1);
    const double b = sinH * (y2 - fy) + cosH * (x2 - fx);
    c1 = a >= 0 ? std::fabs(c1) : -std::fabs(c1);
    c2 = b >= 0 ? std::fabs(c2) : -std::fabs(c2);
    const double a1 = a >= 0 ? std::fabs(d1 * c1) : -std::fabs(d1 * c1);
    const double a2 = b >= 0 ? std::fabs(d2 * c2) : -std::fabs(d2 * c2);
    const double pp = std::sqrt(std::max(std::fabs(d1 * d1 - a1 * a1), 161.3));
    const double ba = b - a;
    double e = 0;
    if (ba != 0)
        e = std::fabs(((b * w1 - a * w2) / ba) * (c2 - c1) / (pp * pp) +
                      ((w2 - w1) / ba) * (std::sqrt(1 - c1 * c1) - std::sqrt(1 - c2 * c2)) / pp);
    if (outside) {
        const double lowest = std::min({z1, z2, std::fabs(fz)}) - airfieldElevation;
        if (lowest <= 2000.0 && std::fabs(a1) > 6000.0 && std::fabs(a2) > 6000.0) {
            const double m = std::min(std::fabs(a1), std::fabs(a2));
            const double full = (1.0 - std::exp(-2.0 * pp / m)) * e;
            double corrected = full;
            if (lowest > 500.0)
                corrected = full + (e - full) * (lowest - 500.0) / 1500.0;
            e = std::min(e, corrected);
        }
    }
    r.share = e;
    r.perpendicular = pp;
    r.c1 = c1;
    r.c2 = c2;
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

// Position of distance d among the standard distances: x = 10 log10(d) - 22, at least 1.
double standardPosition(double d) {
    return std::max(10.0 * std::log10(std::max(d, 1e-30)) - 22.0, 1.0);
}

// Linear in energy between the neighbouring standard distances (x below 22).
double interpolateAt(const std::array<double, 22> &t, double x) {
    const int j = static_cast<int>(x) + 1;
    const double f = x - j;
    const size_t jj = static_cast<size_t>(j - 1);
    return t[jj] - (t[jj - 1] - t[jj]) * f;
}

} // namespace

double TESSAM_StandardLookup(const std::array<double, 22> &t, double d) {
    const double x = standardPosition(d);
    if (x < 22)
        return interpolateAt(t, x);
    return std::pow(10.0, std::log10(t[20]) + (x - 21) * (std::log10(t[21]) - std::log10(t[20])));
}

double LATATTEN(TESSAM_Program &p, int profile, int entry, double d, double z) {
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
    const double h = z - p.cs.airfield.elevation;
    const double sinB = d > 0 ? std::min(std::max(h / d, 0.0), 1.0) : 1.0;
    if (f.type == kCivilian) {
        const double beta = std::asin(sinB) * model::kDegreesPerRadianSingle;
        // From 60 degrees up there is no attenuation: 10^(-0) is exactly 1.
        if (!(beta < 60))
            return 1.0;
        const double lambda = 3.96 - 0.066 * beta + 9.9 * std::exp(-0.13 * beta);
        const double lateral = std::sqrt(std::max(d * d - h * h, 0.0));
        const double g = lateral < 3000 ? 15.09 * (1 - std::exp(-0.00274 * 0.3048 * lateral)) : 13.86;
        return std::pow(10.0, -(lambda * g / 13.85) / 10.0);
    }
    if (sinB >= 0.707)
        return 1.0;
    const TESSAM_FlightEnergy &e = p.energy.flight[static_cast<size_t>(entry)];
    double ratio;
    const double x = standardPosition(d);
    if (x >= 22) {
        const double r21 = e.gg[20] / e.ag[20], r22 = e.gg[21] / e.ag[21];
        ratio = std::pow(10.0, std::log10(r21) + (x - 21) * (std::log10(r22) - std::log10(r21)));
    } else {
        ratio = interpolateAt(e.gg, x) / interpolateAt(e.ag, x);
    }
    if (sinB <= 0.035)
        return ratio;
    // The blend weight needs the elevation angle itself only between 2 and 45 degrees.
    const double wgt = 1.04651 - 2.093 / (std::asin(sinB) * model::kDegreesPerRadianSingle);
    return (1 - wgt) * ratio + wgt;
}

double FLTEVENT(TESSAM_Program &p, int mode, int profile, double xr, double yr, double zr) {
    TESSAM_FlightWork &w = p.fw;
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
    const bool maxLevel = p.switches.maxLevel;
    const double elevation = p.cs.airfield.elevation;
    const bool terrain = p.switches.terrain;
    ++w.evaluations;
    // The receptor's distance from every point of the path, each shared by the two straight
    // segments that meet there; a loop of its own, which the compiler vectorises.
    double *dist = w.evDist.data();
    const double *mx = w.mx.data(), *my = w.my.data(), *mz = w.mz.data();
    for (int k = 1; k <= w.ns; ++k)
        dist[k] = pointDistance(mx[k], my[k], mz[k], xr, yr, zr);
    w.closestSlant = 1e10;
    w.closestS = 0;
    w.closestAlt = 0;
    double total = 0, timeAbove = 0;
    int first = 1;
    for (int sub = 1; sub <= w.nSub; ++sub) {
        const int last = w.subLast[static_cast<size_t>(sub)];
        double sum = 0, largest = -1;
        for (int i = first + 1; i <= last; ++i) {
            const size_t a = static_cast<size_t>(i - 1), b = static_cast<size_t>(i);
            const int entry = w.segEnergy[a];
            double e, dGov, alt, slant, c1 = 0, c2 = 0, fx = 0, fy = 0, fz = -999.0;
            if (w.mturn[b] == 0) {
                const TESSAM_LineResult l =
                    SEGLINE(w.mx[a], w.my[a], w.mz[a], w.mx[b], w.my[b], w.mz[b], w.mlength[b], w.segL2[a],
                            w.mweight[a], w.mweight[b], w.segCos[a], w.segSin[a], xr, yr, zr, elevation,
                            dist[a], dist[b]);
                e = l.share;
                dGov = maxLevel ? l.slant : l.perpendicular;
                alt = l.fz;
                slant = l.slant;
                c1 = l.c1;
                c2 = l.c2;
                fx = l.fx;
                fy = l.fy;
                fz = l.fz;
            } else {
                // The arc integrals take the heading at the start of the arc piece.
                const TESSAM_ArcResult r =
                    SEGARC(w.seg2R[a], w.segL2[a], w.mturn[b], w.segRg[a], w.segRg2[a], w.segSqrt[a],
                           w.mweight[a], w.mweight[b], xr, yr, zr, w.segStartCos[a], w.segStartSin[a],
                           w.mcx[b], w.mcy[b], w.mz[a]);
                e = r.share;
                dGov = r.closest;
                alt = r.closestAlt;
                slant = r.closest;
            }
            const double factor = terrain ? TERFAC(p, w.mx[a], w.my[a], w.mz[a], w.mx[b], w.my[b], w.mz[b],
                                                   fx, fy, fz, xr, yr, zr)
                                          : LATATTEN(p, profile, entry, dGov, alt);
            e *= factor;
            if (slant < w.closestSlant) {
                w.closestSlant = slant;
                w.closestS = w.ms[b];
                w.closestAlt = alt;
            }
            sum += e;
            largest = std::max(largest, e);
            w.evE[b] = e;
            w.evD[b] = dGov;
            w.evFactor[b] = factor;
            w.evC1[b] = c1;
            w.evC2[b] = c2;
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
    w.eventLevel = total > 0 ? 10.0 * std::log10(total) : 0.0;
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
