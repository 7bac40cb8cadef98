// The text edit's keyboard: typing (overtype, blanks that fill up to a caret right of the line's
// end, autoindent, removal of trailing blanks), Delete and Backspace with outdenting, the caret
// moves of the arrow and page keys, the scrolling keys of read-only mode, the clipboard keys and
// the standard clipboard and select-all commands with their updates and context menu entries.

#include "KVF_TextEditGlyph.h"

#include "KVF_Menu.h"
#include "KVF_MenuElement.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_StandardCommands.h"
#include "KVR_Clipboard.h"
#include "KVR_DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Key codes the window writes into key messages.
enum KeyCode : char {
    // The codes in this enum lie below 32, where IsInsertableCharacter accepts nothing, so a
    // special key that no handler takes can't end up in the text as a character.
    Key_PageUp = 1,
    Key_PageDown = 2,
    Key_Home = 3,
    Key_End = 4,
    Key_Insert = 5,
    Key_Delete = 6,
    Key_Backspace = 8,
    Key_Tab = 9,
    Key_Left = 11,
    Key_Enter = 13,
    Key_Right = 14,
    Key_Up = 15,
    Key_Down = 16,
};

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
// Where "the bottom" of the scroll range is asked for; the position limits cut it down.
constexpr int32_t FarDown = 9999999;
// A horizontal scroll by one word moves this many maximum character widths.
constexpr int32_t ScrollWordWidths = 10;

// Digits and the underscore belong to a word, so the word moves treat max_2 as one unit.
bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == LineFeed || c == CarriageReturn;
}

// The characters typing inserts: the printable Windows-1252 characters, so that a keyboard of
// any language types its letters (ü, é, ß) and signs (€) into the text as it shows them; not
// DEL and not the five codes Windows-1252 leaves unassigned.
bool IsInsertableCharacter(char c) {
    // Where char is signed, é (0xE9) is negative and would fail the test against 32; as unsigned
    // char it is 233 and passes.
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 32 && u != 127 && u != 0x81 && u != 0x8D && u != 0x8F && u != 0x90 && u != 0x9D;
}

