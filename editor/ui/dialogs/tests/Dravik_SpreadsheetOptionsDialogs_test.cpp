/*
 * Runs the spreadsheet export and import commands of the flight and airspace operations against a
 * test case, and checks what their option dialogs show, store, refuse and write. A dialog test
 * seeds an options chunk where it needs to, then hands RunProgramHere a list of steps: an early
 * step queues the command with RunLater, and the later ones read, click or type in whatever dialog
 * is in front. The steps fill local vectors and flags by reference, and the expectations run after
 * the program has ended. Stored options are read by saving the chunk to a registry folder and
 * looking up its keys. The order of the steps matters, since each one relies on the page or dialog
 * the previous one left in front.
 */
#include "Dravik_Case.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ExportAirspaceOperationsToSpreadsheet.h"
#include "Dravik_ExportOperationsToSpreadsheet.h"
#include "Dravik_ImportAirspaceOperationsFromSpreadsheet.h"
#include "Dravik_ImportOperationsFromSpreadsheet.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SpreadsheetExportOptionsPages.h"
#include "Dravik_SpreadsheetFile.h"

#include "DravikDialogTestSupport.h"
#include "DravikFlightSpreadsheetTestSupport.h"
#include "DravikSpreadsheetTestSupport.h"
#include "DravikTestSupport.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace dravik_dialog_test;

namespace {

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The order is part of the contract: StoredColumns returns its numbers in this order, and the
// tests pair them by position with literal lists such as {2, 5, 6, 7, 702} for profile, day,
// evening, night and track.
const std::vector<const char *> FlightImportColumns{
    "ColumnNumber_FlightProfileName", "ColumnNumber_NumDayOps", "ColumnNumber_NumEveningOps",
    "ColumnNumber_NumNightOps", "ColumnNumber_FlightTrackName"};
// Same positions as the flight list, with the training profile first and the area or route last,
// so {5, 7, 8, 9, 2} reads as profile 5, day 7, evening 8, night 9 and area or route 2.
const std::vector<const char *> AirspaceImportColumns{
    "ColumnNumber_TrainingProfileName", "ColumnNumber_NumDayOps", "ColumnNumber_NumEveningOps",
    "ColumnNumber_NumNightOps", "ColumnNumber_AreaOrRouteName"};

// The flight spreadsheet case; each dialog runs on the headless display through its command.
class SpreadsheetOptionsDialogsTest : public ::testing::Test, public FlightSpreadsheetCase {
protected:
    // An options chunk is looked up with its type ID used as its instance ID. The result is
    // dereferenced at once, so the case must already hold that chunk.
    Dravik_Chunk &Chunk(const KV_UID &typeId) { return *Current.GetChunkByInstanceId(typeId); }
    // Reads the column numbers the way they would be persisted, through SaveToFolder, rather than
    // from a dialog. The result has one entry per key, in the order of the keys.
    std::vector<int32_t> StoredColumns(const KV_UID &typeId, const std::vector<const char *> &keys) {
        KV_RegistryFolder folder;
        Chunk(typeId).SaveToFolder(&folder);
        std::vector<int32_t> columns;
        // A key missing from the folder yields -99. That differs from -1, which these tests store
        // as a column number themselves, so an absent key can't be mistaken for a stored one.
        for (const char *key : keys)
            columns.push_back(KV_GetInt32(&folder, key, -99));
        return columns;
    }
};

// Copies by pointer and length, so the result doesn't depend on where a terminating zero stands.
std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

} // namespace

TEST(SpreadsheetColumnSelector, NamesTheColumnsLettersAndNumber) {
    // The letters count like digits from A = 1 to Z = 26, with no zero. The rows sit at the
    // turning points: 26 is still one letter, 27 = 1*26 + 1 starts AA, 53 = 2*26 + 1 gives BA, and
    // 702 = 26*26 + 26 is ZZ, the last two-letter name.
    const struct {
        int32_t Column;
        const char *Text;
    } selectors[] = {{1, "A        (i.e., column 1)"},
                     {26, "Z        (i.e., column 26)"},
                     {27, "AA        (i.e., column 27)"},
                     {53, "BA        (i.e., column 53)"},
                     {702, "ZZ        (i.e., column 702)"}};
    for (const auto &s : selectors)
        EXPECT_EQ(Text(Dravik_SpreadsheetColumnSelectorText(s.Column)), s.Text);
}

