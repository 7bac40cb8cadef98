// Terrain on the map: the contour levels chosen in display units, the contours drawn for a built
// grid, the impedance classes with their fills, the data-source areas and the box that asks for a
// grid, each at its draw stage only; and the same on the map picture rendered to pixels.
#include "../../../../lib/KVF/tests/KVFTestSupport.h"
#include "../../mainwindow/tests/window/MapPixelTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_DrawElevation.h"
#include "Dravik_DrawImpedance.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "MapTestSupport.h"
#include "TerrainTestSupport.h"

#include "KVF_Metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr Dravik_TerrainFamily Elevation = Dravik_TerrainFamily::Elevation;
constexpr Dravik_TerrainFamily Impedance = Dravik_TerrainFamily::Impedance;
constexpr double MetersPerFoot = 0.3048;

struct LevelsCase {
    const char *Name;
    double Min, Max;
    int32_t NumPrimary, NumSecondary;
    std::vector<double> Primary, Secondary;
};

// The spacing is a power of ten taken through exp(), so levels may be off by a few ulps.
void ExpectLevels(const std::vector<double> &actual, const std::vector<double> &expected, const char *name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * (1 + std::abs(expected[i]))) << name << " " << i;
}

TEST(ElevationContourLevels, RoundSpacingsStrictlyInsideTheRange) {
    const LevelsCase cases[] = {
        {"four primaries, one secondary", 0, 1000, 4, 1, {200, 400, 600, 800}, {100, 300, 500, 700, 900}},
        {"levels at min and max left out", 0, 1000, 5, 0, {200, 400, 600, 800}, {}},
        {"below zero", -35, 120, 5, 0, {0, 50, 100}, {}},
        {"three secondaries", 12, 47, 2, 3, {20, 40}, {15, 25, 30, 35, 45}},
        {"flat", 5, 5 + 1e-7, 5, 3, {}, {}},
        // Stored counts outside what the dialog offers are taken at its limits.
        {"no primaries taken as two", 0, 1000, 0, 0, {500}, {}},
        {"negative taken as two", 0, 1000, -7, 0, {500}, {}},
    };
    for (const LevelsCase &c : cases) {
        std::vector<double> primary, secondary;
        for (const ContourLevelInfoStruct &level :
             Dravik_ComputeElevationContourLevels(c.Min, c.Max, c.NumPrimary, c.NumSecondary))
            (level.IsPrimary ? primary : secondary).push_back(level.Value);
        ExpectLevels(primary, c.Primary, c.Name);
        ExpectLevels(secondary, c.Secondary, c.Name);
    }
}

TEST(ElevationContourLevels, ManyPrimariesAreCappedAndTheListStaysAscending) {
    const auto levels = Dravik_ComputeElevationContourLevels(0, 1000, 5000, 0);
    ASSERT_EQ(levels.size(), 99u); // as with 100: every 10 units
    EXPECT_NEAR(levels.front().Value, 10, 1e-9);
    EXPECT_NEAR(levels.back().Value, 990, 1e-9);
}

TEST(ElevationContourLevels, SpacingsTooSmallToMoveTheLevelStillEnd) {
    // At 1e20 the spacing of 1000 is below the resolution of a double; near 5000 a spacing of a
    // ten-millionth is far below the whole unit the lowest level is rounded to.
    const struct { double Min, Max; } ranges[] = {{1e20, 1e20 + 1e5}, {5000.25, 5000.25 + 1e-5}};
    for (const auto &r : ranges) {
        const auto levels = Dravik_ComputeElevationContourLevels(r.Min, r.Max, 100, 4);
        EXPECT_LE(levels.size(), 1000u) << r.Min;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_GT(levels[i].Value, r.Min);
            EXPECT_LT(levels[i].Value, r.Max);
            if (i > 0) {
                EXPECT_GT(levels[i].Value, levels[i - 1].Value);
            }
        }
    }
}

