/*
 * Carries measured reference spectra to a grid of distances and from there to the requested power
 * settings. Zephal10_PrepareSpectra fixes the lowest band in use, Zephal10_ChooseReference selects
 * datasets and marks them needed, and Zephal10_ComputeTables fills levels and metrics for the
 * marked ones alone, so these must run in that order. Zephal10_Interpolate then combines the
 * tables into a result and may shorten its power setting, which Zephal10_SettingSpectra uses
 * afterwards. Datasets, distances, bands and metrics count from 1, and index 0 stands for none.
 * The active grid comes from the group and separates the airfield from the route case.
 */
#include "Zephal10_Noise.h"

#include "ZephalShared_Acoustics.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <ModelCommon_Angles.h>
#include <ModelCommon_Limits.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Shared by all calls of Zephal_TONCOR here, so that the tone band marked in the listing is found
// with the same setting as the corrections in the tables.
constexpr int kMinToneRun = 9;

// Missing values are recognised by size, so arithmetic on an entry has to come after this test or
// be followed by it.
bool noData(float v) {
    return v >= Zephal_NoDataLimit;
}

// Distances rise by a tenth of a decade per step. With offset 0 the first is 10^2.3, about 200 ft,
// and index 8 is 1000 ft. With offset 3 the first is 100 ft and index 11 is 1000 ft.
Zephal10_Grid makeGrid(int n, int offset) {
    Zephal10_Grid g;
    g.n = n;
    g.offset = offset;
    for (int i = 1; i <= n; ++i)
        g.D[i] = std::pow(10.0f, static_cast<float>(i + 22 - offset) / 10.0f);
    return g;
}

void distanceMessage(const Zephal10_Group &group, const Zephal10_Dataset &ds, Zephal_Report &report) {
    report.Line("\f    FOR ACC= " + Zephal_A(group.code, 6) + " AND OPC= " + Zephal_A(ds.opc, 2));
}

