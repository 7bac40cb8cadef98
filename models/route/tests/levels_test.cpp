// Level tables and interpolation, the effective acoustic altitude, and sampling at named places.

#include <gtest/gtest.h>

#include <cmath>

#include "RIV_AcousticAltitude.h"
#include "RIV_Io.h"
#include "RIV_LevelTables.h"
#include "RIV_Report.h"
#include "RIV_SpecificPoints.h"
#include "RouteTestSupport.h"

namespace rivvel {
namespace {

// The distance in feet of table row n, by the same formula as in MakeDataset: row 1 is 100 ft, row
// 25 about 25,119 ft. The two must be changed together.
double Dist(int n) {
    return std::pow(10.0, (n + 19) / 10.0);
}

TEST(SLANTLEV, TableRowsSpeedTermAndExtrapolation) {
    // The rows hold levels at 160 kt, so at that speed the table value comes back unchanged; at
    // 320 kt the exposure is 3.01 dB lower.
    NoiseDataset ds = test::MakeDataset();
    double L;
    for (int n : {1, 7, 24, 25}) {
        SLANTLEV(ds, Dist(n), L, 160.0, ModeExposure);
        EXPECT_NEAR(L, ds.selAG[n - 1], 1e-9) << n;
        SLANTLEV(ds, Dist(n), L, 320.0, ModeExposure);
        EXPECT_NEAR(L, ds.selAG[n - 1] - 10.0 * std::log10(2.0), 1e-9);
        SLANTLEV(ds, Dist(n), L, 320.0, ModeMaximum);
        EXPECT_NEAR(L, ds.almAG[n - 1], 1e-9) << "no speed term for maximum levels";
    }
    // Below 100 ft: the line through rows 1 and 2, continued.
    SLANTLEV(ds, 50.0, L, 160.0, ModeExposure);
    // In dB per decade of distance, about -17.1 here, so halving 100 ft to 50 ft raises the level
    // by some 5.2 dB.
    double slope = (ds.selAG[0] - ds.selAG[1]) / std::log10(Dist(1) / Dist(2));
    EXPECT_NEAR(L, ds.selAG[0] + slope * std::log10(0.5), 1e-9);
    // The logarithm of a zero distance has no finite value, so this case needs its own guard.
    SLANTLEV(ds, 0.0, L, 160.0, ModeExposure);
    EXPECT_TRUE(std::isfinite(L));
}

TEST(LATERALATT, ElevationAngleWeight) {
    NoiseDataset ds = test::MakeDataset();
    double A;
    // The arguments are the height and then the slant distance; equal values mean the receiver is
    // right below.
    LATERALATT(1000.0, 1000.0, ds, A, ModeExposure); // overhead
    EXPECT_NEAR(A, 0.0, 1e-9);
    LATERALATT(1000.0, 1000.0 * std::sqrt(2.0), ds, A, ModeExposure); // 45 degrees
    EXPECT_NEAR(A, 0.0, 1e-6);
    // This slant distance is about 28,650 ft, beyond the last row, so the comparison takes in the
    // extrapolated part of both curves as well.
    double r = 1000.0 / std::sin(2.0 / 57.29578); // 2 degrees: weight 2.093/2 - 0.04651 = 1
    double La, Lg;
    LATERALATT(1000.0, r, ds, A, ModeExposure);
    SLANTLEV(ds, r, La, 160.0, ModeExposure);
    // SLANTLEV reads the air-to-ground column for exposure, so a copy with the ground-to-ground
    // levels put there yields the ground curve. At full weight the attenuation is the whole gap
    // between the two.
    NoiseDataset g = ds;
    g.selAG = ds.selGG;
    SLANTLEV(g, r, Lg, 160.0, ModeExposure);
    EXPECT_NEAR(A, La - Lg, 1e-4);
}

// The track stage takes both at once; they must be SLANTLEV's and LATERALATT's to the bit, over
// every row, the extrapolations beyond both ends, receivers overhead, and at and below the ground.
TEST(ExposureAndAttenuation, AreSlantlevAndLateralattToTheBit) {
    const NoiseDataset ds = test::MakeDataset();
    const double speeds[] = {160.0, 87.5, 450.0};
    const double heights[] = {0.0, 250.0, 1000.0, 30000.0};
    for (const double V : speeds)
        for (const double h : heights)
            for (double r = 0.0; r < 2.0e5; r = r < 1.0 ? r + 0.25 : r * 1.07) {
                // Where r is smaller than h no such triangle exists, yet the results must still
                // agree. A NaN would fail too, as it never equals itself.
                double L, A, level, att;
                SLANTLEV(ds, r, L, V, ModeExposure);
                LATERALATT(h, r, ds, A, ModeExposure);
                // The speed goes in as a ready-made adjustment, not in knots, so a caller can work
                // it out once for many receivers.
                ExposureAndAttenuation(ds, h, r, SpeedAdjustment(V), level, att);
                ASSERT_EQ(level, L) << "V " << V << " h " << h << " r " << r;
                ASSERT_EQ(att, A) << "V " << V << " h " << h << " r " << r;
            }
}

TEST(ONSETADJ, Thresholds) {
    // Exponent chosen so that OR = target: L = (ln(target - 3.671596) + 1.16677) / 0.028842 with V = h = x =
    // 0.
    auto adjAt = [](double target) {
        // Inverts OR = 3.671596 + exp(0.028842 L - 1.16677), so the target must be above 3.671596.
        double L = (std::log(target - 3.671596) + 1.16677) / 0.028842;
        double a;
        ONSETADJ(0.0, 0.0, 0.0, L, a);
        return a;
    };
    // The targets sit close to either side of 15 and 150, because the curve does not quite meet
    // its limits there: it starts at about 0.04 instead of 0 and reaches about 11.04 before the
    // fixed 11 takes over.
    EXPECT_EQ(adjAt(14.99), 0.0);
    EXPECT_NEAR(adjAt(15.001), 11.0 * std::log10(15.001) - 12.9, 1e-6);
    EXPECT_NEAR(adjAt(100.0), 9.1, 1e-6);
    EXPECT_NEAR(adjAt(149.99), 11.0 * std::log10(149.99) - 12.9, 1e-6);
    EXPECT_EQ(adjAt(150.01), 11.0);
}

TEST(DISTTHRESH, FindsTheThresholdDistance) {
    NoiseDataset ds = test::MakeDataset();
    double g;
    // No distance is as loud as 200 dB, and -1 reports that.
    DISTTHRESH(ds, 1000.0, g, 200.0, 160.0, ModeExposure);
    EXPECT_EQ(g, -1.0);
    DISTTHRESH(ds, 1000.0, g, 80.0, 160.0, ModeExposure);
    ASSERT_GT(g, 0.0);
    double L, A;
    // The result is a distance along the ground, so it is combined with the height before the
    // level is looked up again.
    double r = std::hypot(g, 1000.0);
    SLANTLEV(ds, r, L, 160.0, ModeExposure);
    LATERALATT(1000.0, r, ds, A, ModeExposure);
    EXPECT_NEAR(L - A, 80.0, 0.1);
    // A level curve that never falls to the threshold (rising with distance) still ends.
    NoiseDataset up = ds;
    // Both columns are equal, which leaves no lateral attenuation, and the levels climb from 60 to
    // 84 dB, so a search outwards for 50 dB finds no crossing.
    for (int n = 0; n < 25; ++n)
        up.selAG[n] = up.selGG[n] = 60.0 + n;
    DISTTHRESH(up, 1000.0, g, 50.0, 160.0, ModeExposure);
    EXPECT_TRUE(std::isfinite(g));
}

TEST(RELLEV, LookupCases) {
    Table201 R;
    for (int i = 0; i <= 200; ++i)
        R[i] = 1.0 - i / 200.0 * 0.9;
    // Entry k stands at -50000 + 500 k ft. Left of the table the first entry holds, while right of
    // it the value drops to 1e-34; -49750 lies midway between entries 0 and 1.
    EXPECT_EQ(RELLEV(-50000.0, R), 1.0);
    EXPECT_EQ(RELLEV(-60000.0, R), 1.0);
    EXPECT_NEAR(RELLEV(0.0, R), R[100], 1e-12);
    EXPECT_NEAR(RELLEV(50000.0, R), R[200], 1e-12);
    EXPECT_EQ(RELLEV(50001.0, R), 1e-34);
    EXPECT_NEAR(RELLEV(-49750.0, R), (R[0] + R[1]) / 2, 1e-12);
}

TEST(LEVTABLE, StandoffTapersTheEdgeAndZeroStandoffDoesNot) {
    NoiseDataset ds = test::MakeDataset();
    Options opt;
    Table201 R0, R0b, Rs, X;
    double E0, E0b, Es;
    LEVTABLE(ds, 1000.0, 0.0, R0, X, E0, 400.0, opt);
    LEVTABLE(ds, 1000.0, 0.0, R0b, X, E0b, 400.0, opt);
    LEVTABLE(ds, 1000.0, 10000.0, Rs, X, Es, 400.0, opt);
    EXPECT_EQ(X[0], -50000.0);
    EXPECT_EQ(X[200], 50000.0);
    // Equal inputs must give equal tables, with nothing carried over between calls.
    EXPECT_EQ(R0, R0b);
    EXPECT_DOUBLE_EQ(E0, Es) << "the exposure integral does not depend on the standoff";
    EXPECT_LT(Rs[100], R0[100]) << "fewer flight lines near the edge";
    EXPECT_NEAR(*std::max_element(R0.begin(), R0.end()), 1.0, 1e-12);
    // Mode 1: E is twice the trapezoid integral of the energies over 0..100000 ft.
    double sum = 0.0, prev = 0.0;
    // The curve is the same on both sides of the track, so one side is summed in 200 steps of 500
    // ft and doubled.
    for (int k = 1; k <= 201; ++k) {
        double D = 500.0 * (k - 1), r = std::hypot(D, 1000.0), L, A;
        SLANTLEV(ds, r, L, 400.0, ModeExposure);
        LATERALATT(1000.0, r, ds, A, ModeExposure);
        // A net level below 0 dB is swapped for -999.9, which adds practically no energy.
        double e = std::pow(10.0, (L - A < 0 ? -999.9 : L - A) / 10.0);
        if (k > 1)
            sum += 250.0 * (e + prev);
        prev = e;
    }
    // Compared as a ratio, since the energies are large and an absolute tolerance would mean
    // little.
    EXPECT_NEAR(E0 / (2.0 * sum), 1.0, 1e-12);
}

TEST(BILIN, Corners) {
    double v;
    // The four values belong to the corners (0,0), (0,1), (1,0) and (1,1), in that order: the
    // second coordinate changes first.
    BILIN(0, 0, 0, 1, 0, 1, 1, 2, 3, 4, v);
    EXPECT_EQ(v, 1);
    BILIN(0, 1, 0, 1, 0, 1, 1, 2, 3, 4, v);
    EXPECT_EQ(v, 2);
    BILIN(1, 0, 0, 1, 0, 1, 1, 2, 3, 4, v);
    EXPECT_EQ(v, 3);
    BILIN(0.5, 0.5, 0, 1, 0, 1, 1, 2, 3, 4, v);
    EXPECT_EQ(v, 2.5);
}

TEST(SPECPTLEV, NodesEdgesAndExtrapolation) {
    rivvel::Run run = test::MakeRun(3, 3, 2000); // nodes at 0, 1000, 2000
    std::vector<double> g(9);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i)
            g[(j - 1) * 3 + (i - 1)] = 10.0 * i + j; // linear in x and y
    std::vector<PlaceResult> places(4);
    places[0].x = 1000;
    places[0].y = 1000;
    places[1].x = 2000;
    places[1].y = 500;
    places[2].x = -500;
    places[2].y = 0;
    places[3].x = 500;
    places[3].y = 500;
    // A marker that the call for set 2 has to overwrite with 16.5.
    places[3].set[2] = 77;
    SPECPTLEV(run.cv, g, 3, 3, places, 2);
    // With i = x/1000 + 1 and j = y/1000 + 1 the expected values follow from 10 i + j: (2000, 500)
    // gives 30 + 1.5, and (-500, 0), half a cell outside the grid, gives 5 + 1.
    EXPECT_DOUBLE_EQ(places[0].set[2], 22);
    EXPECT_DOUBLE_EQ(places[1].set[2], 31.5);
    EXPECT_DOUBLE_EQ(places[2].set[2], 6);
    // Set number 0 stands for the total and leaves the per-set slots alone.
    SPECPTLEV(run.cv, g, 3, 3, places, 0);
    EXPECT_DOUBLE_EQ(places[3].total, 16.5);
    EXPECT_DOUBLE_EQ(places[3].set[2], 16.5) << "the slot written before stays";
    EXPECT_DOUBLE_EQ(places[0].total, 22);
}

TEST(SPECPTRES, RanksLoudestFirstAfterTheRouteEntries) {
    rivvel::Run run = test::MakeRun(3, 3, 2000);
    test::AddArea(run, {0, 1000, 1000}, {0, 0, 1000}, 0, 1000);
    Mission m;
    m.name = Pad("M", NameWidth);
    m.aircraft = Pad("AIRCRAFT-NAME-LONG", 20);
    run.missions.push_back(m);
    for (int s = 0; s < 3; ++s) {
        MoaSet set;
        set.areaNames = {run.areas[0].name};
        set.areaNums = {1};
        set.missionNames = {m.name};
        set.missionNums = {1};
        run.moaSets.push_back(set);
    }
    PlaceResult pr;
    // The slots hold energies, not decibels: 1e5 becomes 50 dB and 1e7 becomes 70 dB. The zero
    // becomes minus infinity and still keeps its entry, ranked last.
    pr.set[1] = 1e5;
    pr.set[2] = 1e7;
    pr.set[3] = 0.0;
    run.pointResults.push_back(pr);
    Contributor route;
    route.level = 60.0;
    route.airspace = "ROUTE";
    run.contributors.push_back(route);
    SPECPTRES(run, 1);
    ASSERT_EQ(run.contributors.size(), 4u);
    EXPECT_DOUBLE_EQ(run.contributors[0].level, 70.0);
    EXPECT_DOUBLE_EQ(run.contributors[1].level, 60.0);
    EXPECT_DOUBLE_EQ(run.contributors[2].level, 50.0);
    EXPECT_TRUE(std::isinf(run.contributors[3].level) && run.contributors[3].level < 0);
    // The aircraft name is cut to its first 10 characters.
    EXPECT_EQ(run.contributors[0].aircraft, "AIRCRAFT-N");
}

// A mission with one dataset of made-up levels and the given bands.
rivvel::Run EaaRun(std::vector<std::array<double, 3>> bands) {
    rivvel::Run run = test::MakeRun(3, 3, 2000);
    Mission m;
    m.name = Pad("EAA TEST", NameWidth);
    m.airspeed = 160;
    m.dataset = 1;
    for (auto &b : bands) {
        m.lo.push_back(b[0]);
        m.hi.push_back(b[1]);
        m.util.push_back(b[2]);
        // The whole-foot copies drop any fraction; EAA rounds loFt in place, so a run is not the
        // same after a call.
        m.loFt.push_back(static_cast<int>(b[0]));
        m.hiFt.push_back(static_cast<int>(b[1]));
    }
    run.missions.push_back(m);
    return run;
}

TEST(EAA, SingleBandLiesCloserToItsLowerEnd) {
    rivvel::Run run = EaaRun({{500, 1000, 100}});
    // EAA writes the rounded floor and ceiling back, so both must be variables, set again where a
    // test relies on them.
    int floor = 0, ceiling = 18000;
    double alt, x;
    EAA(false, run, 1, floor, ceiling, alt, run.opt, 2.0, 6076.0, x);
    EXPECT_GT(alt, 500.0);
    // 750 ft is the middle of the band; lower passes are louder and pull the equivalent altitude
    // below it.
    EXPECT_LT(alt, 750.0);
    EXPECT_GT(x, 0.0);
    Options lmax;
    lmax.lmax = true;
    floor = 0;
    EAA(false, run, 1, floor, ceiling, alt, lmax, 2.0, 6076.0, x);
    // For maximum levels the lowest pass alone decides.
    EXPECT_EQ(alt, 500.0);
}

TEST(EAA, ZeroThicknessBandAndFloorCases) {
    // A band with no thickness leaves nothing to average over, and its one altitude must still
    // come out.
    rivvel::Run run = EaaRun({{300, 300, 100}});
    int floor = 0, ceiling = 18000;
    double alt, x;
    EAA(false, run, 1, floor, ceiling, alt, run.opt, 2.0, 6076.0, x);
    EXPECT_NEAR(alt, 300.0, 1.0);

    rivvel::Run low = EaaRun({{200, 800, 100}});
    floor = 1000;
    EAA(false, low, 1, floor, ceiling, alt, low.opt, 2.0, 6076.0, x);
    EXPECT_EQ(alt, 1000.0) << "distribution below the floor";
}

TEST(EAA, RoundsFloorsAndBandsToFiftyFeet) {
    struct Case {
        int floor, want;
    } cases[] = {{130, 150}, {125, 150}, {120, 100}, {0, 0}};
    for (const Case &c : cases) {
        // A fresh run for each case, because the call changes the mission's own band limits.
        rivvel::Run run = EaaRun({{20, 1000, 100}});
        int floor = c.floor, ceiling = 18010;
        double alt, x;
        EAA(false, run, 1, floor, ceiling, alt, run.opt, 1.0, 6076.0, x);
        // Halves go up, so 125 becomes 150. The band's lower end of 20 ft comes out as 50, not 0,
        // although a floor of 0 stays 0.
        EXPECT_EQ(floor, c.want);
        EXPECT_EQ(ceiling, 18000);
        EXPECT_EQ(run.missions[0].loFt[0], 50);
    }
}

TEST(EAA, NonContiguousOrDecreasingBandsStop) {
    for (auto bands : {std::vector<std::array<double, 3>>{{100, 250, 50}, {300, 500, 50}},
                       std::vector<std::array<double, 3>>{{500, 300, 100}}}) {
        // The first set leaves a gap from 250 to 300 ft, the second has its top below its bottom.
        rivvel::Run run = EaaRun(bands);
        int floor = 0, ceiling = 18000;
        double alt, x;
        EXPECT_THROW(EAA(false, run, 1, floor, ceiling, alt, run.opt, 1.0, 6076.0, x), Stop);
    }
}

TEST(RunningTime, MinutesAndSecondsAsReported) {
    int m, s;
    // The times are 120 seconds apart and the expected report is 2 min 1 s, so the extra second is
    // part of the pinned result.
    RunningTime(10, 0, 30, 10, 2, 30, m, s);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(s, 1);
    RunningTime(23, 59, 30, 0, 0, 30, m, s);
    EXPECT_LT(m * 60 + s, 0) << "midnight gives a negative time, as computed";
}

} // namespace
} // namespace rivvel
