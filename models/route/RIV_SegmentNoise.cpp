/*
 * Computes the noise one straight track segment lays on the receivers around it. Each segment
 * routine first sets E, the energy on the centreline, and stops there when no grid is wanted or
 * the leg has no length. Otherwise it builds a rectangle with SEGBOX and lets ForEachReceiver find
 * the closest approach and update one cell per receiver. Grid cells hold decibels, while sums and
 * weights work on energies, 10 to the power L / 10. SELTRK adds energies into a cell unless Lmax
 * is asked for; the other three keep the larger level. Rows may run on several threads, so a
 * callback writes only its own cell.
 */
#include "RIV_SegmentNoise.h"

#include <algorithm>
#include <cmath>

#include "RIV_Io.h"
#include "RIV_LevelTables.h"

namespace rivvel {

namespace {

// Used for the centreline energy, one lookup per segment. The receiver loops call
// ExposureAndAttenuation instead, with the speed adjustment worked out once beforehand.
double ExposureAt(const SegmentContext &sc, double r) {
    double L;
    SLANTLEV(sc.ds, r, L, sc.mission.airspeed, ModeExposure);
    return L;
}

double MaximumAt(const SegmentContext &sc, double r) {
    double L;
    SLANTLEV(sc.ds, r, L, sc.mission.airspeed, ModeMaximum);
    return L;
}

double Lateral(const SegmentContext &sc, double h, double r, int mode) {
    double A;
    LATERALATT(h, r, sc.ds, A, mode);
    return A;
}

// i and j count from 1 and are not checked here; SEGBOX keeps them inside the grid. With nx = 10,
// cell (3, 2) is index 12. The cast comes first so that the product is formed in std::size_t and
// not in int.
float &Cell(std::vector<float> &grid, const ReceiverGrid &rg, int i, int j) {
    return grid[static_cast<std::size_t>(j - 1) * rg.nx + (i - 1)];
}

// Levels are compared, not added, so the order in which segments are processed does not change the
// result. A NaN level fails the test and leaves the cell alone.
void KeepLarger(float &cell, double level) {
    if (level > cell)
        cell = static_cast<float>(level);
}

// Where a receiver meets a segment whose values change along it: beyond an end, the nearer end (3-D
// distance, ties to the end point) supplies distance, height and values; beside the segment, the
// horizontal distance from the foot point and values interpolated at it.
struct Along {
    // When outside is set, t is ignored and first selects the end. Otherwise t runs from 0 at the
    // first end to 1 at the second: heights 1000 and 2000 with t = 0.25 give 1250.
    double D, h;
    bool outside, first;
    double t;
    double Pick(double v1, double v2) const { return outside ? (first ? v1 : v2) : v1 + t * (v2 - v1); }
};

// The height is filled in last because Pick reads outside, first and t.
Along AlongSegment(const Approach &a, double h1, double h2) {
    Along al;
    al.outside = a.outside;
    al.first = a.d1 < a.d2;
    al.t = a.t;
    al.D = a.outside ? (al.first ? a.d1 : a.d2) : a.horizontal;
    al.h = al.Pick(h1, h2);
    return al;
}

} // namespace

// Returns 0 dB when the option is off, so callers can add it unconditionally. L is the level
// before lateral attenuation is subtracted.
double TrackOnset(const SegmentContext &sc, const Options &opt, double h, double y, double L) {
    if (!opt.onsetRate)
        return 0.0;
    double adj;
    ONSETADJ(sc.mission.airspeed, h, y, L, adj);
    return adj;
}

// Treats the segment as a finite piece of a long straight flight: the level at the closest
// approach is scaled by the fraction F that the segment contributes. w multiplies energy, so a
// weight of 10 raises a level by 10 dB.
void SELTRK(const SegmentContext &sc, double x1, double y1, double h1, double x2, double y2, double h2,
            const Options &opt, std::vector<float> &grid, double &E, double w) {
    double L0 = ExposureAt(sc, h1);
    E = w * std::pow(10.0, (L0 + TrackOnset(sc, opt, h1, 0.0, L0)) / 10.0);
    if (opt.noGrid || LegHasNoLength(x1, y1, x2, y2))
        return;
    SegmentBox box;
    SEGBOX(x1, y1, x2, y2, 20000.0, sc.rg, box);
    double theta = std::atan2(y2 - y1, x2 - x1);
    if (theta < 0.0)
        theta += 2.0 * TrackPi;
    // Unit vector of the flight direction, used below to tell on which side of each end the foot
    // point lies.
    double ct = std::cos(theta), st = std::sin(theta);
    double L3 = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (h2 - h1) * (h2 - h1));
    // Checked where the first receiver would be computed, before any receiver is.
    if ((h1 == 0.0 || h2 == 0.0) && AnyReceiver(sc.rg, box)) {
        Log("***  ERROR IN SUBROUTINE LINESEG  ***");
        Log("Track may not touch the ground.");
        Log("Check input file.");
        StopRun("Process Stopped.");
    }
    const double speed = SpeedAdjustment(sc.mission.airspeed);
    ForEachReceiver(sc.rg, box, [&](int i, int j, double xr, double yr) {
        Approach a;
        double D = 0.0, h = 0.0, c1s = 0.0, c2s = 0.0;
        // A receiver on the line of the segment beyond an end is moved off that line, a foot at a time
        // towards the start; the bound only guards against a receiver that never leaves it.
        for (int guard = 0; guard < 1000000; ++guard) {
            // Repeated for each shifted position. xr and yr are the callback's own copies, so the
            // shift does not change which cell is written.
            ClosestApproach(x1, y1, h1, x2, y2, h2, L3, xr, yr, a);
            if (a.outside) {
                bool first = a.d1 <= a.d2;
                D = first ? a.d1 : a.d2;
                h = first ? h1 : h2;
            } else {
                D = std::sqrt(a.horizontal * a.horizontal + a.ch * a.ch);
                h = a.ch;
            }
            double pa = -((a.cx - x1) * ct + (a.cy - y1) * st);
            double pb = (x2 - a.cx) * ct + (y2 - a.cy) * st;
            // The sign records the side: with the foot point between the ends c1s is negative and
            // c2s positive; beyond an end both have the same sign and partly cancel in F.
            c1s = pa >= 0.0 ? std::fabs(a.c1) : -std::fabs(a.c1);
            c2s = pb >= 0.0 ? std::fabs(a.c2) : -std::fabs(a.c2);
            if (!(c1s == c2s && a.d1 != a.d2))
                break;
            xr += xr <= x1 ? 1.0 : -1.0;
            yr += yr <= y1 ? 1.0 : -1.0;
        }
        // Beside the middle of a very long segment the signed cosines approach -1 and 1, so F
        // approaches 1. With both ends seen at 45 degrees F is about 0.71. Equal cosines would
        // give 0, hence the shift off the line above.
        double F = 0.5 * (c2s - c1s);
        double L, A;
        ExposureAndAttenuation(sc.ds, h, D, speed, L, A);
        // Recovers the horizontal offset from slant distance and height; the lower bound of 0
        // catches rounding when the two are nearly equal.
        double y = std::sqrt(std::max(0.0, D * D - h * h));
        double Er = std::fabs(F) * w * std::pow(10.0, (L - A + TrackOnset(sc, opt, h, y, L)) / 10.0);
        float &v = Cell(grid, sc.rg, i, j);
        // Energies of successive segments add up, so 60 dB onto a cell at 60 dB gives 63.0.
        // Contributions of 0 dB or less are dropped. With Lmax a cell is replaced only by a larger
        // value.
        if (!opt.lmax) {
            if (Er > 1.0)
                v = static_cast<float>(10.0 * std::log10(std::pow(10.0, v / 10.0) + Er));
        } else if (Er > std::pow(10.0, v / 10.0)) {
            v = static_cast<float>(10.0 * std::log10(std::max(Er, 1.0)));
        }
    });
}

