// The receiver grid on the map: the primary grid's resizing by whole pairs of points, the fitting of
// subgrids to their rectangles, the drawing with its handles, and, through the running map pane,
// edge drags with the select tool and subgrids dragged out with the add tool.

#include "../../../../tests/DravikDialogTestSupport.h"
#include "../../../../tests/MapTestSupport.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_DrawGrid.h"
#include "Dravik_SelectAndAddMouseTools.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_Subsystem_Undo.h"
#include "MapProgramSupport.h"

#include "KVPICxKVF_PictureGlyph.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The assertion action for the scope's life.
class AssertActionScope {
public:
    explicit AssertActionScope(KV_BadAssertActionType action) : Previous(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(action);
    }
    ~AssertActionScope() { KV_SetBadAssertAction(Previous); }
    AssertActionScope(const AssertActionScope &) = delete;
    AssertActionScope &operator=(const AssertActionScope &) = delete;

private:
    KV_BadAssertActionType Previous;
};

Dravik_Subgrid Subgrid(int32_t level, KV_Point<int32_t> origin, KV_Point<int32_t> points) {
    Dravik_Subgrid s;
    s.SetNestLevel(1);
    s.SetOriginInParent(origin);
    s.SetNumPoints(points);
    // A level from a case file is kept whatever it is; the setter refuses those below 1.
    if (level >= 1)
        s.SetNestLevel(level);
    return s;
}

// A subgrid list as a case file may hold it, levels unchecked.
KV_Array<Dravik_Subgrid> LoadedSubgrids(const std::vector<Dravik_Subgrid> &list) {
    KV_RegistryFolder folder;
    KV_Vector<Dravik_Subgrid> items;
    for (const Dravik_Subgrid &s : list)
        items.Append(s);
    KV_SetSequence<Dravik_Subgrid>(
        &folder, "Subgrids", Dravik_SetSubgrid,
        KV_ReadOnlyIterator<Dravik_Subgrid>(new KV_AccumulatingIteratorReference<Dravik_Subgrid>(items)));
    Dravik_Chunk_Grid grid;
    grid.LoadFromFolder(&folder);
    return grid.GetSubgrids();
}

Dravik_Chunk_Grid &FreshGrid(uint32_t models, KV_Point<double> centre, KV_Point<double> spacing,
                             KV_Point<int32_t> points, const std::vector<Dravik_Subgrid> &subgrids = {}) {
    FreshCase();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(models));
    Dravik_Chunk_Grid &grid = *Dravik_GetGrid(aCase);
    grid.SetCenterLocation(centre);
    grid.SetSpacing(spacing);
    grid.SetNumPoints(points);
    KV_Array<Dravik_Subgrid> list(int32_t(subgrids.size()));
    for (size_t i = 0; i < subgrids.size(); ++i)
        list[int32_t(i)] = subgrids[i];
    grid.SetSubgrids(list);
    return grid;
}

struct Parameters {
    KV_Point<int32_t> Origin, Points;
};
std::vector<Parameters> ParametersOf(const KV_Array<Dravik_Subgrid> &list) {
    std::vector<Parameters> out;
    for (int32_t i = 0; i < list.GetLength(); ++i)
        out.push_back({list[i].GetOriginInParent(), list[i].GetNumPoints()});
    return out;
}

void ExpectParameters(const Dravik_Subgrid &s, KV_Point<int32_t> origin, KV_Point<int32_t> points) {
    EXPECT_EQ(s.GetOriginInParent().x, origin.x);
    EXPECT_EQ(s.GetOriginInParent().y, origin.y);
    EXPECT_EQ(s.GetNumPoints().x, points.x);
    EXPECT_EQ(s.GetNumPoints().y, points.y);
}

// ---- the primary grid's drag ----

