// The view state: its defaults, its case-file form with the two maps written in key order, the
// refusal of damaged list configurations, which checksums its edits reach, and the go-to-view
// request handed to the user interface and performed as one user action.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SubsystemManager.h"
#include "RecordingCaseUserInterface.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
// Makes UIDs that differ only in their first word, so the same number names the same entry
// throughout the tests.
KV_UID Id(uint32_t n) {
    return KV_UID(0x7a000000 + n, 1, 2, 3);
}

// Freezes the three checksums of a case at the moment of construction; one taken before and one
// after an edit show what it reached.
struct Checksums {
    KV_UID List, Undo, Full;
    explicit Checksums(Dravik_Case &c)
        : List(c.GetListChecksum()), Undo(c.GetUndoChecksum()), Full(c.GetFullChecksum()) {}
};

// Gives the runway type both a sorting by name and a filter that passes nothing, so that both
// halves of the options set have something to store.
Dravik_SortingAndFilteringOptionsSet SortedByName() {
    Dravik_SortingAndFilteringOptionsSet set;
    Dravik_SortingOptions sorting(Dravik_GetRunwayChunkTypeId());
    KV_Array<KV_UID> keys;
    keys.SetLength(1, Dravik_GetSortingAndFilteringKey_Name());
    sorting.SetSortingKeys(keys);
    set.SetSortingOptions(Dravik_GetRunwayChunkTypeId(), sorting);
    set.SetFilteringOptions(Dravik_GetRunwayChunkTypeId(),
                            Dravik_FilteringOptions(Dravik_GetRunwayChunkTypeId(),
                                                    Dravik_FilteringOptions::FilterMethod_PassNone));
    return set;
}

// Entries added in an order other than the UIDs' order, to show that the written order does not
// depend on how the maps were filled.
void FillState(Dravik_Chunk_ViewState &state) {
    state.SetViewId(Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), Id(9)));
    for (uint32_t n : {5u, 1u, 3u}) {
        // The view's ids are derived from the key, so a mix-up would be visible: entry 3 must read
        // back as 103 and 203, and entry 5 must have a string of five letters.
        state.Set_ViewId_For_ItemTypeSelectorSettingId(Id(n), Dravik_ViewId(Id(100 + n), Id(200 + n)));
        state.SetListUserConfiguration(Id(n), KV_String(std::string(n, 'c').c_str()));
    }
    state.SetSortingAndFilteringOptionsSet(SortedByName());
}

// Turns the saved state into one string, so a comparison covers all stored fields and the order
// they were written in.
KV_String Stored(const Dravik_Chunk_ViewState &state) {
    KV_RegistryFolder folder;
    state.SaveToFolder(&folder);
    return folder.WriteToString();
}

// A static inside a function, because the test hook captures nothing and needs a place it can
// reach without a local variable. It outlives a test, so it must be cleared before use.
std::vector<std::pair<bool, Dravik_UserActionType>> &Announced() {
    static std::vector<std::pair<bool, Dravik_UserActionType>> actions;
    return actions;
}
} // namespace

TEST(ViewState, ANewCaseShowsTheSitePageAndUnknownEntriesGiveNullIdsAndAnEmptyFolder) {
    Dravik_Case aCase;
    Dravik_Chunk_ViewState *state = Dravik_GetViewState(aCase);
    ASSERT_NE(state, nullptr);
    // The view state's instance id equals its type id, as the site's does in the view ids used
    // further down.
    EXPECT_EQ(state->GetInstanceId(), Dravik_GetViewStateChunkTypeId());
    EXPECT_TRUE(state->GetViewId() == Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID()));
    const Dravik_ViewId none = state->Get_ViewId_For_ItemTypeSelectorSettingId(Id(1));
    EXPECT_TRUE(none.GetViewTypeId().IsNull());
    EXPECT_TRUE(none.GetInstanceId().IsNull());
    const KV_String text = state->GetListUserConfiguration(Id(1));
    // The configuration of an unknown list is the text of an empty folder, which is not an empty
    // string: a caller can parse it like a stored one.
    EXPECT_GT(text.GetLength(), 0);
    EXPECT_TRUE(text == KV_RegistryFolder().WriteToString());
}