TEST_F(SpreadsheetOptionsDialogsTest, TheFlightExportDialogShowsItsPagesAndCancelRestoresEveryField) {
    // Comes before anything else in a dialog test, because a process can run only one program and
    // the test needs that one for itself.
    RUN_IN_A_FRESH_PROCESS();
    // Gives the options a nonempty list of extra columns, so that there is a stored value which
    // the clicks below could disturb and Cancel has to bring back.
    StoreOptions(Dravik_GetSpreadsheetExportOptionsChunkTypeId(), [&](KV_RegistryFolder *f) {
        SetExtraColumns(f, {Dravik_GetSortingAndFilteringKey_EngineName()});
    });
    // Taken before the dialog opens. It is loaded back into the chunk at the end to compare
    // checksums.
    KV_RegistryFolder before;
    Chunk(Dravik_GetSpreadsheetExportOptionsChunkTypeId()).SaveToFolder(&before);
    bool cancelled = false;
    std::vector<std::string> pages, boxes;
    RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
                   {[&] {
                        // The command doesn't return until its dialog closes, so it is queued
                        // instead of called in the step itself. The following steps then run while
                        // the dialog is open.
                        RunLater([&] {
                            try {
                                Dravik_ExportOperationsToSpreadsheet();
                            } catch (const KV_CancelCurrentOperationException &) {
                                cancelled = true;
                            }
                        });
                    },
                    [&] {
                        if (auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog()))
                            pages = ListTexts(d->GetPageList());
                        Screenshot("dravik-flight-export-options-file.png");
                    },
                    [] {
                        auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
                        ClickListElement(d->GetPageList(), FindListElement(d->GetPageList(), "Columns"));
                    },
                    [&] {
                        // Each box is noted before it is clicked, so the list holds the state in
                        // which the page opened, for example "Squadron=0". The click then flips
                        // the box, which leaves Cancel a change to undo on each one.
                        for (KVF_CheckBoxGlyph *box : InFrontDialog<KVF_CheckBoxGlyph>()) {
                            // The label carries an & in front of its access letter. Stripping it
                            // lets the expectation use the plain name.
                            boxes.push_back(Str(KVF_MnemonicQueryMessage::RemoveMenomics(box->GetLabel())) +
                                            (box->GetValue() ? "=1" : "=0"));
                            ClickOn(box);
                        }
                        // Steps that only look at or change controls end with KeepGoing() to hand
                        // over to the next step, unlike those that end in a screenshot, a page
                        // click or a dialog button.
                        KeepGoing();
                    },
                    [] { Screenshot("dravik-flight-export-options-columns.png"); },
                    [] {
                        auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
                        ClickListElement(d->GetPageList(), FindListElement(d->GetPageList(), "Filtering"));
                    },
                    [] { Screenshot("dravik-flight-export-options-filtering.png"); },
                    [] { ClickDialogButton("  Cancel  "); }});
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(pages, (std::vector<std::string>{"File", "Columns", "Filtering"}));
    // Stops the test here if the step found no boxes at all, before the search for a single one of
    // them.
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Squadron=0"), boxes.end());
    KV_RegistryFolder after;
    Chunk(Dravik_GetSpreadsheetExportOptionsChunkTypeId()).SaveToFolder(&after);
    // The seeded Engine Name key must be the sole extra column again, although its box and the
    // others were clicked.
    EXPECT_EQ(ExtraColumns(Chunk(Dravik_GetSpreadsheetExportOptionsChunkTypeId())),
              std::vector<KV_UID>{Dravik_GetSortingAndFilteringKey_EngineName()});
    EXPECT_EQ(Current.GetFullChecksum(), [&] {
        Dravik_Chunk &o = Chunk(Dravik_GetSpreadsheetExportOptionsChunkTypeId());
        o.LoadFromFolder(&before);
        return Current.GetFullChecksum();
    }());
    // A cancelled export must not leave its output file in the scratch folder.
    EXPECT_FALSE(std::filesystem::exists(Scratch.Path() / "Base - Flight Operations.xml"));
}

