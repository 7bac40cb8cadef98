// Conversion speed of the coordinate systems, in points per second on one thread, and the same
// conversions by PROJ's cs2cs (one process over a file of points, start-up included) for scale.

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {
constexpr int NumPoints = 200000;

std::vector<KVGIS_Point> LongLatPoints() {
    std::vector<KVGIS_Point> points;
    points.reserve(NumPoints);
    for (int i = 0; i < NumPoints; ++i)
        points.emplace_back(0.1 + 5.8 * ((i * 7919) % NumPoints) / NumPoints, 40 + 20.0 * i / NumPoints);
    return points;
}

KVGIS_CoordinateSystem Utm31(int datum) {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(31, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_StandardType(datum))));
}

void Run(benchmark::State &state, const KVGIS_CoordinateSystemTransformation &t,
         const std::vector<KVGIS_Point> &in) {
    double sum = 0;
    for (auto _ : state) {
        for (const KVGIS_Point &p : in)
            sum += t.Transform(p).x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

void BM_UTM_Forward(benchmark::State &state) {
    Run(state, KVGIS_GetTransformation(KVGIS_GetWGS84LongLatCoordinateSystem(), Utm31(1)), LongLatPoints());
}

void BM_UTM_Inverse(benchmark::State &state) {
    auto fwd = KVGIS_GetTransformation(KVGIS_GetWGS84LongLatCoordinateSystem(), Utm31(1));
    std::vector<KVGIS_Point> xy;
    for (const KVGIS_Point &p : LongLatPoints())
        xy.push_back(fwd.Transform(p));
    Run(state, KVGIS_GetTransformation(Utm31(1), KVGIS_GetWGS84LongLatCoordinateSystem()), xy);
}

void BM_Molodensky_ED50_To_WGS84(benchmark::State &state) {
    Run(state, KVGIS_Datum(KVGIS_Datum_StandardType(81)).GetToBaseDatumTransformation(), LongLatPoints());
}

void BM_Chain_UTM_ED50_To_UTM_OSGB36(benchmark::State &state) {
    auto fwd = KVGIS_GetTransformation(KVGIS_GetWGS84LongLatCoordinateSystem(), Utm31(81));
    std::vector<KVGIS_Point> xy;
    for (const KVGIS_Point &p : LongLatPoints())
        xy.push_back(fwd.Transform(p));
    Run(state, KVGIS_GetTransformation(Utm31(81), Utm31(95)), xy);
}

// cs2cs over a file of the same points; the time includes the process start, which is small
// beside 200000 points.
void RunCs2cs(benchmark::State &state, const std::vector<std::string> &args,
              const std::vector<KVGIS_Point> &in) {
    if (access("/usr/bin/cs2cs", X_OK) != 0) {
        state.SkipWithError("cs2cs is not installed");
        return;
    }
    char inName[] = "/tmp/gis_bench_in_XXXXXX";
    int inFd = mkstemp(inName);
    std::string text;
    char line[64];
    for (const KVGIS_Point &p : in) {
        std::snprintf(line, sizeof line, "%.9f %.9f\n", p.x, p.y);
        text += line;
    }
    if (write(inFd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        state.SkipWithError("cannot write the points");
    std::vector<char *> argv;
    std::string prog = "/usr/bin/cs2cs";
    argv.push_back(prog.data());
    std::vector<std::string> a = args;
    for (std::string &s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        int devNull = open("/dev/null", O_WRONLY);
        lseek(inFd, 0, SEEK_SET);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, inFd, 0);
        posix_spawn_file_actions_adddup2(&actions, devNull, 1);
        pid_t pid;
        if (posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(devNull);
    }
    close(inFd);
    unlink(inName);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

void BM_Proj_UTM_Forward(benchmark::State &state) {
    RunCs2cs(state, {"+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=31", "+datum=WGS84"},
             LongLatPoints());
}

void BM_Proj_Molodensky_ED50_To_WGS84(benchmark::State &state) {
    // The same three-parameter shift; cs2cs applies it through geocentric coordinates.
    RunCs2cs(
        state,
        {"+proj=longlat", "+ellps=intl", "+towgs84=-87,-98,-121", "+to", "+proj=longlat", "+datum=WGS84"},
        LongLatPoints());
}
} // namespace

BENCHMARK(BM_UTM_Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTM_Inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Molodensky_ED50_To_WGS84)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_UTM_ED50_To_UTM_OSGB36)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Proj_UTM_Forward)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Proj_Molodensky_ED50_To_WGS84)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
