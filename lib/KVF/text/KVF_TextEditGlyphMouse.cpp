// The text edit's mouse, timers and focus: the press that places the caret (or, in an unfocused
// single-line edit, selects the whole text), Shift+click, the drag that extends the selection with
// a drag-scroll timer whose speed grows with the mouse's distance from the text, the double click
// that selects a word, the wheel, the middle button's scroll drag, the I-beam cursor, the scroll
// bar, the one caret blink timer of the process and the background-selected state that a
// single-line edit shows after it received the focus.

#include "KVF_TextEditGlyph.h"

#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_MouseWheel.h"
#include "KVR_Cursor.h"
#include "KVR_DeviceContext.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
const char *const SourceFile = "KVF_TextEditGlyphMouse.cpp";

// The drag-scroll timer's period and its ticks per second.
constexpr int32_t DragScrollTickMilliseconds = 50;
constexpr double DragScrollTicksPerSecond = 1000.0 / DragScrollTickMilliseconds;
// The fastest drag scrolling, in lines or columns per second.
constexpr double MaximumDragScrollRate = 10000;

// The caret's blink phase, one for all edits.
bool DrawCaretOn = true;
std::unique_ptr<KVF_TextEditGlyphCaretBlinkTimer> TheCaretBlinkTimer;
std::unique_ptr<KVF_TextEditGlyphAutorepeatTimer> TheAutorepeatTimer;
// The current left press selected the whole text of an unfocused single-line edit: the drag and
// the release leave the caret alone.
bool SpecialSelectAllMode = false;
// Ticks since the last drag-scroll step, per direction.
int32_t VerticalScrollTimerTickSkipCount = 0;
int32_t HorizontalScrollTimerTickSkipCount = 0;

void StartCaretBlinkTimer(KVF_TextEditGlyph *edit) {
    TheCaretBlinkTimer = std::make_unique<KVF_TextEditGlyphCaretBlinkTimer>(edit);
    DrawCaretOn = true;
    TheCaretBlinkTimer->QueueCaretVisualStateUpdate();
}

void StopCaretBlinkTimer() {
    if (!TheCaretBlinkTimer)
        return;
    DrawCaretOn = false;
    TheCaretBlinkTimer->QueueCaretVisualStateUpdate();
    TheCaretBlinkTimer.reset();
}

void StartAutorepeatTimer(KVF_TextEditGlyph *edit) {
    TheAutorepeatTimer.reset();
    TheAutorepeatTimer = std::make_unique<KVF_TextEditGlyphAutorepeatTimer>(edit);
}

