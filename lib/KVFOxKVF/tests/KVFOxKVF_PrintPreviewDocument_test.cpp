// The print preview as a user meets it on the headless display: opened over a program, driven
// with keys and the mouse, printing the pages picked with the selection tool through the virtual
// printer, and closed again. The four-page screen is left in the build's demo folder as
// "print-preview-four-pages.png", and the printed pages as PNGs of pdftoppm.

#include "KVFOxKVFTestSupport.h"
#include "KVFOxKVF_PrintPreviewDocument.h"
#include "KVFOxKVF_PrintPreviewPageDisplayGlyph.h"
#include "SondrelDemoShot.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_ButtonCommandAdaptorGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <w32_commdlg_functions.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kvfoxkvf_test;
using PageDisplay = KVFOxKVF_PrintPreviewPageDisplayGlyph;

// Every glyph of a type in a tree, in tree order.
template <class T> void Collect(KVF_Glyph *g, std::vector<T *> &found) {
    // The glyph is tested before its children, which gives parents first. The dynamic cast also
    // accepts types derived from T.
    if (auto *t = dynamic_cast<T *>(g))
        found.push_back(t);
    for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
        Collect(c, found);
}

// Searches the window that has the focus at the moment of the call, so the same helper sees the
// program before the preview opens and the preview afterwards. Without a focus window the result
// is empty.
template <class T> std::vector<T *> InFocusWindow() {
    std::vector<T *> found;
    if (KVF_Window *w = KVF_Window::GetFocusWindow())
        Collect(static_cast<KVF_Glyph *>(w->GetTopLevelGlyph()), found);
    return found;
}

// Null when the focus window holds no page display. ClickSheet, Selected and Tool use the result
// unchecked, so they may run only while the preview has the focus.
PageDisplay *Preview() {
    const auto displays = InFocusWindow<PageDisplay>();
    return displays.empty() ? nullptr : displays[0];
}

// The pages-shown text next to the buttons.
std::string StatusText() {
    // The label is recognised by its wording, as in "Page 1 of 13". The first label containing "
    // of " wins, so another such label earlier in the tree would be taken instead.
    for (KVF_StoredLabelGlyph *label : InFocusWindow<KVF_StoredLabelGlyph>())
        if (Str(label->GetLabelText()).find(" of ") != std::string::npos)
            return Str(label->GetLabelText());
    return "<no status>";
}

// The title the dialog's frame shows.
std::string FocusWindowTitle() {
    const auto borders = InFocusWindow<KVF_WindowBorderGlyph>();
    return borders.empty() ? "<no frame>" : Str(borders[0]->GetOptions()->GetTitleBarText());
}

// The point is in the glyph's own coordinates and is converted to screen coordinates for the
// simulated mouse. The modifiers go down before the click and come up after it, so they do not
// leak into later steps.
void ClickGlyph(KVF_Glyph *glyph, KVF_Point at, std::vector<UINT> modifiers = {}) {
    const KVF_Point p = glyph->GlyphToScreen(at);
    for (UINT vk : modifiers)
        W32SI_PressKey(vk, TRUE);
    W32SI_Click(p.x, p.y, VK_LBUTTON);
    for (UINT vk : modifiers)
        W32SI_PressKey(vk, FALSE);
}

// A click on the sheet in slot k of the grid.
void ClickSheet(int32_t slot, std::vector<UINT> modifiers = {}) {
    // The slot counts the sheets on the screen from 0, not the document's pages: while pages 5
    // through 8 are shown, slot 2 is page 7.
    PageDisplay *display = Preview();
    ClickGlyph(display, Centre(display->GetImageLayout().PaperRects[slot]), std::move(modifiers));
}

void TypeWith(UINT modifier, UINT vk) {
    W32SI_PressKey(modifier, TRUE);
    W32SI_TypeKey(vk);
    W32SI_PressKey(modifier, FALSE);
}

// Lists the selected pages counted from 1 and parted by spaces, such as "2 4". It goes through the
// whole document, so pages scrolled off the screen are included.
std::string Selected() {
    std::string pages;
    PageDisplay *display = Preview();
    for (int32_t i = 0; i < display->GetNumPages(); ++i)
        if (display->IsPageSelected(i))
            pages += (pages.empty() ? "" : " ") + std::to_string(i + 1);
    return pages;
}