TEST_F(SpreadsheetOptionsDialogsTest, TheFlightExportColumnsPageDropsTheKeyOfADeletedGroupOnOK) {
    RUN_IN_A_FRESH_PROCESS();
    // The ID is copied out first, because the chunk it belongs to is deleted below while the
    // stored options still refer to it.
    const KV_UID group = Squadron->GetInstanceId();
    // Two keys are stored so that the test can tell dropping the stale one from clearing the list:
    // the group's key has to go and Engine Name has to stay.
    StoreOptions(Dravik_GetSpreadsheetExportOptionsChunkTypeId(), [&](KV_RegistryFolder *f) {
        SetExtraColumns(f, {group, Dravik_GetSortingAndFilteringKey_EngineName()});
    });
    // Deleting after the options are stored is what leaves a key in them that no longer names a
    // group of the case.
    Current.DeleteChunk(group);
    std::vector<std::string> boxes;
    RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
                   {[&] { RunLater([&] { Dravik_ExportOperationsToSpreadsheet(); }); },
                    [] {
                        auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
                        ClickListElement(d->GetPageList(), FindListElement(d->GetPageList(), "Columns"));
                    },
                    [&] {
                        // The boxes are only read here, not clicked, so whatever changes in the
                        // stored keys comes from accepting the dialog as it opened.
                        for (KVF_CheckBoxGlyph *box : InFrontDialog<KVF_CheckBoxGlyph>())
                            boxes.push_back(Str(KVF_MnemonicQueryMessage::RemoveMenomics(box->GetLabel())) +
                                            (box->GetValue() ? "=1" : "=0"));
                        KeepGoing();
                    },
                    [] { ClickDialogButton("  OK  "); }});
    // The whole list is compared, so a leftover box for the deleted group would fail as an extra
    // entry. Engine Name is the one box that opens ticked, from the stored key.
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Flight Profile Long Name=0", "Runway or Pad Name=0", "Engine Name=1",
                                        "Noise Model  (Tessam, Kaldo, Orvat, etc.)=0"}));
    EXPECT_EQ(ExtraColumns(Chunk(Dravik_GetSpreadsheetExportOptionsChunkTypeId())),
              std::vector<KV_UID>{Dravik_GetSortingAndFilteringKey_EngineName()});
    // OK goes on to the export itself, so the file that must be absent after Cancel must exist
    // here.
    EXPECT_TRUE(std::filesystem::exists(Scratch.Path() / "Base - Flight Operations.xml"));
}
TEST_F(SpreadsheetOptionsDialogsTest, TheAirspaceExportDialogShowsItsPagesAndCancelRestoresEveryField) {
    RUN_IN_A_FRESH_PROCESS();
    KV_RegistryFolder before;
    Chunk(Dravik_GetAirspaceSpreadsheetExportOptionsChunkTypeId()).SaveToFolder(&before);
    bool cancelled = false;
    std::vector<std::string> pages, boxes;
    // Builds a step that opens the named page. The returned lambda copies the label pointer
    // because it runs long after this call has returned; the string literals passed in live for
    // the whole program.
    auto page = [&](const char *label) {
        return [label] {
            auto *dialog = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
            if (!dialog) {
                // Without a dialog the step records a failure and still moves the script on, so
                // the run can reach its end and report instead of stopping at a null pointer.
                ADD_FAILURE() << "no options dialog";
                KeepGoing();
                return;
            }
            ClickListElement(dialog->GetPageList(), FindListElement(dialog->GetPageList(), label));
        };
    };
    RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
                   {[&] {
                        RunLater([&] {
                            try {
                                Dravik_ExportAirspaceOperationsToSpreadsheet();
                            } catch (const KV_CancelCurrentOperationException &) {
                                cancelled = true;
                            }
                        });
                    },
                    [&] {
                        if (auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog()))
                            pages = ListTexts(d->GetPageList());
                        Screenshot("dravik-airspace-export-options-file.png");
                    },
                    page("Columns"),
                    [&] {
                        for (KVF_CheckBoxGlyph *box : InFrontDialog<KVF_CheckBoxGlyph>()) {
                            boxes.push_back(Str(KVF_MnemonicQueryMessage::RemoveMenomics(box->GetLabel())) +
                                            (box->GetValue() ? "=1" : "=0"));
                            // Just this one box is clicked, after its opening state was noted. The
                            // page therefore opens with "Airtime=1", the click clears it, and
                            // Cancel has to bring the stored flag back to true.
                            if (Str(KVF_MnemonicQueryMessage::RemoveMenomics(box->GetLabel())) == "Airtime")
                                ClickOn(box);
                        }
                        KeepGoing();
                    },
                    [] { Screenshot("dravik-airspace-export-options-columns.png"); }, page("Filtering"),
                    [] { Screenshot("dravik-airspace-export-options-filtering.png"); },
                    [] { ClickDialogButton("  Cancel  "); }});
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(pages, (std::vector<std::string>{"File", "Columns", "Filtering"}));
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Airtime=1"), boxes.end());
    KV_RegistryFolder after;
    Chunk(Dravik_GetAirspaceSpreadsheetExportOptionsChunkTypeId()).SaveToFolder(&after);
    // The default is false, so a missing key fails as surely as a flag that stayed cleared.
    EXPECT_TRUE(KV_GetBool(&after, "IncludeAirtimeColumn", false));
    EXPECT_FALSE(std::filesystem::exists(Scratch.Path() / "Base - Airspace Operations.xml"));
}
TEST_F(SpreadsheetOptionsDialogsTest, TheFlightImportDialogShowsItsPagesAndCancelKeepsOnlyTheAdjustment) {
    RUN_IN_A_FRESH_PROCESS();
    // With three daily periods the Columns page has an evening selector too, which makes five
    // selectors. Without this call the page has four, as the last test shows.
    SetPeriods(3);
    // Column 1000 lies beyond ZZ, the highest column expected here. The dialog shows it as column
    // 702, and 702 is also what stays stored after Cancel: the one change that survives.
    StoreOptions(Dravik_GetSpreadsheetImportOptionsChunkTypeId(), [](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ColumnNumber_FlightTrackName", 1000);
        KV_SetInt32(f, "TrackMissingFromCaseAction", 2);
    });
    bool cancelled = false;
    std::vector<std::string> pages, selectors, actions, cutChoices, questions;
    auto page = [](const char *label) {
        return [label] {
            auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
            ClickListElement(d->GetPageList(), FindListElement(d->GetPageList(), label));
        };
    };
    RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
                   {[&] {
                        RunLater([&] {
                            try {
                                Dravik_ImportOperationsFromSpreadsheet();
                            } catch (const KV_CancelCurrentOperationException &) {
                                cancelled = true;
                            }
                        });
                    },
                    [&] {
                        if (auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog()))
                            pages = ListTexts(d->GetPageList());
                        Screenshot("dravik-flight-import-options-file.png");
                    },
                    page("Columns"),
                    [&] {
                        for (Dropdown *d : InFrontDialog<Dropdown>()) {
                            selectors.push_back(Str(d->GetValue()));
                            // Every selector is moved after its opening text was noted. The stored
                            // numbers checked at the end, 2, 5, 6, 7 and 702, show that Cancel
                            // threw these choices away.
                            d->SetValueByIndex(20);
                        }
                        for (KVF_CheckBoxContainerGlyph *box : InFrontDialog<KVF_CheckBoxContainerGlyph>())
                            box->SetValue(true, 0);
                        KeepGoing();
                    },
                    [] { Screenshot("dravik-flight-import-options-columns.png"); }, page("Missing Data"),
                    [&] {
                        const std::vector<Dropdown *> all = InFrontDialog<Dropdown>();
                        // The page's three choices are the last three dropdowns found in the
                        // dialog. The size is tested first because it is unsigned: with two
                        // dropdowns, 2 - 3 would wrap to a huge index and the loop would be
                        // skipped, whereas starting at 0 still records what is there.
                        for (size_t i = all.size() < 3 ? 0 : all.size() - 3; i < all.size(); ++i) {
                            actions.push_back(Str(all[i]->GetValue()));
                            // Each choice shows whole: the box's text is as wide as its widest.
                            KVF_TextEditGlyph *text = all[i]->GetTextEditGlyph();
                            // Measures each entry of the list, not just the selected one, and then
                            // compares the widest with the width the text box has on the screen.
                            KVF_Coordinate widest = 0;
                            for (auto it = all[i]->GetElementIterator(); it.IsValid(); it.Increment())
                                widest = std::max(widest, text->ComputeTextSize(it.Value()).x);
                            if (text->GlyphToScreen(text->GetBorderRect()).width < widest)
                                cutChoices.push_back(Str(all[i]->GetValue()));
                            // Moves the choice only after its text and width were taken. Index 1
                            // differs from the stored actions checked below, 0 and 2, so a choice
                            // that leaked through Cancel would show.
                            all[i]->SetValueByIndex(1);
                        }
                        for (KVF_ClientLabelGlyph *label : InFrontDialog<KVF_ClientLabelGlyph>()) {
                            const std::string text = Str(label->GetLabelText());
                            // Searching backwards from position 0 can match only at the start, so
                            // this is a prefix test that picks the questions out of the page's
                            // other labels.
                            if (text.rfind("If ", 0) == 0)
                                questions.push_back(text);
                        }
                        KeepGoing();
                    },
                    [] { Screenshot("dravik-flight-import-options-missing-data.png"); },
                    [] { ClickDialogButton("  Cancel  "); }});
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(pages, (std::vector<std::string>{"File", "Columns", "Missing Data"}));
    EXPECT_EQ(selectors, (std::vector<std::string>{"B        (i.e., column 2)", "E        (i.e., column 5)",
                                                   "F        (i.e., column 6)", "G        (i.e., column 7)",
                                                   "ZZ        (i.e., column 702)"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"Add the missing profile to the Dravik case",
                                                 "Leave the profile unchanged in the Dravik case",
                                                 "Add the missing flight track to the Dravik case"}));
    EXPECT_EQ(cutChoices, std::vector<std::string>{});
    // Each question takes a letter of its own, which the page's buttons leave free.
    EXPECT_EQ(
        questions,
        (std::vector<std::string>{
            "If a flight profile in the &spreadsheet is missing from the Dravik case, then...",
            "If a flight profile in the Dravik case is &missing from the spreadsheet, then...",
            "If you are &also importing flight tracks, and a flight track in the spreadsheet is missing "
            "from the Dravik case, then..."}));
    EXPECT_EQ(StoredColumns(Dravik_GetSpreadsheetImportOptionsChunkTypeId(), FlightImportColumns),
              (std::vector<int32_t>{2, 5, 6, 7, 702}));
    KV_RegistryFolder after;
    Chunk(Dravik_GetSpreadsheetImportOptionsChunkTypeId()).SaveToFolder(&after);
    // Both this default and the -1 in the next checks are values the test doesn't expect, so a key
    // missing from the folder fails instead of passing by default.
    EXPECT_FALSE(KV_GetBool(&after, "ImportFlightTracks", true));
    EXPECT_EQ(KV_GetInt32(&after, "ProfileMissingFromCaseAction", -1), 0);
    EXPECT_EQ(KV_GetInt32(&after, "TrackMissingFromCaseAction", -1), 2);
}
// The flight import as a user runs it: the options dialog and the report each accepted with Enter,
// on a case holding two profiles of one name with two aircraft. Each row lands on the profile of
// its aircraft; a count that is no count is refused naming the file, the row and the value, and
// the case is as it was.
TEST_F(SpreadsheetOptionsDialogsTest, TheFlightImportMatchesEachRowByItsAircraftOrRefusesIt) {
    RUN_IN_A_FRESH_PROCESS();
    // Adds a second Alpha beside the F-16C one the case already has, so that the name alone no
    // longer decides which profile a row belongs to.
    Profile("Alpha", "A-10A", "TF34", nullptr, {5, 0, 6});
    const std::filesystem::path file = Scratch.Path() / "edited.xml";
    StoreOptions(Dravik_GetSpreadsheetImportOptionsChunkTypeId(), [&](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ImportFilenameMethod", 1);
        KV_SetFileName(f, "ManualFilename", KV_FileName(sondrel_test::ProgramPath(file).c_str()));
        // Paired by position with FlightImportColumns: profile in column 1, day in 2, no evening
        // column (-1), night in 3 and track in 4. The aircraft stands in the fifth column of the
        // rows written below.
        const int32_t columns[] = {1, 2, -1, 3, 4};
        for (size_t i = 0; i < FlightImportColumns.size(); ++i)
            KV_SetInt32(f, FlightImportColumns[i], columns[i]);
    });
    // The two profiles' counts, by aircraft.
    const auto alphas = [&] {
        // The map sorts by aircraft, so the text comes out the same whatever order the profiles
        // are iterated in, for example "A-10A 20/1.25; F-16C 12/4.25; ".
        std::map<std::string, std::string> byAircraft;
        for (auto it = Dravik_GetFlightProfiles(Current); it.IsValid(); it.Increment())
            if (it.Value()->GetInstanceName() == "Alpha")
                byAircraft[Text(it.Value()->GetAircraft())] =
                    Text(Dravik_FormatSpreadsheetNumber(it.Value()->GetNumOperations_Day())) + "/" +
                    Text(Dravik_FormatSpreadsheetNumber(it.Value()->GetNumOperations_Night()));
        std::string text;
        for (const auto &[aircraft, counts] : byAircraft)
            text += aircraft + " " + counts + "; ";
        return text;
    };
    // The cases build on one another, so their order matters. The first moves the A-10A to 20/1.25
    // and leaves the F-16C at 12/4.25, the second moves the F-16C to 7/8, and the refused ones
    // must all still show "A-10A 20/1.25; F-16C 7/8; ".
    const struct {
        std::vector<std::string> Row;
        std::string Alphas;      // afterwards, by aircraft
        const char *Day, *Night; // the refusal's rule and text; none when accepted
    } cases[] = {
        {{"Alpha", "20", "1.25", "", "A-10A"}, "A-10A 20/1.25; F-16C 12/4.25; ", nullptr, nullptr},
        {{"Alpha", "7", "8", "", "F-16C"}, "A-10A 20/1.25; F-16C 7/8; ", nullptr, nullptr},
        {{"Alpha", "-3", "1", "", "F-16C"},
         "A-10A 20/1.25; F-16C 7/8; ",
         "Number of Day Ops must be in the range of 0 to 9999999",
         "-3"},
        {{"Alpha", "1", "1e300", "", "A-10A"},
         "A-10A 20/1.25; F-16C 7/8; ",
         "Number of Night Ops must be in the range of 0 to 9999999",
         "1e300"},
        {{"Alpha", "twenty", "1", "", "A-10A"},
         "A-10A 20/1.25; F-16C 7/8; ",
         "Number of Day Ops must be a number",
         "twenty"},
        {{"Alpha", "nan", "1", "", "F-16C"},
         "A-10A 20/1.25; F-16C 7/8; ",
         "Number of Day Ops must be a number",
         "nan"},
    };
    // One program runs per process: the cases run one after the other in it.
    struct Outcome {
        // "(none)" means that nothing was refused or reported. The report step also tests Refusal
        // against it to decide whether a report is to be expected.
        std::string Refusal = "(none)", Report = "(none)", Alphas;
        bool Unchanged = false;
    };
    // Sized in full before the steps are built, because they keep references to its elements;
    // growing it later could move the elements away from under them.
    std::vector<Outcome> outcomes(std::size(cases));
    std::vector<std::function<void()>> steps;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Outcome &o = outcomes[i];
        // Shared by the step that takes the checksum and the one that compares it. Both run after
        // this loop has finished, so the value can't be a local of the iteration.
        auto before = std::make_shared<KV_UID>();
        // The index is captured by copy, since the loop variable is gone when the step runs. The
        // outcome is captured by reference and refers to the vector's element, which outlives the
        // run.
        steps.push_back([&, i, before] {
            // Each case overwrites the same file right before its import, so the stored filename
            // fits them all. The header takes row 1 and the data row 2, the row number the refusal
            // must name.
            WriteSpreadsheetRows(file,
                                 {{"Profile", "Num Day", "Num Night", "Track", "Aircraft"}, cases[i].Row});
            *before = Current.GetFullChecksum();
            RunLater([&] {
                try {
                    Dravik_ImportOperationsFromSpreadsheet();
                } catch (const KV_CancelCurrentOperationException &) {
                    // Kept apart from a refusal, so a dialog that was cancelled by accident shows
                    // up as "cancelled" and fails in accepted and refused cases alike.
                    o.Refusal = "cancelled";
                } catch (const KV_Exception &e) {
                    o.Refusal = sondrel_test::SystemText(Text(e.GetDescription()));
                }
            });
        });
        // Accepts the options dialog with its stored settings, which lets the import run.
        steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
        steps.push_back([&] {
            // A refused import has thrown by now and has no report to close. Pressing Enter
            // regardless would send the key to some other window, so the step then just moves on.
            if (FrontDialog() && o.Refusal == "(none)") {
                char title[256] = "";
                // The report's window title holds the text that names the imported file, so it has
                // to be read before Enter closes the window.
                GetWindowTextA(GetForegroundWindow(), title, sizeof title);
                o.Report = title;
                TypeKeyAndGoOn(VK_RETURN);
            } else {
                KeepGoing();
            }
        });
        // Reads the counts after the import and its report are done but before the next case
        // writes its file, so each outcome belongs to its own row.
        steps.push_back([&, before] {
            o.Alphas = alphas();
            o.Unchanged = Current.GetFullChecksum() == *before;
            KeepGoing();
        });
    }
    RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); }, steps);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        const Outcome &o = outcomes[i];
        // Names the failing case by its day count, night count and aircraft, as in "twenty 1
        // A-10A".
        SCOPED_TRACE(c.Row[1] + " " + c.Row[2] + " " + c.Row[4]);
        EXPECT_EQ(o.Alphas, c.Alphas);
        // A null rule marks an accepted row. It needs a report and no refusal, and the checks on
        // the refusal text below would not apply to it.
        if (!c.Day) {
            EXPECT_EQ(o.Refusal, "(none)");
            EXPECT_NE(o.Report.find("Importing flight profiles from spreadsheet file edited.xml"),
                      std::string::npos)
                << o.Report;
            continue;
        }
        // Puts the expected message together from the rule and the offending text. The fifth case
        // gives: Number of Day Ops must be a number; the flight profile "Alpha" gives "twenty".
        EXPECT_EQ(o.Refusal, std::string(c.Day) + "; the flight profile \"Alpha\" gives \"" + c.Night +
                                 "\".\nThis error occurred on row 2 of\nthe file \"edited.xml\".");
        // The checksum covers more than the two counts in Alphas, so it also catches a refused
        // import that altered something else in the case.
        EXPECT_TRUE(o.Unchanged);
    }
}

