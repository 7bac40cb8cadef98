#pragma once
// KVF_TextEditGlyph is the framework's own text entry control: an 8-bit text with single line
// feeds, shown as one line, as free multi-line text, or as multi-line text whose height follows
// its number of lines. It keeps a caret and an anchor (together the selection), a vertical scroll
// bar of its own and a horizontal scroll offset (with a horizontal bar when the edit asks for one),
// and options for overtype, read-only use, autoindent, removal of trailing blanks, tabs and hidden
// text. Every operation that can change what the user sees is recorded: a recorder takes a
// snapshot, the unrecorded Imp_ operations do the work, and the differences are handed to
// Util_RespondToChange, which repaints and, for changes made by the user (never for those made by
// program code), dispatches one text change notification. The caret, anchor, scroll and overtype
// state can be saved into a registry folder and restored into whatever text the edit holds then.
// The mouse selects by click, Shift+click, double click and drag (with a drag-scroll timer that
// speeds up with the distance from the text), the wheel and the middle button scroll, and one
// blink timer for the whole process blinks the caret of the focused edit.

#include "KVF_ControlGlyph.h"
#include "KVF_ScrollBarGlyph.h"
#include "KVF_TextEditBuffer.h"
#include "KVR_Color.h"
#include "KVR_ConcreteFont.h"
#include "KV_String.h"
#include "KV_Timer.h"

#include <cstdint>
#include <memory>
#include <vector>

class KV_RegistryFolder;
class KVF_TextEditGlyph;

// The selected section of an edit's text as addresses in its buffer, for the format codes.
struct KVF_TextEditGlyphFormatCodeInfoType {
    const char *SelectionStart = nullptr;
    const char *SelectionEnd = nullptr;
};

// Told up the parent chain whenever the user changed the text.
class KVF_TextEditorTextChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_TextEditorTextChangeNotificationMessage(KVF_TextEditGlyph *edit);
    ~KVF_TextEditorTextChangeNotificationMessage() override;
    KVF_TextEditGlyph *GetTextEditor() const;
};

class KVF_TextEditGlyph : public KVF_ControlGlyph {
public:
    enum LineModeType : int32_t {
        LineMode_SingleLine = 0,
        LineMode_MultiLine = 1,
        LineMode_AutoResizingMultiLine = 2,
    };
    enum SelectionModeType : int32_t {
        SelectionMode_Collapse = 0,
        SelectionMode_Extend = 1,
    };
    enum HorizontallyStretchableType : int32_t {
        HorizontallyStretchable = 0,
        HorizontallyFixed = 1,
        // As wide as set where there is room, and narrower (its text scrolling) in a narrow pane,
        // down to CompressedWidthInCharacters.
        HorizontallyCompressible = 2,
        // Stretchable, and compressible as above.
        HorizontallyStretchableAndCompressible = 3,
    };
    // The least width of a compressible field, in characters (a field set narrower keeps its own).
    static constexpr int32_t CompressedWidthInCharacters = 10;
    enum VerticallyStretchableType : int32_t {
        VerticallyStretchable = 0,
        VerticallyFixed = 1,
    };
    enum ChangeStimulusType : int32_t {
        ChangeStimulus_Keyboard = 0,
        ChangeStimulus_Mouse = 1,
        ChangeStimulus_Command = 2,
        ChangeStimulus_Program = 3,
        ChangeStimulus_Initialization = 4,
    };
    enum ChangeCommandType : int32_t {
        ChangeCommand_None = 0,
        ChangeCommand_InsertCharacter = 1,
        ChangeCommand_Paste = 2,
        ChangeCommand_SetText = 3,
        ChangeCommand_Delete = 4,
        ChangeCommand_MoveCaret = 5,
        ChangeCommand_Scroll = 6,
        ChangeCommand_Select = 7,
        ChangeCommand_LoadUserConfiguration = 10,
        ChangeCommand_Other = 12,
    };
    // The change mask handed to Util_RespondToChange.
    static constexpr uint32_t ChangeFlag_Text = 1, ChangeFlag_Caret = 2, ChangeFlag_View = 4,
                              ChangeFlag_Anchor = 8, ChangeFlag_OvertypeMode = 16;
    static constexpr uint32_t ChangeFlag_All =
        ChangeFlag_Text | ChangeFlag_Caret | ChangeFlag_View | ChangeFlag_Anchor | ChangeFlag_OvertypeMode;
    // Option bits; the user configuration stores the word whole, so the values are fixed.
    static constexpr uint32_t Option_Overtype = 0x1, Option_ReadOnly = 0x2,
                              Option_AllowCursorMoveBeyondEndOfLine = 0x4, Option_Autoindent = 0x8,
                              Option_StripTrailingBlanks = 0x10, Option_NoAutoscrollOnFocusLoss = 0x20,
                              Option_AllowTabs = 0x40, Option_HideBackgroundSelectedBorder = 0x80,
                              Option_HideText = 0x100;
    // Limits of the text length and of the horizontal scroll offset.
    static constexpr int32_t MaxTextLength = 0x7FFFFFFF;
    static constexpr int32_t MaxScrollX = 1000000000, MaxScrollX16Bit = 20000;

