// Air absorption (HUMID, ABSCOEF), the per-band table built from the deck's weather (ATMABS) and the
// cutoff-distance search (CUTDIST).

#include "Gunnery_Absorption.h"
#include "Gunnery_Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gunnery;

namespace {

// The result is the relative humidity times saturation pressure over ambient pressure, in percent:
// at 20 C saturation is about 2.34 kPa, so 50 * 2.34 / 101.325 gives 1.15.
TEST(Absorption, HumidityAtTwentyDegreesAndHalfSaturation) {
    EXPECT_NEAR(HUMID(50.0f, 101.325f, 293.15f), 1.153f, 0.002f);
    // Saturation at the triple point: 0.6112 kPa against 101.325 kPa.
    EXPECT_NEAR(HUMID(100.0f, 101.325f, 273.16f), 0.6032f, 0.002f);
}

TEST(Absorption, CoefficientAtOneKilohertz) {
    AbsorptionMemory memory;
    float work[4];
    const float h = HUMID(50.0f, 101.325f, 293.15f);
    const float alpha = ABSCOEF(1000.0f, 101.325f, 293.15f, h, work, memory);
    EXPECT_NEAR(alpha, 5.81e-4f, 0.02e-4f);
    // 8.68589 is 20 / ln 10, decibels per neper, so 5.81e-4 nepers per metre over 1000 m is about
    // 5.05 dB.
    EXPECT_NEAR(alpha * 8.68589f * 1000.0f, 5.05f, 0.02f);
    // The work array is also an output: its last element holds the sum of the three before it, and
    // the coefficient is that sum times the frequency squared.
    EXPECT_FLOAT_EQ(work[3], work[0] + work[1] + work[2]);
    EXPECT_FLOAT_EQ(alpha, 1000.0f * 1000.0f * work[3]);
}

// The relaxation frequencies depend on the air and not on the sound's frequency, so those stored
// by the 125 Hz call serve the 4000 Hz one. Pressure and temperature must stay the same between
// the two calls.
TEST(Absorption, NegativeHumidityReusesTheRelaxationFrequencies) {
    AbsorptionMemory memory;
    float work[4];
    const float h = 0.8f;
    ABSCOEF(125.0f, 101.325f, 283.15f, h, work, memory);
    const float reused = ABSCOEF(4000.0f, 101.325f, 283.15f, -1.0f, work, memory);
    AbsorptionMemory fresh;
    EXPECT_FLOAT_EQ(reused, ABSCOEF(4000.0f, 101.325f, 283.15f, h, work, fresh));
}

// With no water vapour at one atmosphere the oxygen value is 24 Hz, and nitrogen's is 9 Hz scaled
// by temperature, here about 8.85 Hz.
TEST(Absorption, DryAirRelaxationFrequencies) {
    AbsorptionMemory memory;
    float work[4];
    const float T = 303.15f;
    ABSCOEF(500.0f, 101.325f, T, 0.0f, work, memory);
    EXPECT_FLOAT_EQ(memory.frO, 24.0f);
    EXPECT_NEAR(memory.frN, 9.0f / std::sqrt(T / 293.15f), 1e-5f);
}

// 68 F is exactly 20 C. The two factors differ by about 5 parts in 10000, far more than
// EXPECT_FLOAT_EQ tolerates, so a band given the other's factor fails.
TEST(BandAbsorption, FirstBandAndTheOthersUseTheirOwnDecibelFactors) {
    std::vector<Band> bands = {{500.0f, 100.0f, 0.0f}, {1000.0f, 100.0f, 0.0f}, {4000.0f, 100.0f, 0.0f}};
    AbsorptionMemory memory;
    ATMABS(bands, 68.0f, 50.0f, memory);
    const float T = (68.0f - 32.0f) / 1.8f + 273.15f;
    const float h = HUMID(50.0f, 101.325f, T);
    AbsorptionMemory check;
    float work[4];
    EXPECT_FLOAT_EQ(bands[0].absorption, 8.68589f * ABSCOEF(500.0f, 101.325f, T, h, work, check));
    EXPECT_FLOAT_EQ(bands[1].absorption, 8.69f * ABSCOEF(1000.0f, 101.325f, T, h, work, check));
    EXPECT_FLOAT_EQ(bands[2].absorption, 8.69f * ABSCOEF(4000.0f, 101.325f, T, h, work, check));
    EXPECT_NEAR(bands[1].absorption * 1000.0f, 5.05f, 0.03f); // dB per km at 20 C, 50 %
}

// ABSCOEF takes zero humidity as dry air, which still absorbs; the exact zeros expected here
// belong to ATMABS.
TEST(BandAbsorption, NoHumidityMeansNoAbsorption) {
    std::vector<Band> bands = {{500.0f, 100.0f, 0.0f}, {1000.0f, 100.0f, 0.0f}};
    AbsorptionMemory memory;
    ATMABS(bands, 59.0f, 0.0f, memory);
    EXPECT_EQ(bands[0].absorption, 0.0f);
    EXPECT_EQ(bands[1].absorption, 0.0f);
}

// Level of the cutoff search at distance R: the band levels taken at 100 m.
float searchLevel(const std::vector<Band> &bands, float R) {
    float energy = 0.0f;
    for (const Band &b : bands) {
        energy += std::pow(10.0f, (b.level - b.absorption * R) / 10.0f);
    }
    // Spherical spreading from the 100 m reference: minus 20 dB at 1000 m. Absorption above is
    // charged over the whole of R, not R - 100.
    return 10.0f * std::log10(energy) + 20.0f * std::log10(100.0f / R);
}

// At 1000 m these bands still give about 89.5 dB, and at the far end even the least absorbed one
// has lost 1000 dB, so each cutoff is crossed strictly inside the search range.
TEST(CutoffDistance, EndsWithinHalfADecibelOfTheCutoff) {
    const std::vector<Band> bands = {
        {250.0f, 110.0f, 1.0e-3f}, {1000.0f, 105.0f, 5.0e-3f}, {4000.0f, 95.0f, 3.0e-2f}};
    for (float cutoff : {65.0f, 50.0f, 40.0f}) {
        const float R = CUTDIST(bands, cutoff);
        EXPECT_GT(R, 1000.0f);
        EXPECT_LT(R, 1000000.0f);
        EXPECT_NEAR(searchLevel(bands, R), cutoff, 0.5f) << "cutoff " << cutoff;
    }
}

// Without absorption, 200 dB at 100 m is still 120 dB at 1000 km, so no crossing exists and the
// far limit comes back exactly.
TEST(CutoffDistance, SourceLouderThanTheCutoffEverywhereGivesTheFarEnd) {
    const std::vector<Band> bands = {{100.0f, 200.0f, 0.0f}};
    EXPECT_EQ(CUTDIST(bands, 65.0f), 1000000.0f);
}

// 60 dB at 100 m is 40 dB at 1000 m, already below the cutoff. An empty band list carries no
// energy and ends at the same near limit.
TEST(CutoffDistance, SourceQuieterThanTheCutoffAtOneKilometreEndsThere) {
    const std::vector<Band> quiet = {{100.0f, 60.0f, 0.0f}};
    EXPECT_NEAR(CUTDIST(quiet, 65.0f), 1000.0f, 0.01f);
    EXPECT_NEAR(CUTDIST({}, 65.0f), 1000.0f, 0.01f);
}

} // namespace