// One path's metric tables from its band levels L[i][n].
void metricTables(const Zephal10_Grid &grid, const Zephal10_Dataset &ds, const Zephal10_Levels &L,
                  int firstBand, int refIndex, Zephal10_Table &t) {
    // Each metric is the dataset's reference value plus the change of the level from the reference
    // distance to this one. The integrated metrics also get a duration term. When the reference
    // distance is on the grid, the tone terms are then replaced by smoothed ones, and last the
    // integrated metrics are brought to 250 knots. The reference distance must be above 0 because
    // it divides inside a logarithm.
    const Zephal10_Row &D = grid.D;
    const Zephal_Bands &W = Zephal_AWeightingFlight();
    Zephal10_Row seltRaw{};
    for (int i = 1; i <= grid.n; ++i) {
        // The duration of a flyover grows with distance: ten times the reference distance adds 6
        // dB, and twice the distance adds 1.8 dB.
        const float dur = 0.3f * 20.0f * std::log10(D[i] / static_cast<float>(ds.dref));
        float pnl = Zephal_PNLCAL(L[i], firstBand);
        // From the third distance on, a missing value is continued along the line of the two
        // before it: 60 and 58 give 56. The first two distances have nothing to continue from and
        // stay without data.
        if (noData(pnl) && i > 2)
            pnl = 2.0f * t[Zephal10_PNL][i - 1] - t[Zephal10_PNL][i - 2];
        const float c = Zephal_TONCOR(L[i], firstBand, kMinToneRun);
        const float al = Zephal_ALCAL(L[i], firstBand, W);
        t[Zephal10_PNL][i] = pnl;
        if (noData(pnl)) {
            t[Zephal10_PNLT][i] = Zephal_NoData;
            t[Zephal10_EPNL][i] = Zephal_NoData;
        } else {
            t[Zephal10_PNLT][i] = pnl + c;
            // With a reference EPNL of 95 and PNLT of 100, a PNLT of 90 here and a duration term
            // of 1.8 give 95 + 90 - 100 + 1.8 = 86.8.
            t[Zephal10_EPNL][i] =
                noData(ds.pnlt) ? Zephal_NoData : ds.epnl + t[Zephal10_PNLT][i] - ds.pnlt + dur;
        }
        t[Zephal10_AL][i] = al;
        t[Zephal10_SEL][i] = ds.sel + al - ds.al + dur;
        t[Zephal10_ALT][i] = al + c;
        t[Zephal10_SELT][i] = ds.selt + t[Zephal10_ALT][i] - ds.alt + dur;
        // The unsmoothed SELT is saved because the loop below overwrites it and still needs it to
        // take the old tone term out of EPNL.
        seltRaw[i] = t[Zephal10_SELT][i];
    }
    if (refIndex > 0) {
        // The tone correction of a band spectrum fluctuates from distance to distance; the
        // reference distance's tone terms are carried out instead, fading beyond 3150 ft.
        const float d1 = t[Zephal10_SELT][refIndex] - t[Zephal10_SEL][refIndex];
        const float d2 = t[Zephal10_ALT][refIndex] - t[Zephal10_AL][refIndex];
        // The two reference differences are taken before this loop, since the loop rewrites the
        // entries they come from.
        for (int i = 1; i <= grid.n; ++i) {
            const float w = Zephal_ToneFade(grid.Airfield(i));
            t[Zephal10_SELT][i] = t[Zephal10_SEL][i] + w * d1;
            t[Zephal10_ALT][i] = t[Zephal10_AL][i] + w * d2;
            if (!noData(t[Zephal10_PNL][i])) {
                t[Zephal10_PNLT][i] = t[Zephal10_PNL][i] + w * d2;
                // EPNL already contains the tone term of its own distance, so that term is removed
                // as the new one is added. With an old term of 2.5, a reference term of 2.0 and a
                // weight of 1, EPNL drops by 0.5.
                t[Zephal10_EPNL][i] = t[Zephal10_EPNL][i] + w * d1 - (seltRaw[i] - t[Zephal10_SEL][i]);
            } else {
                t[Zephal10_PNLT][i] = Zephal_NoData;
                t[Zephal10_EPNL][i] = Zephal_NoData;
            }
        }
    }
    // The integrated metrics are kept for a 250-knot flyover.
    const float speedTerm = ds.vref > 0 ? 10.0f * std::log10(250.0f / static_cast<float>(ds.vref)) : 0.0f;
    // A slower reference flyover lasts longer, so its integrated levels are lowered: 125 knots
    // takes off 3.0 dB. The other metrics hold no duration and stay as they are.
    // Zephal10_Interpolate later goes from 250 knots to the requested airspeed. A reference
    // airspeed of 0 leaves the values unchanged.
    for (int m : {Zephal10_EPNL, Zephal10_SELT, Zephal10_SEL})
        for (int i = 1; i <= grid.n; ++i)
            t[m][i] = noData(t[m][i]) ? Zephal_NoData : t[m][i] - speedTerm;
}

// The difference is relative to the reference setting, so 80 and 80.04 differ by 0.0005 and pass
// as equal under the limit of 0.001 used below. A reference of 0 falls back to the plain
// difference and avoids a division by zero.
float rel(float rps, float ps) {
    return rps != 0.0f ? std::fabs(rps - ps) / std::fabs(rps) : std::fabs(rps - ps);
}

// The variable datasets in ascending reference power setting (equal values in file order).
std::vector<int> variableOrder(const Zephal10_Aircraft &a) {
    std::vector<int> v;
    for (int k = 1; k <= a.nds; ++k)
        if (a.ds[k].type == 'V')
            v.push_back(k);
    std::stable_sort(v.begin(), v.end(), [&](int x, int y) { return a.ds[x].rps < a.ds[y].rps; });
    return v;
}

// c and d are the two datasets that give the slope, and e is the one the line starts from. A
// negative e marks a setting outside the pairs, where the extrapolation limit applies.
struct Bracket {
    int c, d, e;
};

// Needs at least two variable datasets in ascending order. With settings 70, 80 and 90, a request
// of 75 gives the pair 70 and 80 starting from 70. A request of 60 gives the same pair with -70,
// and 95 gives 80 and 90 with -90. A request of exactly 90 also ends in the last case, because the
// comparison is strict.
Bracket bracket(const Zephal10_Aircraft &a, const std::vector<int> &vars, float x) {
    const size_t n = vars.size();
    for (size_t j = 0; j < n; ++j)
        if (a.ds[vars[j]].rps > x) {
            if (j > 0)
                return {vars[j - 1], vars[j], vars[j - 1]};
            return {vars[0], vars[1], -vars[0]};
        }
    return {vars[n - 2], vars[n - 1], -vars[n - 1]};
}

