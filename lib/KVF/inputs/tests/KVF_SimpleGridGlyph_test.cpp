// The simple grid: its buttons and their arrangement by flags, the removal question's text, and
// in a whole program the question answered Yes, No, Cancel and by closing it, the add button
// taking the keyboard focus when the last row goes, and adding a row from it by the keyboard.

#include "KVF_SimpleGridGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_ButtonCommandAdaptorGlyph.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_DialogBox.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_WindowBorderGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using SG = KVF_SimpleGridGlyph;

// The length comes from the string itself, so the copy does not depend on where a terminating zero
// stands.
std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

// A column whose cells are single-line text boxes. GetValue and SetValue cast without a check,
// which holds because the cells they are handed come from CreateNewElementGlyph. If that method
// creates another glyph type, both casts must change with it.
class TextColumn : public KVF_StandardGridColumn<KV_String> {
public:
    using KVF_StandardGridColumn<KV_String>::KVF_StandardGridColumn;
    KVF_Glyph *CreateNewElementGlyph() const override {
        return new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    }
    KV_String GetValue(const KVF_Glyph *g) const override {
        return static_cast<const KVF_TextEditGlyph *>(g)->GetText();
    }
    void SetValue(KVF_Glyph *g, const KV_String &v) const override {
        static_cast<KVF_TextEditGlyph *>(g)->SetText(v);
    }
};

// An initialized simple grid with one text column and rows of the given header texts.
SG *MakeSimpleGrid(uint32_t flags, TextColumn &column, std::initializer_list<const char *> rows) {
    // The rows go in last, once the grid is initialized and has its column. The callers declare
    // the column before whatever holds the grid, or make it static, so the column is destroyed
    // after the grid.
    auto *simple = new SG(flags, SG::ButtonsBelow);
    simple->Initialize();
    simple->AccessStandardGrid()->AddColumn(column);
    for (const char *r : rows)
        simple->AccessStandardGrid()->AddRow(r, KVF_GridGlyph::AtEnd, 0);
    // The caller takes over the raw pointer: a test either wraps it in a unique_ptr or hands it to
    // a parent glyph, not both.
    return simple;
}

// Tells a button's kind by its type. A null pointer fails both casts and gives "none", so the
// tests can pass in a button that the flags left out without checking it first.
std::string ButtonText(KVF_ButtonGlyph *b) {
    if (auto *t = dynamic_cast<KVF_StandardTextButtonGlyph *>(b))
        return Text(t->GetText());
    return dynamic_cast<KVF_StandardBitmapButtonGlyph *>(b) ? "picture" : "none";
}

TEST(KVF_SimpleGridGlyph, ButtonsByFlags) {
    EnsureFrameworkInitialized();
    struct Case {
        // The expected texts show what the bits do: 1 gives the add button, 2 the remove button
        // and 4 both move buttons, so 7 gives all four. Adding 8 turns the add button into a
        // picture, and 16 forbids deleting the last row.
        uint32_t flags;
        const char *add, *remove, *up, *down;
    };
    const Case cases[] = {
        {7, "&Add Row", "&Remove Row", "Move Row &Up", "Move Row &Down"},
        {4, "none", "none", "Move Row &Up", "Move Row &Down"},
        {1 | 8, "picture", "none", "none", "none"},
        {2 | 16, "none", "&Remove Row", "none", "none"},
    };
    for (const Case &c : cases) {
        TextColumn column("Name");
        // This grid has no parent glyph, so the unique_ptr deletes it at the end of each case,
        // before the column declared above it.
        std::unique_ptr<SG> simple(MakeSimpleGrid(c.flags, column, {}));
        EXPECT_EQ(ButtonText(simple->GetAddButton()), c.add) << c.flags;
        EXPECT_EQ(ButtonText(simple->GetDeleteButton()), c.remove) << c.flags;
        EXPECT_EQ(ButtonText(simple->GetMoveRowUpButton()), c.up) << c.flags;
        EXPECT_EQ(ButtonText(simple->GetMoveRowDownButton()), c.down) << c.flags;
        for (KVF_ButtonGlyph *b : {simple->GetAddButton(), simple->GetDeleteButton(),
                                   simple->GetMoveRowUpButton(), simple->GetMoveRowDownButton()}) {
            // Buttons that the flags left out are null, for instance three of the four with flags
            // 1 | 8.
            if (!b)
                continue;
            EXPECT_TRUE(b->IsFocusable()) << "Tab stops on each button after the grid";
            EXPECT_FALSE(b->GetPressTakesFocus()) << "a click leaves the focus with the grid";
            // Each button sits directly inside a command adaptor, so its parent is the adaptor and
            // not the simple grid.
            EXPECT_NE(dynamic_cast<KVF_ButtonCommandAdaptorGlyph *>(b->GetParent()), nullptr);
        }
        if (KVF_ButtonGlyph *up = simple->GetMoveRowUpButton()) {
            EXPECT_EQ(up->GetMouseAutorepeatMode(), KVF_ButtonGlyph::MouseAutorepeatMode_UpAndDown);
        }
        // Flags 7 have no bit 16 and allow deleting the last row; 2 | 16 = 18 has it and does not.
        EXPECT_EQ(simple->AccessStandardGrid()->GetAllowDeleteLastElement(), (c.flags & 16) == 0);
    }
}

