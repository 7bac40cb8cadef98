/*
 * Builds small elevation and impedance grids with known values and checks what the grid queries
 * answer from them. BuildBoth writes a grid file per family and fills that family's cache;
 * ForgetGrids empties the caches, so that the next availability call has to go back to the file.
 * Tests that want a changed file judged therefore change it between those two calls. The tests on
 * contour lines and band tables read the cache's NumComputations to tell a cached answer from a
 * fresh one.
 */
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "KV_ProgressReportService.h"
#include "KV_UnitFactors.h"
#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr Dravik_TerrainFamily Elevation = Dravik_TerrainFamily::Elevation;
constexpr Dravik_TerrainFamily Impedance = Dravik_TerrainFamily::Impedance;

// A 3 x 3 grid over (-1000, -1000) to (1000, 1000) for both families: elevation rising 1 m per 100 m
// eastward, impedance 100 in the west column, 300 in the middle and 500 in the east.
void BuildBoth(Dravik_Case &aCase) {
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    elevation->SetGridArea_Manual_Extent({2000, 2000});
    elevation->SetGridSpacing_Manual(1000);
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    impedance->SetGridArea_Manual_Extent({2000, 2000});
    impedance->SetGridSpacing_Manual(1000);
    Dravik_ElevationDataSourceList elevationSources;
    // Gives 40, 50 and 60 m at x = -1000, 0 and 1000. The value depends on x alone, so swapped
    // node indexes would show in the tests.
    elevationSources.AddSource(Dravik_ElevationDataSource(
        new ScriptedSourceImp<Elevation>([](const KV_Point<double> &p) { return 50 + p.x / 100; })));
    elevation->SetElevationDataSourceList(elevationSources);
    Dravik_ImpedanceDataSourceList impedanceSources;
    impedanceSources.AddSource(Dravik_ImpedanceDataSource(
        new ScriptedSourceImp<Impedance>([](const KV_Point<double> &p) { return 300 + p.x / 5; })));
    impedance->SetImpedanceDataSourceList(impedanceSources);
    Dravik_ElevationGrid_CreateGrid();
    Dravik_ImpedanceGrid_CreateGrid();
}

// The caches as at program start.
void ForgetGrids() {
    // Assigned in place, so references got earlier from Dravik_GetTerrainGridCache stay valid,
    // while the grid, its checksum and the record of failed loads start afresh.
    for (Dravik_TerrainFamily family : {Elevation, Impedance})
        Dravik_GetTerrainGridCache(family) = Dravik_TerrainGridCache();
}

