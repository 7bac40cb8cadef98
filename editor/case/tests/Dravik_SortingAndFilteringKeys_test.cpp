// Sorting and filtering keys: the stored UIDs and names of the fixed keys, the keys each chunk
// type offers with the case's groups, the chunks' values, and the possible values of a key.

#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_Model.h"
#include "Dravik_SortingAndFilteringKeyValues.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptions.h"

#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

// Copies the text into a std::string, so that assertions compare the characters and print them
// when they fail.
std::string Str(const KV_String &s) {
    return s.GetCharPtr();
}

// Takes the iterator by value and drains it in its own order, without sorting or dropping
// duplicates, so that the tests can check both. An iterator that is invalid from the start gives
// an empty list, which is how "no values" gets compared with Strings{}.
Strings Values(KV_ReadOnlyIterator<KV_String> it) {
    Strings out;
    for (; it.IsValid(); it.Increment())
        out.push_back(Str(it.Value()));
    return out;
}

// Keeps the order in which the keys are offered, because the test that calls this compares the
// whole vector, order included.
std::vector<KV_UID> AvailableKeys(const KV_UID &type, Dravik_Case &aCase) {
    std::vector<KV_UID> keys;
    for (auto it = Dravik_GetAvailableSortingAndFilteringKeys(type, aCase); it.IsValid(); it.Increment())
        keys.push_back(it.Value());
    return keys;
}

// A group of two items (Based, Transient) that applies to flight and static profiles.
Dravik_Chunk_Group *AddCategoryGroup(Dravik_Case &aCase, const char *name = "Category") {
    Dravik_Chunk_Group *group = Dravik_AddGroup(KV_UID(), aCase);
    group->SetInstanceName(name);
    // The order of the items counts: item 0, "Based", is what a chunk without a setting for this
    // group reads, and PutInItem picks an item by this index.
    KV_Array<Dravik_GroupItem> items;
    items.SetLength(2, Dravik_GroupItem());
    items[0].SetName("Based");
    // Each item needs an id of its own, because a chunk's setting refers to its item by id and not
    // by text or index.
    items[0].SetId(KV_UID::GenerateUnique());
    items[1].SetName("Transient");
    items[1].SetId(KV_UID::GenerateUnique());
    group->SetItems(items);
    // This set decides for which types the group's key is offered. Reading the key's value from a
    // chunk does not depend on it: a runway, which is not in the set, still answers "Based" below.
    KV_Set<KV_UID> types;
    types.Add(Dravik_GetFlightProfileChunkTypeId());
    types.Add(Dravik_GetStaticProfileChunkTypeId());
    group->SetApplicableChunkTypes(types);
    return group;
}

// Maps the group's instance id to the id of the chosen item. The index is zero-based and not
// checked here, so with a group from AddCategoryGroup it must be 0 or 1; 1 gives "Transient". The
// map holds this one entry and is handed over as the chunk's group settings, so it is not a way to
// add a second group to the first.
void PutInItem(Dravik_Chunk &chunk, const Dravik_Chunk_Group &group, int32_t item) {
    KV_Map<KV_UID, KV_UID> settings;
    settings.AddOrUpdate(group.GetInstanceId(), group.GetItems()[item].GetId());
    chunk.SetGroupSettings(settings);
}
} // namespace