TEST_F(SpreadsheetOptionsDialogsTest, TheAirspaceImportDialogShowsItsPagesAndCancelKeepsOnlyTheFixUp) {
    RUN_IN_A_FRESH_PROCESS();
    SetPeriods(3);
    StoreOptions(Dravik_GetAirspaceSpreadsheetImportOptionsChunkTypeId(),
                 [](KV_RegistryFolder *f) { KV_SetBool(f, "ImportAreasOrRoutes", true); });
    bool cancelled = false;
    std::vector<std::string> pages;
    auto showPage = [&](const char *label, const char *png) {
        return [&pages, label, png] {
            auto *dialog = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
            if (!dialog) {
                ADD_FAILURE() << "no options dialog";
                KeepGoing();
                return;
            }
            // The page list is read at the first page change only; later steps find it filled and
            // leave it alone.
            if (pages.empty())
                pages = ListTexts(dialog->GetPageList());
            ClickListElement(dialog->GetPageList(), FindListElement(dialog->GetPageList(), label));
            (void)png;
        };
    };
    RunProgramHere(
        [] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
        {[&] {
             RunLater([&] {
                 try {
                     Dravik_ImportAirspaceOperationsFromSpreadsheet();
                 } catch (const KV_CancelCurrentOperationException &) {
                     cancelled = true;
                 }
             });
         },
         [] { Screenshot("dravik-airspace-import-options-file.png"); }, showPage("Columns", nullptr),
         [] { Screenshot("dravik-airspace-import-options-columns.png"); }, showPage("Missing Data", nullptr),
         [] { Screenshot("dravik-airspace-import-options-missing-data.png"); },
         [] { ClickDialogButton("  Cancel  "); }});
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(pages, (std::vector<std::string>{"File", "Columns", "Missing Data"}));
    // No step changes a control on these pages, so the numbers are those in the options once the
    // dialog has opened and been cancelled.
    EXPECT_EQ(StoredColumns(Dravik_GetAirspaceSpreadsheetImportOptionsChunkTypeId(), AirspaceImportColumns),
              (std::vector<int32_t>{5, 7, 8, 9, 2}));
    KV_RegistryFolder folder;
    Chunk(Dravik_GetAirspaceSpreadsheetImportOptionsChunkTypeId()).SaveToFolder(&folder);
    // The seeded flag must still be set after Cancel. The default of false makes a missing key
    // fail.
    EXPECT_TRUE(KV_GetBool(&folder, "ImportAreasOrRoutes", false));
}

