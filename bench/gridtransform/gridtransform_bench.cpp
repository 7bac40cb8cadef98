// Times the grid combining as the model runs use it: grids of N x N points on one lattice summed into
// one target with the decibel sum, then one pair whose second grid is shifted by half a cell, so that
// every second-grid point is carried over into a DPAL and the next scalar field must be triangulated.
// The phases of one combine are timed separately, and the whole is compared with its floor: the
// decibel sum of the same values in a plain loop.
//
// Usage: gridtransform_bench [N (1000)] [number of grids (50)] [side of the triangulated grid (N)]
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using Combine = SRBGF_SectionTreeTransformation_CombineGrids;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// An N x N grid of 10 m in a local metric system; the values fall off from a source like a noise
// level, different for each grid number.
SRBGF_SectionTree MakeGrid(int32_t n, int32_t number, double shift) {
    KV_Array2D<double> v(n, n);
    const double ci = n * (0.3 + 0.4 * (number % 7) / 7.0), cj = n * (0.3 + 0.4 * (number % 5) / 5.0);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            v(i, j) = 90 - 20 * std::log10(1 + std::hypot(i - ci, j - cj));
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75, 40, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Grid", n, n, 10, 10, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(shift, shift), 0, v));
    return tree;
}

Combine::DataPointCombinationMethodType DecibelSum() {
    Combine::DataPointCombinationMethodType m;
    m.Name = "Create Grid";
    m.CombinationFunctionCode = Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels;
    m.DefinedAreaCombinationMethod = Combine::DefinedAreaCombinationMethod_Union;
    return m;
}

// The floor: the same sum over two arrays of values in a plain loop.
double PlainDecibelSum(const SRBGF_SectionTree &a, const SRBGF_SectionTree &b) {
    const auto *ga = SRBGF_SectionTreeUtil_FindSection_GRID(a);
    const auto *gb = SRBGF_SectionTreeUtil_FindSection_GRID(b);
    std::vector<double> out(static_cast<size_t>(ga->NI) * ga->NJ);
    const Clock::time_point t = Clock::now();
    size_t k = 0;
    for (int32_t i = 0; i < ga->NI; ++i)
        for (int32_t j = 0; j < ga->NJ; ++j)
            out[k++] = 10 * std::log10(std::pow(10.0, ga->Values(i, j) / 10) +
                                       std::pow(10.0, gb->Values(i, j) / 10));
    const double s = Seconds(t);
    volatile double sink = out[out.size() / 2];
    (void)sink;
    return s;
}

// The pieces of one combine on the lattice, each timed on its own.
void TimePhases(const SRBGF_SectionTree &target, const SRBGF_SectionTree &second) {
    Clock::time_point t = Clock::now();
    SRBGF_SectionTree copy = target;
    copy.MakeDistinct();
    std::printf("  copy of the target tree                 %8.3f s\n", Seconds(t));

    t = Clock::now();
    const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(second);
    std::printf("  scalar field of the second grid         %8.3f s (regular grid, no triangulation)\n",
                Seconds(t));

    t = Clock::now();
    (void)SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(target);
    (void)SRBGF_SectionTreeUtil_GetNumGridPoints(copy);
    std::printf("  defined area and point count            %8.3f s\n", Seconds(t));

    const KVGIS_CoordinateSystem c1 = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(target);
    KVGIS_CoordinateSystemTransformation toC1;
    int32_t points = 0;
    double sum = 0;
    t = Clock::now();
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        target, SRBGF_ConstGridInfoStructFunctor([&](const SRBGF_GridInfoStruct &g) {
            toC1 = KVGIS_GetTransformation(g.CoordinateSystem, c1);
        }),
        SRBGF_ConstGridPointInfoStructFunctor([&](const SRBGF_GridPointInfoStruct &p) {
            sum += toC1.Transform(p.Location).x;
            ++points;
        }));
    std::printf("  walk with one transformation per point  %8.3f s (%d points)\n", Seconds(t), points);

    const auto *g = SRBGF_SectionTreeUtil_FindSection_GRID(target);
    t = Clock::now();
    for (int32_t i = 0; i < g->NI; ++i)
        for (int32_t j = 0; j < g->NJ; ++j) {
            const KV_Point<double> x(i * 10.0 + 0.25, j * 10.0 + 0.25);
            sum += field->ComputeClosestPoint(x).Location.x + field->ComputeFieldValue(x);
        }
    std::printf("  closest point and value per point       %8.3f s\n", Seconds(t));

    const KVCG_Polygon area =
        KVGIS_Transform(SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(target),
                        SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(target), c1);
    t = Clock::now();
    for (int32_t i = 0; i < g->NI; ++i)
        for (int32_t j = 0; j < g->NJ; ++j)
            sum += area.Contains(KV_Point<double>(i * 10.0, j * 10.0 + 0.5)) ? 1 : 0;
    std::printf("  defined-area containment per point      %8.3f s\n", Seconds(t));
    volatile double sink = sum;
    (void)sink;
}
} // namespace

int main(int argc, char **argv) {
    const int32_t n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int32_t count = argc > 2 ? std::atoi(argv[2]) : 50;
    const int32_t triangulated = argc > 3 ? std::atoi(argv[3]) : n;

    std::printf("Summing %d grids of %d x %d on one lattice with the decibel sum\n", count, n, n);
    SRBGF_SectionTree target = MakeGrid(n, 0, 0);
    double total = 0, floor = 0;
    for (int32_t k = 1; k <= count; ++k) {
        const SRBGF_SectionTree second = MakeGrid(n, k, 0);
        floor += PlainDecibelSum(target, second);
        const Clock::time_point t = Clock::now();
        Combine(second, DecibelSum(), "second.grd").Transform(target);
        const double s = Seconds(t);
        total += s;
        if (k == 1 || k == count)
            std::printf("  combine %2d: %8.3f s\n", k, s);
    }
    std::printf("  total %.3f s, %.3f s per combine; plain decibel sum %.4f s per grid; ratio %.0f\n", total,
                total / count, floor / count, total / floor);

    std::printf("Where the time of one combine goes (%d x %d)\n", n, n);
    TimePhases(target, MakeGrid(n, 1, 0));

    std::printf("One pair shifted by half a cell (%d x %d)\n", n, n);
    SRBGF_SectionTree pair = MakeGrid(n, 0, 0);
    Clock::time_point t = Clock::now();
    Combine(MakeGrid(n, 1, 5), DecibelSum(), "shifted.grd").Transform(pair);
    std::printf("  combine                                 %8.3f s, %d points in the tree\n", Seconds(t),
                SRBGF_SectionTreeUtil_GetNumGridPoints(pair));

    std::printf("The next field of a shifted pair is triangulated (%d x %d, twice the points)\n",
                triangulated, triangulated);
    SRBGF_SectionTree scattered = MakeGrid(triangulated, 0, 0);
    t = Clock::now();
    Combine(MakeGrid(triangulated, 1, 5), DecibelSum(), "shifted.grd").Transform(scattered);
    std::printf("  combine                                 %8.3f s\n", Seconds(t));
    t = Clock::now();
    const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(scattered);
    std::printf("  triangulated field of %d points       %8.3f s\n", field->GetNumPoints(), Seconds(t));
    t = Clock::now();
    Combine(MakeGrid(triangulated, 2, 0), DecibelSum(), "third.grd").Transform(scattered);
    std::printf("  combining a third grid into it          %8.3f s (its field is cached)\n", Seconds(t));
    return 0;
}
