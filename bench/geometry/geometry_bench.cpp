// Contouring a 2000 x 2000 noise-like grid at 25 levels, and union and intersection of two
// wavy rings of 100,000 vertices each.

#include "KVCG_PolygonBinOp.h"
#include "KVCG_RegularGridScalarField.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Levels in decibels around a few point sources on a rotated, shifted grid, like a noise grid.
KVCG_RegularGridScalarField MakeNoiseGrid(int32_t n) {
    KVCG_RegularGridScalarField field(n, n, 25.0, 25.0, KV_Point<double>(350000, 4200000), 12.5);
    const double sources[4][3] = {{0.3, 0.4, 1.0}, {0.7, 0.6, 0.6}, {0.5, 0.2, 0.3}, {0.45, 0.8, 0.8}};
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            double energy = 0;
            for (const auto &s : sources) {
                const double di = (i - s[0] * n) * 25.0, dj = (j - s[1] * n) * 25.0;
                energy += s[2] * 1e12 / (di * di + dj * dj + 1e4);
            }
            // A little ripple so the contours are not perfectly smooth.
            const double ripple = 0.8 * std::sin(i * 0.05) * std::cos(j * 0.031);
            field.SetPoint(i, j, 10 * std::log10(energy) + ripple);
        }
    return field;
}

void BM_ContourGrid(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const KVCG_RegularGridScalarField field = MakeNoiseGrid(n);
    const double low = field.GetMinimumFieldValue(), high = field.GetMaximumFieldValue();
    int64_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (int level = 0; level < 25; ++level) {
            const KVCG_Polygon contour = field.ComputeContour(low + (high - low) * (level + 0.5) / 25);
            points += contour.GetSize();
            benchmark::DoNotOptimize(contour);
        }
    }
    state.counters["slots"] = static_cast<double>(points);
}
BENCHMARK(BM_ContourGrid)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TraceGrid(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const KVCG_RegularGridScalarField field = MakeNoiseGrid(n);
    const double low = field.GetMinimumFieldValue(), high = field.GetMaximumFieldValue();
    for (auto _ : state)
        for (int level = 0; level < 25; ++level)
            benchmark::DoNotOptimize(field.ComputeNonclippedContour(low + (high - low) * (level + 0.5) / 25));
}
BENCHMARK(BM_TraceGrid)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

KVCG_Polygon WavyRing(double cx, double cy, int n, double phase) {
    KVCG_Polygon p(n + 2);
    p.BeginSegment_Fast(n + 1);
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double r = 1000 * (1 + 0.05 * std::sin(200 * a + phase) + 0.02 * std::sin(1237 * a));
        p.AddPoint(KVCG_Point(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    p.InsureLastPointEqualsFirst();
    p.EndSegment();
    return p;
}

void BM_Boolean(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const KVCG_Polygon a = WavyRing(0, 0, n, 0), b = WavyRing(600, 150, n, 1.3);
    const bool unite = state.range(1) != 0;
    for (auto _ : state) {
        const KVCG_Polygon r = unite ? KVCG_Union(a, b, KVCG_PolygonBinOp::BinOpOption_Recenter)
                                     : KVCG_Intersection(a, b, KVCG_PolygonBinOp::BinOpOption_Recenter);
        benchmark::DoNotOptimize(r);
        state.counters["area"] = r.ComputeArea();
    }
}
BENCHMARK(BM_Boolean)->Args({100000, 1})->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
