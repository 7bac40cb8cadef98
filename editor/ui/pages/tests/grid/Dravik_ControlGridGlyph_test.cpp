// The item grid through the editor's main window on the headless display, on a small test list
// of named items: its keys and toolbar buttons as a table of cases, the delete question, sorting,
// holding the move button, the tooltips, the selection and its way to the map, the map's
// notifications, the quick-add box, and a page rebuilt under a nested message loop or a held
// button (run under the sanitizers, a use of the destroyed grid fails the test).

#include "GridProgramSupport.h"

#include "Dravik_UserInterfaceMessages.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StoredSetOfStringsListGlyph.h"
#include "KVF_Tooltips.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"

#include <gtest/gtest.h>

#include "SondrelTestProcess.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;
using Grid = Dravik_ControlGridGlyph;

// One row of a case table. Actions run in order against a grid showing Items, and the notes they
// leave must add up to Trace, where a semicolon closes each note. Names count items from one,
// while the trace counts from zero, so "item 2" in a name is "sel 1".
struct GridCase {
    const char *Name;
    std::vector<std::string> Items;
    // Filled by position in the tables: first the grid's flag bits, then the switch for the sort
    // button. Empty braces leave the defaults, a grid that deletes without asking and has no
    // multicell buttons.
    GridPageSettings Settings;
    Steps Actions;
    std::string Trace;
};

// Runs the case in a child process, as EXPECT_EXIT does, so a selection, setting or key state left
// by one row cannot reach the next. The child must exit with 0 and print the trace. SCOPED_TRACE
// puts the row's name into a failure message, since the rows share this one assertion.
void RunCase(const GridCase &c) {
    SCOPED_TRACE(c.Name);
    EXPECT_EXIT(RunGridProgram(c.Items, c.Settings, c.Actions), ::testing::ExitedWithCode(0),
                Literally(c.Trace));
}

// Builds a step, so State() is read when the step runs and not when the table is built. Only the
// pointer is captured, so the text must outlive the steps, as a string literal does. State() gives
// the shown rows, the selected index, the focus as row/field, "add" or "-", and the names stored
// in the chunk.
std::function<void()> NoteState(const char *when) {
    return NoteThat([when] { return std::string(when) + " " + State(); });
}

// Looks through the cells field by field for the text box holding the focus. Cells of other kinds
// fail the cast and are skipped. A focused box with nothing selected gives "selected []", which
// stays distinct from the answer for no focused box.
std::string SelectedText() {
    for (int32_t f = 0; f < ShownGrid()->GetNumFields(); ++f)
        for (int32_t i = 0; i < ShownGrid()->GetNumItemsInControlGrid(); ++i)
            if (auto *box = dynamic_cast<KVF_TextEditGlyph *>(ShownGrid()->GetFieldGlyph(i, f));
                box && box->IsOnFocusPath())
                return "selected [" + S(box->GetSelectionText()) + "]";
    return "no focused box";
}

// A null button fails the cast just as a button of another kind does, so a missing button reads
// "(none)" and does not crash the step.
std::string Tooltip(KVF_ButtonGlyph *button) {
    auto *standard = dynamic_cast<KVF_StandardButtonGlyph *>(button);
    return standard ? S(standard->GetTooltipMessageText()) : "(none)";
}

// Sends the tooltip query straight to the indicator, so no pointer has to hover and no time has to
// pass. An indicator that fills in no text gives "[]", which is what an unselected row is expected
// to answer.
std::string IndicatorTooltip(int32_t item) {
    KVF_TooltipsMessage message;
    ShownGrid()->GetIndicator(item)->Dispatch(message);
    return "[" + S(message.GetMessageText()) + "]";
}

// Counts the change-data actions begun, which shows whether a command touched the chunk even where
// the rows look the same before and after.
std::string ChangeCount() {
    return "changes " + std::to_string(ChangeDataActions());
}

} // namespace