// The second argument must be a capital letter: 'Z' matches both 'Z' and 'z', because a key
// message may carry either case.
bool IsLetter(char c, char upper) {
    return c == upper || c == upper - 'A' + 'a';
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Caret moves

void KVF_TextEditGlyph::Imp_MoveCaretOneCharacterToRight(SelectionModeType mode) {
    // The line stays the caret's own, so only the column limit decides how far right this can go;
    // a caret beyond the line's end is possible where that limit allows it.
    Imp_MoveCaret({CaretLine, Util_ToCaretColumnRange(CaretColumn + 1)}, mode);
}

// At column 0 the caret stays where it is instead of going on to the line above.
void KVF_TextEditGlyph::Imp_MoveCaretOneCharacterToLeft(SelectionModeType mode) {
    Imp_MoveCaret({CaretLine, std::max(CaretColumn - 1, 0)}, mode);
}

// The search runs over the whole text as one array, so line breaks count as non-word characters
// and are crossed. In "foo  bar" from index 0, MoveByWord_WordStart skips the word and then the
// blanks and stops at 5, while MoveByWord_WordEnd stops at 3 and, called again, at 8.
void KVF_TextEditGlyph::UtilImp_MoveCaretOneWordToRight(SelectionModeType mode,
                                                        MoveByWordFinalLocationType where) {
    const char *text = GetText().GetCharPtr();
    const int32_t length = Buffer->GetTextLength();
    int32_t p = UtilImp_GetCaretLocationIndex();
    if (where == MoveByWord_WordStart) {
        while (p < length && IsWordCharacter(text[p]))
            ++p;
        while (p < length && !IsWordCharacter(text[p]))
            ++p;
    } else {
        while (p < length && !IsWordCharacter(text[p]))
            ++p;
        while (p < length && IsWordCharacter(text[p]))
            ++p;
    }
    UtilImp_MoveCaret(p, mode);
}

// Mirrors the move to the right by testing the character before p; the test p > 0 comes first, so
// text[-1] is never read. In "foo  bar" from index 8, MoveByWord_WordStart stops at 5, while
// MoveByWord_WordEnd passes "bar" and the blanks and stops at 3.
void KVF_TextEditGlyph::UtilImp_MoveCaretOneWordToLeft(SelectionModeType mode,
                                                       MoveByWordFinalLocationType where) {
    const char *text = GetText().GetCharPtr();
    int32_t p = UtilImp_GetCaretLocationIndex();
    if (where == MoveByWord_WordStart) {
        while (p > 0 && !IsWordCharacter(text[p - 1]))
            --p;
        while (p > 0 && IsWordCharacter(text[p - 1]))
            --p;
    } else {
        while (p > 0 && IsWordCharacter(text[p - 1]))
            --p;
        while (p > 0 && !IsWordCharacter(text[p - 1]))
            --p;
    }
    UtilImp_MoveCaret(p, mode);
}

// Sets the caret fields directly and leaves DesiredCaretX alone, so a caret that passes through a
// short line returns to its old x position on the next long one. The top line moves by its own
// amount first, which lets a page move keep the caret's row; Imp_ScrollToShowCaret then scrolls
// further only if the caret is still out of view.
void KVF_TextEditGlyph::Imp_MoveCaretVertically(int32_t n, int32_t scroll, SelectionModeType mode) {
    TopLine = Util_ToTopLineRange(TopLine + scroll);
    CaretLine = Util_ToCaretLineRange(CaretLine + n);
    CaretColumn = Util_LineXCoordinateToColumn(CaretLine, DesiredCaretX);
    Imp_ScrollToShowCaret();
    if (mode == SelectionMode_Collapse)
        UtilImp_MoveAnchorToCaret();
    Util_UpdateScrollBarStates();
}

// With 20 visible lines the caret and the view both move 19, so one line of the old page stays
// visible. With a single visible line the view's share is 0, but the caret still moves one line
// and Imp_ScrollToShowCaret follows it.
void KVF_TextEditGlyph::Imp_MoveCaretUpOnePage(SelectionModeType mode) {
    Imp_MoveCaretVertically(-std::max(NumVisibleLines - 1, 1), -(NumVisibleLines - 1), mode);
}

void KVF_TextEditGlyph::Imp_MoveCaretDownOnePage(SelectionModeType mode) {
    Imp_MoveCaretVertically(std::max(NumVisibleLines - 1, 1), NumVisibleLines - 1, mode);
}

// ---------------------------------------------------------------------------------------------
// Typing and deleting

void KVF_TextEditGlyph::Imp_InsertChar(char ch) {
    // Line breaks typed here are stored as a line feed only, and the tests for LineFeed below rely
    // on that.
    if (ch == CarriageReturn)
        ch = LineFeed;
    const int32_t lineLength = Buffer->GetLineLength(CaretLine);
    // Taken before the buffer and the caret change: the autoindent needs the old x position when
    // the line above has no indentation to copy.
    const KVF_Coordinate x0 = DesiredCaretX;
    if (ch == ' ' && GetStripTrailingBlanksMode() && GetAllowCursorMoveBeyondEndOfLine() &&
        CaretColumn >= lineLength) {
        // A blank at the line's end would be stripped at once: it only moves the caret.
        if (IsAnyTextSelected())
            Imp_DeleteLeft();
        // CaretColumn is read after the deletion, so the step counts from where the deletion left
        // the caret.
        Imp_MoveCaret({CaretLine, CaretColumn + 1}, SelectionMode_Collapse);
        return;
    }
    const KV_String single(std::string(1, ch).c_str());
    int32_t stored;
    // A selection is replaced in a single buffer change, and overtype plays no part in it: one
    // typed character takes the place of all the selected ones.
    if (IsAnyTextSelected()) {
        stored = Util_SelectionStart();
        Buffer->Replace(stored, Util_SelectionEnd() - stored, single);
    } else if (ch == LineFeed || CaretColumn <= lineLength) {
        // A line feed comes here even with the caret beyond the line's end, since blanks before a
        // line break would only be trailing blanks.
        stored = UtilImp_GetCaretLocationIndex();
        // At the line's end there is nothing to type over; without the column test the line break
        // would be replaced and the next line joined to this one.
        const bool overtype = GetOvertypeMode() && CaretColumn < lineLength;
        Buffer->Replace(stored, overtype ? 1 : 0, single);
    } else {
        // Blanks and character go in as one change. With a line of length 3 and the caret at
        // column 6, three blanks and the character are inserted at the line's index 3; stored then
        // moves on to index 6, the place of the character itself.
        const int32_t blanks = CaretColumn - lineLength;
        KV_String filled(std::string(size_t(blanks), ' ').c_str());
        filled.Append(single);
        stored = Buffer->GetFirstCharacterIndex(CaretLine) + lineLength;
        Buffer->Replace(stored, 0, filled);
        stored += blanks;
    }
    // The caret goes just behind the new character. After a line feed that is the start of the new
    // line, which is why the code below finds the line it left at CaretLine - 1.
    Imp_SettleAt(stored + 1);
    if (ch == LineFeed) {
        if (GetAutoindentMode() && CaretLine > 0) {
            const int32_t above = CaretLine - 1;
            const char *p = Buffer->GetFirstCharacterPointer(above);
            const int32_t aboveLength = Buffer->GetLineLength(above);
            int32_t k = 0;
            while (k < aboveLength && IsWhiteSpace(p[k]))
                ++k;
            // The indentation is taken as an x position, not as a count of characters, so tabs and
            // characters of different widths above still line up. If the line above is empty or
            // all white space, the caret's x position from before the line feed serves instead.
            const KVF_Coordinate x = k < aboveLength ? Util_LineColumnToXCoordinate(above, k) : x0;
            // An empty new line gets no blanks: only the caret moves. If it then stands beyond the
            // line's end, the filling branch above writes the blanks once a character is typed.
            if (Buffer->GetLineLength(CaretLine) == 0) {
                Imp_MoveCaret({CaretLine, Util_LineXCoordinateToColumn(CaretLine, x)},
                              SelectionMode_Collapse);
            } else {
                KVR_DeviceContext dc = KVF_GetMetricDC();
                const KVF_Coordinate w = Cust_GetFont(0).GetWidthTable(dc.GetDC())[unsigned(' ')];
                // Text moved down by the line feed needs real blanks before it. The count is
                // rounded to the nearest whole blank, halves downwards: with blanks 5 wide, x = 22
                // gives ceil(4.4 - 0.5) = 4, and with blanks 10 wide, x = 25 gives 2. A width of 0
                // gives no blanks rather than a division by zero.
                const int32_t n = w > 0 ? int32_t(std::ceil(double(x) / w - 0.5)) : 0;
                if (n > 0)
                    Imp_InsertText(KV_String(std::string(size_t(n), ' ').c_str()), false);
            }
        }
        // The line just left may end in blanks that stood before the caret when it was split, so
        // it is stripped here and not the caret's own line.
        if (GetStripTrailingBlanksMode() && CaretLine > 0)
            Imp_StripTrailingBlanks(CaretLine - 1);
    }
    // Runs last, when filling blanks and indentation are in the buffer too. The early return for a
    // blank that only moves the caret can skip it, as no character was added there.
    PrivateImpUtil_InsureNumCharactersNotOverMaximum();
}

// Deletes the selection, or else the character before the caret; typing, Backspace and outdenting
// share it. Beyond the line's end there is no stored character to remove, so only the caret steps
// back, one column per call.
void KVF_TextEditGlyph::Imp_DeleteLeft() {
    if (CaretColumn > Buffer->GetLineLength(CaretLine) && !IsAnyTextSelected()) {
        Imp_MoveCaret({CaretLine, CaretColumn - 1}, SelectionMode_Collapse);
        return;
    }
    int32_t start = Util_SelectionStart();
    if (IsAnyTextSelected()) {
        Buffer->Replace(start, Util_SelectionEnd() - start, KV_String());
    } else if (start >= 1) {
        // At the start of a line the character before the caret is the line break, so removing it
        // joins the line to the one above. At index 0 nothing is removed and start stays 0.
        --start;
        Buffer->Replace(start, 1, KV_String());
    }
    Imp_SettleAt(start);
    // The end of the caret's line may now be blanks that had text behind them before. This must
    // follow Imp_SettleAt, which decides what the caret's line is.
    if (GetStripTrailingBlanksMode())
        Imp_StripTrailingBlanks(CaretLine);
}

void KVF_TextEditGlyph::Imp_Backspace() {
    // Outdenting needs a line above to take an indentation from and a column to go back from; in
    // the other cases Backspace is a plain deletion.
    if (!GetAutoindentMode() || CaretColumn == 0 || CaretLine == 0 || IsAnyTextSelected()) {
        Imp_DeleteLeft();
        return;
    }
    // Gives the column of the line's first character that isn't white space, or -1 for an empty or
    // blank line, so that such lines can be told from lines indented by 0.
    auto firstNonWhite = [this](int32_t line) {
        const char *p = Buffer->GetFirstCharacterPointer(line);
        const int32_t length = Buffer->GetLineLength(line);
        int32_t k = 0;
        while (k < length && IsWhiteSpace(p[k]))
            ++k;
        return k < length ? k : -1;
    };
    const int32_t k = firstNonWhite(CaretLine);
    // A caret right of the first visible character is inside the text and deletes normally. At
    // that character, or anywhere on a blank line, it goes on to the outdenting.
    if (k >= 0 && CaretColumn > k) {
        Imp_DeleteLeft();
        return;
    }
    // The caret stands in the leading white space: go back to the indentation of the nearest
    // line above that is indented less.
    KVF_Coordinate target = 0;
    // Blank lines are passed over, and so are lines indented as far as the caret or further. With
    // the caret at x = 40 and lines above it, from the nearest up, indented 40, blank, 60 and 20,
    // the target is 20; if no line qualifies it stays 0.
    for (int32_t line = CaretLine - 1; line >= 0; --line) {
        const int32_t first = firstNonWhite(line);
        if (first < 0)
            continue;
        const KVF_Coordinate x = Util_LineColumnToXCoordinate(line, first);
        if (x < DesiredCaretX) {
            target = x;
            break;
        }
    }
    // Anchoring at the caret and then extending to the target selects just the white space between
    // them, which a single deletion removes.
    UtilImp_MoveAnchorToCaret();
    Imp_MoveCaret({CaretLine, Util_LineXCoordinateToColumn(CaretLine, target)}, SelectionMode_Extend);
    // On a blank line with the caret beyond its end, the move may cover no stored characters.
    // Without this test Imp_DeleteLeft would then take one more step to the left.
    if (IsAnyTextSelected())
        Imp_DeleteLeft();
    // Covers the case where nothing was selected; Imp_DeleteLeft does its own stripping.
    if (GetStripTrailingBlanksMode())
        Imp_StripTrailingBlanks(CaretLine);
}

void KVF_TextEditGlyph::Imp_ToggleInsertMode() {
    Options ^= Option_Overtype;
    // The caret shows at once in its new shape.
    Util_ResetCaretBlinkTimer();
}

// ---------------------------------------------------------------------------------------------
// Keys

bool KVF_TextEditGlyph::Util_HandleReadOnlyKey(const KVF_DownKeyMessage &message) {
    const bool control = message.Control;
    const KVF_Coordinate charWidth = Util_GetMaximumCharWidth();
    // ScrollX changes only while the edit has an area, and the bars are updated with it so that
    // they show the same offset.
    auto scrollX = [&](int32_t widths) {
        if (BoundingBox.width >= 1 && BoundingBox.height >= 1) {
            ScrollX = Util_ToScrollXRange(ScrollX + widths * charWidth);
            Util_UpdateScrollBarStates();
        }
    };
    switch (message.Key) {
    case Key_PageUp:
        // Pages by all visible lines, without the overlap line the caret's page moves keep; a top
        // line before the start or past the end is left to Imp_ScrollToNewTopLine to limit.
        Imp_ScrollToNewTopLine(control ? 0 : TopLine - NumVisibleLines);
        return true;
    case Key_PageDown:
        Imp_ScrollToNewTopLine(control ? FarDown : TopLine + NumVisibleLines);
        return true;
    case Key_Home:
        if (control)
            Imp_ScrollToNewTopLine(0);
        else
            scrollX(-FarDown);
        return true;
    case Key_End:
        if (control) {
            Imp_ScrollToNewTopLine(FarDown);
        } else if (BoundingBox.width >= 1 && BoundingBox.height >= 1) {
            // Only the lines now in view are measured, and the longest of them is brought to the
            // right edge: if it is 500 wide in a text width of 300, 200 is asked for. The min
            // keeps the loop off rows below the last line.
            const int32_t last = std::min(GetNumLines(), TopLine + NumVisibleLines);
            KVF_Coordinate m = 0;
            for (int32_t line = TopLine; line < last; ++line)
                m = std::max(m, Util_LineColumnToXCoordinate(line, Buffer->GetLineLength(line)));
            ScrollX = Util_ToScrollXRange(m - Util_GetTextWidth());
            Util_UpdateScrollBarStates();
        }
        return true;
    case Key_Left:
        scrollX(control ? -ScrollWordWidths : -1);
        return true;
    case Key_Right:
        scrollX(control ? ScrollWordWidths : 1);
        return true;
    case Key_Up:
        Imp_ScrollToNewTopLine(TopLine - (control ? NumVisibleLines : 1));
        return true;
    case Key_Down:
        Imp_ScrollToNewTopLine(TopLine + (control ? NumVisibleLines : 1));
        return true;
    default:
        return false;
    }
}

// Returns false without touching the caret for keys that aren't caret moves, so the caller can go
// on to try them as editing keys. Shift extends the selection from the anchor; without it the
// selection collapses.
bool KVF_TextEditGlyph::Util_HandleCaretKey(const KVF_DownKeyMessage &message) {
    const SelectionModeType mode = message.Shift ? SelectionMode_Extend : SelectionMode_Collapse;
    const bool control = message.Control, alt = message.Alt;
    if (control && alt)
        return false;
    const bool isWordKey = message.Key == Key_Left || message.Key == Key_Right;
    if (alt && !isWordKey)
        return false;
    // Both Ctrl and Alt move by words but stop at different places: from the start of "foo  bar",
    // Ctrl+Right goes to the b of "bar" and Alt+Right to just behind "foo".
    const MoveByWordFinalLocationType where = alt ? MoveByWord_WordEnd : MoveByWord_WordStart;
    const int32_t lastLine = GetNumLines() - 1;
    switch (message.Key) {
    case Key_PageUp:
        if (control)
            UtilImp_MoveCaret(0, 0, mode);
        else
            Imp_MoveCaretUpOnePage(mode);
        return true;
    case Key_PageDown:
        // Goes to the start of the last line, whereas Ctrl+End below goes to its end.
        if (control)
            UtilImp_MoveCaret(lastLine, 0, mode);
        else
            Imp_MoveCaretDownOnePage(mode);
        return true;
    case Key_End:
        // Ctrl+End goes to the end of the text, End to the end of the line.
        if (control)
            UtilImp_MoveCaret(lastLine, Buffer->GetLineLength(lastLine), mode);
        else
            UtilImp_MoveCaretToEndOfLine(mode);
        return true;
    case Key_Home:
        UtilImp_MoveCaret(control ? 0 : CaretLine, 0, mode);
        return true;
    case Key_Left:
        if (control || alt)
            UtilImp_MoveCaretOneWordToLeft(mode, where);
        else
            Imp_MoveCaretOneCharacterToLeft(mode);
        return true;
    case Key_Right:
        if (control || alt)
            UtilImp_MoveCaretOneWordToRight(mode, where);
        else
            Imp_MoveCaretOneCharacterToRight(mode);
        return true;
    case Key_Up:
        // With Ctrl the vertical arrows act as the page keys do, overlap line included.
        if (control)
            Imp_MoveCaretUpOnePage(mode);
        else
            Imp_MoveCaretVertically(-1, 0, mode);
        return true;
    case Key_Down:
        if (control)
            Imp_MoveCaretDownOnePage(mode);
        else
            Imp_MoveCaretVertically(1, 0, mode);
        return true;
    default:
        return false;
    }
}

// The command is set only where true is returned; on false the caller's own value stands and the
// key is left for others. Caret keys are tried first, so the switch below sees only keys that
// don't move the caret.
bool KVF_TextEditGlyph::Util_HandleEditableKey(const KVF_DownKeyMessage &message,
                                               ChangeCommandType &command) {
    const char key = message.Key;
    const bool shift = message.Shift, control = message.Control, alt = message.Alt;
    if (Util_HandleCaretKey(message)) {
        command = ChangeCommand_MoveCaret;
        return true;
    }
    switch (key) {
    // Ctrl+Insert alone doesn't arrive here, as HandleKey takes it for copying; what remains is
    // Insert for the typing mode and Shift+Insert for pasting.
    case Key_Insert:
        if (alt || (shift && control))
            return false;
        if (shift) {
            UtilImp_Paste();
            command = ChangeCommand_Paste;
        } else {
            Imp_ToggleInsertMode();
            command = ChangeCommand_Other;
        }
        return true;
    case Key_Delete:
        if (alt || control)
            return false;
        if (shift)
            UtilImp_Cut();
        else
            Imp_DeleteRight();
        command = ChangeCommand_Delete;
        return true;
    case Key_Backspace:
        if (shift || control || alt)
            return false;
        Imp_Backspace();
        command = ChangeCommand_Delete;
        return true;
    default:
        break;
    }
    if (control && alt)
        return false;
    if (key == Key_Tab || key == Key_Enter) {
        if (control || alt)
            return false;
        // A tab where tabs aren't allowed, or Enter in a single line, is refused and not
        // swallowed, so whoever holds the edit can still use the key.
        if (key == Key_Tab ? !GetAllowTabs() : LineMode == LineMode_SingleLine)
            return false;
        Imp_InsertChar(key == Key_Tab ? '\t' : LineFeed);
        command = ChangeCommand_InsertCharacter;
        return true;
    }
    if (alt)
        return false;
    if (control) {
        // The field's own undo while it is being edited; with nothing of its own to undo or redo
        // the key goes on to the program's undo.
        if (IsLetter(key, 'Z') || IsLetter(key, 'Y')) {
            // The argument chooses redo: true for Ctrl+Y and Ctrl+Shift+Z, false for Ctrl+Z.
            if (!Imp_UndoOrRedo(IsLetter(key, 'Y') || shift))
                return false;
            command = ChangeCommand_Other;
            return true;
        }
        if (IsLetter(key, 'A') && !shift) {
            Imp_SelectAll();
            command = ChangeCommand_Select;
            return true;
        }
        if (IsLetter(key, 'V')) {
            UtilImp_Paste();
            command = ChangeCommand_Paste;
            return true;
        }
        if (IsLetter(key, 'X')) {
            UtilImp_Cut();
            command = ChangeCommand_Delete;
            return true;
        }
        // Other letters with Ctrl stop here; otherwise they would pass the test below and be typed
        // into the text.
        return false;
    }
    if (!IsInsertableCharacter(key))
        return false;
    Imp_InsertChar(key);
    command = ChangeCommand_InsertCharacter;
    return true;
}

void KVF_TextEditGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // Any key ends a press's selection of the whole text, whoever acts on the key.
    Util_ClearSpecialSelectAllMode();
    // The first pass goes no further than the line above; keys are acted on only in the second,
    // and only while the edit is enabled.
    if (!secondTry || !IsEnabled())
        return;
    // Created before anything changes and asked at the end, so that it can tell what the key did.
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    ChangeCommandType command = ChangeCommand_Other;
    bool handled;
    // Copying is tested before the modes part because it works in both; its command stays
    // ChangeCommand_Other.
    const bool copyKey = (message.Key == Key_Insert && message.Control && !message.Shift && !message.Alt) ||
                         (IsLetter(message.Key, 'C') && message.Control && !message.Alt);
    if (copyKey) {
        UtilImp_Copy();
        handled = true;
    } else if (GetReadOnlyMode()) {
        handled = Util_HandleReadOnlyKey(message);
        // These are the keys Util_HandleReadOnlyKey acts on. A key added there must be added here
        // too, or its scrolling is reported as ChangeCommand_Other.
        switch (message.Key) {
        case Key_PageUp:
        case Key_PageDown:
        case Key_Home:
        case Key_End:
        case Key_Left:
        case Key_Right:
        case Key_Up:
        case Key_Down:
            command = ChangeCommand_Scroll;
            break;
        default:
            break;
        }
    } else {
        handled = Util_HandleEditableKey(message, command);
    }
    if (handled)
        message.SetHandled();
    recorder.CheckForChanges(ChangeStimulus_Keyboard, command);
    // Reset only after the check, so that code run by CheckForChanges still sees the value the key
    // left behind.
    RestoringUndoStep = false;
}

