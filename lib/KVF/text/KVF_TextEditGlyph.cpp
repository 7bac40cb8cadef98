/*
 * Manages a text edit's caret, selection, view position, saved state and size requests, over a
 * KVF_TextEditBuffer that holds the characters. A typical public change makes a
 * KVF_TextEditGlyphUserChangeRecorder, calls an Imp_ or UtilImp_ method to change the fields, and
 * then calls CheckForChanges, which compares old and new state, notes undo and passes the
 * differences to Util_RespondToChange. That method refreshes the visible state, notifies listeners
 * and may ask for a new size. The selection is the span between the caret, kept as line and
 * column, and AnchorIndex, kept as a character index.
 */
#include "KVF_TextEditGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_Metrics.h"
#include "KVPORT_OperatingSystem.h"
#include "KVR_Clipboard.h"
#include "KVR_DeviceContext.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_StringSubroutines.h"

#include <w32si_refusedtext.h>

#include <algorithm>
#include <string>

namespace {
const char *const SourceFile = "KVF_TextEditGlyph.cpp";

// The registry keys of the user configuration, in the order they are written.
const char *const Key_TopLine = "UserConfiguration_TopLine";
const char *const Key_CaretLine = "UserConfiguration_CaretLine";
const char *const Key_CaretColumn = "UserConfiguration_CaretColumn";
const char *const Key_AnchorLine = "UserConfiguration_AnchorLine";
const char *const Key_AnchorColumn = "UserConfiguration_AnchorColumn";
const char *const Key_ScrollX = "UserConfiguration_ScrollX";
const char *const Key_Options = "UserConfiguration_Options";

// Sizes of the layout: margins and caret width, the scroll bar's width.
KVF_Point MarginMetric() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2);
}
KVF_Point ScrollBarWidthMetric() {
    return KVF_GetSizeMetric(KVF_SizeMetricType(10));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Notification and recorder

KVF_TextEditorTextChangeNotificationMessage::KVF_TextEditorTextChangeNotificationMessage(
    KVF_TextEditGlyph *edit)
    : KVF_ControlChangeNotificationMessage(edit) {}

KVF_TextEditorTextChangeNotificationMessage::~KVF_TextEditorTextChangeNotificationMessage() = default;

KVF_TextEditGlyph *KVF_TextEditorTextChangeNotificationMessage::GetTextEditor() const {
    return static_cast<KVF_TextEditGlyph *>(GetControl());
}

// Takes a snapshot of the edit's state, so it must be made before the operation changes anything.
// Making one does nothing for undo or redraw by itself; the operation has to end with
// CheckForChanges.
KVF_TextEditGlyphUserChangeRecorder::KVF_TextEditGlyphUserChangeRecorder(KVF_TextEditGlyph *edit)
    : Edit(edit), TopLine(edit->TopLine), AnchorIndex(edit->AnchorIndex), CaretLine(edit->CaretLine),
      CaretColumn(edit->CaretColumn), ScrollX(edit->ScrollX), Options(edit->Options),
      Before(edit->Util_GetUndoStep()) {
    // Clearing the flag makes it speak for this operation alone. A recorder made in the middle of
    // another one's operation would therefore hide the text changes made up to then.
    Edit->Buffer->Modified = false;
    Edit->Util_NoteAtomicActionStart();
}

// Builds a mask of what differs from the snapshot. An operation that ends where it began gives a
// mask of 0 and causes no response at all.
void KVF_TextEditGlyphUserChangeRecorder::CheckForChanges(KVF_TextEditGlyph::ChangeStimulusType stimulus,
                                                          KVF_TextEditGlyph::ChangeCommandType command) {
    uint32_t mask = 0;
    if (Edit->Buffer->Modified)
        mask |= KVF_TextEditGlyph::ChangeFlag_Text;
    if (Edit->CaretLine != CaretLine || Edit->CaretColumn != CaretColumn)
        mask |= KVF_TextEditGlyph::ChangeFlag_Caret;
    if (Edit->TopLine != TopLine || Edit->ScrollX != ScrollX)
        mask |= KVF_TextEditGlyph::ChangeFlag_View;
    if (Edit->AnchorIndex != AnchorIndex)
        mask |= KVF_TextEditGlyph::ChangeFlag_Anchor;
    // The exclusive or leaves the bits that changed, and of those only overtype is reported.
    if ((Edit->Options ^ Options) & KVF_TextEditGlyph::Option_Overtype)
        mask |= KVF_TextEditGlyph::ChangeFlag_OvertypeMode;
    // A text change is noted together with the undo step taken before it. A caret or anchor move
    // is noted only when the text stayed the same, and scrolling alone is not noted for undo.
    if (mask & KVF_TextEditGlyph::ChangeFlag_Text)
        Edit->Util_NoteTextChangeForUndo(Before, stimulus, command);
    else if (mask & (KVF_TextEditGlyph::ChangeFlag_Caret | KVF_TextEditGlyph::ChangeFlag_Anchor))
        Edit->Util_NoteCaretMoveForUndo();
    if (mask != 0)
        Edit->Util_RespondToChange(mask, stimulus, command);
}

// ---------------------------------------------------------------------------------------------
// Construction

KVF_TextEditGlyph::KVF_TextEditGlyph(LineModeType lineMode)
    : Buffer(new KVF_TextEditBuffer), LineMode(lineMode) {
    KV_AssertText(lineMode == LineMode_SingleLine || lineMode == LineMode_MultiLine ||
                      lineMode == LineMode_AutoResizingMultiLine,
                  "false", SourceFile);
    // The scroll bar must remain the first child, because Util_GetVerticalScrollBar finds it by
    // that position.
    AddChild(new KVF_VerticalScrollBarGlyph(1, 1, 1, 0, true));
}

KVF_VerticalScrollBarGlyph *KVF_TextEditGlyph::Util_GetVerticalScrollBar() const {
    auto *bar = dynamic_cast<KVF_VerticalScrollBarGlyph *>(GetFirstChild());
    KV_AssertText(bar, "dynamic_cast <KVF_VerticalScrollBarGlyph*> (Child)", SourceFile);
    return bar;
}

// The line count is recorded before the response, so that an auto-resizing edit does not see its
// initial text as a change of height. The initialization stimulus also keeps this first response
// from notifying listeners.
void KVF_TextEditGlyph::InitializeSelf() {
    KVF_ControlGlyph::InitializeSelf();
    if (LineMode == LineMode_AutoResizingMultiLine)
        AutoResizeNumLines = Buffer->GetNumLines();
    Util_RespondToChange(ChangeFlag_All, ChangeStimulus_Initialization, ChangeCommand_None);
}

// Flips the bit only when its present state differs from the wanted one, so setting an option
// twice does no harm.
void KVF_TextEditGlyph::SetOption(uint32_t bit, bool on) {
    if (HasOption(bit) != on)
        Options ^= bit;
}

void KVF_TextEditGlyph::SetOvertypeMode(bool overtype) {
    if (GetOvertypeMode() == overtype)
        return;
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    Options ^= Option_Overtype;
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_Other);
}

