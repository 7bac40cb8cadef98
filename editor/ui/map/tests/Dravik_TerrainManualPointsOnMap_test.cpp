// Manual terrain points on the map: a set's drawing while its row is selected (area, symbols,
// elevation labels, ring arrowheads, one map object per visible point), deleting a point with the
// selection following, adding an impedance point (a first point starts a ring), each change one
// user action of type 256, and the options dialogs' instructions.
#include "DravikPageTestSupport.h"
#include "DravikTemporaryFolder.h"
#include "DravikTestSupport.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_ControlGridGlyph_TerrainDataSources.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_ImpedanceValueInputGlyph.h"
#include "Dravik_SelectAndAddMouseTools.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_TerrainManualPointsOnMap.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "MapTestSupport.h"
#include "TerrainTestSupport.h"

#include "KVFO_DocumentStream.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_TextEditGlyph.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using P = KV_Point<double>;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    // The converted path is a temporary that lives to the end of this statement, long enough for
    // the file name to be built from its characters.
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// Needs a current case whose first elevation source is a manual set, because the cast is not
// checked. The tests call it again after a change instead of keeping the reference across the
// change.
const Dravik_ElevationDataSourceImp_Manual &ElevationSet() {
    return static_cast<const Dravik_ElevationDataSourceImp_Manual &>(
        *Dravik_GetElevation(*Dravik_GetCurrentCase())
             ->GetElevationDataSourceList()
             .GetSources()
             .at(0)
             .ROAccessImp());
}
// Has the same precondition for the impedance list. A set without points still counts as a source,
// so ImpedanceRings({}) is enough to satisfy it.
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
        // Each action leaves two marks, one before and one after it. A single action of type 256
        // reads "+256 -256 ", while an action nested in another would show two plus signs in a
        // row.
        Dravik_SetUserActionTestHook([this](bool before, Dravik_UserActionType action) {
            Actions += (before ? "+" : "-") + std::to_string(int(action)) + " ";
        });
    }
    // The hook holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { Dravik_SetUserActionTestHook(nullptr); }
    // Replaces the whole source list by one manual set at index 0, the place where ElevationSet()
    // and the selectable objects of these tests look for it.
    void ElevationPoints(const std::vector<std::pair<P, float>> &points) {
        Dravik_ElevationDataSourceList list;
        list.AddSource(ManualElevation(points));
        Dravik_GetElevation(scope.Case())->SetElevationDataSourceList(list);
    }
    // Each inner vector is one ring, and an empty outer vector gives a set without points.
    void ImpedanceRings(const std::vector<std::vector<P>> &rings) {
        Dravik_ImpedanceDataSourceList list;
        list.AddSource(ManualImpedance(rings, 300));
        Dravik_GetImpedance(scope.Case())->SetImpedanceDataSourceList(list);
    }
    // The selected set drawn at the stage as the edited chunk of the live map.
    void Draw(KVPIC_DrawStageType stage, bool elevation) {
        // A new canvas for each call, so what a test reads afterwards belongs to this one stage
        // and not to an earlier drawing.
        draw = std::make_unique<DrawContextOnRecordingCanvas>();
        draw->Canvas.Initialize();
        draw->Context.DrawStage = stage;
        draw->Context.PlotPriority = Dravik_PlotPriority_SingleInstance;
        // The selection manager in the context is where the drawing registers its map objects. The
        // registration runs between BeginUpdate and EndUpdate, so a test must count the objects
        // after this method has returned.
        draw->Context.SelectionManager = &Dravik_GetSelectionManager();
        Dravik_GetSelectionManager().BeginUpdate();
        if (elevation)
            ElevationSet().Draw(Dravik_GetElevation(scope.Case()), 0, draw->Context);
        else
            ImpedanceSet().Draw(Dravik_GetImpedance(scope.Case()), 0, draw->Context);
        Dravik_GetSelectionManager().EndUpdate();
    }
    // Brings the stored locations back to plane coordinates and rounds them, so the list can be
    // compared exactly with whole numbers. An empty table gives an empty list.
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
    // Deleting index 3 of 4 leaves no index 3, so the selection falls back to 2. Deleting index 1
    // of 4 moves the point at x 20 to index 1, which is then selected. Deleting the single point
    // leaves index 0 although the table is empty, so the index must be checked against the table's
    // size before it is used.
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
        // Point k lies at x = 10k, so the x values left over tell which point was deleted.
        for (int k = 0; k < c.Points; ++k)
            points.push_back({P(10.0 * k, 5.0 * (k % 2)), float(k)});
        ElevationPoints(points);
        // Setting up the list is not part of what is checked, so any actions it recorded are
        // dropped.
        Actions.clear();
        Dravik_ElevationDataSource_Manual_PointSelectableObject object;
        // The object names its point by two indices, first the source in the list and then the
        // point in the set's table.
        object.SetParameters(0, c.Deleted);
        object.NoteDeleteRequest();
        EXPECT_EQ(ElevationXs(), c.Left) << c.Deleted << " of " << c.Points;
        EXPECT_EQ(ElevationSet().GetSelectedPointIndex(), c.Selected) << c.Deleted << " of " << c.Points;
        // One pair of marks: the selection that follows the deletion must not be recorded as an
        // action of its own.
        EXPECT_EQ(Actions, "+256 -256 ") << c.Deleted << " of " << c.Points;
    }
}

