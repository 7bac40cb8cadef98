/*
 * Turns the metric text and the dB noise tables into the settings in p.metric and the energy
 * tables in p.energy. INTLZE works from the metric text and leaves the weights, normalisers and
 * cut-offs, with the receptor heights. FLTPREP and STATPREP then refill p.energy for one aircraft
 * at a time, so what they leave holds until the next preparation. Both write the same static slots
 * from 1 up: FLTPREP for start-of-roll sources, STATPREP for run-ups, so either one overwrites the
 * other's entries.
 */
#include "TESSAM_Setup.h"

#include "TESSAM_Data.h"
#include "TESSAM_Event.h"
#include "TESSAM_Output.h"
#include "TESSAM_Terrain.h"
#include "TESSAM_Text.h"

#include <Metric_Support.h>
#include <ModelCommon_Angles.h>
#include <ModelCommon_Metrics.h>
#include <cmath>
#include <string>

namespace tessam {

namespace {

// Level in dB to relative energy: 0 dB gives 1, 20 dB gives 100, and a negative level gives a
// factor below 1.
double energy(double level) {
    return std::pow(10.0, 0.1 * level);
}

// Directivity of the run-up sources (dB) by angle 0, 10, ..., 180 degrees; the same at every
// distance.
constexpr double kDirectivityDb[kAngles] = {0,     0,   0,   0,   0,   0,    0,    0,     0,    -0.028,
                                            0.437, 1.1, 1.7, 1.9, 1.5, -1.2, -9.3, -14.0, -15.1};

// The evening and night members are plain multipliers, where 1 leaves operations unweighted. The
// norm members are in dB and pass through energy() before use.
struct MetricRow {
    double flightEvening, runupEvening, flightNight, runupNight, flightNorm, runupNorm;
};

// Indexed by the metric code, so the rows must stay in the order of the codes that
// TESSAM_MetricCode returns. A norm of 0 dB becomes a normaliser of 1, so codes 6 to 10 are not
// scaled.
constexpr MetricRow kMetricTable[11] = {
    {0, 0, 0, 0, 0, 0},                                               // unused
    {1, 1, model::kNightWeight, model::kNightWeight, 49.365, 49.365}, // DNL
    {model::kCnelEveningWeight, model::kCnelEveningWeight, model::kNightWeight, model::kNightWeight, 49.365,
     49.365},                         // CNEL
    {1, 1, 16.67, 16.67, 88, 98},     // NEF
    {3, 3, 16.67, 16.67, 39.4, 49.4}, // WECPNL
    {1, 1, 1, 1, 49.365, 49.365},     // LEQ
    {0, 0, 0, 0, 0, 0},               // number-above, time-above and ALM metrics
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0}};

void fillAngles(TESSAM_Program &p) {
    p.energy.angle = TESSAM_AngleTable();
}

} // namespace

// The local static is built on the first call, and the language makes that initialisation happen
// once even when several stage workers call together. Entry 9 is 90 degrees, or pi/2.
const std::array<double, kAngles> &TESSAM_AngleTable() {
    static const std::array<double, kAngles> table = [] {
        std::array<double, kAngles> angles{};
        for (int k = 0; k < kAngles; ++k)
            angles[static_cast<size_t>(k)] = model::Radians(k * 10.0);
        return angles;
    }();
    return table;
}

// The tests are not exclusive and a later match replaces an earlier one, so their order matters. A
// text with W::TA in column 1 and W::LevelPNLT in the level column is first given 9 and ends as
// 10.
int TESSAM_MetricCode(const std::string &metric9) {
    namespace W = Metric_TessamWords;
    const std::string m = fixedWidth(metric9, 9);
    const std::string t = trimRight(m);
    int code = 0;
    if (t == W::DNL)
        code = 1;
    if (t == W::CNEL)
        code = 2;
    if (t == W::NEF)
        code = 3;
    if (t == W::WECPNL)
        code = 4;
    if (textAt(m, 1, W::LEQ))
        code = 5;
    if (textAt(m, W::LevelColumn, W::LevelSEL))
        code = 6;
    if (textAt(m, 1, W::NA) && textAt(m, W::LevelColumn, W::LevelALM))
        code = 7;
    if (textAt(m, 1, W::ALM))
        code = 7;
    if (textAt(m, W::LevelColumn, W::LevelEPNL))
        code = 8;
    if (textAt(m, W::LevelColumn, W::LevelPNLT))
        code = 9;
    if (textAt(m, 1, W::TA))
        code = 10;
    return code;
}