// The route case names the output power code and three characters of the aircraft code; the
// airfield case names the profile and six characters. Only the last line goes through ErrorLine.
void omitMessage(const Zephal10_Group &group, const Zephal10_PowerSetting &ps, const std::string &first,
                 const std::string &second, Zephal_Report &report) {
    report.Line("");
    report.Line("");
    const bool route = group.grid->route;
    report.Line("  ********** ERROR--OMIT OPCC= " +
                (route ? Zephal_A(ps.outputOpc, 2) : Zephal_A(ps.profileId, 9)) + first);
    report.Line("  " + second);
    report.ErrorLine("  AIRCRAFT CODE (ACC)= " + Zephal_A(group.code, route ? 3 : 6));
}

float value(const Zephal10_Aircraft &a, int k, int path, int metric, int i) {
    return a.ds[k].table[path][metric][i];
}

// Line through the pair (c, d) evaluated at x from anchor e; get(k) is dataset k's entry.
template <class Get> float lineOf(const Zephal10_Aircraft &a, int c, int d, int e, float x, const Get &get) {
    // The slope comes from c and d but the line passes through e, which need not lie on it; this
    // is how a parallel dataset is followed. With 90 at 70, 100 at 80 and an anchor of 93 at 75, a
    // setting of 78 gives 93 + 3 = 96. The settings of c and d must differ.
    const float tc = get(c), td = get(d);
    const float te = get(e);
    return (x - a.ds[e].rps) * (td - tc) / (a.ds[d].rps - a.ds[c].rps) + te;
}

float line(const Zephal10_Aircraft &a, int c, int d, int e, int path, int metric, int i, float x) {
    return lineOf(a, c, d, e, x, [&](int k) { return value(a, k, path, metric, i); });
}

// One table entry of a result at its power setting from its reference record: copied from a
// single dataset, or along the pair's line from the anchor, for the parallel scheme less the
// change of the variable curve between the parallel dataset's power setting and the result's.
// missing tells whether any entry used has no data.
template <class Get>
float powerSettingValue(const Zephal10_Aircraft &a, const Zephal10_Result &r, const Get &get, bool &missing) {
    // A d of 0 means that a single dataset serves as it is, so neither slope nor anchor is read.
    if (r.d == 0) {
        const float v = get(r.c);
        missing = noData(v);
        return v;
    }
    const int e = std::abs(r.e);
    missing = noData(get(r.c)) || noData(get(r.d)) || noData(get(e));
    float v = lineOf(a, r.c, r.d, e, r.ps, get);
    if (r.p != 0) {
        missing = missing || noData(get(r.cp)) || noData(get(r.dp)) || noData(get(r.p));
        // Shifts the variable curve by the distance between it and the parallel dataset. If the
        // curve has 92 where the parallel dataset has 95, a curve value of 97 at the result's
        // setting becomes 97 - (92 - 95) = 100.
        v -= lineOf(a, r.cp, r.dp, r.cp, a.ds[r.p].rps, get) - get(r.p);
    }
    return v;
}

// SEL at 1000 ft along the variable datasets' piecewise-linear curve.
float curveAt(const Zephal10_Aircraft &a, const std::vector<int> &vars, float x, int index1000) {
    // The line starts from c and not from the signed e of the bracket, so the value is the same
    // inside and beyond the pairs and no negative index is used.
    const Bracket b = bracket(a, vars, x);
    return line(a, b.c, b.d, b.c, Zephal10_AirToGround, Zephal10_SEL, index1000, x);
}

} // namespace

// Levels of 990 or more are set to 0 before the search for the first band, since they would
// otherwise count as sound. Band 8 is the usual start. A lower one is taken when at least one
// dataset exceeds 0.5 there: a level in band 5 of a single dataset makes 5 the first band for the
// whole aircraft.
void Zephal10_PrepareSpectra(Zephal10_Aircraft &a) {
    int first = 8;
    for (int k = 1; k <= a.nds; ++k)
        for (int n = 1; n <= Zephal_NumBands; ++n)
            if (a.ds[k].spl[n] >= 990.0f)
                a.ds[k].spl[n] = 0.0f;
    for (int n = 1; n <= 7 && first == 8; ++n)
        for (int k = 1; k <= a.nds; ++k)
            if (a.ds[k].spl[n] > 0.5f) {
                first = n;
                break;
            }
    a.firstBand = first;
}