// Asks each accessor for its key and checks the key's UID text and its name. Stored sorting and
// filtering options hold these UIDs, so an altered UID would no longer equal the one in options
// stored before.
TEST(SortingAndFilteringKeys, FixedKeysKeepTheirStoredUidsAndNames) {
    Dravik_Case &aCase = FreshCurrentCase();
    const struct {
        // A pointer to the accessor, called in the loop below, so that the UID and the name are
        // both asked of the key it returns.
        KV_UID (*Accessor)();
        const char *Uid;
        const char *Name;
    } keys[] = {
        {Dravik_GetSortingAndFilteringKey_UID, "0012-c2ac-0000-cf8d-007d-9ebe-e771-475f", "UID"},
        {Dravik_GetSortingAndFilteringKey_Name, "0012-fac4-0000-ce03-0492-bdc7-4d85-002a",
         "Flight Profile Name"},
        {Dravik_GetSortingAndFilteringKey_LongName, "004d-4d5c-0000-cfae-03dd-00a2-e6e2-6ff2",
         "Flight Profile Long Name"},
        {Dravik_GetSortingAndFilteringKey_NewAircraftName, "0072-0f98-0000-d48c-0407-cf11-4371-19de",
         "New Aircraft Name"},
        {Dravik_GetSortingAndFilteringKey_SubstitutionAircraft, "0072-0f98-0000-d48c-0407-cf11-4371-19dd",
         "Substitution Aircraft"},
        {Dravik_GetSortingAndFilteringKey_RunwayOrPadName, "0012-fac4-0000-ce03-0492-bdc7-4d85-002b",
         "Runway or Pad Name"},
        {Dravik_GetSortingAndFilteringKey_AreaOrRouteName, "0012-c82c-0000-d37a-042a-9970-0375-c3df",
         "Area or Route Name"},
        {Dravik_GetSortingAndFilteringKey_StaticPadName, "0012-2c48-0000-ce04-03fa-83bf-82ad-4b82",
         "Static Pad Name"},
        {Dravik_GetSortingAndFilteringKey_NavAidName, "012c-157c-0000-ce56-04be-19ff-71e8-c19a",
         "Navigational Aid Name"},
        {Dravik_GetSortingAndFilteringKey_TargetName, "0018-f9e0-0000-e35c-04cc-5710-8472-3fb5",
         "Target Name"},
        {Dravik_GetSortingAndFilteringKey_FlightTrackName, "0012-fac4-0000-ce03-0492-bdc7-4d85-002c",
         "Flight Track Name"},
        {Dravik_GetSortingAndFilteringKey_FlightTrackType, "0012-fac4-0000-ce03-0492-bdc7-4d85-002d",
         "Flight Track Type"},
        {Dravik_GetSortingAndFilteringKey_FlightProfileName, "00b2-2e48-0000-da95-0332-a235-60b3-ee8a",
         "Flight Profile Name"},
        {Dravik_GetSortingAndFilteringKey_TrainingProfileType, "0012-fdd0-0000-d37a-0481-e16e-1e9f-beb2",
         "Airspace Profile Type"},
        {Dravik_GetSortingAndFilteringKey_AircraftName, "0012-fac4-0000-ce03-0492-bdc7-4d85-002e",
         "Aircraft Name"},
        {Dravik_GetSortingAndFilteringKey_EngineName, "0012-0f9c-0000-cfa1-0407-ad93-1976-0440",
         "Engine Name"},
        {Dravik_GetSortingAndFilteringKey_NoiseSuppressorName, "0012-0f9c-0000-cfa1-0407-ad93-1976-0441",
         "Noise Suppressor Name"},
        {Dravik_GetSortingAndFilteringKey_MunitionName, "0020-dbd8-0000-e35d-03da-690b-17fb-7799",
         "Munition Name"},
        {Dravik_GetSortingAndFilteringKey_HistoryEventDate, "0012-eed0-0000-cfbc-0491-84b7-a520-6f70",
         "History Event Date"},
        {Dravik_GetSortingAndFilteringKey_HistoryEventType, "0012-eed0-0000-cfbc-0491-84b7-a520-6f71",
         "History Event Type"},
        {Dravik_GetSortingAndFilteringKey_HistoryEventContact, "0012-eed0-0000-cfbc-0491-84b7-a520-6f72",
         "History Event Contact"},
        {Dravik_GetSortingAndFilteringKey_NoiseModelName, "0012-fac4-0000-ce03-0492-bdc7-4d85-0031",
         "Noise Model"},
    };
    // The count is spelled out so that a row lost from the table fails the test instead of quietly
    // narrowing it.
    EXPECT_EQ(std::size(keys), 22u);
    // A key's name can depend on the chunk type it is asked for, so the whole table is read for
    // flight profiles. For that type two different keys, Name and FlightProfileName, both read
    // "Flight Profile Name", so a name alone does not always tell two keys apart.
    const KV_UID profiles = Dravik_GetFlightProfileChunkTypeId();
    for (const auto &key : keys) {
        EXPECT_EQ(Str(key.Accessor().GetTextRepresentation()), key.Uid);
        EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyName(key.Accessor(), profiles, aCase)), key.Name);
    }
    // The Name key takes its first words from the type: "Flight Profile Name" in the table becomes
    // "Runway Name" here.
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyName(Dravik_GetSortingAndFilteringKey_Name(),
                                                       Dravik_GetRunwayChunkTypeId(), aCase)),
              "Runway Name");
    const KV_UID track = Dravik_GetSortingAndFilteringKey_FlightTrackType();
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyPluralName(track, profiles, aCase)), "Flight Track Types");
    // A long name may add an explanation in brackets, set off by two spaces. AircraftName has
    // none, and its long name equals its plain name.
    const struct {
        KV_UID Key;
        const char *LongName;
    } longNames[] = {
        {track, "Flight Track Type  (Arrival, Departure, etc.)"},
        {Dravik_GetSortingAndFilteringKey_TrainingProfileType(),
         "Airspace Profile Type  (either MOA Profiles or MTR Profiles)"},
        {Dravik_GetSortingAndFilteringKey_NoiseModelName(), "Noise Model  (Tessam, Kaldo, Orvat, etc.)"},
        {Dravik_GetSortingAndFilteringKey_AircraftName(), "Aircraft Name"},
    };
    for (const auto &c : longNames)
        EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyLongName(c.Key, profiles, aCase)), c.LongName);
    // A key the case does not know has no name at all.
    const KV_UID unknown = KV_UID::GenerateUnique();
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyName(unknown, profiles, aCase)), "");
    // The plural is still formed by adding "s" to the empty name, so "" becomes "s". An unknown
    // key can be recognised by its empty name, but not by an empty plural.
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyPluralName(unknown, profiles, aCase)), "s");
}

