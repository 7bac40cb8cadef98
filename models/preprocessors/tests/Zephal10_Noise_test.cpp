/*
 * Checks the noise calculation on aircraft built in memory, in two halves. The interpolation tests
 * fill datasets with flat levels, add requests, then choose a reference and interpolate from it,
 * so expected levels follow from simple slopes. The table tests start from a band spectrum
 * instead, prepare it and compute the distance tables. Datasets, requests, bands, metrics and
 * distances are all counted from 1. Messages and the error flag gather in the fixture's report,
 * which lasts as long as the fixture.
 */
#include "Zephal10_Noise.h"
#include "ZephalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A small aircraft whose datasets carry flat level tables (the same level at every distance and
// for every metric), so that interpolation results can be worked out by hand.
struct Fixture {
    Zephal10_Group group;
    Zephal10_Aircraft aircraft;
    CapturedReport report;

    Fixture() {
        group.code = "M09000";
        group.units = "%NC       ";
    }
    // Returns the 1-based number of the new dataset, which tests use to reach it in aircraft.ds or
    // to compare with the reference chosen.
    int Add(char type, float rps, float level, const char *opc) {
        Zephal10_Dataset &ds = aircraft.ds[++aircraft.nds];
        ds.type = type;
        ds.rps = rps;
        ds.opc = opc;
        ds.name = group.code + opc + "X" + type;
        ds.powerDesc = std::string("DESC ") + opc;
        // Pads a short description with blanks to 20 characters, and would cut a longer one.
        ds.powerDesc.resize(20, ' ');
        ds.vref = 250;
        for (auto &path : ds.table)
            for (int m = 1; m <= Zephal10_NumMetrics; ++m)
                for (int i = 1; i <= Zephal_NumDistances; ++i)
                    path[m][i] = level;
        return aircraft.nds;
    }
    // Requests are numbered in the order they are added, and Run takes that number. The default
    // airspeed equals the vref given by Add, so levels shift with speed only when a test asks for
    // another one.
    void Request(char type, float ps, float airspeed = 250.0f) {
        Zephal10_PowerSetting &s = group.ps[++group.nps];
        s.profileId = "P" + std::to_string(group.nps);
        // The nine-column width shows up in messages: the second request prints as P2 followed by
        // seven blanks.
        s.profileId.resize(9, ' ');
        s.type = type;
        s.ps = ps;
        s.airspeed = airspeed;
    }
    Zephal10_Result Run(int i = 1) {
        Zephal10_Result r;
        // The reference must be chosen first, since interpolation works from what this call leaves
        // in r. Only this step receives the report, so the messages tested through Run come from
        // here.
        Zephal10_ChooseReference(group, aircraft, i, r, report);
        Zephal10_Interpolate(group, aircraft, r);
        return r;
    }
};

float Sel1000(const Zephal10_Result &r) {
    // Index 8 is the 1000 ft column of the distance grid.
    return r.table[Zephal10_AirToGround][Zephal10_SEL][8];
}

struct VariableCase {
    float ps;
    float expectedLevel;
    float expectedPs;
    // 0 when the level is computed as requested, 1 when the extrapolation was limited and the
    // power setting rewritten.
    int status;
};

TEST(Zephal10Interpolation, VariableDatasets) {
    // Variable datasets at 80 (90 dB) and 90 (96 dB): 0.6 dB per unit.
    const VariableCase cases[] = {
        {85.0f, 93.0f, 85.0f, 0},      // between the two
        {90.05f, 96.0f, 90.05f, 0},    // within 0.1 % of a dataset: copied
        {75.0f, 87.0f, 75.0f, 0},      // 3 dB below the lowest: extrapolated
        {100.0f, 101.0f, 98.3333f, 1}, // 6 dB above the highest: limited to 5 dB
        {70.0f, 85.0f, 71.6667f, 1},   // limited downward too
    };
    // At 100 the line would give 96 + 0.6 * 10 = 102 dB, so it stops at 96 + 5 = 101 dB, reached
    // at 90 + 5 / 0.6 = 98.33. At 90.05 interpolation would give 96.03 dB, which the 0.001
    // tolerance tells apart from a copy.
    for (const auto &c : cases) {
        Fixture f;
        f.Add('V', 80.0f, 90.0f, "01");
        f.Add('V', 90.0f, 96.0f, "02");
        f.Request('V', c.ps);
        const Zephal10_Result r = f.Run();
        EXPECT_EQ(r.status, c.status) << c.ps;
        EXPECT_NEAR(r.ps, c.expectedPs, 1e-3f) << c.ps;
        EXPECT_NEAR(Sel1000(r), c.expectedLevel, 1e-3f) << c.ps;
        // The last distance, the other path and another metric must agree too, because the flat
        // tables hold one level throughout.
        EXPECT_NEAR(r.table[Zephal10_GroundToGround][Zephal10_PNLT][22], c.expectedLevel, 1e-3f) << c.ps;
        EXPECT_FALSE(f.report.ERRFLG);
    }
}

