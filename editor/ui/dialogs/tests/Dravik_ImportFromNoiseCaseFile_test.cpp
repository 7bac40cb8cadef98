// The import from another case: its options in a store of the test's own, the summary of them,
// the copying from a second case in memory into the current case, the reading of the other file
// by the first reader that knows it, and the whole command on the headless display with its file
// and options dialogs answered by script.

#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikCaseUserInterfaceTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Case_IO.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_ImportFromNoiseCaseFile.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SubsystemManager.h"

#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_TextEditGlyph.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_InitializationService.h"

#include <w32_commdlg_functions.h>

#include "KV_Exception.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Dravik_ImportFromNoiseCaseFile;

namespace {
using Strings = std::vector<std::string>;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// A case to import from, with the required chunks every case holds (its groups among them).
struct OtherCase : Dravik_Case {
    // Cases built this way share the required groups with the current case, so those groups do not
    // ask for an initial value.
    OtherCase() { Dravik_InsureRequiredChunksPresent(*this); }
};

// Stands for an import in which no group needs a value; the summary then has no paragraph about
// groups.
KV_ReadOnlyIterator<KV_UID> NoGroups() {
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(KV_Vector<KV_UID>()));
}

KV_ReadOnlyIterator<KV_UID> Groups(std::initializer_list<KV_UID> ids) {
    KV_Vector<KV_UID> v;
    for (const KV_UID &id : ids)
        v.Append(id);
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(v));
}

// A group of flight profiles.
Dravik_Chunk_Group *AddProfileGroup(Dravik_Case &aCase, const char *name,
                                    std::initializer_list<const char *> items) {
    return AddGroup(aCase, name, items, {Dravik_GetFlightProfileChunkTypeId()});
}

// Chooses the chunks of the type whose name matches the test.
void Choose(KV_RegistryFolder &store, const KV_UID &type, const char *test,
            std::initializer_list<std::pair<int32_t, int32_t>> linkChoices = {}) {
    // Stores a filter with a single test on the name, so "P*" takes P1 and P2 while "P1" takes
    // just the one. The options go to the folder given, which lets a test use a store in memory or
    // the command's own.
    MultipleInstanceChunkImportOptionsType options;
    options.FilteringOptions =
        Dravik_FilteringOptions(type, Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    pairs.SetLength(1, Dravik_FilteringOptions_KeyTestPair{Dravik_GetSortingAndFilteringKey_Name(), test});
    options.FilteringOptions.SetKeyTestPairs(pairs);
    // The first number is the index of a link field of the type, the second the choice for it.
    // Without entries no choice is stored and the import falls back on its default.
    for (const auto &[index, choice] : linkChoices)
        options.ChunkLinkFieldOptions.AddOrUpdate(index, ChunkLinkFieldOptionsType{choice});
    SetMultipleInstanceChunkImportOptions(options, type, &store);
}

Strings Names(Dravik_Case &aCase, const KV_UID &type) {
    return ChunkNames(aCase, type);
}

// The text of the history event the import recorded.
std::string ImportHistoryText(Dravik_Case &aCase) {
    // Returns the first import event's notes. "(none)" tells an import that recorded nothing from
    // one whose text is wrong.
    for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment())
        if (it.Value()->GetEventType() == Dravik_HistoryEvent_ImportNoiseCaseFile)
            return Str(it.Value()->GetNotes());
    return "(none)";
}

// Records every import in the history for the test's life.
struct RecordImports {
    // Initialized before the constructor's body runs, so it holds the options as they were; the
    // destructor puts them back for the code that follows.
    Dravik_HistoryOptions Saved = Dravik_GetHistoryOptions();
    RecordImports() {
        Dravik_GetHistoryOptions().HistoryRecordingActive = true;
        Dravik_GetHistoryOptions().EventActions.AddOrUpdate(Dravik_HistoryEvent_ImportNoiseCaseFile,
                                                            Dravik_HistoryEventAction_AlwaysRecord);
    }
    ~RecordImports() { Dravik_GetHistoryOptions() = Saved; }
};

// The summary's heading, then its list of what will be imported.
const char *const SummaryHeading = "                        IMPORT SUMMARY\n"
                                   "\n"
                                   "This is a summary of the import options that have been selected\n"
                                   "on the other pages of this dialog box.\n"
                                   "\n"
                                   "The following data will be imported from \"other.dravik\":\n"
                                   "\n";
// The summary when nothing is chosen. It names "other.dravik", so a comparison with it needs an
// import file of that name.
const std::string DefaultSummary =
    std::string(SummaryHeading) + "    Nothing: no objects or options are chosen on the other pages.\n";
} // namespace

TEST(ImportFromNoiseCaseFile, AnEmptyStoreGivesTheDefaults) {
    // A folder in memory, handed to each getter, keeps the test away from the program's own
    // configuration.
    KV_RegistryFolder store;
    EXPECT_EQ(Str(GetImportFromCaseFileName(&store).GetFileName()), "Case to Import From.dravik");
    const ImportedChunkNameChangeOptionsType names = GetImportedChunkNameChangeOptions(&store);
    for (const KV_String *text : {&names.InstanceNamePrefix, &names.InstanceNameSuffix, &names.LongNamePrefix,
                                  &names.LongNameSuffix, &names.NotesPrefix})
        EXPECT_EQ(Str(*text), "");
    EXPECT_FALSE(GetAutomaticallyImportLinkedChunks(&store));
    EXPECT_EQ(GetInitialGroupSettings(&store).GetNumElements(), 0);
    // Walks the registered user types instead of a fixed list, so a type added later must meet the
    // same defaults.
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User(); it.IsValid(); it.Increment()) {
        const KV_UID id = it.Value()->GetId();
        if (!it.Value()->IsMultipleInstance()) {
            EXPECT_FALSE(GetSingleInstanceChunkImportOptions(id, &store).Import);
            continue;
        }
        const MultipleInstanceChunkImportOptionsType options =
            GetMultipleInstanceChunkImportOptions(id, &store);
        // The default filter lets nothing through, so an import with an untouched store copies no
        // objects.
        EXPECT_TRUE(options.FilteringOptions.IsPassNoneFilter());
        EXPECT_EQ(options.FilteringOptions.GetChunkTypeId(), id);
        EXPECT_EQ(options.ChunkLinkFieldOptions.GetNumElements(), 0);
    }
    // History events and messages belong to the case they are in, and the import does not offer
    // them.
    EXPECT_FALSE(IsImportChunkType(Dravik_GetHistoryEventChunkType()));
    EXPECT_FALSE(IsImportChunkType(Dravik_ChunkType::GetTypeFromId(Dravik_GetMessagesChunkTypeId())));
    EXPECT_TRUE(IsImportChunkType(Dravik_GetFlightProfileChunkType()));
}