// ---------------------------------------------------------------------------------------------
// Standard commands

void KVF_TextEditGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    if (!secondTry || !IsEnabled())
        return;
    // In read-only mode the tests for cut, paste and delete fail, and those messages leave through
    // the final else, not marked as handled. The same way out serves unknown commands, so command
    // has a value wherever it is read.
    const bool editable = !GetReadOnlyMode();
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    ChangeCommandType command;
    if (editable && dynamic_cast<KVF_CutCommandMessage *>(&message)) {
        UtilImp_Cut();
        command = ChangeCommand_Delete;
    } else if (editable && dynamic_cast<KVF_PasteCommandMessage *>(&message)) {
        UtilImp_Paste();
        command = ChangeCommand_Paste;
    } else if (editable && dynamic_cast<KVF_DeleteCommandMessage *>(&message)) {
        Imp_DeleteRight();
        command = ChangeCommand_Delete;
    } else if (dynamic_cast<KVF_CopyCommandMessage *>(&message)) {
        UtilImp_Copy();
        command = ChangeCommand_Other;
    } else if (dynamic_cast<KVF_SelectAllCommandMessage *>(&message)) {
        Imp_SelectAll();
        command = ChangeCommand_Select;
    } else {
        return;
    }
    message.SetHandled();
    recorder.CheckForChanges(ChangeStimulus_Command, command);
}