TEST(Zephal10Interpolation, ParallelDatasetFollowsTheVariableSlope) {
    Fixture f;
    f.Add('V', 80.0f, 90.0f, "01");
    f.Add('V', 90.0f, 100.0f, "02");
    const int p = f.Add('P', 85.0f, 93.0f, "03"); // 2 dB below the variable curve
    // The variable curve rises 1 dB per unit, so 88 gives 98 dB on it and 96 dB after the 2 dB
    // offset.
    f.Request('P', 88.0f);
    f.Request('P', 95.0f);
    const Zephal10_Result r1 = f.Run(1);
    EXPECT_EQ(r1.e, -p);
    EXPECT_NEAR(Sel1000(r1), 96.0f, 1e-3f);
    EXPECT_EQ(r1.status, 0);
    EXPECT_EQ(r1.powerDesc.substr(0, 7), "DESC 03");
    // Beyond the highest variable dataset the parallel curve extrapolates, limited to 5 dB.
    const Zephal10_Result r2 = f.Run(2);
    EXPECT_EQ(r2.status, 1);
    // The 5 dB are counted from the parallel dataset's own 93 dB, not from the highest variable
    // one: 93 + 5 = 98 dB, reached at 85 + 5 = 90.
    EXPECT_NEAR(r2.ps, 90.0f, 1e-3f);
    EXPECT_NEAR(Sel1000(r2), 98.0f, 1e-3f);
}

TEST(Zephal10Interpolation, ParallelDatasetAcrossTwoVariablePairs) {
    Fixture f;
    f.Add('V', 70.0f, 80.0f, "01");
    f.Add('V', 80.0f, 82.0f, "02");
    f.Add('V', 90.0f, 84.0f, "03");
    const int p = f.Add('P', 75.0f, 78.0f, "04"); // 3 dB below the curve at 75
    // The request lies between 80 and 90 while the parallel dataset lies between 70 and 80, so
    // offset and slope come from different pairs. The result is 2.6 dB above the dataset's 78 dB,
    // within the limit.
    f.Request('P', 88.0f);
    const Zephal10_Result r = f.Run();
    EXPECT_EQ(r.p, p);
    EXPECT_EQ(r.cp, 1);
    EXPECT_EQ(r.dp, 2);
    EXPECT_LT(r.e, 0);
    EXPECT_EQ(r.status, 0);
    // The curve at 88 (83.6 dB) less the parallel dataset's 3 dB offset.
    EXPECT_NEAR(Sel1000(r), 80.6f, 1e-3f);
}

TEST(Zephal10Interpolation, FixedDatasetMustMatch) {
    Fixture f;
    f.Add('V', 80.0f, 90.0f, "01");
    f.Add('V', 90.0f, 96.0f, "02");
    f.Add('F', 104.0f, 110.0f, "05");
    f.Request('F', 104.0f);
    // About 1 % away from the dataset's 104, which is already too far for a fixed dataset; it is
    // refused, not interpolated.
    f.Request('F', 105.1f);
    const Zephal10_Result ok = f.Run(1);
    EXPECT_EQ(ok.status, 0);
    EXPECT_NEAR(Sel1000(ok), 110.0f, 1e-4f);
    // Has to be checked before the second run, because both runs share one report and its flag is
    // never cleared.
    EXPECT_FALSE(f.report.ERRFLG);
    const Zephal10_Result bad = f.Run(2);
    EXPECT_EQ(bad.status, -1);
    EXPECT_TRUE(f.report.ERRFLG);
    EXPECT_TRUE(f.report.Holds("ERROR--OMIT OPCC= P2       , REFERENCE POWER SETTING"));
    EXPECT_TRUE(f.report.Holds("NOT EQUAL TO REQUESTED OUTPUT POWER SETTING AS REQUIRED FOR THIS OPCC."));
}

