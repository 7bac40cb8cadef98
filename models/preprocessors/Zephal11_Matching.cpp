/*
 * Assigns run-up datasets to the power settings a profile asks for, then adjusts and blends their
 * levels. Pairing comes first, either one to one or through RANK: order holds setting numbers by
 * position, while first and second hold dataset numbers, with 0 for an empty slot. The level
 * adjustment reads those pairs to find the datasets it must touch, so it has to follow the
 * pairing. Interpolation stands apart and works on the two tables and power settings handed to it.
 * Swapped columns and adjusted levels stay in the caller's aircraft object.
 */
#include "Zephal11_Matching.h"

#include "ZephalShared_Format.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

void rangeMessage(int status, const Zephal11_Profile &p, float value, float lo, float hi,
                  Zephal_Report &report) {
    report.Line("\f    REQUESTED POWER SETTING DATA OUTSIDE RANGE OF AVAILABLE INPUT DATA.");
    report.Line("");
    report.Line("    SEE SUB. RANK --- IERR=" + Zephal_I(status, 2) +
                "    DATA FOR ACC= " + Zephal_A(p.code, 6) + " DELETED FROM THIS JOB.");
    report.Line("");
    report.Line("    PSC(ICC)= " + Zephal_F(value, 11, 5) + " AND MIN AND MAX INPUT POWER SETTINGS");
    report.ErrorLine("    ARE " + Zephal_F(lo, 11, 5) + " AND " + Zephal_F(hi, 11, 5) + " RESPECTIVELY.");
}

// The tolerance scales with the dataset's setting ps, not with the request: for ps = 10000 a
// request must differ by less than 10.
bool matches(float v, float ps) {
    return std::fabs(v - ps) < 0.001f * ps;
}

} // namespace

// Setting k is dataset k itself, so second stays 0 and no position needs interpolation. Units and
// values come from column 0, whichever column stands there at the time of the call.
void Zephal11_AllDatasets(Zephal11_Profile &p, const Zephal11_Aircraft &a, Zephal11_Pairs &pairs) {
    pairs = Zephal11_Pairs{};
    p.nps = a.nopc;
    p.nfix = a.nfixdb;
    p.units = a.ds[1].units[0];
    pairs.n = a.nopc;
    for (int k = 1; k <= a.nopc; ++k) {
        p.s[k].value = a.ds[k].value[0];
        p.s[k].flag = a.ds[k].flag;
        p.s[k].id = "R" + Zephal_A(p.code, 6) + "0" + std::to_string(k);
        pairs.order[k] = k;
        pairs.first[k] = k;
        pairs.second[k] = 0;
        pairs.ps[k] = a.ds[k].value[0];
    }
}