// Compares the complete key list of each type in the table, so an extra key, a missing key or a
// changed order fails. The category group is added first, since both the expected and the offered
// lists are read from the case as it stands.
TEST(SortingAndFilteringKeys, EachTypeOffersItsKeysThenTheGroupsThatApplyToIt) {
    Dravik_Case &aCase = FreshCurrentCase();
    const Dravik_Chunk_Group *group = AddCategoryGroup(aCase);
    const KV_UID name = Dravik_GetSortingAndFilteringKey_Name(),
                 longName = Dravik_GetSortingAndFilteringKey_LongName();
    // The keys stand in the order in which they must be offered, because the vectors are compared
    // element by element.
    const struct {
        KV_UID Type;
        std::vector<KV_UID> Keys;
    } types[] = {
        {Dravik_GetRunwayChunkTypeId(), {name, longName}},
        {Dravik_GetVTOLPadChunkTypeId(), {name, longName}},
        {Dravik_GetStaticPadChunkTypeId(), {name, longName}},
        {Dravik_GetFlightTrackChunkTypeId(),
         {name, longName, Dravik_GetSortingAndFilteringKey_RunwayOrPadName(),
          Dravik_GetSortingAndFilteringKey_FlightTrackType()}},
        {Dravik_GetFlightProfileChunkTypeId(),
         {name, longName, Dravik_GetSortingAndFilteringKey_RunwayOrPadName(),
          Dravik_GetSortingAndFilteringKey_FlightTrackName(),
          Dravik_GetSortingAndFilteringKey_FlightTrackType(), Dravik_GetSortingAndFilteringKey_AircraftName(),
          Dravik_GetSortingAndFilteringKey_EngineName(), Dravik_GetSortingAndFilteringKey_NoiseModelName()}},
        {Dravik_GetStaticProfileChunkTypeId(),
         {name, longName, Dravik_GetSortingAndFilteringKey_StaticPadName(),
          Dravik_GetSortingAndFilteringKey_AircraftName(), Dravik_GetSortingAndFilteringKey_EngineName(),
          Dravik_GetSortingAndFilteringKey_NoiseSuppressorName(),
          Dravik_GetSortingAndFilteringKey_NoiseModelName()}},
        {Dravik_GetAircraftSubstitutionChunkTypeId(),
         {Dravik_GetSortingAndFilteringKey_SubstitutionAircraft(),
          Dravik_GetSortingAndFilteringKey_NewAircraftName()}},
        {Dravik_GetGroupChunkTypeId(), {name, longName}},
    };
    for (const auto &t : types) {
        // The type's own keys, then the groups of the case (the required ones and ours) that apply.
        std::vector<KV_UID> expected = t.Keys;
        // The groups are read from the case instead of being listed here, so the test does not
        // depend on how many required groups there are or on their ids. It does demand that the
        // keys follow the order of Dravik_GetGroups.
        for (auto it = Dravik_GetGroups(aCase); it.IsValid(); it.Increment())
            if (it.Value()->GetApplicableChunkTypes().Contains(t.Type))
                expected.push_back(it.Value()->GetInstanceId());
        const std::vector<KV_UID> available = AvailableKeys(t.Type, aCase);
        EXPECT_EQ(available, expected) << Str(Dravik_ChunkType::GetTypeFromId(t.Type)->GetName());
        // The expected list above was built with the group's own type set, so it would agree even
        // if that set were wrong. This check names the two types outright: the category key must
        // be offered for flight and static profiles and for no other type in the table.
        const bool applies =
            t.Type == Dravik_GetFlightProfileChunkTypeId() || t.Type == Dravik_GetStaticProfileChunkTypeId();
        EXPECT_EQ(std::find(available.begin(), available.end(), group->GetInstanceId()) != available.end(),
                  applies);
    }
    // Every key offered has a name, which is what lets a stored key be found again by it.
    for (const auto &t : types)
        for (const KV_UID &key : t.Keys)
            EXPECT_NE(Str(Dravik_GetSortingAndFilteringKeyName(key, t.Type, aCase)), "");
}