TEST(Zephal10Interpolation, RequestsWithoutReferenceData) {
    {
        Fixture f; // no parallel dataset for a parallel request
        f.Add('V', 80.0f, 90.0f, "01");
        f.Add('V', 90.0f, 96.0f, "02");
        f.Request('P', 85.0f);
        EXPECT_EQ(f.Run().status, -1);
        EXPECT_TRUE(f.report.Holds("IS NOT IN THE REFERENCE FILE."));
        EXPECT_TRUE(f.report.Holds("AIRCRAFT CODE (ACC)= M09000"));
    }
    {
        Fixture f; // one variable dataset cannot be interpolated
        f.Add('V', 80.0f, 90.0f, "01");
        f.Request('V', 85.0f);
        EXPECT_EQ(f.Run().status, -1);
        EXPECT_TRUE(
            f.report.Holds("INSUFFICIENT REFERENCE DATA AVAILABLE FOR INTERPOLATION OR EXTRAPOLATION."));
    }
}

TEST(Zephal10Interpolation, AirspeedChangesOnlyTheIntegratedMetrics) {
    Fixture f;
    f.Add('V', 80.0f, 90.0f, "01");
    f.Add('V', 90.0f, 96.0f, "02");
    f.Request('V', 80.0f, 125.0f); // half the 250-knot reference: 3 dB more exposure
    const Zephal10_Result r = f.Run();
    // Halving the speed doubles the exposure time: -10 * log10(0.5) = +3.01 dB.
    const float gain = -10.0f * std::log10(125.0f / 250.0f);
    for (int path = 0; path < 2; ++path) {
        for (int m : {Zephal10_EPNL, Zephal10_SELT, Zephal10_SEL})
            EXPECT_NEAR(r.table[path][m][5], 90.0f + gain, 1e-3f);
        for (int m : {Zephal10_PNLT, Zephal10_PNL, Zephal10_ALT, Zephal10_AL})
            EXPECT_NEAR(r.table[path][m][5], 90.0f, 1e-4f);
    }
}

TEST(Zephal10Interpolation, AllDatasetsModeCopiesEachDataset) {
    Fixture f;
    f.Add('V', 80.0f, 90.0f, "01");
    f.Add('F', 104.0f, 110.0f, "02");
    f.aircraft.ds[2].vref = 300;
    Zephal10_Result r;
    // No request was added, so the number 2 selects a dataset here, and its own power setting and
    // vref become those of the result.
    Zephal10_ChooseReference(f.group, f.aircraft, 2, r, f.report);
    Zephal10_Interpolate(f.group, f.aircraft, r);
    EXPECT_EQ(r.status, 0);
    EXPECT_FLOAT_EQ(r.ps, 104.0f);
    EXPECT_FLOAT_EQ(r.airspeed, 300.0f);
    EXPECT_EQ(r.opc, "02");
    EXPECT_NEAR(r.table[0][Zephal10_AL][3], 110.0f, 1e-4f);
}

TEST(Zephal10Tables, ReferenceDistanceStatus) {
    // 1005 is 0.5 % off a grid distance and still matches; 1020, 2 % off, gives 0 for no match.
    const std::pair<int, int> cases[] = {{1000, 8}, {1005, 8}, {250, 2},   {200, 1},
                                         {1020, 0}, {1100, 0}, {25000, 22}};
    for (const auto &[dref, status] : cases)
        EXPECT_EQ(Zephal10_ReferenceDistanceStatus(dref), status) << dref;
}

// A dataset whose normalized spectrum is a broad hump, at its reference distance dref.
Fixture SpectrumFixture(int dref, const std::string &code) {
    Fixture f;
    f.group.code = code;
    // The code must be one letter followed by digits, as std::stoi throws on anything else.
    f.group.aircraftNumber = std::stoi(code.substr(1));
    f.group.alpha = Zephal_ALPHASTD();
    const int k = f.Add('V', 80.0f, 0.0f, "01");
    Zephal10_Dataset &ds = f.aircraft.ds[k];
    ds.dref = dref;
    ds.theta = 90.0f;
    // Peaks at 95 dB in band 20 and falls off on both sides, for example to 95 - 0.08 * 100 = 87
    // dB in bands 10 and 30.
    for (int n = 1; n <= Zephal_NumBands; ++n)
        ds.spl[n] = 95.0f - 0.08f * static_cast<float>((n - 20) * (n - 20));
    ds.sel = 100.0f, ds.selt = 100.0f, ds.epnl = 105.0f;
    ds.needed = true;
    // Comes before the recomputation, which is passed the first band in use that this call
    // determines.
    Zephal10_PrepareSpectra(f.aircraft);
    Zephal10_RecomputeReferenceValues(ds, f.aircraft.firstBand, true);
    // Must follow the recomputation, since the fixture assigns neither term itself.
    ds.alt = ds.al + ds.c;
    return f;
}

