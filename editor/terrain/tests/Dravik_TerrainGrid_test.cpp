/*
 * Builds terrain grids from scripted or hand-drawn sources and checks the node layout, the bytes
 * of the grid file, the node values, and the state left by a failed build. SetArea and the two
 * source helpers prepare a case, and the create call then writes the file and fills the family's
 * cache. File contents are checked twice: at fixed byte offsets through IntAt and FloatAt, and
 * through the library's own reader by Read. Node values are mostly read from the cache, in metres,
 * whereas the elevation file is in feet.
 */
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "TerrainTestSupport.h"

#include "KV_Exception.h"
#include "KV_ProgressReportService.h"
#include "KV_SeekableStreamSource.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"
#include "KV_UnitFactors.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace {

constexpr Dravik_TerrainFamily Elevation = Dravik_TerrainFamily::Elevation;
constexpr Dravik_TerrainFamily Impedance = Dravik_TerrainFamily::Impedance;

// Both chunks' areas set by hand.
void SetArea(Dravik_Case &aCase, KV_Point<double> center, KV_Point<double> extent, double spacing) {
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    elevation->SetGridArea_Manual_CenterLocation(center);
    elevation->SetGridArea_Manual_Extent(extent);
    elevation->SetGridSpacing_Manual(spacing);
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    impedance->SetGridArea_Manual_CenterLocation(center);
    impedance->SetGridArea_Manual_Extent(extent);
    impedance->SetGridSpacing_Manual(spacing);
}

void SetElevationSources(Dravik_Case &aCase, const std::vector<Dravik_ElevationDataSource> &sources) {
    Dravik_ElevationDataSourceList list;
    list.SetSources(sources);
    Dravik_GetElevation(aCase)->SetElevationDataSourceList(list);
}

void SetImpedanceSources(Dravik_Case &aCase, const std::vector<Dravik_ImpedanceDataSource> &sources) {
    Dravik_ImpedanceDataSourceList list;
    list.SetSources(sources);
    Dravik_GetImpedance(aCase)->SetImpedanceDataSourceList(list);
}

