// The grid page through the editor's main window on the headless display: the primary grid's
// inputs, the subgrid table shown only with Orvat, its indented nesting levels and spacing column,
// adding children and top-level subgrids, deleting a subgrid with its descendants, and the table's
// selection following the map and back.

#include "GridProgramSupport.h"

#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_DrawGrid.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_UserInterfaceMessages.h"
#include "Dravik_View_Grid.h"

#include "KVF_ActionQueue.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::Screenshot;

struct Level {
    int32_t Nest;
    KV_Point<int32_t> Origin{1, 1}, Points{3, 3};
};

Dravik_Chunk_Grid *Grid() {
    return Dravik_GetGrid(*Dravik_GetCurrentCase());
}

Dravik_ControlGridGlyph_Subgrids *Table() {
    std::vector<Dravik_ControlGridGlyph_Subgrids *> tables = InWorkspace<Dravik_ControlGridGlyph_Subgrids>();
    return tables.empty() ? nullptr : tables[0];
}

// The grid page over a primary grid of 11 by 11 points 304.8 m apart with the subgrids, lengths in
// metres; levels below 1 are stored as a case file may hold them.
std::function<Dravik_ViewId()> ShowGrid(uint32_t models, std::vector<Level> levels) {
    return [models, levels] {
        Dravik_Case &current = *Dravik_GetCurrentCase();
        Dravik_SetPaneVisibilities(true, true, true);
        Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(models));
        Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(current);
        KVPU_PhysicalUnitsCategory metres(metrics->GetUnits_ShortDistance(),
                                          KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
        metres.SetDefaultUnits("m");
        metrics->SetUnits_ShortDistance(metres);
        Dravik_Chunk_Grid *grid = Grid();
        grid->SetNumPoints(KV_Point<int32_t>(11, 11));
        KV_Array<Dravik_Subgrid> list(int32_t(levels.size()));
        for (size_t i = 0; i < levels.size(); ++i) {
            list[int32_t(i)].SetNestLevelAsStored(levels[i].Nest);
            list[int32_t(i)].SetOriginInParent(levels[i].Origin);
            list[int32_t(i)].SetNumPoints(levels[i].Points);
        }
        grid->SetSubgrids(list);
        return Dravik_ViewId(Dravik_GetGridChunkTypeId(), grid->GetInstanceId());
    };
}

// The table's rows as "level|spacing" and the stored levels; "no table" without one.
std::string Rows() {
    Dravik_ControlGridGlyph_Subgrids *t = Table();
    if (!t)
        return "no table";
    std::string out = "[";
    for (int32_t i = 0; i < t->GetNumItemsInControlGrid(); ++i)
        out += (i ? "," : "") +
               S(t->GetLabelFieldText(i, Dravik_ControlGridGlyph_Subgrids::Field_NestingLevel)) + "|" +
               S(t->GetLabelFieldText(i, Dravik_ControlGridGlyph_Subgrids::Field_Spacing));
    out += "] stored";
    const KV_Array<Dravik_Subgrid> &list = Grid()->GetSubgrids();
    for (int32_t i = 0; i < list.GetLength(); ++i)
        out += " " + std::to_string(list[i].GetNestLevel());
    return out + " sel " + std::to_string(t->GetSelectedItemIndex());
}

std::string Stored() {
    const Dravik_Chunk_Grid *g = Grid();
    std::string out = std::to_string(g->GetNumPoints().x) + "x" + std::to_string(g->GetNumPoints().y) + " [";
    const KV_Array<Dravik_Subgrid> &list = g->GetSubgrids();
    for (int32_t i = 0; i < list.GetLength(); ++i)
        out += (i ? " " : "") + std::to_string(list[i].GetNestLevel()) + ":" +
               std::to_string(list[i].GetOriginInParent().x) + "," + std::to_string(list[i].GetNumPoints().x);
    return out + "]";
}

int32_t &MapDeleteIndex() {
    static int32_t index = 0;
    return index;
}
void DispatchMapDelete() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(Grid()->GetInstanceId(),
                                                                              MapDeleteIndex());
}