TEST_F(ManualPoints, APointOutsideTheTableChangesNothing) {
    ElevationPoints({{P(0, 0), 1}, {P(10, 0), 2}});
    // Indices out of range may trip the program's own assertions. Ignoring them here lets the
    // calls return, so that their effect on the points can be checked.
    AssertActionScope ignore(KV_BadAssertAction_Ignore);
    // The set has points 0 and 1 and is the one source in the list. The pairs are one past the
    // last point, a negative point, and a source that does not exist.
    for (const auto &[source, point] : {std::pair{0, 2}, std::pair{0, -1}, std::pair{1, 0}}) {
        Dravik_ElevationDataSource_Manual_PointSelectableObject object;
        object.SetParameters(source, point);
        object.NoteDeleteRequest();
        // If this moved a point, 99 would appear among the x values below; a deletion would show
        // as a missing value.
        object.UpdateLocation(ToStorage(P(99, 99)), Dravik_UserAction_ChangeData);
        object.NoteSelection();
        EXPECT_EQ(ElevationXs(), (std::vector<double>{0, 10})) << source << " " << point;
    }
}

TEST_F(ManualPoints, AnImpedancePointGoesAfterTheSelectedOneAndAFirstPointStartsARing) {
    // Starts from a set with no points, the one state in which there is no selected point to
    // follow.
    ImpedanceRings({});
    Dravik_ImpedanceDataSource_Manual_AddPoint(ImpedanceSet(), 0, ToStorage(P(0, 0)));
    ASSERT_EQ(ImpedanceSet().GetPointTable().size(), 1u);
    // There is no ring yet that the point could join, so it has to carry the flag that opens one.
    EXPECT_TRUE(ImpedanceSet().GetPointTable()[0].StartsNewPolygon);
    // A point just added becomes the selected one, so these two line up behind the first and the
    // table reads 0, 10, 20.
    Dravik_ImpedanceDataSource_Manual_AddPoint(ImpedanceSet(), 0, ToStorage(P(10, 0)));
    Dravik_ImpedanceDataSource_Manual_AddPoint(ImpedanceSet(), 0, ToStorage(P(20, 0)));
    // The point selected again: the next one follows it inside the ring, without a flag.
    Dravik_ImpedanceDataSource_Manual_PointSelectableObject first;
    first.SetParameters(0, 0);
    // Puts the set's selected index back to 0, which is where the next addition takes its place
    // from.
    first.NoteSelection();
    Actions.clear();
    Dravik_ImpedanceDataSource_Manual_AddPoint(ImpedanceSet(), 0, ToStorage(P(5, 5)));
    EXPECT_EQ(Actions, "+256 -256 ");
    const auto &points = ImpedanceSet().GetPointTable();
    ASSERT_EQ(points.size(), 4u);
    // The table now reads 0, 5, 10, 20; a point put at the end would stand at index 3 instead. The
    // comparison allows a small error because the location has been converted to storage
    // coordinates and back.
    EXPECT_NEAR(Dravik_GetStoreageToPlaneTransformation(scope.Case()).Transform(points[1].Location).x, 5,
                1e-6);
    // A flag here would cut the ring in two between the points at 0 and 5.
    EXPECT_FALSE(points[1].StartsNewPolygon);
    // The added point is selected, so a further one would go to index 2.
    EXPECT_EQ(ImpedanceSet().GetSelectedPointIndex(), 1);
}

TEST_F(ManualPoints, ElevationPointsDrawTheirSymbolAndLabelAndBecomeMapObjects) {
    // Three points close together and one 5,000 km away, each with its own elevation, so the label
    // texts show which points were drawn.
    ElevationPoints({{P(10, 10), 12}, {P(30, 20), 30}, {P(50, 10), 8}, {P(5e6, 0), 1}});
    // Fixes the unit of the labels; in another unit the elevation 12 would not read "12".
    UseShortDistanceUnits("m");
    Dravik_GetPlotOptions(scope.Case())->SetElevation_Points_Label(true);
    Draw(KVPIC_DrawStage_Points, true);
    // The far point lies outside the canvas: neither drawn nor selectable.
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 3);
    // The labels come in the order of the table, as plain numbers without a unit.
    EXPECT_EQ(draw->Canvas.Texts, (std::vector<std::string>{"12", "30", "8"}));
    Dravik_GetPlotOptions(scope.Case())->SetElevation_Points_Label(false);
    // The change of the option shows after a new drawing, since the canvas keeps what was recorded
    // before.
    Draw(KVPIC_DrawStage_Points, true);
    EXPECT_TRUE(draw->Canvas.Texts.empty());
    Draw(KVPIC_DrawStage_Areas, true);
    // One fill for the area of the whole set, not one for each point.
    EXPECT_EQ(draw->Canvas.Fills.size(), 1u);
    Draw(KVPIC_DrawStage_Lines, true);
    // At the lines stage the set draws nothing: its symbols and labels belong to the points stage
    // and its area to the areas stage.
    EXPECT_TRUE(draw->Canvas.Fills.empty() && draw->Canvas.Lines.empty());
}

