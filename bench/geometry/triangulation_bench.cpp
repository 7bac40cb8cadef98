// Triangulating scattered points into a scattered-point field: 1,000,000 points inserted row by
// row (each walk starts next to the new point), and 100,000 points in a shuffled order (as the grid
// file library inserts them: the location walk then crosses a good part of the triangulation for
// every point); then interpolating at 1,000,000 probes and tracing one contour. Points are a
// jittered lattice at 25 m spacing, values a noise-like level around a source.

#include "KVCG_ArbitraryPointScalarField.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Sample {
    double x, y, z;
};

std::vector<Sample> MakeSamples(int32_t n, bool shuffled) {
    std::mt19937_64 gen(20240601);
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    const int32_t side = static_cast<int32_t>(std::lround(std::sqrt(double(n))));
    std::vector<Sample> samples;
    samples.reserve(size_t(side) * side);
    for (int32_t i = 0; i < side; ++i)
        for (int32_t j = 0; j < side; ++j) {
            const double x = 350000 + 25.0 * (i + jitter(gen)), y = 4200000 + 25.0 * (j + jitter(gen));
            const double di = x - 362500, dj = y - 4212500;
            samples.push_back({x, y, 10 * std::log10(1e12 / (di * di + dj * dj + 1e4))});
        }
    if (shuffled)
        std::shuffle(samples.begin(), samples.end(), gen);
    return samples;
}

KVCG_ArbitraryPointScalarField Triangulate(const std::vector<Sample> &samples) {
    KVCG_ArbitraryPointScalarField field(10000000.0);
    for (const Sample &s : samples)
        field.AddPoint(KVCG_Point(s.x, s.y), s.z);
    return field;
}

void BM_Triangulate(benchmark::State &state) {
    const std::vector<Sample> samples =
        MakeSamples(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        KVCG_ArbitraryPointScalarField field = Triangulate(samples);
        benchmark::DoNotOptimize(field.GetNumPoints());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(samples.size()));
}
BENCHMARK(BM_Triangulate)
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->ArgNames({"points", "shuffled"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_InterpolateAndContour(benchmark::State &state) {
    const std::vector<Sample> samples = MakeSamples(static_cast<int32_t>(state.range(0)), false);
    const KVCG_ArbitraryPointScalarField field = Triangulate(samples);
    for (auto _ : state) {
        double sum = 0;
        // Probes in row order, each a few metres from a point.
        for (const Sample &p : samples)
            sum += field.ComputeFieldValue(KVCG_Point(p.x + 3, p.y + 3));
        const KVCG_Polygon contour = field.ComputeNonclippedContour(70);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(contour.GetSize());
    }
}
BENCHMARK(BM_InterpolateAndContour)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
