// Benchmarks of Brisan's calculation loop and Felmark's boom lookup on growing receiver grids.
// Brisan: an attack run of 10 firing points over rolling terrain with mixed soft and hard ground
// and the 24 bands of the example cannon, so that flat, hill and valley paths and the ground blend
// all occur. Felmark: one firing point's boom added at every node of the output grid.

#include "Boom_Geometry.h"
#include "Boom_Levels.h"
#include "Gunnery_Loop.h"
#include "Gunnery_Spectrum.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

using namespace gunnery;

namespace {

Grid terrain(float (*f)(float, float)) {
    Grid g;
    g.hdr = {41, 41, 100.0f, 100.0f, 0.0f, 0.0f};
    g.values.resize(41 * 41);
    for (int j = 1; j <= 41; ++j) {
        for (int i = 1; i <= 41; ++i) {
            g.at(i, j) = f(100.0f * (i - 1), 100.0f * (j - 1));
        }
    }
    return g;
}

BrisanRun exampleRun() {
    BrisanRun run;
    run.elevation =
        terrain([](float x, float y) { return 60.0f * std::sin(x / 700.0f) * std::cos(y / 900.0f); });
    run.flow = terrain(
        [](float x, float y) { return (std::sin(x / 500.0f + y / 800.0f) > 0.3f) ? 20000.0f : 200.0f; });
    run.directivity.a[0] = 0.0f;
    run.directivity.a[1] = 4.0f;
    run.directivity.a[2] = 1.0f;
    const float freq[] = {25,  31.5, 40,  50,  63,   80,   100,  125,  160,  200,  250,  315,
                          400, 500,  630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000};
    for (float f : freq) {
        run.bands.push_back({f, 130.0f - 3.0f * std::fabs(std::log2(f / 250.0f)), 0.0f});
    }
    AbsorptionMemory memory;
    ATMABS(run.bands, 59.0f, 70.0f, memory);
    for (int k = 0; k < 10; ++k) {
        run.firingPoints.push_back({2000.0f, 600.0f + 80.0f * k, 400.0f - 20.0f * k, 0.0f, 18.0f, 0.1f});
    }
    return run;
}

// Sends standard output to /dev/null while the loop prints its progress.
class QuietConsole {
public:
    QuietConsole() {
        std::cout.flush();
        std::fflush(stdout);
        saved_ = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietConsole() {
        std::cout.flush();
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;
};

void BM_BrisanGridLoop(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    BrisanRun run = exampleRun();
    const std::string out = (std::filesystem::temp_directory_path() / "gunnery_bench.grd").string();
    std::vector<float> G;
    {
        QuietConsole quiet;
        for (auto _ : state) {
            GUNLOOP(run, 1.0e6f, G, n, n, out, static_cast<int>(state.range(1)));
        }
    }
    std::filesystem::remove(out);
    const double paths = static_cast<double>(n) * n * run.firingPoints.size();
    state.counters["receivers"] = static_cast<double>(n) * n;
    state.counters["paths/s"] = benchmark::Counter(paths, benchmark::Counter::kIsIterationInvariantRate);
}
// Receivers along each side, threads (each grid at 1 and at 8 threads, one after the other).
BENCHMARK(BM_BrisanGridLoop)
    ->ArgsProduct({{11, 21, 41, 81, 201}, {1, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_FelmarkBoomGrid(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    ProjectileData p;
    p.Ks = 0.1f;
    p.length = 0.15f;
    p.mach = {3.1f, 2.5f, 1.6f};
    p.distance = {0.0f, 1000.0f, 3000.0f};
    ArrivalMesh mesh;
    FIREGEOM(-1500.0f, 400.0f, 15.24f, p, mesh);
    BoomFrame frame;
    frame.terrain = {41, 41, 100.0f, 100.0f, -2000.0f, -2000.0f};
    std::vector<float> E(static_cast<size_t>(n * n), 1.0e-10f), K(static_cast<size_t>(n * n), -99.9f);
    for (auto _ : state) {
        BOOMGRID(mesh, frame, E, K, n, n, -1500.0f, 0.0f, 1.0f, threads);
        benchmark::DoNotOptimize(E.data());
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate);
}
// Nodes along each side, threads (each grid at 1 and at 8 threads, one after the other).
BENCHMARK(BM_FelmarkBoomGrid)
    ->ArgsProduct({{21, 41, 81, 401}, {1, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
