// The training route and operating area pages over 2,000 segment points and 2,000 boundary points:
// building each page, one idle pass with nothing changed (the route page formats its centreline
// length and the area page its area on every pass, and the route grid enables every row's turn exit
// floor), a quick add at the end and an Add in the middle. The peer of each idle pass is the length
// or area computation alone, which any refresh that shows it must pay at least when it changes.

#include "Dravik_Case.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_View_MilitaryOperatingArea.h"
#include "Dravik_View_MilitaryTrainingRoute.h"

#include "KVF/tests/KVFTestSupport.h"
#include "KVF_TableLayoutGlyph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {
// Both the route and the area hold this many points. They live in the process's one current case
// and are shared by the benchmarks, so a benchmark that adds a point must put the chunk back
// before its next iteration, or NumPoints - 1 stops being the last index.
constexpr int32_t NumPoints = 2000;
constexpr int32_t Middle = NumPoints / 2;

// A chain of points winding east of the default reference point, a few hundred metres apart.
KV_Point<double> PointAt(int32_t i) {
    // x grows by 0.004 a point, from -90 at 0 to -82.004 at 1999, while y swings within 0.01 of
    // 40, one wave taking about 126 points.
    return KV_Point<double>(-90 + 0.004 * i, 40 + 0.01 * std::sin(i * 0.05));
}

KV_UID MakeRoute() {
    Dravik_Case &c = *Dravik_GetCurrentCase();
    // Both makers do this themselves, because a benchmark filter may select the benchmarks of one
    // page only and neither maker can count on the other having run.
    Dravik_InsureRequiredChunksPresent(c);
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(c);
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(NumPoints);
    for (int32_t i = 0; i < NumPoints; ++i) {
        segments[i].SetLocation(PointAt(i));
        // Points 0, 3, 6 and so on get no turn radius and the others get 100, so the grid's rows
        // are not uniform.
        segments[i].SetTurnRadius(i % 3 == 0 ? 0 : 100);
        segments[i].SetLeftWidth(1000);
        segments[i].SetRightWidth(1000);
    }
    route->SetSegments(segments);
    return route->GetInstanceId();
}

KV_UID MakeArea() {
    Dravik_Case &c = *Dravik_GetCurrentCase();
    Dravik_InsureRequiredChunksPresent(c);
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(c);
    KV_Array<KV_Point<double>> points(NumPoints);
    for (int32_t i = 0; i < NumPoints; ++i) {
        // The angle stops one step short of a full turn, so the first point is not repeated at the
        // end. Point 500, for example, has a quarter turn and lies at (-90, 40.4).
        const double a = 2 * M_PI * i / NumPoints;
        points[i] = KV_Point<double>(-90 + 0.5 * std::cos(a), 40 + 0.4 * std::sin(a));
    }
    area->SetPoints(points);
    return area->GetInstanceId();
}

const KV_UID &RouteId() {
    // The static is initialised on the first call only, so the benchmarks share one route however
    // often the library calls them.
    static const KV_UID id = MakeRoute();
    return id;
}
const KV_UID &AreaId() {
    static const KV_UID id = MakeArea();
    return id;
}

// The page's glyph tree under a window-less root, initialised as the text pane would.
template <class Page> class Shown : public KVF_Glyph {
public:
    // The order matters: the framework must be up before the view is created, and the controls
    // must be in the tree before it is initialised. The closing update takes the page's first
    // refresh out of the idle benchmarks' timed loops.
    Shown(const KV_UID &typeId, const KV_UID &instanceId) {
        EnsureFrameworkInitialized();
        View = std::unique_ptr<Dravik_View>(Dravik_CreateView(Dravik_ViewId(typeId, instanceId)));
        AddChild(View->CreateViewLoadControls());
        Initialize();
        View->UpdateDynamicViewState();
    }
    ~Shown() override {
        // The page reads its scroller on destruction; the tree goes with this glyph afterwards.
        View.reset();
    }
    // The cast is unchecked, so the type id given to the constructor must be the one whose view is
    // a Page.
    Page *GetPage() const { return static_cast<Page *>(View.get()); }
    std::unique_ptr<Dravik_View> View;
};

