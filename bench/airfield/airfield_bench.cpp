// Flight stage of the airfield model on a generated case: one runway, departures and arrivals on
// straight-and-turning tracks, N flight profiles over an n x n receptor grid covering 60000 ft
// square. Reports the time per run and per receptor-segment evaluation (FLTEVENT calls times the
// segments of the merged flight path). The run-up stage runs N run-up profiles on the same grid.
// Two more time what a user runs: 200 small profiles each on its own track, and the whole program
// on the example case's operations and run file.
#include "AirfieldBenchCase.h"
#include "TESSAM_Data.h"
#include "TESSAM_Flight.h"
#include "TESSAM_FlightStage.h"
#include "TESSAM_Flyover.h"
#include "TESSAM_Main.h"
#include "TESSAM_Output.h"
#include "TESSAM_Runup.h"
#include "TESSAM_RunupStage.h"
#include "TESSAM_Runway.h"
#include "TESSAM_Setup.h"
#include "TESSAM_Text.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

using namespace tessam;
using airfield_bench::makeCase;
using airfield_bench::makeManyTracksCase;

namespace {
// Runs stage(program) on a fresh case every iteration. The case is built, and the last one freed,
// outside the timed region: each case outlives its iteration.
template <class Stage>
void timeStage(benchmark::State &state, int profiles, int n, bool withTerrain, Stage stage) {
    std::ostringstream console;
    TESSAM_Output out(&console);
    std::unique_ptr<TESSAM_Program> prog;
    for (auto _ : state) {
        state.PauseTiming();
        prog.reset();
        prog = makeCase(profiles, n, withTerrain, out);
        state.ResumeTiming();
        stage(*prog);
        benchmark::DoNotOptimize(prog->grid.layer1.data());
    }
}

void FlightStage(benchmark::State &state) {
    const int profiles = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    const bool withTerrain = state.range(2) != 0;
    const int threads = static_cast<int>(state.range(3));
    std::vector<TESSAM_FlightItem> items = {{1, 0, {}, {}}};
    for (int i = 1; i <= profiles; ++i)
        items.push_back({1, i, {}, {}});
    long long receptorSegments = 0, evaluations = 0;
    timeStage(state, profiles, n, withTerrain, [&](TESSAM_Program &p) {
        TESSAM_FlightStage(p, items, threads);
        receptorSegments += p.fw.receptorSegments;
        evaluations += p.fw.evaluations;
    });
    state.counters["receptors/run"] =
        benchmark::Counter(static_cast<double>(evaluations) / state.iterations());
    state.counters["ns/receptor-segment"] =
        benchmark::Counter(static_cast<double>(receptorSegments) / state.iterations(),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The run-up stage: every profile's segments over the grid, as the flight stage's benchmark.
void RunupStage(benchmark::State &state) {
    const int profiles = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    std::vector<TESSAM_RunupItem> items = {{1, 0, 0, 0, {}, {}}};
    for (int i = 1; i <= profiles; ++i)
        for (int s = 1; s <= 2; ++s)
            items.push_back({1, i, 1 + i % 2, s, {}, {}});
    timeStage(state, profiles, n, false, [&](TESSAM_Program &p) { TESSAM_RunupStage(p, items, threads); });
}

// The flight stage on profiles of 0.55 operations a day, each on a track of its own.
void ManySmallProfiles(benchmark::State &state) {
    const int profiles = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    std::vector<TESSAM_FlightItem> items = {{1, 0, {}, {}}};
    for (int i = 1; i <= profiles; ++i)
        items.push_back({1, i, {}, {}});
    std::ostringstream console;
    TESSAM_Output out(&console);
    std::unique_ptr<TESSAM_Program> prog;
    long long evaluations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prog.reset();
        prog = makeManyTracksCase(profiles, n, out);
        state.ResumeTiming();
        TESSAM_FlightStage(*prog, items, threads);
        evaluations += prog->fw.evaluations;
        benchmark::DoNotOptimize(prog->grid.layer1.data());
    }
    state.counters["receptors/run"] =
        benchmark::Counter(static_cast<double>(evaluations) / state.iterations());
}

// The whole program on the example case's Baseline scenario (its operations and run file, as the
// editor leaves them beside the case), in a scratch folder, on the threads the program takes
// (SONDREL_THREADS, read once per process).
void ExampleCase(benchmark::State &state) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(SONDREL_SOURCE_DIR) / "tests/runs/data/example_case";
    const fs::path scratch = fs::temp_directory_path() / ("airfield_bench_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    fs::copy_file(source / "Baseline - Tessam.run", scratch / "tempdrvk.run",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(source / "Baseline - Tessam.opx", scratch / "tempdrvk.opx",
                  fs::copy_options::overwrite_existing);
    const fs::path previous = fs::current_path();
    fs::current_path(scratch);
    const char *const argv[] = {"tessam", "tempdrvk.run"};
    int status = 0;
    for (auto _ : state) {
        std::ostringstream console;
        status = TESSAM_main(2, argv, &console);
    }
    fs::current_path(previous);
    fs::remove_all(scratch);
    if (status != 0)
        state.SkipWithError("the example case did not run");
}

} // namespace

// Arguments: profiles, receptors along each side, threads.
BENCHMARK(ManySmallProfiles)
    ->ArgsProduct({{200}, {81, 201}, {1, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(ExampleCase)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Arguments: run-up profiles (two segments each), receptors along each side, threads.
BENCHMARK(RunupStage)
    ->ArgsProduct({{100}, {200}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Arguments: profiles, receptors along each side, terrain (0 flat, 1 terrain cut per evaluation),
// threads. The 200 x 200 x 100-profile cases run at 1, 2, 4 and 8 threads one after the other, so
// that their ratios are measured under the same machine load.
BENCHMARK(FlightStage)
    ->ArgsProduct({{100}, {200}, {0, 1}, {1, 2, 4, 8}})
    ->ArgsProduct({{10}, {50, 500}, {0}, {1, 8}})
    ->Args({1000, 200, 0, 8})
    ->Args({10, 200, 1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
