#include "RIV_AcousticAltitude.h"

#include <algorithm>
#include <cmath>

#include "RIV_Io.h"
#include "RIV_LevelTables.h"
#include "RIV_SegmentGeometry.h"

#include <RIV_TableSizes.h>

namespace rivvel {

namespace {

double StandardDistance(int k) {
    return std::pow(10.0, 2.0 + (k - 1) / 10.0);
}

double Exposure(const Run &run, const Mission &m, double r) {
    double L;
    SLANTLEV(run.datasets[m.dataset - 1], r, L, m.airspeed, ModeExposure);
    return L;
}

double Lateral(const Run &run, const Mission &m, double h, double r) {
    double A;
    LATERALATT(h, r, run.datasets[m.dataset - 1], A, ModeExposure);
    return A;
}

// Half-width above the threshold R at altitude a: the slant distance s (kept from bin to bin) is pulled
// in by 1000 ft of half-width while the attenuated level stays below R. Returns the events factor:
// twice the probability of passing within that half-width, or the half-width itself with the switch.
// Each step of the half-width search pulls the half-width in by this much (ft), at most this many
// times; the bound only matters for a cutoff distance extrapolated far beyond the tables.
constexpr double PullInStep = 1000.0;
constexpr int MostPullInSteps = 200000;

double NAWIDTH(const Run &run, const Mission &m, double a, double &s, double R, double sigmaEA,
               bool halfWidth) {
    double level = R - Lateral(run, m, a, s);
    // A half-width beyond what all the steps can pull in whose farthest pull-in still leaves the
    // level below the threshold: no step on the way reaches it (the level only falls with
    // distance), so the search ends there at once instead of after as many level evaluations.
    const double start = std::sqrt(std::max(0.0, s * s - a * a));
    const double farthest = start - PullInStep * MostPullInSteps;
    if (level < R && farthest > 0.0) {
        const double end = std::sqrt(farthest * farthest + a * a);
        if (Exposure(run, m, end) - Lateral(run, m, a, end) < R) {
            s = end;
            level = R;
        }
    }
    for (int step = 0; level < R && step < MostPullInSteps; ++step) {
        double hw = std::sqrt(std::max(0.0, s * s - a * a)) - PullInStep;
        if (hw <= 0.0)
            break;
        s = std::sqrt(hw * hw + a * a);
        level = Exposure(run, m, s) - Lateral(run, m, a, s);
    }
    double width = std::sqrt(std::max(0.0, s * s - a * a));
    return halfWidth ? width : 2.0 * GAUSSFRAC(0.0, width, sigmaEA);
}

[[noreturn]] void BandError(const Mission &m, bool gap) {
    Log("*** ERROR IN SUBROUTINE EAA ***");
    if (gap) {
        Log("Altitude distribution is not contiguous from one");
        Log("interval to the next. ie.  100 feet to 250 feet");
        Log(std::string(32, ' ') + "250 feet to 500 feet");
        Log(std::string(32, ' ') + "500 feet to 1000 feet");
    } else {
        Log("Altitude distribution does not positively");
        Log("increase from lowest to highest altitude.");
    }
    Log("Check mission >" + m.name);
    LogEmpty();
    StopRun(" Process Stopped.");
}

} // namespace

double DISTATLEVEL(const Run &run, const Mission &m, double R) {
    const NoiseDataset &ds = run.datasets[m.dataset - 1];
    double speed = 10.0 * std::log10(160.0 / m.airspeed);
    auto L = [&](int k) { return ds.selAG[k - 1] + speed; };
    int a, b;
    if (R > L(1)) {
        a = 1;
        b = 2;
    } else if (R <= L(25)) {
        a = 24;
        b = 25;
    } else {
        a = 0;
        for (int j = 1; j <= 24; ++j)
            if (L(j) >= R && R > L(j + 1)) {
                a = j;
                break;
            }
        if (a == 0)
            StopRun(" Counter j greater than 25 ");
        b = a + 1;
    }
    double Da = StandardDistance(a), Db = StandardDistance(b);
    double slope = (L(a) - L(b)) / std::log10(Da / Db);
    // A flat stretch of the table gives no distance; its nearer end stands for it.
    if (slope == 0.0)
        return Da;
    return Da * std::pow(10.0, (R - L(a)) / slope);
}

void EAA(bool halfWidthSwitch, Run &run, int mission, int &floor, int &ceiling, double &alt,
         const Options &opt, double N, double sigmaEA, double &x) {
    Mission &m = run.missions[mission - 1];
    x = 0.0;
    int nb = m.PairCount();
    for (int k = 0; k < nb; ++k) {
        m.loFt[k] = RIV_DeckLimits::BandEdgeFeet(m.loFt[k]);
        m.hiFt[k] = RIV_DeckLimits::BandEdgeFeet(m.hiFt[k]);
    }
    floor = RIV_DeckLimits::FloorFeet(floor);
    ceiling = RIV_DeckLimits::FloorFeet(ceiling);
    for (int k = 0; k < nb; ++k) {
        if (m.hiFt[k] < m.loFt[k])
            BandError(m, false);
        if (k + 1 < nb && m.hiFt[k] != m.loFt[k + 1])
            BandError(m, true);
    }
    const double R = run.cv.cutoff;
    const double F = floor, C = ceiling;
    double c = DISTATLEVEL(run, m, R);
    double sum = 0.0;
    for (int k = 0; k < nb; ++k) {
        sum += RIV_DeckLimits::ShareWithin({double(m.loFt[k]), double(m.hiFt[k]), m.util[k]}, F, C);
    }
    double lowest = nb > 0 ? m.loFt[0] : 0.0, highest = nb > 0 ? m.hiFt[nb - 1] : 0.0;
    for (int k = 0; k < nb; ++k) {
        lowest = std::min(lowest, double(m.loFt[k]));
        highest = std::max(highest, double(m.hiFt[k]));
    }
    auto boundCase = [&](double at, const char *text) {
        alt = at;
        if (opt.diagnostics)
            Log(std::string(text) + Fixed(at, 10, 0));
        double s = c;
        if (at < c)
            x += N * NAWIDTH(run, m, at, s, R, sigmaEA, halfWidthSwitch);
    };
    if (nb == 0 || highest <= F) {
        boundCase(F, "Altitude distribution is below floor EAA =");
        return;
    }
    if (C <= lowest) {
        boundCase(C, "Altitude distribution is above ceiling EAA =");
        return;
    }
    if (sum <= 0.0) {
        alt = F;
        if (opt.diagnostics) {
            Log("*** WARNING FROM RIVVEL ***");
            Log("The total percentage for mission name >" + Pad(m.name, NameWidth));
            Log("equals zero.");
            Log("Effective altitude is set equal to the floor = " + Fixed(F, 10, 0));
            Log("");
        }
        x = 0.0;
        return;
    }
    double total = 0.0, W = 0.0, p = 0.0, s = c;
    int band = 0;
    for (double a = std::max(F, 50.0); a < C; a += 50.0) {
        if (a < lowest)
            continue;
        // The band holding a, searched forward from the band of the previous bin.
        bool zeroBand = false, found = false;
        while (band < nb) {
            double lo = m.loFt[band], hi = m.hiFt[band];
            if (RIV_DeckLimits::BandHasNoThickness(m.loFt[band], m.hiFt[band]) && lo == a) {
                zeroBand = found = true;
                break;
            }
            if (lo <= a && a < hi) {
                found = true;
                break;
            }
            if (a >= hi)
                ++band;
            else
                break;
        }
        if (!found)
            break;
        double pct = m.util[band];
        if (zeroBand) {
            p = pct;
            ++band;
        } else {
            long long steps = (static_cast<long long>(m.hiFt[band]) - m.loFt[band]) / 50;
            p = steps > 0 ? pct / steps : 0.0;
        }
        if (p > 0.0) {
            total += p;
            W += (p / sum) * std::pow(10.0, Exposure(run, m, a) / 10.0);
            if (a < s)
                x += p * N / sum * NAWIDTH(run, m, a, s, R, sigmaEA, halfWidthSwitch);
        }
    }
    if (sum < 0.98 * total || sum > 1.02 * total) {
        Log("***  ERROR IN SUBROUTINE EAA  ***");
        Log("Computational error for Mission name " + Pad(m.name, NameWidth));
        Log("Percentage per 50 foot altitude bin =" + Fixed(p, 10, 1));
        Log("Total percentage between altitude range =" + Fixed(sum, 10, 1));
        Log("Accumulated percentage between altitude range =" + Fixed(total, 10, 1));
        Log("Check that the utilisations of the mission's altitude bands add up to 100 percent.");
        StopRun(" Process stopped.");
    }
    if (opt.lmax) {
        alt = std::max(F, lowest);
    } else {
        double Leff = 10.0 * std::log10(W);
        alt = DISTATLEVEL(run, m, Leff);
    }
    if (opt.diagnostics)
        Log("Floor =" + Int(floor, 8) + "   Effective Acoustic Altitude (EAA) =" + Fixed(alt, 10, 0));
}

} // namespace rivvel
