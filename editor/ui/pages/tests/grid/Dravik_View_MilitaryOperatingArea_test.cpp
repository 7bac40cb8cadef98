// The operating area page through the editor's main window on the headless display: where Add puts
// a new boundary point (in the case's plane coordinates), the
// map's add tool inserting exactly the clicked point, the "Area" label in the case's area units,
// rows moved before a commit reordering the boundary, and stored values beyond the limits kept.

#include "MapPointGridTestSupport.h"

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_View_MilitaryOperatingArea.h"

#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::Screenshot;

KV_UID &AreaId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_MilitaryOperatingArea *Area() {
    return Dravik_GetMilitaryOperatingArea(AreaId(), *Dravik_GetCurrentCase());
}

Dravik_ControlGridGlyph_MilitaryOperatingArea *Grid() {
    return InWorkspace<Dravik_ControlGridGlyph_MilitaryOperatingArea>().at(0);
}

Dravik_View_MilitaryOperatingArea *Page() {
    return static_cast<Dravik_View_MilitaryOperatingArea *>(Grid()->GetOwnerView());
}

std::vector<KV_Point<double>> StoredPoints() {
    std::vector<KV_Point<double>> out;
    const KV_Array<KV_Point<double>> &points = Area()->GetPoints();
    for (int32_t i = 0; i < points.GetLength(); ++i)
        out.push_back(points[i]);
    return out;
}

std::string StoredText() {
    std::string out;
    for (const KV_Point<double> &p : StoredPoints())
        out += Exact(p);
    return out.empty() ? "()" : out;
}

// An area of the points, shown alone in the text pane.
Dravik_ViewId ShowArea(const std::vector<KV_Point<double>> &points) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_SetPaneVisibilities(true, true, false);
    Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(current);
    area->SetInstanceName("MOA 1");
    KV_Array<KV_Point<double>> stored(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        stored[static_cast<int32_t>(i)] = points[i];
    area->SetPoints(stored);
    AreaId() = area->GetInstanceId();
    return Dravik_ViewId(Dravik_GetMilitaryOperatingAreaChunkTypeId(), AreaId());
}

// The editor with the area's page built (at the first idle pass after the setup), then the steps.
[[noreturn]] void RunOnArea(std::function<Dravik_ViewId()> setup, Steps steps) {
    steps.insert(steps.begin(), Do([] {}));
    RunEditorProgram(std::move(setup), std::move(steps));
}

void ClickAdd() {
    KVF_Glyph *add = Grid()->GetAddControlGlyph();
    add->MakeVisible();
    ClickOn(add);
}

// Four corners of a quadrilateral near the default reference point.
const std::vector<KV_Point<double>> Four = {
    {-90.00, 40.00}, {-89.95, 40.01}, {-89.93, 40.06}, {-90.02, 40.05}};

} // namespace

// An empty area gets the case's default location first, then a point 0.0125 further east.
TEST(OperatingAreaPage, FirstTwoPointsGoToTheDefaultLocationAndEast) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunOnArea([] { return ShowArea({}); },
                  {[] { ClickAdd(); }, [] { ClickAdd(); }, NoteThat([] {
                       const std::vector<KV_Point<double>> p = StoredPoints();
                       const KV_Point<double> home = Dravik_GetDefaultLocation(*Dravik_GetCurrentCase());
                       if (p.size() != 2)
                           return "stored " + StoredText();
                       return std::string(p[0] == home ? "default" : "not default " + Exact(p[0])) +
                              (p[1] == KV_Point<double>(home.x + 0.0125, home.y) ? " east" : " not east") +
                              " sel " + std::to_string(Grid()->GetSelectedItemIndex());
                   })}),
        ::testing::ExitedWithCode(0), Literally("default east sel 1;"));
}