TEST(ViewState, AllFourFieldsRoundTripAndEqualStatesWriteAlikeWhateverTheirFillingOrder) {
    Dravik_Case aCase, other, loaded;
    Dravik_Chunk_ViewState *state = Dravik_GetViewState(aCase);
    FillState(*state);
    // The same entries, added in the reverse order.
    Dravik_Chunk_ViewState *twin = Dravik_GetViewState(other);
    twin->SetViewId(state->GetViewId());
    // The filling order 5, 1, 3 turned round. If the maps were written in the order of insertion,
    // the two stored strings would differ.
    for (uint32_t n : {3u, 1u, 5u}) {
        twin->Set_ViewId_For_ItemTypeSelectorSettingId(Id(n), Dravik_ViewId(Id(100 + n), Id(200 + n)));
        twin->SetListUserConfiguration(Id(n), KV_String(std::string(n, 'c').c_str()));
    }
    twin->SetSortingAndFilteringOptionsSet(SortedByName());
    EXPECT_TRUE(Stored(*state) == Stored(*twin));
    // The checksum must not depend on the filling order either, or equal states would count as
    // different.
    EXPECT_EQ(state->GetFullChecksum(), twin->GetFullChecksum());

    KV_RegistryFolder folder;
    state->SaveToFolder(&folder);
    Dravik_Chunk_ViewState *back = Dravik_GetViewState(loaded);
    back->LoadFromFolder(&folder);
    EXPECT_TRUE(back->GetViewId() == state->GetViewId());
    // Needed beside the line above, because comparing two view ids leaves their checksums out.
    EXPECT_EQ(back->GetViewId().GetChecksum(), state->GetViewId().GetChecksum());
    EXPECT_TRUE(back->Get_ViewId_For_ItemTypeSelectorSettingId(Id(3)) == Dravik_ViewId(Id(103), Id(203)));
    EXPECT_STREQ(back->GetListUserConfiguration(Id(5)).GetCharPtr(), "ccccc");
    const auto &sorting =
        back->GetSortingAndFilteringOptionsSet().GetSortingOptions(Dravik_GetRunwayChunkTypeId());
    // An ASSERT, since the next line reads the first key.
    ASSERT_EQ(sorting.GetSortingKeys().GetLength(), 1);
    EXPECT_EQ(sorting.GetSortingKeys()[0], Dravik_GetSortingAndFilteringKey_Name());
    EXPECT_TRUE(Stored(*back) == Stored(*state));
    EXPECT_EQ(back->GetFullChecksum(), state->GetFullChecksum());
}

TEST(ViewState, AFolderWithoutTheMapsLoadsThemEmptyAndARepeatedUIDKeepsTheLaterString) {
    Dravik_Case aCase;
    Dravik_Chunk_ViewState *state = Dravik_GetViewState(aCase);
    // Fills the maps first, so that finding them empty later proves that the load replaced them
    // and did not merge into them.
    FillState(*state);
    KV_RegistryFolder folder;
    // Writes the stored form by hand: pairs of a UID and a string, one after the other. This is
    // the way to get the same UID in twice, which the setter would not produce.
    KV_BinaryStreamFormatter data = folder.OpenBinaryDataForWriting("ItemListConfiguration");
    data << Id(7);
    data.PutString("first");
    data << Id(7);
    data.PutString("second");
    state->LoadFromFolder(&folder);
    EXPECT_STREQ(state->GetListUserConfiguration(Id(7)).GetCharPtr(), "second");
    // Entry 1 came from the filled state and is not in the folder, so it must be gone, and the
    // selector views and the shown view must be back at their defaults.
    EXPECT_TRUE(state->GetListUserConfiguration(Id(1)) == KV_RegistryFolder().WriteToString());
    EXPECT_TRUE(state->Get_ViewId_For_ItemTypeSelectorSettingId(Id(1)).GetViewTypeId().IsNull());
    EXPECT_TRUE(state->GetViewId() == Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID()));
}