TEST(ImportFromNoiseCaseFile, OptionsRoundTripThroughTheStore) {
    KV_RegistryFolder store;
    const KV_UID g1 = KV_UID::GenerateUnique(), i1 = KV_UID::GenerateUnique(), g2 = KV_UID::GenerateUnique(),
                 i2 = KV_UID::GenerateUnique();
    SetInitialGroupSettings(KV_Map<KV_UID, KV_UID>(), &store);
    EXPECT_EQ(Str(KV_GetString(&store, "InitialGroupSettings", "x")), "");
    KV_Map<KV_UID, KV_UID> settings;
    settings.AddOrUpdate(g1, i1);
    settings.AddOrUpdate(g2, i2);
    SetInitialGroupSettings(settings, &store);
    EXPECT_EQ(KV_GetString(&store, "InitialGroupSettings", "").GetLength(), 159);
    KV_Map<KV_UID, KV_UID> back = GetInitialGroupSettings(&store);
    KV_UID item;
    EXPECT_EQ(back.GetNumElements(), 2);
    EXPECT_TRUE(back.GetValue(g2, item) && item == i2);

    // A lone third field is ignored and a pair with a null UID dropped.
    const std::string g = Str(g1.GetTextRepresentation()), i = Str(i1.GetTextRepresentation());
    // Fields are read in pairs of group and item: g,i makes one pair and the third field has no
    // partner, so one element remains.
    KV_SetString(&store, "InitialGroupSettings", (g + "," + i + "," + g).c_str());
    EXPECT_EQ(GetInitialGroupSettings(&store).GetNumElements(), 1);
    KV_SetString(&store, "InitialGroupSettings", (g + "," + Str(KV_UID().GetTextRepresentation())).c_str());
    EXPECT_EQ(GetInitialGroupSettings(&store).GetNumElements(), 0);
    // Text that is no UID throws, unlike the two cases above, which are dropped quietly. The
    // import relies on this to stop before it changes the case.
    KV_SetString(&store, "InitialGroupSettings", (g + ",not-a-uid").c_str());
    EXPECT_THROW(GetInitialGroupSettings(&store), KV_Exception);

    const KV_UID tracks = Dravik_GetFlightTrackChunkTypeId();
    Choose(store, tracks, "T*", {{0, 1}});
    MultipleInstanceChunkImportOptionsType options = GetMultipleInstanceChunkImportOptions(tracks, &store);
    ChunkLinkFieldOptionsType choice;
    EXPECT_TRUE(options.ChunkLinkFieldOptions.GetValue(0, choice));
    EXPECT_EQ(choice.InitialValue, 1);
    EXPECT_EQ(Str(options.FilteringOptions.GetKeyTestPairs()[0].Test), "T*");
    // Storing an empty map must clear the choice written before; otherwise the entry for index 0
    // would come back on the next read.
    options.ChunkLinkFieldOptions = KV_Map<int32_t, ChunkLinkFieldOptionsType>();
    SetMultipleInstanceChunkImportOptions(options, tracks, &store);
    EXPECT_EQ(GetMultipleInstanceChunkImportOptions(tracks, &store).ChunkLinkFieldOptions.GetNumElements(),
              0);
    // Each type has a folder of its own, named by a fixed prefix and the type's UID.
    const KV_RegistryFolder *typeFolder = store.GetFolderIfExists(
        KV_String("MultipleInstanceChunkImportOptions_") + tracks.GetTextRepresentation());
    ASSERT_NE(typeFolder, nullptr);
    // The sequence itself remains, with no items in it.
    EXPECT_EQ(typeFolder->GetSequence("ChunkLinkFieldOptions")->GetNumItems(), 0);
}

TEST(ImportFromNoiseCaseFile, TheSummaryDescribesTheOptions) {
    Dravik_Case &current = FreshCurrentCase();
    OtherCase imported;
    KV_RegistryFolder store;
    // The summary quotes just the last part of this path.
    const KV_FileName file("/data/cases/other.dravik");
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
    // The line about names follows the default text even though no object is chosen, so the two
    // parts of the summary are independent.
    for (const auto &c : names) {
        // The order is name prefix, name suffix, long name prefix, long name suffix, notes prefix.
        // The calls below rely on positions in the same way.
        SetImportedChunkNameChangeOptions({c.Prefix, c.Suffix, "", "", ""}, &store);
        EXPECT_EQ(Str(GetSummaryText(imported, file, NoGroups(), &store)),
                  std::string(DefaultSummary) + "\n\n" + c.Line);
    }
    SetImportedChunkNameChangeOptions({"", "", "", "(old)", "From B\nchecked"}, &store);
    SetAutomaticallyImportLinkedChunks(true, &store);
    Choose(store, Dravik_GetFlightProfileChunkTypeId(), "F*");
    // Runways are a multiple-instance type, so this single-instance setting adds no line to the
    // summary expected below.
    SetSingleInstanceChunkImportOptions({true}, Dravik_GetRunwayChunkTypeId(), &store);
    const Dravik_Chunk_Group *one = AddProfileGroup(current, "Category", {"Based", "Transient"});
    KV_Map<KV_UID, KV_UID> settings;
    // Items count from zero, so this is "Transient", and not the first item, which could be
    // mistaken for a default.
    settings.AddOrUpdate(one->GetInstanceId(), one->GetItems()[1].GetId());
    SetInitialGroupSettings(settings, &store);
    const std::string text = Str(GetSummaryText(imported, file, Groups({one->GetInstanceId()}), &store));
    // The fixed heading is checked by itself, which keeps a mismatch in the variable part below
    // short to read.
    EXPECT_EQ(text.substr(0, std::string(SummaryHeading).size()), SummaryHeading);
    const std::string rest = text.substr(std::string(SummaryHeading).size());
    // The notes text spans two lines, and each is indented by four blanks in the summary.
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
    // This group has no entry in the stored settings and is shown with Home, its sole item. Two
    // groups also switch the paragraph to its plural wording.
    const Dravik_Chunk_Group *two = AddProfileGroup(current, "Basing", {"Home"});
    const std::string both =
        Str(GetSummaryText(imported, file, Groups({one->GetInstanceId(), two->GetInstanceId()}), &store));
    EXPECT_NE(both.find("The following groups appear in the current case"), std::string::npos);
    EXPECT_NE(both.find("values for these groups:\n\n    Category = Transient\n    Basing = Home\n"),
              std::string::npos);
}