void StopAutorepeatTimer() {
    TheAutorepeatTimer.reset();
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One direction of drag scrolling at a distance d from the text: the nominal rate doubles for
// every further m pixels, starting at 2^startExponent a second; below the tick rate the steps are
// single lines (or columns) some ticks apart, above it several each tick.
struct DragScrollStep {
    int32_t TicksPerStep;
    int32_t UnitsPerStep;
};

DragScrollStep DragScrollStepAt(KVF_Coordinate d, KVF_Coordinate m, double startExponent) {
    const double exponent = double(d) / double(std::max(m, 1)) + startExponent;
    const double r = std::ceil(std::min(std::pow(2.0, exponent), MaximumDragScrollRate));
    if (r < DragScrollTicksPerSecond)
        return {int32_t(std::ceil(DragScrollTicksPerSecond / r - 0.5)), 1};
    return {1, int32_t(std::ceil(r / DragScrollTicksPerSecond - 0.5))};
}

// Counts one tick of a direction and answers the units to move now (0 between steps).
int32_t CountDragScrollTick(int32_t &skipCount, const DragScrollStep &step) {
    if (++skipCount < step.TicksPerStep)
        return 0;
    skipCount = 0;
    return step.UnitsPerStep;
}

bool PlainShift(const KVF_MouseMessage &m) {
    return m.Modifiers(KVF_Shift_Down, KVF_Control_Up, KVF_Alt_Up);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Timers

KVF_TextEditGlyphCaretBlinkTimer::KVF_TextEditGlyphCaretBlinkTimer(KVF_TextEditGlyph *edit)
    : KV_Timer(KVF_GetTimeMetric(KVF_TimeMetric_CaretBlinkInterval), KV_TimerCallback()), Edit(edit) {}

void KVF_TextEditGlyphCaretBlinkTimer::Tick() {
    DrawCaretOn = !DrawCaretOn;
    QueueCaretVisualStateUpdate();
}

void KVF_TextEditGlyphCaretBlinkTimer::QueueCaretVisualStateUpdate() {
    const KVF_Rectangle caret = Edit->Util_ComputeCaretRect();
    if (caret.width >= 1 && caret.height >= 1)
        Edit->InvalidateRect(Edit->GlyphToClient(caret));
}

KVF_TextEditGlyphAutorepeatTimer::KVF_TextEditGlyphAutorepeatTimer(KVF_TextEditGlyph *edit)
    : KV_Timer(KV_ElapsedTime(DragScrollTickMilliseconds), KV_TimerCallback()), Edit(edit) {}

void KVF_TextEditGlyphAutorepeatTimer::Tick() {
    Edit->HandleTimerEvent();
}

bool KVF_TextEditGlyph::Util_GetDrawCaretOn() {
    return DrawCaretOn;
}

void KVF_TextEditGlyph::Util_ResetCaretBlinkTimer() {
    if (TheCaretBlinkTimer)
        StartCaretBlinkTimer(TheCaretBlinkTimer->GetEdit());
}

void KVF_TextEditGlyph::Util_ClearSpecialSelectAllMode() {
    SpecialSelectAllMode = false;
}

KVF_TextEditGlyph::~KVF_TextEditGlyph() {
    // Neither timer may outlive the edit it points at: a dialog closed by a key during a drag
    // destroys the edit before the button's release would have stopped the drag-scroll timer. The
    // caret of a dying edit needs no repainting.
    if (TheCaretBlinkTimer && TheCaretBlinkTimer->GetEdit() == this) {
        DrawCaretOn = false;
        TheCaretBlinkTimer.reset();
    }
    if (TheAutorepeatTimer && TheAutorepeatTimer->GetEdit() == this)
        StopAutorepeatTimer();
}

// ---------------------------------------------------------------------------------------------
// Caret moves of the drag

void KVF_TextEditGlyph::Imp_MoveCaretHorizontallyNColumns(int32_t n, SelectionModeType mode) {
    Imp_MoveCaret({CaretLine, std::clamp(CaretColumn + n, 0, Buffer->GetLineLength(CaretLine))}, mode);
}

void KVF_TextEditGlyph::Imp_MoveCaretToLine_NoDisplayUpdate(int32_t line, SelectionModeType mode) {
    CaretLine = Util_ToCaretLineRange(line);
    CaretColumn = Util_LineXCoordinateToColumn(CaretLine, DesiredCaretX);
    if (mode == SelectionMode_Collapse)
        UtilImp_MoveAnchorToCaret();
}

void KVF_TextEditGlyph::Imp_MoveCaretToColumn_NoDisplayUpdate(int32_t column, SelectionModeType mode) {
    CaretColumn = std::max(column, 0);
    DesiredCaretX = Util_GetCaretX();
    if (mode == SelectionMode_Collapse)
        UtilImp_MoveAnchorToCaret();
}

// ---------------------------------------------------------------------------------------------
// Hit check

KVF_TextEditGlyph::HitCheckType KVF_TextEditGlyph::Util_PerformHitCheck(KVF_Point point) const {
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Coordinate leftMargin = Cust_GetLeftMargin();
    KVF_Rectangle r = textArea;
    r.height = Cust_GetFont(0).GetHeight(dc.GetDC()) + (NumVisibleLines - 1) * Util_GetVerticalLineSpacing();
    r.x -= leftMargin;
    r.width += leftMargin;

    HitCheckType hit{VerticalHitCheck_Inside, HorizontalHitCheck_Inside, KVF_Point(0, 0)};
    const KVF_Coordinate dx = point.x - r.x;
    if (dx < 0) {
        hit.Horizontal = HorizontalHitCheck_Left;
        hit.Offset.x = -dx;
    } else if (dx <= r.width) {
        hit.Offset.x = dx - leftMargin;
    } else {
        hit.Horizontal = HorizontalHitCheck_Right;
        hit.Offset.x = dx - r.width;
    }
    const KVF_Coordinate dy = point.y - r.y;
    if (dy < 0) {
        hit.Vertical = VerticalHitCheck_Above;
        hit.Offset.y = -dy;
    } else if (dy > r.height) {
        hit.Vertical = VerticalHitCheck_Below;
        hit.Offset.y = dy - r.height;
    } else {
        hit.Offset.y = dy;
    }
    return hit;
}

KVF_TextEditGlyph::LineColumnIndexType
KVF_TextEditGlyph::Util_TextEditAreaXYToLineColumn(KVF_Point offset) const {
    const int32_t line = Util_ToCaretLineRange(offset.y / Util_GetVerticalLineSpacing() + TopLine);
    return {line, Util_LineXCoordinateToColumn(line, offset.x + ScrollX)};
}

// ---------------------------------------------------------------------------------------------
// Left button

void KVF_TextEditGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    Util_LeaveBackgroundSelectedState();
    if (!secondTry)
        SpecialSelectAllMode =
            !IsOnFocusPath() && IsEnabled() && IsFocusable() && LineMode == LineMode_SingleLine;
    // Puts the edit on the focus path; an unfocused single-line edit then selects its whole text.
    KVF_ControlGlyph::HandleMouseLeftDown(message, secondTry);
    if (!secondTry || !IsEnabled())
        return;
    const HitCheckType hit = Util_PerformHitCheck(ClientToGlyph(message.Location));
    if (SpecialSelectAllMode) {
        CaptureMouse();
        Imp_SelectAll();
        Util_EnterBackgroundSelectedState();
        QueueVisualStateUpdate();
    } else if (hit.IsInside()) {
        CaptureMouse();
        VerticalScrollTimerTickSkipCount = HorizontalScrollTimerTickSkipCount = 0;
        StartAutorepeatTimer(this);
        Imp_MoveCaret(Util_TextEditAreaXYToLineColumn(hit.Offset),
                      PlainShift(message) ? SelectionMode_Extend : SelectionMode_Collapse);
        QueueVisualStateUpdate();
    }
    // The press itself is not recorded: the release reports what it changed.
    message.SetHandled();
}

void KVF_TextEditGlyph::HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseMove(message, secondTry);
    if (secondTry || SpecialSelectAllMode || !IsEnabled() || !HaveCapturedMouse())
        return;
    const HitCheckType hit = Util_PerformHitCheck(ClientToGlyph(message.Location));
    const bool insideVertically = hit.Vertical == VerticalHitCheck_Inside;
    const bool insideHorizontally = hit.Horizontal == HorizontalHitCheck_Inside;
    // Outside on both axes nothing changes here: the drag-scroll timer scrolls.
    if (insideVertically && insideHorizontally)
        Imp_MoveCaret(Util_TextEditAreaXYToLineColumn(hit.Offset), SelectionMode_Extend);
    else if (insideVertically)
        Imp_MoveCaretToLine_NoDisplayUpdate(Util_TextEditAreaXYToLineColumn(hit.Offset).Line,
                                            SelectionMode_Extend);
    else if (insideHorizontally)
        Imp_MoveCaretToColumn_NoDisplayUpdate(Util_LineXCoordinateToColumn(CaretLine, hit.Offset.x + ScrollX),
                                              SelectionMode_Extend);
    QueueVisualStateUpdate();
    message.SetHandled();
}