using RouteShown = Shown<Dravik_View_MilitaryTrainingRoute>;
using AreaShown = Shown<Dravik_View_MilitaryOperatingArea>;

void BM_Route_BuildPage(benchmark::State &state) {
    // Fetched before the loop so that making the route on first use is not timed as part of
    // building a page.
    const KV_UID id = RouteId();
    for (auto _ : state) {
        // The page is a local of the loop body, so each iteration also pays for its destruction.
        RouteShown shown(Dravik_GetMilitaryTrainingRouteChunkTypeId(), id);
        benchmark::DoNotOptimize(shown.GetPage()->GetSegmentGrid()->GetNumItemsInControlGrid());
    }
}

void BM_Route_IdlePass(benchmark::State &state) {
    RouteShown shown(Dravik_GetMilitaryTrainingRouteChunkTypeId(), RouteId());
    for (auto _ : state) {
        shown.GetPage()->UpdateDynamicViewState();
        shown.GetPage()->GetSegmentGrid()->UpdateDynamicViewState();
    }
}

void BM_Route_LengthAlone_Peer(benchmark::State &state) {
    // The lookup by id stays outside the loop, leaving only the length computation in the peer's
    // time.
    const Dravik_Chunk_MilitaryTrainingRoute *route =
        Dravik_GetMilitaryTrainingRoute(RouteId(), *Dravik_GetCurrentCase());
    for (auto _ : state)
        benchmark::DoNotOptimize(route->CalculateCenterlineLength());
}

// Restores the route's points and drops the grid's extra last row after an add.
void UndoRouteAdd(RouteShown &shown, const KV_Array<Dravik_MilitaryTrainingRouteSegment> &original) {
    // Takes back exactly one add. Even after an add in the middle it is the last row that goes,
    // which brings the row count back in line with the restored points; a call without a preceding
    // add would delete a row still in use.
    Dravik_GetMilitaryTrainingRoute(RouteId(), *Dravik_GetCurrentCase())->SetSegments(original);
    KVF_TableLayoutGlyph *table = shown.GetPage()->GetSegmentGrid()->GetTableLayoutGlyph();
    table->DeleteRow(table->GetNumRows() - 1, false);
}

void BM_Route_QuickAddAtTheEnd(benchmark::State &state) {
    RouteShown shown(Dravik_GetMilitaryTrainingRouteChunkTypeId(), RouteId());
    Dravik_ControlGridGlyph_MilitaryTrainingRoute *grid = shown.GetPage()->GetSegmentGrid();
    // An array object of the benchmark's own, since auto drops a reference; it has to keep the
    // initial points while the chunk is being changed.
    const auto original = Dravik_GetMilitaryTrainingRoute(RouteId(), *Dravik_GetCurrentCase())->GetSegments();
    for (auto _ : state) {
        // Selecting the last item places the add at the end. The typed x of -81.9 lies just beyond
        // the last point's -82.004. Selecting and setting the text are timed together with the
        // add.
        grid->SetSelectedItemIndex(NumPoints - 1);
        grid->GetQuickAddControlGlyph()->SetText("x-81.9 y40.01 w2 f500");
        grid->Add();
        // The undo is not timed, but it has to happen in every iteration: without it the route
        // would hold 3,000 points after 1,000 adds and later iterations would measure a larger
        // page.
        state.PauseTiming();
        UndoRouteAdd(shown, original);
        state.ResumeTiming();
    }
}

void BM_Route_AddInTheMiddle(benchmark::State &state) {
    RouteShown shown(Dravik_GetMilitaryTrainingRouteChunkTypeId(), RouteId());
    Dravik_ControlGridGlyph_MilitaryTrainingRoute *grid = shown.GetPage()->GetSegmentGrid();
    const auto original = Dravik_GetMilitaryTrainingRoute(RouteId(), *Dravik_GetCurrentCase())->GetSegments();
    for (auto _ : state) {
        // No quick-add text is set here, so this differs from the add at the end in its input as
        // well as its position.
        grid->SetSelectedItemIndex(Middle);
        grid->Add();
        state.PauseTiming();
        UndoRouteAdd(shown, original);
        state.ResumeTiming();
    }
}