// With the third of four rows selected, Add inserts the midpoint of the old third and fourth
// points as the fourth row and selects it, on the map too; with the last row selected the new
// point extends the last edge by half its length. Both in the case's plane, within a millimetre
// (the midpoint of the degrees lies about a metre off it here). Screen shot of the page after the insertion.
TEST(OperatingAreaPage, AddInsertsAtTheEdgeMidpointOrExtendsTheLastEdge) {
    RUN_IN_A_FRESH_PROCESS();
    auto key = [] {
        const std::string k = S(Dravik_GetSelectionManager().GetSelectedKey());
        const std::string expected = S(AreaId().GetTextRepresentation()) + "~Point~";
        return k.rfind(expected, 0) == 0 ? "key " + k.substr(expected.size()) : "key [" + k + "]";
    };
    EXPECT_EXIT(
        RunOnArea([] { return ShowArea(Four); },
                  {Do([] { Grid()->SetSelectedItem(2); }), [] { ClickAdd(); }, Do([] {}), NoteThat([=] {
                       const std::vector<KV_Point<double>> p = StoredPoints();
                       return std::to_string(p.size()) + " sel " +
                              std::to_string(Grid()->GetSelectedItemIndex()) + " " + key() + " " +
                              PlaneCheck(Four[2], Four[3], 0.5, p.at(3));
                   }),
                   [] { Screenshot("dravik-operating-area-page.png"); },
                   Do([] { Grid()->SetSelectedItem(4); }), [] { ClickAdd(); }, NoteThat([] {
                       const std::vector<KV_Point<double>> p = StoredPoints();
                       return std::to_string(p.size()) + " sel " +
                              std::to_string(Grid()->GetSelectedItemIndex()) + " " +
                              PlaneCheck(p.at(3), p.at(4), 1.5, p.at(5));
                   })}),
        ::testing::ExitedWithCode(0), Literally("5 sel 3 key 3 plane;6 sel 5 plane;"));
}

// The map's add tool inserts after the selected row at exactly the clicked point; a disabled grid
// and a notification another glyph already handled add nothing.
TEST(OperatingAreaPage, PointAddedOnTheMapBecomesTheNextRow) {
    RUN_IN_A_FRESH_PROCESS();
    const KV_Point<double> clicked(-89.987654321, 40.0123456789);
    EXPECT_EXIT(RunOnArea([] { return ShowArea(Four); },
                          {Do([] { Grid()->SetSelectedItem(0); }), Do([=] { ClickWithAddTool(clicked); }),
                           NoteThat([=] {
                               const std::vector<KV_Point<double>> p = StoredPoints();
                               return std::to_string(p.size()) + (p.at(1) == clicked ? " exact" : " moved") +
                                      " sel " + std::to_string(Grid()->GetSelectedItemIndex()) +
                                      (Grid()->IsPointFromMapPending() ? " pending" : "");
                           }),
                           Do([=] {
                               Grid()->SetEnabled(false);
                               ClickWithAddTool(clicked);
                               Grid()->SetEnabled(true);
                               Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap handled(clicked);
                               handled.SetHandled();
                               Grid()->HandleNotification(handled, false);
                           }),
                           NoteThat([] { return std::to_string(StoredPoints().size()); })}),
                ::testing::ExitedWithCode(0), Literally("5 exact sel 1;5;"));
}