void ClickAdd(bool shift) {
    KVF_Glyph *add = Table()->GetAddControlGlyph();
    add->MakeVisible();
    if (shift)
        W32SI_PressKey(VK_SHIFT, TRUE);
    ClickOn(add);
    if (shift)
        W32SI_PressKey(VK_SHIFT, FALSE);
}

void ClickRow(int32_t row) {
    KVF_Glyph *cell = Table()->GetInput(row, Dravik_ControlGridGlyph_Subgrids::Field_OriginX);
    cell->MakeVisible();
    ClickOn(cell);
}

// Without Orvat the page has no table, and saving it leaves the stored subgrids; the primary grid's
// inputs save what is typed.
TEST(GridPage, WithoutOrvatThereIsNoSubgridTableAndTheSubgridsStay) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditorProgram(ShowGrid(Dravik_NoiseModelId_Tessam, {{1, {2, 2}, {5, 5}}, {2}}),
                                 {NoteThat(Rows), [] { ClickOn(InWorkspace<KVF_IntegerInputGlyph>().at(0)); },
                                  [] {
                                      W32SI_TypeKey(VK_HOME);
                                      W32SI_PressKey(VK_SHIFT, TRUE);
                                      W32SI_TypeKey(VK_END);
                                      W32SI_PressKey(VK_SHIFT, FALSE);
                                      W32SI_TypeText("21");
                                      W32SI_TypeKey(VK_TAB);
                                      KeepGoing();
                                  },
                                  Do([] { Dravik_NoteUserAction_Before(Dravik_UserAction_Command); }),
                                  Do([] { Dravik_NoteUserAction_After(Dravik_UserAction_Command); }),
                                  NoteThat(Stored)}),
                ::testing::ExitedWithCode(0), Literally("no table;21x11 [1:2,5 2:1,3];"));
}

// Each primary input loads and saves its own part of the grid's points; a change to the grid alone
// reloads the page in place, leaving the user's other edits, unless the page has the subgrid
// table, which is built again.
TEST(GridPage, EachPrimaryInputKeepsItsOwnPartAndFollowsTheGrid) {
    RUN_IN_A_FRESH_PROCESS();
    auto setUp = [](uint32_t models) {
        return [models] {
            Dravik_ViewId id = ShowGrid(models, {{1}})();
            Grid()->SetCenterLocation(KV_Point<double>(304.8, 609.6));
            Grid()->SetSpacing(KV_Point<double>(30, 60));
            Grid()->SetNumPoints(KV_Point<int32_t>(11, 13));
            return id;
        };
    };
    auto primary = [] {
        const Dravik_Chunk_Grid *g = Grid();
        char text[96];
        std::snprintf(text, sizeof text, "%g,%g %g,%g %dx%d", g->GetCenterLocation().x,
                      g->GetCenterLocation().y, g->GetSpacing().x, g->GetSpacing().y, g->GetNumPoints().x,
                      g->GetNumPoints().y);
        return std::string(text);
    };
    auto page = [] {
        return dynamic_cast<Dravik_View_Grid *>(
            Dravik_Subsystem_TextPane_GetTextPaneGlyph()->GetCurrentView());
    };
    EXPECT_EXIT(RunEditorProgram(setUp(Dravik_NoiseModelId_Tessam), {Do([=] {
                                     InWorkspace<KVF_IntegerInputGlyph>().at(1)->SetValue(17);
                                     Grid()->SetCenterLocation(KV_Point<double>(304.8, 914.4));
                                     Note(page()->RefreshInPlace() ? "in place" : "rebuilt");
                                     page()->PublicSaveControls();
                                     Note(primary());
                                 })}),
                ::testing::ExitedWithCode(0), Literally("in place;304.8,914.4 30,60 11x17;"));
    EXPECT_EXIT(RunEditorProgram(setUp(Dravik_NoiseModelId_Orvat), {Do([=] {
                                     Grid()->SetNumPoints(KV_Point<int32_t>(11, 15));
                                     Note(page()->RefreshInPlace() ? "in place" : "rebuilt");
                                 })}),
                ::testing::ExitedWithCode(0), Literally("rebuilt;"));
}

