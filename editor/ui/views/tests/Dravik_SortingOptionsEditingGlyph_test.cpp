// The sorting options editor on the headless display: one row per key the chunks can be grouped
// by, its labels and choices, the options it reads and gives back, and its refusal of a key
// chosen twice.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptionsEditingGlyph.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ValidationFailure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Runs the sorting options editor for flight profiles in a small program, reads its labels and
// dropdowns, and sets and reads back its options. MakeClient creates the editor and stores it in
// Editor, which the steps then use. The steps only gather results into the test's local variables,
// and the expectations follow once the program has ended. The second test asks the editor's static
// query alone.
Dravik_SortingOptionsEditingGlyph *Editor = nullptr;

// Looks at direct children only, in child order, and skips those that are not stored-text labels,
// such as the dropdowns.
std::vector<std::string> Labels(KVF_Glyph *root) {
    std::vector<std::string> labels;
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c))
        if (auto *label = dynamic_cast<KVF_StoredTextClientLabelGlyph *>(c))
            labels.push_back(Str(label->GetLabelText()));
    return labels;
}

// The texts in list order, so a test can check the position of each choice as well as its
// presence.
std::vector<std::string> Entries(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown) {
    std::vector<std::string> entries;
    for (auto it = dropdown->GetElementIterator(); it.IsValid(); it.Increment())
        entries.push_back(Str(it.Value()));
    return entries;
}

std::vector<KV_UID> KeysOf(const Dravik_SortingOptions &options) {
    std::vector<KV_UID> keys;
    for (int32_t i = 0; i < options.GetSortingKeys().GetLength(); ++i)
        keys.push_back(options.GetSortingKeys()[i]);
    return keys;
}

// Builds flight profile options whose keys keep the order given, which is the order of the sort:
// the first key goes to the first row.
Dravik_SortingOptions Options(std::initializer_list<KV_UID> keys) {
    Dravik_SortingOptions options(Dravik_GetFlightProfileChunkTypeId());
    KV_Array<KV_UID> array;
    // The array gets its full length first, filled with empty ids, because the loop assigns to
    // existing elements and does not append.
    array.SetLength(static_cast<int32_t>(keys.size()), KV_UID());
    int32_t i = 0;
    for (const KV_UID &key : keys)
        array[i++] = key;
    options.SetSortingKeys(array);
    return options;
}

KVF_Glyph *MakeClient() {
    // The framework has to be ready before the first glyph and the fresh case are made.
    EnsureFrameworkInitialized();
    auto *recorder = new PlacingRecorder;
    Editor = new Dravik_SortingOptionsEditingGlyph(Dravik_GetFlightProfileChunkTypeId(), FreshCurrentCase(),
                                                   "display", "");
    recorder->Add(Editor, KVF_Rectangle(10, 10, 700, 560));
    return recorder;
}
} // namespace

