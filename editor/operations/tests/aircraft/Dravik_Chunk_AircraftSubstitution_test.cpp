// The aircraft substitution chunk: its stored keys, the default substitution aircraft on load,
// the checksums both fields feed, its round trip through the stored case, its two sorting keys, its text
// symbols and the check across the case.

#include "AircraftTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "SondrelOwnProcess.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// The tests only read from this folder. They copy its files into the suite folder, where the
// models look for their data.
const std::string FixtureDir = AIRCRAFT_FIXTURE_DIR;

// The order of the members matters, because they are initialised as declared. The Tessam files
// must be in place before Chunk is made, since a new substitution takes its default aircraft from
// the models' data.
class SubstitutionChunkTest : public ::testing::Test {
protected:
    // The lambda is called on the spot for its side effect; the bool only gives the two writes a
    // place ahead of Case and Chunk.
    const bool Installed = [] {
        WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(FixtureDir + "/Flight01.dat"));
        WriteSuiteFile("tessam/Static01.dat", ReadTextFile(FixtureDir + "/Static01.dat"));
        return true;
    }();
    Dravik_Case Case;
    Dravik_Chunk_AircraftSubstitution *Chunk = Dravik_AddAircraftSubstitution(Case);
};

// Returns a copy, so the text stays valid when the argument is a temporary, as with the values
// returned by the chunk's getters.
std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}

// The other models' data, read before anything asks which models know an aircraft; Orvat has none.
void InstallModelLists() {
    WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(FixtureDir + "/Flight01.dat"));
    WriteSuiteFile("tessam/Static01.dat", ReadTextFile(FixtureDir + "/Static01.dat"));
    WriteSuiteFile("rivvel/Flight02.dat", ReadTextFile(FixtureDir + "/Flight02.dat"));
    // Written out of order: the default test below expects KR-1, which is not the first line of
    // the file.
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "KR-2\nKR-1\n");
    // The count of 1 has to match the one munition row that follows it.
    WriteSuiteFile("brisan/sources/Aircraft.csv", "BR-1,1\nGUN,GUN.SRC\n");
    // Leaves Orvat without aircraft, so that a site with Orvat alone has to fall back to Tessam's
    // default.
    ResetSuiteFolder("orvat");
}
} // namespace

TEST_F(SubstitutionChunkTest, StoresBothFieldsAndLoadsTheDefaultForAMissingAircraft) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Chunk->SetNewAircraftName("NEW-1");
    Chunk->SetSubstitutionAircraft("HX-1");
    KV_RegistryFolder folder;
    Chunk->SaveToFolder(&folder);
    // The keys are spelled out because folders already stored depend on them. A renamed key would
    // still pass a plain save and load but would lose the fields of older folders.
    EXPECT_EQ(Text(KV_GetString(&folder, "NewAircraftName", "")), "NEW-1");
    EXPECT_EQ(Text(KV_GetString(&folder, "SubstitutionAircraft", "")), "HX-1");

    // A second chunk does the loading. It starts with the default aircraft AC-A, so HX-1 can only
    // have come from the folder.
    Dravik_Chunk_AircraftSubstitution *loaded = Dravik_AddAircraftSubstitution(Case);
    loaded->LoadFromFolder(&folder);
    EXPECT_EQ(Text(loaded->GetNewAircraftName()) + "/" + Text(loaded->GetSubstitutionAircraft()),
              "NEW-1/HX-1");

    // This folder has no aircraft key. The chunk still holds HX-1 from the load before, so AC-A
    // shows that loading puts in the default and does not keep the old value.
    KV_RegistryFolder older;
    KV_SetString(&older, "NewAircraftName", "NEW-2");
    loaded->LoadFromFolder(&older);
    EXPECT_EQ(Text(loaded->GetSubstitutionAircraft()), "AC-A"); // the default Tessam flyover aircraft
}

TEST_F(SubstitutionChunkTest, BothFieldsFeedTheListAndFullChecksums) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const KV_UID type = Dravik_GetAircraftSubstitutionChunkTypeId();
    // Chunk is the only substitution in Case, so changes of this checksum come from its two
    // fields.
    const KV_UID before = Case.GetFullChecksumForTypeInstances(type);
    Chunk->SetSubstitutionAircraft("HX-1");
    const KV_UID afterAircraft = Case.GetFullChecksumForTypeInstances(type);
    EXPECT_FALSE(before == afterAircraft);
    Chunk->SetNewAircraftName("NEW-1");
    // Compared with the value taken after the aircraft was set, not with the first one, so the new
    // name alone must account for the difference.
    EXPECT_FALSE(Case.GetFullChecksumForTypeInstances(type) == afterAircraft);
    // Nobody has named this chunk, so its instance name is built from the two fields, the new name
    // first.
    EXPECT_EQ(Text(Chunk->GetInstanceName()), "NEW-1 / HX-1");
}

