// The "Sorting" page of the options dialog on the headless display: its row shows the track type
// order in force, OK keeps a changed order and Cancel brings back the one from before.

#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_SortingAndFiltering.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {
// Adds a page for each registered type and opens at the one labelled "Sorting", so the test also
// depends on that page being registered.
class OptionsDialog : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    OptionsDialog() : KVF_PLUGIN_OptionsHierarchyDialogBox("Options") {
        for (auto it = KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes(); it.IsValid();
             it.Increment())
            AddPage(it.Value()->CreateEditPage());
        SetInitialPage("Sorting");
    }
};

// Valid from OpenTheDialog until the dialog closes, so the steps between may use it without a
// check.
std::unique_ptr<OptionsDialog> TheDialog;
std::vector<std::string> Notes;

// The first such dropdown on the current page, or null if there is none. NotePage allows for null;
// ChooseAlphabetical counts on finding one.
KVF_ParameterizedStringListDropdownGlyph<KV_String> *OrderDropdown() {
    std::vector<KVF_ParameterizedStringListDropdownGlyph<KV_String> *> found;
    FindAll(TheDialog->GetCurrentPage()->GetClient(), found);
    return found.empty() ? nullptr : found[0];
}

// The call to Run lasts as long as the dialog is open, with the other steps taking place inside
// it. What comes after it notes how the dialog ended.
void OpenTheDialog() {
    RunLater([] {
        TheDialog = std::make_unique<OptionsDialog>();
        try {
            TheDialog->Run();
            Notes.push_back("ok");
        } catch (const KV_CancelCurrentOperationException &) {
            Notes.push_back("cancel");
        }
        TheDialog.reset();
        KeepGoing();
    });
}

// The page's label, the row's label and the dropdown's entries with the chosen one marked.
void NotePage() {
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = TheDialog->GetCurrentPage();
    std::string note = Str(page->GetPageLabel());
    std::vector<KVF_InlineStoredTextClientLabelGlyph *> labels;
    FindAll(page->GetClient(), labels);
    for (KVF_InlineStoredTextClientLabelGlyph *label : labels)
        note += "\n[" + Str(label->GetLabelText()) + "]";
    // Each entry gets two characters in front, "* " for the chosen one and two blanks for the
    // others, so the texts stay aligned and the choice shows in the note.
    if (auto *dropdown = OrderDropdown())
        for (auto it = dropdown->GetElementIterator(); it.IsValid(); it.Increment())
            note += "\n" + std::string(it.Value() == dropdown->GetValue() ? "* " : "  ") + Str(it.Value());
    Notes.push_back(note);
    KeepGoing();
}

void Screenshot() {
    std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/dravik-sorting-options-page.png").c_str(),
                        nullptr);
    KeepGoing();
}

// Index 1 is the second entry, the alphabetical order. The value is set on the dropdown directly,
// without a mouse click.
void ChooseAlphabetical() {
    OrderDropdown()->SetValueByIndex(1);
    KeepGoing();
}

// Compares the whole label, with its two blanks on either side. If no button has it, nothing is
// clicked.
void ClickOK() {
    std::vector<KVF_StandardTextButtonGlyph *> buttons;
    FindAll(TheDialog->GetClientGlyph(), buttons);
    for (KVF_StandardTextButtonGlyph *b : buttons)
        if (Str(b->GetText()) == "  OK  ") {
            const KVF_Rectangle r = b->GlyphToScreen(b->GetBorderRect());
            W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
            break;
        }
    KeepGoing();
}

// Puts the special order in force before the dialog opens, which makes the canonical entry the
// chosen one and gives Cancel a known value to return to.
KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    Dravik_SetSpecialSortingForFlightTrackTypes(true);
    return new PlacingRecorder;
}
} // namespace

TEST(SortingOptionsPage, ShowsTheOrderInForceAndOKKeepsTheChoice) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    RunProgramHere(MakeClient, {OpenTheDialog, NotePage, Screenshot, ChooseAlphabetical, ClickOK});
    // One note from NotePage and one from the closing dialog; the lines below index both.
    ASSERT_EQ(Notes.size(), 2u);
    EXPECT_EQ(Notes[0], "Sorting\n"
                        "[Sort flight track types in  ]\n"
                        "* canonical order (arrival, departure, closed pattern, interfacility)\n"
                        "  alphabetical order (arrival, closed pattern, departure, interfacility)");
    EXPECT_EQ(Notes[1], "ok");
    // False is the alphabetical order, so the choice made in the dropdown has reached the setting.
    EXPECT_FALSE(Dravik_GetSpecialSortingForFlightTrackTypes());
    // The setting is shared by the whole process, so the test puts back the value it started with.
    Dravik_SetSpecialSortingForFlightTrackTypes(true);
}

// The dropdown is changed before Escape, so that there is a choice to be dropped.
TEST(SortingOptionsPage, CancelBringsBackTheOrder) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    RunProgramHere(MakeClient, {OpenTheDialog, ChooseAlphabetical, [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    EXPECT_EQ(Joined(Notes), "cancel");
    // Still the value MakeClient set, and not the false that OK would have left.
    EXPECT_TRUE(Dravik_GetSpecialSortingForFlightTrackTypes());
}
