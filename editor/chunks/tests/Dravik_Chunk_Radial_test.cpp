// Radials and arcs: the link to their navigational aid by UID and by name, the lost aid in sorting
// values and symbols, the merged check, the arc's defaults, the heading's text, the checksums each
// field reaches, the round trip of the case file and the check of values beyond their pages.

#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Message.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "OperationsTestSupport.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace OperationsTest;

namespace {
// Asks a chunk for its sorting and filtering value under the aid's name. The last argument decides
// what a lost aid gives: "None (was TACAN)" when true, an empty text when false.
KV_String AidName(const Dravik_Chunk &chunk, Dravik_Case &aCase, bool showLost) {
    return chunk.GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_NavAidName(), aCase,
                                                showLost);
}
} // namespace

TEST(RadialsAndArcs, ALinkResolvesByUidAndOnLoadByTheAidsNameWhenTheUidFindsNothing) {
    Dravik_Case aCase;
    Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(aCase);
    aid->SetInstanceName("VOR");
    Dravik_Chunk_Radial *radial = Dravik_AddRadial(aCase);
    radial->SetNavAid(aid->GetInstanceId());
    // The sorting value and the symbol are separate ways to the aid's name, so both are checked.
    EXPECT_EQ(Text(AidName(*radial, aCase, false)), "VOR");
    EXPECT_EQ(Symbol(*radial, "NAVAIDNAME", false), "VOR");

    // The stored UID names an aid of another case: the name finds this case's aid.
    KV_RegistryFolder folder;
    // The folder carries the aid's name along with its UID, and that is what lets another case
    // resolve the link.
    radial->SaveToFolder(&folder);
    Dravik_Case other;
    Dravik_Chunk_NavAid *otherAid = Dravik_AddNavAid(other);
    // The same name as in the first case but a different UID, so only the name can match.
    otherAid->SetInstanceName("VOR");
    Dravik_Chunk_Radial *copy = Dravik_AddRadial(other);
    copy->LoadFromFolder(&folder);
    // The link now holds the UID of this case's aid. The foreign UID from the folder is not kept.
    EXPECT_EQ(copy->GetNavAid(), otherAid->GetInstanceId());
}

TEST(RadialsAndArcs, ALostAidSortsAsNoneWasItsNameAndShowsNone) {
    Dravik_Case aCase;
    Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(aCase);
    aid->SetInstanceName("TACAN");
    Dravik_Chunk_Arc *arc = Dravik_AddArc(aCase);
    arc->SetNavAid(aid->GetInstanceId());
    // Saved while the aid still exists, so its name goes into the folder. After the delete there
    // would be no aid to take it from.
    KV_RegistryFolder folder;
    arc->SaveToFolder(&folder);
    // Deleting the aid leaves the arc's UID dangling.
    const KV_UID aidId = aid->GetInstanceId();
    // The id was copied beforehand because the aid's pointer must not be used once its chunk is
    // deleted.
    aCase.DeleteChunk(aidId);
    // Deleting a chunk doesn't clear the links that point to it. Code that follows an aid's UID
    // therefore has to expect that nothing is found.
    EXPECT_EQ(arc->GetNavAid(), aidId);
    EXPECT_EQ(Symbol(*arc, "NAVAIDNAME", false), "None");
    // Read back with the aid gone, the arc has no aid and remembers its name.
    arc->LoadFromFolder(&folder);
    // Neither the UID nor the name finds an aid now, so the load sets the link to null and keeps
    // the stored name apart from it.
    EXPECT_TRUE(arc->GetNavAid().IsNull());
    EXPECT_EQ(Text(arc->GetPreviousLinkedChunkName()), "TACAN");
    EXPECT_EQ(Text(AidName(*arc, aCase, true)), "None (was TACAN)");
    // Without the flag the lost name leaves no trace, and the arc reads like one that never had an
    // aid.
    EXPECT_EQ(Text(AidName(*arc, aCase, false)), "");
    // The symbols say "None" and leave the old name out, whether the link dangles or is null.
    EXPECT_EQ(Symbol(*arc, "NAVAIDNAME", false), "None");
    EXPECT_EQ(Symbol(*arc, "NAVAIDNAMES", false), "None");
    // A new arc has no previous name to show.
    const Dravik_Chunk_Arc *fresh = Dravik_AddArc(aCase);
    // Even with the flag set, an arc that never had an aid gives an empty text and not "None (was
    // )".
    EXPECT_EQ(Text(AidName(*fresh, aCase, true)), "");
}