std::string ReadBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Copies the bytes out because an offset into a string need not be aligned for an int32_t. The
// four bytes must lie within the string.
int32_t IntAt(const std::string &bytes, size_t offset) {
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

float FloatAt(const std::string &bytes, size_t offset) {
    float v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// The file as the grid file library's 1.x reader gives it back.
struct ReadGrid : SRBGF_ReadOnlySectionVisitor {
    SRBGF_SectionTree Tree;
    const SRBGF_Section_GRID *Grid = nullptr;
    std::string Checksum;
    void VisitSection_ATRS(const SRBGF_Section_ATRS &a) override {
        if (a.Name == "Checksum")
            Checksum = a.Value.GetCharPtr();
    }
};
// Fills a parameter and returns nothing because the ASSERT macros need a void function. A failed
// one leaves Read but not the calling test, which would then go on with a null Grid. The values
// stay in the units of the file.
void Read(const std::filesystem::path &path, ReadGrid &read) {
    const std::string bytes = ReadBytes(path);
    KV_SeekableStreamSource stream =
        KV_CreateStringStreamSource(KV_String(bytes.data(), static_cast<int32_t>(bytes.size())));
    ASSERT_TRUE(SRBGF_IsStreamInSRBGF1p1Format(stream));
    SRBGF_ReadFromSRBGF1p1FormatStream(stream, read.Tree, SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions());
    read.Grid = SRBGF_SectionTreeUtil_FindSection_GRID(read.Tree);
    ASSERT_NE(read.Grid, nullptr);
    read.Tree.TourTopLevelSections(read);
}

TEST(TerrainGridLayout, NodeCountsRoundHalfCellsDownAndSpanTheArea) {
    struct Case {
        double Width;
        double Spacing;
        int32_t NI;
        double DI;
    };
    // The cell count is width / spacing, rounded, and the spacing is then stretched to fit the
    // width exactly. 10500 / 1000 = 10.5 goes down to 10 cells, so 11 nodes 1050 apart; 10.6 goes
    // up to 11 cells, so 12 nodes. Widths of 1000 and 100 would give one cell or none and are
    // raised to 2 cells, so 3 nodes.
    for (const Case &c :
         {Case{10000, 1000, 11, 1000}, Case{10500, 1000, 11, 1050}, Case{10600, 1000, 12, 10600 / 11.0},
          Case{1000, 1000, 3, 500}, Case{100, 1000, 3, 50}}) {
        const Dravik_TerrainGridLayout layout =
            Dravik_ComputeTerrainGridLayout(Dravik_BBox(0, 0, c.Width, 2000), c.Spacing, "Elevation");
        EXPECT_EQ(layout.NI, c.NI) << c.Width;
        EXPECT_DOUBLE_EQ(layout.DI, c.DI) << c.Width;
        EXPECT_EQ(layout.NJ, 3);
    }
}

TEST(TerrainGridLayout, RefusesOptionsNoGridCanHoldNamingChunkAndSetting) {
    struct Case {
        Dravik_BBox Area;
        double Spacing;
        const char *Setting;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is listed beside zero because it compares false with every number, so a plain check for
    // spacing <= 0 would let it through. The last case asks for 1e8 cells each way, about 1e16
    // nodes, far beyond a 32-bit count.
    for (const Case &c : {Case{Dravik_BBox(0, 0, 1000, 1000), 0.0, "grid spacing"},
                          Case{Dravik_BBox(0, 0, 1000, 1000), nan, "grid spacing"},
                          Case{Dravik_BBox(0, 0, 0, 1000), 10.0, "grid area"},
                          Case{Dravik_BBox(0, 0, 1000, -5), 10.0, "grid area"},
                          Case{Dravik_BBox(0, 0, 1e7, 1e7), 0.1, "too many nodes"}}) {
        try {
            Dravik_ComputeTerrainGridLayout(c.Area, c.Spacing, "Impedance");
            ADD_FAILURE() << c.Setting;
        } catch (const KV_Exception &e) {
            const std::string text = e.GetDescription().GetCharPtr();
            EXPECT_NE(text.find("Impedance chunk"), std::string::npos) << text;
            EXPECT_NE(text.find(c.Setting), std::string::npos) << text;
        }
    }
}

TEST(TerrainGridFile, ThreeByThreeFileStandsAtItsOffsetsAndReadsBackInFeet) {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    Dravik_GetSite(aCase)->SetReferencePointElevation(100.0);
    SetArea(aCase, {0, 0}, {1000, 1000}, 1000);
    Dravik_ElevationGrid_CreateGrid();

    const std::string bytes = ReadBytes(scope.GridFile(Elevation));
    // An extent of 1000 at spacing 1000 is one cell, raised to two, so there are 3 x 3 nodes 500 m
    // apart. The nine values take 36 bytes from 232 to 268, and the closing section takes 8 more:
    // 276.
    ASSERT_EQ(bytes.size(), 276u);
    const std::pair<size_t, const char *> tags[] = {
        {0, "TITL"},   {24, "CKSM"},  {76, "CASE"},  {104, "DECM"}, {120, "FEET"},
        {128, "DIDJ"}, {144, "IRJR"}, {160, "NINJ"}, {176, "MTRC"}, {192, "XRYR"},
        {208, "LRLR"}, {224, "ZALT"}, {268, "ENDF"}};
    for (const auto &[offset, tag] : tags)
        EXPECT_EQ(bytes.substr(offset, 4), tag) << offset;
    EXPECT_EQ(IntAt(bytes, 28), 11);
    EXPECT_EQ(IntAt(bytes, 32), 39);
    const KV_UID checksum = Dravik_TerrainGrid_GetOptionsChecksum(aCase, Elevation);
    // Text is padded with spaces to a multiple of four bytes: 39 characters become 40, which ends
    // at byte 76 where the next tag starts. The stated length leaves the padding out.
    EXPECT_EQ(bytes.substr(36, 40), std::string(checksum.GetTextRepresentation().GetCharPtr()) + " ");
    EXPECT_EQ(Dravik_GetTerrainGridCache(Elevation).OptionsChecksum, checksum);
    EXPECT_EQ(IntAt(bytes, 84), 14);
    EXPECT_EQ(bytes.substr(88, 16), "Elevation Grid  ");
    EXPECT_EQ(bytes.substr(188, 4), "Zalt");
    EXPECT_EQ(IntAt(bytes, 228), 9);
    // Reference point on the centre node.
    EXPECT_EQ(IntAt(bytes, 152), 2);
    EXPECT_EQ(IntAt(bytes, 156), 2);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 232), static_cast<float>(100 * KV_FeetPerMeter));

    ReadGrid read;
    Read(scope.GridFile(Elevation), read);
    EXPECT_EQ(read.Grid->NI, 3);
    EXPECT_NEAR(read.Grid->DI, 500 * KV_FeetPerMeter, 1e-3);
    EXPECT_NEAR(read.Grid->Origin.x, -500 * KV_FeetPerMeter, 1e-2);
    EXPECT_NEAR(read.Grid->Values(2, 1), 100 * KV_FeetPerMeter, 1e-3);
    EXPECT_EQ(read.Checksum, checksum.GetTextRepresentation().GetCharPtr());
    // A successful build names the bare file in the run chunk, once.
    EXPECT_EQ(std::string(Dravik_GetRun(aCase)->GetElevation_File().GetPathName().GetCharPtr()), "base.elv");
    // A second build with the same file name must leave the run chunk untouched, which its undo
    // checksum shows.
    const KV_UID afterFirst = Dravik_GetRun(aCase)->GetUndoChecksum();
    Dravik_ElevationGrid_CreateGrid();
    EXPECT_EQ(Dravik_GetRun(aCase)->GetUndoChecksum(), afterFirst);
}

TEST(TerrainGridFile, EveryReaderPlacesTheNodesWhereTheyWereBuilt) {
    // The reference point between nodes, and west and south of the whole grid.
    for (KV_Point<double> center : {KV_Point<double>(250, 130), KV_Point<double>(5000, 7000)}) {
        // With the centre at (250, 130) the nodes stand at x = -250, 250 and 750, so the reference
        // point at 0 falls halfway between two columns. With (5000, 7000) the grid starts at x =
        // 4500 and the reference point is far outside it. The file must still name a node as
        // reference.
        TerrainCaseScope scope;
        Dravik_Case &aCase = scope.Case();
        SetArea(aCase, center, {1000, 1000}, 500);
        SetImpedanceSources(aCase,
                            {ManualImpedance({{{-1e5, -1e5}, {1e5, -1e5}, {1e5, 1e5}, {-1e5, 1e5}}}, 200.0)});
        Dravik_ImpedanceGrid_CreateGrid();
        const std::string bytes = ReadBytes(scope.GridFile(Impedance));
        EXPECT_EQ(bytes.substr(88, 16), "Impedance Grid  ");
        // The reference node's indexes must not fall below 1, the first node, even when the
        // reference point lies west and south of the grid.
        EXPECT_GE(IntAt(bytes, 152), 1);
        EXPECT_GE(IntAt(bytes, 156), 1);
        ReadGrid read;
        Read(scope.GridFile(Impedance), read);
        EXPECT_NEAR(read.Grid->Origin.x, (center.x - 500) * KV_FeetPerMeter, 0.05) << center.x;
        EXPECT_NEAR(read.Grid->Origin.y, (center.y - 500) * KV_FeetPerMeter, 0.05) << center.y;
        // Flow resistivity as built, not converted.
        EXPECT_DOUBLE_EQ(read.Grid->Values(1, 1), 200.0);
    }
}

TEST(TerrainGridBuild, ManualSourcesGiveTheirValuesAndUncoveredNodesTheDefault) {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    Dravik_GetSite(aCase)->SetReferencePointElevation(7.0);
    SetArea(aCase, {0, 0}, {4000, 4000}, 1000);
    // A plane z = 10 + x / 100 over the triangle covering the western half and more.
    auto z = [](double x) { return static_cast<float>(10 + x / 100); };
    SetElevationSources(
        aCase,
        {ManualElevation({{{-2500, -2500}, z(-2500)}, {{1500, -2500}, z(1500)}, {{-2500, 2500}, z(-2500)}})});
    Dravik_ElevationGrid_CreateGrid();
    // Five nodes each way stand at -2000 to 2000. The triangle's long side passes x = 1100 at y =
    // -2000, so node (2, 0) at x = 0 is inside and gets 10. No source covers (4, 4), which falls
    // back to the reference point elevation.
    const KVCG_RegularGridScalarField &grid = *Dravik_GetTerrainGridCache(Elevation).ScalarField;
    ASSERT_EQ(grid.GetNI(), 5);
    EXPECT_NEAR(grid.GetPoint(0, 0), z(-2000), 1e-4);
    EXPECT_NEAR(grid.GetPoint(2, 0), z(0), 1e-4);
    EXPECT_NEAR(grid.GetPoint(1, 1), z(-1000), 1e-4);
    EXPECT_DOUBLE_EQ(grid.GetPoint(4, 4), 7.0); // outside the triangle

    // A ring inside another is a hole.
    Dravik_GetImpedance(aCase)->SetDefaultImpedance(Dravik_ImpedanceValue(650.0, "Loose Dirt"));
    SetImpedanceSources(aCase, {ManualImpedance({{{-2500, -2500}, {2500, -2500}, {2500, 2500}, {-2500, 2500}},
                                                 {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}}},
                                                300.0)});
    Dravik_ImpedanceGrid_CreateGrid();
    // The inner ring reaches 500 m from the centre and the nodes are 1000 m apart, so the centre
    // node alone lies in the hole and gets the default.
    const KVCG_RegularGridScalarField &flow = *Dravik_GetTerrainGridCache(Impedance).ScalarField;
    EXPECT_DOUBLE_EQ(flow.GetPoint(0, 0), 300.0);
    EXPECT_DOUBLE_EQ(flow.GetPoint(2, 2), 650.0);
}

