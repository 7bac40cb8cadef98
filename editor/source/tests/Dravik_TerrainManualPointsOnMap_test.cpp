// Manual terrain points on the map: a set's drawing while its row is selected (area, symbols,
// elevation labels, ring arrowheads, one map object per visible point), deleting a point with the
// selection following, adding an impedance point (a first point starts a ring), each change one
// user action of type 256, and the options dialogs' instructions.
#include "DravikTestSupport.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_TerrainManualPointsOnMap.h"
#include "MapTestSupport.h"
#include "TerrainTestSupport.h"

#include "KVFO_DocumentStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using P = KV_Point<double>;

const Dravik_ElevationDataSourceImp_Manual &ElevationSet() {
    return static_cast<const Dravik_ElevationDataSourceImp_Manual &>(
        *Dravik_GetElevation(*Dravik_GetCurrentCase())
             ->GetElevationDataSourceList()
             .GetSources()
             .at(0)
             .ROAccessImp());
}
const Dravik_ImpedanceDataSourceImp_Manual &ImpedanceSet() {
    return static_cast<const Dravik_ImpedanceDataSourceImp_Manual &>(
        *Dravik_GetImpedance(*Dravik_GetCurrentCase())
             ->GetImpedanceDataSourceList()
             .GetSources()
             .at(0)
             .ROAccessImp());
}

struct ManualPoints : ::testing::Test {
    void SetUp() override {
        Dravik_SetUserActionTestHook([this](bool before, Dravik_UserActionType action) {
            Actions += (before ? "+" : "-") + std::to_string(int(action)) + " ";
        });
    }
    void TearDown() override { Dravik_SetUserActionTestHook(nullptr); }
    void ElevationPoints(const std::vector<std::pair<P, float>> &points) {
        Dravik_ElevationDataSourceList list;
        list.AddSource(ManualElevation(points));
        Dravik_GetElevation(scope.Case())->SetElevationDataSourceList(list);
    }
    void ImpedanceRings(const std::vector<std::vector<P>> &rings) {
        Dravik_ImpedanceDataSourceList list;
        list.AddSource(ManualImpedance(rings, 300));
        Dravik_GetImpedance(scope.Case())->SetImpedanceDataSourceList(list);
    }
    // The selected set drawn at the stage as the edited chunk of the live map.
    void Draw(KVPIC_DrawStageType stage, bool elevation) {
        draw = std::make_unique<DrawContextOnRecordingCanvas>();
        draw->Canvas.Initialize();
        draw->Context.DrawStage = stage;
        draw->Context.PlotPriority = Dravik_PlotPriority_SingleInstance;
        draw->Context.SelectionManager = &Dravik_GetSelectionManager();
        Dravik_GetSelectionManager().BeginUpdate();
        if (elevation)
            ElevationSet().Draw(Dravik_GetElevation(scope.Case()), 0, draw->Context);
        else
            ImpedanceSet().Draw(Dravik_GetImpedance(scope.Case()), 0, draw->Context);
        Dravik_GetSelectionManager().EndUpdate();
    }
    std::vector<double> ElevationXs() const {
        std::vector<double> xs;
        for (const auto &p : ElevationSet().GetPointTable())
            xs.push_back(std::round(
                Dravik_GetStoreageToPlaneTransformation(*Dravik_GetCurrentCase()).Transform(p.Location).x));
        return xs;
    }

    TerrainCaseScope scope;
    std::string Actions;
    std::unique_ptr<DrawContextOnRecordingCanvas> draw;
};

TEST_F(ManualPoints, DeletingAPointSelectsTheOneNowAtItsPlaceOrTheNewLast) {
    const struct {
        int Points, Deleted, Selected;
        std::vector<double> Left;
    } cases[] = {
        {4, 3, 2, {0, 10, 20}},
        {4, 1, 1, {0, 20, 30}},
        {1, 0, 0, {}},
    };
    for (const auto &c : cases) {
        std::vector<std::pair<P, float>> points;
        for (int k = 0; k < c.Points; ++k)
            points.push_back({P(10.0 * k, 5.0 * (k % 2)), float(k)});
        ElevationPoints(points);
        Actions.clear();
        Dravik_ElevationDataSource_Manual_PointSelectableObject object;
        object.SetParameters(0, c.Deleted);
        object.NoteDeleteRequest();
        EXPECT_EQ(ElevationXs(), c.Left) << c.Deleted << " of " << c.Points;
        EXPECT_EQ(ElevationSet().GetSelectedPointIndex(), c.Selected) << c.Deleted << " of " << c.Points;
        EXPECT_EQ(Actions, "+256 -256 ") << c.Deleted << " of " << c.Points;
    }
}

TEST_F(ManualPoints, APointOutsideTheTableChangesNothing) {
    ElevationPoints({{P(0, 0), 1}, {P(10, 0), 2}});
    AssertActionScope ignore(KV_BadAssertAction_Ignore);
    for (const auto &[source, point] : {std::pair{0, 2}, std::pair{0, -1}, std::pair{1, 0}}) {
        Dravik_ElevationDataSource_Manual_PointSelectableObject object;
        object.SetParameters(source, point);
        object.NoteDeleteRequest();
        object.UpdateLocation(ToStorage(P(99, 99)), Dravik_UserAction_ChangeData);
        object.NoteSelection();
        EXPECT_EQ(ElevationXs(), (std::vector<double>{0, 10})) << source << " " << point;
    }
}