TEST_F(ManualPoints, EachRingPointPointsAnArrowheadAtTheNextAndTheLastAtTheFirst) {
    // A triangle, then a ring of one point, which has no edge to mark.
    ImpedanceRings({{P(10, 10), P(30, 10), P(20, 25)}, {P(60, 30)}});
    // An unusual colour, so the strokes of the arrowheads can be told from other lines on the
    // canvas by colour alone.
    Dravik_GetPlotOptions(scope.Case())->SetImpedance_ArrowColor(KVR_Color(1, 2, 3));
    Draw(KVPIC_DrawStage_Points, false);
    size_t arrowStrokes = 0;
    // Each comparison adds 1 for a stroke in the arrow colour and 0 for another line.
    for (const auto &line : draw->Canvas.Lines)
        arrowStrokes += line.Color == KVR_Color(1, 2, 3);
    EXPECT_GT(arrowStrokes, 0u);
    const size_t withArrows = arrowStrokes;
    // Three points of the triangle and the lone point: a point without an arrowhead is still a map
    // object.
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 4);
    // Three arrowheads of the same shape: the strokes divide evenly.
    EXPECT_EQ(withArrows % 3, 0u);
    // The check below filters by colour instead of asking for no lines at all, because the points'
    // symbols may still draw some.
    Dravik_GetPlotOptions(scope.Case())->SetImpedance_ShowArrows(false);
    Draw(KVPIC_DrawStage_Points, false);
    for (const auto &line : draw->Canvas.Lines)
        EXPECT_FALSE(line.Color == KVR_Color(1, 2, 3));
}

TEST(ManualPointInstructions, BothDocumentsParseAndTellTheMouseTools) {
    for (const KV_String &text : {Dravik_ElevationDataSource_Manual_GetInstructionsText(),
                                  Dravik_ImpedanceDataSource_Manual_GetInstructionsText()}) {
        // Feeds the text to the document parser; markup that cannot be parsed would make
        // GetDocument throw.
        KVFO_DocumentStream stream;
        stream << text;
        EXPECT_NO_THROW(stream.GetDocument());
        // The searches run on the raw text, so the phrases are spelled as in the markup, with
        // &nbsp; between the keys.
        const std::string s(text.GetCharPtr(), size_t(text.GetLength()));
        EXPECT_NE(s.find("intres:Dravik_AddTool_ToolbarButton"), std::string::npos);
        EXPECT_NE(s.find("Ctrl&nbsp;+&nbsp;Delete"), std::string::npos);
    }
}

// The map pages with one manual set each, some kilometres across so that they show on the map's
// home view; the set's row is then selected in the source table so that the map shows the set.
void ManualSetCase(Dravik_Case &c) {
    // The tests below count on these points by index and value: the elevation set has three, 15,
    // 40 and 95 at indices 0 to 2. A point added, removed or changed here alters the texts they
    // expect.
    Dravik_ElevationDataSourceList elevation;
    elevation.AddSource(ManualElevation({{P(-9000, -4500), 15}, {P(9000, -4500), 40}, {P(0, 7500), 95}}));
    Dravik_GetElevation(c)->SetElevationDataSourceList(elevation);
    Dravik_ImpedanceDataSourceList impedance;
    // A ring of three points followed by one of four. Index 1, which the dialog tests edit, lies
    // inside the first ring.
    impedance.AddSource(ManualImpedance({{P(-12000, -6000), P(-1500, -6000), P(-6000, 4500)},
                                         {P(1500, -3000), P(10500, -3000), P(10500, 6000), P(1500, 6000)}},
                                        40000));
    Dravik_GetImpedance(c)->SetImpedanceDataSourceList(impedance);
    // The dialogs then show and take elevations in metres, so a stored 15 is offered as 15.
    UseShortDistanceUnits("m");
}

// Hands over a function instead of a control, because the page and its rows do not exist yet when
// the list of steps is built. It takes the row of whichever family the open page shows, and
// returns null if there is none.
pagetest::Step SelectTheSetsRow() {
    return pagetest::ClickLater([] {
        KVF_Glyph *row = nullptr;
        for (auto *c : pagetest::AllOnPage<Dravik_ElevationDataSourceEditControl>())
            row = c;
        for (auto *c : pagetest::AllOnPage<Dravik_ImpedanceDataSourceEditControl>())
            row = c;
        return row;
    });
}

// A static behind a function, since steps without captures and the hook must both reach it. The
// steps run in the child process, so the text gathered there is reported through Note.
std::string &ActionTrace() {
    static std::string trace;
    return trace;
}

// Records an action once, after it has finished, so one change reads "256 " here and not "+256
// -256 " as in the fixture above.
void TraceUserActions() {
    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
        if (!before)
            ActionTrace() += std::to_string(int(action)) + " ";
    });
}

// The elevation point's place on the live map's canvas, to a tenth of a millimetre.
std::string CanvasPlaceOfElevationPoint(int32_t index) {
    // Goes into the note of a drag that ended in the wrong place, so the failing output shows
    // where the point is.
    const P c = Dravik_StoreageToCanvas(ElevationSet().GetPointTable().at(size_t(index)).Location);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f", c.x, c.y);
    return text;
}

} // namespace

