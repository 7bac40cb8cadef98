// The INM import's steps on a generated study of 2,000 tracks (four segments each) and 10,000
// operations into a new case, beside reading the same eight dBase tables alone; the ratio says what
// the import adds to the reading.

#include "AircraftTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_ImportFromINM.h"
#include "InmStudyGenerator.h"

#include "KVDBF_Utils.h"
#include "KV_FileName.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int NumTracks = 2000;
constexpr int NumOperations = 10000;

// The lambda runs once, on the first call, and later calls return the same paths. The inm folder
// is reset before its code table is written, so keep that order. Both benchmarks call this ahead
// of their loops, so either can run alone and neither times the generating.
const inm_fixture::StudyPaths &Study() {
    static const inm_fixture::StudyPaths paths = [] {
        for (const char *file :
             {"FLIGHT01.DAT", "STATIC01.DAT", "INM10SEL.DAT", "Old-to-New Aircraft Code Table.txt"})
            WriteSuiteFile(std::string("tessam/") + file,
                           ReadTextFile((std::string(SUITE_DATA_DIR) + "/aircraft/") + file));
        WriteSuiteFile("rivvel/Flight02.dat",
                       ReadTextFile((std::string(SUITE_DATA_DIR) + "/aircraft/Flight02.dat").c_str()));
        ResetSuiteFolder("inm");
        WriteSuiteFile(
            "inm/INM-to-Tessam Aircraft Code Table.txt",
            ReadTextFile(
                (std::string(SUITE_DATA_DIR) + "/aircraft/INM-to-Tessam Aircraft Code Table.txt").c_str()));
        return inm_fixture::WriteStudy(fs::path(AircraftSuiteTree()) / "bench-study",
                                       inm_fixture::LargeStudy(NumTracks, NumOperations));
    }();
    return paths;
}

void BM_ImportINMStudy(benchmark::State &state) {
    const inm_fixture::StudyPaths &paths = Study();
    // Asked for once ahead of the loop, so that any loading on first use stays out of the timing.
    Dravik_GetINMToTessamAircraftCodeTable();
    for (auto _ : state) {
        // Each pass starts from an empty case, so imports don't pile up in the current one. The
        // copy comes before the importer is built on that case, and its cost is part of the
        // measured time.
        Dravik_Case fresh;
        Dravik_GetCurrentCase()->Copy(fresh);
        Dravik_Importer_INM importer(*Dravik_GetCurrentCase(), paths.SystemProfPts.string().c_str(),
                                     paths.CaseOpsCalc.string().c_str(), KV_Point<double>(-90.0, 40.0));
        importer.ImportPoints();
        importer.ImportRunways();
        importer.ImportFlightTracks();
        importer.ImportFlightProfiles();
        benchmark::DoNotOptimize(Dravik_GetCurrentCase()->GetNumChunks());
    }
    // The case is replaced on every pass, so this is the chunk count of the last import and not a
    // sum over the passes.
    state.counters["chunks"] = Dravik_GetCurrentCase()->GetNumChunks();
}
BENCHMARK(BM_ImportINMStudy)->Unit(benchmark::kMillisecond);

// The peer: the same tables read whole by the dBase reader, nothing made of them.
void BM_ReadINMTables(benchmark::State &state) {
    const inm_fixture::StudyPaths &paths = Study();
    // Six tables from the study folder and the two that the import is given by path make up the
    // eight.
    const fs::path files[] = {paths.StudyFolder / "loc_pts.dbf",
                              paths.StudyFolder / "runway.dbf",
                              paths.StudyFolder / "rwy_end.dbf",
                              paths.StudyFolder / "track.dbf",
                              paths.StudyFolder / "trk_segs.dbf",
                              paths.StudyFolder / "prof_pts.dbf",
                              paths.CaseOpsCalc,
                              paths.SystemProfPts};
    for (auto _ : state) {
        int32_t records = 0;
        for (const fs::path &f : files)
            records += KVDBF_Utils::ReadTable(KV_CreateFileStreamSource(KV_FileName(f.string().c_str()), 0))
                           .GetNumRecords();
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_ReadINMTables)->Unit(benchmark::kMillisecond);
} // namespace

// Keeps the fastest run of each and prints the import's time over the reading's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The base class still prints its usual lines. rfind with position 0 matches only at the start
    // of the name, so names beginning with BM_Import go to Import and all others to Read. Each run
    // assigns over the value before it, so the last one reported stays. A further benchmark in
    // this program would also land in one of the two.
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            (r.benchmark_name().rfind("BM_Import", 0) == 0 ? Import : Read) = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A time still at 0 means that side reported nothing, as when a filter leaves it out; the
        // ratio is then not printed and nothing is divided by zero. Both benchmarks report in
        // milliseconds, so 120 against 40 prints 3.0.
        if (Import > 0 && Read > 0)
            std::printf("import / reading the tables alone: %.1f\n", Import / Read);
    }

private:
    double Import = 0, Read = 0;
};

// Written out in place of BENCHMARK_MAIN so that the reporter can be passed in. Initialize comes
// first because it takes the benchmark flags from the command line.
int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
