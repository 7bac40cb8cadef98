/*
 * Checks the shared acoustics: atmospheric absorption, the interpolation routine, the standard
 * distances, ground attenuation, and the noy, perceived noise, tone and A-weighted measures. Most
 * tests build a spectrum from a flat or silent base, change one band or a short run, and compare
 * the result with a value that can be worked out by hand. Band arrays count from 1, with 1 kHz at
 * band 21 and 50 Hz at band 8. Spectra without usable energy must give the no-data value and not a
 * low level.
 */
#include "ZephalShared_Acoustics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Zephal_Bands Flat(float level) {
    Zephal_Bands b{};
    for (int n = 1; n <= Zephal_NumBands; ++n)
        b[n] = level;
    return b;
}

// Zero decibels is a real level, and 31 such bands add up to about 15 dB, so silence is set at
// -200.
Zephal_Bands Silent() {
    Zephal_Bands b{};
    for (int n = 1; n <= Zephal_NumBands; ++n)
        b[n] = -200.0f;
    return b;
}

TEST(ZephalAbsorption, StandardDayFormulaReproducesTheTable) {
    const Zephal_Bands alpha = Zephal_ALPHA(59.0f, 70.0f);
    const Zephal_Bands &table = Zephal_ALPHASTD();
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(alpha[n], 0.0f) << "band " << n;
    // The table holds the formula's values rounded to 0.01 dB per 1000 ft.
    for (int n = 8; n <= Zephal_NumBands; ++n)
        EXPECT_NEAR(alpha[n], table[n], 0.006f) << "band " << n;
}

// SAE ARP 866A evaluated independently (Lagrange form of the quadratic through the same three
// table points), dB per 1000 ft.
struct AbsorptionCase {
    float t, h;
    int band;
    float expected;
};
const AbsorptionCase kAbsorption[] = {
    {32, 30, 10, 0.0962f},  {32, 30, 16, 0.7555f}, {32, 30, 21, 4.231f},   {32, 30, 26, 16.8058f},
    {32, 30, 31, 34.6134f}, {77, 20, 10, 0.1393f}, {77, 20, 21, 2.1185f},  {77, 20, 31, 60.8032f},
    {95, 80, 16, 0.6687f},  {95, 80, 26, 7.074f},  {50, 10, 21, 6.5302f},  {50, 10, 31, 26.9301f},
    {86, 50, 10, 0.1535f},  {86, 50, 26, 6.4535f}, {86, 50, 31, 22.7038f},
};

TEST(ZephalAbsorption, OtherWeatherFollowsArp866a) {
    for (const auto &c : kAbsorption) {
        const Zephal_Bands alpha = Zephal_ALPHA(c.t, c.h);
        // The tolerance is 0.2 % of the expected value because the cases run from about 0.1 to 60
        // dB; one fixed tolerance would be too loose for the low bands or too tight for the high
        // ones.
        EXPECT_NEAR(alpha[c.band], c.expected, 0.002f * c.expected)
            << c.t << " F " << c.h << " % band " << c.band;
    }
}

TEST(ZephalAbsorption, AitkenInterpolationPassesThroughTablePoints) {
    const float xs[] = {0.0f, 1.0f, 2.0f, 4.0f};
    const float ys[] = {1.0f, 3.0f, 2.0f, 5.0f};
    // The last two arguments are the number of points and the degree. Unlike the band arrays,
    // these tables count from 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Zephal_ATKN(xs[i], xs, ys, 4, 2), ys[i], 1e-5f);
    // A quadratic is reproduced exactly between the points.
    const float qx[] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    float qy[5];
    for (int i = 0; i < 5; ++i)
        qy[i] = 2.0f * qx[i] * qx[i] - qx[i] + 1.0f;
    // Degree 2 must reproduce the parabola between its points: at 2.5 it is 12.5 - 2.5 + 1 = 11.
    EXPECT_NEAR(Zephal_ATKN(2.5f, qx, qy, 5, 2), 2.0f * 6.25f - 2.5f + 1.0f, 1e-4f);
}

TEST(ZephalDistances, StandardListAndLabels) {
    const Zephal_Distances &d = Zephal_StandardDistances();
    // Distances rise by a factor of 10^0.1, so entry n is 10^(2.2 + n/10) ft: 10^2.3 = 199.53 for
    // the first and 10^4.4 = 25118.9 for the last.
    EXPECT_NEAR(d[1], 199.53f, 0.01f);
    EXPECT_NEAR(d[2], 251.19f, 0.01f);
    EXPECT_NEAR(d[8], 1000.0f, 0.01f);
    EXPECT_NEAR(d[22], 25118.9f, 0.1f);
    EXPECT_EQ(Zephal_NominalDistances()[8], 1000);
    // Labels are rounded whole numbers, 25000 for 25118.9 ft, so they do not serve for
    // calculation.
    EXPECT_EQ(Zephal_NominalDistances()[22], 25000);
}

TEST(ZephalGroundAttenuation, LowAndHighBandsShareRows) {
    // Band 3 uses the row of band 8, and band 31 that of band 27.
    EXPECT_EQ(Zephal_GroundAttenuation(3, 5), Zephal_GroundAttenuation(8, 5));
    EXPECT_EQ(Zephal_GroundAttenuation(31, 9), Zephal_GroundAttenuation(27, 9));
    EXPECT_FLOAT_EQ(Zephal_GroundAttenuation(16, 3), 7.0f);
    EXPECT_FLOAT_EQ(Zephal_GroundAttenuation(8, 1), 0.0f);
}