void INTLZE(TESSAM_Program &p) {
    namespace W = Metric_TessamWords;
    TESSAM_Run &r = p.run;
    TESSAM_Metric &mt = p.metric;
    const std::string &m = r.metric;

    // Cut-off energy by family.
    if (textAt(m, 1, W::NA) &&
        (textAt(m, W::LevelColumn, W::LevelSEL) || textAt(m, W::LevelColumn, W::LevelEPNL)))
        mt.cutoff = {kCutoffNumberAboveExposure, kCutoffNumberAboveExposure};
    else if ((textAt(m, 1, W::NA) &&
              (textAt(m, W::LevelColumn, W::LevelALM) || textAt(m, W::LevelColumn, W::LevelPNLT))) ||
             textAt(m, 1, W::ALM) || textAt(m, 1, W::TA))
        mt.cutoff = {kCutoffMaximumLevels, kCutoffMaximumLevels};
    else
        mt.cutoff = kCutoffByFamily;

    // Ranked-event lists.
    const int flightEntries = r.paFlag ? std::max(p.cs.nFlightProfiles, 0) : kMaxFlightEvents;
    // With paFlag set, the lists are sized by the number of profiles, and a negative count is
    // taken as 0. Otherwise they get the fixed maximum.
    const int staticEntries = r.paFlag ? std::max(p.cs.nStaticProfiles, 0) : kMaxStaticEvents;
    p.flightEvents.create(flightEntries, r.paFlag ? 11 : 9, 5);
    p.staticEvents.create(staticEntries, 11, 4);

    // Directivity factors.
    for (int a = 0; a < kAngles; ++a)
        for (int d = 0; d < kDistances; ++d)
            p.energy.directivity[static_cast<size_t>(a)][static_cast<size_t>(d)] = energy(kDirectivityDb[a]);

    const bool terrain = sameTrimmed(r.topoSwitch, "COMPUTETOP");
    const float elevation = p.cs.airfield.elevation;

    // Receptor grid and heights.
    if (sameTrimmed(r.gridSwitch, "COMPUTEGRD")) {
        // The two layers start opposite ways: a counting metric starts layer 1 at 0 and layer 2 at
        // 1, and the other metrics the reverse.
        const bool counting = textAt(m, 1, W::NA) || textAt(m, 1, W::TA);
        for (int i = 1; i <= p.grid.nx; ++i) {
            for (int j = 1; j <= p.grid.ny; ++j) {
                const size_t at = p.grid.index(i, j);
                p.grid.layer1[at] = counting ? 0.0 : 1.0;
                p.grid.layer2[at] = counting ? 1.0 : 0.0;
                // Grid receptors stand 5 above the ground, while points of interest add their own
                // z instead. Without terrain the ground is the airfield elevation everywhere.
                float h = elevation + 5.0f;
                if (terrain)
                    h = GROUND(p, p.elevationGrid(), r.xmin + static_cast<float>(i - 1) * r.dx,
                               r.ymin + static_cast<float>(j - 1) * r.dy) +
                        5.0f;
                p.grid.height[at] = h;
            }
        }
    }

    // Points of interest.
    if (sameTrimmed(r.poiSwitch, "COMPUTEPOI") && p.cs.nPoints > 0) {
        for (int i = 1; i <= p.cs.nPoints; ++i) {
            const TESSAM_Point &pt = p.cs.points[static_cast<size_t>(i)];
            p.cs.pointElevation[static_cast<size_t>(i)] =
                (terrain ? GROUND(p, p.elevationGrid(), pt.x, pt.y) : elevation) + pt.z;
        }
    }

    // An elevation of 5000 feet gives about 0.735 dB.
    mt.elevationAdjustment = elevation * kElevationAdjustmentDbPerFoot;

    mt.code = TESSAM_MetricCode(m);
    if (mt.code == 0)
        ERRMSG(p, kComputeError, 0, "Bad noise metric text in INTLZE.");

    const char *eventLabel = "SEL";
    const char *maxLabel = "ALM";
    // The family, 1 or 2, picks the entry of the cutoff pair at family - 1. It matters only when
    // the pair came from kCutoffByFamily, since the other pairs hold the same value twice.
    mt.family = 1;
    switch (mt.code) {
    case 3:
        eventLabel = "EPNL";
        maxLabel = "PNLT";
        mt.family = 2;
        break;
    case 4:
        eventLabel = "EPNL";
        maxLabel = "PNLT";
        break;
    case 6:
        maxLabel = "UNK";
        break;
    case 7:
    case 10:
        eventLabel = "ALM";
        break;
    case 8:
        eventLabel = "EPNL";
        maxLabel = "UNK";
        mt.family = 2;
        break;
    case 9:
        eventLabel = "PNLT";
        maxLabel = "PNLT";
        mt.family = 2;
        break;
    default:
        break;
    }
    r.eventLabel = fixedWidth(eventLabel, 9);
    r.maxLabel = fixedWidth(maxLabel, 9);

    // Scales the normaliser to the hours covered: 24 hours adds 0 dB, and 12 hours adds about
    // -3.01 dB, which halves it. leqHours must be above zero for the logarithm to be finite.
    const double duration = textAt(m, 1, W::LEQ) ? 10.0 * std::log10(r.leqHours / 24.0) : 0.0;
    const bool single =
        textAt(m, 1, W::NA) || textAt(m, 1, W::TA) || textAt(m, 1, W::ALM) || textAt(m, 1, W::SEL);
    mt.flightCumulative = mt.runupCumulative = single ? 0.0 : 1.0;

    const MetricRow &row = kMetricTable[mt.code];
    mt.flight = {row.flightEvening, row.flightNight, energy(duration + row.flightNorm)};
    mt.runup = {row.runupEvening, row.runupNight, energy(duration + row.runupNorm)};
    // Has to follow the switch, which settles the family. Both cut-offs start whole here; the
    // run-up stage later replaces its own with a share.
    mt.flightCutoff = mt.runupCutoff = mt.cutoff[static_cast<size_t>(mt.family - 1)];
    mt.energyFloor = 0.0;
    TESSAM_DecideSwitches(p);
}

