// The text edit's unrecorded changes of the text: setting it, inserting over the selection,
// deleting, removing trailing blanks, the character limit and the clipboard.

#include "KVF_TextEditGlyph.h"

#include "KVR_Clipboard.h"
#include "KV_Assert.h"
#include "KV_StringSubroutines.h"

#include <algorithm>
#include <string>

namespace {
// Changes the text buffer and then brings caret, anchor, scroll position and scroll bars back into
// line with it. The caret is held as line and column but the anchor as a text index, so positions
// are converted once the buffer has its new contents. Typed and pasted text goes through one
// insertion routine, which also applies blank stripping and the character limit. Undo steps hold
// the entire text with both ends of the selection and are restored by setting the text anew.
const char *const SourceFile = "KVF_TextEditGlyphEditing.cpp";

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

KV_String StripTrailingWhiteSpaceOfEveryLine(const KV_String &text) {
    return KV_StringSubs::StripWhiteSpace(text, Strip_Trailing, KV_StringSubs::StripMode_Multiline);
}

} // namespace

// Strips each line but puts back the blanks and tabs that end the whole text, since more may be
// typed after them: "a  \nb  " becomes "a\nb  ".
KV_String Util_StripInternalTrailingWhitespace(KV_String text) {
    const char *p = text.GetCharPtr();
    int32_t runStart = text.GetLength();
    while (runStart > 0 && IsBlankOrTab(p[runStart - 1]))
        --runStart;
    const KV_String run(p + runStart, text.GetLength() - runStart);
    KV_String stripped = StripTrailingWhiteSpaceOfEveryLine(text);
    stripped.Append(run);
    return stripped;
}

void KVF_TextEditGlyph::Imp_SetText(const KV_String &text) {
    Buffer->SetText(GetStripTrailingBlanksMode() ? StripTrailingWhiteSpaceOfEveryLine(text) : text);
    if (IsInitialized()) {
        // Old positions may lie outside the new text, so all of them go back to the start before
        // the scroll bars are updated.
        TopLine = AnchorIndex = CaretLine = CaretColumn = DesiredCaretX = ScrollX = 0;
        Util_UpdateScrollBarStates();
    }
    PrivateImpUtil_InsureNumCharactersNotOverMaximum();
}

// Expects the buffer to be changed already. The top line is limited first because the text may
// have fewer lines now, and moving the anchor to the caret leaves nothing selected.
void KVF_TextEditGlyph::Imp_SettleAt(int32_t index) {
    const LineColumnIndexType position = Util_BufferPositionToLineColumn(index);
    CaretLine = position.Line;
    CaretColumn = position.Column;
    DesiredCaretX = Util_GetCaretX();
    TopLine = Util_ToTopLineRange(TopLine);
    Imp_ScrollToShowCaret();
    UtilImp_MoveAnchorToCaret();
    Util_UpdateScrollBarStates();
}