// A 21 x 21 grid over 2 km square: elevation from 40 m in the west to 60 m in the east, impedance
// from 100 in the west to 500 in the east.
struct TerrainMap : ::testing::Test {
    void SetUp() override {
        Dravik_Case &c = scope.Case();
        elevation = Dravik_GetElevation(c);
        elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
        elevation->SetGridArea_Manual_Extent({2000, 2000});
        elevation->SetGridSpacing_Manual(100);
        impedance = Dravik_GetImpedance(c);
        impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
        impedance->SetGridArea_Manual_Extent({2000, 2000});
        impedance->SetGridSpacing_Manual(100);
        plot = Dravik_GetPlotOptions(c);
        plot->SetElevation_NumPrimaryContourLevels(5);
        plot->SetElevation_NumSecondaryContourLevels(0);
    }
    // The map display mode counts among the grid's inputs: it is set to the grid before the build.
    void BuildGrids() {
        elevation->SetMapDisplayMode(Dravik_Chunk_Elevation::MapDisplayMode_Grid);
        impedance->SetMapDisplayMode(Dravik_Chunk_Impedance::MapDisplayMode_Grid);
        Dravik_ElevationDataSourceList e;
        e.AddSource(Dravik_ElevationDataSource(
            new ScriptedSourceImp<Elevation>([](const KV_Point<double> &p) { return 50 + p.x / 100; })));
        elevation->SetElevationDataSourceList(e);
        Dravik_ImpedanceDataSourceList i;
        i.AddSource(Dravik_ImpedanceDataSource(
            new ScriptedSourceImp<Impedance>([](const KV_Point<double> &p) { return 300 + p.x / 5; })));
        impedance->SetImpedanceDataSourceList(i);
        Dravik_ElevationGrid_CreateGrid();
        Dravik_ImpedanceGrid_CreateGrid();
    }
    // Draws the chunks at the stage in a fresh recording context.
    void Draw(KVPIC_DrawStageType stage,
              Dravik_PlotPriorityType priority = Dravik_PlotPriority_SingleInstance) {
        draw = std::make_unique<DrawContextOnRecordingCanvas>();
        draw->Canvas.Initialize();
        draw->Context.DrawStage = stage;
        draw->Context.PlotPriority = priority;
        Dravik_DrawElevation(elevation, draw->Context);
        Dravik_DrawImpedance(impedance, draw->Context);
    }
    // The levels (metres) whose contour lines the drawing asked the grid for.
    static std::vector<double> ContouredLevels() {
        std::vector<double> levels;
        for (const auto &[level, line] : Dravik_GetTerrainGridCache(Elevation).ContourLines)
            levels.push_back(level);
        return levels;
    }
    bool TextShown(const std::string &part) const {
        for (const std::string &t : draw->Canvas.Texts)
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }

    TerrainCaseScope scope;
    Dravik_Chunk_Elevation *elevation = nullptr;
    Dravik_Chunk_Impedance *impedance = nullptr;
    Dravik_Chunk_PlotOptions *plot = nullptr;
    std::unique_ptr<DrawContextOnRecordingCanvas> draw;
};

TEST_F(TerrainMap, ContourLevelsFollowTheShortDistanceUnits) {
    BuildGrids();
    const struct {
        const char *Units;
        std::vector<double> Meters;
    } cases[] = {
        // 40 to 60 m: every 5 m.
        {"m", {45, 50, 55}},
        // 131.2 to 196.9 ft: every 10 ft.
        {"ft",
         {140 * MetersPerFoot, 150 * MetersPerFoot, 160 * MetersPerFoot, 170 * MetersPerFoot,
          180 * MetersPerFoot, 190 * MetersPerFoot}},
    };
    for (const auto &c : cases) {
        UseShortDistanceUnits(c.Units);
        Dravik_GetTerrainGridCache(Elevation).ContourLines.clear();
        Draw(KVPIC_DrawStage_Lines);
        const std::vector<double> drawn = ContouredLevels();
        ASSERT_EQ(drawn.size(), c.Meters.size()) << c.Units;
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_NEAR(drawn[i], c.Meters[i], 1e-9) << c.Units;
        EXPECT_FALSE(draw->Canvas.Lines.empty()) << c.Units;
        EXPECT_TRUE(draw->Canvas.Fills.empty()) << "no impedance classes at the line stage";
    }
}