// With a whole cut-off of 10000, four operating profiles get 2500 each. A count of 0 or 1 returns
// the whole, which also avoids dividing by zero.
double TESSAM_CutoffShare(const TESSAM_Metric &m, int profilesWithOperations) {
    const double whole = m.cutoff[static_cast<size_t>(m.family - 1)];
    return profilesWithOperations > 1 ? whole / profilesWithOperations : whole;
}

void FLTPREP(TESSAM_Program &p, int k) {
    const TESSAM_FlightAircraft &ac = p.cs.flightAc[static_cast<size_t>(k)];
    TESSAM_EnergySet &e = p.energy;
    e.nFlight = 0;
    // The range is inclusive and entries are numbered from 1, so a first entry of 0 means the
    // aircraft has none and nFlight stays 0.
    if (ac.firstNoise > 0 && ac.lastNoise >= ac.firstNoise) {
        for (int n = ac.firstNoise; n <= ac.lastNoise; ++n) {
            // Tested before the increment, so exactly kMaxEnergyEntries entries fit.
            if (e.nFlight == kMaxEnergyEntries)
                ERRMSG(p, kComputeError, 0, "Too many flight noise entries for one aircraft");
            TESSAM_FlightEnergy &w = e.flightAt(++e.nFlight);
            w.id = p.noiseTables().flightIds[static_cast<size_t>(n)];
            // Distances count from 1 in the noise tables and from 0 in the energy arrays. The last
            // argument of flightLevel selects the curve: 0 fills ag, 1 fills gg.
            for (int m = 1; m <= kDistances; ++m) {
                w.ag[static_cast<size_t>(m - 1)] = energy(p.noiseTables().flightLevel(m, n, 0));
                w.gg[static_cast<size_t>(m - 1)] = energy(p.noiseTables().flightLevel(m, n, 1));
            }
        }
    }

    // Start-of-roll sources: static entries named by the first segment of the profiles.
    std::string refs[kMaxEnergyEntries];
    int nRefs = 0;
    if (ac.firstProfile > 0 && ac.lastProfile >= ac.firstProfile) {
        for (int i = ac.firstProfile; i <= ac.lastProfile; ++i) {
            // Only the first segment can name a static source, marked by an identifier starting
            // with R. Profiles sharing an identifier share one slot, so R1, R2, R1 takes two.
            const std::string &id = p.flightProfiles()[static_cast<size_t>(i)].seg[0].noiseId;
            if (id.empty() || id[0] != 'R')
                continue;
            bool known = false;
            for (int j = 0; j < nRefs && !known; ++j)
                known = refs[j] == id;
            if (known)
                continue;
            if (nRefs == kMaxEnergyEntries)
                ERRMSG(p, kComputeError, 0, "Too many static noise entries for one aircraft");
            refs[nRefs++] = id;
        }
    }
    // Stored before the early return, so an aircraft without start-of-roll sources clears the
    // count left by the previous one.
    e.nStaticRef = nRefs;
    if (nRefs == 0)
        return;
    fillAngles(p);
    for (int j = 0; j < nRefs; ++j) {
        // Table entries start at 1, which leaves 0 free to mean not found. The search stops at the
        // first match.
        int found = 0;
        for (int n = 1; n <= p.noiseTables().nStatic && !found; ++n)
            if (p.noiseTables().staticIds[static_cast<size_t>(n)] == refs[j])
                found = n;
        if (!found)
            ERRMSG(p, kComputeError, 0, "Static noise prof ID not present in list of unique IDs");
        TESSAM_StaticEnergy &w = e.staticAt(j + 1);
        w.id = refs[j];
        w.nAngles = kAngles;
        for (int a = 1; a <= kAngles; ++a)
            for (int m = 1; m <= kDistances; ++m)
                w.v[static_cast<size_t>(a - 1)][static_cast<size_t>(m - 1)] =
                    energy(p.noiseTables().staticLevel(a, m, found));
    }
}

