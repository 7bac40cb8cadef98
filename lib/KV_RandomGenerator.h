#pragma once
// The framework's pseudo-random numbers. KV_QuickUniformDistributionRandomGenerator is a 32-bit
// linear congruential generator (Seed = Seed * 134775813 + 1 modulo 2^32), fast and fully
// reproducible from its seed; shuffles and temporary names depend on its exact sequence. A
// process-wide default instance (seed 1 until set) serves KV_Random and its companions. The
// normal, Poisson and exponential generators draw from a uniform generator that must outlive them.

#include <cstdint>

class KV_QuickUniformDistributionRandomGenerator {
public:
    enum RandomizeOnCreationType { RandomizeOnCreation };

    explicit KV_QuickUniformDistributionRandomGenerator(uint32_t seed = 1) : Seed(seed) {}
    // Seeded from the performance counter.
    explicit KV_QuickUniformDistributionRandomGenerator(RandomizeOnCreationType);

    void SetSeed(uint32_t seed) { Seed = seed; }
    uint32_t GetSeed() const { return Seed; }
    // Seeds from the low 32 bits of the performance counter.
    void Randomize();
    void AdvanceSeed() { Seed = Seed * 134775813u + 1u; }
    uint32_t AdvanceAndGetSeed() {
        AdvanceSeed();
        return Seed;
    }
    // 0 <= result < n: floor(seed * n / 2^32) for n up to 65536, the same folded products beyond.
    uint32_t Random(uint32_t n) {
        const uint32_t s = AdvanceAndGetSeed();
        const uint32_t hi = s >> 16;
        const uint32_t lo = s & 0xFFFF;
        const uint32_t p = hi * n;
        return ((((lo * n) >> 16) + (p & 0xFFFF)) >> 16) + (p >> 16);
    }
    // A value in [0, 1], both ends possible.
    double Random() { return AdvanceAndGetSeed() / 4294967295.0; }

private:
    uint32_t Seed;
};

KV_QuickUniformDistributionRandomGenerator &KV_GetDefaultUniformDistributionRandomGenerator();
void KV_SetRandSeed(uint32_t seed);
uint32_t KV_GetRandSeed();
void KV_Randomize();
uint32_t KV_Random(uint32_t n);
double KV_Random();

// Normal values by the polar method; each polar step yields two values, so the second of a pair
// draws nothing from the uniform generator.
class KV_NormalDistributionRandomGenerator {
public:
    KV_NormalDistributionRandomGenerator(double mean, double standardDeviation,
                                         KV_QuickUniformDistributionRandomGenerator &uniform)
        : Mean(mean), StandardDeviation(standardDeviation), Uniform(uniform) {}
    double Sample() { return UnitSample() * StandardDeviation + Mean; }
    double UnitSample();

private:
    double Mean;
    double StandardDeviation;
    KV_QuickUniformDistributionRandomGenerator &Uniform;
    bool HaveSpare = false;
    double Spare = 0;
};

// Poisson counts: multiplication of uniforms below a mean of 12, rejection from a Lorentzian above.
class KV_PoissonDistributionRandomGenerator {
public:
    KV_PoissonDistributionRandomGenerator(double mean, KV_QuickUniformDistributionRandomGenerator &uniform);
    int32_t Sample();

private:
    double Mean;
    KV_QuickUniformDistributionRandomGenerator &Uniform;
    double SqrtTwiceMean = 0;
    double LogMean = 0;
    double Offset = 0;
};

// Exponentially distributed values with the given mean (the gamma distribution of order one).
class KV_GammaDistributionRandomGenerator {
public:
    KV_GammaDistributionRandomGenerator(double mean, KV_QuickUniformDistributionRandomGenerator &uniform)
        : Mean(mean), Uniform(uniform) {}
    double Sample();

private:
    double Mean;
    KV_QuickUniformDistributionRandomGenerator &Uniform;
};