TEST(RadialsAndArcs, TheAidsNamesSymbolIsAnsweredByTheAid) {
    Dravik_Case aCase;
    Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(aCase);
    aid->SetInstanceName("NDB");
    aid->SetLongName("North beacon");
    Dravik_Chunk_Radial *radial = Dravik_AddRadial(aCase);
    radial->SetNavAid(aid->GetInstanceId());
    // The joined form is put together from the aid's own name and long name, so it follows a
    // change to either.
    EXPECT_EQ(Symbol(*radial, "NAVAIDNAMES", false), "NDB - North beacon");
}

TEST(RadialsAndArcs, RadialsAndArcsWithoutAnAidShareOneErrorPerType) {
    Dravik_Case aCase;
    const Dravik_Chunk_Radial *r1 = Dravik_AddRadial(aCase);
    const Dravik_Chunk_Radial *r2 = Dravik_AddRadial(aCase);
    const Dravik_Chunk_Arc *a1 = Dravik_AddArc(aCase);
    // Linked to an aid, so it must add nothing. If it were counted, the radials' line would end in
    // x3.
    Dravik_Chunk_Radial *linked = Dravik_AddRadial(aCase);
    linked->SetNavAid(Dravik_AddNavAid(aCase)->GetInstanceId());
    // The two radials give the same sentence and are merged into one message with a count. The
    // arc's sentence names its own type, so it stays separate, with a count of 1.
    EXPECT_EQ(
        MergedMessages({r1, r2, a1, linked}),
        (std::vector<std::string>{"E: The navigational aid hasn't been set for the following radials. x2",
                                  "E: The navigational aid hasn't been set for the following arcs. x1"}));
}

TEST(RadialsAndArcs, AnArcWithoutAngleAndRadiusIsAFullCircleOf3048Metres) {
    Dravik_Case aCase;
    Dravik_Chunk_Arc *arc = Dravik_AddArc(aCase);
    EXPECT_EQ(arc->GetAngle(), 360.0);
    // The radius is in metres, and 3048 m is 10,000 ft.
    EXPECT_EQ(arc->GetRadius(), 3048.0);
    // Moved away from the defaults first, so the load below has to put them back.
    arc->SetAngle(90);
    arc->SetRadius(100);
    arc->SetHeading(45);
    KV_RegistryFolder base;
    // Only the base chunk's keys are saved, so angle, radius and heading are all absent when the
    // arc is loaded.
    arc->Dravik_Chunk::SaveToFolder(&base);
    arc->LoadFromFolder(&base);
    EXPECT_EQ(arc->GetAngle(), 360.0);
    EXPECT_EQ(arc->GetRadius(), 3048.0);
    EXPECT_EQ(arc->GetHeading(), 0.0);
}

TEST(RadialsAndArcs, HeadingsAndAnglesShowInTenthsOfADegree) {
    Dravik_Case aCase;
    Dravik_Chunk_Radial *radial = Dravik_AddRadial(aCase);
    Dravik_Chunk_Arc *arc = Dravik_AddArc(aCase);
    struct Expected {
        // Run just before its row is read. The rows reuse the same two chunks, so setting
        // everything beforehand would leave only the last value of each.
        std::function<void()> Set;
        const Dravik_Chunk *Chunk;
        const char *Symbol;
        bool Units;
        const char *Value;
    };
    // Values are rounded to a tenth and a trailing zero is dropped: 359.96 becomes 360.0 and shows
    // as "360", not wrapped round to 0, and 12.34 becomes 12.3. The escape \xB0 is the degree sign
    // as a single byte. Headings add "mag" to it and angles don't.
    const Expected table[] = {
        {[&] { radial->SetHeading(359.96); }, radial, "HEADING", false, "360"},
        {[&] { radial->SetHeading(12.34); }, radial, "HEADING", true, "12.3\xB0 mag"},
        {[&] { arc->SetAngle(90.05); }, arc, "ANGLE", false, "90"},
        {[&] { arc->SetAngle(45.5); }, arc, "ANGLE", true, "45.5\xB0"},
    };
    for (const Expected &e : table) {
        e.Set();
        EXPECT_EQ(Symbol(*e.Chunk, e.Symbol, e.Units), e.Value) << e.Symbol;
    }
    // Angle and radius belong to the arc alone, so a radial leaves them unanswered.
    EXPECT_FALSE(Answers(*radial, "ANGLE"));
    EXPECT_FALSE(Answers(*radial, "RADIUS"));
    EXPECT_TRUE(Answers(*arc, "RADIUS"));
}