void KVF_TextEditGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    if (!secondTry || !IsEnabled())
        return;
    auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&message);
    if (!update)
        return;
    // Follows the cases of HandleCommand: what that would not act on in read-only mode is left
    // unanswered here, and not answered as disabled.
    const bool editable = !GetReadOnlyMode();
    bool enabled;
    if (editable && (dynamic_cast<KVF_CutCommandUpdateMessage *>(update) ||
                     dynamic_cast<KVF_DeleteCommandUpdateMessage *>(update)))
        enabled = IsAnyTextSelected();
    else if (editable && dynamic_cast<KVF_PasteCommandUpdateMessage *>(update))
        enabled = KVR_Clipboard::ContentsAvailableAsText();
    else if (dynamic_cast<KVF_CopyCommandUpdateMessage *>(update))
        enabled = IsAnyTextSelected() || !editable;
    else if (dynamic_cast<KVF_SelectAllCommandUpdateMessage *>(update))
        enabled = true;
    else
        return;
    update->Enabled = enabled;
    message.SetHandled();
}

// ---------------------------------------------------------------------------------------------
// Context menu

namespace {
// One menu entry sending a standard command whose update message has the same name.
template <class Command, class Update>
void AddStandardEntry(KVF_ContextSensitiveMenuMessage &menu, const char *label,
                      KVF_ContextSensitiveMenuMessage::MenuSectionType section) {
    // The entry and its two messages are created here and handed over; nothing in this function
    // keeps or deletes them.
    menu.AddElement(new KVF_StandardTextMenuElement(KV_String(label), new Command, new Update), section,
                    KVF_ContextSensitiveMenuMessage::SectionLocation_End);
}
} // namespace