TEST(ImportFromNoiseCaseFile, OnlyGroupsTheImportedCaseLacksNeedAValue) {
    Dravik_Case &current = FreshCurrentCase();
    OtherCase imported;
    // Three groups are added to the current case and just this one needs a value. "Shared" is
    // matched by name although the two groups have different items, and "Empty" has no item that
    // could be chosen.
    const KV_UID fresh = AddProfileGroup(current, "Fresh", {"A"})->GetInstanceId();
    AddProfileGroup(current, "Shared", {"A"});
    AddProfileGroup(current, "Empty", {});
    AddProfileGroup(imported, "Shared", {"B"});
    std::vector<KV_UID> before;
    for (auto it = GetApplicableInitialGroups(imported, current); it.IsValid(); it.Increment())
        before.push_back(it.Value());
    // The required groups are in both cases under the same UIDs.
    EXPECT_EQ(before, std::vector<KV_UID>{fresh});
}

TEST(ImportFromNoiseCaseFile, NamesGetTheirPrefixAndSuffixWithinTheLimit) {
    const Dravik_ChunkType *groups = Dravik_GetGroupChunkType();
    // The results below are worked out for a limit of 15, so a change of the limit should stop the
    // test here first.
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
    // The name gives way before prefix and suffix do. With "I-" and "-X" there is room for 15 - 2
    // - 2 = 11 letters, giving I-ABCDEFGHIJK-X. "PREFIX-" takes 7 places and its long suffix needs
    // more than the other 8, so the name vanishes and the suffix is cut to "-A-LONG-".
    for (const auto &c : cases)
        EXPECT_EQ(Str(CreateModifiedInstanceName(c.Name, c.Prefix, c.Suffix, groups)), c.Result) << c.Name;
}

namespace {
// The other case: runway R1, track T1 on it, and profiles P1 and P2 flying T1.
struct ImportFixture {
    // A reference to the program's current case, emptied for the fixture; Imported and Store
    // belong to the fixture and end with it.
    Dravik_Case &Current = FreshCurrentCase();
    OtherCase Imported;
    KV_RegistryFolder Store;
    RecordImports Recording;
    Dravik_Chunk_FlightProfile *P1 = nullptr;
    Dravik_Chunk_FlightTrack *T1 = nullptr;

    ImportFixture() {
        T1 = AddTrack(Imported, Dravik_FlightTrackType_Departure, "T1");
        // AddTrack has given the track a runway already; it is looked up through the track's link
        // and renamed.
        Dravik_GetRunway(T1->GetRunwayOrPad(), Imported)->SetInstanceName("R1");
        P1 = AddProfile(Imported, example::Kaldo, {Point({0})}, T1);
        P1->SetInstanceName("P1");
        P1->SetLongName("First profile");
        // The trailing blank lines are there for the notes test, which expects them to be gone
        // from the copy.
        P1->SetNotes("Flown daily\n\n  ");
        AddProfile(Imported, example::Kaldo, {Point({0})}, T1)->SetInstanceName("P2");
        // The case to import is passed in memory, so this path is not opened; it supplies the name
        // that the summary quotes.
        KV_SetFileName(&Store, "ImportFromCaseFileName", KV_FileName("/x/other.dravik"));
    }
    Dravik_Chunk *CurrentChunk(const KV_UID &type, const char *name) {
        return Current.GetChunkByInstanceName(type, name);
    }
};
} // namespace

TEST(ImportFromNoiseCaseFile, LinkedImportBringsTheTrackAndItsRunwayLinkedToEachOther) {
    ImportFixture f;
    // Just P1 is chosen. T1 and R1 can arrive only by following links, from the profile to the
    // track and from the track to the runway, and P2 must stay behind although it flies the same
    // track.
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
    // The copy has a UID of its own, so links copied as they stand would point into the other
    // case. The next two checks show them turned to the copied track and runway.
    EXPECT_NE(profile->GetInstanceId(), f.P1->GetInstanceId());
    EXPECT_EQ(profile->GetFlightTrack(), track->GetInstanceId());
    EXPECT_EQ(track->GetRunwayOrPad(), runway->GetInstanceId());
    EXPECT_EQ(Str(profile->GetLongName()), "First profile");
    // The imported case is left as it was.
    EXPECT_EQ(f.P1->GetFlightTrack(), f.T1->GetInstanceId());
    EXPECT_EQ(Names(f.Imported, Dravik_GetFlightProfileChunkTypeId()), (Strings{"P1", "P2"}));

    const std::string history = ImportHistoryText(f.Current);
    // The details list what is linked to ahead of what links to it: runways, tracks, profiles.
    // They come at the end of the notes, after the summary.
    const std::string details = "\n\n\n                        IMPORT DETAILS\n\n"
                                "The following runways were imported:\n    R1\n\n"
                                "The following flight tracks were imported:\n    T1\n\n"
                                "The following flight profiles were imported:\n    P1\n\n";
    // Guards the subtraction below: with a shorter history it would wrap round and substr would
    // throw.
    ASSERT_GT(history.size(), details.size());
    EXPECT_EQ(history.substr(history.size() - details.size()), details);
    // The beginning is all that agrees with the default summary here, because this import does
    // choose something.
    EXPECT_EQ(history.substr(0, 40), std::string(DefaultSummary).substr(0, 40));
}

