// One edit in generated cases of 100, 1,000 and 10,000 operations, as the editor makes it: a point
// of interest's height changed inside a data-change user action, which records the undo step (the
// undo checksum, the delta against the last step's copy and the new copy). Beside it, its parts
// alone: the undo checksum after the change, the delta, and the case copy. A user's edit should
// cost the same in a large case as in a small one.

#include "EditorBenchCase.h"
#include "EditorBenchReport.h"

#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_Subsystem_Undo.h"

#include <vector>

namespace {
using namespace editor_bench;

// The generated case as the current case, and its points of interest.
std::vector<Dravik_Chunk_PointOfInterest *> CurrentCaseOf(int operations) {
    Dravik_Case &aCase = GenerateOperationsCase(operations);
    std::vector<Dravik_Chunk_PointOfInterest *> points;
    for (int i = 0; i < operations; ++i)
        if (KindOf(i) == OperationKind::Point)
            points.push_back(static_cast<Dravik_Chunk_PointOfInterest *>(aCase.GetChunkByInstanceName(
                Dravik_GetPointOfInterestChunkTypeId(), Numbered("Op", i).c_str())));
    return points;
}

void StartUndo() {
    Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(true);
    Dravik_NoteUserAction_Before(Dravik_UserAction_Startup);
    Dravik_NoteUserAction_After(Dravik_UserAction_Startup);
}

// A different height each time, so that every edit changes the case.
double HeightOf(int64_t n) {
    return 1.0 + double(n % 1000) * 0.01;
}

void BM_OneEditWithUndoStep(benchmark::State &state) {
    const std::vector<Dravik_Chunk_PointOfInterest *> points = CurrentCaseOf(int(state.range(0)));
    StartUndo();
    int64_t n = 0;
    for (auto _ : state) {
        Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
        points[size_t(n) % points.size()]->SetHeight(HeightOf(n));
        Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
        ++n;
    }
    state.counters["undo_steps"] = double(Dravik_Subsystem_Undo_GetNumUndoSteps());
}

void BM_UndoChecksumAfterEdit(benchmark::State &state) {
    const std::vector<Dravik_Chunk_PointOfInterest *> points = CurrentCaseOf(int(state.range(0)));
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    int64_t n = 0;
    for (auto _ : state) {
        points[size_t(n) % points.size()]->SetHeight(HeightOf(n));
        benchmark::DoNotOptimize(aCase.GetUndoChecksum());
        ++n;
    }
}

void BM_DeltaOfOneEdit(benchmark::State &state) {
    const std::vector<Dravik_Chunk_PointOfInterest *> points = CurrentCaseOf(int(state.range(0)));
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_Case before;
    before.Copy(aCase);
    points[points.size() / 2]->SetHeight(HeightOf(7));
    for (auto _ : state)
        benchmark::DoNotOptimize(aCase.GetDelta(before));
}

void BM_CaseCopy(benchmark::State &state) {
    CurrentCaseOf(int(state.range(0)));
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    for (auto _ : state) {
        Dravik_Case copy;
        copy.Copy(aCase);
        benchmark::DoNotOptimize(copy.GetNumChunks());
    }
}
} // namespace

BENCHMARK(BM_OneEditWithUndoStep)->Arg(100)->Arg(1000)->Arg(10000)->Apply(Spread);
BENCHMARK(BM_UndoChecksumAfterEdit)->Arg(100)->Arg(1000)->Arg(10000)->Apply(Spread);
BENCHMARK(BM_DeltaOfOneEdit)->Arg(100)->Arg(1000)->Arg(10000)->Apply(Spread);
BENCHMARK(BM_CaseCopy)->Arg(100)->Arg(1000)->Arg(10000)->Apply(Spread);
