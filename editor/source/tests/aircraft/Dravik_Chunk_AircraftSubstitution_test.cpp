// The aircraft substitution chunk: its stored keys, the default substitution aircraft on load,
// the checksums both fields feed, its two sorting keys, its text symbols and the check across
// the case.

#include "AircraftTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Message.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
const std::string FixtureDir = AIRCRAFT_FIXTURE_DIR;

// The order of the members matters: they are initialized as declared, so the data files are
// written before the case is made, and the case exists before the chunk is added to it. Each test
// gets its own case with one substitution.
class SubstitutionChunkTest : public ::testing::Test {
protected:
    // The value is never of interest; the member exists so that its initializer writes the two
    // files ahead of Case.
    const bool Installed = [] {
        WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(FixtureDir + "/Flight01.dat"));
        WriteSuiteFile("tessam/Static01.dat", ReadTextFile(FixtureDir + "/Static01.dat"));
        return true;
    }();
    Dravik_Case Case;
    Dravik_Chunk_AircraftSubstitution *Chunk = Dravik_AddAircraftSubstitution(Case);
};

std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}
} // namespace

// Saves one chunk and loads the folder into a second one, so the values read back can only have
// come through the folder.
TEST_F(SubstitutionChunkTest, StoresBothFieldsAndLoadsTheDefaultForAMissingAircraft) {
    Chunk->SetNewAircraftName("NEW-1");
    Chunk->SetSubstitutionAircraft("HX-1");
    KV_RegistryFolder folder;
    Chunk->SaveToFolder(&folder);
    EXPECT_EQ(Text(KV_GetString(&folder, "NewAircraftName", "")), "NEW-1");
    EXPECT_EQ(Text(KV_GetString(&folder, "SubstitutionAircraft", "")), "HX-1");

    Dravik_Chunk_AircraftSubstitution *loaded = Dravik_AddAircraftSubstitution(Case);
    loaded->LoadFromFolder(&folder);
    EXPECT_EQ(Text(loaded->GetNewAircraftName()) + "/" + Text(loaded->GetSubstitutionAircraft()),
              "NEW-1/HX-1");

    // This folder lacks the aircraft's key. The chunk loaded into still holds "HX-1" from above,
    // so getting "AC-A" shows that loading puts in the default rather than leaving the old value.
    KV_RegistryFolder older;
    KV_SetString(&older, "NewAircraftName", "NEW-2");
    loaded->LoadFromFolder(&older);
    EXPECT_EQ(Text(loaded->GetSubstitutionAircraft()), "AC-A"); // the default Tessam flyover aircraft
}

// Changes one field at a time and compares with the checksum just before, so each field must alter
// it by itself. The instance name is made of both fields, the new name first.
TEST_F(SubstitutionChunkTest, BothFieldsFeedTheListAndFullChecksums) {
    const KV_UID type = Dravik_GetAircraftSubstitutionChunkTypeId();
    const KV_UID before = Case.GetFullChecksumForTypeInstances(type);
    Chunk->SetSubstitutionAircraft("HX-1");
    const KV_UID afterAircraft = Case.GetFullChecksumForTypeInstances(type);
    EXPECT_FALSE(before == afterAircraft);
    Chunk->SetNewAircraftName("NEW-1");
    EXPECT_FALSE(Case.GetFullChecksumForTypeInstances(type) == afterAircraft);
    EXPECT_EQ(Text(Chunk->GetInstanceName()), "NEW-1 / HX-1");
}

TEST_F(SubstitutionChunkTest, OffersItsTwoKeysAndThreeSymbols) {
    Chunk->SetNewAircraftName("NEW-1");
    Chunk->SetSubstitutionAircraft("HX-1");
    KV_ReadOnlyValueIteratorFactory<KV_UID> keys;
    Dravik_GetAircraftSubstitutionChunkType()->AddAvailableSortingAndFilteringKeys(keys);
    auto it = keys.GetIterator();
    // Stops the test here on a wrong count, since the next line reads the first element. That
    // element must be the substitution aircraft's key; the second key is checked only through the
    // value it gives below.
    ASSERT_EQ(KV_CountElements(it), 2);
    EXPECT_EQ(it.Value(), Dravik_GetSortingAndFilteringKey_SubstitutionAircraft());
    EXPECT_EQ(Text(Chunk->GetSortingAndFilteringKeyValue(
                  Dravik_GetSortingAndFilteringKey_SubstitutionAircraft(), Case, false)),
              "HX-1");
    EXPECT_EQ(Text(Chunk->GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_NewAircraftName(),
                                                         Case, false)),
              "NEW-1");

    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    Dravik_GetAircraftSubstitutionChunkType()->AddTypeSpecificSymbols(symbols);
    std::string names;
    // Joins the names with a space after each. The first three take 12 + 21 + 6 = 39 characters,
    // the length compared below, so symbols further on do not affect the result.
    for (auto s = symbols.GetIterator(); s.IsValid(); s.Increment())
        names += Text(s.Value().Symbol) + " ";
    // Its own three first, then those of every chunk.
    EXPECT_EQ(names.substr(0, 39), "NewAircraft SubstitutionAircraft Notes ");
    std::string values;
    for (const char *symbol : {"NEWAIRCRAFT", "SUBSTITUTIONAIRCRAFT", "OBJECTNAME"}) {
        // The same string goes in as the symbol and comes out as its value. The symbols are given
        // in capitals although the list above spells the first two in mixed case, and OBJECTNAME
        // yields the instance name.
        KV_String text = symbol;
        EXPECT_TRUE(Chunk->ProcessPlainTextSymbol(text, KV_String(), false));
        values += Text(text) + ";";
    }
    EXPECT_EQ(values, "NEW-1;HX-1;NEW-1 / HX-1;");
}

// Across the case: a name defined by three substitutions gives one merged error naming the first
// and both others; names differing only in case, and an unset name, give none.
TEST_F(SubstitutionChunkTest, TheCaseWideCheckNamesEverySubstitutionOfARepeatedName) {
    // Adds a further substitution beside the fixture's own and hands back its id. The ids for
    // "new-a" and the empty name are dropped, because neither may turn up in the message.
    const auto add = [&](const char *name) {
        Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(Case);
        s->SetNewAircraftName(name);
        return s->GetInstanceId();
    };
    Chunk->SetNewAircraftName("NEW-A");
    const KV_UID second = add("NEW-A");
    add("new-a");
    add("");
    const KV_UID third = add("NEW-A");
    Dravik_MessageSetGenerator generator;
    PerformGlobalAircraftSubstitutionCaseCheck(Case, generator);
    const Dravik_MessageSet set = generator.GetMessageSet();
    std::vector<std::string> texts;
    std::vector<KV_UID> ids;
    // Collects the chunk ids of all messages into one list, so a substitution named by a second
    // message would show up as an extra id.
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        texts.push_back(Text(it.Value().Description));
        for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
            ids.push_back(id.Value());
    }
    // Comparing whole vectors checks the number of messages along with the wording: one error for
    // three equal names, not one for each pair.
    ASSERT_EQ(texts,
              std::vector<std::string>{"The following aircraft substitutions all define a new aircraft named "
                                       "\"NEW-A\".  Each substitution must define a unique new aircraft "
                                       "name."});
    // The order of the ids in the message is not part of the test, so both lists are sorted. As
    // vectors they still reveal an id that is missing or listed twice.
    std::sort(ids.begin(), ids.end());
    std::vector<KV_UID> expected{Chunk->GetInstanceId(), second, third};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
}