// An import that would add an object under a name its type already bears in the case, or two
// imported objects of one name, says which and asks: Cancel imports nothing, OK imports them all.
// A prefix that gives them names of their own asks nothing.
TEST(ImportFromNoiseCaseFile, ObjectsOfANameTheCaseHoldsAreNamedAndAskedAbout) {
    const std::string question = "Objects of the Same Name\n"
                                 "The objects below would be imported under names that objects of their "
                                 "type in the\nDravik case (or other imported objects) already bear, so "
                                 "that the case would hold\ntwo objects of each name.  Press OK to import "
                                 "them all the same, or Cancel to import\nnothing; a prefix or a suffix on "
                                 "the \"Name and Notes\" page gives them names of\ntheir own.\n\n";
    // The current case holds P1 and the import brings P1 and P2, so P1 clashes. A second imported
    // P2 clashes with the first one and is listed once. With the prefix "B-" nothing clashes, so
    // nothing is asked and the prepared Cancel goes unused.
    const struct {
        Dravik_Answer Answer;
        const char *Prefix;
        bool SecondP2; // the imported case holds a second profile "P2"
        std::string Asked;
        Strings Profiles; // the current case's afterwards
    } cases[] = {
        {Dravik_Answer::Cancel, "", false, question + "    Flight Profiles: P1\n", {"P1"}},
        {Dravik_Answer::OK, "", false, question + "    Flight Profiles: P1\n", {"P1", "P1", "P2"}},
        {Dravik_Answer::Cancel, "B-", false, "(none)", {"B-P1", "B-P2", "P1"}},
        {Dravik_Answer::OK,
         "",
         true,
         question + "    Flight Profiles: P1\n    Flight Profiles: P2\n",
         {"P1", "P1", "P2", "P2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Prefix) + (c.Answer == Dravik_Answer::OK ? " OK" : " Cancel"));
        // Made anew for each row, so that every row starts with a fresh current case and an empty
        // store.
        ImportFixture f;
        if (c.SecondP2)
            AddProfile(f.Imported, example::Kaldo, {Point({0})}, f.T1)->SetInstanceName("P2");
        Dravik_AddFlightProfile(f.Current)->SetInstanceName("P1");
        Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P*");
        SetImportedChunkNameChangeOptions({c.Prefix, "", "", "", ""}, &f.Store);
        const int32_t before = f.Current.GetNumChunks();
        // Gives the prepared answer to questions asked while it lives and keeps their texts.
        DravikAnsweringCaseUserInterface ui(c.Answer);
        bool cancelled = false;
        try {
            AddImportedChunksToCurrentCase(f.Imported, &f.Store);
        } catch (const KV_CancelCurrentOperationException &) {
            cancelled = true;
        }
        EXPECT_EQ(ui.GetReports().empty() ? std::string("(none)") : ui.GetReports().back(), c.Asked);
        // Sorted because the order in which copies are added does not matter here.
        Strings profiles = Names(f.Current, Dravik_GetFlightProfileChunkTypeId());
        std::sort(profiles.begin(), profiles.end());
        EXPECT_EQ(profiles, c.Profiles);
        // A Cancel counts just where a question was asked; the row with the prefix must run to its
        // end.
        EXPECT_EQ(cancelled, c.Answer == Dravik_Answer::Cancel && c.Asked != "(none)");
        if (cancelled) {
            // The count covers all chunks, so a history event left behind by the cancelled import
            // would show too.
            EXPECT_EQ(f.Current.GetNumChunks(), before);
        }
    }
}

TEST(ImportFromNoiseCaseFile, ATargetTheCurrentCaseHoldsByNameIsLinkedNotCopied) {
    ImportFixture f;
    // Added before the import and given the name of the imported track's runway, so that the link
    // has a target by name.
    Dravik_Chunk_Runway *existing = Dravik_AddRunway(f.Current);
    existing->SetInstanceName("R1");
    Choose(f.Store, Dravik_GetFlightTrackChunkTypeId(), "T1");
    SetAutomaticallyImportLinkedChunks(true, &f.Store);
    AddImportedChunksToCurrentCase(f.Imported, &f.Store);
    // One R1 means that linked import did not bring a second one, although it is switched on.
    EXPECT_EQ(Names(f.Current, Dravik_GetRunwayChunkTypeId()), Strings{"R1"});
    const auto *track =
        static_cast<Dravik_Chunk_FlightTrack *>(f.CurrentChunk(Dravik_GetFlightTrackChunkTypeId(), "T1"));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetRunwayOrPad(), existing->GetInstanceId());
}

TEST(ImportFromNoiseCaseFile, LinkChoicesDecideEachCopiedLink) {
    // Choice 0 links the copied profile to the copied track, and choice 1 leaves the link null.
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
        // Index 0 is the profile's link to its flight track.
        Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P1", {{0, c.TrackChoice}});
        SetAutomaticallyImportLinkedChunks(true, &f.Store);
        AddImportedChunksToCurrentCase(f.Imported, &f.Store);
        const auto *profile = static_cast<Dravik_Chunk_FlightProfile *>(
            f.CurrentChunk(Dravik_GetFlightProfileChunkTypeId(), "P1"));
        const Dravik_Chunk *track = f.CurrentChunk(Dravik_GetFlightTrackChunkTypeId(), "T1");
        // The track must be present in all three rows: choice 1 clears the link in the profile but
        // does not keep the track from being copied.
        ASSERT_TRUE(profile && track) << c.TrackChoice;
        EXPECT_EQ(profile->GetFlightTrack(), c.Linked ? track->GetInstanceId() : KV_UID()) << c.TrackChoice;
        // Whatever the choice, the UID of the track in the other case must not remain in the copy.
        EXPECT_NE(profile->GetFlightTrack(), f.T1->GetInstanceId());
    }
    // Without linked import the track is found by its prefixed name first, then by its own name.
    ImportFixture f;
    // The store of this new fixture is empty, so linked import is off and the track has to be
    // found among those of the current case.
    Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P1");
    SetImportedChunkNameChangeOptions({"B-", "", "", "", ""}, &f.Store);
    Dravik_Chunk_FlightTrack *plain = AddTrack(f.Current, Dravik_FlightTrackType_Arrival, "T1");
    // Both candidates exist, and the link must go to this one. They are arrivals while the
    // imported T1 is a departure, so the match goes by name and not by track type.
    Dravik_Chunk_FlightTrack *prefixed = AddTrack(f.Current, Dravik_FlightTrackType_Arrival, "B-T1");
    AddImportedChunksToCurrentCase(f.Imported, &f.Store);
    const auto *profile = static_cast<Dravik_Chunk_FlightProfile *>(
        f.CurrentChunk(Dravik_GetFlightProfileChunkTypeId(), "B-P1"));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetFlightTrack(), prefixed->GetInstanceId());
    // Still the two tracks added by hand: none was copied.
    EXPECT_EQ(Names(f.Current, Dravik_GetFlightTrackChunkTypeId()), (Strings{"B-T1", "T1"}));
    (void)plain;
}