TEST(Zephal10Tables, StandardDayTablesMeetTheReferenceValues) {
    Fixture f = SpectrumFixture(1000, "M09000");
    // Stops the test on failure, as the tables would otherwise still hold the zero levels from
    // Add.
    ASSERT_TRUE(Zephal10_ComputeTables(f.group, f.aircraft, f.report));
    const Zephal10_Dataset &ds = f.aircraft.ds[1];
    const Zephal10_Table &ag = ds.table[Zephal10_AirToGround];
    // At 1000 ft on a standard day the spectrum is the reference spectrum: the metrics give back
    // the reference values (VREF is 250 knots).
    EXPECT_NEAR(ag[Zephal10_SEL][8], ds.sel, 0.02f);
    EXPECT_NEAR(ag[Zephal10_AL][8], ds.al, 0.02f);
    EXPECT_NEAR(ag[Zephal10_PNL][8], ds.pnl, 0.02f);
    EXPECT_NEAR(ag[Zephal10_EPNL][8], ds.epnl, 0.05f);
    // Levels fall with distance; the ground path loses more from 315 ft out, nothing at 200 ft.
    for (int i = 2; i <= Zephal_NumDistances; ++i)
        EXPECT_LT(ag[Zephal10_AL][i], ag[Zephal10_AL][i - 1]) << i;
    const Zephal10_Table &gg = ds.table[Zephal10_GroundToGround];
    EXPECT_NEAR(gg[Zephal10_AL][1], ag[Zephal10_AL][1], 1e-4f);
    // Column 12 is 2500 ft, well inside the range where the ground path loses more.
    EXPECT_LT(gg[Zephal10_AL][12], ag[Zephal10_AL][12]);
    EXPECT_FALSE(f.report.ERRFLG);
    EXPECT_TRUE(f.report.lines.empty());
}

TEST(Zephal10Tables, ReferenceDistanceMessages) {
    {
        Fixture f = SpectrumFixture(250, "M61000"); // a helicopter at 250 ft: accepted
        EXPECT_TRUE(Zephal10_ComputeTables(f.group, f.aircraft, f.report));
        EXPECT_TRUE(f.report.lines.empty());
    }
    {
        // Differs from the helicopter case only in its code and the number taken from it, so these
        // alone decide whether 250 ft brings a warning.
        Fixture f = SpectrumFixture(250, "M12345"); // warned once per path, no error
        EXPECT_TRUE(Zephal10_ComputeTables(f.group, f.aircraft, f.report));
        int warnings = 0;
        for (const auto &l : f.report.lines)
            warnings += l.find("WARNING --- REFERENCE DISTANCE=  250") != std::string::npos;
        EXPECT_EQ(warnings, 2);
        EXPECT_FALSE(f.report.ERRFLG);
    }
    {
        Fixture f = SpectrumFixture(1020, "M12345");
        EXPECT_FALSE(Zephal10_ComputeTables(f.group, f.aircraft, f.report));
        EXPECT_TRUE(
            f.report.Holds("ALL DATA OMITTED FOR THIS AIRCRAFT BECAUSE THE REFERENCE DISTANCE= 1020"));
        EXPECT_TRUE(f.report.ERRFLG);
    }
}

TEST(Zephal10Tables, NoDataBandsAreZeroAndSetTheFirstBand) {
    Fixture f;
    int k = f.Add('V', 80.0f, 0.0f, "01");
    for (int n = 1; n <= Zephal_NumBands; ++n)
        f.aircraft.ds[k].spl[n] = n <= 3 ? 999.0f : (n == 4 ? 30.0f : 80.0f);
    // The 999 entries in bands 1 to 3 mark missing data and become 0, leaving band 4 with its 30
    // dB as the first in use.
    Zephal10_PrepareSpectra(f.aircraft);
    EXPECT_EQ(f.aircraft.ds[k].spl[2], 0.0f);
    EXPECT_EQ(f.aircraft.firstBand, 4);
    for (int n = 1; n <= 7; ++n)
        f.aircraft.ds[k].spl[n] = 0.2f;
    // A second call works the first band out afresh: levels of 0.2 count as no data although they
    // are not zero, so it moves from 4 to 8.
    Zephal10_PrepareSpectra(f.aircraft);
    EXPECT_EQ(f.aircraft.firstBand, 8);
}

} // namespace