TEST_F(TerrainMap, PrimaryContoursCarryTheirLevelAndSecondariesNone) {
    BuildGrids();
    UseShortDistanceUnits("m");
    plot->SetElevation_LabelContours(true);
    plot->SetElevation_NumSecondaryContourLevels(1);
    plot->SetElevation_PrimaryContourColor(KVR_Color(200, 0, 0));
    plot->SetElevation_SecondaryContourColor(KVR_Color(0, 0, 200));
    Draw(KVPIC_DrawStage_Lines);
    ExpectLevels(ContouredLevels(), {42.5, 45, 47.5, 50, 52.5, 55, 57.5}, "metres");
    // Only lines that cross the canvas get labels; the 50 m line crosses its middle.
    EXPECT_TRUE(TextShown("50 m"));
    for (const std::string &t : draw->Canvas.Texts)
        EXPECT_TRUE(t == "45 m" || t == "50 m" || t == "55 m") << t;
    bool primary = false, secondary = false;
    for (const auto &line : draw->Canvas.Lines) {
        primary |= line.Color == KVR_Color(200, 0, 0);
        secondary |= line.Color == KVR_Color(0, 0, 200);
    }
    EXPECT_TRUE(primary && secondary);
}

TEST_F(TerrainMap, WithoutAnUpToDateGridOnlyThePointStageShowsTheMessage) {
    elevation->SetMapDisplayMode(Dravik_Chunk_Elevation::MapDisplayMode_Grid);
    impedance->SetMapDisplayMode(Dravik_Chunk_Impedance::MapDisplayMode_Grid);
    for (KVPIC_DrawStageType stage : {KVPIC_DrawStage_Areas, KVPIC_DrawStage_Lines}) {
        Draw(stage);
        EXPECT_TRUE(draw->Canvas.Texts.empty()) << stage;
        EXPECT_TRUE(draw->Canvas.Fills.empty()) << stage;
    }
    Draw(KVPIC_DrawStage_Points, Dravik_PlotPriority_Annotation);
    EXPECT_TRUE(TextShown("An up-to-date elevation grid is not available."));
    EXPECT_TRUE(TextShown("An up-to-date ground impedance grid is not available."));
    EXPECT_TRUE(TextShown("\"Create Ground Impedance Grid\""));
    // One box behind each message, outlined in the tooltip colours.
    ASSERT_EQ(draw->Canvas.Fills.size(), 2u);
    EXPECT_EQ(draw->Canvas.Fills[0].Brush.GetSolidColor(),
              KVF_GetColorMetric(KVF_ColorMetric_TooltipBackground));
    EXPECT_EQ(draw->Canvas.Fills[0].Brush.GetAlpha(), KVPIC_Brush::MaxAlpha);
    // Once the grid is built the message goes.
    BuildGrids();
    Draw(KVPIC_DrawStage_Points);
    EXPECT_TRUE(draw->Canvas.Texts.empty());
}

TEST_F(TerrainMap, ImpedanceClassesAreSortedAndTheirOpacityTruncated) {
    BuildGrids();
    const KVR_Color low(10, 10, 10), middle(20, 20, 20), high(30, 30, 30);
    plot->SetImpedance_DataSourceArea_FillColor(low);
    plot->SetImpedance_DataSourceArea_FillOpacity(75);
    Dravik_Chunk_PlotOptions::ImpedanceContourList classes(2);
    classes[0] = {400, high, 49.9};
    classes[1] = {200, middle, 10.5};
    plot->SetImpedance_Contours(classes);
    Draw(KVPIC_DrawStage_Areas);
    ASSERT_EQ(draw->Canvas.Fills.size(), 3u);
    const struct {
        KVR_Color Color;
        int32_t Percent;
    } expected[] = {{low, 75}, {middle, 10}, {high, 49}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(draw->Canvas.Fills[i].Brush.GetSolidColor(), expected[i].Color) << i;
        EXPECT_EQ(draw->Canvas.Fills[i].Brush.GetAlpha(),
                  KVPIC_Brush(KVR_Black, expected[i].Percent).GetAlpha())
            << i;
    }
    // No classes: the whole grid in the data-source area's fill.
    plot->SetImpedance_Contours(Dravik_Chunk_PlotOptions::ImpedanceContourList());
    Draw(KVPIC_DrawStage_Areas);
    ASSERT_EQ(draw->Canvas.Fills.size(), 1u);
    EXPECT_EQ(draw->Canvas.Fills[0].Brush.GetSolidColor(), low);
    Draw(KVPIC_DrawStage_Lines);
    EXPECT_TRUE(draw->Canvas.Fills.empty());
}