TEST(KVF_SimpleGridGlyph, TextsAndLayoutOfTheButtons) {
    EnsureFrameworkInitialized();
    TextColumn column("Name");
    // Built by hand because MakeSimpleGrid calls Initialize at once, while here the button texts
    // are set before it.
    auto *simple = new SG(7, SG::ButtonsBelow);
    simple->SetButtonText_AddRow("&Add file to list");
    simple->SetButtonText_DeleteRow("&Remove file from list");
    simple->Initialize();
    simple->AccessStandardGrid()->AddColumn(column);
    EXPECT_EQ(ButtonText(simple->GetAddButton()), "&Add file to list");
    EXPECT_EQ(ButtonText(simple->GetDeleteButton()), "&Remove file from list");
    // Looks only for the one topic within the text, so further help topics do not break the test.
    EXPECT_NE(Text(simple->GetHelpTopics()).find("KVF_SpreadsheetControl_id"), std::string::npos);
    // Grid above, buttons below in the order add, remove, up, down, centred.
    FocusRoot root;
    root.AddChild(simple);
    // The desired size is brought up to date before the layout that divides the 500 by 300 area;
    // the other tests that lay out a tree keep the same order.
    simple->UpdateDesiredSize();
    root.LayoutChild(simple, KVF_Rectangle(0, 0, 500, 300));
    const KVF_Rectangle grid = simple->AccessStandardGrid()->GetBoundingBox();
    const KVF_Rectangle add = simple->GetAddButton()->GetBoundingBox();
    const KVF_Rectangle remove = simple->GetDeleteButton()->GetBoundingBox();
    const KVF_Rectangle down = simple->GetMoveRowDownButton()->GetBoundingBox();
    // y grows downwards, so the buttons start at or below the grid's lower edge; a gap between
    // them is allowed.
    EXPECT_GE(add.y, grid.y + grid.height);
    EXPECT_LT(add.x, remove.x);
    EXPECT_LT(remove.x, down.x);
    // Compares the space left of the first button with the space right of the last. The tolerance
    // of 2 absorbs rounding: buttons 301 wide would leave 199, split into 99 and 100.
    EXPECT_NEAR(add.x - 0, 500 - (down.x + down.width), 2) << "centred";
}

TEST(KVF_SimpleGridGlyph, TheRemovalQuestionNamesTheFocusRow) {
    EnsureFrameworkInitialized();
    struct Case {
        const char *header, *question;
    };
    // The header is put in double quotes unless it already has a single or double quote at either
    // end. So Alpha gains quotes, while "Gamma with only a leading quote and Delta' with only a
    // trailing one stay as they are.
    const Case cases[] = {
        {"Alpha", "Remove \"Alpha\" from list?"},
        {"'Beta'", "Remove 'Beta' from list?"},
        {"\"Gamma", "Remove \"Gamma from list?"},
        {"Delta'", "Remove Delta' from list?"},
        // A grid without row headers names the row by its number.
        {"", "Remove row 1 from list?"},
    };
    for (const Case &c : cases) {
        TextColumn column("Name");
        // The list always has one entry, so even an empty header makes a row. No focus cell is set
        // here, and the question still finds the first row.
        std::unique_ptr<SG> simple(MakeSimpleGrid(7, column, {c.header}));
        EXPECT_EQ(Text(simple->GetRemoveQuestionText()), c.question);
    }
    TextColumn numbered("Name");
    std::unique_ptr<SG> unnamed(MakeSimpleGrid(7, numbered, {"", "", ""}));
    // Row indexes count from 0 but the question counts from 1, so index 2 is named row 3.
    unnamed->AccessStandardGrid()->SetFocusCell(2, 0, false);
    EXPECT_EQ(Text(unnamed->GetRemoveQuestionText()), "Remove row 3 from list?");
    TextColumn column("Name");
    std::unique_ptr<SG> empty(MakeSimpleGrid(7, column, {}));
    // With no rows there is no header and no number to name, so the text falls back to the current
    // row.
    EXPECT_EQ(Text(empty->GetRemoveQuestionText()), "Remove current row from list?");
}

