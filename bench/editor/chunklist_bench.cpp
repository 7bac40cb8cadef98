// The list pane's chunk list over 20,000 targets grouped by long name under 100 headings: Reload,
// Shift+End from the first chunk (one range over every chunk), the instance ids, the counts and
// the description of that selection, and one repaint with the multi-selection shown. The peer of
// Reload is building the sorted tree it loads from, which any list of the case must pay; the peer
// of the range is one walk over the elements that reads their level, which any range must pay.

#include "Dravik_Case.h"
#include "Dravik_ChunkList.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptions.h"

#include "KVF/tests/KVFTestSupport.h"
#include "KVF_Message.h"
#include "KV_CountedPtr.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int NumTargets = 20000;
constexpr int NumGroups = 100;
// The framework's key code of End.
constexpr char Key_End = 4;

Dravik_Case &TargetCase() {
    static std::unique_ptr<Dravik_Case> aCase;
    if (!aCase) {
        aCase = std::make_unique<Dravik_Case>();
        Dravik_InsureRequiredChunksPresent(*aCase);
        for (int i = 0; i < NumTargets; ++i) {
            Dravik_Chunk *chunk = aCase->AddChunk(Dravik_GetTargetChunkTypeId(), KV_UID());
            chunk->SetInstanceName(("T" + std::to_string(i)).c_str());
            chunk->SetLongName(("Range " + std::to_string(i % NumGroups)).c_str());
        }
    }
    return *aCase;
}

Dravik_SortingOptions ByLongName() {
    Dravik_SortingOptions sorting(Dravik_GetTargetChunkTypeId());
    KV_Array<KV_UID> keys;
    keys.SetLength(1, Dravik_GetSortingAndFilteringKey_LongName());
    sorting.SetSortingKeys(keys);
    return sorting;
}

Dravik_FilteringOptions PassAll() {
    return Dravik_FilteringOptions(Dravik_GetTargetChunkTypeId(),
                                   Dravik_FilteringOptions::FilterMethod_PassAll);
}

// The pane: a root whose window has the focus, holding the list.
class Pane : public KVF_Glyph {
public:
    Pane() {
        EnsureFrameworkInitialized();
        BoundingBox = KVF_Rectangle(0, 0, 300, 600);
        List = new Dravik_ChunkListGlyph;
        AddChild(List);
        Initialize();
        List->Reload(TargetCase(), ByLongName(), PassAll());
        List->OpenAll();
        List->UpdateDesiredSize();
        LayoutChild(List, KVF_Rectangle(0, 0, 300, 600));
        List->SetFocus(List->GetNext(List->GetFirst(), KVF_ListGlyph::Subset_All), true);
    }
    bool WindowHasFocus() const override { return true; }
    Dravik_ChunkListGlyph *List;
};

// A list loaded from the case, laid out in a pane, focused on its first chunk.
std::unique_ptr<Pane> LoadedList() {
    return std::make_unique<Pane>();
}

void ShiftEnd(Dravik_ChunkListGlyph &list) {
    KVF_DownKeyMessage key(Key_End, true, false, false);
    list.GetController()->HandleKey(key);
}

void BM_Reload(benchmark::State &state) {
    EnsureFrameworkInitialized();
    Dravik_ChunkListGlyph list;
    list.Initialize();
    for (auto _ : state) {
        list.Reload(TargetCase(), ByLongName(), PassAll());
        benchmark::DoNotOptimize(list.GetFirst());
    }
}

void BM_PeerBuildSortedTree(benchmark::State &state) {
    for (auto _ : state) {
        const KV_CountedPtr<Dravik_ViewIdHierarchyElement> root(
            Dravik_SortingAndFiltering_GetViewIdHierarchy(ByLongName(), PassAll(), TargetCase(), false));
        benchmark::DoNotOptimize(root.Get());
    }
}

void BM_ShiftEndFromTheTop(benchmark::State &state) {
    std::unique_ptr<Pane> pane = LoadedList();
    Dravik_ChunkListGlyph *list = pane->List;
    KVF_ListGlyphElement *first = list->GetNext(list->GetFirst(), KVF_ListGlyph::Subset_All);
    for (auto _ : state) {
        state.PauseTiming();
        list->ClearMultiselection();
        list->SetFocus(first, true);
        state.ResumeTiming();
        ShiftEnd(*list);
    }
    state.counters["marked"] = list->GetNumMultiselected();
}

void BM_PeerWalkReadingLevels(benchmark::State &state) {
    std::unique_ptr<Pane> pane = LoadedList();
    Dravik_ChunkListGlyph *list = pane->List;
    for (auto _ : state) {
        long sum = 0;
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
            sum += list->GetHierarchicalLevel(e);
        benchmark::DoNotOptimize(sum);
    }
}

// The questions asked of the whole selection.
void BM_Questions(benchmark::State &state) {
    std::unique_ptr<Pane> pane = LoadedList();
    Dravik_ChunkListGlyph *list = pane->List;
    ShiftEnd(*list);
    const Dravik_ViewId view = list->GetSelectedViewId();
    for (auto _ : state) {
        int32_t n = KV_CountElements(list->GetSelectedChunkInstanceIds());
        int32_t total = 0, selected = 0;
        list->CountItems(total, selected);
        const KV_String description = list->GetSelectionDescription(TargetCase(), view, false);
        benchmark::DoNotOptimize(n + total + selected + description.GetLength());
    }
    state.counters["marked"] = list->GetNumMultiselected();
}

void BM_RepaintMultiselected(benchmark::State &state) {
    std::unique_ptr<Pane> pane = LoadedList();
    Dravik_ChunkListGlyph *list = pane->List;
    ShiftEnd(*list);
    BitmapCanvas bitmap(300, 600, true);
    for (auto _ : state)
        list->DrawSelf(bitmap.Canvas);
}
} // namespace

BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerBuildSortedTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftEndFromTheTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerWalkReadingLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Questions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintMultiselected)->Unit(benchmark::kMillisecond);

namespace {
// The console report, keeping each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the figures are pasted into notes.
    RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.iterations > 0)
                Seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char *what, const std::string &name, const std::string &peer) {
        if (Seconds.count(name) && Seconds.count(peer) && Seconds[peer] > 0)
            std::printf("%s: %.2f times its peer\n", what, Seconds[name] / Seconds[peer]);
    }
    std::map<std::string, double> Seconds;
};
} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("Reload against building the sorted tree", "BM_Reload", "BM_PeerBuildSortedTree");
    reporter.PrintRatio("Shift+End against one walk reading levels", "BM_ShiftEndFromTheTop",
                        "BM_PeerWalkReadingLevels");
    return 0;
}