// Also makes the edit wide enough for that many of the font's widest characters, replacing any
// size set before.
void KVF_TextEditGlyph::SetMaxNumCharacters(int32_t maxNumCharacters) {
    KV_AssertText(maxNumCharacters > 0, "aMaxNumCharacters > 0", SourceFile);
    MaxNumCharacters = maxNumCharacters;
    SetWidthInCharacters(maxNumCharacters);
}

void KVF_TextEditGlyph::SetWidthInCharacters(int32_t numCharacters) {
    SetFixedSize(numCharacters, 1, HorizontallyFixed, VerticallyFixed);
    // Has to follow SetFixedSize, which writes a new rigid request over DesiredSize.
    DesiredSize.MakeHorizontallyCompressable();
}

// ---------------------------------------------------------------------------------------------
// Responding to changes

void KVF_TextEditGlyph::Util_RespondToChange(uint32_t mask, ChangeStimulusType stimulus, ChangeCommandType) {
    // The background selected state can last only as long as the whole text is selected.
    if (!IsAllTextSelected())
        Util_LeaveBackgroundSelectedState();
    QueueVisualStateUpdate();
    if (HorizontalScrollBar && (mask & (ChangeFlag_Text | ChangeFlag_View)))
        Util_UpdateScrollBarStates();
    if (!(mask & ChangeFlag_Text))
        return;
    // Changes by keyboard, mouse or command are announced, while those made by the program are
    // not. A listener can therefore set the text in answer to a notification without setting off
    // another one.
    if (stimulus == ChangeStimulus_Keyboard || stimulus == ChangeStimulus_Mouse ||
        stimulus == ChangeStimulus_Command)
        Util_DispatchChangeNotification();
    // An edit of the text makes the caret's present x the one to aim for from now on.
    DesiredCaretX = Util_GetCaretX();
    // A new layout is asked for only when the number of lines has changed; typing within a line
    // leaves the height alone.
    if (LineMode == LineMode_AutoResizingMultiLine && Buffer->GetNumLines() != AutoResizeNumLines) {
        AutoResizeNumLines = Buffer->GetNumLines();
        Resize();
    }
}

