// The group tool on the runway view, run from its Tools menu entry with every runway selected and
// answered through its assignment dialog: the categories are the group's items in item order;
// Assign changes only this group's entry in each runway's group settings (another group's entry
// stays); Unassign writes the item each runway read before, the first item for a runway that had
// none; a run ended with OK is one undo step.
#include "DravikPageTestSupport.h"

#include "Dravik_ChunkList.h"
#include "Dravik_ChunkTools.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_Subsystem_Undo.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_MenuElement.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// Builds a case with two runways and two groups, drives the group tool through its real dialog,
// and compares a text trace of the runways' settings with the expected one. The ids sit in one
// shared static, so the case setup, the steps and the formatter agree on them without passing them
// around. They must be filled before the editor run starts, because the setup and the view id read
// them. Steps run in list order, and each state they note becomes one piece of the trace.
struct Ids {
    KV_UID Shown, Surface, Other, Paved, Grass, X;
};

Ids &TheIds() {
    static Ids ids;
    return ids;
}

// Both groups are made applicable to runways, so the tool offers an entry for each and the test
// has to pick one. Item order matters: the first item is what a runway without an entry gets from
// Unassign, here Paved.
void AddGroup(Dravik_Case &c, const KV_UID &id, const char *name,
              std::vector<std::pair<KV_UID, const char *>> items) {
    Dravik_Chunk_Group *group = Dravik_AddGroup(id, c);
    group->SetInstanceName(name);
    KV_Set<KV_UID> types;
    types.Add(Dravik_GetRunwayChunkTypeId());
    group->SetApplicableChunkTypes(types);
    KV_Array<Dravik_GroupItem> array(int32_t(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        array[int32_t(i)].SetId(items[i].first);
        array[int32_t(i)].SetName(items[i].second);
    }
    group->SetItems(array);
}

// "Surface" (Paved, Grass) and "Other" (X); R1 is in X of Other, R2 in no group.
void CaseWithGroups(Dravik_Case &c) {
    Ids &ids = TheIds();
    AddGroup(c, ids.Surface, "Surface", {{ids.Paved, "Paved"}, {ids.Grass, "Grass"}});
    AddGroup(c, ids.Other, "Other", {{ids.X, "X"}});
    Dravik_Chunk_Runway *r1 = Dravik_AddRunway(ids.Shown, c);
    r1->SetInstanceName("R1");
    KV_Map<KV_UID, KV_UID> settings;
    settings[ids.Other] = ids.X;
    r1->SetGroupSettings(settings);
    Dravik_AddRunway(c)->SetInstanceName("R2");
}

// "R1 Other=X Surface=Grass, R2 ...": each runway's group settings.
std::string Settings() {
    const Ids &ids = TheIds();
    const auto name = [&ids](const KV_UID &id) {
        return id == ids.Surface ? "Surface"
               : id == ids.Other ? "Other"
               : id == ids.Paved ? "Paved"
               : id == ids.Grass ? "Grass"
               : id == ids.X     ? "X"
                                 : "?";
    };
    std::string text;
    for (const char *runway : {"R1", "R2"}) {
        text += std::string(text.empty() ? "" : ", ") + runway;
        const KV_Map<KV_UID, KV_UID> &settings =
            Dravik_GetRunway(runway, *Dravik_GetCurrentCase())->GetGroupSettings();
        for (const char *group : {"Other", "Surface"}) {
            const KV_UID key = std::string(group) == "Other" ? ids.Other : ids.Surface;
            KV_UID item;
            if (settings.GetValue(key, item))
                text += std::string(" ") + group + "=" + name(item);
        }
    }
    return text;
}

// Null unless the front dialog is the assignment dialog, so steps may use it only while that
// dialog is up. It is looked up afresh on each call.
Dravik_ChunkTools_AssignmentDialogBox *Dialog() {
    return dynamic_cast<Dravik_ChunkTools_AssignmentDialogBox *>(FrontDialog());
}

// The step keeps the bare pointer, so the text must outlive the run, as a string literal does.
Step NoteSettings(const char *what) {
    return [what] {
        Note(std::string(what) + " " + Settings());
        KeepGoing();
    };
}

} // namespace

TEST(GroupTool, ChangesOnlyItsOwnGroupsEntryAndIsOneUndoStep) {
    RUN_IN_A_FRESH_PROCESS();
    TheIds() = {KV_UID::GenerateUnique(), KV_UID::GenerateUnique(), KV_UID::GenerateUnique(),
                KV_UID::GenerateUnique(), KV_UID::GenerateUnique(), KV_UID::GenerateUnique()};
    Steps steps = {[] {
                       Dravik_Subsystem_ListPane_GetListPaneGlyph()->GetChunkList()->MultiselectAll();
                       // RespondToSelection returns only once the dialog is closed, so the steps
                       // below work the dialog in the meantime and "closed:" is noted after OK.
                       RunLater([] {
                           KVF_GroupMenuElement group;
                           Dravik_ChunkTools_SetGroup_UpdateChunkToolsMenu(&group);
                           // Matches the start of the text, since the entry's text goes on after
                           // the group's name.
                           for (KVF_MenuElement *e = group.GetFirstChild(); e; e = e->GetNextSibling())
                               if (auto *entry = dynamic_cast<KVF_StandardTextMenuElement *>(e);
                                   Str(entry->GetText()).rfind("Surface", 0) == 0)
                                   entry->RespondToSelection(0);
                           Note("closed: " + Settings());
                       });
                   },
                   [] {
                       std::string categories;
                       for (const std::string &t : ListTexts(Dialog()->GetCategoryList()))
                           categories += t + "|";
                       Note(Str(Dialog()->GetTitle()) + " " + categories);
                       // Grass is the second item, so an Assign result can't be confused with the
                       // first-item fallback, Paved.
                       ClickListElement(Dialog()->GetCategoryList(),
                                        FindListElement(Dialog()->GetCategoryList(), "Grass"));
                       KeepGoing();
                   },
                   [] { dravik_dialog_test::ClickOn(Dialog()->GetAssignButton()); },
                   NoteSettings("assigned"),
                   [] { dravik_dialog_test::ClickOn(Dialog()->GetUnassignButton()); },
                   NoteSettings("unassigned"),
                   [] { dravik_dialog_test::ClickOn(Dialog()->GetAssignButton()); },
                   [] { dravik_dialog_test::ClickDialogButton("  &OK  "); },
                   Idle(),
                   [] {
                       // A single undo must take back Assign, Unassign and Assign together,
                       // leaving R1 with Other=X and R2 with nothing.
                       Dravik_Subsystem_Undo_Undo();
                       Note("undo " + Settings());
                       KeepGoing();
                   }};
    // The expected text is a regular expression, hence the escaped bars. The run must also exit
    // with code 0.
    EXPECT_EXIT(
        RunEditor(CaseWithGroups, Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), TheIds().Shown), steps),
        ::testing::ExitedWithCode(0),
        "Surface Assignment Tool Paved\\|Grass\\|;"
        "assigned R1 Other=X Surface=Grass, R2 Surface=Grass;"
        "unassigned R1 Other=X Surface=Paved, R2 Surface=Paved;"
        "closed: R1 Other=X Surface=Grass, R2 Surface=Grass;"
        "undo R1 Other=X, R2;");
}
