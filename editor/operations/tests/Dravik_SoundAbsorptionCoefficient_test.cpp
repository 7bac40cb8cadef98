// Sound absorption against ISO 9613-1, whose equations are written out below from the standard as
// the outside check (the standard's own, simpler saturation vapour pressure included), and the
// choice of the month with the sixth-smallest absorption.

#include "Dravik_SoundAbsorptionCoefficient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// ISO 9613-1:1993, equations (3) to (5) and annex B's vapour pressure, in dB/m.
double Iso9613Absorption(double celsius, double humidity, double millibars, double f) {
    const double T = celsius + 273.15, T0 = 293.15, T01 = 273.16;
    const double paOverPr = millibars / 1013.25;
    const double C = -6.8346 * std::pow(T01 / T, 1.261) + 4.6151;
    const double h = humidity * std::pow(10.0, C) / paOverPr;
    const double frO = paOverPr * (24 + 4.04e4 * h * (0.02 + h) / (0.391 + h));
    const double frN = paOverPr * std::pow(T / T0, -0.5) *
                       (9 + 280 * h * std::exp(-4.170 * (std::pow(T / T0, -1.0 / 3) - 1)));
    return 8.686 * f * f *
           (1.84e-11 / paOverPr * std::sqrt(T / T0) +
            std::pow(T / T0, -2.5) * (0.01275 * std::exp(-2239.1 / T) / (frO + f * f / frO) +
                                      0.1068 * std::exp(-3352.0 / T) / (frN + f * f / frN)));
}

KV_Array<double> Months(double (*value)(int month)) {
    KV_Array<double> months;
    months.SetLength(12, 0.0);
    for (int m = 0; m < 12; ++m)
        months[m] = value(m);
    return months;
}
} // namespace

TEST(SoundAbsorption, TheStandardsTableValuesAt20DegreesAnd70Percent) {
    EXPECT_NEAR(Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(20, 70, 1013.25, 1000) * 1000, 4.98,
                0.005);
    EXPECT_NEAR(Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(20, 70, 1013.25, 4000), 0.0231,
                0.00005);
}

TEST(SoundAbsorption, AgreesWithTheIsoEquationsWithinFiveHundredthsOfAPercentOverTheirRange) {
    double worst = 0;
    for (double t = -20; t <= 50; t += 5)
        for (double rh = 10; rh <= 100; rh += 15)
            for (double f : {50.0, 100.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 10000.0})
                for (double p : {900.0, 1013.25}) {
                    const double ours = Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(t, rh, p, f);
                    const double iso = Iso9613Absorption(t, rh, p, f);
                    worst = std::max(worst, std::fabs(ours / iso - 1));
                }
    EXPECT_LT(worst, 0.0005);
    EXPECT_GT(worst, 0); // the two vapour pressures do differ
}

TEST(SoundAbsorption, NoValueBelowAbsoluteZeroOrWithoutPressure) {
    EXPECT_TRUE(
        std::isnan(Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(-273.15, 50, 1013.25, 1000)));
    EXPECT_TRUE(std::isnan(Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(-300, 50, 1013.25, 1000)));
    EXPECT_TRUE(std::isnan(Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(15, 50, 0, 1000)));
    EXPECT_TRUE(std::isnan(Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(15, 50, -5, 1000)));
}

TEST(SoundAbsorption, TheMonthWithTheSixthSmallestCoefficient) {
    const auto same = Months([](int) { return 15.0; });
    const auto humid = Months([](int) { return 70.0; });
    const auto pressure = Months([](int) { return 1013.25; });
    // Equal coefficients: the heap sort leaves months 1 to 11 in order and January last.
    EXPECT_EQ(
        Dravik_ComputeMonthIndexWithSixthSmallestSoundAbsorptionCoefficient(same, humid, pressure, 1000), 6);
    // At 1 kHz and 15 degrees, in dry air, the drier the air the more it absorbs: humidities falling
    // through the year give coefficients rising through it.
    const auto drying = Months([](int m) { return 32.0 - 2 * m; });
    for (int m = 1; m < 12; ++m)
        ASSERT_LT(Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(15, drying[m - 1], 1013.25, 1000),
                  Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(15, drying[m], 1013.25, 1000));
    EXPECT_EQ(
        Dravik_ComputeMonthIndexWithSixthSmallestSoundAbsorptionCoefficient(same, drying, pressure, 1000), 5);
    // Months without a value sort after every number, so a valid month is chosen.
    const auto frozen = Months([](int m) { return m < 6 ? -300.0 : 15.0; });
    const long m =
        Dravik_ComputeMonthIndexWithSixthSmallestSoundAbsorptionCoefficient(frozen, drying, pressure, 1000);
    EXPECT_EQ(m, 11);
}
