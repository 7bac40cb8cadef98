#include "RIV_LevelTables.h"

#include <ModelCommon_Angles.h>
#include <algorithm>
#include <cmath>

namespace rivvel {

namespace {

// The 25 standard distances 10^((k + 19) / 10) ft (rows k = 1..25) and, for rows 1..24, the
// logarithm of each distance's ratio to the next, computed once as they were for every receiver.
struct StandardRows {
    std::array<double, 27> distance{};
    std::array<double, 25> logRatio{};
};

const StandardRows &Rows() {
    static const StandardRows rows = [] {
        StandardRows s;
        for (int k = 1; k <= 25; ++k)
            s.distance[static_cast<size_t>(k)] = std::pow(10.0, (k + 19) / 10.0);
        for (int n = 1; n <= 24; ++n)
            s.logRatio[static_cast<size_t>(n)] =
                std::log10(s.distance[static_cast<size_t>(n)] / s.distance[static_cast<size_t>(n + 1)]);
        return s;
    }();
    return rows;
}

// Where a slant distance r falls among the standard distances: row n (1..24) of the pair that
// brackets it, and the logarithms the interpolation takes. Every table of a dataset is interpolated
// at the same place for one r, so one place serves them all.
struct Place {
    int n;
    double logRatio; // log10(d1 / d2) of the bracketing distances
    double logRel;   // log10(r / d1)
};

Place PlaceOf(double r) {
    const StandardRows &rows = Rows();
    double lr = std::log10(r);
    double f = 10.0 * lr - 19.0;
    int n;
    if (!(f < 24.0))
        n = 24;
    else if (f < 2.0)
        n = 1;
    else
        n = static_cast<int>(f);
    const double d1 = rows.distance[static_cast<size_t>(n)];
    return {n, rows.logRatio[static_cast<size_t>(n)], std::log10(r / d1)};
}

// Log-linear interpolation (and extrapolation) in a 25-row table between rows n and n+1.
double Interp(const std::array<double, 25> &t, const Place &at) {
    double a = t[at.n - 1], b = t[at.n];
    return a + (a - b) / at.logRatio * at.logRel;
}

// Slant distances at or below zero (an aircraft on the ground right at the receiver) are taken as a
// micro-foot so that the extrapolated level stays finite.
double Positive(double r) {
    return r > 1.0e-6 ? r : 1.0e-6;
}

// Attenuated level La at horizontal distance x below altitude h.
double AttenuatedLevel(const NoiseDataset &ds, double h, double x, double V, int mode) {
    double r = std::sqrt(x * x + h * h);
    double L, A;
    SLANTLEV(ds, r, L, V, mode);
    LATERALATT(h, r, ds, A, mode);
    return L - A;
}

} // namespace

double SpeedAdjustment(double V) {
    return 10.0 * std::log10(160.0 / V);
}

namespace {

// LATERALATT's attenuation from the two interpolated levels.
double Attenuation(double h, double r, double La, double Lg) {
    double beta = r < h ? 90.0 : std::asin(std::clamp(h / r, -1.0, 1.0)) * model::kDegreesPerRadian7;
    double W;
    if (beta < 2.0)
        W = 1.0;
    else if (beta < 45.0)
        W = 2.093 / beta - 0.04651;
    else
        W = 0.0;
    return La - 10.0 * std::log10(W * std::pow(10.0, Lg / 10.0) + (1.0 - W) * std::pow(10.0, La / 10.0));
}

} // namespace

void SLANTLEV(const NoiseDataset &ds, double r, double &level, double V, int mode) {
    const Place at = PlaceOf(Positive(r));
    if (mode == ModeExposure)
        level = Interp(ds.selAG, at) + SpeedAdjustment(V);
    else
        level = Interp(ds.almAG, at);
}

void LATERALATT(double h, double r, const NoiseDataset &ds, double &att, int mode) {
    r = Positive(r);
    const Place at = PlaceOf(r);
    if (mode == ModeExposure)
        att = Attenuation(h, r, Interp(ds.selAG, at), Interp(ds.selGG, at));
    else
        att = Attenuation(h, r, Interp(ds.almAG, at), Interp(ds.almGG, at));
}

void ExposureAndAttenuation(const NoiseDataset &ds, double h, double r, double speedAdjustment, double &level,
                            double &att) {
    r = Positive(r);
    const Place at = PlaceOf(r);
    const double La = Interp(ds.selAG, at);
    level = La + speedAdjustment;
    att = Attenuation(h, r, La, Interp(ds.selGG, at));
}

void ONSETADJ(double V, double h, double x, double L, double &adj) {
    double OR = std::exp(0.0045 * V - 1.16677 - 0.001848 * h - 0.00058 * x + 0.028842 * L) + 3.671596;
    if (OR < 15.0)
        adj = 0.0;
    else if (OR > 150.0)
        adj = 11.0;
    else
        adj = 11.0 * std::log10(OR) - 12.9;
}

void DISTTHRESH(const NoiseDataset &ds, double h, double &dist, double T, double V, int mode) {
    double L0 = AttenuatedLevel(ds, h, 0.0, V, mode);
    if (T > L0) {
        dist = -1.0;
        return;
    }
    // A level curve that never falls to the threshold would double and bisect for ever: both loops
    // are bounded (60 doublings reach 2.9e22 ft; 200 halvings reach below any representable width).
    double x = 25000.0;
    for (int k = 0; k < 60 && AttenuatedLevel(ds, h, x, V, mode) > T; ++k)
        x *= 2.0;
    double lo = 0.0, hi = x, m = 0.5 * (lo + hi);
    for (int k = 0; k < 200; ++k) {
        m = 0.5 * (lo + hi);
        double L = AttenuatedLevel(ds, h, m, V, mode);
        if (std::fabs(L - T) <= 0.1)
            break;
        if (L > T)
            lo = m;
        else
            hi = m;
    }
    dist = m;
}

void LEVTABLE(const NoiseDataset &ds, double h, double standoff, Table201 &R, Table201 &X, double &E,
              double V, const Options &opt) {
    int mode = opt.lmax ? ModeMaximum : ModeExposure;
    Table201 LV, EV, FR;
    E = 0.0;
    for (int i = 0; i < LevTableSize; ++i)
        X[i] = -50000.0 + 500.0 * i;
    for (int k = 1; k <= LevTableSize; ++k) {
        double D = 500.0 * (k - 1);
        double r = std::sqrt(D * D + h * h);
        double L, A;
        SLANTLEV(ds, r, L, V, mode);
        LATERALATT(h, r, ds, A, mode);
        L -= A;
        if (opt.onsetRate) {
            double L1, A1, adj;
            SLANTLEV(ds, r, L1, V, ModeExposure);
            LATERALATT(h, r, ds, A1, ModeExposure);
            ONSETADJ(V, h, D, L1 - A1, adj);
            L += adj;
        }
        LV[k - 1] = L < 0.0 ? -999.9 : L;
        EV[k - 1] = std::pow(10.0, LV[k - 1] / 10.0);
        if (mode == ModeMaximum)
            E = std::max(E, LV[k - 1]);
        else if (k > 1)
            E += 250.0 * (EV[k - 1] + EV[k - 2]);
        FR[k - 1] = D < standoff ? D / standoff : 1.0;
    }
    E = mode == ModeMaximum ? std::pow(10.0, E / 10.0) : 2.0 * E;
    // Flight lines every 500 ft from the edge inward, tapered by FR over the standoff; the receiver at
    // offset X(i) is |i + j - 100| table steps from line j.
    Table201 S;
    double smax = 0.0;
    for (int i = 0; i < LevTableSize; ++i) {
        double s = 0.0;
        for (int j = 0; j < LevTableSize; ++j) {
            int q = std::min(std::abs(i + j - 100) + 1, LevTableSize);
            s += EV[q - 1] * FR[j];
        }
        S[i] = s;
        smax = std::max(smax, s);
    }
    for (int i = 0; i < LevTableSize; ++i)
        R[i] = smax > 0.0 ? S[i] / smax : 0.0;
}

double RELLEV(double x, const Table201 &R) {
    double a = x + 50000.0;
    if (a <= 0.0)
        return 1.0;
    if (a > 100000.0)
        return 1.0e-34;
    int m = std::min(static_cast<int>(a / 500.0), 200);
    int m2 = std::min(m + 1, 200);
    double v = R[m] + (R[m2] - R[m]) * (a - 500.0 * m) / 500.0;
    return std::max(v, 1.0e-34);
}

void BILIN(double x, double y, double x1, double x2, double y1, double y2, double z11, double z12, double z21,
           double z22, double &result) {
    double t = (x - x1) / (x2 - x1);
    double u = (y - y1) / (y2 - y1);
    double a = z11 + (z21 - z11) * t;
    double b = z12 + (z22 - z12) * t;
    result = a + u * (b - a);
}

} // namespace rivvel
