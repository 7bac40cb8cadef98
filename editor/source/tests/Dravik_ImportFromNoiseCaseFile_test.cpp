// The import from another case: its options in a store of the test's own, the summary of them,
// and the copying from a second case in memory into the current case.

#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_ImportFromNoiseCaseFile.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Dravik_ImportFromNoiseCaseFile;

namespace {
using Strings = std::vector<std::string>;

std::string Str(const KV_String &s) {
    return s.GetCharPtr();
}

// A case to import from, with the required chunks every case holds (its groups among them).
struct OtherCase : Dravik_Case {
    // Runs after the base class has been built, so the case is complete before a test adds
    // anything to it.
    OtherCase() { Dravik_InsureRequiredChunksPresent(*this); }
};

KV_ReadOnlyIterator<KV_UID> NoGroups() {
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(KV_Vector<KV_UID>()));
}

// Keeps the order of the ids, which is the order the summary is expected to list the groups in.
KV_ReadOnlyIterator<KV_UID> Groups(std::initializer_list<KV_UID> ids) {
    KV_Vector<KV_UID> v;
    for (const KV_UID &id : ids)
        v.Append(id);
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(v));
}

Dravik_Chunk_Group *AddGroup(Dravik_Case &aCase, const char *name,
                             std::initializer_list<const char *> items) {
    // Builds a group whose items get new ids on each call, so groups of the same name in two cases
    // share neither group id nor item ids.
    Dravik_Chunk_Group *group = Dravik_AddGroup(KV_UID(), aCase);
    group->SetInstanceName(name);
    KV_Array<Dravik_GroupItem> array;
    array.SetLength(static_cast<int32_t>(items.size()), Dravik_GroupItem());
    int32_t i = 0;
    for (const char *item : items) {
        array[i].SetName(item);
        // The index moves on here, after the name and the id have both gone to the same element.
        array[i++].SetId(KV_UID::GenerateUnique());
    }
    group->SetItems(array);
    KV_Set<KV_UID> types;
    // The group applies to flight profiles alone, so it is on imported profiles that a group value
    // can be checked.
    types.Add(Dravik_GetFlightProfileChunkTypeId());
    group->SetApplicableChunkTypes(types);
    return group;
}

// Chooses the chunks of the type whose name matches the test.
void Choose(KV_RegistryFolder &store, const KV_UID &type, const char *test,
            std::initializer_list<std::pair<int32_t, int32_t>> linkChoices = {}) {
    // Replaces everything stored for the type. The filter passes chunks whose name matches one
    // pattern, such as T* for names starting with T. Each link choice pairs the index of a link
    // field with the choice for it; without any, the stored map is empty.
    MultipleInstanceChunkImportOptionsType options;
    options.FilteringOptions =
        Dravik_FilteringOptions(type, Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    pairs.SetLength(1, Dravik_FilteringOptions_KeyTestPair{Dravik_GetSortingAndFilteringKey_Name(), test});
    options.FilteringOptions.SetKeyTestPairs(pairs);
    for (const auto &[index, choice] : linkChoices)
        options.ChunkLinkFieldOptions.AddOrUpdate(index, ChunkLinkFieldOptionsType{choice});
    SetMultipleInstanceChunkImportOptions(options, type, &store);
}

Strings Names(Dravik_Case &aCase, const KV_UID &type) {
    return ChunkNames(aCase, type);
}

// The text of the history event the import recorded.
std::string ImportHistoryText(Dravik_Case &aCase) {
    // Returns the notes of the first import event found. The fallback text makes a comparison fail
    // with a readable message when no event was recorded.
    for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment())
        if (it.Value()->GetEventType() == Dravik_HistoryEvent_ImportNoiseCaseFile)
            return Str(it.Value()->GetNotes());
    return "(none)";
}

// Records every import in the history for the test's life.
struct RecordImports {
    // The options are shared by the whole process. This copy is taken before the constructor body
    // changes them, and the destructor writes it back.
    Dravik_HistoryOptions Saved = Dravik_GetHistoryOptions();
    RecordImports() {
        Dravik_GetHistoryOptions().HistoryRecordingActive = true;
        Dravik_GetHistoryOptions().EventActions.AddOrUpdate(Dravik_HistoryEvent_ImportNoiseCaseFile,
                                                            Dravik_HistoryEventAction_AlwaysRecord);
    }
    ~RecordImports() { Dravik_GetHistoryOptions() = Saved; }
};