TEST(KVF_SimpleGridGlyph, FocusArrivingAtAnEmptyGridLandsOnTheAddButton) {
    EnsureFrameworkInitialized();
    TextColumn column("Name");
    FocusRoot root;
    auto *controls = new PlacingRecorder;
    auto *dialog = new KVF_DialogActionGlyph(controls);
    auto *before = new KVF_StandardTextButtonGlyph("Before");
    SG *simple = MakeSimpleGrid(7, column, {});
    controls->Add(before, KVF_Rectangle(0, 0, 80, 30));
    controls->Add(simple, KVF_Rectangle(0, 40, 400, 250));
    root.AddChild(dialog);
    root.Initialize();
    dialog->UpdateDesiredSize();
    root.LayoutChild(dialog, KVF_Rectangle(0, 0, 400, 300));
    // The focus starts on the control placed before the grid, so a single Tab sends it to the
    // grid.
    before->PutOnFocusPath();
    // 9 is the key code of Tab.
    KVF_DownKeyMessage tab(9);
    root.Dispatch(tab);
    EXPECT_TRUE(simple->GetAddButton()->IsOnFocusPath()) << "the keyboard user can add the first row";
    EXPECT_FALSE(simple->AccessStandardGrid()->IsOnFocusPath());
    // With a row the focus stays where it was sent.
    before->PutOnFocusPath();
    // The row is added while the focus is on the other button, so the check below sees only what
    // happens when focus arrives at a grid with a row.
    simple->AccessStandardGrid()->AddRow("One", KVF_GridGlyph::AtEnd, 0);
    simple->AccessStandardGrid()->PutOnFocusPath();
    EXPECT_TRUE(simple->AccessStandardGrid()->IsOnFocusPath());
}

// The row buttons follow the grid in the Tab order, and Shift+Tab comes back the same way.
TEST(KVF_SimpleGridGlyph, TheRowButtonsFollowTheGridInTheTabOrder) {
    EnsureFrameworkInitialized();
    TextColumn column("Name");
    FocusRoot root;
    auto *controls = new PlacingRecorder;
    auto *dialog = new KVF_DialogActionGlyph(controls);
    SG *simple = MakeSimpleGrid(7, column, {"One", "Two"});
    auto *after = new KVF_StandardTextButtonGlyph("After");
    controls->Add(simple, KVF_Rectangle(0, 0, 400, 250));
    controls->Add(after, KVF_Rectangle(0, 260, 80, 30));
    root.AddChild(dialog);
    root.Initialize();
    dialog->UpdateDesiredSize();
    root.LayoutChild(dialog, KVF_Rectangle(0, 0, 400, 300));
    simple->AccessStandardGrid()->SetFocusCell(1, 0, true);
    simple->AccessStandardGrid()->PutOnFocusPath();
    // Giving the grid the focus can pass it on to the focus cell's text box. Taking that child off
    // the path leaves the focus on the grid itself, which is where the Tab sequence has to start.
    if (KVF_Glyph *child = simple->AccessStandardGrid()->GetFocusChild())
        child->RemoveFromFocusPath();
    // Names the first of the six glyphs that is on the focus path. "none" means the focus went
    // somewhere the test does not expect, and it then shows up in the compared order.
    const auto focused = [&] {
        for (auto [glyph, name] :
             std::vector<std::pair<KVF_Glyph *, const char *>>{{simple->GetAddButton(), "add"},
                                                               {simple->GetDeleteButton(), "remove"},
                                                               {simple->GetMoveRowUpButton(), "up"},
                                                               {simple->GetMoveRowDownButton(), "down"},
                                                               {after, "after"},
                                                               {simple->AccessStandardGrid(), "grid"}})
            if (glyph->IsOnFocusPath())
                return std::string(name);
        return std::string("none");
    };
    std::vector<std::string> order;
    // Four Tabs lead from the grid over add, remove and up to down; four Shift+Tabs lead back over
    // up, remove and add to the grid. The focus is noted after each key, so the starting position
    // is not in the list.
    for (bool shift : {false, false, false, false, true, true, true, true}) {
        KVF_DownKeyMessage tab(9, shift);
        root.Dispatch(tab);
        order.push_back(focused());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"add", "remove", "up", "down", "up", "remove", "add", "grid"}));
}