TEST(ZephalNoy, BreakPointsOfTheNoyCurves) {
    // The second argument counts from the 50 Hz band, so it is the band number less 7: 14 is band
    // 21, and 1 is band 8.
    EXPECT_NEAR(Zephal_NOY(40.0f, 14), 1.0f, 1e-4f);                              // 1 kHz: 1 noy at 40 dB
    EXPECT_NEAR(Zephal_NOY(50.0f, 14), 2.0f, 1e-3f);                              // doubling per 10 dB
    EXPECT_NEAR(Zephal_NOY(25.0f, 14), 0.3f, 1e-4f);                              // lower break SPL(e)
    EXPECT_NEAR(Zephal_NOY(16.0f, 14), 0.1f, 1e-4f);                              // SPL(d)
    EXPECT_EQ(Zephal_NOY(15.9f, 14), 0.0f);                                       // below SPL(d)
    EXPECT_NEAR(Zephal_NOY(91.0f, 1), std::pow(10.0f, 0.030103f * 39.0f), 1e-2f); // 50 Hz above SPL(a)
}

TEST(ZephalMetrics, PerceivedNoiseLevel) {
    Zephal_Bands s = Silent();
    s[21] = 40.0f; // 1 kHz alone at 40 dB is 1 noy, 40 PNdB
    EXPECT_NEAR(Zephal_PNLCAL(s, 1), 40.0f, 1e-3f);
    // A level above the range of the noy curves makes the whole result no-data instead of being
    // capped.
    s[21] = 151.0f;
    EXPECT_EQ(Zephal_PNLCAL(s, 1), Zephal_NoData);
    EXPECT_EQ(Zephal_PNLCAL(Silent(), 1), Zephal_NoData);
    // Bands below 50 Hz never count.
    Zephal_Bands low = Silent();
    low[5] = 120.0f;
    EXPECT_EQ(Zephal_PNLCAL(low, 1), Zephal_NoData);
}

struct ToneCase {
    int band;
    float excess;
    float expected;
};

TEST(ZephalMetrics, ToneCorrectionOfAProtrudingBand) {
    // The correction is a third of the excess at band 21 and a sixth at bands 12 and 15: 12 dB
    // gives 4 and 2. The excess counts up to 20 dB, so 25 dB gives 20/3 and 20/6, and 2 dB is too
    // small to count.
    const ToneCase cases[] = {{21, 12.0f, 4.0f},
                              {15, 12.0f, 2.0f},
                              {21, 25.0f, 6.6666665f},
                              {12, 25.0f, 3.3333333f},
                              {21, 2.0f, 0.0f}};
    for (const auto &c : cases) {
        Zephal_Bands s = Flat(60.0f);
        s[c.band] += c.excess;
        // Starting from -1 shows that the function writes 0 itself when it finds no tone.
        int toneBand = -1;
        EXPECT_NEAR(Zephal_TONCOR(s, 1, 10, &toneBand), c.expected, 1e-4f) << "band " << c.band;
        EXPECT_EQ(toneBand, c.expected > 0 ? c.band : 0);
    }
    EXPECT_EQ(Zephal_TONCOR(Flat(60.0f), 1, 10), 0.0f);
}

TEST(ZephalMetrics, ToneCorrectionNeedsALongEnoughRun) {
    // Nine bands of 20 dB or more around the loudest: enough for the flight rule, too few for the
    // static one.
    Zephal_Bands s = Flat(10.0f);
    for (int n = 17; n <= 25; ++n)
        s[n] = 60.0f;
    s[21] = 75.0f;
    // The third argument is the shortest run accepted. Bands 17 to 25 make nine, since their
    // neighbours at 10 dB end the run, so 9 gives a correction and 10 gives none.
    EXPECT_GT(Zephal_TONCOR(s, 1, 9), 0.0f);
    EXPECT_EQ(Zephal_TONCOR(s, 1, 10), 0.0f);
}

TEST(ZephalMetrics, AWeightedLevelWithEachTable) {
    Zephal_Bands s = Silent();
    s[21] = 80.0f;
    EXPECT_NEAR(Zephal_ALCAL(s, 1, Zephal_AWeightingFlight()), 80.0f, 1e-4f);
    Zephal_Bands hi = Silent();
    hi[31] = 80.0f;
    // Band 31 shows which table is in use: its weight is -1.1 dB in the flight table and -2.5 dB
    // in the static one, while 1 kHz has weight 0.
    EXPECT_NEAR(Zephal_ALCAL(hi, 1, Zephal_AWeightingFlight()), 78.9f, 1e-4f);
    EXPECT_NEAR(Zephal_ALCAL(hi, 1, Zephal_AWeightingStatic()), 77.5f, 1e-4f);
    EXPECT_EQ(Zephal_ALCAL(Silent(), 1, Zephal_AWeightingFlight()), Zephal_NoData);
    // Bands below the first band in use are left out.
    Zephal_Bands low = Silent();
    low[3] = 120.0f;
    // The lower limit here is the second argument, 8, which leaves out band 3 despite its 120 dB.
    EXPECT_EQ(Zephal_ALCAL(low, 8, Zephal_AWeightingStatic()), Zephal_NoData);
}

} // namespace