// The state is noted after the program has gone on, so the shown rows and the stored names must
// agree in nearly all of these rows. The first one reads so: a click in row 1 selects b, the new
// item goes in behind it at index 2, the selection follows it there, and the focus stays in the
// box.
TEST(ControlGrid, KeysAndButtonsEditTheTable) {
    RUN_IN_A_FRESH_PROCESS();
    const GridCase cases[] = {
        {"Ctrl+A in the quick-add box with item 2 selected inserts item 3, the focus staying in the box",
         {"a", "b", "c"},
         {},
         {[] { ClickCell(1, 1); }, [] { TypeIntoQuickAdd(""); }, [] { CtrlKey('A'); }, NoteState("added")},
         "added [a b new c] sel 2 focus add stored [a b new c];"},
        {"Ctrl+A in a row's text field selects the field's text and adds nothing",
         {"a", "b", "c"},
         {},
         {[] { ClickCell(1, 0); }, [] { CtrlKey('A'); }, NoteState("ctrl+a"), NoteThat(SelectedText)},
         "ctrl+a [a b c] sel 1 focus 1/0 stored [a b c];selected [b];"},
        {"the + button with an empty box hands the grid an empty text",
         {"a", "b"},
         {},
         {[] { ClickPlus(); }, NoteState("plus")},
         "plus [a new b] sel 1 focus add stored [a new b];"},
        {"a text the grid does not understand keeps the text, the rows and the selection",
         {"a", "b"},
         {},
         {[] { ClickCell(1, 0); },
          [] {
              // The following click on the plus button is a step of its own because it opens a
              // message box. The steps after it run while that box is open: they read it, close
              // it, and only then look at the grid.
              TypeIntoQuickAdd("?x");
              KeepGoing();
          },
          [] { ClickPlus(); }, NoteThat(DialogTitleAndText), [] { ClickDialogButton("  &OK  "); },
          NoteThat([] {
              // Put together by hand because State() does not show the text left in the box. Row 1
              // was selected before the refused request and must still be selected after it, with
              // "?x" kept for correcting.
              return "box [" + S(ShownGrid()->GetQuickAddControlGlyph()->GetText()) + "] [" + TableNames() +
                     "] sel " + std::to_string(ShownGrid()->GetSelectedItemIndex()) + " stored [" +
                     ItemNames(ListId()) + "]";
          })},
         "dialog Generic Application: Add Request Not Understood: The text \"?x\" is no test command.;"
         "box [?x] [a b] sel 1 stored [a b];"},
        {"a request understood that adds nothing leaves the rows",
         {"a"},
         {},
         {[] {
              // The test grid understands "none" but adds no row for it. No message box is
              // expected, and the selection stays at 0 where a real add would have moved it to 1.
              TypeIntoQuickAdd("none");
              KeepGoing();
          },
          [] { ClickPlus(); }, NoteState("none")},
         "none [a] sel 0 focus add stored [a];"},
        {"Ctrl+U on the first row and Ctrl+D on the last change nothing",
         {"a", "b"},
         {},
         {[] { ClickCell(0, 0); }, [] { CtrlKey('U'); }, NoteState("up"), [] { ClickCell(1, 0); },
          [] { CtrlKey('D'); }, NoteState("down"), NoteThat(ChangeCount)},
         "up [a b] sel 0 focus 0/0 stored [a b];down [a b] sel 1 focus 1/0 stored [a b];changes 0;"},
        {"Ctrl+Del in an empty grid changes nothing",
         {},
         {},
         {[] {
              // An empty grid has no cell to click, so the focus goes into the quick-add box to
              // give Ctrl+Del a place inside the grid to arrive at.
              TypeIntoQuickAdd("");
              KeepGoing();
          },
          [] { CtrlKey(VK_DELETE); }, NoteState("delete"), NoteThat(ChangeCount)},
         "delete [] sel 0 focus add stored [];changes 0;"},
        {"a move reaches the chunk as one change-data action at the next commit, not before",
         {"a", "b", "c"},
         {},
         {[] { ClickCell(0, 0); },
          [] {
              // The move and the first note share one step, so nothing can be committed between
              // them: the table already reads b a c while the chunk still holds a b c and no
              // action has begun. KeepGoing then lets the commit happen, and the next note finds
              // the chunk changed by exactly one action.
              ShownGrid()->MoveDown();
              Note("moved " + State() + " " + ChangeCount());
              KeepGoing();
          },
          NoteThat([] { return "committed " + State() + " " + ChangeCount(); })},
         "moved [b a c] sel 1 focus 1/0 stored [a b c] changes 0;committed [b a c] sel 1 focus 1/0 stored [b "
         "a c] "
         "changes 1;"},
        {"deleting the only row focuses the add control and reaches the chunk at the commit",
         {"a"},
         {},
         {[] { ClickCell(0, 1); }, [] { CtrlKey(VK_DELETE); }, NoteState("deleted"), NoteThat(ChangeCount)},
         "deleted [] sel 0 focus add stored [];changes 1;"},
        {"deleting a middle row moves the focus to the row now in its place",
         {"a", "b", "c"},
         {},
         {[] { ClickCell(1, 1); }, [] { CtrlKey(VK_DELETE); }, NoteState("deleted")},
         "deleted [a c] sel 1 focus 1/1 stored [a c];"},
        {"sorting keeps the selection and the focus on the same item",
         {"c", "a", "b"},
         {0, true},
         {[] { ClickCell(0, 1); }, [] { ClickOn(ShownGrid()->GetSortButton()); }, NoteState("sorted")},
         "sorted [a b c] sel 2 focus 2/1 stored [a b c];"},
        {"a fixed-order grid has no move or sort buttons and ignores Ctrl+D",
         {"a", "b"},
         {Grid::ControlGrid_FixedItemOrder, true},
         {NoteThat([] {
              // The case asks for the sort button as well, yet the fixed order wins: all three
              // getters must return null. One button present would be enough to turn the note into
              // "buttons".
              return std::string(ShownGrid()->GetMoveUpButton() || ShownGrid()->GetMoveDownButton() ||
                                         ShownGrid()->GetSortButton()
                                     ? "buttons"
                                     : "no buttons");
          }),
          [] { ClickCell(0, 0); }, [] { CtrlKey('D'); }, NoteState("down")},
         "no buttons;down [a b] sel 0 focus 0/0 stored [a b];"},
    };
    for (const GridCase &c : cases)
        RunCase(c);
}

// With confirmation the question keeps the row on No and when it is closed; Yes deletes it.
TEST(ControlGrid, DeleteAsksFirstWhenTheGridConfirms) {
    // Ctrl+Del is pressed three times and only the last press may remove a row. After Yes the
    // selection stays at index 1, which is then c.
    RUN_IN_A_FRESH_PROCESS();
    RunCase({"confirm",
             {"a", "b", "c"},
             {Grid::ControlGrid_ConfirmDelete},
             {[] { ClickCell(1, 0); }, [] { CtrlKey(VK_DELETE); }, NoteThat(DialogTitleAndText),
              [] { ClickDialogButton("&No"); }, NoteState("no"), [] { CtrlKey(VK_DELETE); },
              [] {
                  // Shows that answering No did not switch the question off for the next delete.
                  Note(FrontDialog() ? "asked" : "not asked");
                  // The close message is posted and not sent, so the step returns first and the
                  // dialog takes the message from its queue, as it would when the user closes the
                  // window.
                  PostMessageA(FrontDialog()->GetContainingWindow()->GetWindowHandle(), WM_CLOSE, 0, 0);
              },
              NoteState("closed"), [] { CtrlKey(VK_DELETE); }, [] { ClickDialogButton("&Yes"); },
              NoteState("yes")},
             "dialog Delete?: Delete this Item?;no [a b c] sel 1 focus 1/0 stored [a b c];asked;"
             "closed [a b c] sel 1 focus 1/0 stored [a b c];yes [a c] sel 1 focus 1/0 stored [a c];"});
}