void KVF_TextEditGlyph::Util_DispatchChangeNotification() {
    KVF_TextEditorTextChangeNotificationMessage message(this);
    Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// Text and selection

void KVF_TextEditGlyph::SetValue(const KV_String &text) {
    // Before initialization the text is stored without a recorder, so it leaves no undo step and
    // no response. InitializeSelf later responds to the whole state at once.
    if (!IsInitialized()) {
        Imp_SetText(text);
        return;
    }
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    Imp_SetText(text);
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_SetText);
}

void KVF_TextEditGlyph::Clear() {
    SetText(KV_String());
}

// Hands out a pointer into the buffer's own text, not a copy, so it must not be kept across a
// change of the text.
void KVF_TextEditGlyph::Util_GetBuffer(const char *&text, int32_t &length) const {
    text = Buffer->GetText().GetCharPtr();
    length = Buffer->GetTextLength();
}

// The caret may lie on either side of the anchor. With the anchor at 7 and the caret at 3 the
// selection runs from 3 up to, but not including, 7.
int32_t KVF_TextEditGlyph::Util_SelectionStart() const {
    return std::min(UtilImp_GetCaretLocationIndex(), AnchorIndex);
}

int32_t KVF_TextEditGlyph::Util_SelectionEnd() const {
    return std::max(UtilImp_GetCaretLocationIndex(), AnchorIndex);
}

KV_String KVF_TextEditGlyph::GetSelectionText() const {
    const int32_t start = Util_SelectionStart();
    return KV_String(Buffer->GetText().GetCharPtr() + start, Util_SelectionEnd() - start);
}

bool KVF_TextEditGlyph::IsAnyTextSelected() const {
    return AnchorIndex != UtilImp_GetCaretLocationIndex();
}

// In an empty text start, end and length are all 0, so this is true there although
// IsAnyTextSelected is false.
bool KVF_TextEditGlyph::IsAllTextSelected() const {
    return Util_SelectionStart() == 0 && Util_SelectionEnd() == Buffer->GetTextLength();
}

void KVF_TextEditGlyph::SetSelectionText(const KV_String &text, bool keepSelected) {
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    Imp_InsertText(text, keepSelected);
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_Select);
}

// The first move puts caret and anchor at the start, and the second takes the caret on alone, so
// the caret ends up at the end of the selection. Both ends are clamped: in a text of 10
// characters, start 8 and length 5 select from 8 to 10.
void KVF_TextEditGlyph::SetSelection(int32_t start, int32_t length) {
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    UtilImp_MoveCaret(Util_ToCaretIndexRange(start), SelectionMode_Collapse);
    UtilImp_MoveCaret(Util_ToCaretIndexRange(start + length), SelectionMode_Extend);
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_Select);
}

// The anchor goes to the end and the caret to the start, so that scrolling to the caret shows the
// beginning of the text and not its end.
void KVF_TextEditGlyph::Imp_SelectAll() {
    AnchorIndex = Buffer->GetTextLength();
    CaretLine = 0;
    CaretColumn = 0;
    DesiredCaretX = Util_GetCaretX();
    Imp_ScrollToShowCaret();
    Util_UpdateScrollBarStates();
}

void KVF_TextEditGlyph::SelectAll() {
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    Imp_SelectAll();
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_Select);
}

// The anchor moves and the caret stays, so dropping the selection does not move the view.
void KVF_TextEditGlyph::SelectNone() {
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    UtilImp_MoveAnchorToCaret();
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_Select);
}

void KVF_TextEditGlyph::MoveCaretToEndOfLine() {
    UtilImp_MoveCaretToEndOfLine(SelectionMode_Collapse);
}

void KVF_TextEditGlyph::ScrollToShowCaret() {
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    Imp_ScrollToShowCaret();
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_Scroll);
}

