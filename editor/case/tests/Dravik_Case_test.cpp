// The case: its single-instance chunks from construction, adding, duplicating, deleting and
// renaming with the name lookup, the natural sorted order, and which of the three checksums each
// kind of edit changes.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_RequiredChunks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
using Names = std::vector<std::string>;

// Copies the characters into a std::string, so that the assertions compare contents rather than
// pointers and print both texts on failure.
std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}
} // namespace

TEST(Case, NewCaseHoldsOneChunkOfEachSingleInstanceTypeNamedLikeIt) {
    Dravik_Case aCase;
    int singles = 0;
    // Walks the registered types rather than a fixed list, so a newly registered type is checked
    // without editing this test. Multiple-instance types must start with no chunks, the others
    // with exactly one.
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        const Names names = ChunkNames(aCase, type->GetId());
        if (type->IsMultipleInstance()) {
            EXPECT_TRUE(names.empty()) << Text(type->GetName());
            continue;
        }
        ++singles;
        ASSERT_EQ(names, Names{Text(type->GetName())});
        // A single-instance chunk carries its type's UID as its own instance UID, which is why a
        // type UID serves as the lookup key here.
        const Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(type->GetId());
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->GetChunkType(), type);
        EXPECT_EQ(chunk->GetContainingCase(), &aCase);
    }
    // The total has to match as well, which catches any chunk beyond those found type by type in
    // the loop.
    EXPECT_EQ(aCase.GetNumChunks(), singles);
    EXPECT_NE(Dravik_GetSite(aCase), nullptr);
}

TEST(Case, AddedChunksAreNamedUnnamedWithFreshUIDsAndTheLatestOwnsTheName) {
    Dravik_Case aCase;
    Dravik_Chunk_Runway *first = Dravik_AddRunway(aCase);
    Dravik_Chunk_Runway *second = Dravik_AddRunway(aCase);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Text(first->GetInstanceName()), "unnamed");
    EXPECT_FALSE(first->GetInstanceId().IsNull());
    EXPECT_NE(first->GetInstanceId(), second->GetInstanceId());
    // Both runways are still called "unnamed" here, and the lookup answers with the one added
    // last.
    EXPECT_EQ(Dravik_GetRunway("unnamed", aCase), second);

    // Renaming trims the spaces at both ends. It also gives up the old name, so the lookup of
    // "unnamed" falls back to the other chunk that still bears it.
    second->SetInstanceName("  32R  ");
    EXPECT_EQ(Text(second->GetInstanceName()), "32R");
    EXPECT_EQ(Dravik_GetRunway("unnamed", aCase), first);
    EXPECT_EQ(Dravik_GetRunway("32R", aCase), second);
    // The lookup trims nothing and respects case: " 32R" and "32r" both miss the chunk stored as
    // "32R".
    EXPECT_EQ(Dravik_GetRunway(" 32R", aCase), nullptr);
    EXPECT_EQ(Dravik_GetRunway("32r", aCase), nullptr);
    // The typed getters check the chunk type too. A runway's UID passed to the flight track getter
    // yields null, not a chunk of the wrong type.
    EXPECT_EQ(Dravik_GetFlightTrack(second->GetInstanceId(), aCase), nullptr);

    // Two chunks now share "32R". Deleting one of them must leave the name pointing at the
    // survivor, while "unnamed" has lost its last bearer and finds nothing.
    first->SetInstanceName("32R");
    aCase.DeleteChunk(first->GetInstanceId());
    EXPECT_EQ(Dravik_GetRunway("32R", aCase), second);
    EXPECT_EQ(Dravik_GetRunway("unnamed", aCase), nullptr);
}