void KVF_TextEditGlyph::Imp_InsertText(KV_String text, bool keepSelected) {
    if (GetStripTrailingBlanksMode())
        text = Util_StripInternalTrailingWhitespace(text);
    const int32_t lineLength = Buffer->GetLineLength(CaretLine);
    const int32_t c = UtilImp_GetCaretLocationIndex();
    const int32_t a = AnchorIndex;
    int32_t s = std::min(c, a);
    if (IsAnyTextSelected()) {
        // The caret may lie before or after the anchor, so the selection is replaced from the
        // smaller index over the distance between them.
        Buffer->Replace(s, std::max(c, a) - s, text);
    } else if (CaretColumn > lineLength && !(text.GetLength() > 0 && text[0] == '\n')) {
        // A caret beyond the line's end is first reached with blanks: on a first line "ab" with
        // the caret at column 5, inserting "x" writes three blanks and "x", and s moves from 2 to
        // 5. Text starting with a newline is not padded, as the blanks would only trail.
        const int32_t blanks = CaretColumn - lineLength;
        KV_String filled(std::string(size_t(blanks), ' ').c_str());
        filled.Append(text);
        Buffer->Replace(s, 0, filled);
        s += blanks;
    } else {
        Buffer->Replace(s, 0, text);
    }
    TopLine = Util_ToTopLineRange(TopLine);
    const int32_t e = s + text.GetLength();
    // A kept selection retains its direction: a caret that was after the anchor goes to the end of
    // the new text, and the anchor stays at its start.
    if (!keepSelected || c > a) {
        const LineColumnIndexType end = Util_BufferPositionToLineColumn(e);
        CaretLine = end.Line;
        CaretColumn = end.Column;
        DesiredCaretX = Util_GetCaretX();
        if (!keepSelected)
            UtilImp_MoveAnchorToCaret();
    } else {
        // The caret stays at the start of the inserted text, which becomes the selection.
        const LineColumnIndexType start = Util_BufferPositionToLineColumn(s);
        CaretLine = start.Line;
        CaretColumn = start.Column;
        AnchorIndex = e;
    }
    Imp_ScrollToShowCaret();
    Util_UpdateScrollBarStates();
    if (GetStripTrailingBlanksMode() && !keepSelected)
        Imp_StripTrailingBlanks(CaretLine);
    PrivateImpUtil_InsureNumCharactersNotOverMaximum();
}

void KVF_TextEditGlyph::Imp_DeleteRight() {
    const int32_t start = Util_SelectionStart();
    if (IsAnyTextSelected())
        Buffer->Replace(start, Util_SelectionEnd() - start, KV_String());
    else if (start < Buffer->GetTextLength())
        Buffer->Replace(start, 1, KV_String());
    Imp_SettleAt(start);
    if (GetStripTrailingBlanksMode())
        Imp_StripTrailingBlanks(CaretLine);
}

void KVF_TextEditGlyph::Imp_StripTrailingBlanks(int32_t line) {
    KV_AssertText(GetStripTrailingBlanksMode(), "GetStripTrailingBlanksMode()", SourceFile);
    line = Util_ToCaretLineRange(line);
    const int32_t first = Buffer->GetFirstCharacterIndex(line);
    const char *p = Buffer->GetFirstCharacterPointer(line);
    int32_t end = Buffer->GetLineLength(line);
    int32_t keep = end;
    while (keep > 0 && p[keep - 1] == ' ')
        --keep;
    const int32_t removed = end - keep;
    if (removed == 0)
        return;
    const int32_t firstRemoved = first + keep;
    // The caret column is left as it is, possibly beyond the shortened line. After "a" and a typed
    // blank the buffer holds "a" with the caret at column 2, and the next insertion puts the blank
    // back.
    Buffer->Replace(firstRemoved, removed, KV_String());
    // An anchor among the removed blanks moves to where they began, and a later one shifts with
    // its text: with 2 blanks removed at 3, anchor 4 becomes 3 and anchor 10 becomes 8.
    if (AnchorIndex >= firstRemoved)
        AnchorIndex = std::max(firstRemoved, AnchorIndex - removed);
}

void KVF_TextEditGlyph::PrivateImpUtil_InsureNumCharactersNotOverMaximum() {
    if (Buffer->GetTextLength() <= MaxNumCharacters)
        return;
    UserConfigurationTokenType token;
    // Replacing the buffer's text could leave caret and scroll position out of range, so they are
    // saved before and loaded after it.
    if (IsInitialized())
        token = SaveUserConfigurationToken();
    KV_String kept = Buffer->GetText().Left(MaxNumCharacters);
    // The cut can expose blanks inside a line as trailing ones: "abc  def" limited to 5 is "abc
    // ", stripped to "abc".
    if (GetStripTrailingBlanksMode())
        kept = StripTrailingWhiteSpaceOfEveryLine(kept);
    Buffer->SetText(kept);
    if (IsInitialized())
        Imp_LoadUserConfiguration(token);
}

void KVF_TextEditGlyph::UtilImp_TruncateLine() {
    const int32_t from = UtilImp_GetCaretLocationIndex();
    const int32_t lineEnd = Buffer->GetFirstCharacterIndex(CaretLine) + Buffer->GetLineLength(CaretLine);
    // The newline is not part of the line length, so it stays and the next line is not joined on.
    Buffer->Replace(from, lineEnd - from, KV_String());
    Imp_SettleAt(from);
}