TEST(RadialsAndArcs, TheAidReachesEveryChecksumAndTheShapeOnlyUndoAndFull) {
    Dravik_Case aCase;
    Dravik_Chunk_Radial *radial = Dravik_AddRadial(aCase);
    Dravik_Chunk_Arc *arc = Dravik_AddArc(aCase);
    const KV_UID aid = Dravik_AddNavAid(aCase)->GetInstanceId();
    struct Change {
        const char *Name;
        Dravik_Chunk *Chunk;
        std::function<void()> Apply;
        // Whether the change is expected to move the list checksum. The other two must move in
        // every row.
        bool List;
    };
    const Change changes[] = {
        {"radial aid", radial, [&] { radial->SetNavAid(aid); }, true},
        {"radial heading", radial, [&] { radial->SetHeading(10); }, false},
        {"arc aid", arc, [&] { arc->SetNavAid(aid); }, true},
        {"arc heading", arc, [&] { arc->SetHeading(10); }, false},
        {"arc angle", arc, [&] { arc->SetAngle(10); }, false},
        {"arc radius", arc, [&] { arc->SetRadius(10); }, false},
    };
    for (const Change &c : changes) {
        // Read afresh for each row, because the changes to one chunk pile up from row to row.
        const KV_UID list = c.Chunk->GetListChecksum(), undo = c.Chunk->GetUndoChecksum(),
                     full = c.Chunk->GetFullChecksum();
        c.Apply();
        // Compares "did it change" with the expected flag, so a list checksum that moves when it
        // shouldn't fails just like one that stays when it should move.
        EXPECT_EQ(!(c.Chunk->GetListChecksum() == list), c.List) << c.Name;
        EXPECT_FALSE(c.Chunk->GetUndoChecksum() == undo) << c.Name;
        EXPECT_FALSE(c.Chunk->GetFullChecksum() == full) << c.Name;
    }
}

TEST(RadialsAndArcs, ACaseOfRadialsAndArcsRoundTripsByteForByte) {
    Dravik_Case built;
    Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(built);
    aid->SetInstanceName("VOR");
    Dravik_Chunk_Radial *radial = Dravik_AddRadial(built);
    radial->SetInstanceName("R090");
    radial->SetNavAid(aid->GetInstanceId());
    radial->SetHeading(90.125);
    Dravik_Chunk_Arc *arc = Dravik_AddArc(built);
    arc->SetInstanceName("A10");
    arc->SetNavAid(aid->GetInstanceId());
    arc->SetHeading(300.5);
    arc->SetAngle(75.25);
    // 18520 m is 10 nautical miles.
    arc->SetRadius(18520.0);
    // An arc without an aid, so the null link goes through the file as well.
    Dravik_AddArc(built)->SetInstanceName("Unlinked");
    Dravik_Case loaded;
    ExpectRoundTripByteForByte(built, loaded);
    const Dravik_Chunk_Arc *back = Dravik_GetArc(KV_String("A10"), loaded);
    ASSERT_NE(back, nullptr);
    // The loaded link equals the UID of the aid in the original case, so chunks keep their ids
    // through the file and the lookup by name isn't needed here.
    EXPECT_EQ(back->GetNavAid(), aid->GetInstanceId());
    EXPECT_EQ(back->GetAngle(), 75.25);
    EXPECT_EQ(back->GetRadius(), 18520.0);
    EXPECT_EQ(Dravik_GetRadial(KV_String("R090"), loaded)->GetHeading(), 90.125);
}