// Built on first use and shared from then on, so callers get a constant reference that stays
// valid.
const Zephal10_Grid &Zephal10_AirfieldGrid() {
    static const Zephal10_Grid g = makeGrid(Zephal_NumDistances, 0);
    return g;
}

// Adds three distances below 200 ft, allows 10 dB of extrapolation and keeps only part of the
// metrics. Aircraft numbers 600 to 699 count as helicopters, for which a reference distance of 250
// ft is accepted without a warning.
const Zephal10_Grid &Zephal10_RouteGrid() {
    static const Zephal10_Grid g = [] {
        Zephal10_Grid r = makeGrid(Zephal10_MaxDistances, 3);
        r.heliLow = 600;
        r.heliHigh = 699;
        r.limitDb = 10.0f;
        r.allMetrics = false;
        r.route = true;
        return r;
    }();
    return g;
}

// Returns the index of the grid distance within 1% of the given one, or 0 when there is none.
// Neighbouring distances differ by about 26%, so at most one can match: 250 ft matches 251.2,
// while 300 ft matches nothing.
int Zephal10_ReferenceDistanceStatus(int dref, const Zephal10_Grid &grid) {
    int status = 0;
    const float r = static_cast<float>(dref);
    for (int i = 1; i <= grid.n; ++i)
        if (0.99f * grid.D[i] <= r && r <= 1.01f * grid.D[i])
            status = i;
    return status;
}

// Replaces the stored values by ones computed from the spectrum, so that the differences in
// metricTables start from the same method as the levels at other distances. Without tone metrics
// only the A-level is replaced and the rest stay as read.
void Zephal10_RecomputeReferenceValues(Zephal10_Dataset &ds, int firstBand, bool toneMetrics) {
    ds.al = Zephal_ALCAL(ds.spl, firstBand, Zephal_AWeightingFlight());
    if (!toneMetrics)
        return;
    ds.c = Zephal_TONCOR(ds.spl, firstBand, kMinToneRun);
    ds.alt = ds.al + ds.c;
    ds.pnl = Zephal_PNLCAL(ds.spl, firstBand);
    ds.pnlt = noData(ds.pnl) ? Zephal_NoData : ds.pnl + ds.c;
}