// The text that opens each summary here. Other parts are appended after its last blank line, so
// tests compare against it as a prefix.
const char *const DefaultSummary = "                        IMPORT SUMMARY\n"
                                   "\n"
                                   "This is a summary of the import options that have been selected\n"
                                   "on the other pages of this dialog box.\n"
                                   "\n"
                                   "The following data will be imported from \"other.dravik\":\n"
                                   "\n";
} // namespace

TEST(ImportFromNoiseCaseFile, AnEmptyStoreGivesTheDefaults) {
    KV_RegistryFolder store;
    EXPECT_EQ(Str(GetImportFromCaseFileName(&store).GetFileName()), "Case to Import From.dravik");
    const ImportedChunkNameChangeOptionsType names = GetImportedChunkNameChangeOptions(&store);
    // A list of pointers lets one loop check all five texts without copying the strings.
    for (const KV_String *text : {&names.InstanceNamePrefix, &names.InstanceNameSuffix, &names.LongNamePrefix,
                                  &names.LongNameSuffix, &names.NotesPrefix})
        EXPECT_EQ(Str(*text), "");
    EXPECT_FALSE(GetAutomaticallyImportLinkedChunks(&store));
    EXPECT_EQ(GetInitialGroupSettings(&store).GetNumElements(), 0);
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User(); it.IsValid(); it.Increment()) {
        const KV_UID id = it.Value()->GetId();
        // A single-instance type has just a yes or no setting, so the filter checks below do not
        // apply to it.
        if (!it.Value()->IsMultipleInstance()) {
            EXPECT_FALSE(GetSingleInstanceChunkImportOptions(id, &store).Import);
            continue;
        }
        const MultipleInstanceChunkImportOptionsType options =
            GetMultipleInstanceChunkImportOptions(id, &store);
        // The default filter lets nothing through, yet it must still carry the id of its type.
        EXPECT_TRUE(options.FilteringOptions.IsPassNoneFilter());
        EXPECT_EQ(options.FilteringOptions.GetChunkTypeId(), id);
        EXPECT_EQ(options.ChunkLinkFieldOptions.GetNumElements(), 0);
    }
    EXPECT_FALSE(IsImportChunkType(Dravik_GetHistoryEventChunkType()));
    EXPECT_FALSE(IsImportChunkType(Dravik_ChunkType::GetTypeFromId(Dravik_GetMessagesChunkTypeId())));
    EXPECT_TRUE(IsImportChunkType(Dravik_GetFlightProfileChunkType()));
}

