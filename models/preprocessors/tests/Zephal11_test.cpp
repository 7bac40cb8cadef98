/*
 * Checks how requested power settings are matched to noise datasets, how band levels are carried
 * out to the standard distances, and how tables are interpolated and levels adjusted by DELN. A
 * fixture holds the profile, the aircraft and the report; ranking turns the first two into pairs
 * of dataset indices. The DELN adjustment works from those pairs, so ranking has to run before it,
 * and again whenever a requested setting changes. Propagation is given a dataset index directly
 * and needs no ranking. Datasets, settings, angles, bands and distances all count from 1, and 0 in
 * a pair means no dataset.
 */
#include "Zephal11_Matching.h"
#include "Zephal11_Propagation.h"
#include "ZephalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Fixture {
    Zephal11_Profile profile;
    Zephal11_Aircraft aircraft;
    Zephal11_Pairs pairs;
    CapturedReport report;

    Fixture() {
        profile.code = "M09000";
        profile.units = "%NC       ";
        // Standard absorption and an impedance ratio of 1 are the neutral weather; a test that
        // needs other weather replaces them before propagating.
        profile.absorption = Zephal_ALPHASTD();
        profile.impedanceRatio = 1.0f;
    }
    // Returns the index of the new dataset, counted from 1. The second units column holds the same
    // setting in LBS at 100 times the value, so 70 %NC is also 7000 LBS. No band levels are set
    // here.
    int Add(char flag, float value, const char *units = "%NC       ") {
        Zephal11_Dataset &ds = aircraft.ds[++aircraft.nopc];
        ds.flag = flag;
        // Starting from 10 keeps the code at two digits: the first variable dataset is named
        // M0900011V.
        ds.opc = std::to_string(10 + aircraft.nopc);
        ds.name = profile.code + ds.opc + flag;
        ds.value[0] = value;
        ds.units[0] = units;
        ds.units[1] = "LBS       ";
        ds.value[1] = value * 100.0f;
        if (flag == 'F')
            ++aircraft.nfixdb;
        return aircraft.nopc;
    }
    void Request(char flag, float value) {
        Zephal11_Setting &s = profile.s[++profile.nps];
        s.flag = flag;
        s.value = value;
        s.id = "S" + std::to_string(profile.nps);
    }
    int Rank() { return Zephal11_RANK(profile, aircraft, pairs, report); }
};

TEST(Zephal11Rank, BracketsKeepTheSharedDatasetInItsSlot) {
    Fixture f;
    const int d70 = f.Add('V', 70.0f), d85 = f.Add('V', 85.0f), d100 = f.Add('V', 100.0f);
    f.Request('V', 90.0f);
    f.Request('V', 80.0f);
    ASSERT_EQ(f.Rank(), 0);
    // Settings in rising order: 80 first (pairs 70, 85), then 90 with 85 kept second.
    EXPECT_EQ(f.pairs.order[1], 2);
    EXPECT_EQ(f.pairs.first[1], d70);
    EXPECT_EQ(f.pairs.second[1], d85);
    // The pair for 90 is held high end first, 100 and then 85, because 85 stays in the slot it had
    // for 80. Whatever uses a pair cannot take the first dataset to be the lower one.
    EXPECT_EQ(f.pairs.first[2], d100);
    EXPECT_EQ(f.pairs.second[2], d85);
    EXPECT_FALSE(f.report.ERRFLG);
}

// A second index of 0 stands for a direct match that needs no interpolation. With a status other
// than 0 the pair is not checked.
struct MatchCase {
    float value;
    int first, second; // dataset indices of the pair (datasets 1: 70, 2: 85, 3: 100)
    int status;
};

TEST(Zephal11Rank, MatchesWithinATenthOfAPercent) {
    // The tolerance is relative: at 85 it is 0.085, so 85.05 takes dataset 2 alone, while 85.1 is
    // 0.1 away and is interpolated between 85 and 100.
    const MatchCase cases[] = {
        {85.05f, 2, 0, 0}, // 0.05 is below 0.085
        {85.1f, 2, 3, 0},  // bracketed
        {100.0f, 3, 0, 0}, // the highest dataset itself
        {100.5f, 0, 0, 2}, // above every dataset
        {60.0f, 0, 0, 2},  // below every dataset
    };
    for (const auto &c : cases) {
        // Datasets and report lines pile up in a fixture, so each case needs a new one to keep the
        // indices at 1 to 3 and the messages its own.
        Fixture f;
        f.Add('V', 70.0f);
        f.Add('V', 85.0f);
        f.Add('V', 100.0f);
        f.Request('V', c.value);
        EXPECT_EQ(f.Rank(), c.status) << c.value;
        if (c.status == 0) {
            EXPECT_EQ(f.pairs.first[1], c.first) << c.value;
            EXPECT_EQ(f.pairs.second[1], c.second) << c.value;
        } else {
            EXPECT_TRUE(
                f.report.Holds("REQUESTED POWER SETTING DATA OUTSIDE RANGE OF AVAILABLE INPUT DATA."));
            EXPECT_TRUE(f.report.Holds("    ARE    70.00000 AND   100.00000 RESPECTIVELY."));
            EXPECT_TRUE(f.report.ERRFLG);
        }
    }
}