TEST(TerrainGridBuild, FirstCoveringSourceDecidesAndImpedanceSkipsMissingValues) {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    SetArea(aCase, {0, 0}, {2000, 2000}, 1000);
    int firstQueries = 0, secondQueries = 0;
    using ElevationScript = ScriptedSourceImp<Elevation>;
    SetElevationSources(
        aCase, {Dravik_ElevationDataSource(new ElevationScript([](auto &) { return -99.0; }, &firstQueries)),
                Dravik_ElevationDataSource(new ElevationScript([](auto &) { return 5.0; }, &secondQueries))});
    Dravik_ElevationGrid_CreateGrid();
    // A negative elevation is a real height and is kept, so the second source is not asked at a
    // single one of the 3 x 3 = 9 nodes.
    EXPECT_DOUBLE_EQ(Dravik_GetTerrainGridCache(Elevation).ScalarField->GetPoint(1, 1), -99.0);
    EXPECT_EQ(firstQueries, 9); // once per node
    EXPECT_EQ(secondQueries, 0);

    using ImpedanceScript = ScriptedSourceImp<Impedance>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SetImpedanceSources(aCase,
                        {Dravik_ImpedanceDataSource(new ImpedanceScript([nan](const KV_Point<double> &p) {
                             // Negative and NaN impedances count as missing and pass the node on
                             // to the next source, which gives 40. Zero is a value: the middle
                             // column keeps it.
                             return p.x < 0 ? -1.0 : p.x > 0 ? nan : 0.0;
                         })),
                         Dravik_ImpedanceDataSource(new ImpedanceScript([](auto &) { return 40.0; }))});
    Dravik_ImpedanceGrid_CreateGrid();
    const KVCG_RegularGridScalarField &flow = *Dravik_GetTerrainGridCache(Impedance).ScalarField;
    EXPECT_DOUBLE_EQ(flow.GetPoint(0, 1), 40.0);
    EXPECT_DOUBLE_EQ(flow.GetPoint(1, 1), 0.0);
    EXPECT_DOUBLE_EQ(flow.GetPoint(2, 1), 40.0);
}