    using LineColumnIndexType = KVF_TextEditLineColumnIndexType;

    // Format code bits above the format index (the low 16 bits).
    static constexpr uint32_t FormatCode_IndexMask = 0xFFFF, FormatCode_LineEnd = 0x20000000,
                              FormatCode_Tab = 0x40000000, FormatCode_Selected = 0x80000000;
    // The character drawn for every character of hidden text (a bullet in Windows-1252).
    static constexpr char HiddenTextCharacter = char(149);

    struct UserConfigurationTokenType {
        int32_t TopLine = 0;
        int32_t CaretLine = 0;
        int32_t CaretColumn = 0;
        int32_t AnchorLine = 0;
        int32_t AnchorColumn = 0;
        int32_t ScrollX = 0;
        uint32_t Options = 0;
        bool operator==(const UserConfigurationTokenType &) const = default;
    };

    explicit KVF_TextEditGlyph(LineModeType lineMode);
    ~KVF_TextEditGlyph() override;

    // Text.
    const KV_String &GetText() const { return Buffer->GetText(); }
    const KV_String &GetValue() const { return Buffer->GetText(); }
    void SetText(const KV_String &text) { SetValue(text); }
    virtual void SetValue(const KV_String &text);
    void Clear();
    void Util_GetBuffer(const char *&text, int32_t &length) const;
    LineModeType GetLineMode() const { return LineMode; }
    int32_t GetNumLines() const { return Buffer->GetNumLines(); }

    // Selection.
    KV_String GetSelectionText() const;
    void SetSelectionText(const KV_String &text, bool keepSelected);
    bool IsAnyTextSelected() const;
    bool IsAllTextSelected() const;
    void SetSelection(int32_t start, int32_t length);
    void SelectAll();
    void SelectNone();
    void MoveCaretToEndOfLine();
    void ScrollToShowCaret();
    void ScrollToShowSection(int32_t start, int32_t length, int32_t marginLines);

    // Clipboard.
    void Cut();
    void Copy() const;
    void Paste();

    // Options.
    bool GetOvertypeMode() const { return HasOption(Option_Overtype); }
    void SetOvertypeMode(bool overtype);
    bool GetReadOnlyMode() const { return HasOption(Option_ReadOnly); }
    void SetReadOnlyMode(bool on) { SetOption(Option_ReadOnly, on); }
    bool GetAllowCursorMoveBeyondEndOfLine() const {
        return HasOption(Option_AllowCursorMoveBeyondEndOfLine);
    }
    void SetAllowCursorMoveBeyondEndOfLine(bool on) { SetOption(Option_AllowCursorMoveBeyondEndOfLine, on); }
    bool GetAutoindentMode() const { return HasOption(Option_Autoindent); }
    void SetAutoindentMode(bool on) { SetOption(Option_Autoindent, on); }
    bool GetStripTrailingBlanksMode() const { return HasOption(Option_StripTrailingBlanks); }
    void SetStripTrailingBlanksMode(bool on) { SetOption(Option_StripTrailingBlanks, on); }
    bool GetAutoscrollOnFocusLoss() const { return !HasOption(Option_NoAutoscrollOnFocusLoss); }
    void SetAutoscrollOnFocusLoss(bool on) { SetOption(Option_NoAutoscrollOnFocusLoss, !on); }
    bool GetAllowTabs() const { return HasOption(Option_AllowTabs); }
    void SetAllowTabs(bool on) { SetOption(Option_AllowTabs, on); }
    bool GetHideBackgroundSelectedBorder() const { return HasOption(Option_HideBackgroundSelectedBorder); }
    void SetHideBackgroundSelectedBorder(bool on) { SetOption(Option_HideBackgroundSelectedBorder, on); }
    bool GetHideTextMode() const { return HasOption(Option_HideText); }
    void SetHideTextMode(bool on) { SetOption(Option_HideText, on); }
    uint32_t GetOptions() const { return Options; }

