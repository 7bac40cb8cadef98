// The scenario and the two standard groups that every case holds.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_RequiredChunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Copies the characters into a std::string, so that gtest compares contents instead of pointers
// and prints readable text on a mismatch. The copy ends at the first zero byte.
std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}

// One expected item. The id is held as a pointer to its getter and called when the check runs, so
// building the table does not itself ask for item ids.
struct ItemRow {
    const KV_UID &(*Id)();
    const char *Name;
    const char *Notes;
};

// One expected group with its items. AppliesTo returns by value, unlike Id, which lets the table
// fill it with captureless lambdas around the type ids below.
struct GroupRow {
    const KV_UID &(*Id)();
    const char *Name, *PluralName, *LongName, *Notes;
    KV_UID (*AppliesTo)();
    std::vector<ItemRow> Items;
};

// The id is written out in full, not taken from a getter, so the test fails if the type a group
// applies to gets another id. The static is built on the first call, and the returned reference
// stays good from then on.
const KV_UID &FlightProfileType() {
    static const KV_UID id(KV_String("0012-f2f0-0000-cdec-04e9-50fc-9d8d-a83b"));
    return id;
}
const KV_UID &NavAidType() {
    static const KV_UID id(KV_String("0012-0e58-0000-cdac-046a-eda3-b158-2067"));
    return id;
}

// The order of the items counts: the test compares them by index with what the group returns. The
// texts are compared whole, including double blanks and line breaks, so a change of wording in a
// standard group has to be repeated here.
const std::vector<GroupRow> &StandardGroups() {
    static const std::vector<GroupRow> groups = {
        {Dravik_GetGroupId_AircraftCategory,
         "A/C Category",
         "A/C Categories",
         "Aircraft Category  (Based, Transient, etc.)",
         "Important: This is a standard Dravik group.  You should not delete this group\n"
         "or remove any of the pre-defined choices (Based, Transient, or Civilian).\n"
         "However, if you wish, you can add additional choices.",
         [] { return FlightProfileType(); },
         {{Dravik_GetGroupItemId_AircraftCategory_Based, "Based",
           "Operations by military aircraft permanently based at this airfield"},
          {Dravik_GetGroupItemId_AircraftCategory_Transient, "Transient",
           "Operations by military aircraft temporarily stationed at this airfield"},
          {Dravik_GetGroupItemId_AircraftCategory_Civilian, "Civilian",
           "Operations by non-military aircraft that are privately owned and operated"}}},
        {Dravik_GetGroupId_NavAidType,
         "NavAid Type",
         "NavAid Types",
         "NavAid Type  (TACAN, VOR, DME, etc.)",
         "Important: This is a standard Dravik group.  You should not delete this group\n"
         "or remove any of the pre-defined navaid types (VOR, VORTAC, etc.).  However,\n"
         "if you wish, you can add additional navaid types.",
         [] { return NavAidType(); },
         {{Dravik_GetGroupItemId_NavAidType_UNKNOWN, "UNKNOWN", "Unknown NavAid type"},
          {Dravik_GetGroupItemId_NavAidType_VOR, "VOR", ""},
          {Dravik_GetGroupItemId_NavAidType_VORTAC, "VORTAC", ""},
          {Dravik_GetGroupItemId_NavAidType_TACAN, "TACAN", ""},
          {Dravik_GetGroupItemId_NavAidType_VOR_DME, "VOR-DME", ""},
          {Dravik_GetGroupItemId_NavAidType_NDB, "NDB", ""},
          {Dravik_GetGroupItemId_NavAidType_NDB_DME, "NDB-DME", ""},
          {Dravik_GetGroupItemId_NavAidType_DME, "DME", ""}}},
    };
    return groups;
}
} // namespace

// Starts from a case with nothing in it, makes the one call, then compares names, texts, ids and
// items with the table above.
TEST(RequiredChunks, AnEmptyCaseGetsTheBaselineScenarioAndTheStandardGroups) {
    Dravik_Case aCase;
    Dravik_InsureRequiredChunksPresent(aCase);
    EXPECT_EQ(ChunkNames(aCase, Dravik_GetScenarioChunkTypeId()), std::vector<std::string>{"Baseline"});
    EXPECT_EQ(Text(Dravik_GetScenario("Baseline", aCase)->GetFileIdName()), "Baseline");
    EXPECT_EQ(ChunkNames(aCase, Dravik_GetGroupChunkTypeId()),
              (std::vector<std::string>{"A/C Category", "NavAid Type"}));
    for (const GroupRow &row : StandardGroups()) {
        // Adds the group's name to the failures reported inside this pass of the loop, which
        // otherwise would not tell which row failed.
        SCOPED_TRACE(row.Name);
        const Dravik_Chunk_Group *group = Dravik_GetGroup(row.Id(), aCase);
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(Dravik_IsRequiredChunk(row.Id()));
        EXPECT_EQ(Text(group->GetInstanceName()), row.Name);
        EXPECT_EQ(Text(group->GetPluralName()), row.PluralName);
        EXPECT_EQ(Text(group->GetLongName()), row.LongName);
        EXPECT_EQ(Text(group->GetNotes()), row.Notes);
        // A count of one together with Contains proves that the group applies to exactly this type
        // and no further one.
        EXPECT_EQ(group->GetApplicableChunkTypes().GetNumElements(), 1);
        EXPECT_TRUE(group->GetApplicableChunkTypes().Contains(row.AppliesTo()));
        // An ASSERT, since the loop below indexes the group's items by the table's size and would
        // run past the end of a shorter list.
        ASSERT_EQ(group->GetItems().GetLength(), static_cast<int32_t>(row.Items.size()));
        for (size_t i = 0; i < row.Items.size(); ++i) {
            EXPECT_EQ(group->GetItems()[i].GetId(), row.Items[i].Id());
            EXPECT_EQ(Text(group->GetItems()[i].GetName()), row.Items[i].Name);
            EXPECT_EQ(Text(group->GetItems()[i].GetNotes()), row.Items[i].Notes);
        }
    }
    // The scenario is created when none is there, yet it is not a required chunk itself: another
    // scenario can stand in its place, as the next test shows with "Night only".
    EXPECT_FALSE(Dravik_IsRequiredChunk(Dravik_GetScenario("Baseline", aCase)->GetInstanceId()));
}

