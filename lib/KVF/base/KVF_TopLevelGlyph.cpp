/*
 * Forms the root of a window's glyph tree, between the window and its single child. The window's
 * size, drawing and focus events enter here and go down the tree, while keys, commands and right
 * clicks that no glyph took are answered here on the second try. Commands from shortcuts are sent
 * only after an update message finds them enabled, and requests from the content to move, size or
 * close the window become commands as well. A what's-this help mode cuts across the key, mouse and
 * focus handlers through one flag and a raw message hook. The main window's variant adds exit and
 * page setup, and two helpers deal with mnemonics in labels.
 */
#include "KVF_TopLevelGlyph.h"

#include "KVF_DragOperation.h"
#include "KVF_HelpDialogBox.h"

#include "KVF_Application.h"
#include "KVF_Canvas.h"
#include "KVF_Help.h"
#include "KVF_Menu.h"
#include "KVF_MessageHooks.h"
#include "KVF_MessageRouter.h"
#include "KVF_StandardCommands.h"
#include "KVF_Window.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_DebugLog.h"
#include "KV_DeveloperTest.h"
#include "KV_Printer.h"
#include "KV_StringStream.h"

#include <w32_user_api.h>

#include <initializer_list>

namespace {
const char *const SourceFile = "lib/KVF/KVF_TopLevelGlyph";

// The messages that end the what's-this mode and are then processed as usual.
constexpr UINT WhatsThisTerminatingMessages[] = {
    WM_CANCELMODE,
    WM_SYSKEYDOWN,
    WM_KILLFOCUS,
    WM_ACTIVATEAPP,
    WM_ACTIVATE,
    WM_INITMENU,
    WM_INITMENUPOPUP,
    0x00A3 /* WM_NCLBUTTONDBLCLK */,
    0x00A1 /* WM_NCLBUTTONDOWN */,
    0x00A9 /* WM_NCMBUTTONDBLCLK */,
    0x00A7 /* WM_NCMBUTTONDOWN */,
    0x00A6 /* WM_NCRBUTTONDBLCLK */,
    0x00A4 /* WM_NCRBUTTONDOWN */,
};

// Dispatches the update message, then the command when some glyph declared it enabled.
template <class Update, class Command> void DispatchIfEnabled(KVF_Glyph *glyph, Command &&command) {
    Update update;
    glyph->Dispatch(update);
    // Both tests are needed: a glyph may answer and leave the command disabled, and without an
    // answer Enabled says nothing about a glyph.
    if (update.IsHandled() && update.Enabled)
        glyph->Dispatch(command);
}

// One row of the shortcut table: the key, the wanted Shift and Control states, and the method to
// run. The key is a capital letter or one of the codes below, because HandleKey converts letters
// before comparing.
struct Shortcut {
    char Upper;
    KVF_ShiftType Shift;
    KVF_ControlType Control;
    void (KVF_TopLevelGlyph::*Action)();
};

// These codes share one char with the letters. They lie below 'A', so they cannot be mistaken for
// a letter, and UpperCase leaves them as they are.
constexpr char InsertKey = 5;
constexpr char DeleteKey = 6;
constexpr char F1Key = 17;
constexpr char EscapeKey = 27;

// Every shortcut wants Alt up; letters match in either case.
const Shortcut Shortcuts[] = {
    {'P', KVF_Shift_Up, KVF_Control_Down, &KVF_TopLevelGlyph::DispatchPrintMessage},
    {'P', KVF_Shift_Down, KVF_Control_Down, &KVF_TopLevelGlyph::DispatchPageSetupMessage},
    {'V', KVF_Shift_Any, KVF_Control_Down, &KVF_TopLevelGlyph::DispatchPasteMessage},
    {'W', KVF_Shift_Any, KVF_Control_Down, &KVF_TopLevelGlyph::DispatchPrintPreviewMessage},
    {'X', KVF_Shift_Any, KVF_Control_Down, &KVF_TopLevelGlyph::DispatchCutMessage},
    {'A', KVF_Shift_Any, KVF_Control_Down, &KVF_TopLevelGlyph::DispatchSelectAllMessage},
    {'C', KVF_Shift_Any, KVF_Control_Down, &KVF_TopLevelGlyph::DispatchCopyMessage},
    {InsertKey, KVF_Shift_Down, KVF_Control_Up, &KVF_TopLevelGlyph::DispatchPasteMessage},
    {InsertKey, KVF_Shift_Up, KVF_Control_Down, &KVF_TopLevelGlyph::DispatchCopyMessage},
    {DeleteKey, KVF_Shift_Down, KVF_Control_Up, &KVF_TopLevelGlyph::DispatchCutMessage},
    {F1Key, KVF_Shift_Up, KVF_Control_Up, &KVF_TopLevelGlyph::HandleTopicHelpRequest},
    {F1Key, KVF_Shift_Down, KVF_Control_Up, &KVF_TopLevelGlyph::HandleWhatsThisHelpRequest},
    {F1Key, KVF_Shift_Up, KVF_Control_Down, &KVF_TopLevelGlyph::HandleHelpContentsRequest},
};

// Converts only a to z, independent of the locale: 'p' is 112, and 112 - 97 + 65 gives 80, 'P'.
char UpperCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

// The child is also made the focus child; AcceptLayout later gives it the whole client area.
KVF_TopLevelGlyph::KVF_TopLevelGlyph(KVF_Glyph *child) {
    AddChild(child);
    SetFocusChild(child);
}

KVF_TopLevelGlyph::~KVF_TopLevelGlyph() {
    // The help mode's hook is registered under this pointer and calls a method of this object, so
    // it must not outlive it. Without an installed hook there is nothing to remove.
    KVF_UninstallRawHooks(this);
}

void KVF_TopLevelGlyph::SetContainingWindow(KVF_Window *window) {
    // May be set only once. Until then the pointer is null, which is why the methods below test it
    // before use.
    KV_AssertText(ContainingWindow == nullptr, "ContainingWindow == nullptr", SourceFile);
    ContainingWindow = window;
}

bool KVF_TopLevelGlyph::IsInFullScreenWindow() const {
    return ContainingWindow && ContainingWindow->InFullScreenMode();
}

bool KVF_TopLevelGlyph::WindowHasFocus() const {
    return ContainingWindow && ContainingWindow->HasFocus();
}

// --- layout and drawing -----------------------------------------------------------------------

void KVF_TopLevelGlyph::UpdateMyDesiredSize() {
    if (KVF_Glyph *child = GetFirstChild())
        DesiredSize = child->GetDesiredSize();
}

void KVF_TopLevelGlyph::AcceptLayout() {
    LayoutChild(GetFirstChild(), KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
}

void KVF_TopLevelGlyph::DrawSelf(KVF_Canvas &canvas) {
    Clip(canvas, Clip_SelfAndChildren);
    // Covers the full client area, which also removes drag feedback left from an earlier drawing.
    canvas.Fill(GetBorderRect(), GetBackgroundColor().GetColor());
}

void KVF_TopLevelGlyph::ProcessWindowDraw(KVF_Canvas &canvas) {
    // The measure needs a canvas, so it waits for a window draw. The normal drawing still follows,
    // which leaves the window in its usual state.
    if (TimeDrawingSpeedRequest)
        TimeDrawingSpeed(canvas);
    Draw(canvas);
    // A running drag's feedback goes over the fresh drawing; old feedback is painted over.
    KVF_DragOperation::UpdateDraggingOperationFeedback(canvas);
}

void KVF_TopLevelGlyph::ProcessWindowSizeChange(const KVF_Rectangle &clientRect) {
    // An unchanged size costs no new layout. Otherwise the box is stored before ProcessResize,
    // because AcceptLayout takes the child's size from it.
    if (clientRect == BoundingBox)
        return;
    BoundingBox = clientRect;
    ProcessResize();
}

// The root cannot scroll a child into view, so it brings the window to the top, whichever child is
// meant, and always returns false.
bool KVF_TopLevelGlyph::MakeChildVisible(KVF_Glyph *) {
    if (ContainingWindow)
        ContainingWindow->BringWindowToTop();
    return false;
}

void KVF_TopLevelGlyph::DestroyContainingWindow() {
    if (ContainingWindow)
        ContainingWindow->Destroy();
}

// --- focus ---------------------------------------------------------------------------------------

void KVF_TopLevelGlyph::ProcessWindowGainFocus() {
    // Leaving the help mode comes first, so glyphs told about the focus already find normal mouse
    // and key handling. The call does nothing when the raw hook has ended the mode before.
    CancelWhatsThisHelpMode();
    KVF_FocusChangeMessage gained(KVF_FocusChangeMessage::Change_Gain, KVF_FocusChangeMessage::Reason_Window);
    Dispatch(gained);
}

void KVF_TopLevelGlyph::ProcessWindowLoseFocus() {
    CancelWhatsThisHelpMode();
    KVF_FocusChangeMessage lost(KVF_FocusChangeMessage::Change_Lose, KVF_FocusChangeMessage::Reason_Window);
    Dispatch(lost);
}

// --- standard commands -----------------------------------------------------------------------

void KVF_TopLevelGlyph::DispatchCutMessage() {
    // This method and those after it are the targets of the shortcut table. Each pairs a command
    // with its own update message, so a shortcut does nothing while no glyph offers the command.
    DispatchIfEnabled<KVF_CutCommandUpdateMessage>(this, KVF_CutCommandMessage());
}
void KVF_TopLevelGlyph::DispatchCopyMessage() {
    DispatchIfEnabled<KVF_CopyCommandUpdateMessage>(this, KVF_CopyCommandMessage());
}
void KVF_TopLevelGlyph::DispatchPasteMessage() {
    DispatchIfEnabled<KVF_PasteCommandUpdateMessage>(this, KVF_PasteCommandMessage());
}
void KVF_TopLevelGlyph::DispatchSelectAllMessage() {
    DispatchIfEnabled<KVF_SelectAllCommandUpdateMessage>(this, KVF_SelectAllCommandMessage());
}
void KVF_TopLevelGlyph::DispatchPrintMessage() {
    DispatchIfEnabled<KVF_PrintCommandUpdateMessage>(this, KVF_PrintCommandMessage(true));
}
void KVF_TopLevelGlyph::DispatchPageSetupMessage() {
    DispatchIfEnabled<KVF_PageSetupCommandUpdateMessage>(this, KVF_PageSetupCommandMessage());
}
void KVF_TopLevelGlyph::DispatchPrintPreviewMessage() {
    DispatchIfEnabled<KVF_PrintPreviewCommandUpdateMessage>(this, KVF_PrintPreviewCommandMessage());
}

void KVF_TopLevelGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // Any key ends the help mode. Escape is used up by that, while other keys go on to their
    // normal handling.
    if (WhatsThisHelpModeActive) {
        CancelWhatsThisHelpMode();
        if (message.Key == EscapeKey) {
            message.SetHandled();
            return;
        }
    }
    KVF_Glyph::HandleKey(message, secondTry);
    // Shortcuts come last: a glyph that handles the key itself, such as one with its own use for
    // Ctrl+A, keeps it.
    if (message.IsHandled() || !secondTry)
        return;
    const char key = UpperCase(message.Key);
    for (const Shortcut &s : Shortcuts) {
        // The first matching row wins. A 'p' with Shift and Control down becomes 'P', fails the
        // first row, which wants Shift up, and matches the second, page setup. The key counts as
        // handled even when the command turned out to be disabled.
        if (s.Upper == key && message.Modifiers(s.Shift, s.Control, KVF_Alt_Up)) {
            (this->*s.Action)();
            message.SetHandled();
            return;
        }
    }
}

void KVF_TopLevelGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    // Acting only on the second try gives other glyphs the chance to handle a command first, for
    // example to replace the closing of the window.
    if (!secondTry)
        return;
    if (dynamic_cast<KVF_BeginWindowPositionDragCommandMessage *>(&message)) {
        message.SetHandled();
        if (ContainingWindow)
            ContainingWindow->BeginWindowPositionDrag();
    } else if (dynamic_cast<KVF_BeginWindowSizeDragCommandMessage *>(&message)) {
        message.SetHandled();
        if (ContainingWindow)
            ContainingWindow->BeginWindowSizeDrag();
    } else if (dynamic_cast<KVF_CloseWindowCommandMessage *>(&message)) {
        message.SetHandled();
        DestroyContainingWindow();
    } else if (dynamic_cast<KVF_Help_RelevantTopicsCommandMessage *>(&message)) {
        message.SetHandled();
        HandleTopicHelpRequest();
    } else if (dynamic_cast<KVF_Help_WhatsThisCommandMessage *>(&message)) {
        message.SetHandled();
        HandleWhatsThisHelpRequest();
    } else if (auto *timing = dynamic_cast<KVF_Debug_TimeDrawingSpeedCommandMessage *>(&message)) {
        message.SetHandled();
        // Only a request is stored here; the measure itself runs in the next ProcessWindowDraw,
        // and the queued update is there to bring that about.
        TimeDrawingSpeedRequest = true;
        TimeDrawingSpeedReport = timing->GetReport();
        QueueVisualStateUpdate();
    }
}