TEST(ImportFromNoiseCaseFile, NamesNotesAndGroupsOfTheCopiesFollowTheOptions) {
    ImportFixture f;
    // The group is in the current case alone, so the copied profile takes its value from the
    // stored setting and not from the other case.
    Dravik_Chunk_Group *group = AddProfileGroup(f.Current, "Category", {"Based", "Transient"});
    KV_Map<KV_UID, KV_UID> settings;
    settings.AddOrUpdate(group->GetInstanceId(), group->GetItems()[1].GetId());
    SetInitialGroupSettings(settings, &f.Store);
    // With the prefix "[" the long name comes to more than 91 characters, so it is cut to 80 and
    // nothing of the original name is left.
    const std::string longSuffix(90, 'L');
    Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P1");
    // Blanks around the prefix, the suffix and the notes text are trimmed, so P1 becomes "B-P1-2".
    // The indent of the notes' second line is inside the text and stays.
    SetImportedChunkNameChangeOptions({"  B-", "-2  ", "[", longSuffix.c_str(), "  Imported\n  from B"},
                                      &f.Store);
    AddImportedChunksToCurrentCase(f.Imported, &f.Store);
    const Dravik_Chunk *copy = f.CurrentChunk(Dravik_GetFlightProfileChunkTypeId(), "B-P1-2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Str(copy->GetLongName()), ("[" + longSuffix).substr(0, 80));
    // The added text stands on lines of its own ahead of the original notes, which lose their
    // trailing blank lines.
    EXPECT_EQ(Str(copy->GetNotes()), "Imported\n  from B\nFlown daily");
    EXPECT_EQ(Str(Dravik_GetSortingAndFilteringKeyValue(group->GetInstanceId(), *copy, f.Current, false)),
              "Transient");
}

TEST(ImportFromNoiseCaseFile, UnreadableGroupSettingsChangeNothing) {
    ImportFixture f;
    // Profiles and their links are chosen, so the import has plenty to copy; the unchanged count
    // below then means that the settings were read before anything was added.
    Choose(f.Store, Dravik_GetFlightProfileChunkTypeId(), "P*");
    SetAutomaticallyImportLinkedChunks(true, &f.Store);
    KV_SetString(&f.Store, "InitialGroupSettings", "not-a-uid,also-not");
    const int32_t before = f.Current.GetNumChunks();
    EXPECT_THROW(AddImportedChunksToCurrentCase(f.Imported, &f.Store), KV_Exception);
    EXPECT_EQ(f.Current.GetNumChunks(), before);
}

TEST(ImportFromNoiseCaseFile, NothingChosenImportsNothing) {
    ImportFixture f;
    const int32_t before = f.Current.GetNumChunks();
    AddImportedChunksToCurrentCase(f.Imported, &f.Store);
    // Only the history event is new.
    EXPECT_EQ(f.Current.GetNumChunks(), before + 1);
    // The details heading is written even with nothing to list under it.
    EXPECT_EQ(ImportHistoryText(f.Current),
              std::string(DefaultSummary) + "\n\n\n                        IMPORT DETAILS\n\n");
}

namespace {
namespace fs = std::filesystem;

// A folder of the test's own, removed with the object.
struct ScratchFolder {
    // The process id keeps test processes that run side by side out of each other's folders; the
    // constructor clears what an earlier process with the same id may have left.
    fs::path Path = fs::temp_directory_path() / ("dravik_import_command_" + std::to_string(getpid()));
    ScratchFolder() {
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~ScratchFolder() { fs::remove_all(Path); }
};

// Turns an exception into "title: text", so that a test can compare it as a string. Work that does
// not throw gives "(no error)", which fails such a comparison readably.
std::string Description(const std::function<void()> &work) {
    try {
        work();
    } catch (const KV_Exception &e) {
        return Str(e.GetName()) + ": " + sondrel_test::SystemText(e.GetDescription().GetCharPtr());
    }
    return "(no error)";
}
} // namespace

// The content decides the reader, never the name; a file of no kind names its absolute path.
TEST(ImportFromNoiseCaseFile, TheFirstReaderThatKnowsTheContentReadsIt) {
    ScratchFolder folder;
    OtherCase saved;
    Dravik_AddRunway(saved)->SetInstanceName("Saved R1");
    // A binary case under an extension that is not a case's: reading it correctly shows that the
    // name was not consulted.
    const fs::path caseNamedOps = folder.Path / "really-a-case.ops";
    Dravik_SaveCase(Name(caseNamedOps), saved, Dravik_CaseFileFormat_Binary);
    Dravik_Case fromCase;
    LoadImportCase(Name(caseNamedOps), fromCase);
    EXPECT_EQ(Names(fromCase, Dravik_GetRunwayChunkTypeId()), Strings{"Saved R1"});

    // A DVK file named as a case is read as DVK.
    const fs::path dvkNamedCase = folder.Path / "old.dravik";
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the file is loaded.
    std::ofstream(dvkNamedCase) << "/* DRAVIK SOURCE file\nname\nnotes\n0 0 1 0 0 0 0 0 0\n/RUNWAY SECTION\n"
                                   "R9 0 0 0 0 0 0\nB -117 35 -116.9 35\n";
    Dravik_Case fromDVK;
    LoadImportCase(Name(dvkNamedCase), fromDVK);
    EXPECT_EQ(Names(fromDVK, Dravik_GetRunwayChunkTypeId()), Strings{"R9"});

    const fs::path unknown = folder.Path / "notes.dravik";
    std::ofstream(unknown) << "just some notes\n";
    Dravik_Case scratch;
    // The whole message is compared, including the path, which SystemText brings back to the form
    // the system uses.
    EXPECT_EQ(Description([&] { LoadImportCase(Name(unknown), scratch); }),
              "Error Reading Noise Case File: Dravik cannot recognize the type of this file.\n\nThis error "
              "occurred while attempting to read data from the file \"" +
                  unknown.string() + "\".");
    // A reader's own error keeps its title and gains the paragraph.
    const std::string damaged = std::string(SONDREL_TEST_DATA_DIR) + "/dvk/changed/track_type_4.dvk";
    // Here the file is recognized and its reader fails partway, so its own message must survive
    // with the path paragraph added.
    const std::string text = Description([&] { LoadImportCase(Name(damaged), scratch); });
    EXPECT_NE(text.find("The number 4 is out of range."), std::string::npos) << text;
    EXPECT_NE(text.find("while attempting to read data from the file \"" + damaged + "\"."),
              std::string::npos)
        << text;
}

namespace {
// The configuration store of the test program, in a folder of the test's own.
class CommandStorePlugin : public KVF_PLUGIN_ApplicationConfigurationRegistryPlugin {
public:
    // Static because TearDown needs the path without having the plugin at hand. It depends on the
    // process id, so all callers within one test get the same file.
    static fs::path File() {
        return fs::temp_directory_path() / ("dravik_import_store_" + std::to_string(getpid())) / "Dravik.cfg";
    }
    KV_FileName GetConfigurationRegistryFilename() const override { return Name(File()); }
};

// The initialization service is given a plain function, so the plugin is a static local: one
// object receives all stages and lives until the process ends.
void CommandStoreStages(KV_InitializationService::StageType stage) {
    static CommandStorePlugin plugin;
    plugin.Initialize(stage);
}

std::vector<std::string> CommandNotes;
// Filled when an options dialog is noted and left alone for other dialogs, so it still holds the
// pages after the script has ended.
std::vector<std::string> PageLabels;

void RunCommandLater() {
    // Queued for the same reason as a user's command: it stays open while the steps answer its
    // dialogs. The note about how it ended therefore comes after theirs, and KeepGoing then
    // releases the step that waits for the end.
    RunLater([] {
        try {
            ImportFromNoiseCaseFile();
            CommandNotes.push_back("done");
        } catch (const KV_CancelCurrentOperationException &) {
            CommandNotes.push_back("cancelled");
        } catch (const KV_Exception &e) {
            CommandNotes.push_back("error");
        }
        KeepGoing();
    });
}

// Has to be called before the command runs: the file dialog takes the queued answer, so it does
// not appear as a step of the script.
void AnswerOpenDialog(const fs::path &file) {
    W32SI_CommonDialogAnswer answer;
    answer.kind = W32SI_DIALOG_OPENFILE;
    const std::string name = sondrel_test::ProgramPath(file);
    answer.fileName = name.c_str();
    W32SI_QueueCommonDialogAnswer(&answer);
}

// Notes the front dialog's title and its page labels, then types the key.
std::function<void()> NoteDialogAndType(UINT key, const char *png = nullptr) {
    // Captured by value, since the step runs long after this function has returned.
    return [key, png] {
        KVF_DialogBox *d = FrontDialog();
        CommandNotes.push_back(d ? "dialog: " + Str(d->GetTitle()) : "no dialog");
        // The cast gives null for a message box, and for no dialog at all, so just the options
        // dialog changes PageLabels. Its levels are opened first so that nested pages are listed
        // as well.
        if (auto *options = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(d)) {
            options->GetPageList()->OpenAll();
            PageLabels = ListTexts(options->GetPageList());
        }
        if (png) {
            fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
            W32SI_SaveScreenPng(((std::string(SONDREL_BINARY_DIR) + "/demo/") + png).c_str(), nullptr);
        }
        // The key comes last because it may close the dialog that was just noted and photographed.
        TypeKeyAndGoOn(key);
    };
}

// The current case holds one runway, "Open R1", and no group; the user-action notifications are
// noted.
class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        CommandNotes.clear();
        PageLabels.clear();
        // Without the required groups, so that only a test's own group asks for a value.
        Dravik_Case fresh;
        Dravik_AddRunway(fresh)->SetInstanceName("Open R1");
        Current().Copy(fresh);
        Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
            CommandNotes.push_back(std::string(before ? "before " : "after ") + std::to_string(action));
        });
        // A copy in the test's own folder, so that the remembered path and the name in the
        // dialog's title are known to the test.
        fs::copy_file((std::string(SONDREL_TEST_DATA_DIR) + "/dvk/full.dvk").c_str(),
                      Folder.Path / "old.dvk");
    }
    void TearDown() override {
        // The hook is global to the program and would go on noting actions after the test.
        Dravik_SetUserActionTestHook({});
        fs::remove_all(CommandStorePlugin::File().parent_path());
    }
    static Dravik_Case &Current() { return *Dravik_GetCurrentCase(); }
    // The store's folder and its plugin have to be in place before the program starts, because the
    // steps and the command read and write options through it.
    void Run(std::vector<std::function<void()>> steps) {
        fs::create_directories(CommandStorePlugin::File().parent_path());
        KV_InitializationService::Register(CommandStoreStages);
        RunProgramHere([] { return new PlacingRecorder; }, std::move(steps));
    }
    // Reads the store through GetOptionsFolder, so the tests call it from within a step, while the
    // program is still running.
    std::string Remembered() const {
        return sondrel_test::SystemText(Str(GetImportFromCaseFileName(GetOptionsFolder()).GetPathName()));
    }

    ScratchFolder Folder;
    RecordImports Recording;
};
} // namespace

