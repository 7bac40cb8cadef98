// The filtering options editor on the headless display: its choices numbered for both defaults,
// one condition per available key, and the options it reads and gives back.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_FilteringOptionsEditingGlyph.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_RadioButtonGlyph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// MakeClient fills these two pointers when the program starts, and the steps of the test reach the
// editors through them. Before MakeClient has run both are null.
Dravik_FilteringOptionsEditingGlyph *AllEditor = nullptr;
Dravik_FilteringOptionsEditingGlyph *NoneEditor = nullptr;

// Builds a filter for flight profile chunks, with the pairs in the order given. An empty list
// leaves a filter with a method and no pairs, which the last step uses with FilterMethod_PassNone.
Dravik_FilteringOptions Options(Dravik_FilteringOptions::FilterMethodType method,
                                std::initializer_list<Dravik_FilteringOptions_KeyTestPair> pairs) {
    Dravik_FilteringOptions options(Dravik_GetFlightProfileChunkTypeId(), method);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> array;
    // The array gets its full length of blank pairs first, because the loop below assigns by index
    // and does not append.
    array.SetLength(static_cast<int32_t>(pairs.size()), Dravik_FilteringOptions_KeyTestPair{});
    int32_t i = 0;
    for (const auto &pair : pairs)
        array[i++] = pair;
    options.SetKeyTestPairs(array);
    return options;
}

// Turns a filter into one line to compare: the method as its number, then the pairs in array
// order, as in "1 [Aircraft Name=A-1?]". A filter without pairs is the bare number, "0" for pass
// all or "2" for pass none. Key names are looked up against the current case, so one must be set
// before the call.
std::string Describe(const Dravik_FilteringOptions &options) {
    std::string text = std::to_string(options.GetFilterMethod());
    for (int32_t i = 0; i < options.GetKeyTestPairs().GetLength(); ++i)
        text += " [" +
                Str(Dravik_GetSortingAndFilteringKeyName(options.GetKeyTestPairs()[i].Key,
                                                         Dravik_GetFlightProfileChunkTypeId(),
                                                         *Dravik_GetCurrentCase())) +
                "=" + Str(options.GetKeyTestPairs()[i].Test) + "]";
    return text;
}

// Searches the editor's conditions in turn and gives null when none has the key. The test uses the
// result directly, so it may ask just for keys that have a condition.
Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph *
Condition(Dravik_FilteringOptionsEditingGlyph *editor, const KV_UID &key) {
    for (int32_t i = 0; i < editor->GetConditions().GetNumElements(); ++i)
        if (editor->GetConditions()[i]->GetKey() == key)
            return editor->GetConditions()[i];
    return nullptr;
}

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    Dravik_Case &aCase = FreshCurrentCase();
    auto *recorder = new PlacingRecorder;
    // The two editors share the chunk type and the case and differ in their default filter and
    // their verb. The verb starts the labels, so "display" gives "Display &all flight profiles".
    AllEditor = new Dravik_FilteringOptionsEditingGlyph(Dravik_GetFlightProfileChunkTypeId(), aCase,
                                                        DefaultFilter_PassAll, "display", "");
    NoneEditor = new Dravik_FilteringOptionsEditingGlyph(Dravik_GetFlightProfileChunkTypeId(), aCase,
                                                         DefaultFilter_PassNone, "import", "");
    recorder->Add(AllEditor, KVF_Rectangle(10, 10, 800, 420));
    recorder->Add(NoneEditor, KVF_Rectangle(10, 440, 800, 460));
    return recorder;
}
} // namespace

TEST(FilteringOptionsEditingGlyph, NumbersItsChoicesForBothDefaultsAndKeepsRealConditions) {
    RUN_IN_A_FRESH_PROCESS();
    // The scope object needs its name: an unnamed temporary would end on this line, before the
    // program runs.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    const KV_UID aircraft = Dravik_GetSortingAndFilteringKey_AircraftName(),
                 engine = Dravik_GetSortingAndFilteringKey_EngineName();
    std::vector<std::string> labels, values;
    std::vector<int32_t> choices;
    RunProgramHere(
        MakeClient,
        {[&] {
             for (auto *editor : {AllEditor, NoneEditor})
                 for (int32_t i = 0; i < editor->GetChoices()->GetNumButtons(); ++i)
                     labels.push_back(Str(editor->GetChoices()->GetButton(i)->GetLabel()));
             // The engine test is a star with blanks around it, so this also checks that the
             // blanks are ignored: the editor gives back the aircraft pair alone.
             AllEditor->SetValue(Options(Dravik_FilteringOptions::FilterMethod_PassMatching,
                                         {{aircraft, "F-16, A-10*"}, {engine, " * "}}));
             NoneEditor->SetValue(Options(Dravik_FilteringOptions::FilterMethod_PassMatching,
                                          {{aircraft, "A-1?"}, {engine, "*"}}));
             // The matching choice comes last in both editors, so the same method is button 1 of
             // two here and button 2 of three there.
             choices = {AllEditor->GetChoices()->GetValue(), NoneEditor->GetChoices()->GetValue()};
             values = {Describe(AllEditor->GetValue()), Describe(NoneEditor->GetValue())};
             KeepGoing();
         },
         [] {
             // The picture is taken before the next step clears the conditions, so it shows them
             // filled in. The folder is created first, and one that already exists is no error.
             std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
             W32SI_SaveScreenPng(
                 (std::string(SONDREL_BINARY_DIR) + "/demo/dravik-filtering-options-editor.png").c_str(),
                 nullptr);
             KeepGoing();
         },
         [&] {
             // Clearing every condition falls back to each editor's default.
             for (auto *editor : {AllEditor, NoneEditor}) {
                 // One condition gets an empty text and the other just blanks, and both must count
                 // as no condition. The values then read "0" for the pass-all editor and "2" for
                 // the pass-none editor.
                 Condition(editor, aircraft)->SetValue("");
                 Condition(editor, engine)->SetValue("  ");
                 values.push_back(Describe(editor->GetValue()));
             }
             // A pass-none filter shown under the pass-all default reads as pass-all.
             AllEditor->SetValue(Options(Dravik_FilteringOptions::FilterMethod_PassNone, {}));
             NoneEditor->SetValue(Options(Dravik_FilteringOptions::FilterMethod_PassNone, {}));
             choices.push_back(AllEditor->GetChoices()->GetValue());
             choices.push_back(NoneEditor->GetChoices()->GetValue());
             values.push_back(Describe(AllEditor->GetValue()));
             values.push_back(Describe(NoneEditor->GetValue()));
             KeepGoing();
         }});
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Display &all flight profiles",
                          "Display only the flight profiles that &match the following conditions:",
                          "Import &no flight profiles", "Import &all flight profiles",
                          "Import only the flight profiles that &match the following conditions:"}));
    // The first two numbers are the matching choices, the last two come from the pass-none filter.
    // Both end at 0, but button 0 means all flight profiles in the first editor and none in the
    // second.
    EXPECT_EQ(choices, (std::vector<int32_t>{1, 2, 0, 0}));
    // Under the pass-all default "*" is no condition; under the pass-none default it is one.
    EXPECT_EQ(values,
              (std::vector<std::string>{"1 [Aircraft Name=F-16, A-10*]",
                                        "1 [Aircraft Name=A-1?] [Engine Name=*]", "0", "2", "0", "2"}));
}