TEST(Zephal11Rank, FixedSettings) {
    {
        Fixture f;
        f.Add('V', 70.0f);
        const int ab = f.Add('F', 104.0f);
        f.Request('V', 70.0f);
        // Fixed settings also match within a tolerance: 0.05 is below 0.104, a tenth of a percent
        // of 104.
        f.Request('F', 104.05f);
        ASSERT_EQ(f.Rank(), 0);
        EXPECT_EQ(f.pairs.order[1], 2); // fixed settings come first
        EXPECT_EQ(f.pairs.first[1], ab);
    }
    {
        Fixture f; // only variable datasets loaded
        f.Add('V', 70.0f);
        f.Add('V', 90.0f);
        f.Request('F', 104.0f);
        // A fixed setting is not served from variable datasets, even though 104 would also lie
        // outside their range; the status is 4 and not 2.
        EXPECT_EQ(f.Rank(), 4);
        EXPECT_TRUE(
            f.report.Holds("REQUESTED AFTERBURNER, WET OR WITH JETS POWER SETTING --- PSC=    104.00"));
    }
}

TEST(Zephal11Rank, UnitsColumnsAndMismatch) {
    {
        Fixture f;
        f.profile.units = "LBS       ";
        f.Add('V', 70.0f);
        f.Add('V', 90.0f);
        f.Request('V', 8000.0f);
        ASSERT_EQ(f.Rank(), 0);
        EXPECT_FLOAT_EQ(f.pairs.ps[1], 7000.0f); // the second column was swapped to the front
        // Ranking changes the aircraft itself, so later steps find LBS in the first column. The
        // request for 8000 then falls between 7000 and 9000.
        EXPECT_EQ(f.aircraft.ds[2].units[0], "LBS       ");
        EXPECT_EQ(f.pairs.first[1], 1);
        EXPECT_EQ(f.pairs.second[1], 2);
    }
    {
        Fixture f;
        f.profile.units = "%RPM      ";
        f.Add('V', 70.0f);
        f.Request('V', 70.0f);
        // %RPM stands in neither units column, so no swap can help and the status is 3.
        EXPECT_EQ(f.Rank(), 3);
        EXPECT_TRUE(f.report.Holds("UNITS FROM THE SETUP FILE: %RPM"));
    }
}

// One dataset whose spectrum holds a single 1 kHz band of 100 dB at every angle.
Fixture OneBand() {
    Fixture f;
    const int k = f.Add('V', 80.0f);
    for (int i = 1; i <= Zephal11_NumAngles; ++i)
        for (int j = 1; j <= Zephal_NumBands; ++j)
            f.aircraft.ds[k].L[i][j] = j == 21 ? 100.0f : 0.0f;
    f.aircraft.jfirst = 8;
    return f;
}

TEST(Zephal11Propagation, StandardWeatherAt251Feet) {
    Fixture f = OneBand();
    EXPECT_NEAR(Zephal11_ImpedanceRatio(59, 29.92f), 1.0f, 1e-5f);
    Zephal11_Tables t;
    Zephal11_PROPAG(f.profile, f.aircraft, 1, 2, t);
    // Spreading from 250 to 251.19 ft and the absorption over the extra 1.19 ft.
    const float expected = 100.0f - 20.0f * std::log10(251.1886f / 250.0f) - 0.0011886f * 1.47f;
    EXPECT_NEAR(t.AL[5][2], expected, 2e-3f);
    EXPECT_NEAR(expected, 99.957f, 1e-3f);
}

TEST(Zephal11Propagation, GroundAttenuationCaseDifference) {
    Fixture f = OneBand();
    Zephal11_Tables with, without;
    f.profile.absorption = Zephal_ALPHA(80.0f, 40.0f);
    // The fourth argument picks the case: 1 includes ground attenuation, 2 leaves it out. The
    // weather is the same in both calls and cancels in the difference.
    Zephal11_PROPAG(f.profile, f.aircraft, 1, 1, with);
    Zephal11_PROPAG(f.profile, f.aircraft, 1, 2, without);
    for (int n = 1; n <= Zephal_NumDistances; ++n)
        EXPECT_NEAR(without.AL[3][n] - with.AL[3][n], Zephal_GroundAttenuation(21, n), 2e-3f) << n;
}