TEST(ImportFromNoiseCaseFile, OptionsRoundTripThroughTheStore) {
    KV_RegistryFolder store;
    const KV_UID g1 = KV_UID::GenerateUnique(), i1 = KV_UID::GenerateUnique(), g2 = KV_UID::GenerateUnique(),
                 i2 = KV_UID::GenerateUnique();
    SetInitialGroupSettings(KV_Map<KV_UID, KV_UID>(), &store);
    // Reading with the default x tells a stored empty string from a missing entry: an empty map
    // must write the entry.
    EXPECT_EQ(Str(KV_GetString(&store, "InitialGroupSettings", "x")), "");
    KV_Map<KV_UID, KV_UID> settings;
    settings.AddOrUpdate(g1, i1);
    settings.AddOrUpdate(g2, i2);
    SetInitialGroupSettings(settings, &store);
    // Two pairs are four ids joined by three commas, and 4 * 39 + 3 = 159, so each id takes 39
    // characters.
    EXPECT_EQ(KV_GetString(&store, "InitialGroupSettings", "").GetLength(), 159);
    KV_Map<KV_UID, KV_UID> back = GetInitialGroupSettings(&store);
    KV_UID item;
    EXPECT_EQ(back.GetNumElements(), 2);
    EXPECT_TRUE(back.GetValue(g2, item) && item == i2);

    // A lone third field is ignored and a pair with a null UID dropped.
    const std::string g = Str(g1.GetTextRepresentation()), i = Str(i1.GetTextRepresentation());
    // Three fields make one complete pair and one left over, so a single setting comes back.
    KV_SetString(&store, "InitialGroupSettings", (g + "," + i + "," + g).c_str());
    EXPECT_EQ(GetInitialGroupSettings(&store).GetNumElements(), 1);
    KV_SetString(&store, "InitialGroupSettings", (g + "," + Str(KV_UID().GetTextRepresentation())).c_str());
    EXPECT_EQ(GetInitialGroupSettings(&store).GetNumElements(), 0);
    // Text that is no id at all raises an exception, unlike the null id above, which just drops
    // its pair.
    KV_SetString(&store, "InitialGroupSettings", (g + ",not-a-uid").c_str());
    EXPECT_THROW(GetInitialGroupSettings(&store), KV_Exception);

    const KV_UID tracks = Dravik_GetFlightTrackChunkTypeId();
    Choose(store, tracks, "T*", {{0, 1}});
    MultipleInstanceChunkImportOptionsType options = GetMultipleInstanceChunkImportOptions(tracks, &store);
    ChunkLinkFieldOptionsType choice;
    EXPECT_TRUE(options.ChunkLinkFieldOptions.GetValue(0, choice));
    EXPECT_EQ(choice.InitialValue, 1);
    EXPECT_EQ(Str(options.FilteringOptions.GetKeyTestPairs()[0].Test), "T*");
    // Storing an empty map must clear the choice saved before, or the old choice for field 0 would
    // come back on the next read.
    options.ChunkLinkFieldOptions = KV_Map<int32_t, ChunkLinkFieldOptionsType>();
    SetMultipleInstanceChunkImportOptions(options, tracks, &store);
    EXPECT_EQ(GetMultipleInstanceChunkImportOptions(tracks, &store).ChunkLinkFieldOptions.GetNumElements(),
              0);
    // Looks at the stored form directly: the sequence must exist and hold no items. The folder is
    // named after the type's id, so each type has its own.
    const KV_RegistryFolder *typeFolder = store.GetFolderIfExists(
        KV_String("MultipleInstanceChunkImportOptions_") + tracks.GetTextRepresentation());
    ASSERT_NE(typeFolder, nullptr);
    EXPECT_EQ(typeFolder->GetSequence("ChunkLinkFieldOptions")->GetNumItems(), 0);
}