bool Zephal10_ComputeTables(const Zephal10_Group &group, Zephal10_Aircraft &a, Zephal_Report &report) {
    const Zephal10_Grid &grid = *group.grid;
    const Zephal10_Row &D = grid.D;
    const int i1000 = grid.Index1000();
    const Zephal_Bands &astd = Zephal_ALPHASTD();
    for (int k = 1; k <= a.nds; ++k) {
        Zephal10_Dataset &ds = a.ds[k];
        // The flag is set in Zephal10_ChooseReference; a dataset without it keeps its tables
        // unfilled and must not be used for interpolation.
        if (!ds.needed)
            continue;
        Zephal10_Levels &L = ds.levels[Zephal10_AirToGround];
        Zephal10_Levels &Lgg = ds.levels[Zephal10_GroundToGround];
        // Has to come before the tables, which subtract these reference values.
        Zephal10_RecomputeReferenceValues(ds, a.firstBand, group.toneMetrics);
        const int status = Zephal10_ReferenceDistanceStatus(ds.dref, grid);
        const float dref = static_cast<float>(ds.dref);
        // The sound path is the distance divided by the sine of the angle, and the absorption is
        // counted per 1000 ft. An angle of 90 degrees gives 1000; one of 30 gives 500 and so
        // doubles the absorption. The sine must not be 0.
        const float slant = 1000.0f * std::sin(ds.theta / model::kDegreesPerRadianZephal);
        // Takes off the spreading loss and the absorption, after giving back the standard-day
        // absorption already in the reference level. A level of 80 at 1000 ft with both
        // absorptions at 1 and an angle of 90 degrees becomes 80 - 20 - (10 - 1) = 51 at 10,000
        // ft.
        for (int i = 1; i <= grid.n; ++i)
            for (int n = a.firstBand; n <= Zephal_NumBands; ++n)
                L[i][n] = ds.spl[n] + group.deln - 20.0f * std::log10(D[i] / dref) -
                          (group.alpha[n] * D[i] - astd[n] * dref) / slant;
        // High bands are rolled off at short range where the spectrum falls steeply.
        const int b = (L[i1000][28] >= L[i1000][27] && L[i1000][28] > L[i1000][29]) ? 28 : 27;
        // Covers the distances short of 1000 ft. Each band above b may be no higher than band b
        // less 1 dB per band: with 70 dB in band 27, band 29 is held to 68. The choice of b looks
        // at the 1000 ft spectrum, so the levels must be complete before this step.
        for (int i = 1; i <= 7 + grid.offset; ++i)
            for (int m = b + 1; m <= Zephal_NumBands; ++m)
                L[i][m] = std::min(L[i][m], L[i][b] - static_cast<float>(m - b));
        // The ground path starts from the rolled-off levels. The extra short distances of the
        // route grid, the first three, get no ground attenuation.
        for (int i = 1; i <= grid.n; ++i)
            for (int n = a.firstBand; n <= Zephal_NumBands; ++n)
                Lgg[i][n] =
                    L[i][n] - (i > grid.offset ? Zephal_GroundAttenuation(n, grid.Airfield(i)) : 0.0f);

        for (int path : {Zephal10_AirToGround, Zephal10_GroundToGround}) {
            metricTables(grid, ds, ds.levels[path], a.firstBand, status, ds.table[path]);
            if (status == 0) {
                distanceMessage(group, ds, report);
                report.Line(std::string(grid.route ? "    ALL DATA OMITTEDFOR" : "    ALL DATA OMITTED FOR") +
                            " THIS AIRCRAFT BECAUSE THE REFERENCE DISTANCE=" + Zephal_I(ds.dref, 5));
                report.ErrorLine("    IS NOT WITHIN 1% OF ANY OF THE STANDARD DISTANCES.");
                // The first dataset whose reference distance is off the grid ends the whole
                // aircraft, so later datasets have no tables when this returns false.
                return false;
            }
            const bool helicopter =
                group.aircraftNumber >= grid.heliLow && group.aircraftNumber <= grid.heliHigh;
            // Any other grid distance only brings a warning, and the tables are kept. Being inside
            // the path loop, the warning comes once for each path.
            if (status == i1000 || (helicopter && status == grid.Index250()))
                continue;
            distanceMessage(group, ds, report);
            report.Line("    WARNING --- REFERENCE DISTANCE=" + Zephal_I(ds.dref, 5));
            report.Line("    WHICH IS NOT 1000 FEET AS ASSUMED IN SUBROUTINES DELTA6.");
            report.Line("    NOTE: SOME HELICOPTERS ARE AT 250 FEET WHICH IS ACCEPTED FOR NOW.");
        }
    }
    return true;
}

