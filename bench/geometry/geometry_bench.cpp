// Contouring a 4000 x 4000 noise-like grid at 25 levels and at one (also the first level after a
// change), directly and through the grid file library's clipped route (the first levels of a file
// just opened, many levels in one call and one call a level), beside GDAL's contour generator
// (lines, and filled polygons), and union
// and intersection of two wavy rings of 100,000 vertices each beside GEOS; each workload prints
// the project's median, the peer's median and their ratio from one run. Either part is compiled in
// only when its peer library was found.

#include "BenchPeerTiming.h"
#include "KVCG_PolygonBinOp.h"
#include "KVCG_RegularGridScalarField.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#ifdef SONDREL_BENCH_GDAL
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>
#endif
#ifdef SONDREL_BENCH_GEOS
#include <geos_c.h>
#endif

namespace {

constexpr int Rounds = 5;

// Levels in decibels around a few point sources on a rotated, shifted grid, like a noise grid.
double NoiseValue(int32_t n, int32_t i, int32_t j) {
    const double sources[4][3] = {{0.3, 0.4, 1.0}, {0.7, 0.6, 0.6}, {0.5, 0.2, 0.3}, {0.45, 0.8, 0.8}};
    double energy = 0;
    for (const auto &s : sources) {
        const double di = (i - s[0] * n) * 25.0, dj = (j - s[1] * n) * 25.0;
        energy += s[2] * 1e12 / (di * di + dj * dj + 1e4);
    }
    // A little ripple so the contours are not perfectly smooth.
    return 10 * std::log10(energy) + 0.8 * std::sin(i * 0.05) * std::cos(j * 0.031);
}

#ifdef SONDREL_BENCH_GDAL
// The 4000 x 4000 noise grid as our field, as a grid file's section tree and as GDAL's raster band.
struct ContourGrids {
    static constexpr int32_t N = 4000;
    KVCG_RegularGridScalarField Field{N, N, 25.0, 25.0, KV_Point<double>(350000, 4200000), 0};
    SRBGF_SectionTree Tree;
    std::vector<double> Levels;
    GDALDatasetH Raster = nullptr;
    GDALRasterBandH Band = nullptr;

    ContourGrids() {
        // GDAL's raster is row-major with x fastest; our j is its x and our i its y.
        std::vector<double> raster(static_cast<size_t>(N) * N);
        KV_Array2D<double> values(N, N);
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j < N; ++j)
                Field.SetPoint(i, j,
                               values(i, j) = raster[static_cast<size_t>(i) * N + j] = NoiseValue(N, i, j));
        const double low = Field.GetMinimumFieldValue(), high = Field.GetMaximumFieldValue();
        for (int level = 0; level < 25; ++level)
            Levels.push_back(low + (high - low) * (level + 0.5) / 25);
        Tree.AddBeforeENDFSection(
            new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
        Tree.AddBeforeENDFSection(new SRBGF_Section_GRID(
            "Noise", N, N, 25.0, 25.0, SRBGF_Section_GRID::Unit_Meters, KV_Point<double>(0, 0), 0, values));
        GDALAllRegister();
        Raster = GDALCreate(GDALGetDriverByName("MEM"), "", N, N, 1, GDT_Float64, nullptr);
        Band = GDALGetRasterBand(Raster, 1);
        if (GDALRasterIO(Band, GF_Write, 0, 0, N, N, raster.data(), N, N, GDT_Float64, 0, 0) != CE_None)
            std::printf("GDAL refused the raster\n");
    }
    ~ContourGrids() { GDALClose(Raster); }