namespace {

// Alt and the letter, as a user presses them; the script goes on.
std::function<void()> PressAlt(char letter) {
    // The letter is typed while Alt is held, which makes it an access key instead of text. Alt
    // must be released before the script goes on, or the next step's keys would arrive with it
    // still down.
    return [letter] {
        W32SI_PressKey(VK_MENU, TRUE);
        W32SI_TypeKey(letter);
        W32SI_PressKey(VK_MENU, FALSE);
        KeepGoing();
    };
}

// Returns a step rather than acting at once, so it can be placed in a script before any dialog
// exists. An options dialog must be in front by the time the step runs.
std::function<void()> ShowPage(const char *label) {
    return [label] {
        auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
        ClickListElement(d->GetPageList(), FindListElement(d->GetPageList(), label));
    };
}

// The control of the front dialog's Columns page on the focus path: "selector N" (counted from 0
// in the page's order), "check box", or "elsewhere".
std::string FocusedColumnsControl() {
    // The selectors are asked before the check boxes because a focus path can run through a
    // container: when a selector inside a check box container has the focus, the answer is the
    // selector and not the box.
    const std::vector<Dropdown *> selectors = InFrontDialog<Dropdown>();
    for (size_t i = 0; i < selectors.size(); ++i)
        if (selectors[i]->IsOnFocusPath())
            return "selector " + std::to_string(i);
    for (KVF_CheckBoxContainerGlyph *box : InFrontDialog<KVF_CheckBoxContainerGlyph>())
        if (box->IsOnFocusPath())
            return "check box";
    return "elsewhere";
}

// The access key a label marks ("Num &Day" gives D), or 0.
char AccessKey(const std::string &label) {
    // Stops one short of the end, so a closing & has no letter and an empty label gives 0. A
    // double & stands for a literal one and is skipped as a pair: "A && &B" gives B.
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] == '&' && label[i + 1] == '&') {
            ++i;
            continue;
        }
        // The cast keeps characters above 127 from reaching toupper as negative numbers, for which
        // its behavior is undefined. Upper case lets "&d" and "&D" count as the same key.
        if (label[i] == '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(label[i + 1])));
    }
    return 0;
}

} // namespace