// A file's chunks enter the case already named. That must leave the case as adding each chunk and
// renaming it does, also where other chunks bear the name a new chunk starts with: the name lookup
// then hands that name to the first of its bearers.
TEST(Case, ANamedAddLeavesTheCaseAsAnAddAndARenameDo) {
    // The sequences mix repeated names, the starting name "unnamed" before and after others, an
    // empty name, and "  padded ", which after trimming collides with the later "padded".
    const std::vector<Names> sequences = {
        {"A", "B"},
        {"unnamed", "unnamed", "X"},
        {"X", "X", "unnamed", "Y", "unnamed"},
        {"  padded ", "", "unnamed", "padded"},
    };
    for (const Names &names : sequences) {
        SCOPED_TRACE(testing::PrintToString(names));
        Dravik_Case renamed, named;
        std::vector<KV_UID> ids;
        for (const std::string &name : names) {
            // Both cases get the same UID for each chunk. UIDs decide the order of equal names and
            // enter the checksums, so separately generated ones would make the two cases
            // incomparable.
            ids.push_back(KV_UID::GenerateUnique());
            // The rename follows each add at once, so every chunk passes through the name
            // "unnamed" while earlier chunks may already bear it. The named add has to end in the
            // same state of the lookup.
            renamed.AddChunk(Dravik_GetRunwayChunkTypeId(), ids.back())->SetInstanceName(name.c_str());
            named.AddNamedChunk(Dravik_GetRunwayChunkTypeId(), ids.back(), name.c_str());
        }
        EXPECT_EQ(ChunkNames(named, Dravik_GetRunwayChunkTypeId()),
                  ChunkNames(renamed, Dravik_GetRunwayChunkTypeId()));
        // The names are looked up as given, untrimmed ones included, along with three that some
        // sequences never use, so that misses are compared as well as hits.
        Names lookedUp = names;
        lookedUp.insert(lookedUp.end(), {"unnamed", "padded", ""});
        for (const std::string &name : lookedUp) {
            const Dravik_Chunk *expected = Dravik_GetRunway(KV_String(name.c_str()), renamed);
            const Dravik_Chunk *actual = Dravik_GetRunway(KV_String(name.c_str()), named);
            // Either both lookups miss or both hit. This must be an ASSERT, because the code below
            // dereferences both pointers after testing only the expected one.
            ASSERT_EQ(actual == nullptr, expected == nullptr) << name;
            if (expected) {
                EXPECT_EQ(actual->GetInstanceId(), expected->GetInstanceId()) << name;
            }
        }
        EXPECT_EQ(named.GetListChecksum(), renamed.GetListChecksum());
        EXPECT_EQ(named.GetFullChecksum(), renamed.GetFullChecksum());
    }
}

TEST(Case, AddingAnInstanceUIDTwiceOrASingleInstanceTypeIsRefused) {
    Dravik_Case aCase;
    const KV_UID id = KV_UID::GenerateUnique();
    ASSERT_NE(Dravik_AddRunway(id, aCase), nullptr);
    EXPECT_THROW(Dravik_AddRunway(id, aCase), KV_Exception);
    EXPECT_THROW(aCase.AddChunk(Dravik_GetSiteChunkTypeId(), KV_UID()), KV_Exception);
    // Only the first runway was added to the single-instance chunks, so neither refused add left a
    // chunk behind.
    EXPECT_EQ(aCase.GetNumChunks(), NumSingleInstanceTypes() + 1);
}

TEST(Case, RenameKeepsTabsAndASameNameRenameLeavesTheChunkClean) {
    Dravik_Case aCase;
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    // Only spaces are trimmed: the trailing one goes, while the leading tab stays part of the
    // name.
    runway->SetInstanceName("\t9L ");
    EXPECT_EQ(Text(runway->GetInstanceName()), "\t9L");
    // Read between the two renames, so that the checks below speak only of the second one.
    const KV_UID before = aCase.GetFullChecksum();
    // After trimming, " \t9L" equals the name already held, so this rename must count as no change
    // at all.
    runway->SetInstanceName(" \t9L");
    EXPECT_FALSE(runway->IsCacheDirty());
    EXPECT_EQ(aCase.GetFullChecksum(), before);
}