void KVF_TextEditGlyph::ScrollToShowSection(int32_t start, int32_t length, int32_t marginLines) {
    const int32_t firstLine = Util_BufferPositionToLineColumn(start).Line - marginLines;
    Imp_MoveCaret({Util_ToCaretLineRange(firstLine), 0}, SelectionMode_Collapse);
    const int32_t lastLine = Util_BufferPositionToLineColumn(start + length - 1).Line + marginLines;
    Imp_MoveCaret({Util_ToCaretLineRange(lastLine), 0}, SelectionMode_Collapse);
}

void KVF_TextEditGlyph::Cut() {
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    UtilImp_Cut();
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_Delete);
}

// Needs no recorder, since copying leaves text, caret and view as they are.
void KVF_TextEditGlyph::Copy() const {
    UtilImp_Copy();
}

void KVF_TextEditGlyph::Paste() {
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    UtilImp_Paste();
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_Paste);
}

// ---------------------------------------------------------------------------------------------
// Position limits and conversions

int32_t KVF_TextEditGlyph::Util_ToTopLineRange(int32_t topLine) const {
    // The last permitted top line puts the end of the text at the bottom of the view: 100 lines
    // with 20 visible allow 0 to 80. A text that fits completely stays at 0.
    return std::clamp(topLine, 0, std::max(0, Buffer->GetNumLines() - NumVisibleLines));
}

int32_t KVF_TextEditGlyph::Util_ToCaretLineRange(int32_t line) const {
    return std::clamp(line, 0, Buffer->GetNumLines() - 1);
}

// The upper limit comes from the line the caret is on now, so CaretLine has to be set before a
// column is checked. Where the caret may move beyond the end of a line, only negative columns are
// corrected.
int32_t KVF_TextEditGlyph::Util_ToCaretColumnRange(int32_t column) const {
    column = std::max(column, 0);
    if (GetAllowCursorMoveBeyondEndOfLine())
        return column;
    return std::min(column, Buffer->GetLineLength(Util_ToCaretLineRange(CaretLine)));
}

int32_t KVF_TextEditGlyph::Util_ToCaretIndexRange(int32_t index) const {
    return std::clamp(index, 0, Buffer->GetTextLength());
}

int32_t KVF_TextEditGlyph::Util_ToAnchorPosRange(int32_t index) const {
    return Util_ToCaretIndexRange(index);
}

int32_t KVF_TextEditGlyph::Util_ToScrollXRange(int32_t x) const {
    // The upper limit depends on the coordinate range of the operating system that the program
    // runs on.
    return std::clamp(x, 0, KVPORT_OperatingSystemUses16BitCoordinates() ? MaxScrollX16Bit : MaxScrollX);
}

// Brings both parts into the text, so a caret standing beyond the end of its line counts as being
// at that end. Column 12 on a line of 5 characters gives the line's start plus 5.
int32_t KVF_TextEditGlyph::Util_LineColumnToBufferPosition(int32_t line, int32_t column) const {
    line = Util_ToCaretLineRange(line);
    column = std::clamp(column, 0, Buffer->GetLineLength(line));
    return Buffer->GetCharacterIndex({line, column});
}

KVF_TextEditGlyph::LineColumnIndexType
KVF_TextEditGlyph::Util_BufferPositionToLineColumn(int32_t index) const {
    return Buffer->GetLineColumnIndex(Util_ToCaretIndexRange(index));
}

int32_t KVF_TextEditGlyph::UtilImp_GetCaretLocationIndex() const {
    return Util_LineColumnToBufferPosition(CaretLine, CaretColumn);
}

KVF_TextEditGlyph::LineColumnIndexType KVF_TextEditGlyph::UtilImp_GetAnchorLocation() const {
    return Util_BufferPositionToLineColumn(AnchorIndex);
}

void KVF_TextEditGlyph::UtilImp_SetAnchorLocation(int32_t line, int32_t column) {
    AnchorIndex = Util_ToAnchorPosRange(Util_LineColumnToBufferPosition(line, column));
}

void KVF_TextEditGlyph::UtilImp_MoveAnchorToCaret() {
    AnchorIndex = UtilImp_GetCaretLocationIndex();
}

