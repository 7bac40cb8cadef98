// The text report: the text as shown (carriage returns dropped, tabs expanded, the blank margins
// and the empty last lines they cut), and in a whole program its buttons in order with OK
// selected, the copy of the whole text when nothing is selected, the Cancel option, reading back
// an edited text, the edit sized to its text with scroll bars once it is taller than three
// quarters of the work area, and a table wider than a 1024 x 768 screen scrolled sideways to its
// last column inside the screen.

#include "KVF_SimpleTextReportDialogBox.h"

#include "KVFDialogTestSupport.h"
#include "KVF_ScrollBarGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KVR_Clipboard.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using R = KVF_SimpleTextReportDialogBox;

TEST(KVF_SimpleTextReportDialogBox, TheTextIsShownWithoutCarriageReturnsTabsAndWithMargins) {
    struct Case {
        const char *Text;
        uint32_t Options;
        const char *Shown;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\n", 0, "one\ntwo\n"},
        {"\tindented", 0, "    indented"},
        {"one  \ntwo", R::Options_AddMargins, "\n  one  \n  two  \n\n"},
        // The margin lines of trailing empty lines are cut; one line feed ends the text.
        {"one\n\n\n", R::Options_AddMargins, "\n  one  \n\n"},
        {"", R::Options_AddMargins, "\n\n"},
        {"a\r\n\tb \t", R::Options_AddMargins | R::Options_FixedWidthFont, "\n  a  \n      b  \n\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Str(R::FormatReportText(c.Text, c.Options)), c.Shown);
    }
}

// A button's text as shown, without its mnemonic mark and the blanks around it.
std::string Label(KVF_StandardTextButtonGlyph *button) {
    const std::string text = Str(KVF_MnemonicQueryMessage::RemoveMenomics(button->GetText()));
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The labels of the dialog's text buttons, in tree order.
std::string ButtonTexts(KVF_Glyph *glyph) {
    std::string out;
    if (auto *button = dynamic_cast<KVF_StandardTextButtonGlyph *>(glyph))
        out = Label(button) + "|";
    for (KVF_Glyph *c = glyph->GetFirstChild(); c; c = glyph->GetNextChild(c))
        out += ButtonTexts(c);
    return out;
}

KVF_StandardTextButtonGlyph *FindButton(KVF_Glyph *glyph, const std::string &text) {
    if (auto *button = dynamic_cast<KVF_StandardTextButtonGlyph *>(glyph))
        if (Label(button) == text)
            return button;
    for (KVF_Glyph *c = glyph->GetFirstChild(); c; c = glyph->GetNextChild(c))
        if (KVF_StandardTextButtonGlyph *found = FindButton(c, text))
            return found;
    return nullptr;
}

void ClickGlyph(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

// A report run from the action queue; once Run has returned, AfterRun reads the dialog and the
// dialog goes, while the fonts its edit copied still exist.
struct ReportRun {
    std::unique_ptr<R> Dialog;
    std::string Outcome;
    std::function<void(R &)> AfterRun;
};

void StartReport(ReportRun &run, const char *text, uint32_t options) {
    RunLater([&run, text, options] {
        run.Dialog = std::make_unique<R>(text, "Report", options);
        try {
            run.Dialog->Run();
            run.Outcome = "ok";
        } catch (const KV_CancelCurrentOperationException &) {
            run.Outcome = "cancel";
        }
        if (run.AfterRun)
            run.AfterRun(*run.Dialog);
        run.Dialog.reset();
        KeepGoing();
    });
}

KVF_Glyph *TreeOf(ReportRun &run) {
    return run.Dialog->GetWindowBorderGlyph();
}

TEST(KVF_SimpleTextReportDialogBox, ButtonsCopyCancelAndEditing) {
    RUN_IN_A_FRESH_PROCESS();
    static ReportRun plain, withCancel, editable;
    static std::string buttons, cancelButtons, defaultButton, clipboard, problems, edited;
    static bool readOnly = false;
    plain.AfterRun = [](R &d) {
        problems = ReportedAssertions([&d] { d.GetValue(); });
        readOnly = d.GetTextEdit()->GetReadOnlyMode();
    };
    editable.AfterRun = [](R &d) { edited = Str(d.GetValue()); };
    RunProgramHere([] { return new PlacingRecorder; },
                   {
                       [] { StartReport(plain, "line 1\nline 2", 0); },
                       [] {
                           buttons = ButtonTexts(TreeOf(plain));
                           KVF_ButtonGlyph *current = plain.Dialog->GetCurrentDefaultButton();
                           defaultButton = current && current->IsOnFocusPath() ? "focused default" : "other";
                           KVR_Clipboard::SetContents(KV_String("before"));
                           ClickGlyph(FindButton(TreeOf(plain), "Copy to Clipboard"));
                       },
                       [] {
                           clipboard = KVR_Clipboard::GetContents(KVR_Clipboard::Format_Text).GetCharPtr();
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] { StartReport(withCancel, "text", R::Options_ShowCancelButton); },
                       [] {
                           cancelButtons = ButtonTexts(TreeOf(withCancel));
                           ClickGlyph(FindButton(TreeOf(withCancel), "Cancel"));
                       },
                       [] { StartReport(editable, "draft", R::Options_AllowEditing); },
                       [] {
                           editable.Dialog->GetTextEdit()->PutOnFocusPath();
                           W32SI_TypeKey(VK_END);
                           W32SI_TypeText(" 2");
                           KeepGoing();
                       },
                       [] { ClickGlyph(editable.Dialog->GetDefaultDefaultButton()); },
                   });
    EXPECT_EQ(buttons, "Copy to Clipboard|OK|");
    EXPECT_EQ(defaultButton, "focused default");
    EXPECT_EQ(clipboard, "line 1\nline 2");
    EXPECT_EQ(plain.Outcome, "ok");
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(cancelButtons, "Copy to Clipboard|Cancel|OK|");
    EXPECT_EQ(withCancel.Outcome, "cancel");
    EXPECT_EQ(editable.Outcome, "ok");
    EXPECT_EQ(edited, "draft 2");
    EXPECT_NE(problems.find("Options & Options_AllowEditing"), std::string::npos);
}

// Each button of the report with a Cancel button has a key of its own: Copy to Clipboard and Cancel
// both marked C, so that Alt+C never reached Cancel. Alt+C copies and leaves the report open,
// pressed again it copies again, and Escape cancels.
TEST(KVF_SimpleTextReportDialogBox, EachButtonHasAKeyOfItsOwn) {
    RUN_IN_A_FRESH_PROCESS();
    static ReportRun report;
    static std::string shared, clipboard, openAfterAltC;
    const auto withAlt = [](UINT vk) {
        W32SI_PressKey(VK_MENU, TRUE);
        W32SI_TypeKey(vk);
        W32SI_PressKey(VK_MENU, FALSE);
        KeepGoing();
    };
    RunProgramHere([] { return new PlacingRecorder; },
                   {
                       [] {
                           StartReport(report, "two objects of one name",
                                       R::Options_FixedWidthFont | R::Options_AddMargins |
                                           R::Options_ShowCancelButton);
                       },
                       [] {
                           std::vector<KVF_StandardTextButtonGlyph *> buttons;
                           FindAll(TreeOf(report), buttons);
                           for (char letter = 'a'; letter <= 'z'; ++letter) {
                               std::string answering;
                               for (KVF_StandardTextButtonGlyph *button : buttons) {
                                   KVF_MnemonicQueryMessage query(letter);
                                   button->Dispatch(query);
                                   if (query.IsHandled())
                                       answering += (answering.empty() ? "" : ", ") + Label(button);
                               }
                               if (answering.find(',') != std::string::npos)
                                   shared += std::string(1, letter) + ": " + answering + ";";
                           }
                           KVR_Clipboard::SetContents(KV_String("before"));
                           KeepGoing();
                       },
                       [withAlt] { withAlt('C'); },
                       [withAlt] {
                           openAfterAltC = report.Dialog ? "open" : "closed";
                           withAlt('C');
                       },
                       [] {
                           clipboard = KVR_Clipboard::GetContents(KVR_Clipboard::Format_Text).GetCharPtr();
                           if (report.Dialog)
                               openAfterAltC += ", open";
                           TypeKeyAndGoOn(VK_ESCAPE);
                       },
                   });
    EXPECT_EQ(shared, "");
    EXPECT_EQ(openAfterAltC, "open, open");
    EXPECT_NE(clipboard.find("two objects of one name"), std::string::npos) << clipboard;
    EXPECT_EQ(report.Outcome, "cancel");
}

TEST(KVF_SimpleTextReportDialogBox, TheEditHoldsTheTextAndScrollsWhenTallerThanTheScreenAllows) {
    RUN_IN_A_FRESH_PROCESS();
    static ReportRun shortReport, tallReport;
    static std::string tallText;
    for (int i = 0; i < 200; ++i)
        tallText += "row " + std::to_string(i) + "\n";
    struct Sizes {
        KVF_Point Natural, Minimum, HoldsText, HoldsTextWithBars;
        int32_t WorkAreaHeight = 0;
    };
    static Sizes shortSizes, tallSizes;
    const auto measure = [](ReportRun &run, Sizes &sizes) {
        KVF_StoredAttributeTextEditGlyph *edit = run.Dialog->GetTextEdit();
        const KVF_Glyph::GlyphSizeRequest &request = edit->GetDesiredSize();
        sizes.Natural = request.GetNatural();
        sizes.Minimum = request.GetMinimum();
        sizes.HoldsText = edit->ComputeSizeToHoldText(0);
        sizes.HoldsTextWithBars = edit->ComputeSizeToHoldText(1);
        sizes.WorkAreaHeight = KVF_GetApplicationMonitorWorkspaceArea().height;
    };
    RunProgramHere([] { return new PlacingRecorder; },
                   {
                       [] { StartReport(shortReport, "a short report", R::Options_FixedWidthFont); },
                       [measure] {
                           measure(shortReport, shortSizes);
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] { StartReport(tallReport, tallText.c_str(), 0); },
                       [measure] {
                           measure(tallReport, tallSizes);
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                   });
    const KVF_Point space = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    EXPECT_EQ(shortSizes.Natural, shortSizes.HoldsText);
    EXPECT_EQ(shortSizes.Minimum, KVF_Point(space.x, std::min(space.y, shortSizes.HoldsText.y)));
    ASSERT_GT(tallSizes.HoldsText.y, 0.75 * tallSizes.WorkAreaHeight);
    EXPECT_EQ(tallSizes.Natural, tallSizes.HoldsTextWithBars);
    EXPECT_GT(tallSizes.HoldsTextWithBars.x, tallSizes.HoldsText.x);
    EXPECT_EQ(tallSizes.Minimum, space);
}

// A fixed-pitch table of 134 columns, as the noise models' event reports are, on a 1024 x 768
// screen: the dialog stays on the screen, every line stays in view above a horizontal bar, and
// one press on the bar's track right of the slider brings the last column into view. A short
// report shows no bar.
TEST(KVF_SimpleTextReportDialogBox, ATableWiderThanTheScreenScrollsSidewaysToItsLastColumn) {
    RUN_IN_A_FRESH_PROCESS();
    ASSERT_TRUE(W32SI_SetScreenDevice(1024, 768, 32, 96));
    struct Restore {
        ~Restore() { W32SI_SetScreenDevice(1920, 1080, 32, 96); }
    } restore;
    static ReportRun wide, narrow;
    static std::string table;
    const std::string heading = " RANK AIRCRAFT NAME------- PROFILE ID";
    for (int row = 0; row < 12; ++row)
        table += heading + std::string(134 - heading.size() - 4, row == 0 ? '-' : ' ') + "CUMU\n";
    struct Seen {
        RECT Window{};
        int32_t Lines = 0, VisibleLines = 0, Widest = 0, TextLeft = 0, TextWidth = 0, ScrollX = -1;
        KVF_Rectangle Bar, Edit;
    };
    static Seen before, after, shortOne;
    const auto look = [](ReportRun &run, Seen &seen) {
        KVF_StoredAttributeTextEditGlyph *edit = run.Dialog->GetTextEdit();
        GetWindowRect(run.Dialog->GetContainingWindow()->GetWindowHandle(), &seen.Window);
        KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
        edit->Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
        seen.Lines = edit->GetNumLines();
        seen.VisibleLines = edit->GetNumVisibleLines();
        seen.Widest = edit->Util_GetWidestLineWidth();
        seen.TextWidth = textArea.width;
        seen.ScrollX = edit->GetScrollX();
        seen.Edit = edit->GlyphToScreen(edit->GetBorderRect());
        KVF_HorizontalScrollBarGlyph *bar = edit->GetHorizontalScrollBar();
        seen.Bar = bar && bar->GetBoundingBox().height > 0 ? bar->GlyphToScreen(bar->GetBorderRect())
                                                           : KVF_Rectangle(0, 0, 0, 0);
    };
    RunProgramHere([] { return new PlacingRecorder; },
                   {
                       [] { StartReport(wide, table.c_str(), R::Options_FixedWidthFont); },
                       [look] {
                           look(wide, before);
                           // The track just left of the forward arrow, whose width is the bar's height.
                           const KVF_Rectangle &bar = before.Bar;
                           W32SI_Click(bar.x + bar.width - 2 * bar.height, bar.y + bar.height / 2,
                                       VK_LBUTTON);
                           KeepGoing();
                       },
                       [look] {
                           look(wide, after);
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] { StartReport(narrow, "a short report", R::Options_FixedWidthFont); },
                       [look] {
                           look(narrow, shortOne);
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                   });
    EXPECT_GE(before.Window.left, 0);
    EXPECT_LE(before.Window.right, 1024);
    EXPECT_LE(before.Window.bottom, 768);
    // The table is wider than the edit can be: without a bar its right columns would be lost.
    ASSERT_GT(before.Widest, before.TextWidth);
    ASSERT_GT(before.Bar.height, 0);
    EXPECT_GE(before.Bar.y, before.Edit.y);
    EXPECT_LE(before.Bar.y + before.Bar.height, before.Edit.y + before.Edit.height);
    EXPECT_GE(before.VisibleLines, before.Lines);
    EXPECT_EQ(before.ScrollX, 0);
    // After the press the table's right edge lies inside the text area.
    EXPECT_GE(after.ScrollX + after.TextWidth, after.Widest);
    EXPECT_GT(after.ScrollX, 0);
    EXPECT_EQ(shortOne.Bar.height, 0);
}

} // namespace