TEST(PrimaryGridDrag, EdgesMoveByWholePairsOfPointsAndTheOppositeEdgeStays) {
    // 101 points 304.8 m apart centred on the reference point: -15240 to 15240 m both ways.
    struct Row {
        const char *What;
        KV_Point<double> Press, Move;
        KV_Point<int32_t> Points;
        KV_Point<double> Centre;
    };
    const double e = 15240, s = 304.8;
    const Row rows[] = {
        {"east edge by exactly one spacing: the half rounds down", {e, 0}, {s, 0}, {101, 101}, {0, 0}},
        {"east edge by 305 m", {e, 0}, {305, 0}, {103, 101}, {s, 0}},
        {"east edge west by one spacing", {e, 0}, {-s, 0}, {99, 101}, {-s, 0}},
        {"east edge past the west edge", {e, 0}, {-100000, 0}, {3, 101}, {-s * 49, 0}},
        {"west edge by 305 m westward", {-e, 0}, {-305, 0}, {103, 101}, {-s, 0}},
        {"north edge by three spacings", {0, e}, {0, 3 * s}, {101, 103}, {0, s}},
        {"south edge shrunk to nothing", {0, -e}, {0, 100000}, {101, 3}, {0, s * 49}},
        {"north-east corner", {e - 1, e - 1}, {610, 1000}, {103, 105}, {s, 2 * s}},
        {"a press away from the outline moves nothing", {0, 0}, {5000, 5000}, {101, 101}, {0, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Chunk_Grid &grid = FreshGrid(0, {0, 0}, {s, s}, {101, 101});
        Dravik_PrimaryGridEdgeSelectableObject handle;
        handle.SetParameters(grid.GetInstanceId());
        ASSERT_TRUE(handle.BeginDragAt(row.Press, 10));
        const KV_Point<double> to(row.Press.x + row.Move.x, row.Press.y + row.Move.y);
        handle.UpdateGeographicArea(handle.CalculateUpdatedGeographicArea(to), Dravik_UserAction_ChangeData);
        EXPECT_EQ(grid.GetNumPoints().x, row.Points.x);
        EXPECT_EQ(grid.GetNumPoints().y, row.Points.y);
        EXPECT_NEAR(grid.GetCenterLocation().x, row.Centre.x, 1e-6);
        EXPECT_NEAR(grid.GetCenterLocation().y, row.Centre.y, 1e-6);
        EXPECT_DOUBLE_EQ(grid.GetSpacing().x, s);
    }
}

TEST(PrimaryGridDrag, EveryMoveStartsFromTheRectangleTakenAtTheBeginning) {
    Dravik_Chunk_Grid &grid = FreshGrid(0, {0, 0}, {100, 100}, {11, 11});
    Dravik_PrimaryGridEdgeSelectableObject handle;
    handle.SetParameters(grid.GetInstanceId());
    ASSERT_TRUE(handle.BeginDragAt({500, 0}, 5));
    EXPECT_TRUE(handle.GetDragEdges().East && !handle.GetDragEdges().West);
    for (double x : {900.0, 1300.0, 700.0})
        handle.UpdateGeographicArea(handle.CalculateUpdatedGeographicArea({x, 0}),
                                    Dravik_UserAction_ChangeDataWhileDragging);
    // 200 m east of the start: two more intervals, not the sum of the moves.
    EXPECT_EQ(grid.GetNumPoints().x, 13);
    EXPECT_NEAR(grid.GetCenterLocation().x, 100, 1e-9);
    // A press just outside the tolerance grabs nothing.
    EXPECT_TRUE(handle.BeginDragAt({0, -500 - 6}, 5));
    EXPECT_TRUE(handle.GetDragEdges().IsEmpty());
}

TEST(PrimaryGridDrag, SubgridsKeepTheirGroundAsFarAsTheShrunkParentCoversThem) {
    // Primary: 11 points 100 m apart, -500 to 500 m. The subgrid covers -300 to 100 m east-west
    // (origin 3, 9 points at 50 m) with a child from -200 to 0 m (origin 3, 9 points at 25 m).
    for (uint32_t models : {uint32_t(Dravik_NoiseModelId_Orvat), uint32_t(Dravik_NoiseModelId_Tessam)}) {
        SCOPED_TRACE(models);
        Dravik_Chunk_Grid &grid = FreshGrid(models, {0, 0}, {100, 100}, {11, 11},
                                            {Subgrid(1, {3, 3}, {9, 9}), Subgrid(2, {3, 3}, {9, 9})});
        Dravik_PrimaryGridEdgeSelectableObject handle;
        handle.SetParameters(grid.GetInstanceId());
        // The west edge moves east by 400 m: the primary grid then starts at -100 m.
        ASSERT_TRUE(handle.BeginDragAt({-500, 0}, 5));
        handle.UpdateGeographicArea(handle.CalculateUpdatedGeographicArea({-100, 0}),
                                    Dravik_UserAction_ChangeData);
        EXPECT_EQ(grid.GetNumPoints().x, 7);
        EXPECT_NEAR(grid.GetCenterLocation().x, 200, 1e-9);
        const KV_Array<Dravik_Subgrid> &list = grid.GetSubgrids();
        ASSERT_EQ(list.GetLength(), 2);
        // Cut back to -100 .. 100 m: origin 1, 2 parent intervals, 5 points; y unchanged.
        ExpectParameters(list[0], {1, 3}, {5, 9});
        // The child's -200 .. 0 m, cut to its parent's -100 .. 100 m: -100 .. 0 m.
        ExpectParameters(list[1], {1, 3}, {5, 9});
        EXPECT_EQ(list[1].GetNestLevel(), 2);
    }
}

// ---- fitting subgrids to rectangles ----

TEST(SubgridFitting, TheRectangleSnapsToParentPointsHalvesRoundingDown) {
    // Primary: 11 points 100 m apart from 0 to 1000 m both ways (centre 500, 500).
    const Dravik_PrimaryGridParameters primary{{500, 500}, {100, 100}, {11, 11}};
    struct Row {
        const char *What;
        Dravik_BBox Area;
        KV_Point<int32_t> Origin, Points;
    };
    const Row rows[] = {
        {"2.5 intervals in: origin 3", {250, 0, 200, 200}, {3, 1}, {5, 5}},
        {"2.51 intervals in: origin 4", {251, 0, 200, 200}, {4, 1}, {5, 5}},
        {"1.5 intervals wide: 3 points", {0, 0, 150, 200}, {1, 1}, {3, 5}},
        {"1.51 intervals wide: 5 points", {0, 0, 151, 200}, {1, 1}, {5, 5}},
        {"reaching past the east side: cut at the last point", {600, 0, 900, 200}, {7, 1}, {9, 5}},
        {"starting near the last point: never on it", {980, 980, 10, 10}, {10, 10}, {3, 3}},
        {"a point-sized rectangle: at least 3 points", {420, 420, 0, 0}, {5, 5}, {3, 3}},
        {"outside the parent: 3 by 3 at the clamped origin", {-900, 2000, 100, 100}, {1, 10}, {3, 3}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        KV_Array<Dravik_Subgrid> list(1);
        KV_Array<Dravik_SubgridGeographicAreaInfoStruct> areas(1);
        areas[0].SubgridArea = row.Area;
        Dravik_UpdateSubgridParametersFromGeographicAreas(primary, list, areas);
        ExpectParameters(list[0], row.Origin, row.Points);
        EXPECT_EQ(list[0].GetNestLevel(), 1);
    }
}

TEST(SubgridFitting, EachNestLevelIsFittedAtHalfItsParentsSpacing) {
    // Primary spacing 304.8 m, 11 points from 0 m; the level-1 subgrid spans parent points 2 to 4
    // (304.8 to 914.4 m) at 152.4 m; its child spans 3 of those intervals at 76.2 m.
    const Dravik_PrimaryGridParameters primary{{1524, 1524}, {304.8, 304.8}, {11, 11}};
    KV_Array<Dravik_Subgrid> list = LoadedSubgrids({Subgrid(1, {1, 1}, {3, 3}), Subgrid(2, {1, 1}, {3, 3})});
    KV_Array<Dravik_SubgridGeographicAreaInfoStruct> areas(2);
    areas[0].SubgridArea = Dravik_BBox(304.8, 304.8, 609.6, 609.6);
    areas[1].SubgridArea = Dravik_BBox(304.8 + 152.4, 304.8, 3 * 152.4, 152.4);
    Dravik_UpdateSubgridParametersFromGeographicAreas(primary, list, areas);
    ExpectParameters(list[0], {2, 2}, {5, 5});
    ExpectParameters(list[1], {2, 1}, {7, 3});
    // Read back through the chunk: the child's points lie 76.2 m apart.
    Dravik_Chunk_Grid grid;
    grid.SetCenterLocation(primary.CenterLocation);
    grid.SetSpacing(primary.Spacing);
    grid.SetNumPoints(primary.NumPoints);
    grid.SetSubgrids(list);
    const Dravik_BBox child = grid.GetSubgridGeographicAreas()[1].SubgridArea;
    EXPECT_NEAR(child.width, 6 * 76.2, 1e-9);
    EXPECT_NEAR(child.height, 2 * 76.2, 1e-9);
}

TEST(SubgridFitting, ABadlyNestedListIsReportedAndOnlyItsWellFormedSubgridsAreFitted) {
    const Dravik_PrimaryGridParameters primary{{500, 500}, {100, 100}, {11, 11}};
    // A first subgrid at level 2, a good level-1 subgrid, a level skipped below it, another good one.
    const std::vector<Dravik_Subgrid> stored = {Subgrid(2, {4, 4}, {7, 7}), Subgrid(1, {1, 1}, {3, 3}),
                                                Subgrid(3, {2, 2}, {9, 9}), Subgrid(1, {1, 1}, {3, 3})};
    KV_Array<Dravik_SubgridGeographicAreaInfoStruct> areas(4);
    for (int32_t i = 0; i < 4; ++i)
        areas[i].SubgridArea = Dravik_BBox(200, 200, 400, 400);
    {
        AssertActionScope carryOn(KV_BadAssertAction_LogAndContinue);
        KV_Array<Dravik_Subgrid> list = LoadedSubgrids(stored);
        Dravik_UpdateSubgridParametersFromGeographicAreas(primary, list, areas);
        ExpectParameters(list[0], {4, 4}, {7, 7});
        ExpectParameters(list[1], {3, 3}, {9, 9});
        ExpectParameters(list[2], {2, 2}, {9, 9});
        ExpectParameters(list[3], {3, 3}, {9, 9});
    }
    AssertActionScope throwing(KV_BadAssertAction_ThrowException);
    KV_Array<Dravik_Subgrid> list = LoadedSubgrids(stored);
    EXPECT_THROW(Dravik_UpdateSubgridParametersFromGeographicAreas(primary, list, areas), KV_Exception)
        << "the broken nesting is reported";
    // Fewer areas than subgrids: reported, nothing read past the areas and nothing changed.
    AssertActionScope carryOn(KV_BadAssertAction_LogAndContinue);
    KV_Array<Dravik_Subgrid> two = LoadedSubgrids({Subgrid(1, {2, 2}, {5, 5}), Subgrid(1, {2, 2}, {5, 5})});
    KV_Array<Dravik_SubgridGeographicAreaInfoStruct> one(1);
    Dravik_UpdateSubgridParametersFromGeographicAreas(primary, two, one);
    ExpectParameters(two[1], {2, 2}, {5, 5});
}

TEST(SubgridDrag, TheDraggedSubgridIsRefittedAndItsChildrenFollowTheirGround) {
    // Primary 0 .. 1000 m at 100 m; subgrid 0 from 100 to 500 m (origin 2, 9 points at 50 m), its
    // child from 200 to 300 m (origin 3, 5 points at 25 m).
    Dravik_Chunk_Grid &grid = FreshGrid(Dravik_NoiseModelId_Orvat, {500, 500}, {100, 100}, {11, 11},
                                        {Subgrid(1, {2, 2}, {9, 9}), Subgrid(2, {3, 3}, {5, 5})});
    Dravik_SubgridEdgeSelectableObject handle;
    handle.SetParameters(grid.GetInstanceId(), 0);
    // The north-east corner of subgrid 0 pulled 160 m west and 260 m north.
    ASSERT_TRUE(handle.BeginDragAt({499, 499}, 5));
    EXPECT_TRUE(handle.GetDragEdges().East && handle.GetDragEdges().North);
    handle.UpdateGeographicArea(handle.CalculateUpdatedGeographicArea({339, 759}),
                                Dravik_UserAction_ChangeData);
    const KV_Array<Dravik_Subgrid> &list = grid.GetSubgrids();
    // 100 .. 340 m is 2.4 intervals: 5 points; 100 .. 760 m is 6.6 intervals: 15 points.
    ExpectParameters(list[0], {2, 2}, {5, 15});
    // The child stays on 200 .. 300 m in both directions.
    ExpectParameters(list[1], {3, 3}, {5, 5});
    // A handle whose index has gone drags nothing and changes nothing.
    Dravik_SubgridEdgeSelectableObject stale;
    stale.SetParameters(grid.GetInstanceId(), 5);
    AssertActionScope carryOn(KV_BadAssertAction_LogAndContinue);
    EXPECT_FALSE(stale.BeginDragAt({0, 0}, 5));
    stale.UpdateGeographicArea(Dravik_BBox(0, 0, 1000, 1000), Dravik_UserAction_ChangeData);
    EXPECT_EQ(ParametersOf(grid.GetSubgrids()).size(), 2u);
    ExpectParameters(grid.GetSubgrids()[0], {2, 2}, {5, 15});
}

// ---- where the add tool puts a subgrid ----

TEST(NewSubgridPlace, TheInnermostGridHoldingThePressIsTheParentTheLaterOfTwoWins) {
    // Primary 0 .. 1000 m at 100 m; subgrid 0 from 100 to 500 m with its child from 200 to 300 m,
    // subgrid 2 from 300 to 700 m, overlapping subgrid 0.
    const Dravik_Chunk_Grid &grid =
        FreshGrid(Dravik_NoiseModelId_Orvat, {500, 500}, {100, 100}, {11, 11},
                  {Subgrid(1, {2, 2}, {9, 9}), Subgrid(2, {3, 3}, {5, 5}), Subgrid(1, {4, 4}, {9, 9})});
    struct Row {
        const char *What;
        KV_Point<double> Press;
        bool Found;
        int32_t NestLevel, InsertAt;
    };
    const Row rows[] = {
        {"the primary grid's south-west corner is inside", {0, 0}, true, 1, 3},
        {"its east side is outside", {1000, 500}, false, 0, 0},
        {"its north side is outside", {500, 1000}, false, 0, 0},
        {"in subgrid 0 and its child: a grandchild after the child", {250, 250}, true, 3, 2},
        {"in subgrids 0 and 2: the later one", {400, 400}, true, 2, 3},
        {"on subgrid 0's east side: only subgrid 2 holds it", {500, 500}, true, 2, 3},
        {"on subgrid 0's south-west corner: directly after it", {100, 100}, true, 2, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        const Dravik_NewSubgridPlace place = Dravik_FindNewSubgridPlace(grid, row.Press);
        EXPECT_EQ(place.Found, row.Found);
        if (!row.Found)
            continue;
        EXPECT_EQ(place.NestLevel, row.NestLevel);
        EXPECT_EQ(place.InsertAt, row.InsertAt);
    }
}

// ---- drawing ----

TEST(GridDrawing, AFilledPrimaryAreaAndSubgridOutlinesOnlyWithOrvat) {
    struct Row {
        const char *What;
        uint32_t Models;
        std::vector<Dravik_Subgrid> Subgrids;
        size_t Outlines;
        int32_t Handles;
    };
    const Row rows[] = {
        {"Tessam alone",
         Dravik_NoiseModelId_Tessam,
         {Subgrid(1, {1, 1}, {3, 3}), Subgrid(2, {1, 1}, {3, 3})},
         0,
         1},
        {"Orvat", Dravik_NoiseModelId_Orvat, {Subgrid(1, {1, 1}, {3, 3}), Subgrid(2, {1, 1}, {3, 3})}, 2, 3},
        {"Orvat without subgrids", Dravik_NoiseModelId_Orvat, {}, 0, 1},
        {"a level skipped: that subgrid is left out",
         Dravik_NoiseModelId_Orvat,
         {Subgrid(1, {1, 1}, {3, 3}), Subgrid(3, {1, 1}, {3, 3}), Subgrid(1, {2, 2}, {3, 3})},
         2,
         3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        AssertActionScope fatal(KV_BadAssertAction_FatalError);
        Dravik_Chunk_Grid &grid = FreshGrid(row.Models, {0, 0}, {100, 100}, {11, 11});
        grid.SetSubgrids(LoadedSubgrids(row.Subgrids));
        Dravik_Chunk_PlotOptions *options = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
        options->SetGrid_GridArea_FillColor(KVR_Color(10, 20, 30));
        options->SetGrid_GridArea_FillOpacity(49.9);
        options->SetGrid_Subgrid_BorderColor(KVR_Color(200, 0, 0));
        DrawContextOnRecordingCanvas drawing;
        Dravik_SelectionManager manager;
        manager.BeginUpdate();
        drawing.Context.PlotPriority = Dravik_PlotPriority_SingleInstance;
        drawing.Context.SelectionManager = &manager;
        for (int32_t stage = 0; stage < KVPIC_NumDrawStages; ++stage) {
            drawing.Context.DrawStage = KVPIC_DrawStageType(stage);
            grid.Draw(drawing.Context);
        }
        ASSERT_EQ(drawing.Canvas.Fills.size(), 1u);
        EXPECT_EQ(drawing.Canvas.Fills[0].Brush, KVPIC_Brush(KVR_Color(10, 20, 30), 49));
        EXPECT_EQ(drawing.Canvas.Lines.size(), row.Outlines);
        for (const MapRecordingCanvas::Line &line : drawing.Canvas.Lines)
            EXPECT_EQ(line.Color, KVR_Color(200, 0, 0));
        EXPECT_EQ(manager.GetNumObjects(), row.Handles);
        // The handles are found again under their keys: the primary grid and subgrid 0.
        manager.AccessObject<Dravik_PrimaryGridEdgeSelectableObject>("PrimaryGrid");
        if (row.Handles > 1)
            manager.AccessObject<Dravik_SubgridEdgeSelectableObject>("Subgrid~0");
        EXPECT_EQ(manager.GetNumObjects(), row.Handles);
        manager.EndUpdate();
    }
}

TEST(GridDrawing, PrintedOrNotEditedTheGridOffersNoHandles) {
    Dravik_Chunk_Grid &grid =
        FreshGrid(Dravik_NoiseModelId_Orvat, {0, 0}, {100, 100}, {11, 11}, {Subgrid(1, {1, 1}, {3, 3})});
    DrawContextOnRecordingCanvas drawing;
    for (int32_t stage = 0; stage < KVPIC_NumDrawStages; ++stage) {
        drawing.Context.DrawStage = KVPIC_DrawStageType(stage);
        grid.Draw(drawing.Context);
    }
    EXPECT_EQ(drawing.Canvas.Fills.size(), 1u);
    EXPECT_EQ(drawing.Canvas.Lines.size(), 1u);
    const Dravik_BBox home = Dravik_GetGridDefaultHomeView();
    EXPECT_DOUBLE_EQ(home.x, -500);
    EXPECT_DOUBLE_EQ(home.width, 1000);
}

// ---- through the running map pane ----

std::vector<int> Actions;
void RecordActions() {
    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
        if (!before)
            Actions.push_back(action);
    });
}

// What the map said of the grid's segments, as the grid view hears it: the index, or -1 - index for
// a selection to edit. It outlives the window that holds its listener.
std::vector<int32_t> SelectedSegments;
class SegmentListener : public KVF_Glyph {
public:
    SegmentListener() { SelectedSegments.clear(); }
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        if (auto *s = dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_SegmentSelectedInMap *>(&m))
            SelectedSegments.push_back(s->Edit ? -1 - s->Index : s->Index);
    }
};

// A press at the plane point, a move past the drag threshold and a release at the end, with a
// redraw and a pause after it.
std::vector<std::function<void()>> Drag(std::function<KV_Point<double>()> from,
                                        std::function<KV_Point<double>()> to, bool escape = false) {
    auto down = std::make_shared<POINT>();
    std::vector<std::function<void()>> steps = {[down, from] {
                                                    *down = ScreenOfPlane(from());
                                                    W32SI_MovePointer(down->x, down->y);
                                                    W32SI_PressButton(VK_LBUTTON, TRUE);
                                                },
                                                [down] { W32SI_MovePointer(down->x + 6, down->y + 6); },
                                                [to] {
                                                    const POINT end = ScreenOfPlane(to());
                                                    W32SI_MovePointer(end.x, end.y);
                                                }};
    if (escape)
        steps.push_back([] { W32SI_TypeKey(VK_ESCAPE); });
    steps.push_back([] { W32SI_PressButton(VK_LBUTTON, FALSE); });
    steps.push_back(Do([] { W32SI_AdvanceVirtualClock(2000); }));
    return steps;
}

TEST(GridOnTheMap, EdgeDragsAreOneUndoStepAndTheDraggedSubgridIsSelected) {
    RUN_IN_A_FRESH_PROCESS();
    // Primary from -1500 to 1500 m at 300 m; subgrid 0 from -900 to 300 m (origin 3, 9 points).
    Dravik_Chunk_Grid &grid =
        FreshGrid(Dravik_NoiseModelId_Orvat, {0, 0}, {300, 300}, {11, 11}, {Subgrid(1, {3, 3}, {9, 9})});
    const KV_UID id = grid.GetInstanceId();
    RecordActions();
    MapPaneProgram program;
    std::vector<std::vector<Parameters>> after;
    std::vector<KV_Point<int32_t>> primaryPoints;
    std::vector<int32_t> undoSteps;
    std::vector<std::vector<int>> actions;
    auto mark = std::make_shared<size_t>();
    const auto begin = Do([mark] {
        Dravik_Subsystem_Undo_SetEnabled(false);
        Dravik_Subsystem_Undo_SetEnabled(true);
        *mark = Actions.size();
    });
    const auto read = Do([&, mark] {
        Dravik_Chunk_Grid *g = Dravik_GetGrid(*Dravik_GetCurrentCase());
        after.push_back(ParametersOf(g->GetSubgrids()));
        primaryPoints.push_back(g->GetNumPoints());
        undoSteps.push_back(Dravik_Subsystem_Undo_GetNumUndoSteps());
        actions.emplace_back(Actions.begin() + *mark, Actions.end());
    });
    std::vector<std::function<void()>> steps = {program.Enlarge(),
                                                Do([&] { GoTo(Dravik_GetGridChunkTypeId(), id); })};
    const auto append = [&steps](const std::vector<std::function<void()>> &more) {
        steps.insert(steps.end(), more.begin(), more.end());
    };
    // The subgrid's east edge to 940 m: 6.13 intervals from -900 m, 13 points.
    steps.push_back(begin);
    append(Drag([] { return KV_Point<double>(300, -300); }, [] { return KV_Point<double>(940, -300); }));
    steps.push_back(read);
    // The primary grid's east edge 350 m east: one more pair of points.
    steps.push_back(begin);
    append(Drag([] { return KV_Point<double>(1500, 900); }, [] { return KV_Point<double>(1850, 900); }));
    steps.push_back(read);
    // An Escape puts the subgrid back.
    steps.push_back(begin);
    append(
        Drag([] { return KV_Point<double>(-900, -300); }, [] { return KV_Point<double>(-300, -300); }, true));
    steps.push_back(read);
    steps.push_back([] { dravik_dialog_test::Screenshot("dravik-map-grid-handles.png"); });
    RunProgramHere(
        [&] {
            KVF_Glyph *client = program.Make();
            program.Recorder->Add(new SegmentListener, KVF_Rectangle(0, 0, 0, 0));
            return client;
        },
        steps);
    ASSERT_EQ(after.size(), 3u);
    ASSERT_EQ(after[0].size(), 1u);
    EXPECT_EQ(after[0][0].Origin.x, 3);
    EXPECT_EQ(after[0][0].Points.x, 13);
    EXPECT_EQ(after[0][0].Points.y, 9);
    EXPECT_EQ(primaryPoints[0].x, 11);
    EXPECT_EQ(primaryPoints[1].x, 13);
    EXPECT_EQ(primaryPoints[1].y, 11);
    EXPECT_EQ(after[1][0].Points.x, 13) << "the subgrid kept its ground";
    EXPECT_EQ(after[2][0].Points.x, 13) << "the cancelled drag changed nothing";
    EXPECT_EQ(after[2][0].Origin.x, 3);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(undoSteps[i], 1);
        ASSERT_GE(actions[i].size(), 2u);
        for (size_t a = 0; a + 1 < actions[i].size(); ++a)
            EXPECT_EQ(actions[i][a], Dravik_UserAction_ChangeDataWhileDragging);
        EXPECT_EQ(actions[i].back(), Dravik_UserAction_ChangeData);
    }
    ASSERT_FALSE(SelectedSegments.empty());
    EXPECT_EQ(SelectedSegments.back(), 0) << "the grid view keeps the dragged subgrid selected";
}

TEST(GridOnTheMap, TheAddToolDragsOutSubgridsInsideTheInnermostGridOnly) {
    RUN_IN_A_FRESH_PROCESS();
    // Primary from -1500 to 1500 m at 300 m; subgrid 0 from -900 to 300 m.
    Dravik_Chunk_Grid &grid =
        FreshGrid(Dravik_NoiseModelId_Orvat, {0, 0}, {300, 300}, {11, 11}, {Subgrid(1, {3, 3}, {9, 9})});
    const KV_UID id = grid.GetInstanceId();
    MapPaneProgram program;
    std::vector<std::vector<Parameters>> after;
    std::vector<std::vector<int32_t>> levels;
    size_t heardPoints = 0;
    const auto read = Do([&] {
        const KV_Array<Dravik_Subgrid> &list = Dravik_GetGrid(*Dravik_GetCurrentCase())->GetSubgrids();
        after.push_back(ParametersOf(list));
        std::vector<int32_t> l;
        for (int32_t i = 0; i < list.GetLength(); ++i)
            l.push_back(list[i].GetNestLevel());
        levels.push_back(l);
    });
    std::vector<std::function<void()>> steps = {program.Enlarge(), Do([&] {
                                                    KVPICxKVF_PictureGlyph::SetMouseTool(
                                                        Dravik_SelectAndAddMouseTools_GetTheAddTool());
                                                    GoTo(Dravik_GetGridChunkTypeId(), id);
                                                })};
    const auto append = [&steps](const std::vector<std::function<void()>> &more) {
        steps.insert(steps.end(), more.begin(), more.end());
    };
    // Inside the primary grid only: a level-1 subgrid at the end, from 600 to 1200 m east and
    // -1200 to -300 m north.
    append(Drag([] { return KV_Point<double>(610, -1190); }, [] { return KV_Point<double>(1190, -310); }));
    steps.push_back(read);
    // Inside subgrid 0: its child, inserted right after it, at 150 m spacing.
    append(Drag([] { return KV_Point<double>(-590, -590); }, [] { return KV_Point<double>(-10, -10); }));
    steps.push_back(read);
    // Outside the primary grid: only told to the views.
    steps.push_back(Do([] {
        const POINT p = ScreenOfPlane(KV_Point<double>(1650, 0));
        W32SI_Click(p.x, p.y, VK_LBUTTON);
    }));
    steps.push_back(read);
    steps.push_back(Do([&] { heardPoints = program.Listener->Points.size(); }));
    steps.push_back([] { dravik_dialog_test::Screenshot("dravik-map-grid-added-subgrids.png"); });
    RunProgramHere(
        [&] {
            KVF_Glyph *client = program.Make();
            program.Recorder->Add(new SegmentListener, KVF_Rectangle(0, 0, 0, 0));
            return client;
        },
        steps);
    ASSERT_EQ(after.size(), 3u);
    ASSERT_EQ(after[0].size(), 2u);
    EXPECT_EQ(levels[0], (std::vector<int32_t>{1, 1}));
    // 600 m is 7 intervals from -1500 m: origin 8; 2 intervals wide, 5 points; 3 intervals high.
    EXPECT_EQ(after[0][1].Origin.x, 8);
    EXPECT_EQ(after[0][1].Origin.y, 2);
    EXPECT_EQ(after[0][1].Points.x, 5);
    EXPECT_EQ(after[0][1].Points.y, 7);
    ASSERT_EQ(after[1].size(), 3u);
    EXPECT_EQ(levels[1], (std::vector<int32_t>{1, 2, 1}));
    // In subgrid 0 (from -900 m at 150 m): -600 m is its point 3; 600 m wide, 4 intervals, 9 points.
    EXPECT_EQ(after[1][1].Origin.x, 3);
    EXPECT_EQ(after[1][1].Origin.y, 3);
    EXPECT_EQ(after[1][1].Points.x, 9);
    EXPECT_EQ(after[1][1].Points.y, 9);
    EXPECT_EQ(after[2].size(), 3u) << "a press outside the primary grid adds nothing";
    EXPECT_EQ(heardPoints, 1u);
    EXPECT_EQ(SelectedSegments, (std::vector<int32_t>{1, 1})) << "the new rows are selected";
}

} // namespace