TEST(KVFOxKVF_PrintPreviewDocument, PagesKeysSelectionAndPrintingTheSelectedPages) {
    RUN_IN_A_FRESH_PROCESS();
    ScratchFolder output;
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(output.Path()).c_str());
    // The virtual printer's file is looked for under the document's name.
    const std::filesystem::path pdf = output.Path("Report fixture.pdf");
    std::vector<std::string> notes;
    // Steps that send no key or click of their own must call KeepGoing, so note does it for them.
    // The notes are compared only after the program has ended.
    auto note = [&](std::string s) {
        notes.push_back(std::move(s));
        KeepGoing();
    };
    bool closed = false;
    RunProgramHere([] { return new FixedGlyph(KVF_Point(200, 100)); },
                   {
                       [&] {
                           // The modal loop runs outside the script's step, as a program's command.
                           KVF_ActionQueue::QueueOnetimeAction(KV_Functor<void>([&] {
                               KVFOxKVF_PrintPreviewDocument(ReportFixtureDocument(), 0);
                               // Reached only when the preview call returns, so the flag tells
                               // whether the modal loop has ended.
                               closed = true;
                           }));
                           KeepGoing();
                       },
                       [&] {
                           // The file count shows that opening the preview alone prints nothing.
                           note(FocusWindowTitle() + " | " + StatusText() + " | files " +
                                std::to_string(FilesIn(output.Path()).size()));
                       },
                       [] { TypeWith(VK_CONTROL, '3'); },
                       [&] {
                           W32SI_SaveScreenPng(sondrel_test::DemoShot("print-preview-four-pages.png").c_str(),
                                               nullptr);
                           note(StatusText());
                       },
                       // The selection tool, then pages 2 and 4.
                       [] {
                           // The buttons come in tree order, the inspection tool at 0 and the
                           // selection tool at 1. A missing button makes at() throw instead of
                           // clicking somewhere else.
                           auto tools = InFocusWindow<KVF_ButtonCommandAdaptorGlyph>();
                           ClickGlyph(tools.at(1), Centre(tools.at(1)->GetBorderRect()));
                       },
                       [] { ClickSheet(1); },
                       [] { ClickSheet(3); },
                       [&] { note(Selected()); },
                       [&] {
                           // The answer has to be queued before Ctrl+P, because the print dialog
                           // takes it when it opens. PD_SELECTION limits the job to the selected
                           // pages.
                           W32SI_CommonDialogAnswer selection;
                           selection.kind = W32SI_DIALOG_PRINT;
                           selection.printChoice = PD_SELECTION;
                           W32SI_QueueCommonDialogAnswer(&selection);
                           TypeWith(VK_CONTROL, 'P');
                       },
                       [&] { note("printed " + std::to_string(PdfInfoPages(pdf))); },
                       // A screen on: Shift-click selects from the last click to page 7,
                       // Ctrl-click on page 5 unselects 5 to 7 again.
                       [] { W32SI_TypeKey(VK_NEXT); },
                       [&] { note(StatusText()); },
                       [] { ClickSheet(2, {VK_SHIFT}); },
                       [&] { note(Selected()); },
                       [] { ClickSheet(0, {VK_CONTROL}); },
                       [&] { note(Selected()); },
                       // Alt with P does nothing; zooming in from four pages shows two.
                       [] { TypeWith(VK_MENU, 'P'); },
                       [] { W32SI_TypeKey(VK_OEM_PLUS); },
                       [&] { note(StatusText()); },
                       [] { W32SI_TypeKey(VK_ESCAPE); },
                       [&] { note(closed ? "closed" : "open"); },
                   });
    // One entry for each note, in step order. "printed 2" is the number of pages in the PDF, for
    // pages 2 and 4, not a page number. The Shift-click runs from page 4, the last one clicked, to
    // page 7; page 4 was selected already, so 5, 6 and 7 are added. Page 2 stays selected although
    // it is off the screen.
    const std::vector<std::string> expected = {
        "Generic Application 1.0 - Print Preview - Report fixture | Page 1 of 13 | files 0",
        "Pages 1 through 4 of 13",
        "2 4",
        "printed 2",
        "Pages 5 through 8 of 13",
        "2 4 5 6 7",
        "2 4",
        "Pages 5 through 6 of 13",
        "closed",
    };
    EXPECT_EQ(notes, expected);
    // Rendering the pages is an extra for people to look at: it needs the tool and the PDF, and
    // its status does not affect the test.
    if (HaveTool("pdftoppm") && std::filesystem::exists(pdf))
        sondrel_test::RunStatus({"pdftoppm", "-r", "40", "-png", pdf.string(),
                                 sondrel_test::DemoShot("print-preview-selected-page")});
}