// Each label of an import's Columns page takes the focus to its control by its letter (the page's
// labels marked none), in both imports and with the evening's selector of three daily periods.
TEST_F(SpreadsheetOptionsDialogsTest, TheImportColumnsPagesLabelsLeadToTheirControlsByTheirLetters) {
    RUN_IN_A_FRESH_PROCESS();
    SetPeriods(3);
    // The letters are pressed in this order on one open page. No two neighbors in a list lead to
    // the same control, so a letter that does nothing leaves the focus where it was and shows up
    // as a repeated entry.
    const struct {
        void (*Command)();
        std::vector<std::pair<char, std::string>> Keys;
    } imports[] = {
        {Dravik_ImportOperationsFromSpreadsheet,
         {{'N', "selector 3"},
          {'P', "selector 0"},
          {'E', "selector 2"},
          {'D', "selector 1"},
          {'I', "check box"},
          {'T', "selector 4"}}},
        {Dravik_ImportAirspaceOperationsFromSpreadsheet,
         {{'D', "selector 1"},
          {'N', "selector 3"},
          {'E', "selector 2"},
          {'I', "check box"},
          {'A', "selector 4"},
          {'P', "selector 0"}}},
    };
    std::vector<std::function<void()>> steps;
    std::vector<std::vector<std::string>> reached(std::size(imports));
    for (size_t i = 0; i < std::size(imports); ++i) {
        // Copies the function pointer into the step, and again into the queued call, because both
        // run after the loop is over.
        steps.push_back([command = imports[i].Command] {
            RunLater([command] {
                try {
                    command();
                } catch (const KV_CancelCurrentOperationException &) {
                }
            });
        });
        steps.push_back(ShowPage("Columns"));
        for (const auto &[letter, control] : imports[i].Keys) {
            steps.push_back(PressAlt(letter));
            // Runs right after its key press and notes where the focus went, so the entries line
            // up one to one with the expected controls.
            steps.push_back([&reached, i] {
                reached[i].push_back(FocusedColumnsControl());
                KeepGoing();
            });
        }
        // Closes this import's dialog before the next command is queued; otherwise the following
        // steps could find the wrong dialog in front.
        steps.push_back([] { ClickDialogButton("  Cancel  "); });
    }
    RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); }, steps);
    for (size_t i = 0; i < std::size(imports); ++i) {
        std::vector<std::string> expected;
        // Only the controls are compared. They were recorded in the order of the keys, so position
        // ties each one to its letter.
        for (const auto &key : imports[i].Keys)
            expected.push_back(key.second);
        EXPECT_EQ(reached[i], expected) << "import " << i;
    }
}