void KVF_TextEditGlyph::UtilImp_Clear() {
    Imp_SetText(KV_String());
}

void KVF_TextEditGlyph::UtilImp_Cut() {
    if (!IsAnyTextSelected())
        return;
    const KV_String selected = GetSelectionText();
    // The clipboard is filled first, because the deletion ends the selection.
    KVR_Clipboard::SetContents(selected);
    Imp_DeleteRight();
}

void KVF_TextEditGlyph::UtilImp_Copy() const {
    KV_String text;
    if (IsAnyTextSelected())
        text = GetSelectionText();
    else if (GetReadOnlyMode())
        text = GetText();
    else
        return;
    KVR_Clipboard::SetContents(text);
}

void KVF_TextEditGlyph::UtilImp_Paste() {
    if (!KVR_Clipboard::ContentsAvailableAsText())
        return;
    KV_String text = Cust_PreprocessPastedText(KVR_Clipboard::GetContentsAsText());
    if (GetStripTrailingBlanksMode())
        text = Util_StripInternalTrailingWhitespace(text);
    Imp_InsertText(text, false);
    if (GetStripTrailingBlanksMode())
        Imp_StripTrailingBlanks(CaretLine);
}

// ---------------------------------------------------------------------------------------------
// Undo

KVF_TextEditGlyph::UndoStepType KVF_TextEditGlyph::Util_GetUndoStep() const {
    return {Buffer->GetText(), AnchorIndex, UtilImp_GetCaretLocationIndex()};
}

void KVF_TextEditGlyph::Util_NoteTextChangeForUndo(const UndoStepType &before, ChangeStimulusType stimulus,
                                                   ChangeCommandType command) {
    // The undo's or redo's own change is no new step.
    if (RestoringUndoStep)
        return;
    if (stimulus == ChangeStimulus_Program || stimulus == ChangeStimulus_Initialization) {
        // Each step restores the whole text, so undoing past a change made by the program would
        // wipe out that change.
        UndoSteps.clear();
        RedoSteps.clear();
        LastUndoableCommand = ChangeCommand_None;
        return;
    }
    RedoSteps.clear();
    // Characters typed one after another are undone together.
    const bool typingOn = command == ChangeCommand_InsertCharacter &&
                          LastUndoableCommand == ChangeCommand_InsertCharacter && !UndoSteps.empty();
    // While typing goes on, the step from before the first character stays on top, so typing "abc"
    // adds one step and not three.
    if (!typingOn) {
        if (UndoSteps.size() == MaxUndoSteps)
            UndoSteps.erase(UndoSteps.begin());
        UndoSteps.push_back(before);
    }
    LastUndoableCommand = command;
}

bool KVF_TextEditGlyph::Imp_UndoOrRedo(bool redo) {
    std::vector<UndoStepType> &from = redo ? RedoSteps : UndoSteps;
    std::vector<UndoStepType> &to = redo ? UndoSteps : RedoSteps;
    if (from.empty())
        return false;
    const UndoStepType step = from.back();
    from.pop_back();
    // The current state must be saved for the opposite direction before the text is replaced
    // below.
    to.push_back(Util_GetUndoStep());
    RestoringUndoStep = true;
    Imp_SetText(step.Text);
    const int32_t length = Buffer->GetTextLength();
    // Setting the text put caret and anchor at 0. The anchor is restored first and the caret then
    // moved in extending mode, which keeps the selection; both are clamped because stripping or
    // the limit may have shortened the text.
    AnchorIndex = std::clamp(step.AnchorIndex, 0, length);
    Imp_MoveCaret(Util_BufferPositionToLineColumn(std::clamp(step.CaretIndex, 0, length)),
                  SelectionMode_Extend);
    // The next typed character thus starts a step of its own instead of joining the typing before
    // the undo.
    LastUndoableCommand = ChangeCommand_None;
    return true;
}