void BM_Area_BuildPage(benchmark::State &state) {
    const KV_UID id = AreaId();
    for (auto _ : state) {
        AreaShown shown(Dravik_GetMilitaryOperatingAreaChunkTypeId(), id);
        benchmark::DoNotOptimize(shown.GetPage()->GetPointGrid()->GetNumItemsInControlGrid());
    }
}

void BM_Area_IdlePass(benchmark::State &state) {
    AreaShown shown(Dravik_GetMilitaryOperatingAreaChunkTypeId(), AreaId());
    for (auto _ : state) {
        shown.GetPage()->UpdateDynamicViewState();
        shown.GetPage()->GetPointGrid()->UpdateDynamicViewState();
    }
}

void BM_Area_AreaAlone_Peer(benchmark::State &state) {
    const Dravik_Chunk_MilitaryOperatingArea *area =
        Dravik_GetMilitaryOperatingArea(AreaId(), *Dravik_GetCurrentCase());
    for (auto _ : state)
        benchmark::DoNotOptimize(area->CalculateArea());
}

void BM_Area_AddInTheMiddle(benchmark::State &state) {
    AreaShown shown(Dravik_GetMilitaryOperatingAreaChunkTypeId(), AreaId());
    Dravik_ControlGridGlyph_MilitaryOperatingArea *grid = shown.GetPage()->GetPointGrid();
    Dravik_Chunk_MilitaryOperatingArea *area =
        Dravik_GetMilitaryOperatingArea(AreaId(), *Dravik_GetCurrentCase());
    const KV_Array<KV_Point<double>> original = area->GetPoints();
    for (auto _ : state) {
        grid->SetSelectedItemIndex(Middle);
        grid->Add();
        state.PauseTiming();
        // The same undo as for the route: points first, then the surplus last row, outside the
        // timing.
        area->SetPoints(original);
        grid->GetTableLayoutGlyph()->DeleteRow(grid->GetTableLayoutGlyph()->GetNumRows() - 1, false);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Route_BuildPage)->Unit(benchmark::kMillisecond);
// The ratios look results up by these plain names. An option that extends the reported name, such
// as Arg or UseRealTime, would make the lookup in main miss and its ratio line silently disappear.
BENCHMARK(BM_Route_IdlePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Route_LengthAlone_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Route_QuickAddAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Route_AddInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Area_BuildPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Area_IdlePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Area_AreaAlone_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Area_AddInTheMiddle)->Unit(benchmark::kMillisecond);

// The console report, keeping each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        // The accumulated time is wall-clock seconds over the whole run, so 0.5 s in 100
        // iterations is kept as 0.005. Runs without iterations are skipped, which avoids dividing
        // by zero, and a later run of the same name replaces the earlier one.
        for (const Run &run : runs)
            if (run.iterations > 0)
                Seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        // The base class prints the table, so it still needs to receive the runs.
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char *what, const std::string &name, const std::string &peer) {
        // The counts are tested first because operator[] would insert a zero for a missing name.
        // If a filter left out either benchmark, nothing is printed; 3 ms against a peer of 2 ms
        // prints 1.50.
        if (Seconds.count(name) && Seconds.count(peer) && Seconds[peer] > 0)
            std::printf("%s: %.2f times its peer\n", what, Seconds[name] / Seconds[peer]);
    }
    std::map<std::string, double> Seconds;
};
} // namespace

int main(int argc, char **argv) {
    // Takes the library's own flags, such as the filter, out of the arguments before anything
    // runs.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The ratios can only be printed after the run, once the reporter has collected both times of
    // each pair.
    reporter.PrintRatio("Route idle pass against the centreline length alone", "BM_Route_IdlePass",
                        "BM_Route_LengthAlone_Peer");
    reporter.PrintRatio("Area idle pass against the area alone", "BM_Area_IdlePass",
                        "BM_Area_AreaAlone_Peer");
    return 0;
}