TEST(Case, DuplicateNamesTakeTheFirstFreeNumberWithinTheNameLimit) {
    Dravik_Case aCase;
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
    track->SetInstanceName("Track_2");
    track->SetNotes("climb out");
    // Occupies the first candidate. The copy of "Track_2" gets a number appended to the whole
    // name, not its own 2 raised, so with "Track_2_2" taken the result is "Track_2_3".
    Dravik_AddFlightTrack(aCase)->SetInstanceName("Track_2_2");
    Dravik_Chunk *copy = aCase.DuplicateChunk(track->GetInstanceId());
    EXPECT_EQ(Text(copy->GetInstanceName()), "Track_2_3");
    EXPECT_EQ(Text(copy->GetNotes()), "climb out");
    EXPECT_NE(copy->GetInstanceId(), track->GetInstanceId());
    EXPECT_EQ(aCase.GetChunkByInstanceName(Dravik_GetFlightTrackChunkTypeId(), "Track_2_3"), copy);

    // For a 40-character name the suffix has to fit within the same 40: the base is cut to 38
    // characters and "_2" added. The second copy finds that name taken and gets "_3" on the same
    // cut base.
    const std::string forty(40, 'w');
    Dravik_Chunk_Waypoint *waypoint = Dravik_AddWaypoint(aCase);
    waypoint->SetInstanceName(forty.c_str());
    EXPECT_EQ(Text(aCase.DuplicateChunk(waypoint->GetInstanceId())->GetInstanceName()),
              forty.substr(0, 38) + "_2");
    EXPECT_EQ(Text(aCase.DuplicateChunk(waypoint->GetInstanceId())->GetInstanceName()),
              forty.substr(0, 38) + "_3");

    // The site's type UID is also its instance UID, so this names an existing chunk. The copy is
    // refused because the type allows only one.
    EXPECT_THROW(aCase.DuplicateChunk(Dravik_GetSiteChunkTypeId()), KV_Exception);
}

TEST(Case, ListsFollowTheNaturalOrderAndEqualNamesTheUIDs) {
    Dravik_Case aCase;
    for (const char *name : {"R10", "R9", "r8", "Runway 10", "Runway 9"})
        Dravik_AddRunway(aCase)->SetInstanceName(name);
    // Digit runs compare by value, so R9 precedes R10, and case is ignored, so "r8" comes before
    // both. A plain character comparison would put "R10" first.
    EXPECT_EQ(ChunkNames(aCase, Dravik_GetRunwayChunkTypeId()),
              (Names{"r8", "R9", "R10", "Runway 9", "Runway 10"}));

    Dravik_Case twins;
    // The higher UID is added first, so a list in order of insertion would start with the wrong
    // twin.
    const KV_UID high(0xffffffff, 0, 0, 0), low(1, 0, 0, 0);
    Dravik_AddRunway(high, twins)->SetInstanceName("A");
    Dravik_AddRunway(low, twins)->SetInstanceName("A");
    auto it = Dravik_GetRunways(twins);
    EXPECT_EQ(it.Value()->GetInstanceId(), low);
}

TEST(Case, AListIsASnapshotThatKeepsItsLengthWhenChunksGo) {
    Dravik_Case aCase;
    Dravik_AddRunway(aCase);
    Dravik_Chunk_Runway *gone = Dravik_AddRunway(aCase);
    // The list is taken while both runways exist. Its count stays 2 after the deletion, whereas a
    // newly requested list counts 1, so code holding a list across edits must not take its length
    // as the current number of chunks.
    auto list = Dravik_GetRunways(aCase);
    aCase.DeleteChunk(gone->GetInstanceId());
    EXPECT_EQ(KV_CountElements(list), 2);
    EXPECT_EQ(KV_CountElements(Dravik_GetRunways(aCase)), 1);
}

namespace {
// True means that the edit must change that checksum, false that it must leave it alone. The table
// below fills the fields by position, so their order matters.
struct ChecksumChange {
    bool List, Undo, Full;
};

struct EditCase {
    const char *Edit;
    // Takes the case as well as the profile, because some edits act on the site chunk instead.
    std::function<void(Dravik_Case &, Dravik_Chunk_FlightProfile &)> Apply;
    ChecksumChange Expected;
};
} // namespace