// Takes the position as it is, so callers must pass one that is already within range. Collapsing
// brings the anchor along and leaves nothing selected; extending leaves the anchor where it was,
// so the selection grows or shrinks.
void KVF_TextEditGlyph::Imp_MoveCaret(const LineColumnIndexType &position, SelectionModeType mode) {
    CaretLine = position.Line;
    CaretColumn = position.Column;
    DesiredCaretX = Util_GetCaretX();
    Imp_ScrollToShowCaret();
    if (mode == SelectionMode_Collapse)
        UtilImp_MoveAnchorToCaret();
    Util_UpdateScrollBarStates();
}

void KVF_TextEditGlyph::UtilImp_MoveCaret(int32_t line, int32_t column, SelectionModeType mode) {
    // The line is clamped first, because the limit for the column is the length of the line the
    // caret is going to.
    line = Util_ToCaretLineRange(line);
    column = std::max(column, 0);
    if (!GetAllowCursorMoveBeyondEndOfLine())
        column = std::min(column, Buffer->GetLineLength(line));
    Imp_MoveCaret({line, column}, mode);
}

void KVF_TextEditGlyph::UtilImp_MoveCaret(const LineColumnIndexType &position, SelectionModeType mode) {
    UtilImp_MoveCaret(position.Line, position.Column, mode);
}

// The conversion clamps the index to the text, so an index past the end lands at the end of the
// last line.
void KVF_TextEditGlyph::UtilImp_MoveCaret(int32_t characterIndex, SelectionModeType mode) {
    Imp_MoveCaret(Util_BufferPositionToLineColumn(characterIndex), mode);
}

void KVF_TextEditGlyph::UtilImp_MoveCaretToEndOfLine(SelectionModeType mode) {
    Imp_MoveCaret({CaretLine, Buffer->GetLineLength(CaretLine)}, mode);
}

// ---------------------------------------------------------------------------------------------
// User configuration

KVF_TextEditGlyph::UserConfigurationTokenType KVF_TextEditGlyph::SaveUserConfigurationToken() const {
    // The anchor is saved as a line and column, the same form as the caret, although the edit
    // itself keeps it as an index.
    const LineColumnIndexType anchor = UtilImp_GetAnchorLocation();
    return {TopLine, CaretLine, CaretColumn, anchor.Line, anchor.Column, ScrollX, Options};
}

void KVF_TextEditGlyph::LoadUserConfigurationToken(const UserConfigurationTokenType &token) {
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    Imp_LoadUserConfiguration(token);
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_LoadUserConfiguration);
}

// The token may come from a different text, so each position is clamped to the present one.
// CaretLine must be restored before CaretColumn, whose limit depends on it. Scrolling to the caret
// comes last and may override the restored view if the caret would otherwise be out of sight.
void KVF_TextEditGlyph::Imp_LoadUserConfiguration(const UserConfigurationTokenType &token) {
    // Only the overtype bit is taken over; the other options stay as the program set them.
    SetOption(Option_Overtype, (token.Options & Option_Overtype) != 0);
    TopLine = Util_ToTopLineRange(token.TopLine);
    CaretLine = Util_ToCaretLineRange(token.CaretLine);
    CaretColumn = Util_ToCaretColumnRange(token.CaretColumn);
    ScrollX = Util_ToScrollXRange(token.ScrollX);
    AnchorIndex =
        Util_ToAnchorPosRange(Util_LineColumnToBufferPosition(token.AnchorLine, token.AnchorColumn));
    DesiredCaretX = Util_GetCaretX();
    Imp_ScrollToShowCaret();
    Util_UpdateScrollBarStates();
}

void KVF_TextEditGlyph::SaveUserConfiguration(KV_RegistryFolder *folder) const {
    const UserConfigurationTokenType token = SaveUserConfigurationToken();
    KV_SetInt32(folder, Key_TopLine, token.TopLine);
    KV_SetInt32(folder, Key_CaretLine, token.CaretLine);
    KV_SetInt32(folder, Key_CaretColumn, token.CaretColumn);
    KV_SetInt32(folder, Key_AnchorLine, token.AnchorLine);
    KV_SetInt32(folder, Key_AnchorColumn, token.AnchorColumn);
    KV_SetInt32(folder, Key_ScrollX, token.ScrollX);
    KV_SetUInt32(folder, Key_Options, token.Options);
}