int Zephal11_RANK(const Zephal11_Profile &p, Zephal11_Aircraft &a, Zephal11_Pairs &pairs,
                  Zephal_Report &report) {
    pairs = Zephal11_Pairs{};
    pairs.n = p.nps;
    const auto unitsMessage = [&](int k) {
        report.Line("\f    FOR ACC= " + Zephal_A(p.code, 6) + " AND OPC= " + Zephal_A(a.ds[k].opc, 2));
        report.Line(
            "    POWER SETTING UNITS IN THE STATIC NOISE DATABASE DO NOT MATCH UNITS IN THE SETUP FILE");
        report.Line("    UNITS FROM STATIC NOISE DATABASE: " + Zephal_A(a.ds[k].units[0], 10));
        report.Line("    UNITS FROM THE SETUP FILE: " + Zephal_A(p.units, 10));
        report.ErrorLine("    ALL DATA FOR THIS ACC DELETED FROM THIS JOB.");
        return 3;
    };
    if (p.units.find_first_not_of(' ') != std::string::npos) {
        // Dataset 1 alone decides which column carries the profile's units; the check after the
        // swap then holds every dataset to that choice.
        int column = -1;
        for (int c = 0; c < 3 && column < 0; ++c)
            if (a.ds[1].units[c] == p.units)
                column = c;
        if (column < 0)
            return unitsMessage(1);
        // Value and units move together, in all datasets. The swap is its own inverse and is not
        // undone on return, so a later call finds the columns in their new order.
        if (column > 0)
            for (int k = 1; k <= a.nopc; ++k) {
                std::swap(a.ds[k].value[0], a.ds[k].value[column]);
                std::swap(a.ds[k].units[0], a.ds[k].units[column]);
            }
    }
    for (int k = 1; k <= a.nopc; ++k) {
        // The settings are copied only after the swap, because the sorting and matching below read
        // pairs.ps and need the values in the profile's units.
        pairs.ps[k] = a.ds[k].value[0];
        if (a.ds[k].units[0] != p.units)
            return unitsMessage(k);
    }

    // Fixed ones first in their order, then the variable ones by rising value.
    std::vector<int> fixedDs, varDs;
    for (int k = 1; k <= a.nopc; ++k)
        (a.ds[k].flag == 'F' ? fixedDs : varDs).push_back(k);
    // The bracket search below needs rising settings. Equal values keep their dataset order.
    std::stable_sort(varDs.begin(), varDs.end(), [&](int x, int y) { return pairs.ps[x] < pairs.ps[y]; });
    std::vector<int> fixedSet, varSet;
    for (int i = 1; i <= p.nps; ++i)
        (p.s[i].flag == 'F' ? fixedSet : varSet).push_back(i);
    std::stable_sort(varSet.begin(), varSet.end(), [&](int x, int y) { return p.s[x].value < p.s[y].value; });
    // Positions count through the fixed settings and then the variable ones; the pairing loops
    // below walk the same two lists in the same order, so first[pos] and second[pos] belong to
    // setting order[pos].
    int pos = 0;
    for (int i : fixedSet)
        pairs.order[++pos] = i;
    for (int i : varSet)
        pairs.order[++pos] = i;

    pos = 0;
    for (int i : fixedSet) {
        ++pos;
        int d = 0;
        // The first fixed dataset within tolerance wins. Fixed settings are never interpolated, so
        // second stays 0 and a miss ends the job for this aircraft code.
        for (int k : fixedDs)
            if (matches(p.s[i].value, pairs.ps[k])) {
                d = k;
                break;
            }
        if (d == 0) {
            report.Line("\f    REQUESTED AFTERBURNER, WET OR WITH JETS POWER SETTING --- PSC= " +
                        Zephal_F(p.s[i].value, 9, 2));
            report.Line("    DOES NOT MATCH POWER SETTING IN NORMALIZED REFERENCE FILE.");
            report.ErrorLine("    ALL DATA FOR AIRCRAFT CODE " + Zephal_A(p.code, 6) +
                             " DELETED FROM THIS JOB.");
            return 4;
        }
        pairs.first[pos] = d;
    }
    if (varSet.empty())
        return 0;
    if (varDs.empty()) {
        // Each variable setting gets its own message before the return, with 0 printed as both
        // limits since there is no range to quote.
        for (int i : varSet)
            rangeMessage(1, p, p.s[i].value, 0.0f, 0.0f, report);
        return 1;
    }
    const size_t nv = varDs.size();
    for (size_t idx = 0; idx < varSet.size(); ++idx) {
        ++pos;
        const float v = p.s[varSet[idx]].value;
        // Only a preceding variable position counts as a neighbour; -1 matches no dataset number,
        // so the first variable setting always starts with the normal slot order.
        const bool prevVariable = idx > 0;
        const int prevFirst = prevVariable ? pairs.first[pos - 1] : -1;
        const int prevSecond = prevVariable ? pairs.second[pos - 1] : -1;
        // A dataset that stood in the second slot of the previous position stays there, leaving
        // the first slot empty.
        const auto match = [&](int lo) {
            if (lo == prevSecond)
                pairs.first[pos] = 0, pairs.second[pos] = lo;
            else
                pairs.first[pos] = lo, pairs.second[pos] = 0;
        };
        bool done = false;
        // Each turn tests a match with lo before the interval above it, so the strict comparisons
        // that follow guarantee two different settings and a nonzero divisor in the interpolation.
        for (size_t q = 0; q + 1 < nv && !done; ++q) {
            const int lo = varDs[q], hi = varDs[q + 1];
            if (matches(v, pairs.ps[lo])) {
                match(lo);
                done = true;
            } else if (pairs.ps[lo] < v && v < pairs.ps[hi]) {
                // Keeps a shared dataset in its slot. With datasets 1, 2, 3 at 100, 200, 300, a
                // request of 150 gives the pair 1, 2; the next, 250, gives 3, 2 rather than 2, 3.
                if (hi == prevFirst || lo == prevSecond)
                    pairs.first[pos] = hi, pairs.second[pos] = lo;
                else
                    pairs.first[pos] = lo, pairs.second[pos] = hi;
                done = true;
            }
        }
        if (!done) {
            // The loop never tries the highest dataset as lo, so it is matched here; this is also
            // the only test when there is a single variable dataset.
            const int d = varDs.back();
            if (matches(v, pairs.ps[d])) {
                match(d);
            } else {
                rangeMessage(2, p, v, pairs.ps[varDs.front()], pairs.ps[d], report);
                return 2;
            }
        }
    }
    return 0;
}

bool Zephal11_InUse(const Zephal11_Pairs &pairs, int k) {
    for (int p = 1; p <= pairs.n; ++p)
        if (pairs.first[p] == k || pairs.second[p] == k)
            return true;
    return false;
}

void Zephal11_ApplyDeln(const Zephal11_Profile &p, Zephal11_Aircraft &a, const Zephal11_Pairs &pairs) {
    for (int k = 1; k <= a.nopc; ++k) {
        Zephal11_Dataset &ds = a.ds[k];
        if (!Zephal11_InUse(pairs, k))
            continue;
        // Each dataset remembers the adjustment already in its levels, so data kept for a
        // following profile are adjusted by the difference whether or not they were in use.
        const float d = p.deln - ds.appliedDeln;
        // A skipped difference leaves appliedDeln as it was, so small changes are not lost but
        // count towards the next comparison.
        if (std::fabs(d) < 0.001f)
            continue;
        for (int i = 1; i <= Zephal11_NumAngles; ++i)
            for (int j = a.jfirst; j <= Zephal_NumBands; ++j)
                ds.L[i][j] += d;
        ds.appliedDeln = p.deln;
    }
}

void Zephal11_Interpolate(const Zephal11_Tables &t1, const Zephal11_Tables &t2, float ps1, float ps2, float v,
                          bool withPnl, Zephal11_Tables &out) {
    // The slots may come in either order: ps1 = 300, ps2 = 200 and v = 250 give -50 / -100 = 0.5.
    // The two settings must differ.
    const float f = (v - ps1) / (ps2 - ps1);
    const auto lerp = [&](const Zephal11_Grid &g1, const Zephal11_Grid &g2, Zephal11_Grid &o) {
        for (int i = 1; i <= Zephal11_NumAngles; ++i)
            for (int n = 1; n <= Zephal_NumDistances; ++n)
                o[i][n] = g1[i][n] + (g2[i][n] - g1[i][n]) * f;
    };
    lerp(t1.PNLT, t2.PNLT, out.PNLT);
    lerp(t1.AL, t2.AL, out.AL);
    lerp(t1.ALT, t2.ALT, out.ALT);
    // Without withPnl, out.PNL keeps its former contents.
    if (withPnl)
        lerp(t1.PNL, t2.PNL, out.PNL);
}