// Held down, the move-down button moves the row at the autorepeat rate of the virtual clock until
// the row is last, where the button is disabled.
TEST(ControlGrid, HoldingMoveDownMovesTheRowUntilItIsLast) {
    // Four rows with the first one selected need three moves: b a c d, b c a d, b c d a. The four
    // seconds of virtual time leave room for more, so the result also shows that the repeat ends
    // at the last row.
    RUN_IN_A_FRESH_PROCESS();
    RunCase(
        {"autorepeat",
         {"a", "b", "c", "d"},
         {},
         {[] { ClickCell(0, 0); },
          [] {
              // The pointer is placed in screen coordinates, so the button's own rectangle has to
              // be converted before its middle is taken.
              const KVF_Rectangle r = ShownGrid()->GetMoveDownButton()->GlyphToScreen(
                  ShownGrid()->GetMoveDownButton()->GetBorderRect());
              W32SI_MovePointer(r.x + r.width / 2, r.y + r.height / 2);
              // Only the press is sent here. The release comes in a later step, and the time
              // passed in between is what makes the button repeat. The note right after the press
              // still shows the old order.
              W32SI_PressButton(VK_LBUTTON, TRUE);
              KeepGoing();
          },
          NoteThat([] { return "pressed [" + TableNames() + "]"; }), [] { LetTimePass(2000); },
          [] { LetTimePass(2000); }, NoteThat([] {
              // Read while the button is still down, so "disabled" is the state reached by the
              // repeat itself. The stored order is looked at only after the release.
              return "held [" + TableNames() + "] " +
                     (ShownGrid()->GetMoveDownButton()->IsEnabled() ? "enabled" : "disabled");
          }),
          [] {
              // The release ends the hold. The state noted afterwards has the selection and focus
              // on row 3, so they travelled with the moved item, and the chunk holds the new
              // order.
              W32SI_PressButton(VK_LBUTTON, FALSE);
              KeepGoing();
          },
          NoteState("released")},
         "pressed [a b c d];held [b c d a] disabled;released [b c d a] sel 3 focus 3/0 stored [b c d a];"});
}

// The second setting is on in the first case so that there is a sort button to ask. Without it
// that part of the text would read "(none)".
TEST(ControlGrid, TooltipsNameTheItemAndTheKeys) {
    RUN_IN_A_FRESH_PROCESS();
    RunCase(
        {"quick-add box",
         {"a", "b"},
         {0, true},
         {NoteThat([] {
             Grid *g = ShownGrid();
             return S(g->GetQuickAddControlGlyph()->Cust_GetButtonTooltipMessage()) + "|" +
                    Tooltip(g->GetMoveUpButton()) + "|" + Tooltip(g->GetMoveDownButton()) + "|" +
                    Tooltip(g->GetSortButton()) + "|" + Tooltip(g->GetDeleteButton());
         })},
         "Add New Item  (Ctrl+A  or  Enter)|Move Item Up in List  (Ctrl+U)|Move Item Down in List  (Ctrl+D)|"
         "Sort Item Table|Delete Item  (Ctrl+Del);"});
    // With this flag the add control is itself a button, hence the cast. Its tooltip names Ctrl+A
    // alone, as there is no box in which Enter could be pressed.
    RunCase({"add button",
             {"a"},
             {Grid::ControlGrid_UseAddButton},
             {NoteThat(
                 [] { return Tooltip(dynamic_cast<KVF_ButtonGlyph *>(ShownGrid()->GetAddControlGlyph())); })},
             "Add New Item  (Ctrl+A);"});
}

// The focused row becomes the selected one at the next idle pass; a header cell leaves it. A click
// on an indicator selects through the row's first field; the selected one explains itself.
TEST(ControlGrid, TheFocusedRowIsSelectedAndItsIndicatorSaysSo) {
    // The clicks go to rows 2 and 1, never to row 0, so a selection that had merely fallen back to
    // its initial value would show up in the trace.
    RUN_IN_A_FRESH_PROCESS();
    RunCase(
        {"selection",
         {"a", "b", "c"},
         {},
         {[] { ClickCell(2, 1); }, NoteState("cell"),
          [] {
              // Focus in a header cell.
              ShownGrid()->GetTableLayoutGlyph()->GetClient(0, 1)->PutOnFocusPath();
              // Gives the idle pass a chance to run. Without it the selection would look unchanged
              // simply because nothing had looked at the focus yet.
              KeepGoing();
          },
          NoteThat([] { return "header sel " + std::to_string(ShownGrid()->GetSelectedItemIndex()); }),
          [] { ClickOn(ShownGrid()->GetIndicator(1)); }, NoteState("indicator"),
          NoteThat([] { return IndicatorTooltip(1) + IndicatorTooltip(0); })},
         "cell [a b c] sel 2 focus 2/1 stored [a b c];header sel 2;indicator [a b c] sel 1 focus 1/0 stored "
         "[a b c];[This is the selected table row.][];"});
}

// Selection changes made while a key is held down reach the map's selection manager once it is up,
// with the last row's key; an empty grid asks for no object.
TEST(ControlGrid, TheMapSelectsTheLastRowOnceTheKeyIsUp) {
    // Clicks on rows 1 and 0 first show the map following at once. The two Enter presses then take
    // the grid to row 2 while the map stays on item:a. Only the release brings item:c, and item:b,
    // passed on the way, is not seen in the notes.
    RUN_IN_A_FRESH_PROCESS();
    // Asks the selection manager itself and not the grid, since the grid's selection can run ahead
    // of the map's while a key is down.
    auto key = [] { return "key [" + S(Dravik_GetSelectionManager().GetSelectedKey()) + "]"; };
    RunCase({"map",
             {"a", "b", "c"},
             {},
             {[] { ClickCell(1, 0); }, NoteThat(key), [] { ClickCell(0, 0); }, NoteThat(key),
              [] {
                  // Enter held down, repeating: the focus moves two rows while the key is down.
                  W32SI_PressKey(VK_RETURN, TRUE);
                  // A second press without a release between them is how a repeating key looks to
                  // the program.
                  W32SI_PressKey(VK_RETURN, TRUE);
                  KeepGoing();
              },
              NoteState("held"), NoteThat(key),
              [] {
                  // Letting the key up is what allows the pending selection to go to the map. The
                  // three deletions that follow empty the grid, and the key becomes empty with it.
                  W32SI_PressKey(VK_RETURN, FALSE);
                  KeepGoing();
              },
              NoteThat(key), [] { CtrlKey(VK_DELETE); }, [] { CtrlKey(VK_DELETE); },
              [] { CtrlKey(VK_DELETE); }, NoteThat(key)},
             "key [item:b];key [item:a];held [a b c] sel 2 focus 2/0 stored [a b c];key [item:a];key "
             "[item:c];key [];"});
}