TEST(ManualPointsOnTheMap, ADragMovesThePointByTheMouseInDraggingStepsEndedByOneChange) {
    RUN_IN_A_FRESH_PROCESS();
    using namespace pagetest;
    // Static because it carries the starting place from one step to the next, and the steps
    // capture nothing.
    static P start;
    // The editor runs in a child process. Its steps run in order, each passing control on when it
    // has finished, and the notes they leave, each ended by a semicolon, are matched against the
    // pattern given last.
    EXPECT_EXIT(
        RunEditor(ManualSetCase, Dravik_ViewId(Dravik_GetElevationChunkTypeId(), KV_UID()),
                  {SelectTheSetsRow(), Idle(),
                   [] {
                       // The trace starts after the row has been selected, so anything recorded by
                       // that click stays out of it.
                       TraceUserActions();
                       start = Dravik_StoreageToCanvas(ElevationSet().GetPointTable()[1].Location);
                       Dravik_ElevationDataSource_Manual_PointSelectableObject point;
                       point.SetParameters(0, 1);
                       // Grabbed 2 mm beside its centre: the offset stays.
                       const P grab(start.x + 2, start.y);
                       // Each move gets the place of the grab and the place of the mouse now, so
                       // it states the whole way since the grab. After the moves to (3, 0) and (6,
                       // -4) the point must have gone (6, -4), not the sum (9, -4).
                       point.NoteLeftMouseDragBegin(grab);
                       point.NoteLeftMouseDragMove(grab, P(grab.x + 3, grab.y));
                       point.NoteLeftMouseDragMove(grab, P(grab.x + 6, grab.y - 4));
                       // With false the drag is kept. The two moves record 512 each and the end
                       // records one 256, which gives "512 512 256 ".
                       point.NoteLeftMouseDragEnd(grab, P(grab.x + 6, grab.y - 4), false);
                       Note("moved " + ActionTrace());
                       KeepGoing();
                   },
                   [] {
                       const P c = Dravik_StoreageToCanvas(ElevationSet().GetPointTable()[1].Location);
                       // The mouse ended 8 to the right of the old centre because it was pressed 2
                       // beside it. A point that jumped to the mouse would be at 8 and fail; one
                       // that kept its offset is at 6.
                       Note(std::abs(c.x - start.x - 6) < 0.01 && std::abs(c.y - start.y + 4) < 0.01
                                ? "by the mouse"
                                : "elsewhere " + CanvasPlaceOfElevationPoint(1));
                       // Starts the count for the second drag, so the three actions of the first
                       // do not appear in its note.
                       ActionTrace().clear();
                       const P before = Dravik_StoreageToCanvas(ElevationSet().GetPointTable()[1].Location);
                       Dravik_ElevationDataSource_Manual_PointSelectableObject point;
                       point.SetParameters(0, 1);
                       point.NoteLeftMouseDragBegin(before);
                       point.NoteLeftMouseDragMove(before, P(before.x + 9, before.y));
                       // With true the drag is cancelled. The one move has already recorded its
                       // 512, and putting the point back is recorded as a 256, so the trace reads
                       // "512 256 ".
                       point.NoteLeftMouseDragEnd(before, P(before.x + 9, before.y), true);
                       const P after = Dravik_StoreageToCanvas(ElevationSet().GetPointTable()[1].Location);
                       // Compares with the place before this second drag, which already includes
                       // the shift made by the first.
                       Note(std::string("cancelled ") + ActionTrace() +
                            (std::abs(after.x - before.x) < 1e-6 && std::abs(after.y - before.y) < 1e-6
                                 ? "back"
                                 : "moved"));
                       Dravik_SetUserActionTestHook(nullptr);
                       KeepGoing();
                   }}),
        ::testing::ExitedWithCode(0), "moved 512 512 256 ;by the mouse;cancelled 512 256 back;");
}

TEST(ManualPointsOnTheMap, AddingAnElevationPointAsksForItOfferingTheLastOneEntered) {
    RUN_IN_A_FRESH_PROCESS();
    using namespace pagetest;
    // Gives the dialog's title and the value it offers. A missing dialog or input becomes text in
    // the note, so the test fails with a readable difference and not with a crash.
    const auto shown = [] {
        auto inputs = dravik_dialog_test::InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>();
        return FrontDialog() ? Str(FrontDialog()->GetTitle()) + " " +
                                   (inputs.empty() ? std::string("?") : Num(inputs[0]->GetValue()))
                             : std::string("no dialog");
    };
    // Adding a point opens a dialog and returns once it is closed, so the call is put off with
    // RunLater. Called directly, it would hold up the very steps that have to type into the
    // dialog.
    const auto add = [](double x) {
        RunLater([x] {
            // With the set's point 0 selected the new point goes right after it; a cancel adds none.
            ElevationSet().SetSelectedPointIndex(0);
            Dravik_ElevationDataSource_Manual_AddPoint(ElevationSet(), 0, ToStorage(P(x, 0)));
        });
    };
    const auto typeElevation = [](const char *text) {
        auto inputs = dravik_dialog_test::InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>();
        dravik_dialog_test::ClickOn(inputs.at(0)->GetNumberInput());
        // From the end of the field backwards, 12 backspaces are more than enough for the values
        // used here, and the extra ones find nothing left to erase.
        W32SI_TypeKey(VK_END);
        for (int i = 0; i < 12; ++i)
            W32SI_TypeKey(VK_BACK);
        W32SI_TypeText(text);
        // Return confirms the dialog and so stores the value, after which the next step may run.
        TypeKeyAndGoOn(VK_RETURN);
    };
    EXPECT_EXIT(
        RunEditor(ManualSetCase, Dravik_ViewId(Dravik_GetElevationChunkTypeId(), KV_UID()),
                  {SelectTheSetsRow(), Idle(), [add] { add(100); },
                   [shown] {
                       Note(shown());
                       KeepGoing();
                   },
                   [typeElevation] { typeElevation("123"); }, Idle(),
                   [] {
                       // The point went in behind point 0 and became the selected one, hence index
                       // 1.
                       Note("selected " + std::to_string(ElevationSet().GetSelectedPointIndex()));
                       KeepGoing();
                   },
                   [add] { add(200); },
                   [shown] {
                       // The value just confirmed, 123, is now offered in place of the first 0.
                       Note(shown());
                       KeepGoing();
                   },
                   [] { TypeKeyAndGoOn(VK_ESCAPE); }, Idle(),
                   [] {
                       const auto &points = ElevationSet().GetPointTable();
                       // Three points from ManualSetCase and the confirmed one make 4. The second
                       // addition, ended with Escape, must not make a fifth or disturb the 123 at
                       // index 1.
                       Note(std::to_string(points.size()) + " points, new at 1: " + Num(points[1].Elevation));
                       KeepGoing();
                   }}),
        ::testing::ExitedWithCode(0), "Elevation 0;selected 1;Elevation 123;4 points, new at 1: 123;");
}