// Cancel in the options dialog: nothing copied, the options as they were, the file remembered.
TEST_F(ImportCommand, CancelKeepsTheCaseAndTheOptionsButRemembersTheFile) {
    RUN_IN_A_FRESH_PROCESS();
    std::string rememberedAfter;
    bool optionsKept = false;
    // Reads the filter from the store on each call, so two calls compare what was stored before
    // and after the command.
    const auto runwayOptions = [] {
        return GetMultipleInstanceChunkImportOptions(Dravik_GetRunwayChunkTypeId(), GetOptionsFolder())
            .FilteringOptions;
    };
    Dravik_FilteringOptions before;
    // Return dismisses the warning about the DVK file and brings up the options dialog, which
    // Escape cancels. The last step runs once the command has noted its end.
    Run({[&] {
             Choose(*GetOptionsFolder(), Dravik_GetRunwayChunkTypeId(), "2*");
             before = runwayOptions();
             AnswerOpenDialog(Folder.Path / "old.dvk");
             RunCommandLater();
         },
         NoteDialogAndType(VK_RETURN), NoteDialogAndType(VK_ESCAPE, "dravik-import-from-case-options.png"),
         [&] {
             // Carried out through captured references, since the options are to be read while the
             // program runs and checked after it.
             rememberedAfter = Remembered();
             optionsKept = runwayOptions() == before;
             KeepGoing();
         }});
    // There is no "after 1024": cancelling ends the command without completing the user action.
    EXPECT_EQ(Joined(CommandNotes), "before 1024 dialog: Warning dialog: Importing From Noise Case File "
                                    "\"old.dvk\" cancelled");
    EXPECT_EQ(Names(Current(), Dravik_GetRunwayChunkTypeId()), Strings{"Open R1"});
    EXPECT_EQ(rememberedAfter, (Folder.Path / "old.dvk").string());
    EXPECT_TRUE(optionsKept);
    // No group of the current case lacks in the imported one: no Group Settings page.
    ASSERT_GE(PageLabels.size(), 5u);
    EXPECT_EQ(Strings(PageLabels.begin(), PageLabels.begin() + 4),
              (Strings{"Name and Notes", "Linked Objects", "Import", "Case"}));
    EXPECT_EQ(PageLabels.back(), "Summary");
    // The guard above allows for this index and for the four labels taken from the front.
    EXPECT_EQ(PageLabels[PageLabels.size() - 2], "Run");
    for (const char *absent : {"Group Settings", "History Events", "Messages"})
        EXPECT_EQ(std::count(PageLabels.begin(), PageLabels.end(), absent), 0) << absent;
}

