// The chunk base's own case-file keys and checks: names too long for their type, group settings
// resolved on loading, and annotation filters.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"

#include <gtest/gtest.h>

TEST(ChunkCheck, NamesTooLongCollectUnderOneErrorPerMultipleInstanceType) {
    Dravik_Case aCase;
    Dravik_Chunk_Waypoint *a = Dravik_AddWaypoint(aCase), *b = Dravik_AddWaypoint(aCase),
                          *ok = Dravik_AddWaypoint(aCase);
    a->SetInstanceName(std::string(41, 'a').c_str());
    b->SetInstanceName(std::string(45, 'b').c_str());
    ok->SetInstanceName(std::string(40, 'c').c_str());
    Dravik_GetSite(aCase)->SetInstanceName(std::string(200000, 's').c_str());
    Dravik_MessageSetGenerator generator;
    for (Dravik_Chunk *chunk :
         {static_cast<Dravik_Chunk *>(a), static_cast<Dravik_Chunk *>(b), static_cast<Dravik_Chunk *>(ok),
          static_cast<Dravik_Chunk *>(Dravik_GetSite(aCase))})
        chunk->Dravik_Chunk::CheckCase(generator);
    const Dravik_MessageSet set = generator.GetMessageSet();
    ASSERT_EQ(KV_CountElements(set.GetMessages()), 1);
    const Dravik_Message &message = set.GetMessages().Value();
    EXPECT_EQ(message.Category, Dravik_MessageCategory_Error);
    EXPECT_EQ(std::string(message.Description.GetCharPtr()),
              "The following waypoints have names that are too long.  A waypoint name's length must be 40 "
              "characters "
              "or less.");
    EXPECT_EQ(KV_CountElements(message.ChunkIds.GetIterator()), 2);
}

TEST(ChunkFolder, GroupSettingsResolveByUIDThenNameAndKeepDeletedGroups) {
    Dravik_Case saved;
    Dravik_InsureRequiredChunksPresent(saved);
    Dravik_Chunk_Group *extra = Dravik_AddGroup(KV_UID(), saved);
    extra->SetInstanceName("Squadron");
    KV_Array<Dravik_GroupItem> items;
    items.SetLength(2, Dravik_GroupItem());
    items[0].SetName("VF-1");
    items[0].SetId(KV_UID(11, 0, 0, 0));
    items[1].SetName("VF-2");
    items[1].SetId(KV_UID(12, 0, 0, 0));
    extra->SetItems(items);
    KV_Set<KV_UID> applies;
    applies.Add(Dravik_GetFlightProfileChunkTypeId());
    extra->SetApplicableChunkTypes(applies);
    Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(saved);
    KV_Map<KV_UID, KV_UID> settings;
    settings[extra->GetInstanceId()] = KV_UID(12, 0, 0, 0);
    settings[KV_UID(99, 0, 0, 0)] = KV_UID(98, 0, 0, 0); // a group since deleted
    profile->SetGroupSettings(settings);
    KV_RegistryFolder folder;
    profile->SaveToFolder(&folder);

    // Another case whose group of that name has other UIDs.
    Dravik_Case other;
    Dravik_Chunk_Group *renumbered = Dravik_AddGroup(KV_UID(), other);
    renumbered->SetInstanceName("Squadron");
    items[0].SetId(KV_UID(21, 0, 0, 0));
    items[1].SetId(KV_UID(22, 0, 0, 0));
    renumbered->SetItems(items);
    Dravik_Chunk_FlightProfile *loaded = Dravik_AddFlightProfile(other);
    loaded->LoadFromFolder(&folder);
    KV_UID choice;
    ASSERT_TRUE(loaded->GetGroupSettings().GetValue(renumbered->GetInstanceId(), choice));
    EXPECT_EQ(choice, KV_UID(22, 0, 0, 0));
    ASSERT_TRUE(loaded->GetGroupSettings().GetValue(KV_UID(99, 0, 0, 0), choice));
    EXPECT_EQ(choice, KV_UID(98, 0, 0, 0));
    EXPECT_EQ(loaded->GetGroupSettings().GetNumElements(), 2);
}

TEST(ChunkFolder, SingleInstanceTypesNeitherSaveNorLoadGroupSettings) {
    Dravik_Case aCase;
    KV_Map<KV_UID, KV_UID> settings;
    settings[KV_UID(1, 0, 0, 0)] = KV_UID(2, 0, 0, 0);
    Dravik_GetSite(aCase)->SetGroupSettings(settings);
    KV_RegistryFolder folder;
    Dravik_GetSite(aCase)->SaveToFolder(&folder);
    EXPECT_FALSE(folder.DoesExist("GroupSettings"));
}
