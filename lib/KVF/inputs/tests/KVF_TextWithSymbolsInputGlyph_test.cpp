// The text with symbols input and its symbol dialog in whole programs driven by keys: the tree
// of offered symbols under their parents with the two built-in forms last, the chosen symbol
// inserted in braces at the caret or over the selection with one notification, a cancelled
// dialog that changes nothing; and, in a plain tree, typing that keeps the value in step.

#include "KVF_TextWithSymbolsInputGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DialogBox.h"
#include "KVF_ListGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The queued action captures an index and not a reference, because a later push_back may move the
// stored functions. Entries are never removed, so an index stays valid for the life of the
// process.
void Later(std::function<void()> work) {
    static std::vector<std::function<void()>> queued;
    queued.push_back(std::move(work));
    const size_t index = queued.size() - 1;
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([index] { queued[index](); }));
    KeepGoing();
}

// Gives null when there is no focus window, when that window isn't a dialog box, or when it holds
// some other dialog, so callers must check before use.
KVF_SymbolSelectionDialogBox *FrontSymbolDialog() {
    KVF_Window *w = KVF_Window::GetFocusWindow();
    auto *top = w ? dynamic_cast<DialogBoxTopLevelGlyph *>(w->GetTopLevelGlyph()) : nullptr;
    return top ? dynamic_cast<KVF_SymbolSelectionDialogBox *>(top->GetDialogBox()) : nullptr;
}

// The list as rows of "description@level", in order.
std::string ListedRows(KVF_ListGlyph *list) {
    std::string rows;
    // Subset_All also walks children of closed parents, so the rows don't depend on what is
    // currently expanded. An element of another class is listed as "?" and so spoils the
    // comparison visibly.
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All)) {
        auto *symbol = dynamic_cast<KVF_SymbolStringListGlyphElement *>(e);
        rows += (rows.empty() ? "" : "|") + (symbol ? Str(symbol->GetText()) : "?") + "@" +
                std::to_string(list->GetHierarchicalLevel(e));
    }
    return rows;
}

// The third value names the parent symbol, which has to come earlier in the list: "Date" precedes
// "Date:Short".
std::vector<KV_StringSymbolReplacer_SymbolInfoType> OfferedSymbols() {
    return {{"Date", "Today's date"}, {"Date:Short", "Short date", "Date"}, {"Count", "Number of items"}};
}

struct SymbolRun {
    std::string rows;
    std::string value;
    std::string heard;
    int32_t code = -1;
};

// Opens the dialog on an input holding "Total: n", with the caret at the end or "n" selected,
// moves down the list `downs` times from its first row and ends with the key given.
SymbolRun RunSymbolDialog(bool selectLast, int downs, UINT endKey) {
    // Static because the captureless steps below use them. They keep their values between calls,
    // which is why each test that calls this runs in a fresh process.
    static KVF_TextWithSymbolsInputGlyph *input = nullptr;
    static PlacingRecorder *recorder = nullptr;
    static SymbolRun run;
    std::vector<std::function<void()>> steps;
    steps.push_back([selectLast] {
        KVF_TextEditGlyph *edit = input->AccessTextEditGlyph();
        edit->PutOnFocusPath();
        // "Total: n" has eight characters, so position 7 with length 1 selects the "n", and
        // position 8 with length 0 puts the caret after it.
        edit->SetSelection(selectLast ? 7 : 8, selectLast ? 1 : 0);
        // Queued and not called directly, so this step can return before the dialog comes up and
        // the following steps can drive it.
        Later([] { input->CallProcessPopupButtonPressed(); });
    });
    steps.push_back([] {
        KVF_SymbolSelectionDialogBox *dialog = FrontSymbolDialog();
        // The rows are read before everything is opened, then OpenAll makes the child row
        // reachable. Without that, Down would skip "Short date" and the counts would be off. From
        // the first row, 1 reaches "Short date", 2 "Number of items" and 3 the first built-in
        // form.
        run.rows = dialog ? ListedRows(dialog->GetSymbolList()) : "no dialog";
        if (dialog)
            dialog->GetSymbolList()->OpenAll();
        W32SI_TypeKey(VK_HOME);
    });
    for (int i = 0; i < downs; ++i)
        steps.push_back([] { W32SI_TypeKey(VK_DOWN); });
    steps.push_back([endKey] { W32SI_TypeKey(endKey); });
    // Read only after the end key has closed the dialog, when the value and the recorded
    // notifications are final.
    steps.push_back([] {
        run.value = Str(input->GetValue());
        run.heard = Joined(recorder->Log);
        KeepGoing();
    });
    run.code = RunProgramHere(
        [] {
            recorder = new PlacingRecorder;
            input = new KVF_TextWithSymbolsInputGlyph("Total: n", KVF_TextEditGlyph::LineMode_SingleLine);
            const std::vector<KV_StringSymbolReplacer_SymbolInfoType> symbols = OfferedSymbols();
            KV_List<KV_StringSymbolReplacer_SymbolInfoType> list;
            for (const auto &s : symbols)
                list.AddToTail(s);
            // The symbols are handed over while the input is being set up, well before the dialog
            // that lists them is opened.
            input->AddSymbolInfo(list.GetIterator());
            recorder->Add(input, KVF_Rectangle(10, 10, 360, 26));
            return recorder;
        },
        steps);
    return run;
}

const char *const ListedTree = "Today's date@0|Short date@1|Number of items@0|"
                               "Conditionally include text if a symbol's value is not zero@0|"
                               "Conditionally include text if a symbol's value is not the null (i.e. "
                               "zero-length) string@0";