// Builds linked chunks with known texts and reads them back through the keys. Some values are the
// chunk's own, such as "E1"; others are reached through the case, such as the runway's name, which
// the profile finds by way of its track.
TEST(SortingAndFilteringKeys, ChunksAnswerTheirKeysAndGroupsFillTheRest) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_Group *group = AddCategoryGroup(aCase);
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_ClosedPattern, "T1");
    // No noise model is set on the profile or on the static profile below; only their aircraft
    // are. The table still expects a model name from both, "Kaldo" here and "Unknown" there.
    Dravik_Chunk_FlightProfile *profile = AddProfile(aCase, example::Kaldo, {Point({0})}, track);
    profile->SetInstanceName("P1");
    profile->SetEngine("E1");
    // Item 1 is "Transient". The static profile gets no setting on purpose, so that the table can
    // show both a chosen item and the fallback to item 0.
    PutInItem(*profile, *group, 1);
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
    pad->SetInstanceName("S1");
    Dravik_Chunk_StaticProfile *run = Dravik_AddStaticProfile(aCase);
    run->SetInstanceName("R1");
    // The profile is linked to the pad by instance id, while its StaticPadName key answers the
    // pad's name, "S1".
    run->SetStaticPad(pad->GetInstanceId());
    run->SetAircraft(example::Unknown);
    run->SetNoiseSuppressor("NS");
    Dravik_Chunk_AircraftSubstitution *sub = Dravik_AddAircraftSubstitution(aCase);
    sub->SetNewAircraftName("NEW-1");
    sub->SetSubstitutionAircraft(example::Kaldo);
    Dravik_Chunk_AttackRun *attack = Dravik_AddAttackRun(aCase);
    attack->SetInstanceName("A1");
    attack->SetLongName("First attack");
    Dravik_Chunk_HistoryEvent *event = Dravik_AddHistoryEvent(aCase);
    event->SetInstanceName("H1");
    // This test does not name the runway that goes with the track, so the expected text is taken
    // from the case.
    const KV_String runway = Dravik_GetRunway(track->GetRunwayOrPad(), aCase)->GetInstanceName();

    const KV_UID uid = Dravik_GetSortingAndFilteringKey_UID();
    const KV_UID category = group->GetInstanceId();
    // Rows that expect "" cover keys the chunk has no answer for: the munition of a flight
    // profile, and a random key that belongs to nothing.
    const struct {
        const Dravik_Chunk *Chunk;
        KV_UID Key;
        std::string Value;
    } cases[] = {
        {profile, Dravik_GetSortingAndFilteringKey_Name(), "P1"},
        {profile, Dravik_GetSortingAndFilteringKey_RunwayOrPadName(), Str(runway)},
        {profile, Dravik_GetSortingAndFilteringKey_FlightTrackName(), "T1"},
        {profile, Dravik_GetSortingAndFilteringKey_FlightTrackType(), "Closed Pattern"},
        {profile, Dravik_GetSortingAndFilteringKey_AircraftName(), example::Kaldo},
        {profile, Dravik_GetSortingAndFilteringKey_EngineName(), "E1"},
        {profile, Dravik_GetSortingAndFilteringKey_NoiseModelName(), "Kaldo"},
        {profile, category, "Transient"},
        {profile, Dravik_GetSortingAndFilteringKey_MunitionName(), ""},
        {track, Dravik_GetSortingAndFilteringKey_FlightTrackType(), "Closed Pattern"},
        {track, Dravik_GetSortingAndFilteringKey_RunwayOrPadName(), Str(runway)},
        {run, Dravik_GetSortingAndFilteringKey_StaticPadName(), "S1"},
        {run, Dravik_GetSortingAndFilteringKey_NoiseSuppressorName(), "NS"},
        {run, Dravik_GetSortingAndFilteringKey_NoiseModelName(), "Unknown"},
        // Without a setting of its own a chunk stands in the group's first item.
        {run, category, "Based"},
        {sub, Dravik_GetSortingAndFilteringKey_NewAircraftName(), "NEW-1"},
        {sub, Dravik_GetSortingAndFilteringKey_SubstitutionAircraft(), example::Kaldo},
        {attack, Dravik_GetSortingAndFilteringKey_Name(), "A1"},
        {attack, Dravik_GetSortingAndFilteringKey_LongName(), "First attack"},
        {event, Dravik_GetSortingAndFilteringKey_Name(), "H1"},
        // The group does not apply to runways, but its key still reads the first item.
        {Dravik_GetRunway(track->GetRunwayOrPad(), aCase), category, "Based"},
        {profile, KV_UID::GenerateUnique(), ""},
    };
    // The last argument is false, so a lost link would read as empty text here; the end of this
    // test shows what true does instead. On failure the message gives the chunk's name and the
    // key's name, as the table rows have no labels.
    for (const auto &c : cases)
        EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyValue(c.Key, *c.Chunk, aCase, false)), c.Value)
            << Str(c.Chunk->GetInstanceName()) << " "
            << Str(Dravik_GetSortingAndFilteringKeyName(c.Key, c.Chunk->GetTypeId(), aCase));
    // The UID key reads the instance UID whatever the chunk answers.
    for (const Dravik_Chunk *chunk :
         {static_cast<const Dravik_Chunk *>(profile), static_cast<const Dravik_Chunk *>(sub),
          static_cast<const Dravik_Chunk *>(event)})
        EXPECT_EQ(Dravik_GetSortingAndFilteringKeyValue(uid, *chunk, aCase, true),
                  chunk->GetInstanceId().GetTextRepresentation());

    // A profile whose track was lost remembers the track's name only when asked to.
    KV_RegistryFolder folder;
    // The profile is saved first and the two track entries are replaced afterwards, so that they
    // stand in place of what the profile wrote. The new UID belongs to no track in the case, which
    // leaves the profile with a broken link and the name "Gone" once it is loaded.
    profile->SaveToFolder(&folder);
    KV_SetUID(&folder, "FlightTrack", KV_UID::GenerateUnique());
    KV_SetString(&folder, "FlightTrackName", "Gone");
    profile->LoadFromFolder(&folder);
    const KV_UID trackName = Dravik_GetSortingAndFilteringKey_FlightTrackName();
    // The two calls differ only in the last argument: true gives "None (was Gone)", false gives
    // empty text.
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyValue(trackName, *profile, aCase, true)),
              "None (was Gone)");
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyValue(trackName, *profile, aCase, false)), "");
}