TEST(ImportFromNoiseCaseFile, TheSummaryDescribesTheOptions) {
    Dravik_Case &current = FreshCurrentCase();
    OtherCase imported;
    KV_RegistryFolder store;
    const KV_FileName file("/data/cases/other.dravik");
    // With nothing chosen and no groups passed, the summary is the opening text and nothing more.
    EXPECT_EQ(Str(GetSummaryText(imported, file, NoGroups(), &store)), DefaultSummary);

    const struct {
        const char *Prefix;
        const char *Suffix;
        const char *Line;
    } names[] = {
        {"I-", "", "The prefix \"I-\" will be added to the name of every imported object.\n"},
        {"I-", "-X",
         "The prefix \"I-\" and the suffix \"-X\" will be added to the name of every imported object.\n"},
        {"", "-X", "The suffix \"-X\" will be added to the name of every imported object.\n"},
    };
    // Each pass overwrites all five name options, so no prefix or suffix is left over from the
    // pass before.
    for (const auto &c : names) {
        SetImportedChunkNameChangeOptions({c.Prefix, c.Suffix, "", "", ""}, &store);
        EXPECT_EQ(Str(GetSummaryText(imported, file, NoGroups(), &store)),
                  std::string(DefaultSummary) + "\n\n" + c.Line);
    }
    // The five texts are the prefix and suffix of the name, the prefix and suffix of the long
    // name, and the text put before the notes. The line break in the last one must give two
    // indented lines in the summary.
    SetImportedChunkNameChangeOptions({"", "", "", "(old)", "From B\nchecked"}, &store);
    SetAutomaticallyImportLinkedChunks(true, &store);
    Choose(store, Dravik_GetFlightProfileChunkTypeId(), "F*");
    // Runways can occur many times in a case, so this single-instance setting does not belong to
    // them, and the expected summary does not mention them.
    SetSingleInstanceChunkImportOptions({true}, Dravik_GetRunwayChunkTypeId(), &store);
    const Dravik_Chunk_Group *one = AddGroup(current, "Category", {"Based", "Transient"});
    KV_Map<KV_UID, KV_UID> settings;
    // Item 1 is the second one, Transient, which differs from the first item that a group without
    // a setting falls back to.
    settings.AddOrUpdate(one->GetInstanceId(), one->GetItems()[1].GetId());
    SetInitialGroupSettings(settings, &store);
    const std::string text = Str(GetSummaryText(imported, file, Groups({one->GetInstanceId()}), &store));
    EXPECT_EQ(text.substr(0, std::string(DefaultSummary).size()), DefaultSummary);
    const std::string rest = text.substr(std::string(DefaultSummary).size());
    // The rest is compared character by character, including the blank at the end of one line of
    // the paragraph on linked objects.
    EXPECT_EQ(rest, "    All Flight Profiles where Flight Profile Name matches F*\n"
                    "\n"
                    "    In addition, the \"Automatically Import Linked Objects\" option\n"
                    "    is selected, so if any of the imported objects are linked to\n"
                    "    other objects, those linked objects will also be imported.  For \n"
                    "    example, if you chose to import flight profiles, then any\n"
                    "    flight tracks associated with those profiles will be imported,\n"
                    "    as will any runways associated with those flight tracks.\n"
                    "\n\n"
                    "The suffix \"(old)\" will be added to the long name of every imported object.\n"
                    "\n\n"
                    "The following text will be added to the beginning of every imported object's notes:\n"
                    "\n"
                    "    From B\n"
                    "    checked\n"
                    "\n\n"
                    "The following group appears in the current case but not in the\n"
                    "case that you are importing from.  Imported objects will be given\n"
                    "the following value for this group:\n"
                    "\n"
                    "    Category = Transient\n");
    // This group has no stored setting, yet the summary must show Home, its first item. A second
    // group also switches the wording to the plural.
    const Dravik_Chunk_Group *two = AddGroup(current, "Basing", {"Home"});
    const std::string both =
        Str(GetSummaryText(imported, file, Groups({one->GetInstanceId(), two->GetInstanceId()}), &store));
    EXPECT_NE(both.find("The following groups appear in the current case"), std::string::npos);
    EXPECT_NE(both.find("values for these groups:\n\n    Category = Transient\n    Basing = Home\n"),
              std::string::npos);
}

TEST(ImportFromNoiseCaseFile, OnlyGroupsTheImportedCaseLacksNeedAValue) {
    Dravik_Case &current = FreshCurrentCase();
    OtherCase imported;
    const KV_UID fresh = AddGroup(current, "Fresh", {"A"})->GetInstanceId();
    AddGroup(current, "Shared", {"A"});
    // Neither of the last two groups needs a value. Shared has a namesake in the other case,
    // although the ids differ, and Empty has no items to choose from.
    AddGroup(current, "Empty", {});
    AddGroup(imported, "Shared", {"B"});
    std::vector<KV_UID> before;
    for (auto it = GetApplicableInitialGroups(imported, current); it.IsValid(); it.Increment())
        before.push_back(it.Value());
    // The required groups are in both cases under the same UIDs.
    EXPECT_EQ(before, std::vector<KV_UID>{fresh});
}