TEST(KVFOxKVF_PrintPreviewDocument, AnUnnamedDocumentsTitleAndThePageSetupKey) {
    RUN_IN_A_FRESH_PROCESS();
    ScratchFolder output;
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(output.Path()).c_str());
    std::vector<std::string> notes;
    RunProgramHere([] { return new FixedGlyph(KVF_Point(200, 100)); },
                   {
                       [] {
                           KVF_ActionQueue::QueueOnetimeAction(KV_Functor<void>([] {
                               // The second argument is the document's name. Left empty, it makes
                               // the title end after "Print Preview", with no dash and name behind
                               // it.
                               KVFOxKVF_PrintPreviewDocument(MarkupDocument("<kvfo_para>One</kvfo_para>", ""),
                                                             0);
                           }));
                           KeepGoing();
                       },
                       [&] {
                           notes.push_back(FocusWindowTitle());
                           KeepGoing();
                       },
                       // Ctrl+Shift+P asks for the page setup (the scripted user cancels it).
                       [] {
                           // Shift is held around the whole of TypeWith, so P arrives with both
                           // modifiers down. Without Shift the same key would ask for printing.
                           W32SI_PressKey(VK_SHIFT, TRUE);
                           TypeWith(VK_CONTROL, 'P');
                           W32SI_PressKey(VK_SHIFT, FALSE);
                       },
                       [&] {
                           W32SI_CommonDialogRecord record{};
                           const int n = W32SI_GetCommonDialogRecordCount();
                           // The count is tested first, because with no dialog recorded the index
                           // n - 1 would be -1. The newest record is the one read.
                           notes.push_back(n > 0 && W32SI_GetCommonDialogRecord(n - 1, &record) &&
                                                   record.kind == W32SI_DIALOG_PAGESETUP
                                               ? "page setup asked"
                                               : "no page setup");
                           notes.push_back(StatusText());
                           KeepGoing();
                       },
                       [] { W32SI_TypeKey(VK_RETURN); },
                   });
    EXPECT_EQ(notes, (std::vector<std::string>{"Generic Application 1.0 - Print Preview", "page setup asked",
                                               "Page 1 of 1"}));
    // Neither the cancelled page setup nor closing the preview with Enter may leave a printed
    // file.
    EXPECT_EQ(FilesIn(output.Path()), std::vector<std::string>{});
}

// The tip of the button that holds the focus, without the key it names; "Close" for the Close
// button.
std::string FocusedButton() {
    // The toolbar's bitmap buttons are searched first, then the text buttons, where Close is
    // found.
    for (KVF_StandardBitmapButtonGlyph *b : InFocusWindow<KVF_StandardBitmapButtonGlyph>())
        if (b->IsOnFocusPath()) {
            const std::string tip = Str(b->GetTooltipMessageText());
            // The key's part begins with two spaces and a bracket. A tip without one is kept
            // whole, since find then returns npos and substr takes everything.
            return tip.substr(0, tip.find("  ("));
        }
    for (KVF_StandardTextButtonGlyph *b : InFocusWindow<KVF_StandardTextButtonGlyph>())
        if (b->IsOnFocusPath())
            return Str(KVF_MnemonicQueryMessage::RemoveMenomics(b->GetText()));
    return "<none>";
}

// Any tool other than page inspection is reported as "selection".
std::string Tool() {
    return Preview()->GetMouseTool() == PageDisplay::MouseTool_PageInspection ? "inspection" : "selection";
}