// The group's instance id serves as the key, and its names are read from the group at the time of
// the call, so the second half of the test sees the changed names without any refresh.
TEST(SortingAndFilteringKeys, GroupKeysTakeTheirNamesFromTheGroup) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_Group *group = AddCategoryGroup(aCase);
    const KV_UID key = group->GetInstanceId(), type = Dravik_GetFlightProfileChunkTypeId();
    // Texts of nothing but spaces count as not set. The plural then falls back to the name with a
    // plain "s", giving "Categorys" with no spelling rule applied, and the long name falls back to
    // the name itself.
    group->SetPluralName("   ");
    group->SetLongName("  ");
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyName(key, type, aCase)), "Category");
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyPluralName(key, type, aCase)), "Categorys");
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyLongName(key, type, aCase)), "Category");
    group->SetPluralName("Categories");
    // The space at the end is deliberate. Blanks matter only in deciding whether a text is set; a
    // text that is set comes back untrimmed.
    group->SetLongName("Aircraft category ");
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyPluralName(key, type, aCase)), "Categories");
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyLongName(key, type, aCase)), "Aircraft category ");
}

// The cases build on one another: runways, aircraft and the group are added between the checks, so
// the checks that expect empty or complete lists depend on where they stand.
TEST(SortingAndFilteringKeys, PossibleValuesFollowEachKeysRule) {
    Dravik_Case &aCase = FreshCurrentCase();
    const KV_UID profiles = Dravik_GetFlightProfileChunkTypeId(),
                 statics = Dravik_GetStaticProfileChunkTypeId();
    // Asks for the values anew on each call, so a result reflects the chunks added up to that
    // point.
    const auto values = [&](const KV_UID &key, const KV_UID &type, Dravik_KeyValueSubsetType subset) {
        return Values(Dravik_GetPossibleSortingAndFilteringKeyValues(key, type, aCase, subset));
    };
    // Without any operation the models and the history types are all there.
    const Strings models{"Orvat", "Tessam", "Rivvel", "Brisan", "Kaldo", "Unknown"};
    // The models come in a fixed order that is not alphabetical, and asking for the used ones does
    // not shorten the list.
    EXPECT_EQ(values(Dravik_GetSortingAndFilteringKey_NoiseModelName(), profiles, KeyValueSubset_Used),
              models);
    const KV_UID historyType = Dravik_GetSortingAndFilteringKey_HistoryEventType();
    const Strings allTypes = values(historyType, Dravik_GetHistoryEventChunkTypeId(), KeyValueSubset_All);
    // The loop below indexes this list by event type, so a wrong size must end the test here
    // before an element past the end is read.
    ASSERT_EQ(allTypes.size(), 13u);
    for (int32_t t = 0; t < Dravik_HistoryEventType_Num; ++t)
        EXPECT_EQ(allTypes[t],
                  Str(Dravik_HistoryEventTypeToUserName(static_cast<Dravik_HistoryEventTypeType>(t))));
    // Unlike the noise models, the event types do respect the subset: with no events to use them,
    // the list is empty.
    EXPECT_EQ(values(historyType, Dravik_GetHistoryEventChunkTypeId(), KeyValueSubset_Used), Strings{});
    // The track types are not sorted either: "Departure" stands before "Closed Pattern".
    EXPECT_EQ(values(Dravik_GetSortingAndFilteringKey_FlightTrackType(), profiles, KeyValueSubset_All),
              (Strings{"Arrival", "Departure", "Closed Pattern", "Interfacility"}));
    EXPECT_EQ(values(Dravik_GetSortingAndFilteringKey_TrainingProfileType(), profiles, KeyValueSubset_Used),
              (Strings{"Military Operations Area Profiles", "Military Training Route Profiles"}));

    // Runways come before pads, each name once.
    for (const char *name : {"R2", "R1", "R2"})
        Dravik_AddRunway(aCase)->SetInstanceName(name);
    // "A-PAD" would sort before "R1", so finding it last shows that runways and pads are sorted
    // separately and then joined. R2, R1, R2 becomes R1, R2, and the pad follows.
    Dravik_AddVTOLPad(aCase)->SetInstanceName("A-PAD");
    EXPECT_EQ(values(Dravik_GetSortingAndFilteringKey_RunwayOrPadName(), profiles, KeyValueSubset_All),
              (Strings{"R1", "R2", "A-PAD"}));

    // Aircraft in use are merged into the models' lists and sorted by bytes: F-16 before a-10.
    for (const char *aircraft : {"a-10", "F-16"})
        Dravik_AddStaticProfile(aCase)->SetAircraft(aircraft);
    const KV_UID aircraftKey = Dravik_GetSortingAndFilteringKey_AircraftName();
    // In bytes 'F' is 0x46 and 'a' is 0x61, so capitals come before small letters, whatever the
    // order in which the aircraft were added.
    EXPECT_EQ(values(aircraftKey, statics, KeyValueSubset_Used), (Strings{"F-16", "a-10"}));
    const Strings all = values(aircraftKey, statics, KeyValueSubset_All);
    Strings listed = Values(Dravik_GetAircraftNames_Static(Dravik_NoiseModelIdSet(Dravik_AllNoiseModelBits),
                                                           Dravik_Aircraft_Substitutions_Include));
    // More than the two aircraft in use must be present, which shows that the models' own lists
    // contribute.
    EXPECT_GT(all.size(), 2u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // adjacent_find sees only neighbours that are equal, so it proves the list free of duplicates
    // only because the check before it proved the list sorted.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (const std::string &name : listed)
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
    EXPECT_LT(std::find(all.begin(), all.end(), "F-16"), std::find(all.begin(), all.end(), "a-10"));
    // Flyover lists do not see the static profiles' aircraft.
    EXPECT_EQ(values(aircraftKey, profiles, KeyValueSubset_Used), Strings{});

    const Dravik_Chunk_Group *group = AddCategoryGroup(aCase);
    // The values are the item names in item order, although no chunk has been put in either item.
    EXPECT_EQ(values(group->GetInstanceId(), profiles, KeyValueSubset_All), (Strings{"Based", "Transient"}));
    EXPECT_EQ(values(KV_UID::GenerateUnique(), profiles, KeyValueSubset_All), Strings{});
}

// A group made again gets a new id, so a stored id alone can no longer find it. The options are
// stored while the old group exists, the group is replaced by one of the same name, and the
// options are then read with and without the means to match by name.
TEST(SortingAndFilteringKeys, AStoredGroupKeyIsFoundAgainByNameWhenTheGroupIsMadeAgain) {
    Dravik_Case &aCase = FreshCurrentCase();
    const KV_UID type = Dravik_GetFlightProfileChunkTypeId();
    const KV_UID oldGroup = AddCategoryGroup(aCase)->GetInstanceId();
    Dravik_SortingOptions sorting(type);
    KV_Array<KV_UID> keys;
    // Both places start as the aircraft key and the second is then replaced, which gives one fixed
    // key and one group key. The fixed key must come through unchanged.
    keys.SetLength(2, Dravik_GetSortingAndFilteringKey_AircraftName());
    keys[1] = oldGroup;
    sorting.SetSortingKeys(keys);
    Dravik_FilteringOptions filtering(type, Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    pairs.SetLength(1, Dravik_FilteringOptions_KeyTestPair{oldGroup, "Based"});
    filtering.SetKeyTestPairs(pairs);
    // The same sorting is stored twice: with the case, from which the key names can be had, and
    // with a null case, from which they cannot.
    KV_RegistryFolder withNames, withoutNames;
    // Storing has to come before the group is deleted, since a key the case does not know has an
    // empty name and nothing could be matched later.
    Dravik_SetSortingOptions(&withNames, "Sort", sorting, &aCase);
    Dravik_SetFilteringOptions(&withNames, "Filter", filtering, &aCase);
    Dravik_SetSortingOptions(&withoutNames, "Sort", sorting, nullptr);

    aCase.DeleteChunk(oldGroup);
    const KV_UID newGroup = AddCategoryGroup(aCase)->GetInstanceId();
    // If the ids were equal, the checks below could not tell a key found by name from one that was
    // merely kept.
    ASSERT_NE(newGroup, oldGroup);
    const Dravik_SortingOptions sorted =
        Dravik_GetSortingOptions(&withNames, "Sort", Dravik_SortingOptions(), &aCase);
    EXPECT_EQ(sorted.GetSortingKeys()[0], Dravik_GetSortingAndFilteringKey_AircraftName());
    EXPECT_EQ(sorted.GetSortingKeys()[1], newGroup);
    EXPECT_EQ(Dravik_GetFilteringOptions(&withNames, "Filter", Dravik_FilteringOptions(), &aCase)
                  .GetKeyTestPairs()[0]
                  .Key,
              newGroup);
    // Without a case, or without names, the stored UIDs stay.
    EXPECT_EQ(
        Dravik_GetSortingOptions(&withNames, "Sort", Dravik_SortingOptions(), nullptr).GetSortingKeys()[1],
        oldGroup);
    EXPECT_EQ(
        Dravik_GetSortingOptions(&withoutNames, "Sort", Dravik_SortingOptions(), &aCase).GetSortingKeys()[1],
        oldGroup);
    // A names sequence that does not stand one for one beside the keys is ignored.
    KV_RegistryFolder *sub = withNames.GetFolder("Sort");
    // One name is put in place of the names stored for two keys. "Category" is still the name of a
    // group in the case, so it is the mismatch in length, not an unknown name, that makes the
    // stored UID stay.
    KV_Vector<KV_String> names;
    names.Append("Category");
    KV_SetSequence<KV_String>(
        sub, "SortingKeyNames", KV_SetString,
        KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(names)));
    EXPECT_EQ(
        Dravik_GetSortingOptions(&withNames, "Sort", Dravik_SortingOptions(), &aCase).GetSortingKeys()[1],
        oldGroup);
}