// The two sets as a person sees them while their rows are selected: build-asan/demo/
// dravik_manual_elevation_points.png (labels) and dravik_manual_impedance_points.png (arrowheads).
TEST(ManualPointsOnTheMap, ScreenshotsOfBothSetsOnTheMap) {
    using namespace pagetest;
    // Holds the functions that give the chunk types, not their results, so the ids are asked for
    // when each page is run.
    const struct {
        KV_UID (*Type)();
        const char *Png;
    } pages[] = {{Dravik_GetElevationChunkTypeId, "dravik_manual_elevation_points.png"},
                 {Dravik_GetImpedanceChunkTypeId, "dravik_manual_impedance_points.png"}};
    for (const auto &page : pages) {
        RUN_IN_A_FRESH_PROCESS();
        // A local copy of the pointer that the screenshot step can capture by value.
        const char *png = page.Png;
        EXPECT_EXIT(RunEditor(ManualSetCase, Dravik_ViewId(page.Type(), KV_UID()),
                              {SelectTheSetsRow(), Idle(), Idle(),
                               [png] {
                                   // Taken after two idle rounds, so that the map has drawn the
                                   // selected set. The picture is for a person to look at; the
                                   // test itself waits for the note that follows.
                                   dravik_dialog_test::Screenshot(png);
                                   Note("shot");
                               }}),
                    ::testing::ExitedWithCode(0), "shot;")
            << png;
    }
}

// Confirming the impedance point dialog with its box unchanged records no user action.
TEST(ManualPointsOnTheMap, ConfirmingAnUnchangedImpedancePointRecordsNothing) {
    RUN_IN_A_FRESH_PROCESS();
    using namespace pagetest;
    EXPECT_EXIT(RunEditor(ManualSetCase, Dravik_ViewId(Dravik_GetImpedanceChunkTypeId(), KV_UID()),
                          {SelectTheSetsRow(), Idle(),
                           [] {
                               // Set inside the child process just before the edit, so an empty
                               // trace speaks for the dialog alone.
                               TraceUserActions();
                               // Edit returns when its dialog is closed, so the note after it is
                               // written later than the title noted by the next step. That is why
                               // the pattern has the title first and "edited []" second.
                               RunLater([] {
                                   Dravik_ImpedanceDataSource_Manual_PointSelectableObject point;
                                   point.SetParameters(0, 1);
                                   point.Edit();
                                   Note("edited [" + ActionTrace() + "]");
                               });
                           },
                           [] {
                               Note(FrontDialog() ? Str(FrontDialog()->GetTitle()) : "no dialog");
                               // Return accepts the dialog with the impedance it opened with.
                               TypeKeyAndGoOn(VK_RETURN);
                           },
                           Idle()}),
                ::testing::ExitedWithCode(0), "Ground Impedance Data Point;edited \\[\\];");
}

// Deleting the last point selects the new last one on the map once the program is idle.
TEST(ManualPointsOnTheMap, DeletingTheLastPointSelectsTheNewLastOnTheMap) {
    RUN_IN_A_FRESH_PROCESS();
    using namespace pagetest;
    EXPECT_EXIT(RunEditor(ManualSetCase, Dravik_ViewId(Dravik_GetElevationChunkTypeId(), KV_UID()),
                          {SelectTheSetsRow(), Idle(),
                           [] {
                               Dravik_ElevationDataSource_Manual_PointSelectableObject last;
                               // Index 2 is the last of the three points made by ManualSetCase.
                               last.SetParameters(0, 2);
                               last.NoteDeleteRequest();
                               KeepGoing();
                           },
                           Idle(), Idle(),
                           [] {
                               // The selected key spells out the source index and then the point
                               // index. With two points left the new last one has index 1, so the
                               // key ends in "Point~1". The two idle rounds before give the
                               // selection on the map time to follow the set.
                               Note("selected " + Str(Dravik_GetSelectionManager().GetSelectedKey()) +
                                    " of " + std::to_string(ElevationSet().GetPointTable().size()));
                               KeepGoing();
                           }}),
                ::testing::ExitedWithCode(0), "selected ManualElevationDataSource~0~Point~1 of 2;");
}

