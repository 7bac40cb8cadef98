// The DVK import on a generated file of 5,000 flight profiles (and 2,500 and 10,000), each flying one track
// from one runway with a power profile of its own of 20 segments, every segment's power resolved against the
// airfield database, read into a new case.

#include "Dravik_Case.h"
#include "Dravik_Case_IO_Import_DVK.h"
#include "Dravik_WarningSet.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {
constexpr int NumSegments = 20;

std::string GeneratedFile(int numProfiles) {
    const std::string n = std::to_string(numProfiles);
    std::string text = "/* DRAVIK SOURCE file of the benchmark\nBENCHMARK CASE\nnotes\n0 0 1 0 1 " + n + " " +
                       n +
                       " 0 0\n/ RUNWAY SECTION\nRW09 0 0 0 0 0 0\nB -86.5 35.2 -86.47 35.2\n"
                       "/ FLIGHT TRACK SECTION\nDEP09 RW09 2 1 0 20000 0\n/ FLIGHT PROFILE SECTION\n";
    for (int p = 0; p < numProfiles; ++p)
        text += "P" + std::to_string(p) + " 0 16 DEP09 12 0 0 PP" + std::to_string(p) + " 0\n";
    text += "/ FLIGHT POWER PROFILE SECTION\n";
    for (int p = 0; p < numProfiles; ++p) {
        text += "PP" + std::to_string(p) + " 1601 " + std::to_string(NumSegments) + " 30 %NC\n";
        for (int s = 0; s < NumSegments; ++s)
            text += std::to_string(1 + s % 5) + " " + std::to_string(2000 * s) + " " +
                    std::to_string(100 + 300 * s) + " " + std::to_string(80 + s) + " 250\n";
    }
    return text;
}

std::string WriteFile(int numProfiles) {
    const std::string name =
        (std::filesystem::temp_directory_path() / ("oldcase_dvk_bench_" + std::to_string(getpid()) + ".dvk"))
            .string();
    std::ofstream(name, std::ios::binary) << GeneratedFile(numProfiles);
    return name;
}

void BM_ImportDVK(benchmark::State &state) {
    const std::string path = WriteFile(int(state.range(0)));
    const KV_FileName file(path.c_str());
    for (auto _ : state) {
        Dravik_Case aCase;
        Dravik_WarningSet warnings;
        Dravik_ReadCase_DVK(file, aCase, warnings);
        if (warnings.AreWarnings())
            state.SkipWithError("the generated file drew warnings");
        benchmark::DoNotOptimize(aCase.GetNumChunks());
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
// 5,000 profiles, with half and twice as many beside them to show how the time grows.
BENCHMARK(BM_ImportDVK)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
