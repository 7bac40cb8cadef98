// The "History" page of the options dialog on the headless display: its twelve rows with the
// actions in force (an action that names none shows an empty cell), OK saving what is shown and
// Cancel bringing back the options as they were.

#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_HistoryOptions.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_StandardGridGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {
// Takes its pages from the application's registry of option page types, so the page under test is
// reached through its registration and not built by hand. The initial page is picked by its label.
class OptionsDialog : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    OptionsDialog() : KVF_PLUGIN_OptionsHierarchyDialogBox("Options") {
        for (auto it = KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes(); it.IsValid();
             it.Increment())
            AddPage(it.Value()->CreateEditPage());
        SetInitialPage("History");
    }
};

// Set only while the dialog runs: OpenTheDialog makes it and clears it again. Steps that look at
// the dialog must come after OpenTheDialog and before the step that closes it.
std::unique_ptr<OptionsDialog> TheDialog;
// What the steps saw, in order. The last entry is how the dialog ended, "ok" or "cancel", so the
// tests can check the count as well as the texts.
std::vector<std::string> Notes;

// Gives the first match in the order of FindAll, or null when root holds no glyph of the type.
template <class T> T *FindOne(KVF_Glyph *root) {
    std::vector<T *> found;
    FindAll(root, found);
    return found.empty() ? nullptr : found[0];
}

// The text must equal the button's label exactly, blanks included, hence "  OK  " in the test
// below. Without a match nothing is clicked and the dialog stays open.
void ClickButton(const std::string &text) {
    std::vector<KVF_StandardTextButtonGlyph *> buttons;
    FindAll(TheDialog->GetClientGlyph(), buttons);
    for (KVF_StandardTextButtonGlyph *b : buttons)
        if (Str(b->GetText()) == text) {
            const KVF_Rectangle r = b->GlyphToScreen(b->GetBorderRect());
            W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
            break;
        }
    // Reached with or without a match, so that a missing button does not hold up the steps that
    // follow.
    KeepGoing();
}

// Run returns only once the dialog is closed, so the later steps work on TheDialog while this
// function is still inside Run. Cancelling arrives as an exception, which is caught here and
// becomes a note.
void OpenTheDialog() {
    RunLater([] {
        TheDialog = std::make_unique<OptionsDialog>();
        try {
            TheDialog->Run();
            Notes.push_back("ok");
        } catch (const KV_CancelCurrentOperationException &) {
            Notes.push_back("cancel");
        }
        // Cleared before the steps go on, so none of them can meet a dialog that has already
        // ended.
        TheDialog.reset();
        KeepGoing();
    });
}

// The page's label, its check box and each row: header, then the cell's action.
void NotePage() {
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = TheDialog->GetCurrentPage();
    std::string note = Str(page->GetPageLabel()) + " [" + Str(page->GetHelpTopics()) + "]";
    auto *box = FindOne<KVF_CheckBoxContainerGlyph>(page->GetClient());
    // A page without a check box is noted as " off" too.
    note += box && box->GetValue(0) ? " on" : " off";
    auto *grid = FindOne<KVF_StandardGridGlyph>(page->GetClient());
    // Reads the action's text out of a cell. With the two empty strings given here, a cell that
    // names no action adds nothing after the " = ".
    const KVF_StandardGridColumn_StringOneOf reader("", "");
    // A page without a grid gets only the first line of the note.
    for (int32_t r = 0; grid && r < grid->GetNumRows(); ++r)
        note += "\n" + Str(grid->GetRowHeaderText(r)) + " = " +
                Str(reader.GetValue(grid->GetRow(r)->GetElementGlyphIfItExists(0)));
    Notes.push_back(note);
    KeepGoing();
}

void Screenshot() {
    std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/dravik-history-options-page.png").c_str(),
                        nullptr);
    KeepGoing();
}

// Clicks near the left end of the check box, at half its height. The click flips the value, so the
// result depends on the state MakeClient has set.
void ClickRecordingBox() {
    auto *box = FindOne<KVF_CheckBoxContainerGlyph>(TheDialog->GetCurrentPage()->GetClient());
    KVF_Glyph *check = box->GetCheckBoxByIndex(0);
    const KVF_Rectangle r = check->GlyphToScreen(check->GetBorderRect());
    W32SI_Click(r.x + 6, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

// Sets the options before any dialog exists, so the page opens with them and Cancel has a known
// state to return to.
KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    Dravik_HistoryOptions &options = Dravik_GetHistoryOptions();
    // On at the start, so that the single click of ClickRecordingBox turns it off.
    options.HistoryRecordingActive = true;
    options.EventActions.AddOrUpdate(Dravik_HistoryEvent_ImportINM, 7); // names no action
    options.EventActions.AddOrUpdate(Dravik_HistoryEvent_CreateCase, Dravik_HistoryEventAction_NeverRecord);
    return new PlacingRecorder;
}

// Must match the format of NotePage. The "Create Case" row shows the action set in MakeClient, and
// the last row ends after "= " because the stored 7 names no action. The test sets nothing for the
// other ten rows.
const char *const ExpectedRows =
    "History [Dravik_HistoryEventChunk_id;Dravik_HistoryEventChunk_AppOptions_id,1] on\n"
    "When \"Create Case\" event occurs... = never record\n"
    "When \"Rename Case\" event occurs... = always record\n"
    "When \"Run Case\" event occurs... = record once per day at most\n"
    "When \"Export Flight Ops to Spreadsheet\" event occurs... = always record\n"
    "When \"Import Flight Ops from Spreadsheet\" event occurs... = always record\n"
    "When \"Export Static Ops to Spreadsheet\" event occurs... = always record\n"
    "When \"Import Static Ops from Spreadsheet\" event occurs... = always record\n"
    "When \"Export Airspace Ops to Spreadsheet\" event occurs... = always record\n"
    "When \"Import Airspace Ops from Spreadsheet\" event occurs... = always record\n"
    "When \"Import Objects from Noise Case File\" event occurs... = always record\n"
    "When \"Import from DAFIF\" event occurs... = always record\n"
    "When \"Import from INM\" event occurs... = ";
} // namespace

TEST(HistoryOptionsPage, ListsTheTwelveKindsAndOKSavesTheSwitchKeepingUnknownActions) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    RunProgramHere(MakeClient,
                   {OpenTheDialog, NotePage, Screenshot, ClickRecordingBox, [] { ClickButton("  OK  "); }});
    // Stops the test on any other count, since the next lines index Notes.
    ASSERT_EQ(Notes.size(), 2u);
    EXPECT_EQ(Notes[0], ExpectedRows);
    EXPECT_EQ(Notes[1], "ok");
    const Dravik_HistoryOptions &options = Dravik_GetHistoryOptions();
    EXPECT_FALSE(options.HistoryRecordingActive);
    // The row was shown as an empty cell, yet OK must leave the 7 in place and not put a known
    // action over it.
    EXPECT_EQ(options.GetStoredAction(Dravik_HistoryEvent_ImportINM), 7);
    EXPECT_EQ(options.GetStoredAction(Dravik_HistoryEvent_CreateCase), Dravik_HistoryEventAction_NeverRecord);
}

// The box is clicked first, so there is a change to take back when Escape closes the dialog.
TEST(HistoryOptionsPage, CancelBringsBackTheOptions) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    RunProgramHere(MakeClient, {OpenTheDialog, ClickRecordingBox, [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    EXPECT_EQ(Joined(Notes), "cancel");
    // MakeClient set this to true and the click turned the box off, so true here means the change
    // did not outlive Cancel.
    EXPECT_TRUE(Dravik_GetHistoryOptions().HistoryRecordingActive);
}