// Unlike FLTPREP, this needs no search by identifier: the aircraft's static entries lie in a row
// from firstNoise to lastNoise and are copied in table order, so slot 1 holds entry firstNoise.
void STATPREP(TESSAM_Program &p, int k) {
    const TESSAM_StaticAircraft &ac = p.cs.staticAc[static_cast<size_t>(k)];
    TESSAM_EnergySet &e = p.energy;
    fillAngles(p);
    if (ac.firstNoise <= 0 || ac.lastNoise < ac.firstNoise)
        return;
    e.nStatic = 0;
    for (int n = ac.firstNoise; n <= ac.lastNoise; ++n) {
        if (e.nStatic == kMaxEnergyEntries)
            ERRMSG(p, kComputeError, 0, "Too many static noise entries for one aircraft");
        TESSAM_StaticEnergy &w = e.staticAt(++e.nStatic);
        w.id = p.noiseTables().staticIds[static_cast<size_t>(n)];
        w.nAngles = kAngles;
        for (int a = 1; a <= kAngles; ++a)
            for (int m = 1; m <= kDistances; ++m)
                w.v[static_cast<size_t>(a - 1)][static_cast<size_t>(m - 1)] =
                    energy(p.noiseTables().staticLevel(a, m, n));
    }
}

} // namespace tessam
