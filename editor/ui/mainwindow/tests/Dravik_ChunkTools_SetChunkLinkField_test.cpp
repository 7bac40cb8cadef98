// The link-field tool on the flight track view, run from its Tools menu entries and answered
// through its assignment dialog as a user would. The entry for undefined links takes the tracks
// whose runway or pad is empty or deleted and no other; the categories are the runways and VTOL
// pads mixed and sorted by name; Assign then Unassign gives a track its link back, Cancel gives
// every track its link back, and a run ended with OK is one undo step that redo repeats.
#include "DravikPageTestSupport.h"

#include "Dravik_ChunkTools.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Subsystem_Undo.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_MenuElement.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

KV_UID &FirstTrack() {
    static KV_UID id;
    return id;
}

const Dravik_ChunkType_ChunkLinkFieldInfoType &RunwayOrPad() {
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field =
        Dravik_ChunkType::GetTypeFromId(Dravik_GetFlightTrackChunkTypeId())->GetChunkLinkFields().Value();
    return field;
}

// Runways Charlie and Bravo, the pad Alpha; T1 names a chunk the case does not hold (as a case
// edited by hand may, or one whose runway was deleted: the link is kept as stored, "gone", until a
// choice replaces it, and the tool counts it undefined), T2 nothing, T3 the pad.
void CaseWithTracks(Dravik_Case &c) {
    Dravik_Chunk_Runway *charlie = Dravik_AddRunway(c);
    charlie->SetInstanceName("Charlie");
    Dravik_AddRunway(c)->SetInstanceName("Bravo");
    Dravik_Chunk_VTOLPad *alpha = Dravik_AddVTOLPad(c);
    alpha->SetInstanceName("Alpha");
    Dravik_Chunk_FlightTrack *t1 = Dravik_AddFlightTrack(FirstTrack(), c);
    t1->SetInstanceName("T1");
    t1->SetLinkedFieldChunkId(RunwayOrPad(), KV_UID::GenerateUnique());
    Dravik_AddFlightTrack(c)->SetInstanceName("T2");
    Dravik_Chunk_FlightTrack *t3 = Dravik_AddFlightTrack(c);
    t3->SetInstanceName("T3");
    t3->SetLinkedFieldChunkId(RunwayOrPad(), alpha->GetInstanceId());
}

// "T1 none, T2 none, T3 Alpha": each track's runway or pad.
std::string Links() {
    Dravik_Case &c = *Dravik_GetCurrentCase();
    std::string text;
    for (const char *name : {"T1", "T2", "T3"}) {
        const KV_UID link = Dravik_GetFlightTrack(name, c)->GetLinkedFieldChunkId(RunwayOrPad());
        const Dravik_Chunk *target = c.GetChunkByInstanceId(link);
        text += std::string(text.empty() ? "" : ", ") + name + " " +
                (target          ? Str(target->GetInstanceName())
                 : link.IsNull() ? "none"
                                 : "gone");
    }
    return text;
}

Dravik_ChunkTools_AssignmentDialogBox *Dialog() {
    return dynamic_cast<Dravik_ChunkTools_AssignmentDialogBox *>(FrontDialog());
}

// Runs the entry of the submenu with that text.
Step RunEntry(const std::string &text) {
    return [text] {
        RunLater([text] {
            KVF_GroupMenuElement group;
            Dravik_ChunkTools_SetChunkLinkField_UpdateChunkToolsMenu(&group);
            for (KVF_MenuElement *e = group.GetFirstChild()->GetFirstChild(); e; e = e->GetNextSibling())
                if (auto *entry = dynamic_cast<KVF_StandardTextMenuElement *>(e);
                    entry && Str(entry->GetText()) == text)
                    entry->RespondToSelection(0);
            Note("closed: " + Links());
        });
    };
}

Step NoteDialog() {
    return [] {
        Dravik_ChunkTools_AssignmentDialogBox *d = Dialog();
        if (!d) {
            Note("no dialog");
            KeepGoing();
            return;
        }
        std::string categories;
        for (const std::string &t : ListTexts(d->GetCategoryList()))
            categories += t + "|";
        Note(Str(d->GetTitle()) + ": " + Str(d->GetUnassignedLabel()->GetLabelText()) + " / " + categories);
        KeepGoing();
    };
}

Step ChooseCategory(const char *name) {
    return [name] {
        ClickListElement(Dialog()->GetCategoryList(), FindListElement(Dialog()->GetCategoryList(), name));
        KeepGoing();
    };
}

Step Press(KVF_ButtonGlyph *(Dravik_ChunkTools_AssignmentDialogBox::*button)() const) {
    return [button] { dravik_dialog_test::ClickOn((Dialog()->*button)()); };
}

Step NoteLinks(const char *what) {
    return [what] {
        Note(std::string(what) + " " + Links());
        KeepGoing();
    };
}

} // namespace

TEST(LinkFieldTool, UndefinedLinksAreFoundAndEveryChangeIsTakenBackOrIsOneUndoStep) {
    RUN_IN_A_FRESH_PROCESS();
    FirstTrack() = KV_UID::GenerateUnique();
    const std::string undefined = "Run Tool on Every Flight Track with an Undefined Runway or Pad";
    Steps steps = {RunEntry(undefined), NoteDialog(), ChooseCategory("Charlie"),
                   Press(&Dravik_ChunkTools_AssignmentDialogBox::GetAssignButton), NoteLinks("assigned"),
                   [] { dravik_dialog_test::Screenshot("dravik_link_field_tool.png"); },
                   Press(&Dravik_ChunkTools_AssignmentDialogBox::GetUnassignButton), NoteLinks("unassigned"),
                   ChooseCategory("Bravo"), Press(&Dravik_ChunkTools_AssignmentDialogBox::GetAssignButton),
                   NoteLinks("assigned"), [] { TypeKeyAndGoOn(VK_ESCAPE); },
                   // The question whether to discard the assignments: Yes.
                   [] { TypeKeyAndGoOn(VK_RETURN); }, Idle(),
                   // Again, ended with OK.
                   RunEntry(undefined), ChooseCategory("Alpha"),
                   Press(&Dravik_ChunkTools_AssignmentDialogBox::GetAssignButton),
                   [] { dravik_dialog_test::ClickDialogButton("  &OK  "); }, Idle(),
                   [] {
                       Dravik_Subsystem_Undo_Undo();
                       Note("undo " + Links());
                       Dravik_Subsystem_Undo_Redo();
                       Note("redo " + Links());
                       KeepGoing();
                   }};
    EXPECT_EXIT(
        RunEditor(CaseWithTracks, Dravik_ViewId(Dravik_GetFlightTrackChunkTypeId(), FirstTrack()), steps),
        ::testing::ExitedWithCode(0),
        "Runway or Pad Assignment Tool: Unassigned Flight Tracks  \\(2 of 2 selected\\) / "
        "Alpha\\|Bravo\\|Charlie\\|;"
        "assigned T1 Charlie, T2 Charlie, T3 Alpha;"
        "unassigned T1 gone, T2 none, T3 Alpha;"
        "assigned T1 Bravo, T2 Bravo, T3 Alpha;"
        "closed: T1 gone, T2 none, T3 Alpha;"
        "closed: T1 Alpha, T2 Alpha, T3 Alpha;"
        "undo T1 gone, T2 none, T3 Alpha;"
        "redo T1 Alpha, T2 Alpha, T3 Alpha;");
}