// Fills P with energy against lateral offset in 500-ft steps. T is first built for flights exactly
// on the track, then averaged over the normal spread of flights across it.
void LATPROFILE(const SegmentContext &sc, double h, double sigma, double w, Profile201 &P,
                const Options &opt) {
    Profile201 T;
    const double speed = SpeedAdjustment(sc.mission.airspeed);
    for (int k = 1; k <= 201; ++k) {
        double y = 500.0 * (k - 1);
        double s = std::sqrt(y * y + h * h);
        double L, A;
        ExposureAndAttenuation(sc.ds, h, s, speed, L, A);
        T[k - 1] = w * std::pow(10.0, (L - A + TrackOnset(sc, opt, h, y, L)) / 10.0);
    }
    double sg = std::max(sigma, 100.0);
    int B = DispersionBins(sg, true);
    int half = (B - 1) / 2;
    std::vector<double> p(static_cast<std::size_t>(B));
    // Share of flights in each 500-ft bin; bin 1 covers offsets 251 to 750.
    for (int n = -half; n <= half; ++n)
        p[n + half] = GAUSSFRAC(500.0 * n - 249.0, 500.0 * n + 250.0, sg);
    for (int m = 0; m <= 200; ++m) {
        // Entries further out are not written, so the caller must pass P already zeroed. For sigma
        // 1000 the last one written is m = 26, at 13000 ft.
        if (500.0 * m > 3.0 * sigma + 10000.0)
            continue;
        double sum = 0.0;
        for (int n = -half; n <= half; ++n) {
            // The receiver is m bins from the track and the flights n, so their separation is the
            // difference in either direction: m = 3 and n = 5 read T at 1000 ft. Separations past
            // the table add nothing.
            int q = std::abs(m - n) + 1;
            if (q <= 201)
                sum += p[n + half] * T[q - 1];
        }
        P[m] = sum > 0.0 ? sum : 0.0;
    }
}

