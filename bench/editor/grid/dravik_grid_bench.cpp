// One move of a drag of the primary grid's east edge with 50 nested subgrids: the primary grid's
// new size, every subgrid refitted to the area it covered when the drag began, the list stored
// inside a dragging action, and the subgrid areas recomputed as the next render asks for them.
// The lists are ten subgrids of the primary grid each with a chain of four descendants, and one
// chain fifty deep. The peer is the refitting alone on a copy of the same list, the part of the
// move that grows with the subgrids.

#include "Dravik_Case.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_DrawGrid.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int32_t NumSubgrids = 50;

// The current case's grid: 101 by 101 points 304.8 m apart, with the subgrids in trees of the
// depth, each subgrid 9 by 9 points starting on its parent's second point.
Dravik_Chunk_Grid &GridWithSubgrids(int32_t depth) {
    Dravik_Case fresh;
    Dravik_GetCurrentCase()->Copy(fresh);
    Dravik_Chunk_Grid &grid = *Dravik_GetGrid(*Dravik_GetCurrentCase());
    grid.SetSpacing(KV_Point<double>(304.8, 304.8));
    grid.SetNumPoints(KV_Point<int32_t>(101, 101));
    KV_Array<Dravik_Subgrid> list(NumSubgrids);
    for (int32_t i = 0; i < NumSubgrids; ++i) {
        const int32_t level = i % depth + 1, tree = i / depth;
        list[i].SetNestLevel(level);
        list[i].SetOriginInParent(level == 1 ? KV_Point<int32_t>(2 + 9 * tree, 2) : KV_Point<int32_t>(2, 2));
        list[i].SetNumPoints(KV_Point<int32_t>(9, 9));
    }
    grid.SetSubgrids(list);
    return grid;
}

void BM_PrimaryEdgeDragMove(benchmark::State &state) {
    Dravik_Chunk_Grid &grid = GridWithSubgrids(int32_t(state.range(0)));
    const Dravik_BBox area = grid.GetGridBBoxInPlaneCoords();
    Dravik_PrimaryGridEdgeSelectableObject handle;
    handle.SetParameters(grid.GetInstanceId());
    handle.BeginDragAt(Dravik_Point(area.x + area.width, 0), 10);
    int64_t step = 0;
    for (auto _ : state) {
        // Back and forth by whole pairs of points, so that every move changes the grid.
        const double dx = (++step % 2 ? 1 : -1) * 3 * 304.8;
        handle.UpdateGeographicArea(
            handle.CalculateUpdatedGeographicArea(Dravik_Point(area.x + area.width + dx, 0)),
            Dravik_UserAction_ChangeDataWhileDragging);
        benchmark::DoNotOptimize(grid.GetSubgridGeographicAreas().GetLength());
    }
}
BENCHMARK(BM_PrimaryEdgeDragMove)->Arg(5)->Arg(NumSubgrids)->Unit(benchmark::kMicrosecond);

void BM_RefittingAlone(benchmark::State &state) {
    const Dravik_Chunk_Grid &grid = GridWithSubgrids(int32_t(state.range(0)));
    const KV_Array<Dravik_SubgridGeographicAreaInfoStruct> areas = grid.GetSubgridGeographicAreas();
    Dravik_PrimaryGridParameters primary = Dravik_GetPrimaryGridParameters(grid);
    primary.NumPoints.x += 6;
    for (auto _ : state) {
        KV_Array<Dravik_Subgrid> list = grid.GetSubgrids();
        Dravik_UpdateSubgridParametersFromGeographicAreas(primary, list, areas);
        benchmark::DoNotOptimize(list[NumSubgrids - 1].GetNumPoints().x);
    }
}
BENCHMARK(BM_RefittingAlone)->Arg(5)->Arg(NumSubgrids)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