    // An edit shows no horizontal scroll bar unless asked: with one, a text wider than the edit
    // can be scrolled sideways with the mouse, as its lines are with the vertical bar.
    void SetHorizontalScrollBarVisibility(KVF_ScrollBarVisibilityType visibility);
    KVF_ScrollBarVisibilityType GetHorizontalScrollBarVisibility() const { return HorizontalVisibility; }
    // Null while the edit has never shown a horizontal bar.
    KVF_HorizontalScrollBarGlyph *GetHorizontalScrollBar() const { return HorizontalScrollBar; }

    // Limits the text to the number of characters and sizes the box to hold them (narrower where
    // there is no room).
    void SetMaxNumCharacters(int32_t maxNumCharacters);
    int32_t GetMaxNumCharacters() const { return MaxNumCharacters; }
    // Sizes the box to hold the number of characters, narrower where there is no room, whatever
    // the limit of its text.
    void SetWidthInCharacters(int32_t numCharacters);

    // Sizing.
    void SetFixedSize(int32_t numChars, int32_t numLines, HorizontallyStretchableType horizontal,
                      VerticallyStretchableType vertical);
    void SetFixedSize(const KV_String &textInLongestLine, int32_t numLines,
                      HorizontallyStretchableType horizontal, VerticallyStretchableType vertical);
    void SetFixedSizeToFitContents(HorizontallyStretchableType horizontal,
                                   VerticallyStretchableType vertical);
    KVF_Coordinate ComputeWidthToHoldNChars(int32_t numChars) const;
    KVF_Coordinate ComputeHeightToHoldNLines(int32_t numLines) const;
    // Bit 0 of flags adds the width of the scroll bar.
    KVF_Point ComputeSizeToHoldText(uint32_t flags) const;
    KVF_Point ComputeTextSize(const KV_String &text) const;

    // User configuration.
    UserConfigurationTokenType SaveUserConfigurationToken() const;
    void LoadUserConfigurationToken(const UserConfigurationTokenType &token);
    virtual void SaveUserConfiguration(KV_RegistryFolder *folder) const;
    virtual void LoadUserConfiguration(KV_RegistryFolder *folder);

    // Called by the drag-scroll timer: one step of the selection's drag scrolling.
    virtual void HandleTimerEvent();

    // Change recording: the start of one recorded operation, the response to what it changed, and
    // the notification of a user's change of the text.
    virtual void Util_NoteAtomicActionStart() {}
    virtual void Util_RespondToChange(uint32_t mask, ChangeStimulusType stimulus, ChangeCommandType command);
    virtual void Util_DispatchChangeNotification();

    // Customisation points.
    virtual KVF_Coordinate Cust_GetLeftMargin() const;
    virtual KVF_Coordinate Cust_GetRightMargin() const;
    virtual KVF_Coordinate Cust_GetTopMargin() const;
    virtual KVF_Coordinate Cust_GetBottomMargin() const;
    virtual KVF_Coordinate Cust_GetExternalLeading() const;
    virtual KVF_ScrollBarVisibilityType Cust_GetVerticalScrollBarVisibility() const;
    // The low 16 bits select the format index of the character's font and colours.
    virtual uint32_t Cust_GetFormatCode(int32_t characterIndex) const;
    virtual KVR_Color Cust_GetTextColor(uint32_t formatIndex) const;
    virtual KVR_Color Cust_GetBackgroundColor(uint32_t formatIndex) const;
    virtual const KVR_ConcreteFont &Cust_GetFont(uint32_t formatIndex) const;
    virtual KVR_Color Cust_GetSelectedTextColor() const;
    virtual KVR_Color Cust_GetSelectedBackgroundColor() const;
    virtual int32_t Cust_AutoResizeMinNumLines() const;
    virtual int32_t Cust_AutoResizeMaxNumLines() const;
    virtual int32_t Cust_GetTabWidth(int32_t characterIndex, const int32_t *widthTable) const;
    virtual KV_String Cust_PreprocessPastedText(const KV_String &text) const;