TEST(CaseChecksums, EachKindOfEditChangesTheChecksumsItFeeds) {
    // In this table an edit that changes the list checksum changes the other two as well, while
    // notes, filters and the site's e-mail reach only the undo and full checksums.
    const EditCase edits[] = {
        {"notes only",
         [](Dravik_Case &, Dravik_Chunk_FlightProfile &p) { p.SetNotes("a\nb"); },
         {false, true, true}},
        {"rename",
         [](Dravik_Case &, Dravik_Chunk_FlightProfile &p) { p.SetInstanceName("F-16 dep"); },
         {true, true, true}},
        {"long name",
         [](Dravik_Case &, Dravik_Chunk_FlightProfile &p) { p.SetLongName("departure"); },
         {true, true, true}},
        {"group choice",
         [](Dravik_Case &, Dravik_Chunk_FlightProfile &p) {
             // Civilian differs from the default item, so the choice counts as a real change.
             KV_Map<KV_UID, KV_UID> settings;
             settings[Dravik_GetGroupId_AircraftCategory()] =
                 Dravik_GetGroupItemId_AircraftCategory_Civilian();
             p.SetGroupSettings(settings);
         },
         {true, true, true}},
        {"group choice of the default item",
         [](Dravik_Case &, Dravik_Chunk_FlightProfile &p) {
             // Choosing the default item explicitly must hash like having made no choice, so no
             // checksum moves although the settings map is no longer empty.
             KV_Map<KV_UID, KV_UID> settings;
             settings[Dravik_GetGroupId_AircraftCategory()] = Dravik_GetGroupItemId_AircraftCategory_Based();
             p.SetGroupSettings(settings);
         },
         {false, false, false}},
        {"annotation filter",
         [](Dravik_Case &, Dravik_Chunk_FlightProfile &p) {
             p.SetMapAnnotationsFilterOptions(
                 Dravik_GetRunwayChunkTypeId(),
                 Dravik_FilteringOptions(Dravik_GetRunwayChunkTypeId(),
                                         Dravik_FilteringOptions::FilterMethod_PassAll));
         },
         {false, true, true}},
        {"manual home view",
         [](Dravik_Case &, Dravik_Chunk_FlightProfile &p) {
             // Setting the view changes no checksum by itself;
             // AManualHomeViewEntersWithTheNextChange shows when it starts to count.
             p.SetManualHomeView(KVCG_Polygon(KVCG_BBox(-90, 40, 0.5, 0.5)));
         },
         {false, false, false}},
        {"site e-mail",
         [](Dravik_Case &c, Dravik_Chunk_FlightProfile &) {
             Dravik_GetSite(c)->SetContact_Email("a@b.example");
         },
         {false, true, true}},
        {"site noise models",
         [](Dravik_Case &c, Dravik_Chunk_FlightProfile &) {
             Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(3));
         },
         {true, true, true}},
        {"characters moved from the name to the long name",
         [](Dravik_Case &, Dravik_Chunk_FlightProfile &p) {
             // Turns "AB" and "C" into "A" and "BC". Joined together both pairs read "ABC", so a
             // hash that ran the fields together without marking where each ends would miss this
             // edit.
             p.SetInstanceName("A");
             p.SetLongName("BC");
         },
         {true, true, true}},
    };
    for (const EditCase &edit : edits) {
        SCOPED_TRACE(edit.Edit);
        // Each edit gets its own case, so no edit builds on the one before.
        Dravik_Case aCase;
        Dravik_InsureRequiredChunksPresent(aCase);
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        profile->SetInstanceName("AB");
        profile->SetLongName("C");
        // Read only after the required chunks, the profile and its names are in place, so that the
        // setup does not count as part of the edit.
        const KV_UID list = aCase.GetListChecksum(), undo = aCase.GetUndoChecksum(),
                     full = aCase.GetFullChecksum();
        edit.Apply(aCase, *profile);
        // Comparing "has changed" with the expected flag fails in both directions: on a change
        // that is missed and on one that should not happen.
        EXPECT_EQ(aCase.GetListChecksum() != list, edit.Expected.List);
        EXPECT_EQ(aCase.GetUndoChecksum() != undo, edit.Expected.Undo);
        EXPECT_EQ(aCase.GetFullChecksum() != full, edit.Expected.Full);
    }
}

TEST(CaseChecksums, AManualHomeViewEntersWithTheNextChange) {
    Dravik_Case aCase;
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    const KV_UID before = aCase.GetUndoChecksum();
    runway->SetManualHomeView(KVCG_Polygon(KVCG_BBox(-90, 40, 0.5, 0.5)));
    EXPECT_EQ(aCase.GetUndoChecksum(), before);
    // The notes serve as the ordinary change that brings the view into the checksum. Emptying them
    // again restores the starting text, so a difference that remains can come only from the view.
    runway->SetNotes("n");
    const KV_UID withView = aCase.GetUndoChecksum();
    runway->SetNotes("");
    EXPECT_NE(aCase.GetUndoChecksum(), before);
    // Resetting the view needs a following change too, hence the second round of notes. With view
    // and notes both back at the start, the checksum must return to its first value.
    runway->ResetManualHomeView();
    runway->SetNotes("n");
    runway->SetNotes("");
    EXPECT_EQ(aCase.GetUndoChecksum(), before);
    EXPECT_NE(withView, before);
}