namespace {

// The screen pixel where the live map shows a storage point now.
POINT ScreenOfStorage(const P &storage) {
    // Goes from storage to canvas, then to the map's window, then to the screen. It needs the
    // running editor with its map open, and the result holds until the view is scrolled or zoomed.
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    const KVF_Point client = map->CanvasToClient(Dravik_StoreageToCanvas(storage));
    return ClientToScreenPoint(client.x, client.y);
}

// Clicks or double-clicks with the select tool on an elevation or impedance point of the set.
void ClickOnPoint(bool elevation, size_t index, int clicks) {
    // A click acts through the mouse tool in force, so the select tool is chosen first.
    KVPICxKVF_PictureGlyph::SetMouseTool(Dravik_SelectAndAddMouseTools_GetTheSelectTool());
    const P location = elevation ? ElevationSet().GetPointTable().at(index).Location
                                 : ImpedanceSet().GetPointTable().at(index).Location;
    // Worked out once before the loop, so both clicks of a double-click land on the same pixel.
    const POINT p = ScreenOfStorage(location);
    for (int i = 0; i < clicks; ++i)
        W32SI_Click(p.x, p.y, VK_LBUTTON);
    // Passes control on by itself, so a step can consist of this call alone.
    KeepGoing();
}

void PressCtrlDelete() {
    // Control has to be down while Delete is typed and up again before anything else is; if it
    // stayed down, the keys of later steps would arrive as Ctrl combinations.
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey(VK_DELETE);
    W32SI_PressKey(VK_CONTROL, FALSE);
    KeepGoing();
}

// Replaces the text of the front dialog's last text field (the set's name in both options
// dialogs) as a user does: a click, the old text erased from its end, the new text typed.
void RetypeNameInDialog(const char *text) {
    auto edits = dravik_dialog_test::InFrontDialog<KVF_TextEditGlyph>();
    if (edits.empty()) {
        // A missing field is reported and the steps still go on, so the editor is not left waiting
        // for the next one.
        ADD_FAILURE() << "no text field";
        KeepGoing();
        return;
    }
    dravik_dialog_test::ClickOn(edits.back());
    W32SI_TypeKey(VK_END);
    // 60 backspaces are far more than the names used here need; "Hill points", for one, has 11
    // characters.
    for (int i = 0; i < 60; ++i)
        W32SI_TypeKey(VK_BACK);
    W32SI_TypeText(text);
    KeepGoing();
}

// Made before any test forks its editor child, and removed when the test program ends.
const DravikTemporaryFolder StoreFolder("dravik_manual_points_");

// The configuration store of the test program in a folder of its own, so that writing and reading
// it again is this test's alone.
class ManualPointsStorePlugin : public KVF_PLUGIN_ApplicationConfigurationRegistryPlugin {
public:
    // The file lies directly in StoreFolder, so its parent path is the folder that the last test
    // removes.
    static std::filesystem::path File() { return StoreFolder / "Dravik.cfg"; }
    // The one thing changed from the base plugin: its store is kept in this file.
    KV_FileName GetConfigurationRegistryFilename() const override { return Name(File()); }
};

// Null until the stage function below has run. It returns a reference to the pointer so that the
// function can fill it in.
ManualPointsStorePlugin *&StorePlugin() {
    static ManualPointsStorePlugin *plugin = nullptr;
    return plugin;
}

void ManualPointsStoreStages(KV_InitializationService::StageType stage) {
    // Called with a stage as its argument, but the plugin is made at the first call and kept until
    // the program ends, so all stages reach the same object.
    static ManualPointsStorePlugin plugin;
    // The function is registered as a plain function and cannot hand the plugin back, so it leaves
    // the address here for the step that reads the store.
    StorePlugin() = &plugin;
    plugin.Initialize(stage);
}

} // namespace