TEST_F(ManualPoints, AnImpedancePointGoesAfterTheSelectedOneAndAFirstPointStartsARing) {
    ImpedanceRings({});
    Dravik_ImpedanceDataSource_Manual_AddPoint(ImpedanceSet(), 0, ToStorage(P(0, 0)));
    ASSERT_EQ(ImpedanceSet().GetPointTable().size(), 1u);
    EXPECT_TRUE(ImpedanceSet().GetPointTable()[0].StartsNewPolygon);
    Dravik_ImpedanceDataSource_Manual_AddPoint(ImpedanceSet(), 0, ToStorage(P(10, 0)));
    Dravik_ImpedanceDataSource_Manual_AddPoint(ImpedanceSet(), 0, ToStorage(P(20, 0)));
    // The point selected again: the next one follows it inside the ring, without a flag.
    Dravik_ImpedanceDataSource_Manual_PointSelectableObject first;
    first.SetParameters(0, 0);
    first.NoteSelection();
    Actions.clear();
    Dravik_ImpedanceDataSource_Manual_AddPoint(ImpedanceSet(), 0, ToStorage(P(5, 5)));
    EXPECT_EQ(Actions, "+256 -256 ");
    const auto &points = ImpedanceSet().GetPointTable();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(Dravik_GetStoreageToPlaneTransformation(scope.Case()).Transform(points[1].Location).x, 5,
                1e-6);
    EXPECT_FALSE(points[1].StartsNewPolygon);
    EXPECT_EQ(ImpedanceSet().GetSelectedPointIndex(), 1);
}

TEST_F(ManualPoints, ElevationPointsDrawTheirSymbolAndLabelAndBecomeMapObjects) {
    ElevationPoints({{P(10, 10), 12}, {P(30, 20), 30}, {P(50, 10), 8}, {P(5e6, 0), 1}});
    UseShortDistanceUnits("m");
    Dravik_GetPlotOptions(scope.Case())->SetElevation_Points_Label(true);
    Draw(KVPIC_DrawStage_Points, true);
    // The far point lies outside the canvas: neither drawn nor selectable.
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 3);
    EXPECT_EQ(draw->Canvas.Texts, (std::vector<std::string>{"12", "30", "8"}));
    Dravik_GetPlotOptions(scope.Case())->SetElevation_Points_Label(false);
    Draw(KVPIC_DrawStage_Points, true);
    EXPECT_TRUE(draw->Canvas.Texts.empty());
    Draw(KVPIC_DrawStage_Areas, true);
    EXPECT_EQ(draw->Canvas.Fills.size(), 1u);
    Draw(KVPIC_DrawStage_Lines, true);
    EXPECT_TRUE(draw->Canvas.Fills.empty() && draw->Canvas.Lines.empty());
}

TEST_F(ManualPoints, EachRingPointPointsAnArrowheadAtTheNextAndTheLastAtTheFirst) {
    // A triangle, then a ring of one point, which has no edge to mark.
    ImpedanceRings({{P(10, 10), P(30, 10), P(20, 25)}, {P(60, 30)}});
    Dravik_GetPlotOptions(scope.Case())->SetImpedance_ArrowColor(KVR_Color(1, 2, 3));
    Draw(KVPIC_DrawStage_Points, false);
    size_t arrowStrokes = 0;
    for (const auto &line : draw->Canvas.Lines)
        arrowStrokes += line.Color == KVR_Color(1, 2, 3);
    EXPECT_GT(arrowStrokes, 0u);
    const size_t withArrows = arrowStrokes;
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 4);
    // Three arrowheads of the same shape: the strokes divide evenly.
    EXPECT_EQ(withArrows % 3, 0u);
    Dravik_GetPlotOptions(scope.Case())->SetImpedance_ShowArrows(false);
    Draw(KVPIC_DrawStage_Points, false);
    for (const auto &line : draw->Canvas.Lines)
        EXPECT_FALSE(line.Color == KVR_Color(1, 2, 3));
}

TEST(ManualPointInstructions, BothDocumentsParseAndTellTheMouseTools) {
    for (const KV_String &text : {Dravik_ElevationDataSource_Manual_GetInstructionsText(),
                                  Dravik_ImpedanceDataSource_Manual_GetInstructionsText()}) {
        KVFO_DocumentStream stream;
        stream << text;
        EXPECT_NO_THROW(stream.GetDocument());
        const std::string s(text.GetCharPtr(), size_t(text.GetLength()));
        EXPECT_NE(s.find("intres:Dravik_AddTool_ToolbarButton"), std::string::npos);
        EXPECT_NE(s.find("Ctrl&nbsp;+&nbsp;Delete"), std::string::npos);
    }
}

} // namespace