// The map's notifications for the grid's chunk select, or with the focus flag show the text pane
// and focus, the row; a deletion matches the selected row only; another chunk's are ignored.
TEST(ControlGrid, TheMapsNotificationsSelectFocusAndDeleteRows) {
    // Deletion is tried for row 2 while row 1 is selected, and then for row 1. Only the second may
    // remove anything, after which index 1 holds c.
    RUN_IN_A_FRESH_PROCESS();
    RunCase(
        {"notifications",
         {"a", "b", "c"},
         {},
         {Do([] {
              // The last argument is the focus flag. With false the row is selected but the focus
              // stays outside the grid, which the state shows as "-".
              Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(ListId(), 2, false);
          }),
          NoteState("selected"), Do([] {
              // A newly generated id belongs to no chunk of the case. The row asked for is 0 while
              // row 2 is selected, so a grid that did not compare ids would give itself away.
              Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(
                  KV_UID::GenerateUnique(), 0, false);
          }),
          NoteState("other chunk"), Do([] { Dravik_SetPaneVisibilities(true, false, true); }), Do([] {
              // Same notification with the focus flag set. The pane visibilities were changed in
              // the step before, so that "shown" in the next note is the doing of this call.
              Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(ListId(), 1, true);
          }),
          NoteThat([] {
              return std::string(Dravik_GetPaneOptions().ShowTextPane ? "shown " : "hidden ") + State();
          }),
          Do([] { Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(ListId(), 2); }),
          NoteState("not selected"),
          Do([] { Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(ListId(), 1); }),
          NoteState("deleted")},
         "selected [a b c] sel 2 focus - stored [a b c];other chunk [a b c] sel 2 focus - stored [a b c];"
         "shown [a b c] sel 1 focus 1/0 stored [a b c];not selected [a b c] sel 1 focus 1/0 stored [a b c];"
         "deleted [a c] sel 1 focus 1/0 stored [a c];"});
}

TEST(ControlGrid, TheMapsDeletionAsksWhenTheGridConfirms) {
    RUN_IN_A_FRESH_PROCESS();
    RunCase({"confirmed map deletion",
             {"a", "b"},
             {Grid::ControlGrid_ConfirmDelete},
             {[] { ClickCell(1, 0); },
              [] {
                  // The question is asked from within the dispatch, which cannot return before it
                  // is answered. Running it later lets this step finish first, so the next steps
                  // can read the question and press No while the call is still waiting.
                  RunLater([] {
                      Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(ListId(), 1);
                      KeepGoing();
                  });
              },
              NoteThat(DialogTitleAndText), [] { ClickDialogButton("&No"); }, NoteState("no")},
             "dialog Delete?: Delete this Item?;no [a b] sel 1 focus 1/0 stored [a b];"});
}

// Enter adds when it is released; Ctrl+H shows the hints window with the framework's introduction,
// the grid's examples and the closing note, and no Cancel.
TEST(ControlGrid, TheQuickAddBoxAddsOnEnterReleasedAndShowsItsHints) {
    // The note between press and release must still show one row. If the add were tied to the
    // press, zed would already be in the list there.
    RUN_IN_A_FRESH_PROCESS();
    RunCase({"quick add",
             {"a"},
             {},
             {[] {
                  TypeIntoQuickAdd("zed");
                  // Only the press. The matching release is sent two steps later, with the state
                  // noted in between.
                  W32SI_PressKey(VK_RETURN, TRUE);
                  KeepGoing();
              },
              NoteState("down"),
              [] {
                  W32SI_PressKey(VK_RETURN, FALSE);
                  KeepGoing();
              },
              NoteState("up"), [] { CtrlKey('H'); },
              [] {
                  // Collects the captions of the text buttons in the dialog, so that an unexpected
                  // Cancel would appear in the trace and fail it.
                  std::string buttons;
                  for (KVF_StandardTextButtonGlyph *b : InFrontDialog<KVF_StandardTextButtonGlyph>())
                      buttons += "[" + S(b->GetText()) + "]";
                  const std::string text = S(InFrontDialog<KVF_TextEditGlyph>().at(0)->GetText());
                  // The expected text comes from the same function that composes the hints, given
                  // the test grid's example line. This shows that the example reaches the window
                  // unaltered, but it would follow a change in the function's own wording.
                  const std::string expected = S(Dravik_ControlGrid_QuickAddControlGlyph::ComposeHintsText(
                      "     x2:<name>         Add two items\n"));
                  Note(S(FrontDialog()->GetTitle()) + " " + buttons +
                       (text == expected ? " text" : " other text"));
                  // Looks for a phrase of the closing note directly, because the comparison above
                  // would still hold if the composing function dropped that note.
                  Note(text.find("quick-add feature is optional") != std::string::npos ? "closing note"
                                                                                       : "no note");
                  Screenshot("dravik-grid-quick-add-hints.png");
              },
              [] { ClickDialogButton("  &OK  "); }},
             "down [a] sel 0 focus add stored [a];up [a zed] sel 1 focus add stored [a zed];"
             "Quick-Add Hints [&Copy to Clipboard][  &OK  ] text;closing note;"});
}