// ---- in a whole program ----

KVF_DialogBox *FrontDialog() {
    // Null when no window has the focus or when the focus window is not a dialog, such as the
    // program's main window. Callers must check for it.
    KVF_Window *w = KVF_Window::GetFocusWindow();
    auto *top = w ? dynamic_cast<DialogBoxTopLevelGlyph *>(w->GetTopLevelGlyph()) : nullptr;
    return top ? top->GetDialogBox() : nullptr;
}

// Reads the title bar of the dialog in front, and gives a fixed text when there is none so that a
// missing dialog shows in the notes.
std::string FrontTitle() {
    KVF_DialogBox *d = FrontDialog();
    return d ? Text(d->GetWindowBorderGlyph()->GetOptions()->GetTitleBarText()) : "no dialog";
}

void ClickOn(KVF_Glyph *g) {
    // The centre of the bounding box is passed on as a position in the client area. Press and
    // release follow without a move between them, so they form one click.
    const KVF_Point c = Centre(g->GetBoundingBox());
    MovePointerInClient(c.x, c.y);
    W32SI_PressButton(VK_LBUTTON, TRUE);
    W32SI_PressButton(VK_LBUTTON, FALSE);
}

TEST(KVF_SimpleGridGlyph, RemoveQuestionAnswersAndTheAddButtonOfAnEmptyGrid) {
    RUN_IN_A_FRESH_PROCESS();
    // These are static so that the lambdas without captures, such as the one that builds the
    // window, can use them too.
    static SG *simple = nullptr;
    static PlacingRecorder *owner = nullptr;
    static TextColumn column("Name");
    static std::vector<std::string> notes;
    auto note = [](const std::string &s) { notes.push_back(s); };
    auto rows = [] { return std::to_string(simple->AccessStandardGrid()->GetNumRows()); };
    auto remove = [] { ClickOn(simple->GetDeleteButton()); };
    auto closeDialog = [] {
        KVF_Window *w = KVF_Window::GetFocusWindow();
        // Posted and not sent, so the step returns first and the dialog handles the close message
        // from its own loop.
        PostMessageA(w->GetWindowHandle(), WM_CLOSE, 0, 0);
    };
    // Each step does one input, and its effect is noted in a later step, after the program has
    // handled it. A step that sends no input of its own ends with KeepGoing.
    std::vector<std::function<void()>> steps = {
        [&] {
            // Beta gets the focus, so every question up to the first Yes is about Beta.
            simple->AccessStandardGrid()->SetFocusCell(1, 0, true);
            remove();
        },
        [&] {
            note(FrontTitle());
            note(simple->IsDeletionQuestionShowing() ? "showing" : "hidden");
            // Read while the question is open: the grid keeps its focus indicator then, so the
            // user can see which row is meant.
            note(simple->AccessStandardGrid()->Cust_ShowFocusIndicatorOverride() ? "indicator" : "none");
            W32SI_TypeKey('N');
        },
        [&] {
            note("no:" + rows());
            remove();
        },
        [&] { W32SI_TypeKey(VK_ESCAPE); },
        [&] {
            note("cancel:" + rows());
            remove();
        },
        closeDialog,
        [&] {
            note("closed:" + rows());
            note(simple->IsDeletionQuestionShowing() ? "showing" : "hidden");
            // Nothing has cleared the log since the start, so "quiet" covers all three refusals:
            // No, Escape and closing the window.
            note(Joined(owner->Log).empty() ? "quiet" : Joined(owner->Log));
            remove();
        },
        [&] { W32SI_TypeKey(VK_RETURN); },
        [&] {
            // Enter answered Yes. Beta is gone, Gamma has moved up to index 1, and the owner got
            // its first and only notification so far.
            note("yes:" + rows());
            note(Text(simple->AccessStandardGrid()->GetRowHeaderText(1)));
            note(Joined(owner->Log));
            remove();
        },
        [&] { W32SI_TypeKey(VK_RETURN); },
        [&] { remove(); },
        [&] { W32SI_TypeKey(VK_RETURN); },
        [&] {
            // Flags 7 lack bit 16, so the last row may go too, and the focus moves from the empty
            // grid to the add button.
            note("last:" + rows());
            note(simple->GetAddButton()->IsOnFocusPath() ? "add focused" : "add not focused");
            // Space presses the focused add button, so the row is added without the mouse.
            W32SI_TypeKey(VK_SPACE);
        },
        [&] {
            note("added:" + rows());
            note(simple->GetAddButton()->IsFocusable() ? "add focusable" : "add unfocusable");
            note(simple->AccessStandardGrid()->IsOnFocusPath() ? "grid focused" : "grid not focused");
            KeepGoing();
        },
    };
    const int32_t code = RunProgramHere(
        [] {
            owner = new PlacingRecorder;
            simple = MakeSimpleGrid(7, column, {"Alpha", "Beta", "Gamma"});
            owner->Add(simple, KVF_Rectangle(10, 10, 380, 280));
            return owner;
        },
        steps);
    EXPECT_EQ(code, 0);
    // The notes in order, parted by spaces. The first three words are the dialog's title; the
    // number after each colon is the row count at that point.
    EXPECT_EQ(Joined(notes),
              "Remove from list? showing indicator no:3 cancel:3 closed:3 hidden quiet yes:2 Gamma "
              "change last:0 add focused added:1 add focusable grid focused");
}

