#pragma once
// A fixed pseudo-random sequence (a 64-bit linear congruential generator), so that every run of a
// benchmark builds the same scene.

#include <cstdint>

struct BenchSequence {
    uint64_t State = 0x9E3779B97F4A7C15ull;
    // The next number, uniform in [0, 1).
    double Next() {
        State = State * 6364136223846793005ull + 1442695040888963407ull;
        return (double)(State >> 11) / (double)(1ull << 53);
    }
};