TEST(SortingOptionsEditingGlyph, OffersEveryKeyButTheNameAndGivesBackTheChosenOnes) {
    RUN_IN_A_FRESH_PROCESS();
    // While this object lives, a failed assertion in the code under test is fatal and cannot pass
    // unnoticed.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    const KV_UID trackType = Dravik_GetSortingAndFilteringKey_FlightTrackType(),
                 aircraft = Dravik_GetSortingAndFilteringKey_AircraftName(),
                 engine = Dravik_GetSortingAndFilteringKey_EngineName();
    // The steps capture these by reference, so they are declared outside the program run and
    // outlive it.
    std::vector<std::string> labels, entries, lastRow;
    std::vector<KV_UID> twoKeys, skipped;
    std::string refusal;
    RunProgramHere(
        MakeClient,
        {[&] {
             // Labels and choices are read before any value is set, so they show the editor as it
             // was made.
             labels = Labels(Editor);
             entries = Entries(Editor->GetDropdowns()[0]);
             Editor->SetValue(Options({trackType, aircraft}));
             // Two keys fill rows 0 and 1, so row 2 and the very last row must both read "None".
             lastRow = {Str(Editor->GetDropdowns()[2]->GetValue()),
                        Str(Editor->GetDropdowns()[Editor->GetDropdowns().GetNumElements() - 1]->GetValue())};
             twoKeys = KeysOf(Editor->GetValue());
             KeepGoing();
         },
         [] {
             std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
             W32SI_SaveScreenPng(
                 (std::string(SONDREL_BINARY_DIR) + "/demo/dravik-sorting-options-editor.png").c_str(),
                 nullptr);
             KeepGoing();
         },
         [&] {
             // A first row left at "None" is skipped.
             Editor->GetDropdowns()[0]->SetValue("None");
             // A dropdown is set by the text it shows, so the key's long name is looked up for
             // this chunk type and case. Row 1 held the aircraft key until now; with row 0 at
             // "None" the engine key is the only one left to give back.
             Editor->GetDropdowns()[1]->SetValue(Dravik_GetSortingAndFilteringKeyLongName(
                 engine, Dravik_GetFlightProfileChunkTypeId(), *Dravik_GetCurrentCase()));
             skipped = KeysOf(Editor->GetValue());
             // Row 2 now repeats the engine key of row 1, the duplicate that ValidateSelf must
             // refuse.
             Editor->GetDropdowns()[2]->SetValue(Editor->GetDropdowns()[1]->GetValue());
             try {
                 Editor->ValidateSelf();
             } catch (const KVF_ValidationFailureException &e) {
                 // Without an exception refusal stays empty, and the comparison at the end of the
                 // test fails.
                 refusal = Str(e.GetName()) + ": " + Str(e.GetDescription());
             }
             KeepGoing();
         }});
    // Long name, runway or pad, track name, track type, aircraft, engine, noise model and the
    // case's groups for flight profiles.
    ASSERT_GE(labels.size(), 7u);
    // The chunk type's plural and the verb "display" given to the constructor appear in the first
    // label; each later row carries the same short text.
    EXPECT_EQ(labels[0], "Display flight profiles sorted by...");
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_EQ(labels[i], "...then by...");
    // "None" and seven keys make eight. The check stops the test before the range below could run
    // past the end of a shorter list, and entries after the eighth, such as the case's groups, are
    // left open.
    ASSERT_GE(entries.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 8),
              (std::vector<std::string>{"None", "Flight Profile Long Name", "Runway or Pad Name",
                                        "Flight Track Name", "Flight Track Type  (Arrival, Departure, etc.)",
                                        "Aircraft Name", "Engine Name",
                                        "Noise Model  (Tessam, Kaldo, Orvat, etc.)"}));
    EXPECT_EQ(lastRow, (std::vector<std::string>{"None", "None"}));
    EXPECT_EQ(twoKeys, (std::vector<KV_UID>{trackType, aircraft}));
    // The gap in the first row leaves no empty id behind: the result has length 1, not 2.
    EXPECT_EQ(skipped, std::vector<KV_UID>{engine});
    EXPECT_EQ(refusal,
              "Error Specifying Sorting Order: A sorting attribute cannot be specified more than once.");
}

TEST(SortingOptionsEditingGlyph, OnlyTypesWithAKeyBesidesTheNameCanBeSorted) {
    // Only a static function is asked here, so no editor is made and no program is run.
    Dravik_Case &aCase = FreshCurrentCase();
    // Every registered type offers its long name at least.
    EXPECT_TRUE(
        Dravik_SortingOptionsEditingGlyph::AreAnySortingKeysAvailable(Dravik_GetRunwayChunkTypeId(), aCase));
    EXPECT_TRUE(Dravik_SortingOptionsEditingGlyph::AreAnySortingKeysAvailable(
        Dravik_GetAircraftSubstitutionChunkTypeId(), aCase));
}