// The nesting column indents each level by two blanks a level and the spacing column halves the
// primary spacing with each level, in whole metres as the case's units show them; the spacing
// follows a saved primary spacing.
TEST(GridPage, TheTableShowsNestingByIndentationAndEachLevelsSpacing) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditorProgram(ShowGrid(Dravik_NoiseModelId_Orvat, {{1}, {2}, {3}, {2}, {1}}),
                                 {[] { Screenshot("dravik-grid-view.png"); }, NoteThat(Rows), Do([] {
                                      Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
                                      Grid()->SetSpacing(KV_Point<double>(100, 200));
                                      Dravik_NoteUserAction_After(Dravik_UserAction_Command);
                                  }),
                                  NoteThat(Rows)}),
                ::testing::ExitedWithCode(0),
                Literally("[1|152 x 152,  2|76 x 76,    3|38 x 38,  2|76 x 76,1|152 x "
                          "152] stored 1 2 3 2 1 sel 0;"
                          "[1|50 x 100,  2|25 x 50,    3|12 x 25,  2|25 x 50,1|50 x 100] stored 1 2 3 2 1 "
                          "sel 0;"));
}

// However wide the page makes the table, each column's header sits over its fields.
TEST(GridPage, TheHeadersSitOverTheirFields) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditorProgram(ShowGrid(Dravik_NoiseModelId_Orvat, {{1}, {2}}),
                                 {[] { Screenshot("dravik-grid-view-subgrid-headers.png"); },
                                  NoteThat([] { return HeaderOffsetsOverFirstRow(Table()); })}),
                ::testing::ExitedWithCode(0), Literally("over over over over over over -;"));
}

// Add with an empty table makes a level-1 subgrid; with a level-2 row selected a level-3 child right
// after it; with Shift a level-1 subgrid at the end. Each addition is stored at once and selected.
TEST(GridPage, AddMakesAChildOfTheSelectedSubgridOrWithShiftOfThePrimaryGrid) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditorProgram(ShowGrid(Dravik_NoiseModelId_Orvat, {}), {[] { ClickAdd(false); }, NoteThat(Rows)}),
        ::testing::ExitedWithCode(0), Literally("[1|152 x 152] stored 1 sel 0;"));
    EXPECT_EXIT(RunEditorProgram(ShowGrid(Dravik_NoiseModelId_Orvat, {{1}, {2}, {2}, {1}}),
                                 {[] { ClickRow(1); }, [] { ClickAdd(false); }, NoteThat(Rows),
                                  [] { ClickAdd(true); }, NoteThat(Rows)}),
                ::testing::ExitedWithCode(0),
                Literally("[1|152 x 152,  2|76 x 76,    3|38 x 38,  2|76 x 76,1|152 x 152] "
                          "stored 1 2 3 2 1 sel 2;"
                          "[1|152 x 152,  2|76 x 76,    3|38 x 38,  2|76 x 76,1|152 x "
                          "152,1|152 x 152] stored 1 2 3 2 1 1 sel 5;"));
}

// A delete asks first; No keeps every row, Yes removes the subgrid with its descendants and keeps
// the next subgrid of its level.
TEST(GridPage, DeleteTakesTheDescendantsAfterTheConfirmation) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditorProgram(ShowGrid(Dravik_NoiseModelId_Orvat, {{1}, {2}, {3}, {2}, {1, {4, 4}, {5, 5}}}),
                         {[] { ClickRow(0); }, [] { CtrlKey(VK_DELETE); }, NoteThat(DialogTitleAndText),
                          [] { ClickDialogButton("&No"); }, NoteThat(Stored), [] { CtrlKey(VK_DELETE); },
                          [] { ClickDialogButton("&Yes"); }, NoteThat(Stored)}),
        ::testing::ExitedWithCode(0),
        Literally("dialog Delete?: Delete this subgrid? Any child subgrids it may have will also be deleted.;"
                  "11x11 [1:1,3 2:1,3 3:1,3 2:1,3 1:4,5];11x11 [1:4,5];"));
}