// An add that reports success without a row is reported; the grid then selects no row past the
// end and focuses no cell outside the table.
TEST(ControlGrid, AnAddReportedWithoutARowIsAssertedAndChangesNothing) {
    // "zero" makes the test grid claim an added row while the table stays at one. An ordinary add
    // after row 0 would select row 1, which does not exist here, so the selection has to stay at
    // 0.
    RUN_IN_A_FRESH_PROCESS();
    RunCase({"zero",
             {"a"},
             {},
             {[] {
                  // As a release build runs on after a failed assertion.
                  KV_SetBadAssertAction(KV_BadAssertAction_LogAndContinue);
                  // Selects row 0, so the place a new row would take is known to be index 1, just
                  // past the end.
                  ClickCell(0, 0);
              },
              [] {
                  TypeIntoQuickAdd("zero");
                  KeepGoing();
              },
              [] { CtrlKey('A'); }, NoteState("zero")},
             "zero [a] sel 0 focus add stored [a];"});
}

// The delete question, the hints window and a held move button outlive the page: another view
// replaces it meanwhile, and the answer, the window's closing or the next repeat touches nothing of
// the destroyed grid.
TEST(ControlGrid, APageRebuiltUnderADialogOrAHeldButtonIsLeftAlone) {
    RUN_IN_A_FRESH_PROCESS();
    // Static, so that the steps can use it without capturing it. It is set when the replacing step
    // runs, in the child process of the case at hand.
    static KV_UID other;
    // Shared by the three cases. It adds a second list between the before and after notes of an
    // add action, and only then shows the new list's page, which destroys the grid on the first
    // one. ListId() still means the first list, so the final notes can tell the two apart.
    auto replacePage = Do([] {
        Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
        other = AddList({"x", "y"});
        Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
        GoTo(Dravik_ViewId(GridTest_GetListChunkTypeId(), other));
    });
    // Yes is pressed after the grid that asked has gone. The row a must survive in the first list,
    // and x and y on the new page must not be deleted in its place.
    RunCase(
        {"question",
         {"a", "b"},
         {Grid::ControlGrid_ConfirmDelete},
         {[] { ClickCell(0, 0); }, [] { CtrlKey(VK_DELETE); }, replacePage, [] { ClickDialogButton("&Yes"); },
          NoteThat([] { return "first [" + ItemNames(ListId()) + "] shown [" + TableNames() + "]"; })},
         "first [a b] shown [x y];"});
    RunCase({"hints",
             {"a", "b"},
             {},
             {[] {
                  // Text is typed before the hints are opened, so the destroyed box had an
                  // unfinished request in it. Closing the window must add c to neither list.
                  dravik_dialog_test::ClickOn(ShownGrid()->GetQuickAddControlGlyph()->GetTextEditGlyph());
                  W32SI_TypeText("c");
                  CtrlKey('H');
              },
              NoteThat([] { return FrontDialog() ? S(FrontDialog()->GetTitle()) : std::string("no hints"); }),
              replacePage, [] { ClickDialogButton("  &OK  "); }, NoteThat([] {
                  // Also notes whether a dialog is left in front, which a second window opened on
                  // closing the hints would be.
                  return "first [" + ItemNames(ListId()) + "] shown [" + TableNames() + "] " +
                         (FrontDialog() ? "dialog" : "no dialog");
              })},
             "Quick-Add Hints;first [a b] shown [x y] no dialog;"});
    RunCase({"held button",
             {"a", "b", "c"},
             {},
             {[] { ClickCell(0, 0); },
              [] {
                  // Presses the button at its middle and leaves it down, with no time passed yet.
                  // The page is replaced before the first repeat can fall due, so the two seconds
                  // that follow run entirely against the new page.
                  const KVF_Rectangle r = ShownGrid()->GetMoveDownButton()->GlyphToScreen(
                      ShownGrid()->GetMoveDownButton()->GetBorderRect());
                  W32SI_MovePointer(r.x + r.width / 2, r.y + r.height / 2);
                  W32SI_PressButton(VK_LBUTTON, TRUE);
                  KeepGoing();
              },
              replacePage, [] { LetTimePass(2000); },
              [] {
                  // The release reaches a program that no longer has the pressed button. The first
                  // list must still read a b c, and the new page must show its rows unmoved.
                  W32SI_PressButton(VK_LBUTTON, FALSE);
                  KeepGoing();
              },
              NoteThat([] { return "first [" + ItemNames(ListId()) + "] shown [" + TableNames() + "]"; })},
             "first [a b c] shown [x y];"});
}

// ---- multicell copy and paste ----

namespace {
// The id that goes with the document's name whenever these helpers load or save clipboard text. It
// has to agree with the one the grid uses, or neither side could read the other's documents.
const KV_UID &MulticellUID() {
    static const KV_UID uid(KV_String("4478-8969-0961-0c6f-e6b3-eb1f-b0ee-2ac2"));
    return uid;
}

// Switches on the multicell buttons and leaves the other settings at their defaults, so no delete
// question or fixed order gets in the way of the pastes.
GridPageSettings MulticellSettings() {
    GridPageSettings settings;
    settings.Multicell = true;
    return settings;
}

// "first F rows N fields [..]" of the clipboard's document, fields in ascending order.
std::string ClipboardRows() {
    // Parses the clipboard anew at each call, so the result tells what was really written and not
    // what the dialog showed.
    KV_RegistryFolder root;
    KVXREG_LoadFolderFromStringInXMLFormat(KVR_Clipboard::GetContentsAsText(), root,
                                           "MulticellClipboardSupport", MulticellUID());
    std::vector<int32_t> fields;
    // A missing sequence and an empty one both end up as "fields []". The items are taken to be
    // 32-bit integers.
    if (const KV_RegistryItemSequence *s = root.GetSequenceIfExists("FieldIndexesCopied"))
        for (int32_t i = 0; i < s->GetNumItems(); ++i)
            fields.push_back(dynamic_cast<const KV_RegInt32 *>(s->GetItem(i))->Value);
    // The order in which the document lists its fields is not under test, so it is evened out
    // before comparing.
    std::sort(fields.begin(), fields.end());
    // The default -9 is no value the tests expect, so an absent entry shows up in the trace and
    // cannot pass for row 0 or a count of 0.
    std::string out = "first " + std::to_string(KV_GetInt32(&root, "FirstRowIndexCopied", -9)) + " rows " +
                      std::to_string(KV_GetInt32(&root, "NumRowsCopied", -9)) + " fields [";
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i ? "," : "") + std::to_string(fields[i]);
    return out + "]";
}