// Opening with both in and out keeps the existing content, where out alone would truncate the
// file. The file keeps its size as long as the new bytes end within it.
void Overwrite(const std::filesystem::path &path, size_t offset, const std::string &bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// With the caches emptied after the build, the values checked here have come through the file,
// which holds elevation in feet: a spacing left unconverted would read about 3281, not 1000.
TEST(TerrainGridAvailability, FileFromTheSameOptionsLoadsBackInMetres) {
    TerrainCaseScope scope;
    BuildBoth(scope.Case());
    ForgetGrids();
    ASSERT_TRUE(Dravik_ElevationGrid_IsGridAvailable());
    ASSERT_TRUE(Dravik_ImpedanceGrid_IsGridAvailable());
    const KVCG_RegularGridScalarField &grid = Dravik_ElevationGrid_GetGridScalarField();
    EXPECT_EQ(grid.GetNI(), 3);
    EXPECT_NEAR(grid.GetDI(), 1000, 1e-3);
    EXPECT_NEAR(grid.GetOrigin().x, -1000, 1e-2);
    // Node (2, 0) is the east column in the south row: 50 + 1000 / 100 = 60. The tolerance leaves
    // room for feet stored as 32-bit floats.
    EXPECT_NEAR(grid.GetPoint(2, 0), 60, 1e-4);
    EXPECT_NEAR(Dravik_ElevationGrid_GetMaxValue(), 60, 1e-4);
    EXPECT_NEAR(Dravik_ElevationGrid_GetMinValue(), 40, 1e-4);
    EXPECT_DOUBLE_EQ(Dravik_GetTerrainGridCache(Impedance).ScalarField->GetPoint(0, 2), 100);
    // The grid in memory stays current when its file goes.
    std::filesystem::remove(scope.GridFile(Elevation));
    EXPECT_TRUE(Dravik_TerrainGrid_IsGridAvailable(Elevation));
}

// The grid rewritten in metres (its spacing, reference point and heights divided by the feet per
// metre) loads back as the same ground.
TEST(TerrainGridAvailability, GridInMetresLoadsBackAsTheSameGround) {
    TerrainCaseScope scope;
    BuildBoth(scope.Case());
    std::ifstream in(scope.GridFile(Elevation), std::ios::binary);
    // The extra parentheses keep this a variable definition; without them the line would declare a
    // function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    bytes = GridFileBytesInMetres(bytes);
    std::ofstream(scope.GridFile(Elevation), std::ios::binary) << bytes;
    ForgetGrids();
    ASSERT_TRUE(Dravik_ElevationGrid_IsGridAvailable());
    const KVCG_RegularGridScalarField &grid = Dravik_ElevationGrid_GetGridScalarField();
    EXPECT_NEAR(grid.GetDI(), 1000, 1e-2);
    EXPECT_NEAR(grid.GetOrigin().x, -1000, 1e-2);
    EXPECT_NEAR(grid.GetPoint(2, 0), 60, 1e-3);
    EXPECT_NEAR(grid.GetPoint(0, 0), 40, 1e-3);
}

// Being loaded and being current are separate: the grid goes into the cache, but its checksum no
// longer matches the options. The new text has the 39 characters of the old one, so the file stays
// readable.
TEST(TerrainGridAvailability, ChangedChecksumLoadsTheGridButIsNotCurrent) {
    TerrainCaseScope scope;
    BuildBoth(scope.Case());
    Overwrite(scope.GridFile(Elevation), 36, "0123-4567-89ab-cdef-0123-4567-89ab-cdef");
    ForgetGrids();
    EXPECT_FALSE(Dravik_TerrainGrid_IsGridAvailable(Elevation));
    ASSERT_NE(Dravik_GetTerrainGridCache(Elevation).ScalarField, nullptr);
    EXPECT_NEAR(Dravik_GetTerrainGridCache(Elevation).ScalarField->GetPoint(1, 1), 50, 1e-4);
}

// A file changed after it was built so that its nodes stand elsewhere, its checksum still that of
// the present options, is not the case's grid: the spacing (DIDJ, its first value at byte 136) or
// the reference node's position (XRYR, at 200) written over.
TEST(TerrainGridAvailability, FileWhoseNodesMovedIsNotCurrentThoughItsChecksumMatches) {
    const struct {
        const char *Name;
        size_t Offset;
        float Value;
    } cases[] = {{"spacing", 136, 3000.0f}, {"reference node", 200, 2500.0f}};
    for (const auto &c : cases) {
        TerrainCaseScope scope;
        BuildBoth(scope.Case());
        std::string bytes(sizeof c.Value, '\0');
        std::memcpy(bytes.data(), &c.Value, sizeof c.Value);
        Overwrite(scope.GridFile(Elevation), c.Offset, bytes);
        ForgetGrids();
        EXPECT_FALSE(Dravik_TerrainGrid_IsGridAvailable(Elevation)) << c.Name;
        // A grid that is not current must not answer point queries either: it was built with 60 m
        // here, but the reference point elevation comes back instead.
        EXPECT_NEAR(Dravik_TerrainGrid_GetValueAtPoint(Elevation, ToStorage({1000, 0})),
                    Dravik_GetSite(scope.Case())->GetReferencePointElevation(), 1e-9)
            << c.Name;
        EXPECT_TRUE(Dravik_TerrainGrid_IsGridAvailable(Impedance)) << c.Name;
    }
}

TEST(TerrainGridAvailability, MissingForeignOrCorruptFileAnswersFalseAndIsNotReadAgain) {
    struct Case {
        const char *Name;
        std::function<void(const std::filesystem::path &)> Spoil;
    };
    // Cut at 120 bytes, the file keeps its checksum but loses the node values behind it. Writing
    // "zz" replaces just the first two characters of the checksum, which is then no longer
    // hexadecimal.
    const Case cases[] = {
        {"missing", [](const std::filesystem::path &p) { std::filesystem::remove(p); }},
        {"foreign",
         [](const std::filesystem::path &p) { std::ofstream(p, std::ios::trunc) << "not a grid"; }},
        {"cut short", [](const std::filesystem::path &p) { std::filesystem::resize_file(p, 120); }},
        {"checksum not an identifier", [](const std::filesystem::path &p) { Overwrite(p, 36, "zz"); }},
    };
    for (const Case &c : cases) {
        TerrainCaseScope scope;
        BuildBoth(scope.Case());
        // The good copy is taken before the file is spoiled. Putting it back needs
        // overwrite_existing, since in three of the four cases a spoiled file still stands there
        // and a plain copy would throw.
        const std::filesystem::path file = scope.GridFile(Elevation);
        const std::filesystem::path good = file.string() + ".good";
        std::filesystem::copy_file(file, good);
        c.Spoil(file);
        ForgetGrids();
        // This call tries the file and records the failure; the next one answers from that record.
        EXPECT_FALSE(Dravik_TerrainGrid_IsGridAvailable(Elevation)) << c.Name;
        // A good file put back is not read again for these options and this file.
        std::filesystem::copy_file(good, file, std::filesystem::copy_options::overwrite_existing);
        EXPECT_FALSE(Dravik_TerrainGrid_IsGridAvailable(Elevation)) << c.Name;
        EXPECT_TRUE(Dravik_TerrainGrid_IsGridAvailable(Impedance)) << c.Name;
    }
}

TEST(TerrainGridAvailability, ChangingOnlyElevationSourcesLeavesTheImpedanceGridCurrent) {
    TerrainCaseScope scope;
    BuildBoth(scope.Case());
    Dravik_GetElevation(scope.Case())->SetElevationDataSourceList(Dravik_ElevationDataSourceList());
    EXPECT_FALSE(Dravik_TerrainGrid_IsGridAvailable(Elevation));
    EXPECT_TRUE(Dravik_TerrainGrid_IsGridAvailable(Impedance));
}

TEST(TerrainGridQueries, ValueAtPointInterpolatesElevationAndTakesTheNearestImpedanceNode) {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    // Both defaults lie outside the range of the grid values (40 to 60 and 100 to 500), so a 7 or
    // 650 below cannot have come from a node.
    Dravik_GetSite(aCase)->SetReferencePointElevation(7.0);
    Dravik_GetImpedance(aCase)->SetDefaultImpedance(Dravik_ImpedanceValue(650.0, "Loose Dirt"));
    BuildBoth(aCase);
    struct Case {
        KV_Point<double> Plane;
        double Elevation;
        double Impedance;
    };
    // Elevation is linear between nodes: x = 250 is a quarter of the way from 50 to 60, so 52.5. x
    // = -1000.5 is 0.5 / 1000 = 0.0005 of a cell outside and gets the edge value 40; extrapolation
    // would give 39.995, which the tolerance tells apart. x = -1100 is a tenth of a cell outside
    // and gets the defaults.
    for (const Case &c : {Case{{-500, 0}, 45, 100},                           // halfway goes west
                          Case{{250, 0}, 52.5, 300}, Case{{0, 500}, 50, 300}, // halfway goes south
                          Case{{-1000.5, 0}, 40, 100}, // within a thousandth of a cell: the edge value
                          Case{{-1100, 0}, 7, 650}, Case{{0, 1200}, 7, 650}}) {
        const KV_Point<double> storage = ToStorage(c.Plane);
        EXPECT_NEAR(Dravik_TerrainGrid_GetValueAtPoint(Elevation, storage), c.Elevation, 1e-3) << c.Plane.x;
        EXPECT_NEAR(Dravik_TerrainGrid_GetValueAtPoint(Impedance, storage), c.Impedance, 1e-6) << c.Plane.x;
    }
}

TEST(TerrainGridQueries, ContoursAndBandTablesAreComputedOnceUntilTheGridChanges) {
    TerrainCaseScope scope;
    BuildBoth(scope.Case());
    Dravik_TerrainGridCache &elevation = Dravik_GetTerrainGridCache(Elevation);
    const KVCG_Line first = Dravik_ElevationGrid_GetContourLine(55.0);
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_TRUE(Dravik_ElevationGrid_GetContourLine(55.0) == first);
    EXPECT_EQ(elevation.NumComputations, 1);
    Dravik_ElevationGrid_CreateGrid();
    Dravik_ElevationGrid_GetContourLine(55.0);
    // The rebuild dropped the cached line but not the count, which goes on from 1.
    EXPECT_EQ(elevation.NumComputations, 2);

    Dravik_TerrainGridCache &impedance = Dravik_GetTerrainGridCache(Impedance);
    KV_Array<double> ascending(2), descending(2);
    ascending[0] = descending[1] = 200;
    ascending[1] = descending[0] = 400;
    const KV_Array<KVCG_Polygon> bands = Dravik_ImpedanceGrid_GetPartitionPolyTable(ascending);
    ASSERT_EQ(bands.GetLength(), 3);
    Dravik_ImpedanceGrid_GetPartitionPolyTable(ascending);
    EXPECT_EQ(impedance.NumComputations, 1);
    const KV_Array<KVCG_Polygon> &again = Dravik_ImpedanceGrid_GetPartitionPolyTable(descending);
    // The same levels in another order are looked up as a different table and cost a second
    // computation, yet the bands come back in the same order.
    EXPECT_EQ(impedance.NumComputations, 2);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_NEAR(again[k].ComputeArea(), bands[k].ComputeArea(), 1e-6) << k;
    EXPECT_GT(bands[0].ComputeArea(), 0.0);
}

// The lines of many levels at once are those of one level at a time, repeated levels included;
// each level not yet cached counts as one computation, and the cache serves both calls.
TEST(TerrainGridQueries, ContourLinesOfManyLevelsMatchOneLevelAtATime) {
    TerrainCaseScope scope;
    BuildBoth(scope.Case());
    Dravik_TerrainGridCache &elevation = Dravik_GetTerrainGridCache(Elevation);
    // 55 occurs twice, so the six entries hold five distinct levels. 1000 lies above the highest
    // node, 60 m: its line is empty but still counts as a computation. 50 runs exactly through the
    // middle column of nodes.
    const std::vector<double> levels = {55, 42.5, 55, 50, 1000, 59.75};
    std::vector<KVCG_Line> single;
    for (const double level : levels)
        single.push_back(Dravik_ElevationGrid_GetContourLine(level));
    EXPECT_EQ(elevation.NumComputations, 5);
    // The rebuild empties the line cache, so the combined call computes the five levels again: 5 +
    // 5 = 10.
    Dravik_ElevationGrid_CreateGrid();
    const std::vector<KVCG_Line> many = Dravik_ElevationGrid_GetContourLines(levels);
    EXPECT_EQ(elevation.NumComputations, 10);
    ASSERT_EQ(many.size(), levels.size());
    for (size_t k = 0; k < levels.size(); ++k) {
        EXPECT_TRUE(many[k] == single[k]) << "level " << levels[k];
        EXPECT_EQ(many[k].IsEmpty(), levels[k] == 1000) << "level " << levels[k];
    }
    EXPECT_TRUE(Dravik_ElevationGrid_GetContourLine(59.75) == single[5]);
    EXPECT_TRUE(Dravik_ElevationGrid_GetContourLines({}).empty());
    EXPECT_EQ(elevation.NumComputations, 10);

    // A cancelled drawing gets no lines, and the empty ones it got are not kept for the next.
    KV_CancelCurrentOperation();
    // 55 is already cached by the combined call and 45 is not; both come back empty while the
    // cancel request stands.
    const std::vector<KVCG_Line> cancelled = Dravik_ElevationGrid_GetContourLines({45, 55});
    // The request lasts until it is reset; left standing, it would empty the last call below too.
    KV_ResetCancelCurrentOperation();
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_TRUE(cancelled[0].IsEmpty());
    EXPECT_TRUE(cancelled[1].IsEmpty());
    EXPECT_FALSE(Dravik_ElevationGrid_GetContourLine(45).IsEmpty());
}

} // namespace
