// Scenarios with their modifiers: the stored form through both case file forms, what each field
// feeds to the checksums, folders without a modifier, and the file suffix of the run files.

#include "DravikTestSupport.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVXREG_XMLRegistrySupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using Action = Dravik_CaseModifierAction;

// Builds the modifier the tests share, with five actions of different kinds. The settings of an
// action sit behind a general pointer, so each is cast to the type that belongs to its action's
// type id; change the two together, because the cast result is used directly.
Dravik_CaseModifier EveryKindOfModifier() {
    Action scaling(Action::TypeId_ScaleStaticProfileOperations);
    auto *s = dynamic_cast<Dravik_CaseModifierActionImp_ScaleItemOperations *>(scaling.RWAccessImp());
    // Neither 0.1 nor a third has an exact binary form, so a file form that dropped digits would
    // change the value and with it the checksums and the rewritten bytes.
    s->DayFactor = 0.1;
    s->EveningFactor = 1.0 / 3;
    s->NightFactor = 2;
    Action deletion(Action::TypeId_DeleteFlightProfiles);
    Dravik_FilteringOptions filter(Dravik_GetFlightProfileChunkTypeId(),
                                   Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    pairs.SetLength(1, Dravik_FilteringOptions_KeyTestPair());
    // The test string has a comma, a blank and two pattern characters, which have to survive both
    // file forms untouched.
    pairs[0] = {Dravik_GetSortingAndFilteringKey_Name(), "A?, B*"};
    filter.SetKeyTestPairs(pairs);
    dynamic_cast<Dravik_CaseModifierActionImp_DeleteItems *>(deletion.RWAccessImp())->FilteringOptions =
        filter;
    Action terrain(Action::TypeId_UseElevationAndImpedance);
    dynamic_cast<Dravik_CaseModifierActionImp_UseElevationAndImpedance *>(terrain.RWAccessImp())
        ->ElevationAndImpedance_Use = false;
    KV_Array<Action> actions;
    // Makes five default actions, of which four are replaced below; the one at index 4 stays as it
    // is.
    actions.SetLength(5, Action());
    actions[0] = scaling;
    actions[1] = deletion;
    actions[2] = Action(Action::TypeId_ChangeWeather);
    actions[3] = terrain; // and No Action last
    Dravik_CaseModifier modifier;
    modifier.SetActions(actions);
    return modifier;
}

} // namespace

// Writes one case, reads it back through the XML text and through the binary form, and expects
// equal checksums and, when stored again, the same text and bytes.
TEST(Scenario, ScenariosRoundTripByteForByteWithTheirModifiers) {
    Dravik_Case original;
    Dravik_InsureRequiredChunksPresent(original);
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(original);
    scenario->SetInstanceName("Future");
    scenario->SetFileIdName("Future 2030");
    scenario->SetModifiedCaseSaveFileName("cases/Future.dravik");
    scenario->SetCaseModifier(EveryKindOfModifier());
    KV_RegistryFolder stored;
    StoreCase(original, stored);
    // This text, made from the original, is the yardstick for both ways of reading.
    const KV_String xml = CaseFileXmlText(stored);

    KV_RegistryFolder fromXml;
    KVXREG_LoadFolderFromStringInXMLFormat(xml, fromXml, "Dravik Case", TestCaseFileType);
    KV_RegistryFolder fromBinary;
    fromBinary.ReadFromString(stored.WriteToString());
    for (const KV_RegistryFolder *read : {&fromXml, &fromBinary}) {
        Dravik_Case loaded;
        LoadCase(*read, loaded);
        EXPECT_EQ(loaded.GetFullChecksum(), original.GetFullChecksum());
        EXPECT_EQ(loaded.GetUndoChecksum(), original.GetUndoChecksum());
        // The three checksums are compared apart, because they cover different fields: a lost save
        // file name, for one, would show only in the full one.
        EXPECT_EQ(loaded.GetListChecksum(), original.GetListChecksum());
        const Dravik_Chunk_Scenario *back = Dravik_GetScenario("Future", loaded);
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->GetFileIdName().GetCharPtr(), "Future 2030");
        EXPECT_EQ(back->GetCaseModifier().GetActions().GetLength(), 5);
        // Storing the loaded case again finds what the checksums cannot, such as a changed order
        // of entries or a different way of writing an equal value.
        KV_RegistryFolder again;
        StoreCase(loaded, again);
        EXPECT_TRUE(CaseFileXmlText(again) == xml);
        EXPECT_TRUE(CaseFileBinaryBytes(again) == CaseFileBinaryBytes(stored));
    }
}