KVF_Debug_TimeDrawingSpeedCommandMessage::~KVF_Debug_TimeDrawingSpeedCommandMessage() = default;

// Draws the tree over and over for at least ten seconds and blocks the thread meanwhile. The last
// draw may overrun, so the rate uses the time really passed: draws of 4 seconds each stop after
// the third, at 12 seconds, and give 3 / 12 = 0.25 Hz. At least one draw is counted and the time
// is at least the limit, so the division never meets zero.
void KVF_TopLevelGlyph::TimeDrawingSpeed(KVF_Canvas &canvas) {
    constexpr double MeasuredSeconds = 10;
    KV_DebugBeep();
    // Cleared before the loop, so one request leads to one measure, not to another at each later
    // window draw.
    TimeDrawingSpeedRequest = false;
    KV_Stopwatch stopwatch;
    int64_t count = 0;
    while (stopwatch.Read().GetAsMilliseconds() / 1000.0 < MeasuredSeconds) {
        // A draw that fails still counts; the measure goes on.
        try {
            Draw(canvas);
        } catch (...) {
        }
        ++count;
    }
    const double seconds = stopwatch.Read().GetAsMilliseconds() / 1000.0;
    KV_DebugBeep();
    KV_StringStream text;
    text << "Total time = " << seconds << " s" << nl << "Number of times drawn = " << count << nl
         << "Draw speed = " << count / seconds << " Hz";
    KV_Log << text << nl;
    // The report callback is optional; the result goes to the log in either case.
    if (TimeDrawingSpeedReport)
        TimeDrawingSpeedReport(text);
}

