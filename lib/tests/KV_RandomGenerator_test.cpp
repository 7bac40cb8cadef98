/*
 * Pins the uniform generator to its exact sequence and the other distributions to sample
 * statistics. The uniform generator multiplies a 32-bit seed by 134775813 and adds 1, and the
 * others draw from a uniform generator handed to them. Fixed seeds therefore make the statistical
 * checks repeatable too. The interpolator tests cover the mapping, its inverse and spans of zero
 * length.
 */
#include "KV_RandomGenerator.h"

#include "KVTestSupport.h"
#include "KV_LinearInterpolator.h"
#include "KV_LogarithmicInterpolator.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(KV_QuickUniformDistributionRandomGenerator, SequenceFromSeedZero) {
    KV_QuickUniformDistributionRandomGenerator g(0);
    EXPECT_EQ(g.AdvanceAndGetSeed(), 1u);
    EXPECT_EQ(g.AdvanceAndGetSeed(), 134775814u);
    // Unsigned arithmetic wraps modulo 2^32 here just as the generator's seed does.
    EXPECT_EQ(g.AdvanceAndGetSeed(), 134775814u * 134775813u + 1u);
    KV_QuickUniformDistributionRandomGenerator h(0);
    EXPECT_DOUBLE_EQ(h.Random(), 1 / 4294967295.0);
}

TEST(KV_QuickUniformDistributionRandomGenerator, RangesReproduceTheFoldedProducts) {
    KV_QuickUniformDistributionRandomGenerator g(12345);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t before = g.GetSeed();
        // The seed expected after one step. Each call of Random(n) must advance the seed exactly
        // once, whatever n is, as the check at the end of the loop shows.
        const uint32_t next = before * 134775813u + 1u;
        switch (i % 4) {
        case 0:
            EXPECT_EQ(g.Random(1), 0u);
            break;
        case 1:
            EXPECT_EQ(g.Random(65536), next >> 16);
            break;
        case 2:
            // The result is the high word of next * 1000, which scales the seed to 0..999. With
            // 65536 the same rule leaves just the upper 16 bits.
            EXPECT_EQ(g.Random(1000), static_cast<uint32_t>((uint64_t{next} * 1000) >> 32));
            break;
        default: {
            // Beyond 65536 the products wrap exactly as the shuffle tables expect.
            const uint32_t n = 3000000000u;
            // The halves of next are multiplied by n separately in 32 bits. A high half of 2
            // already gives 6000000000, beyond 4294967295, so bits are lost and the result is no
            // longer the plain high word.
            const uint32_t p = (next >> 16) * n;
            EXPECT_EQ(g.Random(n), (((((next & 0xFFFF) * n) >> 16) + (p & 0xFFFF)) >> 16) + (p >> 16));
        }
        }
        EXPECT_EQ(g.GetSeed(), next);
    }
}

TEST(KV_QuickUniformDistributionRandomGenerator, DefaultGenerator) {
    // No test seeds the default generator before this one reads its untouched state.
    KV_SetRandSeed(1);
    EXPECT_EQ(KV_GetRandSeed(), 1u);
    // Seed 1 steps to 134775814, which is then divided by 2^32 - 1.
    EXPECT_DOUBLE_EQ(KV_Random(), 134775814 / 4294967295.0);
    EXPECT_EQ(&KV_GetDefaultUniformDistributionRandomGenerator(),
              &KV_GetDefaultUniformDistributionRandomGenerator());
    KV_SetRandSeed(0);
    EXPECT_EQ(KV_Random(65536), 0u);
    // The seeds from here on cannot be predicted, so no value is checked. The default generator is
    // left in that state for whatever runs later.
    KV_Randomize();
    KV_QuickUniformDistributionRandomGenerator r(
        KV_QuickUniformDistributionRandomGenerator::RandomizeOnCreation);
    (void)r.Random(10);
}