TEST(CaseChecksums, AddDeleteAndRenameChangeTheListChecksum) {
    Dravik_Case aCase;
    KV_UID last = aCase.GetListChecksum();
    // Compares with the value of the previous call and then stores the new one, so each check
    // covers just the step since the last. The final call, with no edit in between, must report no
    // change.
    auto changed = [&] {
        const KV_UID now = aCase.GetListChecksum();
        const bool differs = now != last;
        last = now;
        return differs;
    };
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    EXPECT_TRUE(changed());
    runway->SetInstanceName("4");
    EXPECT_TRUE(changed());
    aCase.DuplicateChunk(runway->GetInstanceId());
    EXPECT_TRUE(changed());
    aCase.DeleteChunk(runway->GetInstanceId());
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());
}

TEST(CaseChecksums, AnnotationMapsFilledInAnyOrderHashAlike) {
    Dravik_Case aCase;
    Dravik_Chunk_Runway *a = Dravik_AddRunway(KV_UID(1, 0, 0, 0), aCase);
    Dravik_Chunk_Runway *b = Dravik_AddRunway(KV_UID(2, 0, 0, 0), aCase);
    std::vector<KV_UID> types;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance(); it.IsValid(); it.Increment())
        types.push_back(it.Value()->GetId());
    // Fills a from the front of the type list and b from the back, so both end up with the same
    // entries put in opposite orders.
    for (size_t i = 0; i < types.size(); ++i) {
        a->SetMapAnnotationsFilterOptions(
            types[i], Dravik_FilteringOptions(types[i], Dravik_FilteringOptions::FilterMethod_PassAll));
        const KV_UID &t = types[types.size() - 1 - i];
        b->SetMapAnnotationsFilterOptions(
            t, Dravik_FilteringOptions(t, Dravik_FilteringOptions::FilterMethod_PassAll));
    }
    // Same entries, different insertion order: only the instance UIDs differ, so a copy of b under
    // a's UID must hash like a.
    Dravik_Case other;
    // UID 1 is already taken by a in the first case, where a second add under it would be refused,
    // so the copy lives in a case of its own.
    Dravik_Chunk_Runway *c = Dravik_AddRunway(KV_UID(1, 0, 0, 0), other);
    c->SetMapAnnotations(b->GetMapAnnotations());
    EXPECT_EQ(c->GetFullChecksum(), a->GetFullChecksum());
}

TEST(Chunk, PassNoneAnnotationFiltersAreRemoved) {
    Dravik_Case aCase;
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    const KV_UID track = Dravik_GetFlightTrackChunkTypeId();
    runway->SetMapAnnotationsFilterOptions(
        track, Dravik_FilteringOptions(track, Dravik_FilteringOptions::FilterMethod_PassAll));
    EXPECT_FALSE(runway->AreMapAnnotationsFilterOptionsSetToPassNone(track));
    // Setting a pass-none filter removes the entry instead of storing it. A type without an entry
    // therefore means pass none, and the getter answers with such a filter carrying the type it
    // was asked for.
    runway->SetMapAnnotationsFilterOptions(
        track, Dravik_FilteringOptions(track, Dravik_FilteringOptions::FilterMethod_PassNone));
    EXPECT_EQ(runway->GetMapAnnotations().GetNumElements(), 0);
    const Dravik_FilteringOptions asked = runway->GetMapAnnotationsFilterOptions(track);
    EXPECT_TRUE(asked.IsPassNoneFilter());
    EXPECT_EQ(asked.GetChunkTypeId(), track);
    // The filter must be for the same type as the key it is stored under; a null type UID does not
    // match the track type and is refused.
    EXPECT_THROW(runway->SetMapAnnotationsFilterOptions(
                     track, Dravik_FilteringOptions(KV_UID(), Dravik_FilteringOptions::FilterMethod_PassAll)),
                 KV_Exception);
}