void KVF_TextEditGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleGenericMessage(message, secondTry);
    // A single line has no line above or below it: in a grid, Up and Down move the focus cell
    // (and so end the editing) even while the line is being edited.
    using Query = KVF_GridGlyph_ContainingGridInteractionQueryMessage;
    // Done in the first pass, and only where the answer so far is to let the cell act, so a
    // different answer given by someone else is kept.
    if (!secondTry && LineMode == LineMode_SingleLine)
        if (auto *key = dynamic_cast<KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage *>(&message))
            if (key->Answer == Query::LetCellAct &&
                (key->GetKeyMessage().Key == Key_Up || key->GetKeyMessage().Key == Key_Down))
                key->Answer = Query::LetGridAct;
    // The base class has run already and may have handled the message. Only an edit on the focus
    // path adds entries, as the commands they send are meant for the focus.
    if (!secondTry || !IsEnabled() || message.IsHandled() || !IsOnFocusPath())
        return;
    auto *menu = dynamic_cast<KVF_ContextSensitiveMenuMessage *>(&message);
    if (!menu)
        return;
    using Menu = KVF_ContextSensitiveMenuMessage;
    // The conditions match those in HandleUpdate, so an entry that would show as disabled is left
    // out when the menu is built. The message is not marked as handled, which lets others add
    // entries of their own.
    const bool editable = !GetReadOnlyMode(), selection = IsAnyTextSelected();
    if (editable && selection)
        AddStandardEntry<KVF_CutCommandMessage, KVF_CutCommandUpdateMessage>(*menu, "Cut",
                                                                             Menu::MenuSection_Clipboard);
    if (!editable || selection)
        AddStandardEntry<KVF_CopyCommandMessage, KVF_CopyCommandUpdateMessage>(*menu, "Copy",
                                                                               Menu::MenuSection_Clipboard);
    if (editable && KVR_Clipboard::ContentsAvailableAsText())
        AddStandardEntry<KVF_PasteCommandMessage, KVF_PasteCommandUpdateMessage>(*menu, "Paste",
                                                                                 Menu::MenuSection_Clipboard);
    AddStandardEntry<KVF_SelectAllCommandMessage, KVF_SelectAllCommandUpdateMessage>(
        *menu, "Select All", Menu::MenuSection_Selection);
    if (editable && selection)
        AddStandardEntry<KVF_DeleteCommandMessage, KVF_DeleteCommandUpdateMessage>(
            *menu, "Delete", Menu::MenuSection_Deletion);
}