    // GDAL's contour lines, or with polygons its filled bands between the levels; the features made.
    long Gdal(const std::vector<double> &levels, bool polygons) const {
        GDALDatasetH out = GDALCreate(GDALGetDriverByName("Memory"), "", 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayerH layer = GDALDatasetCreateLayer(out, "contours", nullptr,
                                                 polygons ? wkbMultiPolygon : wkbLineString, nullptr);
        std::string fixed = "FIXED_LEVELS=";
        for (size_t k = 0; k < levels.size(); ++k) {
            if (k)
                fixed += ',';
            fixed += std::to_string(levels[k]);
        }
        OGR_L_CreateField(layer, OGR_Fld_Create("ID", OFTInteger), FALSE);
        OGR_L_CreateField(layer, OGR_Fld_Create("LOW", OFTReal), FALSE);
        OGR_L_CreateField(layer, OGR_Fld_Create("HIGH", OFTReal), FALSE);
        const char *options[] = {fixed.c_str(),
                                 "ID_FIELD=0",
                                 polygons ? "ELEV_FIELD_MIN=1" : "ELEV_FIELD=1",
                                 polygons ? "ELEV_FIELD_MAX=2" : nullptr,
                                 polygons ? "POLYGONIZE=YES" : nullptr,
                                 nullptr};
        if (!polygons)
            options[3] = nullptr;
        GDALContourGenerateEx(Band, layer, const_cast<char **>(options), nullptr, nullptr);
        const long features = static_cast<long>(OGR_L_GetFeatureCount(layer, TRUE));
        GDALClose(out);
        return features;
    }
};

size_t PointsOf(const std::vector<KVCG_Polygon> &contours) {
    size_t points = 0;
    for (const KVCG_Polygon &p : contours)
        points += static_cast<size_t>(p.GetSize());
    return points;
}

// With openedOnly, just the first contours of a grid file just opened.
void BenchContours(bool openedOnly) {
    const ContourGrids grids;
    const std::vector<double> &levels = grids.Levels;
    const std::vector<double> middle = {levels[12]};
    size_t ourPoints = 0;
    long theirFeatures = 0;
    auto report = [&](const char *workload, const char *peer, const BenchPeerTiming &t) {
        BenchPrint(workload, peer, t);
        std::printf("    project %zu ring slots, GDAL %ld features\n", ourPoints, theirFeatures);
    };

    // A grid file just opened has no checksums, scalar field, defined area nor contours yet: its
    // first contour pays for whatever of those it needs. Each round contours a fresh deep copy of
    // the tree, made before the timing.
    SRBGF_SectionTree opened;
    auto reopen = [&] {
        opened = grids.Tree;
        opened.MakeDistinct();
    };
    report("grid file opened, first level, clipped", "GDAL lines",
           BenchSideBySidePrepared(
               Rounds, reopen,
               [&] { ourPoints = PointsOf(SRBGF_SectionTreeUtil_ComputeContours(opened, middle)); },
               [&] { theirFeatures = grids.Gdal(middle, false); }));
    report("grid file opened, first 25 levels, clipped", "GDAL lines",
           BenchSideBySidePrepared(
               Rounds, reopen,
               [&] { ourPoints = PointsOf(SRBGF_SectionTreeUtil_ComputeContours(opened, levels)); },
               [&] { theirFeatures = grids.Gdal(levels, false); }));
    opened = SRBGF_SectionTree();
    if (openedOnly)
        return;

    report("contours 4000 x 4000, 25 levels", "GDAL lines",
           BenchSideBySide(
               Rounds, [&] { ourPoints = PointsOf(grids.Field.ComputeNonclippedContours(levels)); },
               [&] { theirFeatures = grids.Gdal(levels, false); }));
    report("contours 4000 x 4000, 1 level", "GDAL lines",
           BenchSideBySide(
               Rounds,
               [&] {
                   ourPoints = static_cast<size_t>(grids.Field.ComputeNonclippedContour(middle[0]).GetSize());
               },
               [&] { theirFeatures = grids.Gdal(middle, false); }));
    // A changed value drops what the field keeps for its contours (the value ranges of its blocks
    // of cells), so this is the cost of the first level after opening or editing a grid.
    KVCG_RegularGridScalarField edited = grids.Field;
    report("contours 4000 x 4000, 1 level after a change", "GDAL lines",
           BenchSideBySide(
               Rounds,
               [&] {
                   edited.SetPoint(0, 0, edited.GetPoint(0, 0));
                   ourPoints = static_cast<size_t>(edited.ComputeNonclippedContour(middle[0]).GetSize());
               },
               [&] { theirFeatures = grids.Gdal(middle, false); }));

    // The grid file route caches each level's clipped contour under the tree, so every round asks for
    // levels moved by a further hair: the same work, never a cached answer. The tree's scalar field is
    // made once, before the rounds, as a plotter has it after opening the file.
    SRBGF_SectionTreeUtil_GetGridScalarField(grids.Tree);
    int round = 0;
    auto moved = [&round](const std::vector<double> &base) {
        std::vector<SRBGF_Float> out;
        ++round;
        for (const double level : base)
            out.push_back(level + round * 1e-9);
        return out;
    };
    report(
        "grid file, 25 levels in one call, clipped", "GDAL polygons",
        BenchSideBySide(
            Rounds,
            [&] { ourPoints = PointsOf(SRBGF_SectionTreeUtil_ComputeContours(grids.Tree, moved(levels))); },
            [&] { theirFeatures = grids.Gdal(levels, true); }));
    report(
        "grid file, 25 levels in one call, clipped", "GDAL lines",
        BenchSideBySide(
            Rounds,
            [&] { ourPoints = PointsOf(SRBGF_SectionTreeUtil_ComputeContours(grids.Tree, moved(levels))); },
            [&] { theirFeatures = grids.Gdal(levels, false); }));
    report("grid file, 25 levels one call each, clipped", "GDAL polygons",
           BenchSideBySide(
               Rounds,
               [&] {
                   ourPoints = 0;
                   for (const SRBGF_Float level : moved(levels))
                       ourPoints += static_cast<size_t>(
                           SRBGF_SectionTreeUtil_ComputeContour(grids.Tree, level).GetSize());
               },
               [&] { theirFeatures = grids.Gdal(levels, true); }));
    report("grid file, 25 levels one call each, clipped", "GDAL lines",
           BenchSideBySide(
               Rounds,
               [&] {
                   ourPoints = 0;
                   for (const SRBGF_Float level : moved(levels))
                       ourPoints += static_cast<size_t>(
                           SRBGF_SectionTreeUtil_ComputeContour(grids.Tree, level).GetSize());
               },
               [&] { theirFeatures = grids.Gdal(levels, false); }));
    report(
        "grid file, 1 level, clipped", "GDAL polygons",
        BenchSideBySide(
            Rounds,
            [&] { ourPoints = PointsOf(SRBGF_SectionTreeUtil_ComputeContours(grids.Tree, moved(middle))); },
            [&] { theirFeatures = grids.Gdal(middle, true); }));
}
#endif

#ifdef SONDREL_BENCH_GEOS
struct Ring {
    std::vector<double> X, Y;
};

Ring WavyRing(double cx, double cy, int n, double phase) {
    Ring r;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double radius = 1000 * (1 + 0.05 * std::sin(200 * a + phase) + 0.02 * std::sin(1237 * a));
        r.X.push_back(cx + radius * std::cos(a));
        r.Y.push_back(cy + radius * std::sin(a));
    }
    return r;
}

KVCG_Polygon ToPolygon(const Ring &r) {
    const int n = static_cast<int>(r.X.size());
    KVCG_Polygon p(n + 2);
    p.BeginSegment_Fast(n + 1);
    for (int k = 0; k < n; ++k)
        p.AddPoint(KVCG_Point(r.X[static_cast<size_t>(k)], r.Y[static_cast<size_t>(k)]));
    p.InsureLastPointEqualsFirst();
    p.EndSegment();
    return p;
}

// The rings of a result and their stored points (each ring's closing point included).
struct RingCount {
    int Rings = 0;
    long Points = 0;
};

RingCount CountRings(const KVCG_Polygon &p) {
    RingCount c;
    KVCG_LineIterator it(p);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        ++c.Rings;
        c.Points += it.GetNumPointsInCurrentSegment();
    }
    return c;
}