// The export's Columns page marks a letter in its caption and in each of its boxes' labels, no two
// alike and none that another label or a button of the dialog holds, and the letter puts the focus
// on its box (the page's labels marked none).
TEST_F(SpreadsheetOptionsDialogsTest, TheExportColumnsPagesBoxesEachTakeALetterOfTheirOwn) {
    RUN_IN_A_FRESH_PROCESS();
    // Labels collects the caption and the boxes, which must each have a letter of their own.
    // Others collects the dialog's remaining labels and buttons, whose letters count as taken.
    std::vector<std::string> labels, others;
    bool engineFocused = false;
    char engine = 0;
    RunProgramHere(
        [] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
        {[] {
             RunLater([] {
                 try {
                     Dravik_ExportAirspaceOperationsToSpreadsheet();
                 } catch (const KV_CancelCurrentOperationException &) {
                 }
             });
         },
         ShowPage("Columns"),
         [&] {
             for (KVF_CheckBoxGlyph *box : InFrontDialog<KVF_CheckBoxGlyph>()) {
                 labels.push_back(Str(box->GetLabel()));
                 // The marks are stripped for the comparison only. AccessKey needs the raw label,
                 // which is the one just added to the list.
                 if (Str(KVF_MnemonicQueryMessage::RemoveMenomics(box->GetLabel())) == "Engine Name")
                     engine = AccessKey(labels.back());
             }
             // The caption is told from the other labels by its opening words and goes in with the
             // boxes, so its letter is held to the same rule as theirs.
             for (KVF_ClientLabelGlyph *label : InFrontDialog<KVF_ClientLabelGlyph>())
                 (Str(label->GetLabelText()).rfind("Select any", 0) == 0 ? labels : others)
                     .push_back(Str(label->GetLabelText()));
             for (KVF_StandardTextButtonGlyph *button : InFrontDialog<KVF_StandardTextButtonGlyph>())
                 others.push_back(Str(button->GetText()));
             KeepGoing();
         },
         [&] { PressAlt(engine ? engine : 'Q')(); },
         [&] {
             for (KVF_CheckBoxGlyph *box : InFrontDialog<KVF_CheckBoxGlyph>())
                 if (Str(KVF_MnemonicQueryMessage::RemoveMenomics(box->GetLabel())) == "Engine Name") {
                     engineFocused = box->IsOnFocusPath();
                 }
             KeepGoing();
         },
         [] { ClickDialogButton("  Cancel  "); }});
    // Makes sure the loop below has boxes to check, since it would pass without comparing anything
    // on an empty list.
    ASSERT_GT(labels.size(), 5u);
    std::string letters;
    for (const std::string &other : others)
        if (const char key = AccessKey(other))
            letters += key;
    // Guards the comparison from the other side: if the dialog's own labels had not been
    // collected, no letter would count as taken and a clash with them would go unnoticed.
    EXPECT_NE(letters.find('O'), std::string::npos) << "the page list's label was not seen";
    for (const std::string &label : labels) {
        const char key = AccessKey(label);
        EXPECT_NE(key, 0) << label;
        EXPECT_EQ(letters.find(key), std::string::npos) << label << " repeats a letter of " << letters;
        // Adding each letter after its check makes the later labels compare against the earlier
        // ones too. If O and E are taken, a label marked N passes and turns the set into OEN, and
        // a second N then fails.
        letters += key;
    }
    EXPECT_NE(engine, 0);
    EXPECT_TRUE(engineFocused);
}