// A click on the map whose add is cancelled by a refused input (a floor beyond the limits) leaves
// no point pending: the next Add places its point by the edge rule, not at the click.
TEST(OperatingAreaPage, RefusedMapAddLeavesNoPendingPoint) {
    RUN_IN_A_FRESH_PROCESS();
    const KV_Point<double> clicked(-80, 30);
    EXPECT_EXIT(RunOnArea([] { return ShowArea(Four); },
                          {Do([] {
                               Page()->GetFloorInput()->LoadStoredValue(
                                   Dravik_Altitude(40000, Dravik_AltitudeReference_AGL));
                           }),
                           Do([=] {
                               try {
                                   ClickWithAddTool(clicked);
                                   Note("no exception");
                               } catch (...) {
                                   Note("cancelled");
                               }
                               Note(Grid()->IsPointFromMapPending() ? "pending" : "cleared");
                               Note(std::to_string(StoredPoints().size()));
                           }),
                           [] {
                               Note(FrontDialog() ? "dialog" : "no dialog");
                               if (FrontDialog())
                                   ClickDialogButton("OK");
                               else
                                   KeepGoing();
                           },
                           Do([] {
                               Page()->GetFloorInput()->LoadStoredValue(
                                   Dravik_Altitude(300, Dravik_AltitudeReference_AGL));
                           }),
                           Do([] { Grid()->SetSelectedItem(3); }), [] { ClickAdd(); }, NoteThat([=] {
                               const std::vector<KV_Point<double>> p = StoredPoints();
                               return std::to_string(p.size()) +
                                      (p.back() == clicked ? " at click" : " by rule");
                           })}),
                ::testing::ExitedWithCode(0), ::testing::ContainsRegex("cancelled;cleared;4;.*5 by rule;"));
}

// A square of 1 km in the plane shows its area in the case's area units with their name, and the
// label follows a change of units at the next idle pass.
TEST(OperatingAreaPage, AreaLabelInTheCaseUnits) {
    RUN_IN_A_FRESH_PROCESS();
    auto label = [] { return S(Page()->GetAreaLabel()->GetLabelText()); };
    EXPECT_EXIT(RunOnArea(
                    [] {
                        const KVGIS_CoordinateSystemTransformation back =
                            Dravik_GetPlaneToStoreageTransformation(*Dravik_GetCurrentCase());
                        std::vector<KV_Point<double>> square;
                        for (const KV_Point<double> &corner :
                             {KV_Point<double>(0, 0), {1000, 0}, {1000, 1000}, {0, 1000}})
                            square.push_back(back.Transform(corner));
                        return ShowArea(square);
                    },
                    {Do([] {}), NoteThat(label), Do([] {
                         Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
                         KVPU_PhysicalUnitsCategory units(
                             metrics->GetUnits_Area(),
                             KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
                         units.SetDefaultUnits("sq. km");
                         Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
                         metrics->SetUnits_Area(units);
                         Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
                     }),
                     Do([] {}), NoteThat(label)}),
                ::testing::ExitedWithCode(0), Literally("0.386 sq. miles;1.000 sq. km;"));
}

// Rows moved in the grid reorder the boundary at the next commit.
TEST(OperatingAreaPage, MovedRowsReorderTheBoundary) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunOnArea([] { return ShowArea(Four); },
                          {Do([] { Grid()->SetSelectedItem(0); }), Do([] { Grid()->MoveDown(); }), Do([] {}),
                           Do([] {}), NoteThat([] {
                               const std::vector<KV_Point<double>> p = StoredPoints();
                               return std::string(
                                   p == std::vector<KV_Point<double>>{Four[1], Four[0], Four[2], Four[3]}
                                       ? "reordered"
                                       : "stored " + StoredText());
                           })}),
                ::testing::ExitedWithCode(0), Literally("reordered;"));
}

// A hand-edited floor beyond the input's limits is shown as stored, refused at the next user
// action, and kept in the case.
TEST(OperatingAreaPage, StoredFloorBeyondTheLimitsIsShownAndKept) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunOnArea(
                    [] {
                        const Dravik_ViewId id = ShowArea(Four);
                        Area()->SetFloor(Dravik_Altitude(40000, Dravik_AltitudeReference_MSL));
                        return id;
                    },
                    {NoteThat([] {
                         const Dravik_Altitude shown = Page()->GetFloorInput()->GetValue();
                         return std::to_string(static_cast<int>(shown.GetMagnitude())) + " " +
                                S(Dravik_AltitudeReferenceToName(shown.GetReference()));
                     }),
                     [] { ClickAdd(); },
                     [] {
                         Note(FrontDialog() ? "refused" : "accepted");
                         Note(std::to_string(StoredPoints().size()) + " " +
                              std::to_string(static_cast<int>(Area()->GetFloor().GetMagnitude())));
                         if (FrontDialog())
                             ClickDialogButton("OK");
                         else
                             KeepGoing();
                     }}),
                ::testing::ExitedWithCode(0), Literally("40000 MSL;refused;4 40000;"));
}