TEST_F(TerrainMap, SourceAreasAreFilledOnlyAtTheAreaStageOutsideTheAnnotationPass) {
    elevation->SetElevationDataSourceList([] {
        Dravik_ElevationDataSourceList list;
        list.AddSource(ManualElevation({{{-500, -500}, 10}, {{500, -500}, 20}, {{0, 500}, 30}}));
        list.AddSource(ManualElevation({{{0, -500}, 10}, {{900, -500}, 20}, {{900, 500}, 30}}));
        return list;
    }());
    const KVR_Color grid(1, 2, 3), sources(4, 5, 6);
    plot->SetElevation_GridArea_FillColor(grid);
    plot->SetElevation_GridArea_FillOpacity(20.7);
    plot->SetElevation_DataSourceArea_FillColor(sources);
    impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_SameAsNoiseGrid);

    Draw(KVPIC_DrawStage_Areas, Dravik_PlotPriority_MultipleInstance);
    // Elevation: the grid box, then one union of both sources over their two black outlines.
    // Impedance: its grid box only, having no sources.
    ASSERT_EQ(draw->Canvas.Fills.size(), 3u);
    EXPECT_EQ(draw->Canvas.Fills[0].Brush.GetSolidColor(), grid);
    EXPECT_EQ(draw->Canvas.Fills[0].Brush.GetAlpha(), KVPIC_Brush(grid, 20).GetAlpha());
    EXPECT_EQ(draw->Canvas.Fills[1].Brush.GetSolidColor(), sources);
    EXPECT_EQ(draw->Canvas.Lines.size(), 2u);
    for (const auto &line : draw->Canvas.Lines)
        EXPECT_EQ(line.Color, KVR_Black);

    Draw(KVPIC_DrawStage_Areas, Dravik_PlotPriority_Annotation);
    EXPECT_TRUE(draw->Canvas.Fills.empty());
    for (KVPIC_DrawStageType stage : {KVPIC_DrawStage_Lines, KVPIC_DrawStage_Points}) {
        Draw(stage);
        EXPECT_TRUE(draw->Canvas.Fills.empty() && draw->Canvas.Lines.empty()) << stage;
    }
}

TEST_F(TerrainMap, ADisplayModeOutsideTheTableDrawsNothing) {
    BuildGrids();
    AssertActionScope ignore(KV_BadAssertAction_Ignore);
    elevation->SetMapDisplayMode(Dravik_Chunk_Elevation::MapDisplayModeType(2));
    impedance->SetMapDisplayMode(Dravik_Chunk_Impedance::MapDisplayModeType(7));
    for (KVPIC_DrawStageType stage : {KVPIC_DrawStage_Areas, KVPIC_DrawStage_Lines, KVPIC_DrawStage_Points}) {
        Draw(stage);
        EXPECT_TRUE(draw->Canvas.Fills.empty() && draw->Canvas.Lines.empty() && draw->Canvas.Texts.empty())
            << stage;
    }
}

// The map picture of the chunks, rendered to pixels (1 pixel is 50 m; the reference point in the
// middle), with the grids' 2 km square around it. The message box takes the tooltip colours of the
// framework's metrics, which its start-up fills from the program's resources: before it they are all
// black, so a test run first in its process saw black text on a black box, and one run after any
// test that started the framework saw the editor's colours. The metrics are filled here as the
// editor fills them, whatever ran before.
struct TerrainMapPixels : TerrainMap {
    void SetUp() override {
        EnsureFrameworkInitialized();
        TerrainMap::SetUp();
    }
    void Render(const Dravik_Chunk *chunk) {
        pixels = std::make_unique<map_pixels::PixelMap>();
        pixels->Render(chunk->GetInstanceId(), Dravik_PlotPriority_SingleInstance, false);
    }
    KVR_Color At(const KV_Point<double> &plane) const {
        return pixels->PixelAtCanvas(pixels->CanvasOfPlane(plane));
    }
    int CountOf(KVR_Color color) const {
        int n = 0;
        for (int y = 0; y < map_pixels::Height; ++y)
            for (int x = 0; x < map_pixels::Width; ++x)
                n += pixels->Pixel(x, y) == color;
        return n;
    }
    std::unique_ptr<map_pixels::PixelMap> pixels;
};