TEST(Chunk, PlainTextSymbolsNameTheTypeAndTheObject) {
    Dravik_Case aCase;
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    runway->SetInstanceName("32R");
    // The long name keeps its outer spaces, unlike the instance name, and the table below expects
    // them back unchanged.
    runway->SetLongName(" 32r ");
    const struct {
        const char *Symbol, *Value;
    } cases[] = {{"OBJECTTYPENAME", "Runway"},
                 {"OBJECTTYPEPLURALNAME", "Runways"},
                 {"OBJECTTYPENAMEANDOBJECTNAME", "Runway 32R"},
                 {"OBJECTNAME", "32R"},
                 {"OBJECTLONGNAME", " 32r "},
                 {"OBJECTNAMES", "32R"}};
    for (const auto &c : cases) {
        // The text goes in as the symbol and comes out as its value, so a fresh string is needed
        // for each symbol.
        KV_String text(c.Symbol);
        EXPECT_TRUE(runway->ProcessPlainTextSymbol(text, KV_String(), false)) << c.Symbol;
        EXPECT_EQ(Text(text), c.Value) << c.Symbol;
    }
    // Symbols match by exact case. An unknown one returns false and leaves the text as it was.
    KV_String unknown("ObjectName");
    EXPECT_FALSE(runway->ProcessPlainTextSymbol(unknown, KV_String(), false));
    EXPECT_EQ(Text(unknown), "ObjectName");

    KV_String typeAndName("OBJECTTYPENAMEANDOBJECTNAME");
    // A chunk named just like its type is written once: the result is "Runway", not "Runway
    // Runway".
    runway->SetInstanceName("Runway");
    runway->ProcessPlainTextSymbol(typeAndName, KV_String(), false);
    EXPECT_EQ(Text(typeAndName), "Runway");
}

#include "KVFO_DocumentStream.h"

TEST(Chunk, FlowSymbolsWriteNotesLineByLineAndGroupChoicesEscaped) {
    Dravik_Case aCase;
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
    // Each call writes into a new stream, so results do not pile up, and reads the profile as it
    // stands at that moment. The prefix tells an unhandled symbol from a handled one that writes
    // nothing.
    auto written = [&](const char *symbol, const KV_String &argument) {
        KVFO_DocumentStream stream;
        const bool handled = profile->ProcessFlowObjectSymbol(symbol, argument, stream);
        return std::string(handled ? "" : "(not handled)") +
               static_cast<const KV_String &>(stream).GetCharPtr();
    };
    // A line feed and a carriage return with line feed each become one break, and a break at the
    // end is kept. The characters < and & are written as numeric references so that notes cannot
    // be read as markup.
    const struct {
        const char *Notes, *Markup;
    } notes[] = {{"", ""},
                 {"a\nb", "a<kvfo_linebreak/>b"},
                 {"a\r\nb\n", "a<kvfo_linebreak/>b<kvfo_linebreak/>"},
                 {"x < y & z", "x &#60; y &#38; z"}};
    for (const auto &n : notes) {
        profile->SetNotes(n.Notes);
        EXPECT_EQ(written("OBJECTNOTES", KV_String()), n.Markup) << n.Notes;
    }
    EXPECT_EQ(written("ObjectNotes", KV_String()), "(not handled)");

    // The group is chosen by the argument, which holds its UID as text. With no setting stored
    // yet, the first call writes the default item, "Based".
    const KV_String category = Dravik_GetGroupId_AircraftCategory().GetTextRepresentation();
    EXPECT_EQ(written("GROUP X", category), "Based");
    KV_Map<KV_UID, KV_UID> settings;
    settings[Dravik_GetGroupId_AircraftCategory()] = Dravik_GetGroupItemId_AircraftCategory_Civilian();
    profile->SetGroupSettings(settings);
    EXPECT_EQ(written("GROUP X", category), "Civilian");
    // A valid UID that belongs to no group, and text that is no UID at all, both count as handled
    // and write nothing.
    EXPECT_EQ(written("GROUP X", profile->GetInstanceId().GetTextRepresentation()), "");
    EXPECT_EQ(written("GROUP X", "not a UID"), "");
}