    // Glyph protocol.
    void InitializeSelf() override;
    void DrawSelf(KVF_Canvas &canvas) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;
    void HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) override;
    void HandleKeyboardInitiatedDialogFocusGain() override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;

    KVF_VerticalScrollBarGlyph *Util_GetVerticalScrollBar() const;
    // The width of the widest line, the room the horizontal bar scrolls over.
    KVF_Coordinate Util_GetWidestLineWidth() const;
    // Line spacing: the base font's height plus the external leading.
    KVF_Coordinate Util_GetVerticalLineSpacing() const;
    // Margins plus twice the border thickness, on each axis.
    KVF_Point Util_ComputeTotalBorderThickness() const;
    // x of a column from the line's start, virtual columns past the end blank-wide.
    KVF_Coordinate Util_LineColumnToXCoordinate(int32_t line, int32_t column) const;
    void Util_ComputeLayoutRectangles(KVF_Rectangle &border, KVF_Rectangle &view, KVF_Rectangle &textArea,
                                      KVF_Rectangle &horizontalBar, KVF_Rectangle &verticalBar,
                                      KVF_Rectangle &corner) const;
    void Util_UpdateScrollBarStates();
    KVF_Point Util_GetMinimumDocumentSize() const;
    // The column nearest x on the line: a point strictly in a character's right half is after it.
    int32_t Util_LineXCoordinateToColumn(int32_t line, KVF_Coordinate x) const;
    KVF_TextEditGlyphFormatCodeInfoType Util_ComputeSelectedBufferSection() const;
    uint32_t Util_GetFormatCode(const char *p, const KVF_TextEditGlyphFormatCodeInfoType &info) const;
    void Util_ApplyFormatCode(KVF_Canvas &canvas, uint32_t formatCode) const;
    int32_t Util_GetBufferCharWidth(const char *p, const int32_t *widthTable) const;
    // The caret in glyph coordinates, cut to the text area and to every enclosing glyph.
    KVF_Rectangle Util_ComputeCaretRect() const;
    // The caret's blink phase, shared by all edits: the caret is drawn only while it is on.
    static bool Util_GetDrawCaretOn();
    bool IsInBackgroundSelectedState() const { return BackgroundSelected; }
    int32_t GetNumVisibleLines() const { return NumVisibleLines; }
    int32_t GetScrollX() const { return ScrollX; }
    int32_t GetDesiredCaretX() const { return DesiredCaretX; }

    // Unrecorded access for subclasses.
    int32_t UtilImp_GetTopLine() const { return TopLine; }
    int32_t UtilImp_GetCaretLine() const { return CaretLine; }
    int32_t UtilImp_GetCaretColumn() const { return CaretColumn; }
    LineColumnIndexType UtilImp_GetCaretLocation() const { return {CaretLine, CaretColumn}; }
    int32_t UtilImp_GetCaretLocationIndex() const;
    LineColumnIndexType UtilImp_GetAnchorLocation() const;
    int32_t UtilImp_GetAnchorLocationIndex() const { return AnchorIndex; }
    void UtilImp_SetAnchorLocation(int32_t line, int32_t column);
    void UtilImp_MoveAnchorToCaret();
    void UtilImp_MoveCaret(int32_t line, int32_t column, SelectionModeType mode);
    void UtilImp_MoveCaret(const LineColumnIndexType &position, SelectionModeType mode);
    void UtilImp_MoveCaret(int32_t characterIndex, SelectionModeType mode);
    void UtilImp_MoveCaretToEndOfLine(SelectionModeType mode);
    void UtilImp_TruncateLine();
    void UtilImp_Clear();
    void UtilImp_Cut();
    void UtilImp_Copy() const;
    void UtilImp_Paste();

    // Where a point lies against the visible text, and how far it is from the text on each axis
    // that it is outside (or, inside, from the text area's top left).
    enum VerticalHitCheckSectionCodeType : int32_t {
        VerticalHitCheck_Inside = 0,
        VerticalHitCheck_Above = 1,
        VerticalHitCheck_Below = 2,
    };
    enum HorizontalHitCheckSectionCodeType : int32_t {
        HorizontalHitCheck_Inside = 0,
        HorizontalHitCheck_Left = 1,
        HorizontalHitCheck_Right = 2,
    };
    struct HitCheckType {
        VerticalHitCheckSectionCodeType Vertical;
        HorizontalHitCheckSectionCodeType Horizontal;
        KVF_Point Offset;
        bool IsInside() const {
            return Vertical == VerticalHitCheck_Inside && Horizontal == HorizontalHitCheck_Inside;
        }
    };
    // The point in glyph coordinates against the text area, cut below the last visible line and
    // widened by the left margin.
    HitCheckType Util_PerformHitCheck(KVF_Point point) const;
    // The line and column under an inside offset of the hit check.
    LineColumnIndexType Util_TextEditAreaXYToLineColumn(KVF_Point offset) const;