TEST(RadialsAndArcs, TheSymbolRecordsAndTheirOrder) {
    // The parts of a record are joined by bars. Heading and angle share the degree sign, but only
    // the heading's unit says that it is magnetic.
    const std::pair<const Dravik_SymbolInfo *, const char *> table[] = {
        {&Dravik_Symbol_Radial_Name, "Name|Name|Name||1"},
        {&Dravik_Symbol_Radial_Notes, "Notes|Notes|Notes||2"},
        {&Dravik_Symbol_Radial_NavAidName, "NavAidName|Navigational aid name|NavAid||1"},
        {&Dravik_Symbol_Radial_NavAidNames, "NavAidNames|Navigational aid name and long name|NavAid||2"},
        {&Dravik_Symbol_Radial_Heading, "Heading|Heading|Heading|\xB0 mag|3"},
        {&Dravik_Symbol_Arc_Heading, "Heading|Heading|Heading|\xB0 mag|3"},
        {&Dravik_Symbol_Arc_Angle, "Angle|Angle|Angle|\xB0|3"},
        {&Dravik_Symbol_Arc_Radius, "Radius|Radius|Radius|{LongDistanceUnits}|3"},
    };
    for (const auto &[record, expected] : table)
        EXPECT_EQ(Record(*record), expected);
    // The type's own records come before the common ones.
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    Dravik_GetArcChunkType()->AddTypeSpecificSymbols(symbols);
    std::vector<std::string> names;
    // Stops after seven names, as only the arc's own records are compared and the common ones
    // follow them.
    for (auto it = symbols.GetIterator(); it.IsValid() && names.size() < 7; it.Increment())
        names.push_back(Text(it.Value().Symbol));
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Notes", "NavAidName", "NavAidNames", "Heading",
                                               "Angle", "Radius"}));
}

// An arc's heading lies in the list of the figure it shares with radials, its radius in its own: a
// check names the values beyond their pages that a case file held, from both lists, for each type,
// and again on every check after the first.
TEST(RadialsAndArcs, TheLimitsCheckNamesTheSharedAndTheOwnFieldsOfEachTypeOnEveryCheck) {
    Dravik_Case aCase;
    Dravik_Chunk_Arc *arc = Dravik_AddArc(aCase);
    arc->SetInstanceName("A");
    Dravik_Chunk_Radial *radial = Dravik_AddRadial(aCase);
    radial->SetInstanceName("R");
    KV_RegistryFolder arcFolder, radialFolder;
    // A complete folder is saved first and then altered, so the fields not touched below stay
    // within their limits.
    arc->SaveToFolder(&arcFolder);
    radial->SaveToFolder(&radialFolder);
    // The values go in through the folder because that is how a case file would bring them.
    // Loading neither refuses nor wraps them, so 400 and -400 are still there for the check to
    // find.
    KV_SetDouble(&arcFolder, "Heading", 400);
    KV_SetDouble(&arcFolder, "Radius", 10);
    KV_SetDouble(&radialFolder, "Heading", -400);
    arc->LoadFromFolder(&arcFolder);
    radial->LoadFromFolder(&radialFolder);
    // Runs a new check on the chunk and returns its messages cut before ", outside". What is left
    // names the field, the page and the value, so the comparison doesn't depend on how the limits
    // are worded.
    const auto named = [](const Dravik_Chunk &chunk) {
        Dravik_MessageSetGenerator check;
        // The return value tells whether anything was found beyond its limits, which must be so
        // for both chunks here.
        EXPECT_TRUE(Dravik_CheckFieldsWithinPageLimits(chunk, check));
        std::vector<std::string> texts;
        const Dravik_MessageSet messages = check.GetMessageSet();
        for (auto it = messages.GetMessages(); it.IsValid(); it.Increment()) {
            const std::string text = it.Value().Description.GetCharPtr();
            // If the marker isn't in the text, the whole message is kept and the comparison below
            // fails with the full wording.
            texts.push_back(text.substr(0, text.find(", outside")));
        }
        return texts;
    };
    // The second pass would come back short if the first had used up or altered what it reads.
    for (int check = 1; check <= 2; ++check) {
        SCOPED_TRACE(check);
        // The shared heading comes before the arc's own radius. The radius is stored in metres and
        // reported in the unit of the page: 10 / 1852 = 0.005399568 NM.
        EXPECT_EQ(named(*arc),
                  (std::vector<std::string>{
                      "The field \"Heading\" on the page of the arc \"A\" holds the value 400\xB0 "
                      "east of magnetic north",
                      "The field \"Radius\" on the page of the arc \"A\" holds the value "
                      "0.005399568 NM",
                  }));
        EXPECT_EQ(named(*radial),
                  (std::vector<std::string>{
                      "The field \"Heading\" on the page of the radial \"R\" holds the value -400\xB0 "
                      "east of magnetic north"}));
    }
    // Both fields have to come back within their limits, since either one alone would still make
    // the check report something.
    arc->SetHeading(10);
    arc->SetRadius(3048);
    // A new generator, so nothing collected by the earlier checks can be mistaken for a result of
    // this one.
    Dravik_MessageSetGenerator within;
    EXPECT_FALSE(Dravik_CheckFieldsWithinPageLimits(*arc, within));
    EXPECT_FALSE(within.ContainsErrors());
}