// The values go through the token, so numbers from the registry get the same clamping as a token
// saved in memory, and the change is recorded as one made by the program.
void KVF_TextEditGlyph::LoadUserConfiguration(KV_RegistryFolder *folder) {
    UserConfigurationTokenType token;
    token.TopLine = KV_GetInt32(folder, Key_TopLine, 0);
    token.CaretLine = KV_GetInt32(folder, Key_CaretLine, 0);
    token.CaretColumn = KV_GetInt32(folder, Key_CaretColumn, 0);
    token.AnchorLine = KV_GetInt32(folder, Key_AnchorLine, 0);
    token.AnchorColumn = KV_GetInt32(folder, Key_AnchorColumn, 0);
    token.ScrollX = KV_GetInt32(folder, Key_ScrollX, 0);
    token.Options = KV_GetUInt32(folder, Key_Options, 0);
    LoadUserConfigurationToken(token);
}

// ---------------------------------------------------------------------------------------------
// Customisation points

KVF_Coordinate KVF_TextEditGlyph::Cust_GetLeftMargin() const {
    return MarginMetric().x;
}
KVF_Coordinate KVF_TextEditGlyph::Cust_GetRightMargin() const {
    return MarginMetric().x;
}
KVF_Coordinate KVF_TextEditGlyph::Cust_GetTopMargin() const {
    return MarginMetric().y;
}
KVF_Coordinate KVF_TextEditGlyph::Cust_GetBottomMargin() const {
    return MarginMetric().y;
}

// Read from the font of format 0, which the line spacing and the size calculations also use.
KVF_Coordinate KVF_TextEditGlyph::Cust_GetExternalLeading() const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return Cust_GetFont(0).GetExternalLeading(dc.GetDC());
}

KVF_ScrollBarVisibilityType KVF_TextEditGlyph::Cust_GetVerticalScrollBarVisibility() const {
    return ScrollBarVisibility_AsNeeded;
}

// The plain edit has one format, so the character index is ignored and code 0 is the answer for
// the whole text.
uint32_t KVF_TextEditGlyph::Cust_GetFormatCode(int32_t) const {
    return 0;
}

KVR_Color KVF_TextEditGlyph::Cust_GetTextColor(uint32_t) const {
    return KVF_GetColorMetric(KVF_ColorMetric_ControlText);
}

KVR_Color KVF_TextEditGlyph::Cust_GetBackgroundColor(uint32_t) const {
    return KVF_GetColorMetric(KVF_ColorMetric_ControlBackground);
}

const KVR_ConcreteFont &KVF_TextEditGlyph::Cust_GetFont(uint32_t) const {
    return KVF_GetFontMetric(KVF_FontMetric_Control);
}

KVR_Color KVF_TextEditGlyph::Cust_GetSelectedTextColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_SelectionText);
}

KVR_Color KVF_TextEditGlyph::Cust_GetSelectedBackgroundColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_SelectionBackground);
}

// With the maximum below, this bounds the height an auto-resizing edit asks for: a text of 1 line
// gets 2, one of 5 gets 5 and one of 25 gets 10.
int32_t KVF_TextEditGlyph::Cust_AutoResizeMinNumLines() const {
    return 2;
}
int32_t KVF_TextEditGlyph::Cust_AutoResizeMaxNumLines() const {
    return 10;
}

int32_t KVF_TextEditGlyph::Cust_GetTabWidth(int32_t, const int32_t *widthTable) const {
    return widthTable[static_cast<unsigned char>('\t')];
}

// A one-line field takes the first line of what is pasted, without the control characters no key
// types there (a tab only where tabs are allowed): such a text is often a name that goes on, one to
// a line, into a file. The lines left out are said in the program's notice of text not taken, so a
// paste is never cut without a word; a line end after the one line leaves nothing out.
KV_String KVF_TextEditGlyph::Cust_PreprocessPastedText(const KV_String &text) const {
    if (LineMode != LineMode_SingleLine)
        return text;
    const KV_String line = KV_StringSubs::GetFirstLine(text);
    // The lines up to the last that holds more than its line end.
    int32_t lines = 0, counted = 0;
    // Counts line feeds as they pass, but raises the total only at a character that is not part of
    // a line end. "a\r\nb\n\n" gives 2, because the empty lines after b hold nothing, and "a\n"
    // gives 1 and so no notice.
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\n')
            ++counted;
        else if (text[i] != '\r')
            lines = counted + 1;
    }
    if (lines > 1) {
        const std::string message = "The pasted text holds " + std::to_string(lines) +
                                    " lines; this field holds one line, and took the first only.";
        W32SI_NoteRefusedText(message.c_str(), 0);
    }
    KV_String kept;
    for (int32_t i = 0; i < line.GetLength(); ++i) {
        // Taken as unsigned, bytes above 127 pass the test below. As negative signed values they
        // would fail it, and accented letters would vanish from the paste.
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c >= 32 && c != 127) || (c == '\t' && GetAllowTabs()))
            kept.Append(line[i], 1);
    }
    return kept;
}