// Decides how a result is built, without computing a level. A single dataset is copied; otherwise
// c and d give a slope and e the start, with a negative e asking Zephal10_Interpolate to check the
// limit. The second set cp, dp and p is filled when a parallel dataset has to be followed beyond
// its own pair. Returns made after an omission message leave the status as the fresh result had
// it, and no dataset is marked.
void Zephal10_ChooseReference(const Zephal10_Group &group, Zephal10_Aircraft &a, int i, Zephal10_Result &r,
                              Zephal_Report &report) {
    r = Zephal10_Result{};
    if (group.allDatasets()) {
        Zephal10_Dataset &ds = a.ds[i];
        r.opc = ds.opc;
        r.powerDesc = ds.powerDesc;
        r.k = r.c = r.e = i;
        r.ps = ds.rps;
        r.airspeed = static_cast<float>(ds.vref);
        // The dataset's own airspeed goes into the deck's speed column: one the column cannot hold
        // (or none above 0) leaves the dataset out, said, rather than written as asterisks.
        if (!Zephal_FlightAirspeedKnots.holds(ds.vref)) {
            report.ErrorLine(" ERROR IN THE FLIGHT NOISE DATABASE: DATASET " + ds.name +
                             ": THE REFERENCE AIRSPEED (KNOTS) " + model::Shown(ds.vref) + " LIES OUTSIDE " +
                             Zephal_FlightAirspeedKnots.text());
            r.status = -1;
            return;
        }
        r.status = 0;
        ds.needed = true;
        return;
    }
    const Zephal10_PowerSetting &req = group.ps[i];
    r.ps = req.ps;
    r.airspeed = req.airspeed;

    // Operation power code of the request.
    int chosen = 0;
    // A fixed request takes the first fixed dataset that matches. Failing that, the last fixed one
    // is chosen, so that the request is answered by the message about unequal settings further
    // down.
    if (req.type == 'F') {
        for (int k = 1; k <= a.nds && chosen == 0; ++k)
            if (a.ds[k].type == 'F' && std::fabs(a.ds[k].rps - req.ps) < 0.001f)
                chosen = k;
        for (int j = a.nds; j >= 1 && chosen == 0; --j)
            if (a.ds[j].type == 'F')
                chosen = j;
    } else if (req.type == 'P' || req.type == 'V') {
        // The nearest dataset of the requested type wins, and a tie goes to the later one in the
        // file: a request of 75 between 70 and 80 picks 80 when it stands second.
        float best = 0.0f;
        for (int k = 1; k <= a.nds; ++k)
            if (a.ds[k].type == req.type) {
                const float dist = std::fabs(a.ds[k].rps - req.ps);
                if (chosen == 0 || dist <= best) {
                    best = dist;
                    chosen = k;
                }
            }
    }
    if (group.grid->route) {
        // The route build looked the reference power code up in its database beforehand.
        chosen = 0;
        r.opc = req.referenceOpc;
        for (int j = 1; j <= a.nds && chosen == 0; ++j)
            if (a.ds[j].opc == r.opc)
                chosen = j;
    } else if (chosen != 0) {
        r.opc = a.ds[chosen].opc;
    }

    // Parallel and fixed datasets in file order, then the variable ones ascending.
    const std::vector<int> vars = variableOrder(a);
    // The search is by power code, so a parallel or fixed dataset that shares its code with a
    // variable one is found first, even if the choice above fell on the variable one.
    std::vector<int> order;
    for (int k = 1; k <= a.nds; ++k)
        if (a.ds[k].type != 'V')
            order.push_back(k);
    order.insert(order.end(), vars.begin(), vars.end());
    int k = 0;
    if (chosen != 0)
        for (int j : order)
            if (a.ds[j].opc == r.opc) {
                k = j;
                break;
            }
    if (k == 0) {
        omitMessage(group, req, ", REFERENCE OPCR= " + Zephal_A(r.opc, 2), "IS NOT IN THE REFERENCE FILE.",
                    report);
        return;
    }
    r.k = k;
    r.powerDesc = a.ds[k].powerDesc;
    const Zephal10_Dataset &dk = a.ds[k];
    if (dk.type == 'F') {
        // Fixed settings are not interpolated, so the request has to agree with the dataset within
        // 0.1%.
        if (rel(dk.rps, req.ps) > 0.001f) {
            omitMessage(group, req, ", REFERENCE POWER SETTING",
                        "NOT EQUAL TO REQUESTED OUTPUT POWER SETTING AS REQUIRED FOR THIS OPCC.", report);
            return;
        }
        r.c = r.e = k;
    } else if (rel(dk.rps, req.ps) < 0.001f) {
        r.c = r.e = k;
    } else if (vars.size() < 2) {
        // Checked before any call of bracket, which reads two variable datasets without testing
        // for them.
        omitMessage(group, req, "",
                    "INSUFFICIENT REFERENCE DATA AVAILABLE FOR INTERPOLATION OR EXTRAPOLATION.", report);
        return;
    } else if (dk.type == 'V') {
        const Bracket b = bracket(a, vars, req.ps);
        r.c = b.c, r.d = b.d, r.e = b.e;
    } else {
        // Finds the variable pair around the parallel dataset's own setting. The reach of that
        // pair is open where it touches the end of the curve and has a margin of 0.1% elsewhere.
        // With variable settings 70, 80 and 90 and a parallel dataset at 85, the reach runs from
        // 79.92 upwards.
        const Bracket own = bracket(a, vars, dk.rps);
        const float lo = own.c == vars.front() ? -1.0e30f : a.ds[own.c].rps * (1.0f - 0.001f);
        const float hi = own.d == vars.back() ? 1.0e30f : a.ds[own.d].rps * (1.0f + 0.001f);
        // Within that reach the line through the parallel dataset with the slope of the pair is
        // enough. In the example a request of 95 is served this way, while 75 needs the second
        // scheme with the pair 70 and 80.
        if (lo <= req.ps && req.ps <= hi) {
            r.c = own.c, r.d = own.d, r.e = -k;
        } else {
            r.cp = own.c, r.dp = own.d, r.p = k;
            const Bracket b = bracket(a, vars, req.ps);
            // The anchor is made negative even when the request lies inside a pair, because a
            // parallel dataset is subject to the limit on either side of its own setting.
            r.c = b.c, r.d = b.d, r.e = -std::abs(b.e);
            if (b.c == own.c && b.d == own.d) {
                r.cp = r.dp = r.p = 0;
                r.e = -k;
            } else if (b.c != own.c && b.c != own.d && b.d != own.c && b.d != own.d) {
                // When the two pairs share no dataset, the variable one just above the lower pair
                // is recorded too, so that its tables are computed for the walk along the curve in
                // Zephal10_Interpolate. With settings 60 to 100 in tens, a parallel dataset at 65
                // and a request of 95 record 80.
                const int upper = a.ds[own.d].rps <= a.ds[b.d].rps ? own.d : b.d;
                const auto it = std::find(vars.begin(), vars.end(), upper);
                if (it != vars.end() && it + 1 != vars.end())
                    r.g = *(it + 1);
            }
        }
    }
    r.status = 0;
    // Zephal10_ComputeTables fills only marked datasets, so each one the result refers to is
    // marked here.
    for (int j : {r.c, r.d, std::abs(r.e), r.cp, r.dp, r.p, r.g})
        if (j > 0)
            a.ds[j].needed = true;
}