// Turns a request from the window's content into the matching command and dispatches it from here,
// instead of acting at once. The request thus takes the same path as a command from elsewhere, and
// a glyph can handle it before HandleCommand does.
void KVF_TopLevelGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (secondTry)
        return;
    if (dynamic_cast<KVF_ContainerPositionDragRequestNotificationMessage *>(&message)) {
        message.SetHandled();
        KVF_BeginWindowPositionDragCommandMessage command;
        Dispatch(command);
    } else if (dynamic_cast<KVF_ContainerSizeDragRequestNotificationMessage *>(&message)) {
        message.SetHandled();
        KVF_BeginWindowSizeDragCommandMessage command;
        Dispatch(command);
    } else if (dynamic_cast<KVF_ContainerCloseRequestNotificationMessage *>(&message)) {
        message.SetHandled();
        KVF_CloseWindowCommandMessage command;
        Dispatch(command);
    }
}

// --- mouse -------------------------------------------------------------------------------------

void KVF_TopLevelGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) {
    // Handled on the first try, so glyphs under the mouse cannot replace the help cursor while the
    // mode lasts.
    if (WhatsThisHelpModeActive) {
        KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_Help));
        message.SetHandled();
        return;
    }
    // The default cursor is set first without marking the message, so a glyph that handles it
    // afterwards can set its own. If the second try arrives, no glyph did, and the default stays.
    if (!secondTry)
        KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_Default));
    else
        message.SetHandled();
}

