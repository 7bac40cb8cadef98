#pragma once
// The grid the plotter's benchmarks draw and export: a 2000 x 2000 cone in UTM zone 18 with the DNL
// metric, 100 dB at its centre and falling 4 dB a kilometre, so that 25 levels from 50 to 98 dB are
// closed circles.

#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include <cmath>
#include <cstdint>

namespace plotter_bench {

constexpr int32_t N = 2000;
constexpr double Spacing = 10, Centre = 500000, North = 4400000;
// Half the grid's width, from its centre to its outer nodes.
constexpr double Half = (N - 1) * Spacing / 2;

inline SRBGF_SectionTree MakeConeTree() {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(N, N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            values(i, j) = 100 - 0.004 * std::hypot(i * Spacing - Half, j * Spacing - Half);
    tree.AddBeforeENDFSection(
        new SRBGF_Section_GRID("Cone", N, N, Spacing, Spacing, SRBGF_Section_GRID::Unit_Meters,
                               KV_Point<double>(Centre - Half, North - Half), 0, values));
    return tree;
}

} // namespace plotter_bench