// Serves level segments whose spread is the same at both ends, so one profile per side covers
// every receiver. The centreline energy comes from the left profile.
void DISPTRK(const SegmentContext &sc, double x1, double y1, double x2, double y2, double h, double sigmaL,
             double sigmaR, const Options &opt, std::vector<float> &grid, double &E, double w) {
    Profile201 PL{}, PR{};
    LATPROFILE(sc, h, sigmaL, w, PL, opt);
    LATPROFILE(sc, h, sigmaR, w, PR, opt);
    E = PL[0];
    if (opt.noGrid || LegHasNoLength(x1, y1, x2, y2))
        return;
    SegmentBox box;
    SEGBOX(x1, y1, x2, y2, 3.0 * std::max(sigmaL, sigmaR) + 30000.0, sc.rg, box);
    double L3 = std::hypot(x2 - x1, y2 - y1);
    ForEachReceiver(sc.rg, box, [&](int i, int j, double xr, double yr) {
        Approach a;
        ClosestApproach(x1, y1, h, x2, y2, h, L3, xr, yr, a);
        double D = a.outside ? std::min(a.d1, a.d2) : a.horizontal;
        int k;
        double u;
        // Receivers past the end of the profile keep the level they have.
        if (!ProfileIndex(D, k, u))
            return;
        const Profile201 &PS = a.rightSide ? PR : PL;
        const Profile201 &PO = a.rightSide ? PL : PR;
        double sS = a.rightSide ? sigmaR : sigmaL;
        double vs = std::max(PROFINTERP(PS, 201, k, u), 1.0);
        double Er;
        // Both sides count equally at the centreline, and the far side fades out at three sigma.
        // With sigma 1000 and D = 1500 the weights are 0.75 and 0.25. A sigma of 0 always takes
        // this branch, which avoids dividing by zero below.
        if (D >= 3.0 * sS) {
            Er = vs;
        } else {
            double vo = std::max(PROFINTERP(PO, 201, k, u), 1.0);
            Er = ((3.0 * sS + D) * vs + (3.0 * sS - D) * vo) / (6.0 * sS);
        }
        KeepLarger(Cell(grid, sc.rg, i, j), 10.0 * std::log10(Er));
    });
}