// The options dialogs of both manual sets, typed into as a user does: OK stores the name without
// the blanks at its ends (and the impedance chosen), Cancel leaves name and impedance as they were;
// both dialogs show their instructions.
TEST(ManualPointSetOptionsDialogs, OkStoresTheTrimmedNameAndCancelKeepsTheOld) {
    RUN_IN_A_FRESH_PROCESS();
    using namespace pagetest;
    // These are static because the steps and the dialog calls put off with RunLater share them
    // over several rounds, and what one round stores is the starting point of the next.
    static KV_String name;
    static Dravik_ImpedanceValue impedance;
    static Dravik_ImpedanceValue chosen;
    static Dravik_ImpedanceValue stored;
    // Makes a step that opens one of the two dialogs. The call is put off because it returns when
    // the dialog is closed: normally after OK, by an exception after Cancel. Both ways leave a
    // note of the name and impedance as they are then.
    const auto open = [](bool elevation) {
        return [elevation] {
            RunLater([elevation] {
                try {
                    if (elevation)
                        RunElevationDataSourceOptionsDialogBox(name);
                    else
                        RunImpedanceDataSourceOptionsDialogBox(name, impedance);
                    // The elevation dialog is not given the impedance, so the magnitude noted
                    // after it is still the 225 of the default cover set at the start.
                    Note("ok [" + Str(name) + "] " + Num(impedance.GetMagnitude()));
                } catch (const KV_CancelCurrentOperationException &) {
                    Note("cancel [" + Str(name) + "] " + Num(impedance.GetMagnitude()));
                }
            });
        };
    };
    const auto shown = [] {
        // The instructions count as present when the front dialog holds a document display.
        Note((FrontDialog() ? Str(FrontDialog()->GetTitle()) : std::string("no dialog")) +
             (dravik_dialog_test::InFrontDialog<KVFOxKVF_DocumentDisplayGlyph>().empty() ? " without"
                                                                                         : " with") +
             " instructions");
        KeepGoing();
    };
    // Another cover of the library, picked with the dropdown's arrow key.
    const auto pickNextCover = [] {
        auto inputs = dravik_dialog_test::InFrontDialog<Dravik_ImpedanceValueInputGlyph>();
        if (inputs.empty()) {
            ADD_FAILURE() << "no impedance input";
            KeepGoing();
            return;
        }
        // The arrow key goes to the control that has the focus, so the dropdown is given it first.
        inputs[0]->GetDropdown()->PutOnFocusPath();
        TypeKeyAndGoOn(VK_DOWN);
    };
    // What the dropdown shows after the key.
    const auto notePicked = [] {
        auto inputs = dravik_dialog_test::InFrontDialog<Dravik_ImpedanceValueInputGlyph>();
        // Keeps what the dialog shows before it is closed, for comparison with what OK stores.
        if (!inputs.empty())
            chosen = inputs[0]->GetValue();
        // The pick must differ from the impedance stored so far. If the key had changed nothing,
        // the later comparisons would hold without showing anything.
        Note(chosen == impedance ? "the same cover" : "the next cover");
        KeepGoing();
    };
    // Four rounds in one editor: OK and Cancel for the elevation set, then OK and Cancel for the
    // impedance set. The name goes from "Old name" to "Hill points", stays so after the cancelled
    // "Thrown away", becomes "Marsh", and stays so again.
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        ManualSetCase(c);
                        // Set in the function that builds the case, so the values are in place
                        // before the first dialog opens.
                        name = "Old name";
                        impedance = Dravik_ImpedanceValue_GetDefaultGroundCover();
                    },
                    Dravik_ViewId(Dravik_GetElevationChunkTypeId(), KV_UID()),
                    {open(true),
                     shown,
                     [] { RetypeNameInDialog("   Hill points  "); },
                     [] { dravik_dialog_test::ClickDialogButton("  &OK  "); },
                     Idle(),
                     open(true),
                     [] { RetypeNameInDialog("Thrown away"); },
                     [] { dravik_dialog_test::ClickDialogButton("  &Cancel  "); },
                     Idle(),
                     open(false),
                     shown,
                     pickNextCover,
                     notePicked,
                     [] { RetypeNameInDialog("  Marsh  "); },
                     [] { dravik_dialog_test::ClickDialogButton("  &OK  "); },
                     Idle(),
                     [] {
                         Note(impedance == chosen ? "the cover picked" : "another cover");
                         // Remembers the impedance that OK stored, because the next round
                         // overwrites chosen with a pick that is then cancelled.
                         stored = impedance;
                         KeepGoing();
                     },
                     open(false),
                     pickNextCover,
                     notePicked,
                     [] { RetypeNameInDialog("Thrown away"); },
                     [] { dravik_dialog_test::ClickDialogButton("  &Cancel  "); },
                     Idle(),
                     [] {
                         // Here chosen holds the cancelled pick, so the comparison is with stored.
                         Note(impedance == stored ? "the cover kept" : "another cover");
                         KeepGoing();
                     }}),
                ::testing::ExitedWithCode(0),
                "Manually-entered Elevation Data Points with instructions;ok \\[Hill points\\] 225;"
                "cancel \\[Hill points\\] 225;"
                "Manually-entered Ground Impedance Data Points with instructions;the next cover;"
                "ok \\[Marsh\\] [0-9.e+]+;the cover picked;the next cover;cancel \\[Marsh\\] [0-9.e+]+;"
                "the cover kept;");
}