void KVF_TextEditGlyph::HandleTimerEvent() {
    if (SpecialSelectAllMode)
        return;
    const HitCheckType hit = Util_PerformHitCheck(GetCurrentMouseLocation());
    if (hit.IsInside()) {
        Imp_MoveCaret(Util_TextEditAreaXYToLineColumn(hit.Offset), SelectionMode_Extend);
    } else {
        if (hit.Vertical != VerticalHitCheck_Inside) {
            const DragScrollStep step =
                DragScrollStepAt(hit.Offset.y, KVF_GetSizeMetric(KVF_SizeMetric_Space6).y, 3);
            if (const int32_t lines = CountDragScrollTick(VerticalScrollTimerTickSkipCount, step))
                Imp_MoveCaretVertically(hit.Vertical == VerticalHitCheck_Above ? -lines : lines, 0,
                                        SelectionMode_Extend);
        }
        if (hit.Horizontal != HorizontalHitCheck_Inside) {
            const DragScrollStep step =
                DragScrollStepAt(hit.Offset.x, KVF_GetSizeMetric(KVF_SizeMetric_Space8).x, 4);
            if (const int32_t columns = CountDragScrollTick(HorizontalScrollTimerTickSkipCount, step))
                Imp_MoveCaretHorizontallyNColumns(
                    hit.Horizontal == HorizontalHitCheck_Left ? -columns : columns, SelectionMode_Extend);
        }
    }
    QueueVisualStateUpdate();
}