// The map's selection of a subgrid selects its row; a row selected in the table selects that
// subgrid's handle on the map; the map's delete request for the selected subgrid deletes it with
// its descendants after the confirmation, and one for another row is ignored.
TEST(GridPage, TheSelectedRowAndTheMapsSelectedSubgridFollowEachOther) {
    RUN_IN_A_FRESH_PROCESS();
    const auto key = [] { return "key [" + S(Dravik_GetSelectionManager().GetSelectedKey()) + "]"; };
    // The map's request comes from the message loop, as a press of Ctrl+Delete on the map sends it.
    const auto mapDeletes = [](int32_t index) {
        return [index] {
            MapDeleteIndex() = index;
            KVF_ActionQueue::QueueOnetimeAction(KV_Functor<void>(&DispatchMapDelete));
            KeepGoing();
        };
    };
    EXPECT_EXIT(
        RunEditorProgram(ShowGrid(Dravik_NoiseModelId_Orvat, {{1}, {2}, {1}}),
                         {Do([] {
                              Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(
                                  Grid()->GetInstanceId(), 2, false);
                          }),
                          NoteThat([] { return "sel " + std::to_string(Table()->GetSelectedItemIndex()); }),
                          [] { ClickRow(0); }, Do([] { W32SI_AdvanceVirtualClock(500); }), NoteThat(key),
                          mapDeletes(1), NoteThat(Stored), mapDeletes(0), [] { ClickDialogButton("&Yes"); },
                          NoteThat(Stored)}),
        ::testing::ExitedWithCode(0),
        Literally("sel 2;key [Subgrid~0];11x11 [1:1,3 2:1,3 1:1,3];11x11 [1:1,3];"));
}

// A nest level below 1 from a damaged case file shows and goes back as it came.
TEST(GridPage, ALevelBelowOneFromACaseFileIsSavedBackUnchanged) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditorProgram(ShowGrid(Dravik_NoiseModelId_Orvat, {{0}, {1}}),
                                 {Do([] { KV_SetBadAssertAction(KV_BadAssertAction_FatalError); }),
                                  Do([] { Dravik_NoteUserAction_Before(Dravik_UserAction_Command); }),
                                  Do([] { Dravik_NoteUserAction_After(Dravik_UserAction_Command); }),
                                  NoteThat(Stored)}),
                ::testing::ExitedWithCode(0), Literally("11x11 [0:1,3 1:1,3];"));
}

} // namespace

// The primary grid's spacing and number of points refuse, at the field, the values the case check
// refuses of a stored grid: a spacing of -5 and a fractional count of points, whether typed key by
// key or pasted (both leave the text in the field), with the input's own reason.
TEST(GridPage, ASpacingOrCountTheCheckRefusesIsRefusedAtTheField) {
    RUN_IN_A_FRESH_PROCESS();
    const auto refusal = [](KVF_TextEditGlyph *field, const char *text) {
        field->SetSelection(0, field->GetText().GetLength());
        field->SetSelectionText(text, false);
        try {
            field->Validate();
        } catch (const KVF_ValidationFailureException &failure) {
            return Str(failure.GetName());
        }
        return std::string("taken");
    };
    EXPECT_EXIT(
        RunEditorProgram(ShowGrid(Dravik_NoiseModelId_Tessam, {{1}}), {Do([=] {
                             const std::vector<KVPUxKVF_ValueWithUnitsInputGlyph *> lengths =
                                 InWorkspace<KVPUxKVF_ValueWithUnitsInputGlyph>();
                             const std::vector<KVF_IntegerInputGlyph *> counts =
                                 InWorkspace<KVF_IntegerInputGlyph>();
                             // The centre's two lengths come first, then the spacing's.
                             KVF_TextEditGlyph *spacingX = lengths.at(2)->GetNumberInput();
                             KVF_TextEditGlyph *spacingY = lengths.at(3)->GetNumberInput();
                             Note(refusal(spacingX, "-5"));
                             Note(refusal(spacingY, "-5"));
                             Note(refusal(spacingX, "30"));
                             Note(refusal(counts.at(0), "2.5"));
                             Note(refusal(counts.at(1), "2.5"));
                             Note(refusal(counts.at(0), "2"));
                             Note(refusal(counts.at(0), "3"));
                         })}),
        ::testing::ExitedWithCode(0),
        Literally("Number out of range;Number out of range;taken;Cannot recognize number;Cannot recognize "
                  "number;Integer out of range;taken;"));
}