TEST_F(SubstitutionChunkTest, OffersItsTwoKeysAndThreeSymbols) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Chunk->SetNewAircraftName("NEW-1");
    Chunk->SetSubstitutionAircraft("HX-1");
    KV_ReadOnlyValueIteratorFactory<KV_UID> keys;
    Dravik_GetAircraftSubstitutionChunkType()->AddAvailableSortingAndFilteringKeys(keys);
    auto it = keys.GetIterator();
    // Stops the test here if the count is wrong, before the first value is read. Counting leaves
    // the iterator at its start, so the next check sees the first key.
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
    // The names are joined with a blank after each one. The 39 characters compared below are 12
    // for NewAircraft, 21 for SubstitutionAircraft and 6 for Notes, blanks included, so symbols
    // added after these do not disturb the test.
    for (auto s = symbols.GetIterator(); s.IsValid(); s.Increment())
        names += Text(s.Value().Symbol) + " ";
    // Its own three first, then those of every chunk.
    EXPECT_EQ(names.substr(0, 39), "NewAircraft SubstitutionAircraft Notes ");
    std::string values;
    // The symbols are asked for in capitals although they are listed in mixed case. OBJECTNAME is
    // not one of the chunk's own three and gives the instance name.
    for (const char *symbol : {"NEWAIRCRAFT", "SUBSTITUTIONAIRCRAFT", "OBJECTNAME"}) {
        // The text goes in as the symbol and comes back as its value, so a new one is needed for
        // each symbol.
        KV_String text = symbol;
        EXPECT_TRUE(Chunk->ProcessPlainTextSymbol(text, KV_String(), false));
        values += Text(text) + ";";
    }
    EXPECT_EQ(values, "NEW-1;HX-1;NEW-1 / HX-1;");
}

// Across the case: a name defined by three substitutions gives one merged error naming the first
// and both others; names differing only in case, and an unset name, give none.
TEST_F(SubstitutionChunkTest, TheCaseWideCheckNamesEverySubstitutionOfARepeatedName) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // Returns the id and not the chunk, because the messages refer to chunks by id.
    const auto add = [&](const char *name) {
        Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(Case);
        s->SetNewAircraftName(name);
        return s->GetInstanceId();
    };
    Chunk->SetNewAircraftName("NEW-A");
    const KV_UID second = add("NEW-A");
    // Differs from NEW-A only in case and must stay out of the error, as must the empty name after
    // it. Of the five substitutions three are left to be named.
    add("new-a");
    add("");
    const KV_UID third = add("NEW-A");
    Dravik_MessageSetGenerator generator;
    PerformGlobalAircraftSubstitutionCaseCheck(Case, generator);
    const Dravik_MessageSet set = generator.GetMessageSet();
    std::vector<std::string> texts;
    std::vector<KV_UID> ids;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        texts.push_back(Text(it.Value().Description));
        for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
            ids.push_back(id.Value());
    }
    // One text for three chunks: a message for each pair or for each chunk would make this list
    // longer.
    ASSERT_EQ(texts,
              std::vector<std::string>{"The following aircraft substitutions all define a new aircraft named "
                                       "\"NEW-A\".  Each substitution must define a unique new aircraft "
                                       "name."});
    // Both lists are sorted because the order of the ids within the message is not what is tested.
    std::sort(ids.begin(), ids.end());
    std::vector<KV_UID> expected{Chunk->GetInstanceId(), second, third};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
}

// Stored and read back through both forms of the case file, the substitutions keep their fields,
// their stored names and all three checksums; loading never renames a chunk.
TEST_F(SubstitutionChunkTest, SubstitutionsRoundTripByteForByteAndKeepTheirStoredNames) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Chunk->SetNewAircraftName("NEW-1");
    Chunk->SetSubstitutionAircraft("HX-1");
    Dravik_Chunk_AircraftSubstitution *renamed = Dravik_AddAircraftSubstitution(Case);
    renamed->SetSubstitutionAircraft("SH-6");
    renamed->SetNewAircraftName("NEW-2");
    // Given after both fields are set. A load that built the name again from the fields would turn
    // it into "NEW-2 / SH-6".
    renamed->SetInstanceName("Named by hand");
    // Done before the case is stored, so that the stored folder and the checksums read from Case
    // below describe the same chunks.
    Dravik_InsureRequiredChunksPresent(Case);
    KV_RegistryFolder stored;
    StoreCase(Case, stored);

    const KV_String xml = CaseFileXmlText(stored);
    KV_RegistryFolder fromXml;
    KVXREG_LoadFolderFromStringInXMLFormat(xml, fromXml, "Dravik Case", KV_UID(0x6a11c0de, 0x1, 0x2, 0x3));
    KV_RegistryFolder fromBinary;
    fromBinary.ReadFromString(stored.WriteToString());
    // Each form is loaded into a fresh case and then held to the same checks, so the XML and the
    // binary form must lead to the same result.
    for (const KV_RegistryFolder *read : {&fromXml, &fromBinary}) {
        Dravik_Case loaded;
        LoadCase(*read, loaded);
        EXPECT_EQ(loaded.GetListChecksum(), Case.GetListChecksum());
        EXPECT_EQ(loaded.GetUndoChecksum(), Case.GetUndoChecksum());
        EXPECT_EQ(loaded.GetFullChecksum(), Case.GetFullChecksum());
        // Found by the id it had in Case, so the ids have to survive storing as well.
        EXPECT_EQ(Text(Dravik_GetAircraftSubstitution(renamed->GetInstanceId(), loaded)->GetInstanceName()),
                  "Named by hand");
        KV_RegistryFolder again;
        StoreCase(loaded, again);
        // Both outputs are compared whichever form was read, so a case read from XML must also
        // give the same binary bytes. As plain conditions they keep a failure from printing whole
        // files.
        EXPECT_TRUE(CaseFileXmlText(again) == xml);
        EXPECT_TRUE(CaseFileBinaryBytes(again) == CaseFileBinaryBytes(stored));
    }
}

