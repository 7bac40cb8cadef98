// The home-view tool on the runway view, run from its Tools menu entry with every runway selected:
// after the confirmation each selected runway holds the shown runway's manual home view, whether
// it had one before or not, and the run is one undo step (the change reaches the checksums); the warning
// shown when the shown runway has no manual home view changes nothing, and Cancel changes nothing.
#include "DravikPageTestSupport.h"

#include "Dravik_ChunkList.h"
#include "Dravik_ChunkTools.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_Subsystem_Undo.h"

#include "KVCG_Line.h"
#include "KVF_MenuElement.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

KV_UID &Shown() {
    static KV_UID id;
    return id;
}

KVCG_Polygon Area(double size) {
    return KVCG_Polygon(KVCG_BBox(-90, 40, size / 10000, size / 10000));
}

// R1 (shown) has the home view of size 1000, R2 one of size 5, R3 none (sizes in ten-thousandths
// of a degree).
void CaseWithRunways(Dravik_Case &c) {
    Dravik_Chunk_Runway *r1 = Dravik_AddRunway(Shown(), c);
    r1->SetInstanceName("R1");
    r1->SetManualHomeView(Area(1000));
    Dravik_Chunk_Runway *r2 = Dravik_AddRunway(c);
    r2->SetInstanceName("R2");
    r2->SetManualHomeView(Area(5));
    Dravik_AddRunway(c)->SetInstanceName("R3");
}

// "R1 1000 R2 5 R3 -": each runway's manual home view by its size.
std::string Views() {
    std::string text;
    for (const char *name : {"R1", "R2", "R3"}) {
        const Dravik_Chunk *r = Dravik_GetRunway(name, *Dravik_GetCurrentCase());
        text += std::string(text.empty() ? "" : " ") + name + " " +
                (!r                                     ? "missing"
                 : !r->IsManualHomeViewSet()            ? "-"
                 : r->GetManualHomeView() == Area(1000) ? "1000"
                 : r->GetManualHomeView() == Area(5)    ? "5"
                                                        : "other");
    }
    return text;
}

// Runs the tool and answers its box with the key; notes the box's title and what followed.
Steps RunTool(UINT answer) {
    return {
        [] {
            Dravik_Subsystem_ListPane_GetListPaneGlyph()->GetChunkList()->MultiselectAll();
            RunLater([] {
                KVF_GroupMenuElement group;
                Dravik_ChunkTools_SetHomeView_UpdateChunkToolsMenu(&group);
                try {
                    dynamic_cast<KVF_StandardTextMenuElement *>(group.GetFirstChild())->RespondToSelection(0);
                } catch (const KV_CancelCurrentOperationException &) {
                    Note("cancelled");
                }
            });
        },
        [answer] {
            KVF_DialogBox *d = FrontDialog();
            Note(d ? Str(d->GetTitle()) : "no box");
            TypeKeyAndGoOn(answer);
        },
        Idle(),
        [] {
            Note(Views());
            KeepGoing();
        }};
}

} // namespace

TEST(HomeViewTool, SelectedChunksTakeTheShownChunksHomeViewInOneUndoStep) {
    RUN_IN_A_FRESH_PROCESS();
    Shown() = KV_UID::GenerateUnique();
    Steps steps = RunTool(VK_ESCAPE);
    steps = Then(steps, RunTool(VK_RETURN));
    steps = Then(steps, {[] {
                     Dravik_Subsystem_Undo_Undo();
                     Note("undo " + Views());
                     Dravik_Subsystem_Undo_Redo();
                     Note("redo " + Views());
                     // Without a manual home view of its own, the shown runway's warning changes nothing.
                     Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
                     Dravik_Chunk_Runway *shown = Dravik_GetRunway(Shown(), *Dravik_GetCurrentCase());
                     shown->NoteUpdate();
                     shown->ResetManualHomeView();
                     Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
                     KeepGoing();
                 }});
    steps = Then(steps, RunTool(VK_RETURN));
    EXPECT_EXIT(RunEditor(CaseWithRunways, Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), Shown()), steps),
                ::testing::ExitedWithCode(0),
                "Home View Tool;cancelled;R1 1000 R2 5 R3 -;"
                "Home View Tool;R1 1000 R2 1000 R3 1000;"
                "undo R1 1000 R2 5 R3 -;redo R1 1000 R2 1000 R3 1000;"
                "Home View Tool;R1 - R2 1000 R3 1000;");
}