// OK copies what the options choose as one user action, with the history event; a group of the
// current case the imported one lacks brings the Group Settings page.
TEST_F(ImportCommand, OkCopiesTheChosenObjectsAsOneUserAction) {
    RUN_IN_A_FRESH_PROCESS();
    // The DVK file has no such group, so a value is needed for it; the other tests of this fixture
    // leave the group out.
    AddProfileGroup(Current(), "Squadron", {"Red", "Blue"});
    Run({[&] {
             // Of the runways in the file, "2*" lets 27R through.
             Choose(*GetOptionsFolder(), Dravik_GetRunwayChunkTypeId(), "2*");
             AnswerOpenDialog(Folder.Path / "old.dvk");
             RunCommandLater();
         },
         NoteDialogAndType(VK_RETURN), NoteDialogAndType(VK_RETURN)});
    // "after 1024" follows the options dialog, so the copying lies within the same action that
    // began before the file was chosen.
    EXPECT_EQ(Joined(CommandNotes), "before 1024 dialog: Warning dialog: Importing From Noise Case File "
                                    "\"old.dvk\" after 1024 done");
    EXPECT_EQ(Names(Current(), Dravik_GetRunwayChunkTypeId()), (Strings{"27R", "Open R1"}));
    EXPECT_NE(ImportHistoryText(Current()).find("old.dvk"), std::string::npos)
        << ImportHistoryText(Current());
    ASSERT_GE(PageLabels.size(), 4u);
    // With a group to settle, its page stands between Linked Objects and Import; the cancelled
    // import above has those two side by side.
    EXPECT_EQ(Strings(PageLabels.begin(), PageLabels.begin() + 4),
              (Strings{"Name and Notes", "Linked Objects", "Group Settings", "Import"}));
}