// A floor above the ceiling is refused at the ceiling's field, the two compared above ground (the
// floor typed above sea level too), and the stored floor and ceiling are kept; a floor below the
// ceiling is taken.
TEST(OperatingAreaPage, AFloorAboveTheCeilingIsRefusedAtTheField) {
    RUN_IN_A_FRESH_PROCESS();
    const auto typed = [](double floor, Dravik_AltitudeReferenceType floorReference, double ceiling) {
        return Do([=] {
            Page()->GetFloorInput()->LoadStoredValue(Dravik_Altitude(floor, floorReference));
            Page()->GetCeilingInput()->LoadStoredValue(
                Dravik_Altitude(ceiling, Dravik_AltitudeReference_AGL));
        });
    };
    const std::function<void()> add = [] { ClickAdd(); };
    const std::function<void()> noteOutcome = [] {
        Note(FrontDialog() ? "refused" : "accepted");
        Note(std::to_string(static_cast<int>(Area()->GetFloor().GetMagnitude())) + "-" +
             std::to_string(static_cast<int>(Area()->GetCeiling().GetMagnitude())));
        if (FrontDialog())
            ClickDialogButton("OK");
        else
            KeepGoing();
    };
    EXPECT_EXIT(RunOnArea(
                    [] {
                        const Dravik_ViewId id = ShowArea(Four);
                        Dravik_GetSite(*Dravik_GetCurrentCase())->SetReferencePointElevation(0);
                        Area()->SetFloor(Dravik_Altitude(100, Dravik_AltitudeReference_AGL));
                        Area()->SetCeiling(Dravik_Altitude(2000, Dravik_AltitudeReference_AGL));
                        return id;
                    },
                    {typed(3000, Dravik_AltitudeReference_AGL, 1000), add, noteOutcome,
                     typed(1000, Dravik_AltitudeReference_MSL, 900), add, noteOutcome,
                     typed(500, Dravik_AltitudeReference_AGL, 1000), add, noteOutcome}),
                ::testing::ExitedWithCode(0),
                Literally("refused;100-2000;refused;100-2000;accepted;500-1000;"));
}

// A floor below the ground is refused at its field and the stored floor kept; a floor on the ground
// is taken, as the case check holds a stored one.
TEST(OperatingAreaPage, AFloorBelowTheGroundIsRefusedAtTheField) {
    RUN_IN_A_FRESH_PROCESS();
    const auto typed = [](double floor) {
        return Do([=] {
            Page()->GetFloorInput()->LoadStoredValue(Dravik_Altitude(floor, Dravik_AltitudeReference_AGL));
        });
    };
    const std::function<void()> add = [] { ClickAdd(); };
    const std::function<void()> noteOutcome = [] {
        Note(FrontDialog() ? "refused" : "accepted");
        Note(std::to_string(static_cast<int>(Area()->GetFloor().GetMagnitude())));
        if (FrontDialog())
            ClickDialogButton("OK");
        else
            KeepGoing();
    };
    EXPECT_EXIT(RunOnArea(
                    [] {
                        const Dravik_ViewId id = ShowArea(Four);
                        Area()->SetFloor(Dravik_Altitude(100, Dravik_AltitudeReference_AGL));
                        Area()->SetCeiling(Dravik_Altitude(2000, Dravik_AltitudeReference_AGL));
                        return id;
                    },
                    {typed(-10), add, noteOutcome, typed(0), add, noteOutcome}),
                ::testing::ExitedWithCode(0), Literally("refused;100;accepted;0;"));
}