TEST_F(TerrainMapPixels, ContoursLieAtTheLevelsOfTheShortDistanceUnitsAndNeverAtTheGridsEnds) {
    BuildGrids();
    const KVR_Color line(200, 0, 0);
    plot->SetElevation_PrimaryContourColor(line);
    plot->SetElevation_PrimaryContourThicknessInMillimeters(1.0);
    plot->SetElevation_SmoothContours(false);
    // 50 + x / 100 m from x = -1000 to 1000: every 5 m in metres (x = -500, 0, 500), every 10 ft
    // in feet (150 ft at x = -428, 160 ft at -123, 170 ft at 182 ...). The grid's ends, 40 and 60 m,
    // are never a level.
    const struct {
        const char *Units;
        std::vector<double> LinesAt, NoLineAt;
    } cases[] = {
        {"m", {-500, 0, 500}, {-1000, -123, 1000}},
        {"ft", {-428, -123, 182}, {-1000, 0, 1000}},
    };
    for (const auto &c : cases) {
        UseShortDistanceUnits(c.Units);
        Render(elevation);
        for (double x : c.LinesAt)
            EXPECT_TRUE(pixels->ColorNearPlane({x, 0}, line, 1)) << c.Units << " line at " << x;
        for (double x : c.NoLineAt)
            EXPECT_FALSE(pixels->ColorNearPlane({x, 0}, line, 1)) << c.Units << " no line at " << x;
    }
}

TEST_F(TerrainMapPixels, WithoutAnUpToDateGridTheMapAsksForOneInItsMiddle) {
    elevation->SetMapDisplayMode(Dravik_Chunk_Elevation::MapDisplayMode_Grid);
    const KVR_Color box = KVF_GetColorMetric(KVF_ColorMetric_TooltipBackground);
    ASSERT_NE(box, KVF_GetColorMetric(KVF_ColorMetric_TooltipText));
    Render(elevation);
    EXPECT_GT(CountOf(box), 1000);
    EXPECT_EQ(pixels->Pixel(5, 5), map_pixels::MapBackground);
    // The box is centred on the canvas, wider than high, behind its three lines of text.
    int left = map_pixels::Width, right = -1, top = map_pixels::Height, bottom = -1;
    for (int y = 0; y < map_pixels::Height; ++y)
        for (int x = 0; x < map_pixels::Width; ++x)
            if (pixels->Pixel(x, y) == box) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_NEAR(left + right, map_pixels::Width, 2);
    EXPECT_NEAR(top + bottom, map_pixels::Height, 2);
    EXPECT_GT(right - left, 2 * (bottom - top));
    // The box's outline lies outside these bounds: what is not the box inside them is lettering.
    int lettering = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            lettering += pixels->Pixel(x, y) != box;
    EXPECT_GT(lettering, 1000);
    BuildGrids();
    Render(elevation);
    EXPECT_EQ(CountOf(box), 0);
}

TEST_F(TerrainMapPixels, AnImpedanceClassIsPaintedAtItsOpacityCutToWholePercent) {
    BuildGrids();
    plot->SetImpedance_DataSourceArea_FillColor(KVR_Color(0, 0, 250));
    plot->SetImpedance_DataSourceArea_FillOpacity(100);
    // 300 + x / 5: the class from 200 up covers x from -500 east.
    const auto classAt = [&](double opacity) {
        Dravik_Chunk_PlotOptions::ImpedanceContourList classes(1);
        classes[0] = {200, KVR_Color(0, 0, 0), opacity};
        plot->SetImpedance_Contours(classes);
        Render(impedance);
        return At({500, 0});
    };
    const KVR_Color at49 = classAt(49), at49_9 = classAt(49.9), at50 = classAt(50);
    EXPECT_EQ(at49_9, at49);
    EXPECT_NE(at49_9, at50);
    EXPECT_NE(at49, map_pixels::MapBackground);
    // Below the lowest class: the data-source area's fill.
    EXPECT_EQ(At({-800, 0}), KVR_Color(0, 0, 250));
}

} // namespace
