#pragma once
// The framework's quick uniform pseudo-random generator: a 32-bit linear congruential generator,
// fast and fully reproducible from its seed (Seed = Seed * 134775813 + 1 modulo 2^32). Shuffles
// and temporary names depend on its exact sequence.

#include <cstdint>

class KV_QuickUniformDistributionRandomGenerator {
public:
    explicit KV_QuickUniformDistributionRandomGenerator(uint32_t seed = 1) : Seed(seed) {}

    void SetSeed(uint32_t seed) { Seed = seed; }
    uint32_t GetSeed() const { return Seed; }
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