// Changes one field per step and states for each checksum whether it must move. The save file name
// touches only the full checksum, while the file id name and the modifier also touch the undo one;
// the list checksum stays still throughout.
TEST(Scenario, EachFieldFeedsItsChecksums) {
    Dravik_Case aCase;
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(aCase);
    struct Step {
        const char *What;
        void (*Change)(Dravik_Chunk_Scenario &);
        bool Undo, List, Full;
    } const steps[] = {
        {"save file name", [](Dravik_Chunk_Scenario &s) { s.SetModifiedCaseSaveFileName("x.dravik"); }, false,
         false, true},
        {"file id name", [](Dravik_Chunk_Scenario &s) { s.SetFileIdName("Id"); }, true, false, true},
        {"modifier", [](Dravik_Chunk_Scenario &s) { s.SetCaseModifier(EveryKindOfModifier()); }, true, false,
         true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.What);
        // Taken anew in each step, because the changes add up on the same scenario.
        const KV_UID undo = scenario->GetUndoChecksum(), list = scenario->GetListChecksum(),
                     full = scenario->GetFullChecksum();
        step.Change(*scenario);
        // Comparing two booleans checks both directions: a checksum that should move but does not
        // fails, and so does one that moves without need.
        EXPECT_EQ(scenario->GetUndoChecksum() != undo, step.Undo);
        EXPECT_EQ(scenario->GetListChecksum() != list, step.List);
        EXPECT_EQ(scenario->GetFullChecksum() != full, step.Full);
    }
}

TEST(Scenario, AFolderWithoutModifierOrActionsLoadsNoActions) {
    Dravik_Case aCase;
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(aCase);
    for (bool withFolder : {false, true}) {
        // Five actions are put in before each load, so a count of 0 afterwards can only come from
        // the load clearing them.
        scenario->SetCaseModifier(EveryKindOfModifier());
        KV_RegistryFolder folder;
        KV_SetString(&folder, "FileIdName", "F");
        // Asking for the subfolder is what creates it, here with nothing inside. The two rounds
        // thus cover a missing modifier folder and one without actions.
        if (withFolder)
            folder.GetFolder("CaseModifier");
        scenario->LoadFromFolder(&folder);
        EXPECT_EQ(scenario->GetCaseModifier().GetActions().GetLength(), 0) << withFolder;
        EXPECT_TRUE(scenario->GetModifiedCaseSaveFileName().GetFileName().IsEmpty());
    }
}

// Follows the file id name to the suffix: outer blanks go, characters that a file name may not
// hold are dropped without a substitute, and inner blanks stay. In the first row the slash and the
// colon vanish, giving NightDay, and the blank after the colon remains.
TEST(Scenario, TheFileSuffixKeepsOnlyWhatAFileNameMayHold) {
    Dravik_Case aCase;
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(aCase);
    const struct {
        const char *FileIdName, *Suffix;
    } cases[] = {
        {"  Night/Day: caf\xe9 run  ", "NightDay caf\xe9 run"},
        {"\x81\x80\x9d", "\x80"}, // the euro sign is kept, the unassigned bytes go
        {"a\"*<>?\\|b", "ab"},
        {"\tTab kept\t", "Tab kept"}, // the tab is not printable, so it goes too
        {"", ""},
    };
    for (const auto &c : cases) {
        scenario->SetFileIdName(c.FileIdName);
        EXPECT_STREQ(scenario->GetFileSuffixToUse().GetCharPtr(), c.Suffix) << c.FileIdName;
    }
}
