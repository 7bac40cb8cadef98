/*
 * Works out how terrain and surface change a level between two points, in dB, and hands the effect
 * back as a power ratio. TERFAC takes up to three source positions, sends them through CUTPROF one
 * by one and keeps the highest result. CUTPROF samples elevation and surface along the straight
 * cut; onecut then picks the profile's shape, has LEVEL, UPVAL or RIDGE evaluate it, and lets
 * VARYSURF mix hard and soft results. Cuts are held in feet, while the formulas take metres. The
 * lookups share p.groundLastGood, so their order matters.
 */
#include "TESSAM_Propagation.h"

#include "TESSAM_Data.h"
#include "TESSAM_Output.h"
#include "TESSAM_Terrain.h"

#include <ModelCommon_Angles.h>
#include <ModelCommon_Lengths.h>
#include <algorithm>
#include <cmath>

namespace tessam {

namespace {

// Samples run from 1 to 100 and slot 0 stays unused. Both ends are included, so there are 99
// steps: a 9,900 ft cut is read every 100 ft.
constexpr int kSamples = 100;

struct Cut {
    double d[kSamples + 1], z[kSamples + 1], flow[kSamples + 1];
    int hard[kSamples + 1];
};

// Fills dist and value from one grid. The position is computed in double and narrowed to float
// exactly as in sampleBoth; changing one alone would make the two routes disagree.
void sampleCut(TESSAM_Program &p, const TESSAM_TerrainGrid &g, double xs, double ys, double xr, double yr,
               double *dist, double *value) {
    const double dx = (xr - xs) / (kSamples - 1), dy = (yr - ys) / (kSamples - 1);
    const double step = std::hypot(xr - xs, yr - ys) / (kSamples - 1);
    for (int i = 1; i <= kSamples; ++i) {
        dist[i] = (i - 1) * step;
        value[i] = GROUND(p, g, static_cast<float>(xs + (i - 1) * dx), static_cast<float>(ys + (i - 1) * dy));
    }
}

// Both grids along the cut in one pass, where they share their nodes: each sample's place is found
// once. This gives exactly what the two passes of sampleCut give when every sample reads good data;
// when one does not (or the grids differ), nothing is kept and the caller takes the two passes,
// whose last-good-value rule depends on the order of the lookups.
bool sampleBoth(TESSAM_Program &p, double xs, double ys, double xr, double yr, Cut &c) {
    const TESSAM_TerrainGrid &e = p.elevationGrid(), &f = p.impedanceGrid();
    if (e.dx == 0.0f || e.dy == 0.0f || !TESSAM_SameNodes(e, f))
        return false;
    const double dx = (xr - xs) / (kSamples - 1), dy = (yr - ys) / (kSamples - 1);
    const double step = std::hypot(xr - xs, yr - ys) / (kSamples - 1);
    float flow = 0;
    for (int i = 1; i <= kSamples; ++i) {
        const TESSAM_GridPlace at = TESSAM_PlaceOnGrid(e, static_cast<float>(xs + (i - 1) * dx),
                                                       static_cast<float>(ys + (i - 1) * dy));
        if (!at.ok)
            return false;
        const float z = TESSAM_ValueAt(e, at);
        flow = TESSAM_ValueAt(f, at);
        // The negated less-than also refuses a NaN. Slots already filled do no harm, because
        // CUTPROF then overwrites them with the two passes.
        if (!(z < 1.0e20f) || !(flow < 1.0e20f))
            return false;
        c.d[i] = (i - 1) * step;
        c.z[i] = z;
        c.flow[i] = flow;
    }
    // The two passes would finish on the last impedance sample, so that value is left behind for
    // later lookups.
    p.groundLastGood = flow;
    return true;
}

// The samples most above and most below the sight line from (d[first], z + h1) to (d[last], z + h2).
void lossScan(const double *d, const double *z, int first, int last, double h1, double h2, int &above,
              int &below) {
    if (last - first + 1 <= 1) {
        above = below = first;
        return;
    }
    // Avoids dividing by a zero length. For a whole cut under 10 ft, onecut ends up with samples 1
    // and 100 as its key points and takes the flat model.
    if (d[last] - d[first] < 10.0) {
        above = first;
        below = last;
        return;
    }
    const double z1 = z[first] + h1, z2 = z[last] + h2;
    double hi = -10000.0, lo = 10000.0;
    above = below = first;
    // The ends take part with offsets -h1 and -h2, and the first of equal samples wins. On level
    // ground with h1 = 50 and h2 = 5, above is the last sample (-5) and below the first (-50).
    for (int i = first; i <= last; ++i) {
        const double line = z1 + (z2 - z1) * (d[i] - d[first]) / (d[last] - d[first]);
        const double offset = z[i] - line;
        if (offset > hi) {
            hi = offset;
            above = i;
        }
        if (offset < lo) {
            lo = offset;
            below = i;
        }
    }
}

double onecut(TESSAM_Program &p, double xs, double ys, double xr, double yr, const Cut &c, double hs,
              double hr) {
    int nHard = 0, nSoft = 0;
    for (int i = 1; i <= kSamples; ++i)
        (c.hard[i] ? nHard : nSoft)++;
    // The first scan finds the crest i1; the other two find the lowest point on either side of it,
    // with the sight line touching the ground at the crest. Hence i2 <= i1 <= j.
    int i1 = 1, dummy = 1, i2 = 1, jb = 1;
    lossScan(c.d, c.z, 1, kSamples, hs, hr, i1, dummy);
    lossScan(c.d, c.z, 1, i1, hs, 0.0, dummy, i2);
    lossScan(c.d, c.z, i1, kSamples, 0.0, hr, dummy, jb);
    const int j = jb; // already an absolute index
    // Distinct key points in ascending order. Comparing with the last one stored is enough to drop
    // duplicates because the candidates are already sorted.
    int keys[5], k = 0;
    keys[k++] = 1;
    if (i2 != 1)
        keys[k++] = i2;
    if (i1 != keys[k - 1])
        keys[k++] = i1;
    if (j != keys[k - 1])
        keys[k++] = j;
    if (kSamples > keys[k - 1])
        keys[k++] = kSamples;
    double gx[5], gz[5];
    // RIDGE needs five points, so a side without a low point of its own is collapsed onto its end,
    // which RIDGE recognises by equal x values.
    const int g1 = i2 == i1 ? 1 : i2, g3 = j == i1 ? kSamples : j;
    const int g[5] = {1, g1, i1, g3, kSamples};
    for (int n = 0; n < 5; ++n) {
        gx[n] = c.d[g[n]] * model::kMetresPerFoot;
        gz[n] = c.z[g[n]] * model::kMetresPerFoot;
    }
    enum { kFlat, kValley, kRidge } model = kRidge;
    // Two key points mean flat ground. With three, the middle one decides: on or above the chord
    // is a ridge, below it a valley. Four or five stay a ridge.
    if (k <= 2) {
        model = kFlat;
    } else if (k == 3) {
        const int a = keys[0], b = keys[1], cc = keys[2];
        const double chord = c.z[a] + (c.z[cc] - c.z[a]) * (c.d[b] - c.d[a]) / (c.d[cc] - c.d[a]);
        model = c.z[b] >= chord ? kRidge : kValley;
    }
    auto evaluate = [&](int type) {
        const double hsm = hs * model::kMetresPerFoot, hrm = hr * model::kMetresPerFoot;
        if (model == kFlat)
            return LEVEL(p, hsm, hrm, std::hypot(xr - xs, yr - ys) * model::kMetresPerFoot, type);
        if (model == kValley) {
            const int a = keys[0], b = keys[1], cc = keys[2];
            const double psi =
                std::atan2(c.z[cc] - c.z[b], c.d[cc] - c.d[b]) - std::atan2(c.z[b] - c.z[a], c.d[b] - c.d[a]);
            return UPVAL(p, hsm, hrm, (c.d[cc] - c.d[a]) * model::kMetresPerFoot,
                         (c.d[b] - c.d[a]) * model::kMetresPerFoot, psi, type);
        }
        return RIDGE(p, gx, gz, hsm, hrm, type);
    };
    // Runs the model once for each surface kind present on the cut. VARYSURF is needed only when
    // both occur; otherwise the single value stands.
    double hardValue = 0, softValue = 0, result = 0;
    if (nHard > 0)
        result = hardValue = evaluate(1);
    if (nSoft > 0)
        result = softValue = evaluate(0);
    if (nHard > 0 && nSoft > 0) {
        double dm[kSamples + 1];
        for (int i = 1; i <= kSamples; ++i)
            dm[i] = c.d[i] * model::kMetresPerFoot;
        result = VARYSURF(p, dm, c.hard, kSamples, hs * model::kMetresPerFoot, hr * model::kMetresPerFoot,
                          softValue, hardValue);
    }
    return result;
}

} // namespace

// Effect over a plane in dB, from heights and distance in metres. Type 1 is hard and 0 is soft;
// other types are reported through ERRMSG.
double LEVEL(TESSAM_Program &p, double hs, double hr, double d, int type) {
    if (d == 0 && hr == 0 && hs == 0)
        return 0;
    if (type == 1) {
        const double q = d * std::atan2(hs, d) * std::atan2(hr, d);
        if (q < 0.1055)
            return 5.0 - 2.3 * std::log10(1 + (47.74 * q) * (47.74 * q));
        return 3.0 - 2 * std::log10(1 + (0.1992 * q) * (0.1992 * q));
    }
    if (type != 0) {
        if (p.out)
            p.out->console(" Subroutine LEVEL Parameter Error");
        ERRMSG(p, kComputeError, 0, " Error in Gndtyp; Must be 0 or 1");
        return 0;
    }
    const double psiS = hs > 0 ? std::atan2(hs, d) : 0.0;
    const double psiR = hr > 0 ? std::atan2(hr, d) : psiS;
    const double prod = psiS * psiR;
    // With hs = hr = 10 and d = 1000 both angles are about 0.01, so prod is 0.0001, x is -0.484
    // and the result about 1.05 dB. A zero product has no logarithm and goes straight to the -16
    // dB floor.
    const double x = prod > 0 ? (std::log10(prod) + 5.5162) * (1900 + d) / 2900 - 2.0 : -2.15;
    if (x <= -2.15)
        return -16.0;
    if (x >= -0.5)
        return 2.0 - 1 / (3 * x + 2.5);
    const double s = std::sin((x + 2.15) * 0.9239978);
    return 17 * s * s - 16;
}

// Two faces meeting in a valley: D is the whole length, D1 the distance to the bottom, and psi the
// turn between the faces in radians.
double UPVAL(TESSAM_Program &p, double hs, double hr, double D, double D1, double psi, int type) {
    if (D == 0 && hr == 0 && hs == 0)
        return 0;
    if (type != 0 && type != 1) {
        if (p.out)
            p.out->console(" Subroutine UPVAL Parameter Error");
        ERRMSG(p, kComputeError, 0, " Error in Gndtyp; Must be 0 or 1");
        return 0;
    }
    if (psi <= 0)
        return LEVEL(p, hs, hr, D, type); // no valley: the faces make a plane or a crest
    // phi and chi split psi between the two ends. dr is the reflection point on a plane and dv the
    // valley bottom, and the two are compared below.
    const double phi = std::atan2((D - D1) * std::tan(psi), D);
    const double chi = psi - phi;
    const double dr = D * hs / (hs + hr);
    const double dv = D * std::tan(chi) / (std::tan(chi) + std::tan(phi));
    if (dr == 0 || D - dr == 0 || D == 0)
        ERRMSG(p, kComputeError, 0, "Divide by zero in UPVAL.");
    if (type == 0) {
        const double r1 = dv / dr, r2 = (D - dv) / (D - dr);
        // l1 extends the receiver's face under the source and l2 the source's face under the
        // receiver, so the opposite end gains height over the extended plane.
        auto l1 = [&] {
            return LEVEL(p, D * std::sin(chi) + hs * std::cos(psi), hr,
                         D * std::cos(chi) - hs * std::sin(psi), type);
        };
        auto l2 = [&] {
            return LEVEL(p, hs, D * std::sin(phi) + hr * std::cos(psi),
                         D * std::cos(phi) - hr * std::sin(psi), type);
        };
        const double deg = model::Degrees(psi);
        const double x = deg <= 1 ? 0.0 : deg < 2 ? 3 * deg - 3 : 3.0;
        const double third = 0.33333334;
        if (r1 <= third)
            return l1();
        if (r2 <= third)
            return l2();
        // The weight reaches 0.5 at r1 = 1, where r2 is also 1, so both blends meet. At 1.5
        // degrees x is 1.5, and r1 = 0.8 gives w = 0.2048 and adds 1.05 dB. For ordinary numbers
        // r1 or r2 is at most 1, so soft ground returns within this block.
        if (r1 <= 1) {
            const double w = 0.5 * std::pow(r1, 4);
            return (1 - w) * l1() + w * l2() + x * (1.5 * r1 - 0.5);
        }
        if (r2 <= 1) {
            const double w = 0.5 * std::pow(r2, 4);
            return (1 - w) * l2() + w * l1() + x * (1.5 * r2 - 0.5);
        }
    }
    // The critical angle shrinks with distance: 2.01 degrees at 1000 m, and below zero past
    // roughly 4,010 m, where the full e3 applies. At 1000 m with dv / dr = 0.5, e3 is about 2.52
    // dB.
    const double psiC = model::Radians(12 - 3.33 * std::log10(D));
    const double e3 = dr >= dv ? 3 * std::pow(dv / dr, 250 / D) : 3 * std::pow((D - dv) / (D - dr), 250 / D);
    return LEVEL(p, hs, hr, D, type) + (psi < psiC ? e3 * psi / psiC : e3);
}

// Weighted mean of the soft and hard values over samples 1 to m. Distances must ascend, and hs +
// hr must not be zero.
double VARYSURF(TESSAM_Program &p, const double *d, const int *hard, int m, double hs, double hr, double soft,
                double hardValue) {
    const double dtot = d[m];
    const double dr = hs * dtot / (hs + hr);
    // Length left out near an end. Both soft formulas give 30 m at h = 3, so they join there; the
    // 0.7 caps keep the stretches short of the reflection point.
    auto sideLength = [](double h, bool isHard) {
        if (isHard)
            return 30 * h;
        return h > 3 ? (20 * h / 3 - 10) * h : 10 * h;
    };
    const double ds = std::min(sideLength(hs, hard[1] != 0), 0.7 * dr);
    const double dR = std::min(sideLength(hr, hard[m] != 0), 0.7 * (dtot - dr));
    double num = 0, den = 0;
    for (int i = 1; i <= m; ++i) {
        if (d[i] < ds)
            continue;
        if (d[i] > dtot - dR)
            break;
        // Opposite heights balance the two sides: with hs = 30, hr = 10 and dtot = 400, dr is 300,
        // and 300 * 10 equals 100 * 30. Hard samples count half.
        double w = d[i] < dr ? hr : hs;
        if (hard[i])
            w *= 0.5;
        num += w * (hard[i] ? hardValue : soft);
        den += w;
    }
    if (den == 0) {
        ERRMSG(p, kComputeError, 0, "Divide by zero via denom variable in VARYSURF.");
        return 0;
    }
    return num / den;
}

// Product of two angles in square degrees, the factor being (180 / pi) squared. Absolute
// differences let RIDGE call it from either end, with x rising or falling.
double SLOPEANG(double x1, double z1, double x2, double z2, double x3, double z3, double h) {
    const double lp = std::hypot(x3 - x1, z3 - z1);
    const double phi1 = std::atan2(std::fabs(z3 - z1), std::fabs(x3 - x1));
    const double phi2 = std::atan2(std::fabs(z2 - z1), std::fabs(x2 - x1));
    const double alpha = std::fabs(phi1 - phi2);
    return std::atan2(h, lp * std::cos(alpha)) * std::atan2(lp * std::sin(alpha), lp * std::cos(alpha)) *
           3282.8064;
}

// Points 0 and 4 are the ends, 2 the crest, 1 and 3 the low points beside it, in metres. The span
// must be positive, which onecut ensures by treating cuts under 10 ft as flat.
double RIDGE(TESSAM_Program &p, const double *x, const double *z, double hs, double hr, int type) {
    const double zs = z[0] + hs, zr = z[4] + hr;
    const double L = std::hypot(x[4] - x[0], z[4] - z[0]);
    const double gamma = std::atan2(z[4] - z[0], x[4] - x[0]);
    const double span = x[4] - x[0];
    const double c1 = z[0] + (x[1] - x[0]) * (z[4] - z[0]) / span,
                 c3 = z[0] + (x[3] - x[0]) * (z[4] - z[0]) / span;
    double delta =
        std::hypot(x[2] - x[0], z[2] - zs) + std::hypot(x[4] - x[2], zr - z[2]) - std::hypot(span, zr - zs);
    // Rounding can push the detour slightly below zero when the crest lies on the sight line.
    delta = std::max(0.0, delta);
    if (delta < 1e-30)
        delta = 0;
    const bool blocked = zs + (x[2] - x[0]) / span * (zr - zs) < z[2];
    // Both forms give -6 dB at zero detour. A detour of 0.15 m gives -14 when blocked; 0.0225 m
    // gives -1 when clear.
    const double aBar = blocked ? -6 - 8 * std::log10(1 + 60 * delta) : -6 + 5 * std::log10(1 + 400 * delta);
    if (type == 1) {
        const double a = std::min(aBar, 0.0);
        const double gh = LEVEL(p, hs, hr, L, 1);
        // Fades the plane's hard-ground value to 3 dB as a goes from -10 to -20. With gh = 1 and a
        // = -14, e is 1.8 and the result -12.2.
        const double e = a >= -10 ? gh : a <= -20 ? 3.0 : (gh - 3) * (a / 10 + 2) + 3;
        return e + a;
    }
    double aGb = 0;
    if (blocked) {
        bool any = false;
        double v = 1e30;
        if (x[1] > x[0]) {
            v = std::min(v, SLOPEANG(x[0], z[0], x[1], z[1], x[2], z[2], hs));
            any = true;
        }
        if (x[4] > x[3]) {
            v = std::min(v, SLOPEANG(x[4], z[4], x[3], z[3], x[2], z[2], hr));
            any = true;
        }
        // The two forms join at v = 0.02842, where the logarithm is about 2 and gives -10.
        if (any)
            aGb = v <= 0.02842 ? -10 : -5 * std::log10(1 + 0.08 / (v * v));
    }
    const double toDeg = 180 / 3.1415927;
    const double thA = std::atan2(x[2] - x[0], z[2] - zs) * toDeg,
                 thB = std::atan2(x[2] - x[1], z[2] - z[1]) * toDeg;
    const double thC = std::atan2(x[4] - x[2], z[2] - zr) * toDeg,
                 thD = std::atan2(x[3] - x[2], z[2] - z[3]) * toDeg;
    const double w = std::min(std::fabs(thA) - std::fabs(thB), std::fabs(thC) - std::fabs(thD));
    // Runs from -9 at w = 0 up to about 0 at w = 5.96. The second test keeps the logarithm's
    // argument positive.
    double gw = w < 5.96 && 1 + 0.4 * w > 0 ? 17 * std::log10(1 + 0.4 * w) - 9 : 0.0;
    // With a clear sight line aBar lies at -6 or above, so the wedge term fades out as it rises to
    // 0.
    if (!blocked)
        gw = aBar < 0 ? gw * aBar / -6 : 0.0;
    const double total = std::min(aGb, gw) + aBar;
    double gs;
    const bool below1 = z[1] < c1, below3 = z[3] < c3;
    // Collapsed sides must be caught here, because the next branch divides by x[1] - x[0] and x[4]
    // - x[3].
    if ((!below1 && !below3) || x[1] == x[0] || x[3] == x[4]) {
        gs = LEVEL(p, hs, hr, L, type);
    } else if (below1 && below3) {
        const double beta1 = std::atan2(z[1] - z[0], x[1] - x[0]);
        const double lc = L * std::cos(gamma - beta1);
        const double psi = 1.5707964 - beta1 - std::atan2(x[4] - x[3], z[4] - z[3]);
        const double s1 = (z[1] - z[0]) / (x[1] - x[0]), b1 = z[0] - x[0] * s1;
        const double s2 = (z[4] - z[3]) / (x[4] - x[3]), b2 = z[3] - x[3] * s2;
        // Extends the two outer faces to where they cross; parallel faces have no crossing, so the
        // crest's x is used.
        const double xv = s1 != s2 ? -(b1 - b2) / (s1 - s2) : x[2];
        const double zv = b1 + s1 * xv;
        const double d2 = std::hypot(x[4] - xv, z[4] - zv);
        gs = UPVAL(p, hs, hr, d2 < lc ? lc : L, d2, psi, type);
    } else {
        // ls is the reflection point and lp the crest, both measured along the line between the
        // ends; their order picks the branch.
        const double ls = L * hs / (hs + hr);
        const double lp =
            std::hypot(x[2] - x[0], z[2] - z[0]) * std::cos(std::atan2(z[2] - z[0], x[2] - x[0]) - gamma);
        if (ls == lp) {
            gs = LEVEL(p, hs, hr, L, type);
        } else if (ls > lp) {
            const double beta1 = std::atan2(z[1] - z[0], x[1] - x[0]);
            const double sx = x[0] - hs * std::sin(beta1), sz = z[0] + hs * std::cos(beta1);
            const double r = std::hypot(sx - x[4], sz - z[4]);
            const double eps = std::atan2(sz - z[4], x[4] - sx), beta3 = std::atan2(z[4] - z[3], x[4] - x[3]);
            // The added height fades to nothing as ls nears lp: with lp = 300 and ls = 400 a
            // quarter of it is applied. The max keeps hs2 from falling below hs.
            const double hs2 = hs + std::max(0.0, r * std::sin(eps + beta3) - hs) * (1 - lp / ls);
            gs = LEVEL(p, hs2, hr, r * std::cos(eps + beta3), type);
        } else {
            const double beta3 = std::atan2(z[3] - z[4], x[3] - x[4]);
            const double rx = x[4] - hr * std::sin(beta3), rz = z[4] + hr * std::cos(beta3);
            const double r = std::hypot(rx - x[0], rz - z[0]);
            const double eps = std::atan2(rz - z[0], x[0] - rx), beta1 = std::atan2(z[0] - z[1], x[0] - x[1]);
            const double hr2 = hr + std::max(0.0, r * std::sin(eps + beta1) - hr) * (1 - (L - lp) / (L - ls));
            gs = LEVEL(p, hs, hr2, r * std::cos(eps + beta1), type);
        }
    }
    return std::min(gs, total);
}

double CUTPROF(TESSAM_Program &p, double xs, double ys, double hs, double xr, double yr, double hr) {
    Cut cut;
    if (!sampleBoth(p, xs, ys, xr, yr, cut)) {
        // Elevation must be read before impedance, since a bad sample takes the last good value
        // from an earlier lookup. The second pass yields the same distances, so they are
        // discarded.
        sampleCut(p, p.elevationGrid(), xs, ys, xr, yr, cut.d, cut.z);
        double dummy[kSamples + 1];
        sampleCut(p, p.impedanceGrid(), xs, ys, xr, yr, dummy, cut.flow);
    }
    for (int i = 1; i <= kSamples; ++i)
        cut.hard[i] = cut.flow[i] >= 1000.0 ? 1 : 0;
    return onecut(p, xs, ys, xr, yr, cut, hs, hr);
}

// A z2 or z3 below -998 marks an absent position, and the third is considered only if the second
// is present. The best dB value becomes a ratio: -10 dB gives 0.1.
double TERFAC(TESSAM_Program &p, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
              double y3, double z3, double xr, double yr, double zr) {
    auto above = [&](double x, double y, double z) {
        // Heights above ground are held to at least 5 ft, which also keeps hs + hr above zero for
        // the divisions in UPVAL, VARYSURF and RIDGE.
        return std::max(5.0, z - GROUND(p, p.elevationGrid(), static_cast<float>(x), static_cast<float>(y)));
    };
    const double hr = above(xr, yr, zr);
    double best = CUTPROF(p, x1, y1, above(x1, y1, z1), xr, yr, hr);
    if (z2 >= -998.0) {
        best = std::max(best, CUTPROF(p, x2, y2, above(x2, y2, z2), xr, yr, hr));
        if (z3 >= -998.0)
            best = std::max(best, CUTPROF(p, x3, y3, above(x3, y3, z3), xr, yr, hr));
    }
    return std::pow(10.0, best / 10.0);
}

} // namespace tessam
