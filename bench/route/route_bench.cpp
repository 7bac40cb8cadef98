// Benchmarks of the two computing stages of Rivvel on a square grid of n x n receivers over 100000 ft:
// the operating-area stage (per altitude sub-band one mask and two 201 x 201 level-table convolutions,
// then the per-cell relative levels of the area's window) and the track stage (one route of four
// segments, centreline and dispersed). The second argument is the thread count; each grid runs at 1
// and at 8 threads (the largest at 1, 2, 4 and 8) one after the other, so that the speed-ups are
// measured under the same load. Run:
// build/bench/route_bench.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "RIV_AreaNoise.h"
#include "RIV_State.h"
#include "RIV_TrackNoise.h"
#include "offbitmap.h"

namespace {

using namespace rivvel;

NoiseDataset Dataset() {
    NoiseDataset ds;
    for (int n = 1; n <= 25; ++n) {
        double d = std::pow(10.0, (n + 19) / 10.0), r = std::log10(d / 100.0);
        ds.selAG[n - 1] = 118.0 - 17.0 * r - 0.5 * d / 1000.0;
        ds.selGG[n - 1] = ds.selAG[n - 1] - 3.0 - 4.0 * r;
        ds.almAG[n - 1] = ds.selAG[n - 1] - 10.0;
        ds.almGG[n - 1] = ds.selGG[n - 1] - 10.0;
    }
    ds.id = "FBENCH001";
    return ds;
}

Run MakeRun(int n) {
    Run run;
    CaseValues &cv = run.cv;
    cv.nx = cv.ny = n;
    cv.leftX = cv.lowerY = 0.0;
    cv.rightX = cv.upperY = 100000.0;
    cv.dx = cv.dy = cv.spacing = 100000.0 / (n - 1);
    cv.flyingDays = 20;
    cv.cutoff = 65.0;
    run.opt.ldn = true;
    run.opt.onsetRate = true;
    run.datasets.push_back(Dataset());
    Mission m;
    m.name = std::string("BENCH MISSION").append(27, ' ');
    m.aircraft = "BENCH";
    m.airspeed = 450;
    m.standoff = 3000;
    m.dataset = 1;
    m.lo = {500, 2000};
    m.hi = {2000, 5000};
    m.util = {60, 40};
    m.loFt = {500, 2000};
    m.hiFt = {2000, 5000};
    run.missions.push_back(m);
    OperatingArea a;
    a.name = std::string("BENCH MOA").append(31, ' ');
    a.vertexCount = 5;
    a.x = {20000, 80000, 80000, 50000, 20000, 20000};
    a.y = {20000, 20000, 70000, 85000, 70000, 20000};
    a.floor = 500;
    a.ceiling = 18000;
    a.area = 60000.0 * 50000.0 + 0.5 * 60000.0 * 15000.0;
    a.perimeter = 60000 + 50000 + 2 * std::hypot(30000.0, 15000.0) + 50000;
    run.areas.push_back(a);
    run.areaResults.emplace_back();
    AvoidanceArea av;
    av.x = 50000;
    av.y = 50000;
    av.radius = 5000;
    av.ceiling = 3000;
    run.avoidance.push_back(av);
    PlaceResult pr;
    pr.x = av.x;
    pr.y = av.y;
    run.avoidResults.push_back(pr);
    MoaSet set;
    set.name = "BENCH SET";
    set.areaNames = {a.name};
    set.areaNums = {1};
    set.pct = {100};
    set.missionNames = {m.name};
    set.missionNums = {1};
    set.day = {50};
    set.evening = {0};
    set.night = {2};
    set.timeSec = {1800};
    run.moaSets.push_back(set);
    Track t;
    t.name = std::string("BENCH ROUTE").append(29, ' ');
    t.x = {5000, 30000, 55000, 75000, 95000};
    t.y = {10000, 40000, 45000, 70000, 90000};
    t.left = {2000, 4000, 5000, 5000, 3000};
    t.right = {2000, 4000, 5000, 4000, 3000};
    t.floor = {300, 300, 500, 500, 1000};
    t.flag = {"LW", "NW", "LW", "NW", "LW"};
    run.tracks.push_back(t);
    MtrSet ms;
    ms.name = "BENCH ROUTE SET";
    ms.trackNames = {t.name};
    ms.missionNames = {m.name};
    ms.day = {20};
    ms.evening = {0};
    ms.night = {1};
    run.mtrSets.push_back(ms);
    return run;
}

// One iteration's run, bitmap kit and level grid. Each is made and freed outside the timed stage:
// the next iteration replaces it while the timing is paused.
struct StageCase {
    StageCase(int n, int threads) : run(MakeRun(n)) { run.threads = threads; }
    Run run;
    offbitmap::Kit kit;
    LevelGrid grid;
};

void BM_OperatingArea(benchmark::State &state) {
    int n = static_cast<int>(state.range(0));
    std::unique_ptr<StageCase> c;
    for (auto _ : state) {
        state.PauseTiming();
        c.reset();
        c = std::make_unique<StageCase>(n, static_cast<int>(state.range(1)));
        c->kit.Start();
        state.ResumeTiming();
        MOAMAP(c->run, c->kit, c->grid);
        benchmark::DoNotOptimize(c->grid.v.data());
    }
    state.counters["receivers"] = double(n) * n;
}

void BM_Track(benchmark::State &state) {
    int n = static_cast<int>(state.range(0));
    std::unique_ptr<StageCase> c;
    for (auto _ : state) {
        state.PauseTiming();
        c.reset();
        c = std::make_unique<StageCase>(n, static_cast<int>(state.range(1)));
        c->grid.nx = c->grid.ny = n;
        c->grid.v.assign(static_cast<std::size_t>(n) * n, 0.0f);
        state.ResumeTiming();
        TRKMAP(c->run, c->grid, 0);
        benchmark::DoNotOptimize(c->grid.v.data());
    }
    state.counters["receivers"] = double(n) * n;
}

BENCHMARK(BM_OperatingArea)
    ->ArgsProduct({{51, 101, 201}, {1, 8}})
    ->ArgsProduct({{401}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Track)
    ->ArgsProduct({{51, 101, 201}, {1, 8}})
    ->ArgsProduct({{401}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