// Puts a whole entry in front of a damaged one and expects the load to throw a named exception
// instead of taking what it could read.
TEST(ViewState, ADamagedListConfigurationIsRefusedWithItsPosition) {
    struct Damage {
        const char *What;
        int32_t Length; // the stored string length
        int32_t Bytes;  // the bytes that follow it
        // The data ends within the second entry's UID, so the length and byte counts are not used.
        bool UIDOnly;
        // Whether the description must mention the position; the row with the negative length does
        // not ask for it.
        bool NamesPosition;
    };
    const Damage cases[] = {
        {"a UID cut short", 0, 0, true, true},
        {"a length beyond the data", 50, 3, false, true},
        {"a negative length", -4, 0, false, false},
    };
    for (const Damage &d : cases) {
        SCOPED_TRACE(d.What);
        KV_RegistryFolder folder;
        KV_BinaryStreamFormatter data = folder.OpenBinaryDataForWriting("ItemListConfiguration");
        data << Id(1);
        data.PutString("whole");
        if (d.UIDOnly) {
            // Two 32-bit words are fewer than a UID takes, so the reader runs out of data in the
            // middle of it.
            data.PutUint32(7);
            data.PutUint32(8);
        } else {
            data << Id(2);
            // The length is written by hand because PutString would write one that fits. With 50
            // announced and 3 bytes present the string reaches past the end, and -4 is no length
            // at all.
            data.PutInt32(d.Length);
            for (int32_t i = 0; i < d.Bytes; ++i)
                data.PutUint8('x');
        }
        Dravik_Case aCase;
        try {
            Dravik_GetViewState(aCase)->LoadFromFolder(&folder);
            // Reached only when the load returned normally, that is, when it took the damaged
            // data.
            ADD_FAILURE() << "accepted";
        } catch (const KV_Exception &e) {
            EXPECT_STREQ(e.GetName().GetCharPtr(), "Error reading binary stream");
            if (d.NamesPosition) {
                EXPECT_NE(std::string(e.GetDescription().GetCharPtr()).find("position"), std::string::npos);
            }
        }
    }
}

// Applies four edits and compares the checksums of the whole case around them: the full one must
// move and the undo one must stay for all four, and the list one moves for the sorting alone.
TEST(ViewState, ViewsReachOnlyTheFullChecksumAndSortingAlsoTheListChecksum) {
    Dravik_Case aCase;
    Dravik_Chunk_ViewState *state = Dravik_GetViewState(aCase);
    struct Edit {
        const char *What;
        void (*Apply)(Dravik_Chunk_ViewState &);
        bool List;
    };
    const Edit edits[] = {
        {"view", [](Dravik_Chunk_ViewState &s) { s.SetViewId(Dravik_ViewId(Id(1), Id(2))); }, false},
        {"selector view",
         [](Dravik_Chunk_ViewState &s) {
             s.Set_ViewId_For_ItemTypeSelectorSettingId(Id(3), Dravik_ViewId(Id(4), Id(5)));
         },
         false},
        {"list layout", [](Dravik_Chunk_ViewState &s) { s.SetListUserConfiguration(Id(3), "x"); }, false},
        {"sorting", [](Dravik_Chunk_ViewState &s) { s.SetSortingAndFilteringOptionsSet(SortedByName()); },
         true},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.What);
        const Checksums before(aCase);
        edit.Apply(*state);
        const Checksums after(aCase);
        EXPECT_EQ(before.Undo, after.Undo);
        EXPECT_NE(before.Full, after.Full);
        // Equality of the two booleans also catches a list checksum that moves for an edit that
        // should leave it alone.
        EXPECT_EQ(before.List != after.List, edit.List);
    }
}

// Asking for a view changes nothing yet: the user interface gets each request in order and does the
// move later, each one a user action of its own.
TEST(ViewState, GoToViewAsksTheUserInterfaceWhichPerformsEachMoveAsOneUserAction) {
    Dravik_Case prepared;
    // Overwrites the shared current case with a new one, so the state starts on the site page
    // whatever earlier tests did.
    Dravik_GetCurrentCase()->Copy(prepared);
    Announced().clear();
    // The hook notes each announcement with a flag, true before the action and false after it.
    Dravik_SetUserActionTestHook(
        [](bool before, Dravik_UserActionType action) { Announced().emplace_back(before, action); });
    const Dravik_ViewId runways(Dravik_GetRunwayChunkTypeId(), KV_UID());
    const Dravik_ViewId site(Dravik_GetSiteChunkTypeId(), Dravik_GetSiteChunkTypeId());
    Dravik_Chunk_ViewState *state = Dravik_GetViewState(*Dravik_GetCurrentCase());
    {
        // Must exist before the first request, as it is what receives and records them. The block
        // ends its life before the hook is removed.
        RecordingCaseUserInterface ui;
        Dravik_GoToView(runways);
        Dravik_GoToView(site);
        // Both requests are in, yet the view is still the default one and no user action has been
        // announced.
        EXPECT_TRUE(state->GetViewId() == Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID()));
        EXPECT_TRUE(Announced().empty());
        ASSERT_EQ(ui.ViewsAskedFor.size(), 2u);
        EXPECT_TRUE(ui.ViewsAskedFor[0] == runways);
        EXPECT_TRUE(ui.ViewsAskedFor[1] == site);
        // The recorder only keeps the requests, so the test plays the interface's part and
        // performs them in the order they came.
        for (const Dravik_ViewId &id : ui.ViewsAskedFor)
            Dravik_PerformGoToView(id);
    }
    Dravik_SetUserActionTestHook(nullptr);
    EXPECT_TRUE(state->GetViewId() == site);
    // Two moves give two pairs of before and after. A single pair would mean that the moves were
    // merged, and two befores in a row that they overlapped.
    const std::vector<std::pair<bool, Dravik_UserActionType>> expected = {
        {true, Dravik_UserAction_GoToView},
        {false, Dravik_UserAction_GoToView},
        {true, Dravik_UserAction_GoToView},
        {false, Dravik_UserAction_GoToView}};
    EXPECT_EQ(Announced(), expected);
}