TEST(KVF_TextWithSymbolsInputGlyph, ChosenSymbolGoesInBracesAtTheCaretWithOneNotification) {
    RUN_IN_A_FRESH_PROCESS();
    const SymbolRun run = RunSymbolDialog(false, 2, VK_RETURN);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.rows, ListedTree);
    EXPECT_EQ(run.value, "Total: n{Count}");
    EXPECT_EQ(run.heard, "change");
}

TEST(KVF_TextWithSymbolsInputGlyph, ChosenSymbolReplacesTheSelection) {
    RUN_IN_A_FRESH_PROCESS();
    // One step down reaches the child symbol. The selected "n" is gone from the result, and the
    // replacement counts as a single change, not as a deletion and an insertion.
    const SymbolRun run = RunSymbolDialog(true, 1, VK_RETURN);
    EXPECT_EQ(run.value, "Total: {Date:Short}");
    EXPECT_EQ(run.heard, "change");
}

TEST(KVF_TextWithSymbolsInputGlyph, BuiltInFormIsInsertedWithItsPlaceholderWords) {
    RUN_IN_A_FRESH_PROCESS();
    const SymbolRun run = RunSymbolDialog(true, 3, VK_RETURN);
    EXPECT_EQ(run.value, "Total: {IfNotZero {SymbolToTest} Text to conditionally include}");
}

TEST(KVF_TextWithSymbolsInputGlyph, CancelledDialogChangesNothingAndSendsNothing) {
    RUN_IN_A_FRESH_PROCESS();
    // Two steps down leave "Number of items" as the current row, so an accepted dialog would have
    // replaced the "n"; only Escape accounts for the unchanged text.
    const SymbolRun run = RunSymbolDialog(true, 2, VK_ESCAPE);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.value, "Total: n");
    EXPECT_EQ(run.heard, "");
}

class TextWithSymbols : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_F(TextWithSymbols, TypingKeepsTheValueInStepAndTheProgramsValueSendsNothing) {
    FocusRoot root;
    auto *recorder = new PlacingRecorder;
    root.AddChild(recorder);
    auto *input = new KVF_TextWithSymbolsInputGlyph("Site ", KVF_TextEditGlyph::LineMode_SingleLine);
    ASSERT_NE(input->AccessTextEditGlyph(), nullptr) << "the edit exists right after construction";
    EXPECT_EQ(Str(input->AccessTextEditGlyph()->GetText()), "Site ");
    recorder->Add(input, KVF_Rectangle(10, 10, 360, 26));
    root.Initialize();
    recorder->UpdateDesiredSize();
    root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
    KVF_TextEditGlyph *edit = input->AccessTextEditGlyph();
    edit->PutOnFocusPath();
    // "Site " has five characters, so the caret sits at its end and the typed characters are
    // appended.
    edit->SetSelection(5, 0);
    // Each character arrives as its own key message and gives one notification, so two characters
    // log "change change".
    for (char c : std::string("A1")) {
        KVF_DownKeyMessage key(c);
        root.Dispatch(key);
    }
    EXPECT_EQ(Str(input->GetValue()), "Site A1");
    EXPECT_EQ(Joined(recorder->Log), "change change");
    // The edit must show the new text while the log stays at two entries, since only typing
    // notifies.
    input->SetValue("Other");
    EXPECT_EQ(Str(edit->GetText()), "Other");
    EXPECT_EQ(Joined(recorder->Log), "change change");
    EXPECT_EQ(Str(input->Cust_GetButtonBitmapResourceName()), "KVF_InsertSymbolButtonBitmap");
    EXPECT_EQ(input->GetFocusChild(), edit);
}

// The dialog's list as it is built, without showing the dialog.
std::string BuiltRows(const std::vector<KV_StringSymbolReplacer_SymbolInfoType> &symbols) {
    KV_List<KV_StringSymbolReplacer_SymbolInfoType> list;
    for (const auto &s : symbols)
        list.AddToTail(s);
    KVF_SymbolSelectionDialogBox dialog(list.GetIterator());
    KVF_ColumnGlyph column(KVF_ColumnGlyph::ColumnJustify_Left);
    dialog.Init_AddClientControls(&column);
    return ListedRows(dialog.GetSymbolList());
}

TEST_F(TextWithSymbols, WithoutSymbolsTheDialogListsOnlyTheBuiltInForms) {
    EXPECT_EQ(BuiltRows({}), "Conditionally include text if a symbol's value is not zero@0|"
                             "Conditionally include text if a symbol's value is not the null (i.e. "
                             "zero-length) string@0");
    EXPECT_EQ(BuiltRows(OfferedSymbols()), ListedTree);
}

TEST_F(TextWithSymbols, SymbolWhoseParentComesLaterIsReportedAndListedAtTheTop) {
    std::string rows;
    // The rows leave through a captured variable, because the call itself returns the assertion
    // text.
    const std::string reported = ReportedAssertions([&] {
        rows = BuiltRows({{"Date:Short", "Short date", "Date"}, {"Date", "Today's date"}});
    });
    EXPECT_NE(reported.find("ParentSymbolUpperCase"), std::string::npos) << reported;
    // The first two rows take 13 and 15 characters with their separators, and three more reach
    // into the first built-in form, which makes 31. Both symbols stand at level 0 in the order
    // given, so the child isn't moved once its parent turns up.
    EXPECT_EQ(rows.substr(0, 31), "Short date@0|Today's date@0|Con");
}

} // namespace