// An import's dialog opened again opens on its File page, wherever it was closed: it reopened on
// the Columns page, where the letters a user types change the column selectors.
TEST_F(SpreadsheetOptionsDialogsTest, AnImportDialogOpenedAgainOpensOnItsFilePage) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> opened;
    const auto open = [] {
        RunLater([] {
            try {
                Dravik_ImportOperationsFromSpreadsheet();
            } catch (const KV_CancelCurrentOperationException &) {
            }
        });
    };
    // Notes the label of the current page, or "(none)" when there is no options dialog or no page,
    // so a dialog that failed to open shows in the list instead of crashing the step.
    const auto note = [&] {
        auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
        opened.push_back(d && d->GetCurrentPage() ? Str(d->GetCurrentPage()->GetPageLabel()) : "(none)");
        KeepGoing();
    };
    std::vector<std::string> first, again;
    // Makes a step that adds the selectors' texts to the given vector. The step keeps a reference
    // to it, so the vector has to outlive the run.
    const auto selectors = [](std::vector<std::string> &values) {
        return [&values] {
            for (Dropdown *d : InFrontDialog<Dropdown>())
                values.push_back(Str(d->GetValue()));
            KeepGoing();
        };
    };
    RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
                   {open, note, ShowPage("Columns"), note, selectors(first),
                    [] { ClickDialogButton("  Cancel  "); }, open, note,
                    [] {
                        // Typed right after the dialog has opened again, without Alt and before
                        // any page is chosen. On the File page the letter must not reach the
                        // column selectors, which the comparison of the two readings confirms.
                        W32SI_TypeKey('Z');
                        KeepGoing();
                    },
                    ShowPage("Columns"), selectors(again), [] { ClickDialogButton("  Cancel  "); }});
    // The three entries are the first opening, the move to Columns just before Cancel, and the
    // second opening, which must be back on File.
    EXPECT_EQ(opened, (std::vector<std::string>{"File", "Columns", "File"}));
    // Four, because the evening selector isn't there without the three daily periods. The fixed
    // count also keeps two empty readings from passing as equal.
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(again, first);
}