// ---------------------------------------------------------------------------------------------
// Sizing

KVF_Coordinate KVF_TextEditGlyph::Util_GetVerticalLineSpacing() const {
    // The distance from the top of one line to the top of the next: the font's height plus the
    // leading between lines.
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return Cust_GetFont(0).GetHeight(dc.GetDC()) + Cust_GetExternalLeading();
}

KVF_Coordinate KVF_TextEditGlyph::Util_GetMaximumCharWidth() const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return Cust_GetFont(0).GetMaximumCharWidth(dc.GetDC());
}

// Adds the margins of both sides to a border counted twice, once for each side, so x and y are
// totals over opposite edges.
KVF_Point KVF_TextEditGlyph::Util_ComputeTotalBorderThickness() const {
    const KVF_Point border = KVF_Canvas::GetBorderThickness(GetBorder());
    return KVF_Point(Cust_GetLeftMargin() + Cust_GetRightMargin() + 2 * border.x,
                     Cust_GetTopMargin() + Cust_GetBottomMargin() + 2 * border.y);
}

// Reserves the widest character's width for each character, so any text of that length fits; a
// count of 0 still gets room for one. With a widest character of 12, borders of 8 and a margin
// metric of 2, 10 characters need 10 * 12 + 8 + 2 = 130.
KVF_Coordinate KVF_TextEditGlyph::ComputeWidthToHoldNChars(int32_t numChars) const {
    KV_AssertText(0 <= numChars, "0 <= NumChars", SourceFile);
    return std::max(numChars, 1) * Util_GetMaximumCharWidth() + Util_ComputeTotalBorderThickness().x +
           MarginMetric().x;
}

// Leading lies between lines, so the part after the last line is taken off again. With a spacing
// of 15, a leading of 2 and borders of 6, 3 lines need 3 * 15 - 2 + 6 = 49.
KVF_Coordinate KVF_TextEditGlyph::ComputeHeightToHoldNLines(int32_t numLines) const {
    KV_AssertText(0 < numLines, "0 < NumLines", SourceFile);
    return numLines * Util_GetVerticalLineSpacing() - Cust_GetExternalLeading() +
           Util_ComputeTotalBorderThickness().y;
}

KVF_Point KVF_TextEditGlyph::ComputeTextSize(const KV_String &text) const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return Cust_GetFont(0).GetSize(text, dc.GetDC());
}

// Measures each line of the present text, which takes longer the more lines there are. The width
// starts at one widest character, so an empty text does not shrink the edit to its borders. Bit 0
// of flags adds the width of a scroll bar.
KVF_Point KVF_TextEditGlyph::ComputeSizeToHoldText(uint32_t flags) const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    KVF_Coordinate widest = Util_GetMaximumCharWidth();
    for (int32_t line = 0; line < Buffer->GetNumLines(); ++line)
        widest = std::max(widest, Cust_GetFont(0).GetSize(Buffer->GetLine(line), dc.GetDC()).x);
    const KVF_Point borders = Util_ComputeTotalBorderThickness();
    KVF_Coordinate width = borders.x + widest;
    if (flags & 1)
        width += ScrollBarWidthMetric().x;
    const KVF_Coordinate height = Util_GetVerticalLineSpacing() * std::max(Buffer->GetNumLines(), 1) -
                                  Cust_GetExternalLeading() + borders.y;
    return KVF_Point(width, height);
}