TEST(TerrainGridBuild, NodeOnASourcesEastOrNorthEdgeIsOutsideIt) {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    SetArea(aCase, {0, 0}, {2000, 2000}, 1000);
    Dravik_GetImpedance(aCase)->SetDefaultImpedance(Dravik_ImpedanceValue(650.0, "Loose Dirt"));
    // The square's east and north edges pass through the centre node.
    SetImpedanceSources(aCase, {ManualImpedance({{{-1000, -1000}, {0, -1000}, {0, 0}, {-1000, 0}}}, 100.0)});
    Dravik_ImpedanceGrid_CreateGrid();
    const KVCG_RegularGridScalarField &flow = *Dravik_GetTerrainGridCache(Impedance).ScalarField;
    EXPECT_DOUBLE_EQ(flow.GetPoint(0, 0), 100.0);
    EXPECT_DOUBLE_EQ(flow.GetPoint(1, 1), 650.0);
    EXPECT_DOUBLE_EQ(flow.GetPoint(1, 0), 650.0);
}

TEST(TerrainGridBuild, FailedOrCancelledBuildLeavesNoFileAndTheErrorUnchanged) {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    SetArea(aCase, {0, 0}, {2000, 2000}, 1000);
    Dravik_ElevationGrid_CreateGrid();
    ASSERT_TRUE(std::filesystem::exists(scope.GridFile(Elevation)));
    // A type of the test's own shows that the build lets the source's exception through instead of
    // wrapping it in another.
    struct SourceError {};
    SetElevationSources(aCase, {Dravik_ElevationDataSource(new ScriptedSourceImp<Elevation>(
                                   [](auto &) -> double { throw SourceError(); }))});
    EXPECT_THROW(Dravik_ElevationGrid_CreateGrid(), SourceError);
    // The file of the earlier good build is gone too, so old ground cannot pass for the new
    // options. The null checksum marks the cache as not current, and the recorded file checksum
    // keeps later queries from trying the file.
    EXPECT_FALSE(std::filesystem::exists(scope.GridFile(Elevation)));
    EXPECT_TRUE(Dravik_GetTerrainGridCache(Elevation).OptionsChecksum.IsNull());
    EXPECT_EQ(Dravik_GetTerrainGridCache(Elevation).FailedFileLoadChecksums.count(
                  Dravik_TerrainGrid_GetFileChecksum(aCase, Elevation)),
              1u);

    // Without sources the build would succeed with default heights, so the cancel request alone
    // can be what stops it. The request has to be reset afterwards, or it would reach into later
    // builds.
    SetElevationSources(aCase, {});
    KV_CancelCurrentOperation();
    EXPECT_THROW(Dravik_ElevationGrid_CreateGrid(), KV_CancelCurrentOperationException);
    KV_ResetCancelCurrentOperation();
    EXPECT_FALSE(std::filesystem::exists(scope.GridFile(Elevation)));
    EXPECT_TRUE(Dravik_GetTerrainGridCache(Elevation).OptionsChecksum.IsNull());
    // No temporary file is left beside it either.
    EXPECT_TRUE(std::filesystem::is_empty(scope.GridFile(Elevation).parent_path()));
}

TEST(TerrainGridOptions, OnlyTheFamilysOwnInputsChangeItsChecksum) {
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    SetArea(aCase, {0, 0}, {2000, 2000}, 1000);
    // Checksums come from the options alone, so no grid is built here. Each is taken before a
    // change and compared after it, to show which family the change reached.
    const KV_UID elevation = Dravik_TerrainGrid_GetOptionsChecksum(aCase, Elevation);
    const KV_UID impedance = Dravik_TerrainGrid_GetOptionsChecksum(aCase, Impedance);
    SetElevationSources(aCase, {ManualElevation({{{0, 0}, 1.0f}, {{10, 0}, 1.0f}, {{0, 10}, 1.0f}})});
    EXPECT_NE(Dravik_TerrainGrid_GetOptionsChecksum(aCase, Elevation), elevation);
    EXPECT_EQ(Dravik_TerrainGrid_GetOptionsChecksum(aCase, Impedance), impedance);
    // The reference point elevation belongs to the elevation grid alone.
    Dravik_GetSite(aCase)->SetReferencePointElevation(33.0);
    EXPECT_EQ(Dravik_TerrainGrid_GetOptionsChecksum(aCase, Impedance), impedance);
}

} // namespace