TEST(KV_NormalDistributionRandomGenerator, PairsFromOnePolarStep) {
    // Two uniform generators with one seed, so that each normal generator has its own stream and
    // the samples must agree exactly.
    KV_QuickUniformDistributionRandomGenerator u1(99), u2(99);
    KV_NormalDistributionRandomGenerator a(10, 2, u1), b(10, 2, u2);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(a.Sample(), b.Sample());
    KV_QuickUniformDistributionRandomGenerator u(7);
    KV_NormalDistributionRandomGenerator n(0, 1, u);
    // One step makes two values; the first is returned and the second kept for the next call.
    n.UnitSample();
    const uint32_t seed = u.GetSeed();
    n.UnitSample();
    EXPECT_EQ(u.GetSeed(), seed); // the spare needs no draws
    // The mean and spread of many samples are those asked for.
    double sum = 0, sum2 = 0;
    const int count = 20000;
    KV_NormalDistributionRandomGenerator m(5, 3, u);
    for (int i = 0; i < count; ++i) {
        const double x = m.Sample();
        sum += x;
        sum2 += x * x;
    }
    const double mean = sum / count;
    EXPECT_NEAR(mean, 5, 0.1);
    // The spread comes from the mean of the squares less the square of the mean. The standard
    // error of the mean is 3 / sqrt(20000), about 0.02, so 0.1 leaves ample room.
    EXPECT_NEAR(std::sqrt(sum2 / count - mean * mean), 3, 0.1);
}

TEST(KV_PoissonDistributionRandomGenerator, Counts) {
    KV_QuickUniformDistributionRandomGenerator u(3);
    KV_PoissonDistributionRandomGenerator zero(0, u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(zero.Sample(), 0);
    for (double mean : {4.0, 20.0}) {
        KV_PoissonDistributionRandomGenerator p(mean, u);
        double sum = 0;
        const int count = 20000;
        for (int i = 0; i < count; ++i) {
            const int32_t k = p.Sample();
            ASSERT_GE(k, 0);
            sum += k;
        }
        // The tolerance grows with the mean: 0.12 for 4 and 0.6 for 20.
        EXPECT_NEAR(sum / count, mean, mean * 0.03) << mean;
    }
}

TEST(KV_GammaDistributionRandomGenerator, ExponentialMean) {
    KV_QuickUniformDistributionRandomGenerator u(11);
    KV_GammaDistributionRandomGenerator g(2.5, u);
    double sum = 0;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        const double x = g.Sample();
        ASSERT_GE(x, 0);
        sum += x;
    }
    // Just the sign and the mean are checked, not the shape of the distribution.
    EXPECT_NEAR(sum / count, 2.5, 0.1);
}

TEST(KV_Interpolators, LinearAndLogarithmic) {
    const KV_LinearInterpolator linear(0, 10, 0, 100);
    EXPECT_DOUBLE_EQ(linear.Interpolate(5), 50);
    // The arguments are the input's low and high, then the output's: 3 is halfway from 2 to 4, and
    // halfway from 1 to 5 is 3.
    EXPECT_DOUBLE_EQ(KV_LinearInterpolator(2, 4, 1, 5).Interpolate(3), 3);
    EXPECT_EQ(KV_LinearInterpolator().Interpolate(7), 0);
    const KV_LogarithmicInterpolator log(1, 100, 0, 2);
    // 10 is halfway between 1 and 100 on a logarithmic scale, so it maps to the middle of 0..2.
    EXPECT_DOUBLE_EQ(log.Interpolate(10), 1);
    EXPECT_DOUBLE_EQ(log.InverseInterpolate(1), 10);
    EXPECT_NEAR(log.InverseInterpolate(log.Interpolate(37)), 37, 1e-12);
}

TEST(KV_Interpolators, DegenerateSpansAreAssertedWithoutDividingByZero) {
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    const KV_LinearInterpolator flat(3, 3, 7, 9);
    // With no span to divide by, every input is meant to give the low output value, here 7 and not
    // 9.
    EXPECT_EQ(flat.Interpolate(100), 7);
    EXPECT_NE(log.Text().find("DeltaInd != 0"), std::string::npos);
    EXPECT_NE(log.Text().find("lib/KV_LinearInterpolator"), std::string::npos);
    // A negative bound has no logarithm, so just the assertion's text is checked and nothing is
    // interpolated.
    const KV_LogarithmicInterpolator bad(-1, 10, 0, 1);
    EXPECT_NE(log.Text().find("IndependentVariable_Low > 0"), std::string::npos);
    EXPECT_NE(log.Text().find("lib/KV_LogarithmicInterpolator"), std::string::npos);
    const KV_LogarithmicInterpolator same(10, 10, 4, 5);
    EXPECT_EQ(same.Interpolate(1000), 4);
}
