// The map's drawers of the terrain data sources: every kind the editor builds has one (only the
// manual point sets take points added on the map), a file source fills the area its file covered
// in its family's data-source colour at the areas stage only, and the elevation-grid source fills
// the grid's box.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_ElevationDataSource_File_SondrelELV.h"
#include "Dravik_ImpedanceDataSource_ElevationGrid.h"
#include "Dravik_ImpedanceDataSource_File_DLG_Hydrography.h"
#include "Dravik_TerrainDataSourceDrawer.h"
#include "MapTestSupport.h"
#include "TerrainTestSupport.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr Dravik_TerrainFamily Elevation = Dravik_TerrainFamily::Elevation;
constexpr Dravik_TerrainFamily Impedance = Dravik_TerrainFamily::Impedance;

// Walks the type ids from 0 up to the count the source class reports, so a kind added to a family
// is checked here without a change to the test. The trace names the kind whose check failed.
template <Dravik_TerrainFamily F> void ExpectEveryKindHasADrawer() {
    using Source = Dravik_TerrainDataSource<F>;
    for (int32_t typeId = 0; typeId < Source::GetNumTypeIds(); ++typeId) {
        SCOPED_TRACE(Source::TypeIdToName(typeId).GetCharPtr());
        const Source source(typeId);
        // The drawer is looked up from the source's implementation, so a real source of the kind
        // has to be made first.
        const Dravik_TerrainDataSourceDrawer<F> *drawer =
            Dravik_FindTerrainDataSourceDrawer(*source.ROAccessImp());
        if (typeId == Dravik_TerrainDataSourceTypeId_Null) {
            EXPECT_EQ(drawer, nullptr);
            continue;
        }
        // ASSERT because the next lines dereference the drawer. It leaves this helper alone, so
        // the caller still goes on to the other family.
        ASSERT_NE(drawer, nullptr);
        EXPECT_TRUE(static_cast<bool>(drawer->Draw));
        // Comparing the two truth values checks both directions: the manual kind must have the
        // callback, and a kind that isn't manual must not.
        EXPECT_EQ(static_cast<bool>(drawer->AddPointOnMap), typeId == Dravik_TerrainDataSourceTypeId_Manual);
    }
}

TEST(TerrainDataSourceDrawers, EveryKindButTheNullSourceDrawsAndOnlyManualSetsTakePoints) {
    ExpectEveryKindHasADrawer<Elevation>();
    ExpectEveryKindHasADrawer<Impedance>();
}

// A 2 km square grid area; the plot options' data-source fills set apart per family.
struct SourceAreas : ::testing::Test {
    void SetUp() override {
        Dravik_Case &c = scope.Case();
        elevation = Dravik_GetElevation(c);
        impedance = Dravik_GetImpedance(c);
        // Both grids are set by hand to the same size, so the area does not depend on how another
        // grid method would work it out.
        impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
        impedance->SetGridArea_Manual_Extent({2000, 2000});
        elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
        elevation->SetGridArea_Manual_Extent({2000, 2000});
        Dravik_Chunk_PlotOptions *plot = Dravik_GetPlotOptions(c);
        plot->SetElevation_DataSourceArea_FillColor(ElevationFill);
        // The opacities have fractions on purpose: the tests expect 37 and 61 percent, so 37.8 is
        // cut down to 37 and not rounded to 38.
        plot->SetElevation_DataSourceArea_FillOpacity(37.8);
        plot->SetImpedance_DataSourceArea_FillColor(ImpedanceFill);
        plot->SetImpedance_DataSourceArea_FillOpacity(61.2);
    }
    // A fresh recording context at the stage.
    DrawContextOnRecordingCanvas &At(KVPIC_DrawStageType stage) {
        // Replaces the context of the call before, so a reference from an earlier At dangles
        // afterwards. Finish the checks on one stage before asking for the next.
        draw = std::make_unique<DrawContextOnRecordingCanvas>();
        draw->Canvas.Initialize();
        draw->Context.DrawStage = stage;
        draw->Context.PlotPriority = Dravik_PlotPriority_SingleInstance;
        return *draw;
    }
    // The folder of a file source whose last read covered the polygon (storage coordinates).
    static KV_RegistryFolder CoveredFolder(const KVCG_Polygon &covered) {
        // The covered polygon reaches a source through its stored state, so no area.dat has to
        // exist on the disk.
        KV_RegistryFolder folder;
        KV_SetString(&folder, "FileName", "area.dat");
        KVCG_SetPolygon(&folder, "CachedBoundingPolygon", covered);
        return folder;
    }
    // A kilometre square around the reference point.
    static KVCG_Polygon Square() {
        // The corners are converted first and the size is their difference, so corner and size are
        // both in storage units.
        const KV_Point<double> low = ToStorage({-500, -500}), high = ToStorage({500, 500});
        return KVCG_Polygon(KV_Rectangle<double>(low, high - low));
    }
    // The expected alpha is taken from a brush with the whole percent, so the tests do not repeat
    // the formula that turns percent into alpha.
    static int32_t Alpha(int32_t percent) { return KVPIC_Brush(KVR_Black, percent).GetAlpha(); }