void KVF_TopLevelGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    // The press is swallowed, so a click that asks for help does not also push a button or move a
    // selection. The mode stays on until the release.
    if (WhatsThisHelpModeActive) {
        message.SetHandled();
        return;
    }
    KVF_Glyph::HandleMouseLeftDown(message, secondTry);
}

void KVF_TopLevelGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) {
    if (!WhatsThisHelpModeActive) {
        KVF_Glyph::HandleMouseLeftUp(message, secondTry);
        return;
    }
    // The mode ends before the help is shown, and a release outside the window's area only ends
    // it. The message must be marked on this first try: the flag is off from here on, and a second
    // try would be treated as an ordinary release.
    if (!secondTry) {
        CancelWhatsThisHelpMode();
        if (ContainsPoint(message.Location))
            ProcessWhatsThisHelpClick();
    }
    message.SetHandled();
}

void KVF_TopLevelGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) {
    // Unlike a left click, a right click is not used up by the help mode: it ends the mode and
    // then works as usual. Middle clicks and the wheel below do the same.
    CancelWhatsThisHelpMode();
    KVF_Glyph::HandleMouseRightDown(message, secondTry);
    // A right click that no glyph took shows the context menu of the glyphs under the mouse.
    if (!message.IsHandled() && secondTry && IsEnabled())
        KVF_ContextSensitiveMenu_HandleRequest(this);
}