TEST(Zephal11Propagation, ToneCorrectionFadesWithDistance) {
    Fixture f;
    const int k = f.Add('V', 80.0f);
    for (int i = 1; i <= Zephal11_NumAngles; ++i)
        for (int j = 1; j <= Zephal_NumBands; ++j)
            f.aircraft.ds[k].L[i][j] = j == 21 ? 92.0f : 80.0f; // a 12 dB tone at 1 kHz
    Zephal11_Tables t;
    Zephal11_PROPAG(f.profile, f.aircraft, k, 2, t);
    // The 12 dB excess at 1 kHz gives a correction of a third of it, 4 dB.
    EXPECT_NEAR(t.C[1], 4.0f, 0.05f);
    for (int n = 1; n <= 13; ++n)
        EXPECT_NEAR(t.PNLT[1][n] - t.PNL[1][n], t.C[1], 1e-3f) << n;
    // The correction is whole up to distance 13 and gone from 18 on. In between it shrinks: 0.8 of
    // it, 3.2 dB, is left at distance 14 and 0.2, or 0.8 dB, at 17.
    EXPECT_NEAR(t.ALT[1][14] - t.AL[1][14], 0.8f * t.C[1], 1e-3f);
    EXPECT_NEAR(t.ALT[1][17] - t.AL[1][17], 0.2f * t.C[1], 1e-3f);
    for (int n = 18; n <= 22; ++n) {
        EXPECT_FLOAT_EQ(t.PNLT[1][n], t.PNL[1][n]);
        EXPECT_FLOAT_EQ(t.ALT[1][n], t.AL[1][n]);
    }
}

TEST(Zephal11Interpolation, LinearInPowerSetting) {
    Zephal11_Tables a, b, out;
    for (int i = 1; i <= Zephal11_NumAngles; ++i)
        for (int n = 1; n <= Zephal_NumDistances; ++n) {
            a.AL[i][n] = a.PNLT[i][n] = a.ALT[i][n] = a.PNL[i][n] = 90.0f;
            b.AL[i][n] = b.PNLT[i][n] = b.ALT[i][n] = b.PNL[i][n] = 100.0f;
        }
    // The higher setting is passed first, an order that ranking can produce. 92.5 lies a quarter
    // of the way from 90 to 100, so levels of 90 and 100 give 92.5.
    Zephal11_Interpolate(b, a, 100.0f, 90.0f, 92.5f, false, out);
    EXPECT_NEAR(out.AL[4][6], 92.5f, 1e-4f);
    EXPECT_NEAR(out.PNLT[19][22], 92.5f, 1e-4f);
    EXPECT_EQ(out.PNL[4][6], 0.0f); // PNL only for the full listing
}

TEST(Zephal11Deln, AdjustmentFollowsWhatTheLevelsAlreadyHold) {
    Fixture f = OneBand();
    f.Request('V', 80.0f);
    ASSERT_EQ(f.Rank(), 0);
    f.profile.deln = 2.0f;
    Zephal11_ApplyDeln(f.profile, f.aircraft, f.pairs);
    EXPECT_FLOAT_EQ(f.aircraft.ds[1].L[1][21], 102.0f);
    Zephal11_ApplyDeln(f.profile, f.aircraft, f.pairs); // the next profile reuses the data, DELN 2
    EXPECT_FLOAT_EQ(f.aircraft.ds[1].L[1][21], 102.0f);
    f.profile.deln = 3.0f;
    Zephal11_ApplyDeln(f.profile, f.aircraft, f.pairs);
    // Only the missing 1 dB is added to the 102 already there; adding the whole DELN again would
    // give 105.
    EXPECT_FLOAT_EQ(f.aircraft.ds[1].L[1][21], 103.0f);
}

TEST(Zephal11Deln, DatasetNotInUseIsLeftAlone) {
    Fixture f = OneBand();
    f.Add('V', 90.0f);
    // Add leaves the spectrum unset, so dataset 2 borrows the 100 dB band of dataset 1.
    f.aircraft.ds[2].L = f.aircraft.ds[1].L;
    f.Request('V', 80.0f);
    ASSERT_EQ(f.Rank(), 0);
    f.profile.deln = 2.0f;
    Zephal11_ApplyDeln(f.profile, f.aircraft, f.pairs);
    EXPECT_FLOAT_EQ(f.aircraft.ds[2].L[1][21], 100.0f);
    // Used by a later profile with the same DELN, it gets the whole adjustment.
    f.profile.s[1].value = 90.0f;
    ASSERT_EQ(f.Rank(), 0);
    Zephal11_ApplyDeln(f.profile, f.aircraft, f.pairs);
    // What has been applied must be remembered for each dataset. One record for the whole aircraft
    // would take DELN 2 as done and leave this level at 100.
    EXPECT_FLOAT_EQ(f.aircraft.ds[2].L[1][21], 102.0f);
}

} // namespace