TEST_F(SubstitutionChunkTest, NamesSideBySideCannotTradeCharactersUnnoticed) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // AB with C and A with BC both join to ABC. A checksum fed with the bare characters could not
    // tell them apart, so the boundary between the fields has to count too.
    Chunk->SetNewAircraftName("AB");
    Chunk->SetSubstitutionAircraft("C");
    const KV_UID before = Chunk->GetFullChecksum();
    const KV_UID list = Chunk->GetListChecksum();
    Chunk->SetNewAircraftName("A");
    Chunk->SetSubstitutionAircraft("BC");
    EXPECT_NE(Chunk->GetFullChecksum(), before);
    EXPECT_NE(Chunk->GetListChecksum(), list);
}

// The "not supported" error points at the site, where models are chosen, and at the substitution.
TEST_F(SubstitutionChunkTest, AnUnsupportedSubstitutionAircraftNamesTheSiteAndTheSubstitution) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallModelLists();
    // The models are set on the site of the current case, not on the fixture's Case that holds the
    // chunk. It is the current case that the check asks for the selected models.
    Dravik_GetSite(*Dravik_GetCurrentCase())
        ->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
    Chunk->SetNewAircraftName("NEW-1");
    Chunk->SetSubstitutionAircraft("SH-6"); // a Tessam static aircraft
    Dravik_MessageSetGenerator generator;
    Chunk->CheckCase(generator);
    const Dravik_MessageSet set = generator.GetMessageSet();
    auto it = set.GetMessages();
    ASSERT_TRUE(it.IsValid());
    // The first 64 characters end just after "selected ", so the rest of the sentence is left
    // open.
    EXPECT_EQ(Text(it.Value().Description).substr(0, 64),
              "The substitution aircraft SH-6 is not supported by the selected ");
    std::vector<KV_UID> ids;
    for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
        ids.push_back(id.Value());
    // Here the order counts. The site is named by its chunk type id, the substitution by its
    // instance id.
    EXPECT_EQ(ids, (std::vector<KV_UID>{Dravik_GetSiteChunkTypeId(), Chunk->GetInstanceId()}));
    it.Increment();
    EXPECT_FALSE(it.IsValid());
}

// A new substitution takes the default flyover aircraft of the first of the current site's models
// that has one, in the order Tessam, Rivvel, Brisan, Kaldo, Orvat; Tessam's when none has.
TEST(SubstitutionDefault, FollowsTheCurrentSitesModels) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallModelLists();
    struct Case {
        // A set of bits, one for each model, so models are combined with a bitwise or.
        uint32_t Models;
        const char *Expected;
    } const cases[] = {
        {Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel, "AC-A"},
        {Dravik_NoiseModelId_Rivvel | Dravik_NoiseModelId_Kaldo,
         Dravik_GetDefaultRivvelAircraft_Flyover().GetCharPtr()},
        {Dravik_NoiseModelId_Brisan, "BR-1"},
        {Dravik_NoiseModelId_Kaldo, "KR-1"},
        {Dravik_NoiseModelId_Orvat, "AC-A"}, // Orvat's list is empty here
        {0, "AC-A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Models);
        // Has to come before the substitution is added, because the default is chosen when the
        // chunk is made.
        Dravik_GetSite(*Dravik_GetCurrentCase())->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        // This case is given no models of its own; the choice follows the site of the current case
        // set just above.
        Dravik_Case aCase;
        EXPECT_EQ(Text(Dravik_AddAircraftSubstitution(aCase)->GetSubstitutionAircraft()), c.Expected);
    }
}
