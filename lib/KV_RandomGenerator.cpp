#include "KV_RandomGenerator.h"

#include "KV_DateAndTime.h"
#include "KV_Math.h"

#include <cmath>

namespace {

uint32_t LowBitsOfPerformanceCounter() {
    return static_cast<uint32_t>(KV_GetRawPrecisePerformanceCounter());
}

double CheckedLog(double x) {
    if (x <= 0)
        KV_Math_RaiseLogError();
    return std::log(x);
}

double CheckedSqrt(double x) {
    if (x < 0)
        KV_Math_RaiseSqrtError();
    return std::sqrt(x);
}

double LnGamma(double x) {
    static const double c[6] = {76.18009173,  -86.50532033,  24.01409822,
                                -1.231739516, 0.00120858003, -5.36382e-6};
    const double z = x - 1;
    const double a = z + 5.5;
    double s = 1;
    for (int i = 0; i < 6; ++i)
        s += c[i] / (z + i + 1);
    return (z + 0.5) * CheckedLog(a) - a + CheckedLog(2.50662827465 * s);
}

} // namespace

KV_QuickUniformDistributionRandomGenerator::KV_QuickUniformDistributionRandomGenerator(
    RandomizeOnCreationType)
    : Seed(LowBitsOfPerformanceCounter()) {}

void KV_QuickUniformDistributionRandomGenerator::Randomize() {
    Seed = LowBitsOfPerformanceCounter();
}

KV_QuickUniformDistributionRandomGenerator &KV_GetDefaultUniformDistributionRandomGenerator() {
    static KV_QuickUniformDistributionRandomGenerator generator(1);
    return generator;
}

void KV_SetRandSeed(uint32_t seed) {
    KV_GetDefaultUniformDistributionRandomGenerator().SetSeed(seed);
}

uint32_t KV_GetRandSeed() {
    return KV_GetDefaultUniformDistributionRandomGenerator().GetSeed();
}

void KV_Randomize() {
    KV_GetDefaultUniformDistributionRandomGenerator().Randomize();
}

uint32_t KV_Random(uint32_t n) {
    return KV_GetDefaultUniformDistributionRandomGenerator().Random(n);
}

double KV_Random() {
    return KV_GetDefaultUniformDistributionRandomGenerator().Random();
}

double KV_NormalDistributionRandomGenerator::UnitSample() {
    if (HaveSpare) {
        HaveSpare = false;
        return Spare;
    }
    double p, q, r;
    do {
        p = 2 * Uniform.Random() - 1;
        q = 2 * Uniform.Random() - 1;
        r = q * q + p * p;
    } while (r >= 1 || r == 0);
    const double f = CheckedSqrt(-2 * CheckedLog(r) / r);
    Spare = p * f;
    HaveSpare = true;
    return q * f;
}

KV_PoissonDistributionRandomGenerator::KV_PoissonDistributionRandomGenerator(
    double mean, KV_QuickUniformDistributionRandomGenerator &uniform)
    : Mean(mean), Uniform(uniform) {
    if (Mean < 12) {
        Offset = std::exp(-Mean);
    } else {
        SqrtTwiceMean = CheckedSqrt(2 * Mean);
        LogMean = CheckedLog(Mean);
        Offset = Mean * LogMean - LnGamma(Mean + 1);
    }
}

int32_t KV_PoissonDistributionRandomGenerator::Sample() {
    if (!(Mean >= 12)) {
        int32_t k = -1;
        double a = 1;
        do {
            ++k;
            a *= Uniform.Random();
        } while (a > Offset);
        return k;
    }
    for (;;) {
        double y, e;
        do {
            const double u = Uniform.Random();
            y = std::sin(M_PI * u) / std::cos(M_PI * u);
            e = SqrtTwiceMean * y + Mean;
        } while (e < 0);
        const double k = std::trunc(e);
        const double t = 0.9 * (1 + y * y) * std::exp(k * LogMean - LnGamma(k + 1) - Offset);
        if (Uniform.Random() <= t)
            return static_cast<int32_t>(k);
    }
}

double KV_GammaDistributionRandomGenerator::Sample() {
    double u;
    do
        u = Uniform.Random();
    while (u == 0);
    return -Mean * std::log(u);
}