// Height and spread change along the segment, so no shared profile fits and the dispersion sum is
// redone for each receiver. Only the first end's left profile is built, for E.
void VARTRK(const SegmentContext &sc, double x1, double y1, double h1, double x2, double y2, double h2,
            double sL1, double sR1, double sL2, double sR2, const Options &opt, std::vector<float> &grid,
            double &E, double w) {
    Profile201 PL1{};
    LATPROFILE(sc, h1, sL1, w, PL1, opt);
    E = PL1[0];
    if (opt.noGrid || LegHasNoLength(x1, y1, x2, y2))
        return;
    double smax = std::max({sL1, sR1, sL2, sR2});
    SegmentBox box;
    SEGBOX(x1, y1, x2, y2, 3.0 * smax + 30000.0, sc.rg, box);
    // Sized from the largest of the four sigmas and without the 201 limit, so one bin range serves
    // the whole segment.
    int B = DispersionBins(smax, false);
    int half = (B - 1) / 2;
    double L3 = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (h2 - h1) * (h2 - h1));
    const double speed = SpeedAdjustment(sc.mission.airspeed);
    // Blend of the receiver's side and the other side near the centreline, as the profiles do.
    auto blend = [](double D, double sS, double sO) {
        return sS > 0.0 ? ((3.0 * sS + D) * sS + (3.0 * sS - D) * sO) / (6.0 * sS) : sS;
    };
    ForEachReceiver(sc.rg, box, [&](int i, int j, double xr, double yr) {
        Approach a;
        ClosestApproach(x1, y1, h1, x2, y2, h2, L3, xr, yr, a);
        double sS1 = a.rightSide ? sR1 : sL1, sO1 = a.rightSide ? sL1 : sR1;
        double sS2 = a.rightSide ? sR2 : sL2, sO2 = a.rightSide ? sL2 : sR2;
        Along al = AlongSegment(a, h1, h2);
        double D = al.D, h = al.h;
        double s1 = sS1, s2 = sS2;
        if (!al.outside && D < 3.0 * std::max(sS1, sS2)) {
            s1 = blend(D, sS1, sO1);
            s2 = blend(D, sS2, sO2);
        }
        double sigma = al.Pick(s1, s2);
        double sg = std::max(100.0, sigma);
        double sum = 0.0;
        for (int n = -half; n <= half; ++n) {
            double p = GAUSSFRAC(500.0 * n - 249.0, 500.0 * n + 250.0, sg);
            // GAUSSFRAC returns exactly 0 for a bin wholly past three sigma, so the level lookup
            // can be skipped. At sigma 100 only bins -1, 0 and 1 remain.
            if (p == 0.0)
                continue;
            double off = D - 500.0 * n;
            double s = std::sqrt(off * off + h * h);
            double L, A;
            ExposureAndAttenuation(sc.ds, h, s, speed, L, A);
            sum += p * std::pow(10.0, (L - A + TrackOnset(sc, opt, h, std::fabs(off), L)) / 10.0);
        }
        // The lower bound of 1 keeps the logarithm at 0 dB or more.
        double Er = std::max(1.0, w * sum);
        KeepLarger(Cell(grid, sc.rg, i, j), 10.0 * std::log10(Er));
    });
}

// The side values are half-widths of the route, not sigmas. No weight or onset adjustment enters,
// because a maximum does not grow with the number of flights.
void LmaxTRK(const SegmentContext &sc, double x1, double y1, double h1, double x2, double y2, double h2,
             double L1, double R1, double L2, double R2, const Options &opt, std::vector<float> &grid,
             double &E) {
    E = std::pow(10.0, MaximumAt(sc, h1) / 10.0);
    if (opt.noGrid || LegHasNoLength(x1, y1, x2, y2))
        return;
    SegmentBox box;
    SEGBOX(x1, y1, x2, y2, std::max({L1, R1, L2, R2}) + 30000.0, sc.rg, box);
    double L3 = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (h2 - h1) * (h2 - h1));
    ForEachReceiver(sc.rg, box, [&](int i, int j, double xr, double yr) {
        Approach a;
        ClosestApproach(x1, y1, h1, x2, y2, h2, L3, xr, yr, a);
        double w1 = a.rightSide ? R1 : L1, w2 = a.rightSide ? R2 : L2;
        Along al = AlongSegment(a, h1, h2);
        double D = al.D, h = al.h, wd = al.Pick(w1, w2);
        double level;
        // Inside the width an aircraft may pass directly overhead, so the height alone is the
        // distance. Outside, distance counts from the route's edge: h = 4000, D = 5000 and wd =
        // 2000 give s = 5000.
        if (D <= wd) {
            level = MaximumAt(sc, h);
        } else {
            double s = std::sqrt(h * h + (D - wd) * (D - wd));
            level = MaximumAt(sc, s) - Lateral(sc, h, s, ModeMaximum);
        }
        KeepLarger(Cell(grid, sc.rg, i, j), level);
    });
}

} // namespace rivvel