protected:
    friend class KVF_TextEditGlyphUserChangeRecorder;

    // Position limits.
    int32_t Util_ToTopLineRange(int32_t topLine) const;
    int32_t Util_ToCaretLineRange(int32_t line) const;
    int32_t Util_ToCaretColumnRange(int32_t column) const;
    int32_t Util_ToCaretIndexRange(int32_t index) const;
    int32_t Util_ToAnchorPosRange(int32_t index) const;
    int32_t Util_ToScrollXRange(int32_t x) const;
    int32_t Util_LineColumnToBufferPosition(int32_t line, int32_t column) const;
    LineColumnIndexType Util_BufferPositionToLineColumn(int32_t index) const;

    // Unrecorded state changes.
    void Imp_SetText(const KV_String &text);
    void Imp_InsertText(KV_String text, bool keepSelected);
    void Imp_DeleteRight();
    void Imp_InsertChar(char ch);
    void Imp_DeleteLeft();
    void Imp_Backspace();
    void Imp_ToggleInsertMode();
    void Imp_SelectAll();
    void Imp_StripTrailingBlanks(int32_t line);
    void Imp_LoadUserConfiguration(const UserConfigurationTokenType &token);
    void Imp_MoveCaret(const LineColumnIndexType &position, SelectionModeType mode);
    void Imp_ScrollToNewTopLine(int32_t topLine);
    void Imp_ScrollToShowCaret();
    // The settling of a change: caret to the index, view to the caret, anchor to the caret.
    void Imp_SettleAt(int32_t index);
    void PrivateImpUtil_InsureNumCharactersNotOverMaximum();

    // Caret moves of the keyboard.
    enum MoveByWordFinalLocationType : int32_t {
        MoveByWord_WordStart = 0,
        MoveByWord_WordEnd = 1,
    };
    void Imp_MoveCaretOneCharacterToRight(SelectionModeType mode);
    void Imp_MoveCaretOneCharacterToLeft(SelectionModeType mode);
    void UtilImp_MoveCaretOneWordToRight(SelectionModeType mode, MoveByWordFinalLocationType where);
    void UtilImp_MoveCaretOneWordToLeft(SelectionModeType mode, MoveByWordFinalLocationType where);
    // Moves by n lines keeping DesiredCaretX; the view scrolls by scroll lines first.
    void Imp_MoveCaretVertically(int32_t n, int32_t scroll, SelectionModeType mode);
    void Imp_MoveCaretUpOnePage(SelectionModeType mode);
    void Imp_MoveCaretDownOnePage(SelectionModeType mode);
    // Caret moves of the mouse's drag: by columns within the line's characters; to a line or a
    // column without scrolling.
    void Imp_MoveCaretHorizontallyNColumns(int32_t n, SelectionModeType mode);
    void Imp_MoveCaretToLine_NoDisplayUpdate(int32_t line, SelectionModeType mode);
    void Imp_MoveCaretToColumn_NoDisplayUpdate(int32_t column, SelectionModeType mode);
    void Imp_ScrollUp(int32_t n) { Imp_ScrollToNewTopLine(TopLine - n); }
    void Imp_ScrollDown(int32_t n) { Imp_ScrollToNewTopLine(TopLine + n); }
    // Scroll amounts in lines from the middle button's scroll drag.
    void Util_MouseWheelDragScrollCallback(KV_Point<double> offset);
    // Keys of read-only mode and of editable mode.
    bool Util_HandleReadOnlyKey(const KVF_DownKeyMessage &message);
    bool Util_HandleEditableKey(const KVF_DownKeyMessage &message, ChangeCommandType &command);
    bool Util_HandleCaretKey(const KVF_DownKeyMessage &message);

    KVF_Coordinate Util_GetCaretX() const { return Util_LineColumnToXCoordinate(CaretLine, CaretColumn); }
    // The width the text area leaves for text: the glyph less margins, borders and the bar.
    KVF_Coordinate Util_GetTextWidth() const;
    KVF_Coordinate Util_GetMaximumCharWidth() const;
    // Shows the focused edit's caret at once and restarts its blink period.
    static void Util_ResetCaretBlinkTimer();
    // Ends the special handling of a press that selected a whole single-line text.
    static void Util_ClearSpecialSelectAllMode();
    // The whole text shown selected after a single-line edit received the focus, without a caret.
    void Util_EnterBackgroundSelectedState();
    void Util_LeaveBackgroundSelectedState();
    bool HasOption(uint32_t bit) const { return (Options & bit) != 0; }
    void SetOption(uint32_t bit, bool on);
    // Selection bounds as character indices, smaller first.
    int32_t Util_SelectionStart() const;
    int32_t Util_SelectionEnd() const;

    // The edit's own undo: the text and selection before each of the user's changes (a run of
    // typed characters is one step), undone with Ctrl+Z and redone with Ctrl+Y or Ctrl+Shift+Z. A
    // text the program sets starts the history afresh.
    struct UndoStepType {
        KV_String Text;
        int32_t AnchorIndex = 0;
        int32_t CaretIndex = 0;
    };
    static constexpr size_t MaxUndoSteps = 100;
    void Util_NoteTextChangeForUndo(const UndoStepType &before, ChangeStimulusType stimulus,
                                    ChangeCommandType command);
    void Util_NoteCaretMoveForUndo() { LastUndoableCommand = ChangeCommand_None; }
    UndoStepType Util_GetUndoStep() const;
    // Steps back (or forward) one change; false when there is none.
    bool Imp_UndoOrRedo(bool redo);

    std::vector<UndoStepType> UndoSteps, RedoSteps;
    ChangeCommandType LastUndoableCommand = ChangeCommand_None;
    bool RestoringUndoStep = false;

    std::unique_ptr<KVF_TextEditBuffer> Buffer;
    int32_t NumVisibleLines = 1;
    int32_t TopLine = 0;
    int32_t AnchorIndex = 0;
    int32_t CaretLine = 0;
    int32_t CaretColumn = 0;
    int32_t AutoResizeNumLines = 1;
    int32_t MaxNumCharacters = MaxTextLength;
    int32_t DesiredCaretX = 0;
    int32_t ScrollX = 0;
    uint32_t Options = 0;
    KVF_ScrollBarVisibilityType HorizontalVisibility = ScrollBarVisibility_Never;
    KVF_HorizontalScrollBarGlyph *HorizontalScrollBar = nullptr;
    LineModeType LineMode;
    bool BackgroundSelected = false;
};