void KVF_TopLevelGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) {
    CancelWhatsThisHelpMode();
    KVF_Glyph::HandleMouseMiddleDown(message, secondTry);
}

void KVF_TopLevelGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    CancelWhatsThisHelpMode();
    KVF_Glyph::HandleMouseWheel(message, secondTry);
}

// --- help ----------------------------------------------------------------------------------------

void KVF_TopLevelGlyph::HandleTopicHelpRequest() {
    if (!KVF_Help_HelpAvailable())
        return;
    // The dispatched message collects the topics and the help display gets the result;
    // ProcessWhatsThisHelpClick does the same with a mouse message.
    KVF_KeyHelpMessage help;
    Dispatch(help);
    KVF_Help_DisplayTopics(help.GetTopics());
}

void KVF_TopLevelGlyph::HandleHelpContentsRequest() {
    if (KVF_Help_HelpAvailable())
        KVF_Help_DisplayContents();
}

void KVF_TopLevelGlyph::HandleWhatsThisHelpRequest() {
    // A second request while the mode is on must stop here, or the hook would be installed twice.
    if (!KVF_Help_HelpAvailable() || WhatsThisHelpModeActive)
        return;
    // Set before the hook goes in, because the hook's callback asserts that the mode is active.
    WhatsThisHelpModeActive = true;
    KVF_InstallRawHook(KVF_RawHookFunctor(this, &KVF_TopLevelGlyph::WhatsThisHelpModeRawHookCallback), this);
    // Changes the cursor at once; later cursor messages are answered in HandleMouseSetCursor for
    // as long as the flag is set.
    KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_Help));
    KVR_Cursor::UseCursor();
}

// Ends the help mode; without an active mode it does nothing, so the handlers call it freely. It
// also runs from inside the hook it removes, when the callback sees a terminating message.
void KVF_TopLevelGlyph::CancelWhatsThisHelpMode() {
    if (!WhatsThisHelpModeActive)
        return;
    // Must be cleared before the cursor is asked for again, since HandleMouseSetCursor would
    // otherwise answer with the help cursor once more.
    WhatsThisHelpModeActive = false;
    KVF_UninstallRawHooks(this);
    KV_AssertText(ContainingWindow, "ContainingWindow", SourceFile);
    if (ContainingWindow)
        ContainingWindow->SetCursorViaSetMouseCursorMessage();
}

void KVF_TopLevelGlyph::ProcessWhatsThisHelpClick() {
    KVF_MouseHelpMessage help;
    Dispatch(help);
    KVF_Help_DisplayTopics(help.GetTopics());
}