// First holds the power setting to the extrapolation limit, judged by SEL at 1000 ft on the
// air-to-ground path, then fills both paths at the setting that remains. A limited result has its
// power setting overwritten and its status set to 1, which the listing reports.
void Zephal10_Interpolate(const Zephal10_Group &group, const Zephal10_Aircraft &a, Zephal10_Result &r) {
    if (r.status < 0)
        return;
    const std::vector<int> vars = variableOrder(a);
    const int ag = Zephal10_AirToGround;
    const Zephal10_Grid &grid = *group.grid;
    const int i1000 = grid.Index1000();
    const float kLimitDb = grid.limitDb;
    if (r.d != 0 && r.e < 0) {
        if (r.p == 0) {
            const int e = -r.e;
            const float tc = value(a, r.c, ag, Zephal10_SEL, i1000),
                        td = value(a, r.d, ag, Zephal10_SEL, i1000);
            const float drps = a.ds[r.d].rps - a.ds[r.c].rps;
            const float rise = (td - tc) * (r.ps - a.ds[e].rps) / drps;
            // With 90 dB at 70 and 100 dB at 80 as start, a request of 90 would add 10 dB. Under a
            // limit of 5 the step is 5 * 10 / 10 = 5, and the setting becomes 85. The slope cannot
            // be 0 here, as the rise would then be 0 as well.
            if (std::fabs(rise) > kLimitDb) {
                const float step = kLimitDb * std::fabs(drps / (td - tc));
                r.ps = r.ps > a.ds[e].rps ? a.ds[e].rps + step : a.ds[e].rps - step;
                r.status = 1;
            }
        } else {
            // The parallel dataset follows the variable curve from its own power setting; the
            // first power setting along the way at which it has moved 5 dB is the limit.
            const float x0 = a.ds[r.p].rps;
            const float f0 = curveAt(a, vars, x0, i1000);
            if (std::fabs(curveAt(a, vars, r.ps, i1000) - f0) > kLimitDb) {
                std::vector<float> points;
                // The curve bends at the variable settings, so those strictly between start and
                // request are collected and put in the order of travel. The request itself closes
                // the list.
                for (int v : vars) {
                    const float x = a.ds[v].rps;
                    if ((x > x0 && x < r.ps) || (x < x0 && x > r.ps))
                        points.push_back(x);
                }
                if (r.ps > x0)
                    std::sort(points.begin(), points.end());
                else
                    std::sort(points.rbegin(), points.rend());
                points.push_back(r.ps);
                float xa = x0, fa = 0.0f;
                for (float xb : points) {
                    const float fb = curveAt(a, vars, xb, i1000) - f0;
                    if (std::fabs(fb) >= kLimitDb) {
                        const float target = fb > 0.0f ? kLimitDb : -kLimitDb;
                        // Finds the crossing inside one straight piece. With a change of 3 at 80
                        // and 8 at 90, a limit of 5 is met at 80 + 2 * 10 / 5 = 84. Equal changes
                        // at both ends would divide by zero, so the end of the piece is taken.
                        r.ps = fb != fa ? xa + (target - fa) * (xb - xa) / (fb - fa) : xb;
                        break;
                    }
                    xa = xb, fa = fb;
                }
                r.status = 1;
                // The shortened setting can lie in a different pair, so the pair is chosen again.
                // If it is now the parallel dataset's own, the second set is cleared and the
                // simple line through that dataset takes over.
                const Bracket b = bracket(a, vars, r.ps);
                r.c = b.c, r.d = b.d, r.e = -std::abs(b.e);
                if (b.c == r.cp && b.d == r.dp) {
                    r.cp = r.dp = r.p = 0;
                    r.e = -r.k;
                }
            }
        }
    }

    // The tables hold 250 knots. A request of 125 gives -3.0, and subtracting that raises the
    // integrated levels by 3.0 dB. An airspeed of 0 leaves them unchanged.
    const float speedTerm = r.airspeed > 0.0f ? 10.0f * std::log10(r.airspeed / 250.0f) : 0.0f;
    for (int path : {Zephal10_AirToGround, Zephal10_GroundToGround}) {
        for (int m = 1; m <= Zephal10_NumMetrics; ++m) {
            Zephal10_Row &out = r.table[path][m];
            // Civil data carry SEL and EPNL alone; the other metrics are filled with -1, which the
            // chart leaves out.
            if (group.civil && m != Zephal10_SEL && m != Zephal10_EPNL) {
                out.fill(-1.0f);
                out[0] = 0.0f;
                continue;
            }
            // The route grid keeps SEL, EPNL and AL and sets the other metrics to 0.
            if (!grid.allMetrics && m != Zephal10_SEL && m != Zephal10_EPNL && m != Zephal10_AL) {
                out.fill(0.0f);
                continue;
            }
            for (int i = 1; i <= grid.n; ++i) {
                bool missing = false;
                float v = powerSettingValue(
                    a, r, [&](int k) { return value(a, k, path, m, i); }, missing);
                // The test relies on the numbering of the metrics: those up to Zephal10_SEL get
                // the speed term. A negative civil value is left as it is, so that the correction
                // does not shift it.
                if (!missing && m <= Zephal10_SEL && !(group.civil && v < 0.0f))
                    v -= speedTerm;
                out[i] = missing || noData(v) ? Zephal_NoData : v;
            }
        }
    }
}

// Applies the same combination of datasets to the band levels that Zephal10_Interpolate applies to
// the metrics, but without a speed term, since these are not integrated over time. It should
// follow that call, because the power setting and the pair may have been changed there. A failed
// result leaves the output in its initial state.
void Zephal10_SettingSpectra(const Zephal10_Group &group, const Zephal10_Aircraft &a,
                             const Zephal10_Result &r, Zephal10_Spectra &out) {
    out = Zephal10_Spectra{};
    if (r.status < 0)
        return;
    const Zephal10_Grid &grid = *group.grid;
    for (int path : {Zephal10_AirToGround, Zephal10_GroundToGround})
        for (int i = 1; i <= grid.n; ++i) {
            Zephal_Bands &L = out.levels[path][i];
            for (int n = a.firstBand; n <= Zephal_NumBands; ++n) {
                bool missing = false;
                L[n] = powerSettingValue(
                    a, r, [&](int k) { return a.ds[k].levels[path][i][n]; }, missing);
            }
            // Called for the band that determines the tone correction, not for the correction
            // itself. It needs the finished spectrum of the distance, so it stands after the loop
            // over the bands.
            Zephal_TONCOR(L, a.firstBand, kMinToneRun, &out.toneBand[path][i]);
        }
}