// Sets the copy dialog's choices: rows 0 all, 1 selected, 2 a subset of the number; columns
// unticked by header; then OK.
std::function<void()> ChooseInCopyDialog(int32_t rows, int32_t number, std::vector<std::string> untick = {},
                                         bool subsetOfColumns = false) {
    // Captures by value, since the step runs long after the arguments of this call have gone. The
    // dialog has to be in front by then, as at(0) throws when a control is not found.
    return [=] {
        auto groups = InFrontDialog<KVF_ExclusiveAlternativeControlGroupGlyph>();
        groups.at(0)->SetSelectedButton(rows, true);
        // Set for all rows choices, though it counts only for choice 2. With "selected" or "all"
        // the copy must ignore it.
        InFrontDialog<KVF_IntegerInputGlyph>().at(0)->SetValue(number);
        if (subsetOfColumns)
            groups.at(1)->SetSelectedButton(1, true);
        // Columns are found by the header text shown in the list, and 0 clears the tick. Columns
        // not named here keep the state the dialog opened with.
        for (const std::string &header : untick)
            InFrontDialog<KVF_StoredSetOfStringsListGlyph>().at(0)->SetElementState(header.c_str(), 0);
        ClickDialogButton("  &OK  ");
    };
}

// A list of the items, saved whole into a multicell document on the clipboard; the numbers are
// what the document claims.
void PutDocument(const std::vector<std::string> &names, int32_t first, int32_t num,
                 std::vector<int32_t> fields, const KV_UID &typeId = GridTest_GetListChunkTypeId(),
                 const std::string &prefix = "") {
    // This list never joins the case, so a paste can take its rows only from the document. Its
    // notes are made from the names, w getting nw, which lets a test recognise a pasted row and
    // see that both fields arrived.
    GridTest_List source;
    std::vector<GridTest_Item> items;
    for (const std::string &name : names)
        items.push_back({name.c_str(), ("n" + name).c_str()});
    source.SetItems(items);
    KV_RegistryFolder root;
    source.SaveToFolder(root.AddFolder("CopiedChunk"));
    // The type is written independently of the chunk saved above, so a document can claim another
    // type than the one it holds. The first row, row count and fields are likewise written as
    // given, without checking them against the items.
    KV_SetUID(&root, "CopiedChunkTypeId", typeId);
    KV_SetInt32(&root, "FirstRowIndexCopied", first);
    KV_SetInt32(&root, "NumRowsCopied", num);
    KV_RegistryItemSequence *s = root.AddSequence("FieldIndexesCopied");
    for (int32_t f : fields)
        s->AddItem(new KV_RegInt32(f));
    KV_String text;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), root, "MulticellClipboardSupport",
                                         MulticellUID());
    // The prefix goes directly before the root element, behind any XML declaration, which is the
    // place where a document type declaration is allowed.
    std::string document = S(text);
    if (!prefix.empty())
        document.insert(document.find("<registry"), prefix);
    KVR_Clipboard::SetContents(KV_String(document.c_str()));
}

// Counts the lists in the case. The page's own list makes 1, so a temporary chunk left behind by a
// paste would make it 2.
int NumLists() {
    int n = 0;
    for (auto it = Dravik_GetCurrentCase()->GetChunksByTypeId(GridTest_GetListChunkTypeId()); it.IsValid();
         it.Increment())
        ++n;
    return n;
}

// The stored items with their notes.
std::string NamesAndNotes() {
    // Rows with a note read name/note and rows without one read as the bare name, so "d w/nw" is
    // an original row followed by a pasted one.
    auto *list = dynamic_cast<GridTest_List *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(ListId()));
    std::string out;
    for (const GridTest_Item &item : list->GetItems())
        out += (out.empty() ? "" : " ") + S(item.Name) + (item.Notes.IsEmpty() ? "" : "/" + S(item.Notes));
    return out;
}
} // namespace