GEOSGeometry *ToGEOS(GEOSContextHandle_t h, const Ring &r) {
    const unsigned n = static_cast<unsigned>(r.X.size());
    GEOSCoordSequence *s = GEOSCoordSeq_create_r(h, n + 1, 2);
    for (unsigned k = 0; k <= n; ++k) {
        GEOSCoordSeq_setX_r(h, s, k, r.X[k % n]);
        GEOSCoordSeq_setY_r(h, s, k, r.Y[k % n]);
    }
    return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
}

void BenchBooleans() {
    const int n = 100000;
    const Ring a = WavyRing(0, 0, n, 0), b = WavyRing(600, 150, n, 1.3);
    const KVCG_Polygon pa = ToPolygon(a), pb = ToPolygon(b);
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSGeometry *ga = ToGEOS(h, a), *gb = ToGEOS(h, b);
    for (const bool unite : {true, false}) {
        KVCG_Polygon ours;
        GEOSGeometry *theirs = nullptr;
        // The areas are taken outside the timing: only the operations are compared.
        const BenchPeerTiming t = BenchSideBySide(
            Rounds,
            [&] {
                ours = unite ? KVCG_Union(pa, pb, KVCG_PolygonBinOp::BinOpOption_Recenter)
                             : KVCG_Intersection(pa, pb, KVCG_PolygonBinOp::BinOpOption_Recenter);
            },
            [&] {
                if (theirs)
                    GEOSGeom_destroy_r(h, theirs);
                theirs = unite ? GEOSUnion_r(h, ga, gb) : GEOSIntersection_r(h, ga, gb);
            });
        double theirArea = 0;
        GEOSArea_r(h, theirs, &theirArea);
        BenchPrint(unite ? "union of two 100,000-vertex rings" : "intersection of two 100,000-vertex rings",
                   unite ? "GEOSUnion_r" : "GEOSIntersection_r", t);
        const RingCount count = CountRings(ours);
        std::printf("    areas: project %.6f, GEOS %.6f\n", ours.ComputeArea(), theirArea);
        std::printf("    project %d rings of %ld points, GEOS %d points\n", count.Rings, count.Points,
                    GEOSGetNumCoordinates_r(h, theirs));
        GEOSGeom_destroy_r(h, theirs);
    }
    GEOSGeom_destroy_r(h, ga);
    GEOSGeom_destroy_r(h, gb);
    GEOS_finish_r(h);
}
#endif

} // namespace

// Without arguments every workload runs; "contours" or "booleans" runs one part, "opened" the
// contours of a grid file just opened.
int main(int argc, char **argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    BenchPrintMachineLoad("before");
    std::printf("medians of %d alternating rounds; ratio = project time / peer time\n", Rounds);
#ifdef SONDREL_BENCH_GDAL
    if (only.empty() || only == "contours" || only == "opened")
        BenchContours(only == "opened");
#endif
#ifdef SONDREL_BENCH_GEOS
    if (only.empty() || only == "booleans")
        BenchBooleans();
#endif
    BenchPrintMachineLoad("after");
    return 0;
}