// ---------------------------------------------------------------------------------------------
// Editing keys seen by the containers on the focus path

namespace {
// Lists keys whose meaning an edit in use should keep from its containers. Tab, Enter and the
// arrows without Shift are not among them, so a container may still use those for moving the
// focus.
bool IsEditingKey(const KVF_KeyMessage &message) {
    if (message.Alt)
        return false;
    const char key = message.Key;
    if (message.Control && !message.Shift)
        for (char letter : {'A', 'C', 'X', 'V', 'Y'})
            if (IsLetter(key, letter))
                return true;
    if (message.Control && IsLetter(key, 'Z')) // undo, and with Shift redo
        return true;
    if (message.Control && key == Key_Insert)
        return true;
    // Home and End count with any mix of Shift and Ctrl, since the caret keys use them all; Alt
    // was ruled out above.
    if (key == Key_Home || key == Key_End)
        return true;
    return message.Shift && (key == Key_Left || key == Key_Right || key == Key_Up || key == Key_Down);
}
} // namespace

// Follows the focus from the given glyph downwards and keeps the last text edit found, so the
// innermost one decides. A null start, no edit on the way, or one that is disabled or read-only
// gives false.
bool KVF_FocusedEditableTextTakesKey(const KVF_Glyph *from, const KVF_KeyMessage &message) {
    if (!IsEditingKey(message))
        return false;
    const KVF_TextEditGlyph *edit = nullptr;
    for (const KVF_Glyph *g = from; g; g = g->GetFocusChild())
        if (auto *e = dynamic_cast<const KVF_TextEditGlyph *>(g))
            edit = e;
    return edit && edit->IsEnabled() && !edit->GetReadOnlyMode();
}
