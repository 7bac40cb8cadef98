#include "RIV_LevelTables.h"

#include <ModelCommon_Angles.h>
#include <algorithm>
#include <cmath>

namespace rivvel {

namespace {

// Row n (1..24) of the pair of standard distances that brackets r, and those two distances.
void Bracket(double r, int &n, double &d1, double &d2) {
    double lr = std::log10(r);
    double f = 10.0 * lr - 19.0;
    if (!(f < 24.0))
        n = 24;
    else if (f < 2.0)
        n = 1;
    else
        n = static_cast<int>(f);
    d1 = std::pow(10.0, (n + 19) / 10.0);
    d2 = std::pow(10.0, (n + 20) / 10.0);
}

// Log-linear interpolation (and extrapolation) in a 25-row table between rows n and n+1.
double Interp(const std::array<double, 25> &t, int n, double d1, double d2, double r) {
    double a = t[n - 1], b = t[n];
    return a + (a - b) / std::log10(d1 / d2) * std::log10(r / d1);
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

void SLANTLEV(const NoiseDataset &ds, double r, double &level, double V, int mode) {
    r = Positive(r);
    int n;
    double d1, d2;
    Bracket(r, n, d1, d2);
    if (mode == ModeExposure)
        level = Interp(ds.selAG, n, d1, d2, r) + 10.0 * std::log10(160.0 / V);
    else
        level = Interp(ds.almAG, n, d1, d2, r);
}

void LATERALATT(double h, double r, const NoiseDataset &ds, double &att, int mode) {
    r = Positive(r);
    int n;
    double d1, d2;
    Bracket(r, n, d1, d2);
    double La, Lg;
    if (mode == ModeExposure) {
        La = Interp(ds.selAG, n, d1, d2, r);
        Lg = Interp(ds.selGG, n, d1, d2, r);
    } else {
        La = Interp(ds.almAG, n, d1, d2, r);
        Lg = Interp(ds.almGG, n, d1, d2, r);
    }
    double beta = r < h ? 90.0 : std::asin(std::clamp(h / r, -1.0, 1.0)) * model::kDegreesPerRadian7;
    double W;
    if (beta < 2.0)
        W = 1.0;
    else if (beta < 45.0)
        W = 2.093 / beta - 0.04651;
    else
        W = 0.0;
    att = La - 10.0 * std::log10(W * std::pow(10.0, Lg / 10.0) + (1.0 - W) * std::pow(10.0, La / 10.0));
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