// Tab goes round every button of the preview, the two mouse tools among them, and each button's key
// does what the button does: the tools at their mnemonics, the paging and page-count buttons at
// their keys.
TEST(KVFOxKVF_PrintPreviewDocument, TabReachesEveryButtonAndEachButtonsKeyPressesIt) {
    RUN_IN_A_FRESH_PROCESS();
    ScratchFolder output;
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(output.Path()).c_str());
    // The steps hold these lists by reference and run inside RunProgramHere, so the lists must be
    // declared out here to outlive them.
    std::vector<std::string> tabbed, pressed;
    std::vector<std::function<void()>> steps = {[] {
        KVF_ActionQueue::QueueOnetimeAction(
            KV_Functor<void>([] { KVFOxKVF_PrintPreviewDocument(ReportFixtureDocument(), 0); }));
        KeepGoing();
    }};
    // The preview opens on Close; the first Tab goes to the first button.
    for (int i = 0; i < 18; ++i) {
        steps.push_back([] { W32SI_TypeKey(VK_TAB); });
        // Reading the focus is a step of its own, so the program can handle the Tab first.
        // Eighteen rounds match the 18 expected names: 17 toolbar buttons, then Close, where the
        // focus began.
        steps.push_back([&] {
            tabbed.push_back(FocusedButton());
            KeepGoing();
        });
    }
    struct Press {
        std::vector<UINT> Keys; // the last typed, those before it held
        const char *Expected;
    };
    // Each row starts from the state the row before it left, so the order matters. With 13 pages
    // and four on the screen, End shows 13 - 4 + 1 = 10 through 13. Page Up goes back four to 6
    // through 9, Left goes back one to 5 through 8, and Right undoes that. The second half of each
    // text shows that paging leaves the mouse tool alone.
    const std::vector<Press> presses = {
        {{'S'}, "Page 1 of 13, selection"},
        {{'I'}, "Page 1 of 13, inspection"},
        {{VK_CONTROL, '3'}, "Pages 1 through 4 of 13, inspection"},
        {{VK_END}, "Pages 10 through 13 of 13, inspection"},
        {{VK_PRIOR}, "Pages 6 through 9 of 13, inspection"},
        {{VK_LEFT}, "Pages 5 through 8 of 13, inspection"},
        {{VK_RIGHT}, "Pages 6 through 9 of 13, inspection"},
        {{VK_NEXT}, "Pages 10 through 13 of 13, inspection"},
        {{VK_HOME}, "Pages 1 through 4 of 13, inspection"},
        {{VK_CONTROL, '1'}, "Page 1 of 13, inspection"},
        {{'S'}, "Page 1 of 13, selection"},
    };
    for (const Press &p : presses) {
        // The keys are copied into the step, because the step runs long after this pass of the
        // loop has ended.
        steps.push_back([keys = p.Keys] {
            // Holds every key but the last: for Ctrl and 3, Ctrl goes down, 3 is typed and Ctrl
            // comes up. A single key skips both loops. No row may be empty, since back() needs an
            // element.
            for (size_t k = 0; k + 1 < keys.size(); ++k)
                W32SI_PressKey(keys[k], TRUE);
            W32SI_TypeKey(keys.back());
            for (size_t k = 0; k + 1 < keys.size(); ++k)
                W32SI_PressKey(keys[k], FALSE);
        });
        steps.push_back([&] {
            pressed.push_back(StatusText() + ", " + Tool());
            KeepGoing();
        });
    }
    // Closes the preview after the last reading, which ends its modal loop.
    steps.push_back([] { W32SI_TypeKey(VK_ESCAPE); });
    RunProgramHere([] { return new FixedGlyph(KVF_Point(200, 100)); }, steps);

    const std::vector<std::string> expectedTabs = {
        "Page Inspection Mouse Tool",
        "Page Selection Mouse Tool",
        "Page setup",
        "Print Report fixture",
        "Go to first page",
        "Go back number of pages currently displayed on screen",
        "Go back one page",
        "Go forward one page",
        "Go forward number of pages currently displayed on screen",
        "Go to last page",
        "Show 1 page at a time",
        "Show 2 pages at a time",
        "Show 4 pages at a time",
        "Show 8 pages at a time",
        "Show 16 pages at a time",
        "Show 32 pages at a time",
        "Show 64 pages at a time",
        "Close",
    };
    EXPECT_EQ(tabbed, expectedTabs);
    std::vector<std::string> expectedPresses;
    // Taken from the table that made the steps, so a new row brings its expected text with it and
    // the indices stay aligned.
    for (const Press &p : presses)
        expectedPresses.push_back(p.Expected);
    EXPECT_EQ(pressed, expectedPresses);
}

} // namespace

// Margins kept in the settings that leave no room on the page are refused when the preview opens,
// with the printer's message; the program goes on and writes nothing.
TEST(KVFOxKVF_PrintPreviewDocument, MarginsThatLeaveNoRoomAreRefusedWhenThePreviewOpens) {
    RUN_IN_A_FRESH_PROCESS();
    ScratchFolder output;
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(output.Path()).c_str());
    std::string refused;
    bool reachedAfter = false;
    RunProgramHere([] { return new FixedGlyph(KVF_Point(200, 100)); },
                   {
                       [&] {
                           KV_RegistryFolder *state =
                               KV_AppConfigRegistry_GetNamedTopicConfigFolder("PrinterOptionsState");
                           // The margins are kept in thousandths of an inch, so 5000 is 5 in. Two
                           // of them need 10 in, more than the page's 8.5 in. They are stored
                           // before the call because the check takes place as the preview opens.
                           KV_SetInt32(state, "LeftMargin", 5000);
                           KV_SetInt32(state, "RightMargin", 5000);
                           try {
                               // Called directly in the step and not queued as in the other tests:
                               // a queued action would run after this try block was left, and the
                               // exception would miss the handler.
                               KVFOxKVF_PrintPreviewDocument(MarkupDocument("<kvfo_para>One</kvfo_para>", ""),
                                                             0);
                           } catch (const KV_Exception &e) {
                               refused = Str(e.GetDescription());
                           }
                           KeepGoing();
                       },
                       [&] {
                           // Set by a later step, which can run only if the program's loop
                           // outlived the refusal.
                           reachedAfter = true;
                           KeepGoing();
                       },
                   });
    // If nothing was thrown, refused is still empty and the search fails, so this check also
    // covers a preview that opened after all.
    EXPECT_NE(refused.find("the left and right margins 5 + 5 in on a page 8.5 in wide"), std::string::npos)
        << refused;
    EXPECT_TRUE(reachedAfter);
    EXPECT_EQ(FilesIn(output.Path()), std::vector<std::string>{});
}