namespace {
// A compressible request keeps its width as its natural one and narrows to the compressed width.
void ApplyStretch(KVF_Glyph::GlyphSizeRequest &request,
                  KVF_TextEditGlyph::HorizontallyStretchableType horizontal,
                  KVF_TextEditGlyph::VerticallyStretchableType vertical, KVF_Coordinate compressedWidth) {
    if (horizontal == KVF_TextEditGlyph::HorizontallyStretchable ||
        horizontal == KVF_TextEditGlyph::HorizontallyStretchableAndCompressible)
        request.MakeHorizontallyStretchable();
    // The smaller value is kept, so an edit already narrower than the compressed width is not
    // given a larger minimum.
    if (horizontal == KVF_TextEditGlyph::HorizontallyCompressible ||
        horizontal == KVF_TextEditGlyph::HorizontallyStretchableAndCompressible)
        request.Minimum.x = std::min(request.Minimum.x, compressedWidth);
    if (vertical == KVF_TextEditGlyph::VerticallyStretchable)
        request.MakeVerticallyStretchable();
}
} // namespace

// Auto-sizing is switched off first, so that UpdateMyDesiredSize keeps this request and does not
// compute its own. The size is worked out once from the present font, margins and border; after a
// change to any of them it must be set again.
void KVF_TextEditGlyph::SetFixedSize(int32_t numChars, int32_t numLines,
                                     HorizontallyStretchableType horizontal,
                                     VerticallyStretchableType vertical) {
    SetAutoSize(false);
    SetDesiredRigidSize(
        KV_Point<int32_t>(ComputeWidthToHoldNChars(numChars), ComputeHeightToHoldNLines(numLines)));
    ApplyStretch(DesiredSize, horizontal, vertical, ComputeWidthToHoldNChars(CompressedWidthInCharacters));
}

// Measures the given text itself instead of allowing the widest character for each position, so
// the edit is just wide enough for that text plus one extra margin width.
void KVF_TextEditGlyph::SetFixedSize(const KV_String &textInLongestLine, int32_t numLines,
                                     HorizontallyStretchableType horizontal,
                                     VerticallyStretchableType vertical) {
    SetAutoSize(false);
    const KVF_Coordinate width =
        Util_ComputeTotalBorderThickness().x + MarginMetric().x + ComputeTextSize(textInLongestLine).x;
    SetDesiredRigidSize(KV_Point<int32_t>(width, ComputeHeightToHoldNLines(numLines)));
    ApplyStretch(DesiredSize, horizontal, vertical, ComputeWidthToHoldNChars(CompressedWidthInCharacters));
}

// The size follows the text held now and does not adapt when the text changes later. It leaves no
// room for a vertical scroll bar.
void KVF_TextEditGlyph::SetFixedSizeToFitContents(HorizontallyStretchableType horizontal,
                                                  VerticallyStretchableType vertical) {
    SetAutoSize(false);
    SetDesiredRigidSize(ComputeSizeToHoldText(0));
    ApplyStretch(DesiredSize, horizontal, vertical, ComputeWidthToHoldNChars(CompressedWidthInCharacters));
}

// An auto-sized edit asks for unlimited width and can shrink to one widest character. With a
// spacing of 15, a leading of 2 and borders of 6, a multi-line edit holding 5 lines asks for a
// height of 79, accepts 19, which is one line, and may grow without limit.
void KVF_TextEditGlyph::UpdateMyDesiredSize() {
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    const KVF_Point b = Util_ComputeTotalBorderThickness();
    const KVF_Coordinate s = Util_GetVerticalLineSpacing();
    const KVF_Coordinate leading = Cust_GetExternalLeading();
    int32_t n = std::max(Buffer->GetNumLines(), 1);
    if (LineMode == LineMode_AutoResizingMultiLine)
        n = std::max(std::min(n, Cust_AutoResizeMaxNumLines()), Cust_AutoResizeMinNumLines());
    const KVF_Coordinate h = n * s - leading + b.y;
    const bool autoResizing = LineMode == LineMode_AutoResizingMultiLine;
    DesiredSize.Natural = KVF_Point(b.x + KVF_UnlimitedSize, h);
    // An auto-resizing edit uses h as both its minimum and its maximum, so a layout cannot squeeze
    // away the lines it has grown to.
    DesiredSize.Minimum = KVF_Point(Util_GetMaximumCharWidth() + b.x, autoResizing ? h : s - leading + b.y);
    DesiredSize.Maximum =
        KVF_Point(b.x + KVF_UnlimitedSize, LineMode == LineMode_MultiLine ? KVF_UnlimitedSize : h);
    // Remembers the line count this request was made for, so that Util_RespondToChange asks for
    // another one only when the count changes again. The true count is stored, not the one limited
    // for the height.
    if (autoResizing)
        AutoResizeNumLines = Buffer->GetNumLines();
}