// Blanks and tabs are removed from the end of every inner line; the run at the very end of the
// whole text stays.
KV_String Util_StripInternalTrailingWhitespace(KV_String text);

// A stack object around one recorded operation: it remembers the view, caret, anchor and options
// at its construction and, in CheckForChanges, tells the edit what differs.
class KVF_TextEditGlyphUserChangeRecorder {
public:
    explicit KVF_TextEditGlyphUserChangeRecorder(KVF_TextEditGlyph *edit);
    void CheckForChanges(KVF_TextEditGlyph::ChangeStimulusType stimulus,
                         KVF_TextEditGlyph::ChangeCommandType command);

private:
    KVF_TextEditGlyph *Edit;
    int32_t TopLine;
    int32_t AnchorIndex;
    int32_t CaretLine;
    int32_t CaretColumn;
    int32_t ScrollX;
    uint32_t Options;
    KVF_TextEditGlyph::UndoStepType Before;
};

// The process's one caret blink timer, running for the focused edit: every period it turns the
// caret's visible phase over and repaints the caret's rectangle only.
class KVF_TextEditGlyphCaretBlinkTimer : public KV_Timer {
public:
    explicit KVF_TextEditGlyphCaretBlinkTimer(KVF_TextEditGlyph *edit);
    void Tick() override;
    void QueueCaretVisualStateUpdate();
    KVF_TextEditGlyph *GetEdit() const { return Edit; }

private:
    KVF_TextEditGlyph *Edit;
};

// The process's one drag-scroll timer: 50 ms steps of the edit whose text a left press is
// selecting, from the press to the release.
class KVF_TextEditGlyphAutorepeatTimer : public KV_Timer {
public:
    explicit KVF_TextEditGlyphAutorepeatTimer(KVF_TextEditGlyph *edit);
    void Tick() override;
    KVF_TextEditGlyph *GetEdit() const { return Edit; }

private:
    KVF_TextEditGlyph *Edit;
};

// Whether the focus path below `from` ends in an enabled, editable text edit and the key is one
// of the editing keys it acts on (with the standard commands the window's shortcuts send it):
// Ctrl+A, the clipboard keys Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Insert, Ctrl+Z and Ctrl+Y, Home and
// End, and the arrows with Shift. A container that takes shortcuts on the way down to the focus
// (an item grid's Ctrl+A adding an item) leaves these keys to the field the user types in.
bool KVF_FocusedEditableTextTakesKey(const KVF_Glyph *from, const KVF_KeyMessage &message);