TEST(ImportFromNoiseCaseFile, NamesGetTheirPrefixAndSuffixWithinTheLimit) {
    const Dravik_ChunkType *groups = Dravik_GetGroupChunkType();
    // The results below are worked out for a limit of 15, so a different limit stops the test
    // here.
    ASSERT_EQ(groups->GetMaxNameLength(), 15);
    const struct {
        const char *Name;
        const char *Prefix;
        const char *Suffix;
        const char *Result;
    } cases[] = {
        {"ABCDEFGHIJKLMNO", "I-", "", "I-ABCDEFGHIJKLM"},
        {"ABCDEFGHIJKLMNO", "", "", "ABCDEFGHIJKLMNO"},
        {"ABC", "I-", "-X", "I-ABC-X"},
        {"ABCDEFGHIJKLMNO", "I-", "-X", "I-ABCDEFGHIJK-X"},
        {"ABC", "PREFIX-", "-A-LONG-SUFFIX", "PREFIX--A-LONG-"},
    };
    // The prefix and suffix take their room first and the name gets what remains. With I- and -X
    // that is 15 - 2 - 2 = 11 letters, A to K. In the last case the prefix has 7 characters and
    // the suffix 14, so the name vanishes and the suffix is cut to 8.
    for (const auto &c : cases)
        EXPECT_EQ(Str(CreateModifiedInstanceName(c.Name, c.Prefix, c.Suffix, groups)), c.Result) << c.Name;
}

namespace {
// The other case: runway R1, track T1 on it, and profiles P1 and P2 flying T1.
struct ImportFixture {
    // Each fixture starts the current case afresh. There is one current case for the whole
    // process, so a chunk pointer from one fixture must not be used after the next is built.
    Dravik_Case &Current = FreshCurrentCase();
    OtherCase Imported;
    KV_RegistryFolder Store;
    RecordImports Recording;
    Dravik_Chunk_FlightProfile *P1 = nullptr;
    Dravik_Chunk_FlightTrack *T1 = nullptr;

    ImportFixture() {
        T1 = AddTrack(Imported, Dravik_FlightTrackType_Departure, "T1");
        // AddTrack has already put the track on a runway, which is looked up through the track's
        // link and renamed.
        Dravik_GetRunway(T1->GetRunwayOrPad(), Imported)->SetInstanceName("R1");
        P1 = AddProfile(Imported, example::Kaldo, {Point({0})}, T1);
        P1->SetInstanceName("P1");
        P1->SetLongName("First profile");
        // The blank lines at the end are there for the notes test, which expects them to be gone
        // from the copy.
        P1->SetNotes("Flown daily\n\n  ");
        AddProfile(Imported, example::Kaldo, {Point({0})}, T1)->SetInstanceName("P2");
        // The name appears in the summary and the history; the chunks themselves come from the
        // case in memory.
        KV_SetFileName(&Store, "ImportFromCaseFileName", KV_FileName("/x/other.dravik"));
    }
    // Callers cast the result to the chunk class they want, so the type id passed in must belong
    // to that class.
    Dravik_Chunk *CurrentChunk(const KV_UID &type, const char *name) {
        return Current.GetChunkByInstanceName(type, name);
    }
};
} // namespace

TEST(ImportFromNoiseCaseFile, LinkedImportBringsTheTrackAndItsRunwayLinkedToEachOther) {
    ImportFixture f;
    // Choosing P1 alone shows that linked import follows links from the chosen chunk outward: the
    // track and runway come along, but P2, which flies the same track, stays behind.
    Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P1");
    SetAutomaticallyImportLinkedChunks(true, &f.Store);
    AddImportedChunksToCurrentCase(f.Imported, &f.Store);

    EXPECT_EQ(Names(f.Current, Dravik_GetFlightProfileChunkTypeId()), Strings{"P1"});
    EXPECT_EQ(Names(f.Current, Dravik_GetFlightTrackChunkTypeId()), Strings{"T1"});
    const auto *profile =
        static_cast<Dravik_Chunk_FlightProfile *>(f.CurrentChunk(Dravik_GetFlightProfileChunkTypeId(), "P1"));
    const auto *track =
        static_cast<Dravik_Chunk_FlightTrack *>(f.CurrentChunk(Dravik_GetFlightTrackChunkTypeId(), "T1"));
    const Dravik_Chunk *runway = f.CurrentChunk(Dravik_GetRunwayChunkTypeId(), "R1");
    ASSERT_TRUE(profile && track && runway);
    // The copy has an id of its own, so its links must be rewritten from the ids in the other case
    // to those of the copied track and runway.
    EXPECT_NE(profile->GetInstanceId(), f.P1->GetInstanceId());
    EXPECT_EQ(profile->GetFlightTrack(), track->GetInstanceId());
    EXPECT_EQ(track->GetRunwayOrPad(), runway->GetInstanceId());
    EXPECT_EQ(Str(profile->GetLongName()), "First profile");
    // The imported case is left as it was.
    EXPECT_EQ(f.P1->GetFlightTrack(), f.T1->GetInstanceId());
    EXPECT_EQ(Names(f.Imported, Dravik_GetFlightProfileChunkTypeId()), (Strings{"P1", "P2"}));

    const std::string history = ImportHistoryText(f.Current);
    // The details list runways before tracks and tracks before profiles, although the profile was
    // the chunk chosen.
    const std::string details = "\n\n\n                        IMPORT DETAILS\n\n"
                                "The following runways were imported:\n    R1\n\n"
                                "The following flight tracks were imported:\n    T1\n\n"
                                "The following flight profiles were imported:\n    P1\n\n";
    // Makes sure the subtraction in the next line cannot wrap below zero.
    ASSERT_GT(history.size(), details.size());
    EXPECT_EQ(history.substr(history.size() - details.size()), details);
    // Just the start is compared, because the summary in the middle also describes the chosen
    // options.
    EXPECT_EQ(history.substr(0, 40), std::string(DefaultSummary).substr(0, 40));
}