// A user's keys and mouse on the map: Ctrl+Delete on the clicked last point selects the new last
// point, a double-click on a point asks for its elevation and stores what is typed, and a
// double-click on an impedance point confirmed unchanged records no user action.
TEST(ManualPointsOnTheMap, CtrlDeleteAndDoubleClickThroughTheSelectTool) {
    RUN_IN_A_FRESH_PROCESS();
    using namespace pagetest;
    EXPECT_EXIT(
        RunEditor(ManualSetCase, Dravik_ViewId(Dravik_GetElevationChunkTypeId(), KV_UID()),
                  {SelectTheSetsRow(),
                   Idle(),
                   [] { ClickOnPoint(true, 0, 2); },
                   [] {
                       auto inputs = dravik_dialog_test::InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>();
                       // Point 0 has the elevation 15, so the title and "15" together show that
                       // the double-click reached this point.
                       Note((FrontDialog() ? Str(FrontDialog()->GetTitle()) : std::string("no dialog")) +
                            " " + (inputs.empty() ? std::string("?") : Num(inputs[0]->GetValue())));
                       if (inputs.empty()) {
                           // Without an input there is nothing to type into, but the later steps
                           // still run and the missing value stands as "?" in the note.
                           KeepGoing();
                           return;
                       }
                       // Replaces the 15 by 77: click into the number, go to its end, erase, type,
                       // confirm.
                       dravik_dialog_test::ClickOn(inputs.at(0)->GetNumberInput());
                       W32SI_TypeKey(VK_END);
                       for (int i = 0; i < 12; ++i)
                           W32SI_TypeKey(VK_BACK);
                       W32SI_TypeText("77");
                       TypeKeyAndGoOn(VK_RETURN);
                   },
                   Idle(),
                   [] {
                       // Reads the table again after the dialog has closed, which shows that the
                       // typed value reached the set.
                       Note("point 0 at " + Num(ElevationSet().GetPointTable().at(0).Elevation));
                       KeepGoing();
                   },
                   Idle(),
                   [] { ClickOnPoint(true, 2, 1); },
                   Idle(),
                   [] {
                       // A single click selects without opening a dialog. Index 2 is the last
                       // point, which the following Ctrl+Delete removes.
                       Note("clicked " + Str(Dravik_GetSelectionManager().GetSelectedKey()));
                       KeepGoing();
                   },
                   PressCtrlDelete,
                   Idle(),
                   Idle(),
                   [] {
                       Note("deleted, selected " + Str(Dravik_GetSelectionManager().GetSelectedKey()) +
                            " of " + std::to_string(ElevationSet().GetPointTable().size()));
                       // The impedance set is on another page, so its row has to be selected there
                       // too before its points can be clicked on the map.
                       Dravik_GoToView(Dravik_ViewId(Dravik_GetImpedanceChunkTypeId(), KV_UID()));
                       KeepGoing();
                   },
                   Idle(),
                   SelectTheSetsRow(),
                   Idle(),
                   [] {
                       // Starts here, so the elevation change and the deletion made before are not
                       // in the trace.
                       TraceUserActions();
                       ClickOnPoint(false, 1, 2);
                   },
                   [] {
                       Note(FrontDialog() ? Str(FrontDialog()->GetTitle()) : "no dialog");
                       TypeKeyAndGoOn(VK_RETURN);
                   },
                   Idle(),
                   [] {
                       // Empty brackets mean that no action finished between the double-click and
                       // this step.
                       Note("confirmed [" + ActionTrace() + "]");
                       Dravik_SetUserActionTestHook(nullptr);
                       KeepGoing();
                   }}),
        ::testing::ExitedWithCode(0),
        "Elevation 15;point 0 at 77;clicked ManualElevationDataSource~0~Point~2;"
        "deleted, selected ManualElevationDataSource~0~Point~1 of 2;"
        "Ground Impedance Data Point;confirmed \\[\\];");
}

// The elevation entered last is offered for the next point also after the configuration store has
// been written to its file, emptied, and read back from the file.
TEST(ManualPointsOnTheMap, TheLastElevationEnteredSurvivesWritingAndReadingTheStore) {
    RUN_IN_A_FRESH_PROCESS();
    using namespace pagetest;
    const auto add = [] {
        RunLater([] {
            // Escape in the dialog ends the addition with this exception. It is caught here
            // because a cancelled addition is an expected way to end a round, not an error.
            try {
                Dravik_ElevationDataSource_Manual_AddPoint(ElevationSet(), 0, ToStorage(P(500, 0)));
            } catch (const KV_CancelCurrentOperationException &) {
            }
        });
    };
    // Makes a step that notes the elevation offered, then either types 123.5 and confirms or
    // leaves with Escape. The rounds that leave with Escape do not change the value they are there
    // to read.
    const auto offered = [](bool enter) {
        return [enter] {
            auto inputs = dravik_dialog_test::InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>();
            Note("offered " + (inputs.empty() ? std::string("?") : Num(inputs[0]->GetValue())));
            if (!enter || inputs.empty()) {
                TypeKeyAndGoOn(VK_ESCAPE);
                return;
            }
            dravik_dialog_test::ClickOn(inputs.at(0)->GetNumberInput());
            W32SI_TypeKey(VK_END);
            for (int i = 0; i < 12; ++i)
                W32SI_TypeKey(VK_BACK);
            W32SI_TypeText("123.5");
            TypeKeyAndGoOn(VK_RETURN);
        };
    };
    // The store's stage function is registered before the editor starts, so the editor runs with
    // this plugin. The three offers are 0 at first, 0 again once the store is emptied, and 123.5
    // after reading the file. The second 0 matters: it shows that the last value comes from the
    // store and not from a copy elsewhere in memory.
    EXPECT_EXIT(
        {
            KV_InitializationService::Register(ManualPointsStoreStages);
            RunEditor(ManualSetCase, Dravik_ViewId(Dravik_GetElevationChunkTypeId(), KV_UID()),
                      {SelectTheSetsRow(), Idle(), add, offered(true), Idle(),
                       [] {
                           // Written before it is emptied; the other way round the file would not
                           // hold the 123.5 to be read back.
                           KVF_PLUGIN_InsureAppConfigRegistrySaved();
                           KV_AccessApplicationConfigurationRegistryForIO(true)->DeleteAll();
                           KeepGoing();
                       },
                       add, offered(false), Idle(),
                       [] {
                           // Reads the file into the same store that was emptied, through the
                           // plugin whose address the stage function left.
                           StorePlugin()->LoadConfigurationRegistry(
                               KV_AccessApplicationConfigurationRegistryForIO(true));
                           KeepGoing();
                       },
                       add, offered(false), Idle()});
        },
        ::testing::ExitedWithCode(0), "offered 0;offered 0;offered 123.5;");
    // Runs in the test program once the child has ended, so the store file is no longer needed.
    std::filesystem::remove_all(ManualPointsStorePlugin::File().parent_path());
}