// Watches for messages that should end the mode but do not come through the handlers above, such
// as clicks on the window's frame or an opening menu. Left clicks in the client area and ordinary
// keys are missing from the list because HandleMouseLeftUp and HandleKey treat them specially.
// Ending the mode does not consume the message.
void KVF_TopLevelGlyph::WhatsThisHelpModeRawHookCallback(tagMSG &msg, bool &consume) {
    KV_AssertText(WhatsThisHelpModeActive, "WhatsThisHelpModeActive", SourceFile);
    for (UINT m : WhatsThisTerminatingMessages) {
        if (msg.message == m) {
            CancelWhatsThisHelpMode();
            consume = false;
            return;
        }
    }
}

// --- the main window's top-level glyph -----------------------------------------------------------

KVF_MainApplicationTopLevelGlyph::KVF_MainApplicationTopLevelGlyph(KVF_Glyph *child)
    : KVF_TopLevelGlyph(child) {
    AddHelpTopic("KVF_ApplicationMainWindow_id", 0);
}

void KVF_MainApplicationTopLevelGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_TopLevelGlyph::HandleCommand(message, secondTry);
    if (message.IsHandled() || !secondTry)
        return;
    // Exit is sent on as a close command, so a glyph that handles closing also sees an exit.
    if (dynamic_cast<KVF_ExitCommandMessage *>(&message)) {
        KVF_CloseWindowCommandMessage close;
        Dispatch(close);
        // Page setup reaches this point only when neither another glyph nor the base class took
        // it; the printer's own dialog is the fallback.
        message.SetHandled();
    } else if (dynamic_cast<KVF_PageSetupCommandMessage *>(&message)) {
        message.SetHandled();
        KV_PrinterManager::RunPageSetupDialogBox();
    }
}

void KVF_MainApplicationTopLevelGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_TopLevelGlyph::HandleUpdate(message, secondTry);
    // These answers make both commands available in the main window. Without them
    // DispatchIfEnabled would find no handler for page setup unless another glyph gave one, and
    // Ctrl+Shift+P would do nothing.
    if (auto *exit = dynamic_cast<KVF_ExitCommandUpdateMessage *>(&message)) {
        exit->Enabled = true;
        exit->SetHandled();
    } else if (auto *setup = dynamic_cast<KVF_PageSetupCommandUpdateMessage *>(&message)) {
        setup->Enabled = true;
        setup->SetHandled();
    }
}

void KVF_MainApplicationTopLevelGlyph::DestroyContainingWindow() {
    // The application prepares while its main window still exists, so this must come before the
    // base call. The application instance must exist at this point.
    KVF_ApplicationInstance->PrepareForAppMainWindowDestruction();
    KVF_TopLevelGlyph::DestroyContainingWindow();
}

// --- mnemonics -----------------------------------------------------------------------------------

KVF_MessageRouter *KVF_MnemonicQueryMessage::GetRouter() {
    return &KVF_SingleGlyphMessageRouterInstance;
}

// Tells whether the label marks this message's character as its mnemonic, in either case. For 'f',
// "&File" matches at index 0 and gives true. In "A&&f" the match is at index 2 with another
// ampersand before it, which makes it a literal ampersand, so the result is false.
bool KVF_MnemonicQueryMessage::ContainsMnemonic(const KV_String &text) const {
    // Not terminated by a zero, so its length of 2 has to be passed along.
    const char pattern[2] = {'&', Mnemonic};
    const int32_t i = text.Index(pattern, 2, 0, KV_String::CaseCompare_Ignore);
    if (i < 0)
        return false;
    return i == 0 || text.GetCharPtr()[i - 1] != '&';
}

// Drops each marking ampersand and keeps one of a doubled pair: "Save &As" becomes "Save As" and
// "R&&D" becomes "R&D". A single ampersand at the end is dropped as well.
KV_String KVF_MnemonicQueryMessage::RemoveMenomics(const KV_String &text) {
    if (text.FindIndexOfFirstOccurrence('&') < 0)
        return text;
    KV_String out;
    bool previousDropped = false;
    const char *s = text.GetCharPtr();
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        // The flag remembers that the character just before was a dropped ampersand, so a second
        // one is copied and clears it. In "&&&File" the first is dropped, the second kept and the
        // third dropped, which gives "&File".
        if (s[i] == '&' && !previousDropped) {
            previousDropped = true;
            continue;
        }
        previousDropped = false;
        out += s[i];
    }
    return out;
}