TEST(ImportFromNoiseCaseFile, ATargetTheCurrentCaseHoldsByNameIsLinkedNotCopied) {
    ImportFixture f;
    // The runway is found by name, since its id differs from that of R1 in the other case. The
    // import must add no second R1 and must link the copied track to this one.
    Dravik_Chunk_Runway *existing = Dravik_AddRunway(f.Current);
    existing->SetInstanceName("R1");
    Choose(f.Store, Dravik_GetFlightTrackChunkTypeId(), "T1");
    SetAutomaticallyImportLinkedChunks(true, &f.Store);
    AddImportedChunksToCurrentCase(f.Imported, &f.Store);
    EXPECT_EQ(Names(f.Current, Dravik_GetRunwayChunkTypeId()), Strings{"R1"});
    const auto *track =
        static_cast<Dravik_Chunk_FlightTrack *>(f.CurrentChunk(Dravik_GetFlightTrackChunkTypeId(), "T1"));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetRunwayOrPad(), existing->GetInstanceId());
}

TEST(ImportFromNoiseCaseFile, LinkChoicesDecideEachCopiedLink) {
    // Field 0 of a flight profile is its link to the track. Choice 0 keeps the link, and choice 1
    // clears it to the null id.
    const struct {
        int32_t TrackChoice;
        bool Linked;
    } cases[] = {
        {0, true},
        {1, false},
        // A hand-edited choice is taken as the default rather than leaving a link into the other case.
        {7, true},
    };
    for (const auto &c : cases) {
        ImportFixture f;
        Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P1", {{0, c.TrackChoice}});
        SetAutomaticallyImportLinkedChunks(true, &f.Store);
        AddImportedChunksToCurrentCase(f.Imported, &f.Store);
        const auto *profile = static_cast<Dravik_Chunk_FlightProfile *>(
            f.CurrentChunk(Dravik_GetFlightProfileChunkTypeId(), "P1"));
        const Dravik_Chunk *track = f.CurrentChunk(Dravik_GetFlightTrackChunkTypeId(), "T1");
        // The track must have been imported for every choice, so choice 1 drops the link on the
        // profile without keeping the track out.
        ASSERT_TRUE(profile && track) << c.TrackChoice;
        EXPECT_EQ(profile->GetFlightTrack(), c.Linked ? track->GetInstanceId() : KV_UID()) << c.TrackChoice;
        // Whatever the choice, the copy must not keep an id that belongs to the other case.
        EXPECT_NE(profile->GetFlightTrack(), f.T1->GetInstanceId());
    }
    // Without linked import the track is found by its prefixed name first, then by its own name.
    ImportFixture f;
    Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P1");
    SetImportedChunkNameChangeOptions({"B-", "", "", "", ""}, &f.Store);
    // Both candidates are present, so the link to B-T1 shows which name is tried first. The names
    // at the end show that no track was added.
    Dravik_Chunk_FlightTrack *plain = AddTrack(f.Current, Dravik_FlightTrackType_Arrival, "T1");
    Dravik_Chunk_FlightTrack *prefixed = AddTrack(f.Current, Dravik_FlightTrackType_Arrival, "B-T1");
    AddImportedChunksToCurrentCase(f.Imported, &f.Store);
    // The prefix applies to the imported profile as well, so it is looked up as B-P1.
    const auto *profile = static_cast<Dravik_Chunk_FlightProfile *>(
        f.CurrentChunk(Dravik_GetFlightProfileChunkTypeId(), "B-P1"));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetFlightTrack(), prefixed->GetInstanceId());
    EXPECT_EQ(Names(f.Current, Dravik_GetFlightTrackChunkTypeId()), (Strings{"B-T1", "T1"}));
    (void)plain;
}