// Calls the function twice on one case: first with a scenario of another name present, then after
// one group has been edited and the other deleted.
TEST(RequiredChunks, PresentChunksAreLeftAsTheyAreAndDeletedGroupsComeBack) {
    Dravik_Case aCase;
    Dravik_AddScenario(aCase)->SetInstanceName("Night only");
    Dravik_InsureRequiredChunksPresent(aCase);
    EXPECT_EQ(ChunkNames(aCase, Dravik_GetScenarioChunkTypeId()), std::vector<std::string>{"Night only"});

    Dravik_Chunk_Group *category = Dravik_GetGroup(Dravik_GetGroupId_AircraftCategory(), aCase);
    // The edited group is still recognised by its id. Neither the new name nor the emptied item
    // list makes the second call add another "A/C Category" or put the old contents back.
    category->SetInstanceName("Category");
    category->SetItems(KV_Array<Dravik_GroupItem>());
    aCase.DeleteChunk(Dravik_GetGroupId_NavAidType());
    Dravik_InsureRequiredChunksPresent(aCase);
    EXPECT_EQ(ChunkNames(aCase, Dravik_GetGroupChunkTypeId()),
              (std::vector<std::string>{"Category", "NavAid Type"}));
    EXPECT_EQ(category->GetItems().GetLength(), 0);
    // The deleted group returns complete, with its eight standard items, whereas the emptied one
    // above stays at none.
    EXPECT_EQ(Dravik_GetGroup(Dravik_GetGroupId_NavAidType(), aCase)->GetItems().GetLength(), 8);
}

// Checks lookups that hit, then lookups that miss in a group with items, then the same in a group
// without any.
TEST(Group, ItemLookupsFallBackToTheFirstItem) {
    Dravik_Case aCase;
    Dravik_InsureRequiredChunksPresent(aCase);
    const Dravik_Chunk_Group *category = Dravik_GetGroup(Dravik_GetGroupId_AircraftCategory(), aCase);
    EXPECT_EQ(category->GetItemIdFromItemName("Civilian"), Dravik_GetGroupItemId_AircraftCategory_Civilian());
    EXPECT_EQ(category->GetItemIdFromItemName("based"), Dravik_GetGroupItemId_AircraftCategory_Based());
    EXPECT_EQ(Text(category->GetItemNameFromItemId(Dravik_GetGroupItemId_AircraftCategory_Transient())),
              "Transient");
    // No item carries this id, so the answer is the name of the first item, "Based", and the id
    // lookup below gives that item's id.
    EXPECT_EQ(Text(category->GetItemNameFromItemId(KV_UID(1, 1, 1, 1))), "Based");
    EXPECT_EQ(category->InsureItemIdValid(KV_UID(1, 1, 1, 1)),
              Dravik_GetGroupItemId_AircraftCategory_Based());

    // With no items there is no first one to fall back to: the id lookups give the null id and the
    // name lookup an empty string. The null id and the empty name do not count as existing items
    // either.
    Dravik_Chunk_Group *empty = Dravik_AddGroup(KV_UID(), aCase);
    EXPECT_TRUE(empty->InsureItemIdValid(KV_UID(1, 1, 1, 1)).IsNull());
    EXPECT_TRUE(empty->GetItemIdFromItemName("Based").IsNull());
    EXPECT_EQ(Text(empty->GetItemNameFromItemId(KV_UID())), "");
    EXPECT_FALSE(empty->ItemExists(KV_UID()));
    EXPECT_FALSE(empty->ItemExists(KV_String("")));
}

// Changes nothing but one item's notes and reads both checksums before and after.
TEST(Group, ItemNotesFeedTheUndoButNotTheListChecksum) {
    Dravik_Case aCase;
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_Chunk_Group *category = Dravik_GetGroup(Dravik_GetGroupId_AircraftCategory(), aCase);
    // Held as values, not references, so the old checksums are still there to compare with after
    // the edit.
    const KV_UID list = category->GetListChecksum(), undo = category->GetUndoChecksum();
    // The notes are changed in a separate array and handed back through SetItems; the checksums
    // are read again after that.
    KV_Array<Dravik_GroupItem> items(category->GetItems());
    items[0].SetNotes("changed");
    category->SetItems(items);
    EXPECT_EQ(category->GetListChecksum(), list);
    EXPECT_NE(category->GetUndoChecksum(), undo);
}