void KVF_TextEditGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftUp(message, secondTry);
    StopAutorepeatTimer();
    if (!HaveCapturedMouse())
        return;
    ReleaseMouse();
    if (SpecialSelectAllMode) {
        SpecialSelectAllMode = false;
    } else {
        const HitCheckType hit = Util_PerformHitCheck(ClientToGlyph(message.Location));
        if (hit.IsInside())
            Imp_MoveCaret(Util_TextEditAreaXYToLineColumn(hit.Offset), SelectionMode_Extend);
        Util_RespondToChange(ChangeFlag_Caret | ChangeFlag_View | ChangeFlag_Anchor, ChangeStimulus_Mouse,
                             ChangeCommand_MoveCaret);
    }
    message.SetHandled();
}

void KVF_TextEditGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftDoubleClick(message, secondTry);
    if (!secondTry || !IsEnabled() || message.IsHandled())
        return;
    message.SetHandled();
    Util_LeaveBackgroundSelectedState();
    const HitCheckType hit = Util_PerformHitCheck(ClientToGlyph(message.Location));
    if (!hit.IsInside())
        return;
    const LineColumnIndexType at = Util_TextEditAreaXYToLineColumn(hit.Offset);
    KV_AssertText(0 <= at.Line, "0 <= LC.Line", SourceFile);
    KV_AssertText(0 <= at.Column, "0 <= LC.Column", SourceFile);
    if (at.Line < 0 || at.Line >= Buffer->GetNumLines())
        return;
    const int32_t length = Buffer->GetLineLength(at.Line);
    if (length == 0)
        return;
    const char *line = Buffer->GetFirstCharacterPointer(at.Line);
    // The run of characters other than white space around the point; on white space the run
    // before it. The line's end counts as a character other than white space.
    auto whiteAt = [&](int32_t i) { return i < length && IsWhiteSpace(line[i]); };
    int32_t s = std::clamp(at.Column, 0, length);
    while (s > 0 && !(IsWhiteSpace(line[s - 1]) && !whiteAt(s)))
        --s;
    int32_t e = s + 1;
    while (e < length && !IsWhiteSpace(line[e]))
        ++e;
    e = std::min(e, length);
    UtilImp_MoveCaret(at.Line, s, SelectionMode_Collapse);
    UtilImp_MoveCaret(at.Line, e, SelectionMode_Extend);
    QueueVisualStateUpdate();
}

// ---------------------------------------------------------------------------------------------
// Middle button, wheel, cursor and scroll bar

void KVF_TextEditGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseMiddleDown(message, secondTry);
    if (secondTry || !IsEnabled() || Buffer->GetNumLines() <= NumVisibleLines)
        return;
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    KVF_MouseWheel_BeginWheelScrollDragOperation(
        this,
        KVF_MouseWheel_WheelScrollCallbackType(this, &KVF_TextEditGlyph::Util_MouseWheelDragScrollCallback),
        WheelScrollDirection_Vertical, WheelScrollResolution_Integral, 4.0, 100000.0);
    message.SetHandled();
    recorder.CheckForChanges(ChangeStimulus_Mouse, ChangeCommand_Scroll);
}