    const KVR_Color ElevationFill{10, 120, 30};
    const KVR_Color ImpedanceFill{200, 40, 90};
    TerrainCaseScope scope;
    // Both chunk pointers are borrowed from the case held by scope, which is declared before them.
    Dravik_Chunk_Elevation *elevation = nullptr;
    Dravik_Chunk_Impedance *impedance = nullptr;
    std::unique_ptr<DrawContextOnRecordingCanvas> draw;
};

TEST_F(SourceAreas, AFileSourceFillsTheAreaItsFileCoveredInItsFamilysColourAtTheAreasStageOnly) {
    // The state is loaded through the raw pointer before the source takes the implementation.
    // After that the test works through the source and does not delete the implementation itself.
    Dravik_ElevationDataSourceImp_File_SondrelELV *elevationFile =
        new Dravik_ElevationDataSourceImp_File_SondrelELV();
    // Both sources get the same polygon, so a difference in their fills comes from the family.
    const KV_RegistryFolder covered = CoveredFolder(Square());
    elevationFile->LoadState(&covered, &scope.Case());
    const Dravik_ElevationDataSource elevationSource(elevationFile);
    Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography *dlg =
        new Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography();
    dlg->LoadState(&covered, &scope.Case());
    const Dravik_ImpedanceDataSource impedanceSource(dlg);

    // The two Draw calls take different source and chunk types, which the function objects hide
    // from the loop. They capture by reference, so the table must not outlive the two sources.
    const struct {
        const char *What;
        std::function<void(Dravik_ChunkDrawContext &)> Draw;
        KVR_Color Color;
        int32_t Percent;
    } cases[] = {
        {"elevation file", [&](Dravik_ChunkDrawContext &c) { elevationSource.Draw(elevation, 0, c); },
         ElevationFill, 37},
        {"hydrography file", [&](Dravik_ChunkDrawContext &c) { impedanceSource.Draw(impedance, 2, c); },
         ImpedanceFill, 61},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        DrawContextOnRecordingCanvas &areas = At(KVPIC_DrawStage_Areas);
        c.Draw(areas.Context);
        ASSERT_EQ(areas.Canvas.Fills.size(), 1u);
        EXPECT_EQ(areas.Canvas.Fills[0].Brush.GetSolidColor(), c.Color);
        EXPECT_EQ(areas.Canvas.Fills[0].Brush.GetAlpha(), Alpha(c.Percent));
        // At(stage) destroys the context behind areas, so everything about the fill has been
        // checked by now.
        for (KVPIC_DrawStageType stage : {KVPIC_DrawStage_Lines, KVPIC_DrawStage_Points}) {
            DrawContextOnRecordingCanvas &other = At(stage);
            c.Draw(other.Context);
            EXPECT_TRUE(other.Canvas.Fills.empty()) << stage;
            EXPECT_TRUE(other.Canvas.Lines.empty()) << stage;
        }
    }
}

TEST_F(SourceAreas, AFileNeverReadAndAMapWithoutPlotOptionsDrawNothing) {
    // No state is loaded, so there is no covered polygon to fill, although the context has its
    // plot options.
    const Dravik_ElevationDataSource neverRead(new Dravik_ElevationDataSourceImp_File_SondrelELV());
    DrawContextOnRecordingCanvas &areas = At(KVPIC_DrawStage_Areas);
    neverRead.Draw(elevation, 0, areas.Context);
    EXPECT_TRUE(areas.Canvas.Fills.empty());

    Dravik_ElevationDataSourceImp_File_SondrelELV *read = new Dravik_ElevationDataSourceImp_File_SondrelELV();
    const KV_RegistryFolder covered = CoveredFolder(Square());
    read->LoadState(&covered, &scope.Case());
    const Dravik_ElevationDataSource readSource(read);
    DrawContextOnRecordingCanvas &bare = At(KVPIC_DrawStage_Areas);
    // The options are taken from the context while the case keeps its own. The same kind of source
    // with the same folder does fill at this stage in the test above, so the missing options
    // account for the empty canvas.
    bare.Context.PlotOptions = nullptr;
    readSource.Draw(elevation, 0, bare.Context);
    EXPECT_TRUE(bare.Canvas.Fills.empty());
}

// The grid's box is the source's area whether or not an elevation grid has been built.
TEST_F(SourceAreas, TheElevationGridSourceFillsTheGridsBoxInTheImpedanceColour) {
    // Made from its type id alone, with no state: the area has to come from the case and not from
    // the source.
    const Dravik_ImpedanceDataSource source(Dravik_ImpedanceDataSourceImp_ElevationGrid::TypeId);
    DrawContextOnRecordingCanvas &areas = At(KVPIC_DrawStage_Areas);
    source.Draw(impedance, 1, areas.Context);
    ASSERT_EQ(areas.Canvas.Fills.size(), 1u);
    EXPECT_EQ(areas.Canvas.Fills[0].Brush.GetSolidColor(), ImpedanceFill);
    EXPECT_EQ(areas.Canvas.Fills[0].Brush.GetAlpha(), Alpha(61));
}

} // namespace
