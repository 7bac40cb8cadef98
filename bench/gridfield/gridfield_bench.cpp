// A grid file's scalar field in every coordinate system a file can name: a 1000 x 1000 noise-like
// grid of 25 m in a local X-Y system (unrotated and turned), in UTM zones on and off their central
// meridians, north and south, and in a file of longitudes and latitudes. For each it times the
// field of the file just opened, the clipped contours of 25 levels and the values at 10,000 places,
// and prints the median of the rounds beside the same work on the unrotated X-Y grid, with their
// ratio.

#include "BenchPeerTiming.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include "KVGIS_CoordinateSystem.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Rounds = 3;
constexpr int32_t N = 1000;
constexpr double Spacing = 25.0;
// Keeps the work from being optimised away.
size_t Sink = 0;

// Levels in decibels around a few point sources, with a ripple so the contours are not smooth.
double NoiseValue(int32_t i, int32_t j) {
    const double sources[3][3] = {{0.3, 0.4, 1.0}, {0.7, 0.6, 0.6}, {0.5, 0.2, 0.3}};
    double energy = 0;
    for (const auto &s : sources) {
        const double di = (i - s[0] * N) * Spacing, dj = (j - s[1] * N) * Spacing;
        energy += s[2] * 1e12 / (di * di + dj * dj + 1e4);
    }
    return 10 * std::log10(energy) + 0.8 * std::sin(i * 0.05) * std::cos(j * 0.031);
}

struct GridCase {
    const char *Name;
    // The coordinate-system section (null: longitudes and latitudes) and the grid's origin in it.
    std::function<SRBGF_Section *()> System;
    KV_Point<double> Origin;
    double Rotation;
};

SRBGF_SectionTree MakeTree(const GridCase &c, const KV_Array2D<double> &values) {
    SRBGF_SectionTree tree;
    if (SRBGF_Section *system = c.System())
        tree.AddBeforeENDFSection(system);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID(
        "G", N, N, Spacing, Spacing, SRBGF_Section_GRID::Unit_Meters, c.Origin, c.Rotation, values));
    return tree;
}

struct Phases {
    double Field = 0, Contours = 0, Values = 0;
};

Phases Time(const GridCase &c, const KV_Array2D<double> &values) {
    std::vector<double> field, contours, points;
    std::vector<SRBGF_Float> levels;
    for (int k = 0; k < 25; ++k)
        levels.push_back(40 + k * 2.0);
    size_t sink = 0;
    for (int r = 0; r < Rounds; ++r) {
        const SRBGF_SectionTree tree = MakeTree(c, values);
        field.push_back(
            BenchSecondsOf([&] { sink += SRBGF_SectionTreeUtil_GetGridScalarField(tree)->GetNumPoints(); }));
        contours.push_back(BenchSecondsOf([&] {
            for (const KVCG_Polygon &p : SRBGF_SectionTreeUtil_ComputeContours(tree, levels))
                sink += size_t(p.GetSize());
        }));
        // Places spread over the grid, given in the file's own coordinates as a user's points are.
        const KVGIS_CoordinateSystemTransformation toCartesian =
            KVGIS_GetTransformation(SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree),
                                    SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree));
        const SRBGF_GridScalarFieldHandle f = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
        const KV_Point<double> centre = toCartesian.Transform(c.Origin);
        points.push_back(BenchSecondsOf([&] {
            double sum = 0;
            for (int32_t k = 0; k < 10000; ++k) {
                const KV_Point<double> p(centre.x + (k % 100) * 240.0 + 100,
                                         centre.y + (k / 100) * 240.0 + 100);
                sum += f->ComputeFieldValue(p);
            }
            sink += size_t(sum != 0);
        }));
    }
    Sink += sink;
    return {BenchMedian(field), BenchMedian(contours), BenchMedian(points)};
}
} // namespace

int main() {
    KV_Array2D<double> values(N, N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            values(i, j) = NoiseValue(i, j);
    // UTM origins put the grid's centre on the meridian or 150 km east or west of it.
    const double half = N * Spacing / 2;
    const std::vector<GridCase> cases = {
        {"X-Y", [] { return new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0); },
         KV_Point<double>(-half, -half), 0},
        {"X-Y turned 30 degrees",
         [] { return new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 30); },
         KV_Point<double>(-half, -half), 0},
        {"UTM on the meridian, 45 N", [] { return new SRBGF_Section_UTMC(18, 500000, 0); },
         KV_Point<double>(500000 - half, 4983000 - half), 0},
        {"UTM 150 km east, 45 N", [] { return new SRBGF_Section_UTMC(18, 500000, 0); },
         KV_Point<double>(650000 - half, 4983000 - half), 0},
        {"UTM 150 km west, 34 S", [] { return new SRBGF_Section_UTMC(56, 500000, 10000000); },
         KV_Point<double>(350000 - half, 6237000 - half), 0},
        {"longitude-latitude, 45 N", [] { return static_cast<SRBGF_Section *>(nullptr); },
         KV_Point<double>(-75.0, 45.0), 0},
    };
    Phases base;
    for (size_t k = 0; k < cases.size(); ++k) {
        const Phases t = Time(cases[k], values);
        if (k == 0)
            base = t;
        std::printf(
            "%-26s field %8.2f ms (x%6.2f)  25 levels %8.2f ms (x%6.2f)  10,000 values %6.2f ms (x%6.2f)\n",
            cases[k].Name, 1e3 * t.Field, t.Field / base.Field, 1e3 * t.Contours, t.Contours / base.Contours,
            1e3 * t.Values, t.Values / base.Values);
    }
    std::printf("(%zu)\n", Sink % 10);
    return 0;
}