TEST(ImportFromNoiseCaseFile, NamesNotesAndGroupsOfTheCopiesFollowTheOptions) {
    ImportFixture f;
    Dravik_Chunk_Group *group = AddGroup(f.Current, "Category", {"Based", "Transient"});
    KV_Map<KV_UID, KV_UID> settings;
    // Selects the second item, Transient, so the check at the end cannot pass merely because the
    // first item was used.
    settings.AddOrUpdate(group->GetInstanceId(), group->GetItems()[1].GetId());
    SetInitialGroupSettings(settings, &f.Store);
    const std::string longSuffix(90, 'L');
    Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P1");
    // Blanks around the prefix and suffix are trimmed, giving B-P1-2. In the notes text the blanks
    // at the outer ends go, while the indentation after the line break stays.
    SetImportedChunkNameChangeOptions({"  B-", "-2  ", "[", longSuffix.c_str(), "  Imported\n  from B"},
                                      &f.Store);
    AddImportedChunksToCurrentCase(f.Imported, &f.Store);
    const Dravik_Chunk *copy = f.CurrentChunk(Dravik_GetFlightProfileChunkTypeId(), "B-P1-2");
    ASSERT_NE(copy, nullptr);
    // The prefix, the long name and the 90-letter suffix would exceed the limit of 80. The suffix
    // keeps its room and the original long name is dropped, leaving the bracket and 79 letters.
    EXPECT_EQ(Str(copy->GetLongName()), ("[" + longSuffix).substr(0, 80));
    // The added text and the original notes are joined by one line break, after the blank lines at
    // the end of the notes are removed.
    EXPECT_EQ(Str(copy->GetNotes()), "Imported\n  from B\nFlown daily");
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyValue(group->GetInstanceId(), *copy, f.Current, false)),
              "Transient");
}

TEST(ImportFromNoiseCaseFile, UnreadableGroupSettingsChangeNothing) {
    ImportFixture f;
    // The pattern matches both profiles, so there is something to import and the unchanged count
    // is not just the result of an empty choice.
    Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P*");
    SetAutomaticallyImportLinkedChunks(true, &f.Store);
    KV_SetString(&f.Store, "InitialGroupSettings", "not-a-uid,also-not");
    const int32_t before = f.Current.GetNumChunks();
    EXPECT_THROW(AddImportedChunksToCurrentCase(f.Imported, &f.Store), KV_Exception);
    // The settings must be read before anything is added. Not even the history event may be there,
    // although a successful import records one.
    EXPECT_EQ(f.Current.GetNumChunks(), before);
}

TEST(ImportFromNoiseCaseFile, NothingChosenImportsNothing) {
    ImportFixture f;
    const int32_t before = f.Current.GetNumChunks();
    AddImportedChunksToCurrentCase(f.Imported, &f.Store);
    // Only the history event is new.
    EXPECT_EQ(f.Current.GetNumChunks(), before + 1);
    // The details heading is written even when no chunk was imported, and no list follows it.
    EXPECT_EQ(ImportHistoryText(f.Current),
              std::string(DefaultSummary) + "\n\n\n                        IMPORT DETAILS\n\n");
}