TEST(ViewId, EqualityIgnoresTheChecksumAndDeletedInstancesAreThoseTheCaseLacks) {
    const Dravik_ViewId none;
    EXPECT_TRUE(none == Dravik_ViewId(KV_UID(), KV_UID()));
    EXPECT_EQ(none.GetChecksum(), Dravik_ViewId(KV_UID(), KV_UID()).GetChecksum());
    // The same two ids in swapped places must give different checksums, so the checksum depends on
    // which id is the type and which the instance.
    EXPECT_NE(Dravik_ViewId(Id(1), Id(2)).GetChecksum(), Dravik_ViewId(Id(2), Id(1)).GetChecksum());

    Dravik_Case aCase;
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    const KV_UID type = Dravik_GetRunwayChunkTypeId(), site = Dravik_GetSiteChunkTypeId();
    const Dravik_ViewId shown(type, runway->GetInstanceId());
    // With a null instance id the view names no particular object, so there is nothing that could
    // have been deleted.
    EXPECT_FALSE(Dravik_ViewId(type, KV_UID()).RefersToDeletedInstance(aCase));
    EXPECT_FALSE(Dravik_ViewId(site, site).RefersToDeletedInstance(aCase));
    EXPECT_FALSE(shown.RefersToDeletedInstance(aCase));
    // The view id itself is not altered; the same object gives the opposite answer now because it
    // looks the instance up in the case at each call.
    aCase.DeleteChunk(runway->GetInstanceId());
    EXPECT_TRUE(shown.RefersToDeletedInstance(aCase));
}

TEST(ViewId, StoredIdsReplaceAPlainValueAndReadBackWithAFreshChecksum) {
    KV_RegistryFolder folder;
    // A plain number already sits under the name, and storing a view id there has to displace it.
    KV_SetInt32(&folder, "View", 4);
    Dravik_SetViewId(&folder, "View", Dravik_ViewId(Id(1), Id(2)));
    const Dravik_ViewId back = Dravik_GetViewId(&folder, "View", Dravik_ViewId());
    EXPECT_TRUE(back == Dravik_ViewId(Id(1), Id(2)));
    EXPECT_EQ(back.GetChecksum(), Dravik_ViewId(Id(1), Id(2)).GetChecksum());

    const Dravik_ViewId fallback(Id(8), Id(9));
    // Nothing is stored under this name, so the fallback comes back complete with its checksum.
    EXPECT_EQ(Dravik_GetViewId(&folder, "Other", fallback).GetChecksum(), fallback.GetChecksum());
    folder.GetFolder("TypeOnly");
    KV_SetUID(folder.GetFolder("TypeOnly"), "ViewTypeId", Id(1));
    const Dravik_ViewId typeOnly = Dravik_GetViewId(&folder, "TypeOnly", fallback);
    // Once the folder exists, the fallback no longer counts: the absent instance id becomes null
    // and not the fallback's Id(9), and the checksum belongs to the pair as read.
    EXPECT_TRUE(typeOnly == Dravik_ViewId(Id(1), KV_UID()));
    EXPECT_EQ(typeOnly.GetChecksum(), Dravik_ViewId(Id(1), KV_UID()).GetChecksum());
}