// A case that always uses UTM zone 30 imports a runway of a case elsewhere, which the zone shows
// beyond its fields: before the import stands the editor names it, and the key given answers.
class ImportIntoAFarZone : public ImportCommand {
protected:
    // Sets the zone, runs the same import as the tests above and gives the key to the question
    // that follows the options dialog. The callers check what the case holds afterwards.
    void ImportAnswering(UINT key) {
        Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(Current());
        // The token is a local value: it is changed here and takes effect when it is handed back
        // to the metrics below.
        KVGIS_CoordinateSystemInputToken token = metrics->GetCoordinateSystem_Manual_InputToken();
        token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
        KVGIS_CoordinateSystemOptions_UTM utm;
        utm.SetZone(30);
        // Keeps zone 30 in use even though the imported runway lies elsewhere, which is what
        // brings up the question.
        utm.SetZoneFixed(true);
        token.SetOptions_UTM(utm);
        metrics->SetCoordinateSystem_Manual_InputToken(token);
        // Selects the manual system; the token describes it, and this setting makes the case use
        // it.
        metrics->SetCoordinateSystemMethod(Dravik_Chunk_Metrics::CoordinateSystemMethod_Manual);
        Run({[&] {
                 Choose(*GetOptionsFolder(), Dravik_GetRunwayChunkTypeId(), "2*");
                 AnswerOpenDialog(Folder.Path / "old.dvk");
                 RunCommandLater();
             },
             NoteDialogAndType(VK_RETURN), NoteDialogAndType(VK_RETURN), NoteDialogAndType(key)});
        // Searched for and not compared whole, because the notes after the question depend on the
        // key.
        const std::string notes = Joined(CommandNotes);
        EXPECT_NE(notes.find("dialog: Objects Outside the Coordinate System"), std::string::npos) << notes;
    }
};

TEST_F(ImportIntoAFarZone, CancelTakesTheImportBack) {
    RUN_IN_A_FRESH_PROCESS();
    ImportAnswering(VK_ESCAPE);
    // The options dialog was accepted before the question, so Cancel has to undo an import that
    // was already under way.
    EXPECT_EQ(Names(Current(), Dravik_GetRunwayChunkTypeId()), Strings{"Open R1"});
}

TEST_F(ImportIntoAFarZone, OkKeepsTheImport) {
    RUN_IN_A_FRESH_PROCESS();
    ImportAnswering(VK_RETURN);
    EXPECT_EQ(Names(Current(), Dravik_GetRunwayChunkTypeId()), (Strings{"27R", "Open R1"}));
}

// The summary says what the options give and takes no typing: a letter typed in it went into the
// text. Tab leaves it for the next control.
TEST_F(ImportCommand, TabInTheSummaryMovesTheFocusOnAndLeavesTheText) {
    RUN_IN_A_FRESH_PROCESS();
    // Each step stores what it sees here, because the dialog and its glyphs are gone by the time
    // the checks run.
    std::string before, typed, after, clicked, focus;
    KVF_TextEditGlyph *summary = nullptr;
    Run({[&] {
             AnswerOpenDialog(Folder.Path / "old.dvk");
             RunCommandLater();
         },
         NoteDialogAndType(VK_RETURN),
         [&] {
             // Each pointer is tested on the way, so a missing dialog or page leaves summary null.
             // The script still runs to its Escape and the assertion at the end reports the
             // failure.
             auto *options = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
             KVF_ListGlyph *list = options ? options->GetPageList() : nullptr;
             KVF_ListGlyphElement *page = list ? FindListElement(list, "Summary") : nullptr;
             if (page) {
                 // The levels above the page are opened before it is chosen, as they would be for
                 // a user.
                 if (!list->IsOpenToRoot(page))
                     list->OpenToRoot(page);
                 list->SimulateUserChoosingElement(page, false);
                 // Choosing the element does not by itself announce the change. The notification
                 // is sent by hand so that GetCurrentPage below gives the Summary page.
                 list->ManuallyDispatchListChangeNotification();
             }
             std::vector<KVF_TextEditGlyph *> edits;
             if (options && options->GetCurrentPage())
                 FindAll(options->GetCurrentPage()->GetClient(), edits);
             summary = edits.empty() ? nullptr : edits.front();
             if (summary) {
                 before = Str(summary->GetText());
                 // Clicks into the text; whether that gave it the focus is checked in the next
                 // step.
                 dravik_dialog_test::ClickOn(summary);
             }
             KeepGoing();
         },
         [&] {
             // Noted before the letter is typed: without the focus, an unchanged text would prove
             // nothing about typing.
             clicked = summary && summary->IsOnFocusPath() ? "summary" : "elsewhere";
             W32SI_TypeText("x");
             KeepGoing();
         },
         [&] {
             typed = summary ? Str(summary->GetText()) : "";
             TypeKeyAndGoOn(VK_TAB);
         },
         [&] {
             // Both are needed: a Tab taken as text would change the content, and a Tab ignored
             // would leave the focus where it was.
             focus = summary && summary->IsOnFocusPath() ? "summary" : "moved on";
             after = summary ? Str(summary->GetText()) : "";
             TypeKeyAndGoOn(VK_ESCAPE);
         }});
    // The pointer is just compared with null, since the dialog it belonged to has been closed; the
    // texts below are copies.
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(clicked, "summary");
    EXPECT_EQ(typed, before);
    EXPECT_EQ(focus, "moved on");
    EXPECT_EQ(after, before);
    EXPECT_NE(before.find("IMPORT SUMMARY"), std::string::npos) << before;
}

// A file that fails to read: the error alone, no warning report, the case unchanged.
TEST_F(ImportCommand, AFileThatFailsToReadChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path damaged = Folder.Path / "damaged.dvk";
    fs::copy_file((std::string(SONDREL_TEST_DATA_DIR) + "/dvk/changed/profile_track_undefined.dvk").c_str(),
                  damaged);
    std::string remembered;
    // No step answers a dialog here. The second step goes on when the command has noted its end,
    // and a report coming up in between would hold the script.
    Run({[&] {
             AnswerOpenDialog(damaged);
             RunCommandLater();
         },
         [&] {
             // The path is stored even when the file cannot be read, as it is when the options are
             // cancelled.
             remembered = Remembered();
             KeepGoing();
         }});
    // The user action was begun but not completed, and no dialog was noted.
    EXPECT_EQ(Joined(CommandNotes), "before 1024 error");
    EXPECT_EQ(Names(Current(), Dravik_GetRunwayChunkTypeId()), Strings{"Open R1"});
    EXPECT_EQ(remembered, damaged.string());
}