// The copy dialog's rows choice: all of 5 items from row 0; a subset of 3 from item 3 of 5 is cut to
// 2; the selected item alone. "All Columns" names every field, the label field too. The document
// is valid by the registry DTD.
TEST(ControlGridMulticell, CopyWritesTheChosenRows) {
    // The number 3 goes into the dialog in all three cases but matters only for the subset. From
    // row 3 of 5 only rows 3 and 4 remain, hence 2 rows in the document.
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        int32_t Selected;
        int32_t Rows;
        const char *Expected;
    };
    const Case cases[] = {
        {0, 0, "first 0 rows 5 fields [0,1,2] xmllint 0;"},
        {3, 2, "first 3 rows 2 fields [0,1,2] xmllint 0;"},
        {2, 1, "first 2 rows 1 fields [0,1,2] xmllint 0;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Selected);
        const int32_t selected = c.Selected, rows = c.Rows;
        EXPECT_EXIT(RunGridProgram({"a", "b", "c", "d", "e"}, MulticellSettings(),
                                   {[selected] { ClickCell(selected, 0); },
                                    [] { ClickOn(ShownGrid()->GetMulticellCopyButton()); },
                                    [] {
                                        Screenshot("dravik-copy-segments-dialog.png");
                                        KeepGoing();
                                    },
                                    ChooseInCopyDialog(rows, 3), NoteThat([] {
                                        std::string result = ClipboardRows();
                                        // Where xmllint is not installed the note reads as for a
                                        // valid document, so that only the rows and fields are
                                        // checked there.
                                        if (!sondrel_test::HaveProgram("xmllint"))
                                            return result + " xmllint 0";
                                        // The process id keeps test processes running side by side
                                        // from writing to the same file.
                                        const std::string path = sondrel_test::TemporaryFolder() +
                                                                 "/multicell-copy-" +
                                                                 std::to_string(getpid()) + ".xml";
                                        FILE *f = std::fopen(path.c_str(), "wb");
                                        const std::string text = S(KVR_Clipboard::GetContentsAsText());
                                        std::fwrite(text.data(), 1, text.size(), f);
                                        std::fclose(f);
                                        // A status of 0 means that xmllint accepted the document
                                        // against the DTD. Any other value lands in the trace and
                                        // fails the case.
                                        const int rc = sondrel_test::XmllintStatus(
                                            path, std::string(SONDREL_SOURCE_DIR) +
                                                      "/lib/KVXREG/KVXREG_RegistryDTD.dtd");
                                        std::remove(path.c_str());
                                        return result + " xmllint " + std::to_string(rc);
                                    })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// Clearing every tick copies no fields, and such a document pastes nothing; the next dialog shows
// every column ticked again and keeps the rows choice, also on another grid.
TEST(ControlGridMulticell, DialogChoicesAreRememberedForEveryGrid) {
    // The rows choice is set to "selected" and the columns choice to "subset" so that both differ
    // from the first option. The dialog opened on the second list must show rows 1 and columns 1
    // again, but both ticks set.
    RUN_IN_A_FRESH_PROCESS();
    static KV_UID second;
    // Reads the controls of the dialog in front, so it has to run before the dialog is closed. The
    // ticks are two digits, Name then Notes.
    auto dialogState = [] {
        auto groups = InFrontDialog<KVF_ExclusiveAlternativeControlGroupGlyph>();
        KVF_StoredSetOfStringsListGlyph *list = InFrontDialog<KVF_StoredSetOfStringsListGlyph>().at(0);
        return "rows " + std::to_string(groups.at(0)->GetValue()) + " columns " +
               std::to_string(groups.at(1)->GetValue()) + " ticks " +
               std::to_string(list->GetElementState("Name")) + std::to_string(list->GetElementState("Notes"));
    };
    // All three headers are unticked, the label field too, which leaves "fields []". The insert
    // that follows finds rows to copy but no field, and must not even add a blank row to a b.
    EXPECT_EXIT(RunGridProgram({"a", "b"}, MulticellSettings(),
                               {[] { ClickOn(ShownGrid()->GetMulticellCopyButton()); },
                                ChooseInCopyDialog(1, 3, {"Name", "Notes", "Name Length"}, true),
                                NoteThat(ClipboardRows), Do([] { ShownGrid()->MulticellPaste_InsertMode(); }),
                                NoteThat([] { return ItemNames(ListId()); }), Do([] {
                                    second = AddList({"x", "y"});
                                    GoTo(Dravik_ViewId(GridTest_GetListChunkTypeId(), second));
                                }),
                                [] { ClickOn(ShownGrid()->GetMulticellCopyButton()); },
                                [=] {
                                    Note(dialogState());
                                    ClickDialogButton("  &Cancel  ");
                                }}),
                ::testing::ExitedWithCode(0),
                Literally("first 0 rows 1 fields [];a b;rows 1 columns 1 ticks 11;"));
}

// Pastes from a document of 4 items w x y z: replace over the selected and following rows, never
// past the end; into an empty list blank rows first; insert after the selected row, with Shift
// before it. The temporary chunk has left the case after each.
TEST(ControlGridMulticell, PasteReplacesOrInsertsRows) {
    // Here "item 2" counts from zero and means c. The insert cases use first row 1 and count 2, so
    // they take x and y out of w x y z, and Shift moves them from behind c to before it.
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Name;
        std::vector<std::string> Items;
        int32_t Selected;
        int32_t First;
        int32_t Num;
        bool Insert;
        bool Shift;
        const char *Expected;
    };
    // In the first case rows 4 and 5 are the only ones left from the selection on, so w and x
    // replace e and f while y and z are dropped. The empty list has no rows to replace and grows
    // by four.
    const Case cases[] = {
        {"replace at the second-to-last of 6",
         {"a", "b", "c", "d", "e", "f"},
         4,
         0,
         4,
         false,
         false,
         "a b c d w/nw x/nx lists 1;"},
        {"replace into an empty list", {}, 0, 0, 4, false, false, "w/nw x/nx y/ny z/nz lists 1;"},
        {"insert after item 2", {"a", "b", "c", "d"}, 2, 1, 2, true, false, "a b c x/nx y/ny d lists 1;"},
        {"insert before item 2 with Shift",
         {"a", "b", "c", "d"},
         2,
         1,
         2,
         true,
         true,
         "a b x/nx y/ny c d lists 1;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A copy for the steps to capture, so they do not depend on the loop's reference.
        const Case k = c;
        EXPECT_EXIT(RunGridProgram(
                        c.Items, MulticellSettings(),
                        {Do([k] {
                             // An empty list has no row that could be selected.
                             if (!k.Items.empty())
                                 ShownGrid()->SetSelectedItemIndex(k.Selected);
                             // Fields 0 and 1 are the name and the notes. Field 2, the name's
                             // length, is only a label and is left out.
                             PutDocument({"w", "x", "y", "z"}, k.First, k.Num, {0, 1});
                             // Shift must be down while the insert itself runs in the next step,
                             // and it is let go only after that call. Pressing and releasing it
                             // here would give the plain insert.
                             if (k.Shift)
                                 W32SI_PressKey(VK_SHIFT, TRUE);
                         }),
                         Do([k] {
                             k.Insert ? ShownGrid()->MulticellPaste_InsertMode()
                                      : ShownGrid()->MulticellPaste_ReplaceMode();
                             if (k.Shift)
                                 W32SI_PressKey(VK_SHIFT, FALSE);
                         }),
                         NoteThat([] { return NamesAndNotes() + " lists " + std::to_string(NumLists()); })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The clipboard is anyone's: a document whose rows or fields lie outside the copied chunk, of
// another chunk type, or that declares outside text changes nothing; a failing copy leaves the
// case without its temporary chunk.
TEST(ControlGridMulticell, HostileDocumentsChangeNothing) {
    // All the documents go to the same grid in one program, one after another. As "a b lists 1" is
    // expected each time, a change made by one of them would also spoil the notes that follow.
    RUN_IN_A_FRESH_PROCESS();
    struct Paste {
        const char *Name;
        std::function<void()> Put;
    };
    // The copied list has rows 0 and 1 and fields 0 to 2. Most entries put a single value outside
    // these ranges and keep the rest valid, so it is that value which must stop the paste.
    const std::vector<Paste> pastes = {
        {"two billion rows",
         [] {
             PutDocument({"w", "x"}, 0, 2000000000, {0});
         }},
        {"first row past the items",
         [] {
             PutDocument({"w", "x"}, 7, 1, {0});
         }},
        {"negative first row",
         [] {
             PutDocument({"w", "x"}, -1, 1, {0});
         }},
        {"more rows than remain",
         [] {
             // Both numbers are possible on their own, but starting at row 1 two rows would need a
             // row 2. The sum has to be checked, not just each value.
             PutDocument({"w", "x"}, 1, 2, {0});
         }},
        {"field past the fields",
         [] {
             // Field 3 is the first one past the end. Field 0 beside it is valid and still must
             // not be pasted by itself.
             PutDocument({"w", "x"}, 0, 1, {0, 3});
         }},
        {"negative field",
         [] {
             PutDocument({"w", "x"}, 0, 1, {-1});
         }},
        {"another chunk type",
         [] {
             // The saved chunk is a proper list, and only the type id claims something else.
             PutDocument({"w", "x"}, 0, 1, {0}, GridTest_GetLinkPageChunkTypeId());
         }},
        {"an external entity",
         [] {
             PutDocument({"w", "x"}, 0, 1, {0}, GridTest_GetListChunkTypeId(),
                         "<!DOCTYPE r SYSTEM \"/etc/passwd\">");
         }},
        {"plain text", [] { KVR_Clipboard::SetContents(KV_String("hello")); }},
    };
    Steps steps;
    std::string expected;
    for (const Paste &p : pastes) {
        const std::string name = p.Name;
        const std::function<void()> put = p.Put;
        // Puts the document, pastes and reads the result in one step, so the note cannot mix the
        // effects of two documents.
        steps.push_back(NoteThat([name, put] {
            put();
            ShownGrid()->MulticellPaste_InsertMode();
            return name + ": " + ItemNames(ListId()) + " lists " + std::to_string(NumLists());
        }));
        expected += name + ": a b lists 1;";
    }
    // Comes last because the setting stays on and would make later pastes throw as well.
    steps.push_back(NoteThat([] {
        GridSettings().ThrowOnCopy = true;
        // A document within all the ranges, since the paste has to get as far as copying a row for
        // the exception to be thrown.
        PutDocument({"w", "x"}, 0, 1, {0});
        try {
            ShownGrid()->MulticellPaste_ReplaceMode();
        } catch (const KV_Exception &) {
            // Counted after the exception has left the paste, so the temporary chunk must have
            // been removed on the way out and not only at a normal return.
            return "thrown, lists " + std::to_string(NumLists());
        }
        return std::string("not thrown");
    }));
    expected += "thrown, lists 1;";
    EXPECT_EXIT(RunGridProgram({"a", "b"}, MulticellSettings(), steps), ::testing::ExitedWithCode(0),
                Literally(expected));
}

// A paste into a grid whose own chunk has left the case meanwhile does nothing, and leaves no
// temporary chunk behind.
TEST(ControlGridMulticell, PasteIntoAGridWhoseChunkLeftTheCaseDoesNothing) {
    // The expected count is 0: the page's own list is gone, and a temporary chunk that stayed
    // would make it 1.
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunGridProgram({"a", "b"}, MulticellSettings(), {NoteThat([] {
                                   PutDocument({"w", "x"}, 0, 1, {0});
                                   // Deleting and pasting share a step, so the program has no
                                   // chance to rebuild the page in between and the grid is still
                                   // there with its chunk missing.
                                   Dravik_GetCurrentCase()->DeleteChunk(ListId());
                                   ShownGrid()->MulticellPaste_InsertMode();
                                   return "lists " + std::to_string(NumLists());
                               })}),
                ::testing::ExitedWithCode(0), Literally("lists 0;"));
}

// The three buttons sit in the toolbar only where the grid asks for them, with their tooltips.
TEST(ControlGridMulticell, ButtonsAndTooltips) {
    // Two programs are run because the settings belong to the page: one with the multicell buttons
    // and one with the defaults.
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunGridProgram({"a"}, MulticellSettings(), {NoteThat([] {
                                   return Tooltip(ShownGrid()->GetMulticellCopyButton()) + "|" +
                                          Tooltip(ShownGrid()->GetMulticellPasteReplaceButton()) + "|" +
                                          Tooltip(ShownGrid()->GetMulticellPasteInsertButton());
                               })}),
                ::testing::ExitedWithCode(0),
                Literally("Copy Items|Paste Items (replace existing)|Paste Items (insert as new);"));
    // With the default settings the getter must return null. Only the copy button is asked here.
    EXPECT_EXIT(RunGridProgram({"a"}, {}, {NoteThat([] {
                                   return std::string(ShownGrid()->GetMulticellCopyButton() ? "buttons"
                                                                                            : "none");
                               })}),
                ::testing::ExitedWithCode(0), Literally("none;"));
}
