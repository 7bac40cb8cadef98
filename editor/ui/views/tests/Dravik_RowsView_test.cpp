// A page that states its rows follows its chunk: a change of the page's chunk alone (a drag on the
// map) shows the changed fields in the same controls, without building the page again, and leaves
// a field the user has typed into but not committed as typed; a change of the chunk's group
// settings builds the page again. Checked on the runway page through the editor's panes on the
// headless display.
#include "DravikPageTestSupport.h"

#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_SubsystemManager.h"

#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

KV_UID RunwayId;
// A group of runways with two items; the runway starts on the first.
KV_UID GroupId, FirstItem, SecondItem;

void AddRunwayGroup(Dravik_Case &aCase) {
    GroupId = KV_UID::GenerateUnique();
    auto *group = static_cast<Dravik_Chunk_Group *>(aCase.AddChunk(Dravik_GetGroupChunkTypeId(), GroupId));
    group->SetInstanceName("Surface");
    KV_Set<KV_UID> types;
    types.Add(Dravik_GetRunwayChunkTypeId());
    group->SetApplicableChunkTypes(types);
    KV_Array<Dravik_GroupItem> items(2);
    FirstItem = KV_UID::GenerateUnique();
    SecondItem = KV_UID::GenerateUnique();
    items[0].SetName("Paved");
    items[0].SetId(FirstItem);
    items[1].SetName("Grass");
    items[1].SetId(SecondItem);
    group->SetItems(items);
}

Dravik_Chunk_Runway *TheRunway() {
    return Dravik_GetRunway(RunwayId, *Dravik_GetCurrentCase());
}

// The change, made as a drag on the map makes its changes: the page is not saved first.
void WhileDragging(const std::function<void(Dravik_Case &)> &change) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeDataWhileDragging);
    change(*Dravik_GetCurrentCase());
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeDataWhileDragging);
}

struct Case {
    const char *Name;
    std::function<void(Dravik_Case &)> Change;
    // "same page" or "built again", then what the width and notes fields show.
    const char *Expected;
};

std::string ChangeOnThePage(const Case &c) {
    static KVF_Glyph *before = nullptr;
    static std::function<void(Dravik_Case &)> change;
    change = c.Change;
    const auto notes = [] { return Find<KVF_TextEditGlyph>("N&otes"); };
    const auto width = [] { return Find<KVF_TextEditGlyph>("&Width"); };
    RunEditor(
        [](Dravik_Case &aCase) {
            Dravik_Chunk_Runway *r = Dravik_AddRunway(aCase);
            r->SetInstanceName("09");
            r->SetWidth(150);
            r->SetNotes("first");
            RunwayId = r->GetInstanceId();
            AddRunwayGroup(aCase);
            KV_Map<KV_UID, KV_UID> settings;
            settings.AddNew(GroupId, FirstItem);
            r->SetGroupSettings(settings);
        },
        Dravik_ViewId(),
        {[] {
             Dravik_GoToView(Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), RunwayId));
             KeepGoing();
         },
         Idle(),
         [notes] {
             before = RowControl("&Name");
             // Typed into, not yet left: the edit is in progress.
             notes()->SetText("typed");
             KeepGoing();
         },
         [] {
             WhileDragging(change);
             KeepGoing();
         },
         Idle(),
         [notes, width] {
             Note(RowControl("&Name") == before ? "same page" : "built again");
             Note(Str(width()->GetText()) + " " + Str(notes()->GetText()));
             KeepGoing();
         }});
}

} // namespace

TEST(RowsView, AChangeOfTheChunkAloneShowsInPlaceAndOthersBuildThePageAgain) {
    RUN_IN_A_FRESH_PROCESS();
    const Case cases[] = {
        {"width (200 m shown in feet)", [](Dravik_Case &) { TheRunway()->SetWidth(200); },
         "same page;656.168 typed;"},
        {"group settings",
         [](Dravik_Case &) {
             KV_Map<KV_UID, KV_UID> settings;
             settings.AddNew(GroupId, SecondItem);
             TheRunway()->SetGroupSettings(settings);
         },
         "built again;492.126 first;"},
    };
    for (const Case &c : cases)
        EXPECT_EXIT(ChangeOnThePage(c), ::testing::ExitedWithCode(0), c.Expected) << c.Name;
}