// Enter in a dialog's grid moves the focus down the rows; from the last row, with no cell being
// edited, the grid has no use for it and the dialog's default button (OK) takes it.
TEST(KVF_SimpleGridGlyph, EnterOnTheLastRowPressesTheDialogsDefaultButton) {
    RUN_IN_A_FRESH_PROCESS();
    static SG *simple = nullptr;
    static TextColumn column("Level");
    static std::vector<std::string> notes;
    const auto focusRow = [] {
        // Reads the row index when called, so it must run while the dialog with the grid is still
        // open.
        notes.push_back("row " + std::to_string(simple->AccessStandardGrid()->GetFocusRowIndex()));
    };
    std::vector<std::function<void()>> steps = {
        // The dialog runs from the action queue, so that the next steps run inside its loop.
        [] {
            KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([] {
                KVF_SimpleDialogBox dialog("Levels", KVF_StandardDialogBox::ButtonsBelowRight, false);
                simple = MakeSimpleGrid(7, column, {"", ""});
                dialog.AddToClientArea(simple, KV_String());
                try {
                    // Run returns normally on OK and throws on cancel, so the note tells which way
                    // the dialog ended.
                    dialog.Run();
                    notes.push_back("ok");
                } catch (const KV_CancelCurrentOperationException &) {
                    notes.push_back("cancelled");
                }
            }));
            KeepGoing();
        },
        [] {
            // Starting on row 0 of two, the first Enter has a row to move to and the second has
            // none.
            simple->AccessStandardGrid()->SetFocusCell(0, 0, true);
            simple->AccessStandardGrid()->PutOnFocusPath();
            // The focus cell's text box took the focus: end its editing first, as Escape does not.
            if (KVF_Glyph *child = simple->AccessStandardGrid()->GetFocusChild())
                child->RemoveFromFocusPath();
            KeepGoing();
        },
        [] { W32SI_TypeKey(VK_RETURN); },
        [focusRow] {
            // The row is noted before the second Enter, because that key closes the dialog that
            // holds the grid.
            focusRow();
            W32SI_TypeKey(VK_RETURN);
        },
        [] { KeepGoing(); },
    };
    const int32_t code = RunProgramHere([] { return new PlacingRecorder; }, steps);
    EXPECT_EQ(code, 0);
    // The first Enter moved from row 0 to row 1 and left the dialog open; the second ended it with
    // OK.
    EXPECT_EQ(Joined(notes), "row 1 ok");
}

} // namespace
