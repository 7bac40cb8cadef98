// The undo system and automatic saving on cases of 10, 100 and 1,000 flight profiles of 50
// segments each. UndoStep times one recorded step after a one-field edit (the undo checksum, the
// delta against the last step's copy and the new copy); UndoHistoryMemory reports the heap the
// history holds after 100 such edits; AutosaveWrite times one save through the temporary file and
// rename beside DirectWrite, the case writer's own save of the same case.

#include "FlightProfileTestSupport.h"

#include "Dravik_Case_IO.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_Subsystem_Undo.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr int SegmentsPerProfile = 50;

// Every profile shares one track and the same point list, whose last point (s = 49) is 49000,
// 1470, 209. The names P0, P1 and so on tell the profiles apart.
std::vector<Dravik_Chunk_FlightProfile *> BuildCase(int profiles) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure);
    std::vector<Dravik_FlightProfileSegment> points;
    for (int s = 0; s < SegmentsPerProfile; ++s)
        points.push_back(Point({s * 1000.0, s * 30.0, 160.0 + s}));
    std::vector<Dravik_Chunk_FlightProfile *> made;
    for (int p = 0; p < profiles; ++p) {
        made.push_back(AddProfile(aCase, example::TessamFixedWing, points, track));
        made.back()->SetInstanceName(("P" + std::to_string(p)).c_str());
    }
    return made;
}

// The Before and After calls must enclose the change and name the same action. Putting n in the
// name makes each edit a real change: with 10 profiles, profile 0 becomes "Edited 0", then "Edited
// 10".
void Edit(Dravik_Chunk_FlightProfile *profile, int64_t n) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    profile->SetInstanceName(("Edited " + std::to_string(n)).c_str());
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
}

// Call this after BuildCase, so that the startup action is noted with the full case in place.
void StartUndo() {
    Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(true);
    Dravik_NoteUserAction_Before(Dravik_UserAction_Startup);
    Dravik_NoteUserAction_After(Dravik_UserAction_Startup);
}

void UndoStep(benchmark::State &state) {
    const std::vector<Dravik_Chunk_FlightProfile *> profiles = BuildCase(static_cast<int>(state.range(0)));
    StartUndo();
    int64_t n = 0;
    // The comma finishes Edit before n goes up, so the index and the name use the same n. With 10
    // profiles, n = 12 edits profile 2.
    for (auto _ : state)
        Edit(profiles[n % profiles.size()], n), ++n;
    state.counters["steps"] = static_cast<double>(Dravik_Subsystem_Undo_GetNumUndoSteps());
}

void UndoHistoryMemory(benchmark::State &state) {
    const std::vector<Dravik_Chunk_FlightProfile *> profiles = BuildCase(static_cast<int>(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        StartUndo();
        // Read after StartUndo, so that what the startup action allocates is left out of the
        // figure.
        const size_t before = mallinfo2().uordblks;
        // With 10 profiles each is edited ten times; with 1,000 only the first 100 are edited,
        // once each.
        for (int64_t n = 0; n < 100; ++n)
            Edit(profiles[n % profiles.size()], n);
        // Both readings become double before the subtraction, since an unsigned difference would
        // wrap if the heap had shrunk.
        held = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    }
    state.counters["bytes_after_100_edits"] = held;
}

// The process id keeps two runs at once out of each other's folder. A folder that already exists
// is no error.
fs::path BenchFolder() {
    const fs::path folder = fs::temp_directory_path() / ("dravik_undo_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

void AutosaveWrite(benchmark::State &state) {
    BuildCase(static_cast<int>(state.range(0)));
    Dravik_SaveAndLoad::ResetForTest();
    const fs::path file = BenchFolder() / "bench.dravik";
    Dravik_SaveAndLoad::SetCurrentCaseFileNameIfNotAlreadyOpen(KV_FileName(file.c_str()));
    for (auto _ : state)
        Dravik_SaveAndLoad::SaveCase();
    // Read after the loop and before the folder is removed: file_size throws if no save has made
    // the file.
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
    Dravik_SaveAndLoad::ResetForTest();
    fs::remove_all(file.parent_path());
}

void DirectWrite(benchmark::State &state) {
    BuildCase(static_cast<int>(state.range(0)));
    const fs::path file = BenchFolder() / "direct.dravik";
    for (auto _ : state)
        Dravik_SaveCase(KV_FileName(file.c_str()), *Dravik_GetCurrentCase(), Dravik_CaseFileFormat_Binary);
    fs::remove_all(file.parent_path());
}
} // namespace

BENCHMARK(UndoStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
// One iteration is fixed because the body does its own 100 edits and the counter keeps only the
// last pass.
BENCHMARK(UndoHistoryMemory)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AutosaveWrite)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectWrite)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