void KVF_TextEditGlyph::Util_MouseWheelDragScrollCallback(KV_Point<double> offset) {
    if (offset.y < 0)
        Imp_ScrollUp(int32_t(-offset.y));
    else
        Imp_ScrollDown(int32_t(offset.y));
    QueueVisualStateUpdate();
}

void KVF_TextEditGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseWheel(message, secondTry);
    if (secondTry || !IsEnabled())
        return;
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    const int32_t lines = std::max(std::min(NumVisibleLines - 1, 3 * message.NumLines), 1);
    if (message.Down)
        Imp_ScrollDown(lines);
    else
        Imp_ScrollUp(lines);
    // An enabled edit takes every wheel turn, even one that cannot scroll it.
    message.SetHandled();
    recorder.CheckForChanges(ChangeStimulus_Mouse, ChangeCommand_Scroll);
}

void KVF_TextEditGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseSetCursor(message, secondTry);
    if (HaveCapturedMouse()) {
        KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_IBeam));
        message.SetHandled();
        return;
    }
    if (secondTry)
        return;
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    if (view.Contains(ClientToGlyph(message.Location)))
        KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_IBeam));
}

void KVF_TextEditGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleNotification(message, secondTry);
    auto *scroll = dynamic_cast<KVF_ScrollBarChangeNotificationMessage *>(&message);
    if (!scroll || message.IsHandled())
        return;
    KVF_ScrollBarGlyph *bar = scroll->GetScrollBar();
    if (bar != Util_GetVerticalScrollBar() && bar != HorizontalScrollBar)
        return;
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    if (bar == HorizontalScrollBar) {
        ScrollX = Util_ToScrollXRange(bar->GetSliderPosition());
        Util_UpdateScrollBarStates();
    } else
        Imp_ScrollToNewTopLine(bar->GetSliderPosition());
    recorder.CheckForChanges(ChangeStimulus_Mouse, ChangeCommand_Scroll);
    message.SetHandled();
}

// ---------------------------------------------------------------------------------------------
// Focus and the background-selected state

void KVF_TextEditGlyph::HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) {
    const bool onPath = message.Reason == KVF_FocusChangeMessage::Reason_FocusPath;
    if (message.Change == KVF_FocusChangeMessage::Change_Gain) {
        StartCaretBlinkTimer(this);
        if (onPath && IsEnabled() && IsFocusable() && LineMode == LineMode_SingleLine) {
            Imp_SelectAll();
            Util_EnterBackgroundSelectedState();
        }
    } else {
        StopCaretBlinkTimer();
        // Switching to another window keeps the selection and the scroll.
        if (onPath) {
            // What was typed is the program's now (a page writes it to its document): undo
            // from here on is the program's, not the field's.
            UndoSteps.clear();
            RedoSteps.clear();
            LastUndoableCommand = ChangeCommand_None;
            Util_LeaveBackgroundSelectedState();
            if (GetAutoscrollOnFocusLoss()) {
                KVF_TextEditGlyphUserChangeRecorder recorder(this);
                ScrollX = 0;
                Util_UpdateScrollBarStates();
                recorder.CheckForChanges(ChangeStimulus_Command, ChangeCommand_Scroll);
            }
        }
    }
    KVF_ControlGlyph::HandleFocusChange(message, secondTry);
}

void KVF_TextEditGlyph::HandleKeyboardInitiatedDialogFocusGain() {
    KVF_TextEditGlyphUserChangeRecorder recorder(this);
    if (IsEnabled() && IsFocusable() && LineMode == LineMode_SingleLine) {
        Imp_SelectAll();
        Util_EnterBackgroundSelectedState();
    }
    recorder.CheckForChanges(ChangeStimulus_Program, ChangeCommand_Select);
}

void KVF_TextEditGlyph::Util_EnterBackgroundSelectedState() {
    if (!BackgroundSelected) {
        BackgroundSelected = true;
        QueueVisualStateUpdate();
    }
    DrawCaretOn = false;
}

void KVF_TextEditGlyph::Util_LeaveBackgroundSelectedState() {
    if (BackgroundSelected) {
        BackgroundSelected = false;
        QueueVisualStateUpdate();
    }
}
