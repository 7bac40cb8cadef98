// The window's keyboard and mouse input: framework key codes, the key and mouse messages built
// from Win32 messages, wheel accumulation, the cursor request, the mouse capture by a glyph and
// the record of the keys and buttons that are down.

#include "KVF_Message.h"
#include "KVF_MessageHooks.h"
#include "KVF_Metrics.h"
#include "KVF_Tooltips.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WINUSER.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"

#include <w32_user_api.h>

#include <cstdlib>
#include <set>

namespace {
const char *const SourceFile = "lib/KVF/KVF_WindowInput";

// This state belongs to the process, not to one window, so a key pressed in one framework window
// counts as down for all of them. Being a set, it holds a key once however often auto-repeat
// reports it.
std::set<unsigned short> VirtualKeysDown;
bool LeftMouseButtonDown = false;
bool MiddleMouseButtonDown = false;
bool RightMouseButtonDown = false;
// Null while no glyph holds the mouse; mouse messages then go to the top-level glyph of the window
// that received them.
KVF_Glyph *MouseCaptureTargetGlyph = nullptr;
KV_Point<int32_t> CaptureLocation;
// Signed wheel movement that has not yet amounted to a full notch.
int32_t CumulativeZDelta = 0;
bool CaptureDestructionHookInstalled = false;

// The codes run from 1 to 30, below the first printable character, 32, so the Key of a message can
// hold either kind without a clash.
struct KeyCode {
    uint32_t VirtualKey;
    char Code;
};

// The non-character keys and their framework codes.
constexpr KeyCode KeyCodeTable[] = {
    {VK_PRIOR, 1},   {VK_NEXT, 2},   {VK_HOME, 3},    {VK_END, 4},      {VK_INSERT, 5}, {VK_DELETE, 6},
    {VK_SHIFT, 7},   {VK_BACK, 8},   {VK_TAB, 9},     {VK_CONTROL, 10}, {VK_LEFT, 11},  {VK_MENU, 12},
    {VK_RETURN, 13}, {VK_RIGHT, 14}, {VK_UP, 15},     {VK_DOWN, 16},    {VK_F1, 17},    {VK_F2, 18},
    {VK_F3, 19},     {VK_F4, 20},    {VK_F5, 21},     {VK_F6, 22},      {VK_F7, 23},    {VK_F8, 24},
    {VK_F9, 25},     {VK_F10, 26},   {VK_ESCAPE, 27}, {VK_F11, 28},     {VK_F12, 29},   {VK_LWIN, 30},
    {VK_RWIN, 30},
};

// The framework code of a non-character key; 0 for any other key.
char TableKeyCode(uint32_t virtualKey) {
    // Both Windows keys map to 30, so the code alone does not tell left from right.
    for (const KeyCode &k : KeyCodeTable)
        if (k.VirtualKey == virtualKey)
            return k.Code;
    return 0;
}

bool IsLetterOrDigit(uint32_t virtualKey) {
    // Win32 gives letter and digit keys the codes of their uppercase ASCII characters, which is
    // why callers can cast the key straight to a char.
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
}

bool KeyIsDown(int virtualKey) {
    // The high bit means down; the low bit is the toggle state and must be masked out. GetKeyState
    // reports the state as of the message being processed, not the present state of the hardware.
    return (KVLOW_WINUSER::GetKeyState(virtualKey) & 0x8000) != 0;
}

void ReadModifiers(KVF_KeyMessage &m) {
    m.Shift = KeyIsDown(VK_SHIFT);
    m.Control = KeyIsDown(VK_CONTROL);
    m.Alt = KeyIsDown(VK_MENU);
}

// A capturing glyph that is destroyed can no longer receive the mouse.
void ReleaseCaptureOfDestroyedGlyph(KVF_Glyph *glyph) {
    // Without this the next mouse message would be dispatched to a deleted glyph.
    if (glyph == MouseCaptureTargetGlyph)
        KVF_Window::ReleaseMouse();
}

// A point of the source window's client area in the client coordinates of the window that shows
// the target glyph: a glyph holding the capture hears of the mouse over any framework window.
KVF_Point InTargetWindow(HWND source, KVF_Glyph *target, int32_t x, int32_t y) {
    HWND targetWindow = target->GetParentWindowHandle();
    POINT p{x, y};
    if (targetWindow && targetWindow != source) {
        // The way between two client areas leads through the screen. With client origins at (100,
        // 100) and (300, 100), the point (250, 20) becomes (350, 120) on the screen and (50, 20)
        // in the target window.
        KVLOW_WINUSER::ClientToScreen(source, &p);
        KVLOW_WINUSER::ScreenToClient(targetWindow, &p);
    }
    return KVF_Point(p.x, p.y);
}

template <class Message>
bool DispatchButton(KVF_Window &w, int32_t x, int32_t y, uint32_t keyFlags, bool &flag, bool down) {
    // The flag refers to one of the button records above and is set before the dispatch, so a
    // glyph that asks for the button state while handling the message gets the new one.
    flag = down;
    KVF_Glyph *target = w.GetTargetGlyphForMouseEvent();
    // Win32 mouse messages carry Shift and Control in their flags but not Alt, so Alt comes from
    // the key state.
    Message m(InTargetWindow(w.GetWindowHandle(), target, x, y), (keyFlags & MK_SHIFT) != 0,
              (keyFlags & MK_CONTROL) != 0, KeyIsDown(VK_MENU));
    target->Dispatch(m);
    return m.IsHandled();
}
} // namespace

// --- keys ---------------------------------------------------------------------------------------

bool KVF_Window::InitializeOnKeyDownMessage(uint32_t virtualKey, KVF_DownKeyMessage &message) {
    ReadModifiers(message);
    if (const char code = TableKeyCode(virtualKey)) {
        message.Key = code;
        return true;
    }
    // Without Control, character keys are left to OnChar, which gets them translated by the
    // keyboard layout. With Control they must be taken here, because InitializeOnCharMessage
    // refuses them.
    if (!message.Control)
        return false;
    if (IsLetterOrDigit(virtualKey)) {
        // The letter is uppercase whether or not Shift is held: Control+A and Control+Shift+A both
        // give 'A' and differ only in message.Shift.
        message.Key = static_cast<char>(virtualKey);
        return true;
    }
    switch (virtualKey) {
    case VK_OEM_PLUS:
        message.Key = '+';
        return true;
    case VK_OEM_COMMA:
        message.Key = ',';
        return true;
    case VK_OEM_MINUS:
        message.Key = '-';
        return true;
    case VK_OEM_PERIOD:
        message.Key = '.';
        return true;
    default:
        return false;
    }
}

bool KVF_Window::InitializeOnKeyUpMessage(uint32_t virtualKey, KVF_UpKeyMessage &message) {
    ReadModifiers(message);
    // Unlike the key-down side, this needs no Control, since no character message follows a
    // release. Typing a small 'a' therefore goes down as 'a' through OnChar and comes up as 'A'.
    if (IsLetterOrDigit(virtualKey) || virtualKey == VK_SPACE) {
        message.Key = static_cast<char>(virtualKey);
        return true;
    }
    if (const char code = TableKeyCode(virtualKey)) {
        message.Key = code;
        return true;
    }
    return false;
}

bool KVF_Window::InitializeOnCharMessage(uint32_t character, KVF_DownKeyMessage &message) {
    ReadModifiers(message);
    // Characters below 32 are dropped because Enter, Tab, Backspace and Escape have already been
    // sent as table keys by OnKeyDown; accepting them here would deliver them twice.
    if (character < 32 || character > 255 || message.Control)
        return false;
    // Where char is signed, characters from 128 up become negative, so code that compares Key has
    // to allow for that.
    message.Key = static_cast<char>(character & 0xFF);
    return true;
}

bool KVF_Window::DispatchKeyMessage(KVF_Message &message) {
    GetTopLevelGlyph()->Dispatch(message);
    return message.IsHandled();
}

bool KVF_Window::OnKeyDown(uint32_t virtualKey, uint32_t) {
    // Recorded before the key is translated, so keys without a framework code count as down too.
    VirtualKeysDown.insert(static_cast<unsigned short>(virtualKey));
    KVF_DownKeyMessage m;
    return InitializeOnKeyDownMessage(virtualKey, m) && DispatchKeyMessage(m);
}

bool KVF_Window::OnKeyUp(uint32_t virtualKey, uint32_t) {
    VirtualKeysDown.erase(static_cast<unsigned short>(virtualKey));
    KVF_UpKeyMessage m;
    return InitializeOnKeyUpMessage(virtualKey, m) && DispatchKeyMessage(m);
}

bool KVF_Window::OnChar(uint32_t character, uint32_t) {
    KVF_DownKeyMessage m;
    return InitializeOnCharMessage(character, m) && DispatchKeyMessage(m);
}

// --- mouse --------------------------------------------------------------------------------------

KVF_Glyph *KVF_Window::GetTargetGlyphForMouseEvent() {
    // The capturing glyph may sit in another window than this one, so positions need
    // InTargetWindow before they are sent to it.
    return MouseCaptureTargetGlyph ? MouseCaptureTargetGlyph : GetTopLevelGlyph();
}

bool KVF_Window::DispatchMouseMessage(KVF_Message &message) {
    GetTargetGlyphForMouseEvent()->Dispatch(message);
    return message.IsHandled();
}

bool KVF_Window::OnLButtonDown(int32_t x, int32_t y, uint32_t f) {
    return DispatchButton<KVF_LeftDownMouseMessage>(*this, x, y, f, LeftMouseButtonDown, true);
}
bool KVF_Window::OnLButtonUp(int32_t x, int32_t y, uint32_t f) {
    return DispatchButton<KVF_LeftUpMouseMessage>(*this, x, y, f, LeftMouseButtonDown, false);
}
bool KVF_Window::OnLButtonDblClk(int32_t x, int32_t y, uint32_t f) {
    // Windows sends the second press of a double click as this message in place of a button-down,
    // so the button has to be marked as down here as well.
    return DispatchButton<KVF_LeftDoubleClickMouseMessage>(*this, x, y, f, LeftMouseButtonDown, true);
}
bool KVF_Window::OnRButtonDown(int32_t x, int32_t y, uint32_t f) {
    return DispatchButton<KVF_RightDownMouseMessage>(*this, x, y, f, RightMouseButtonDown, true);
}
bool KVF_Window::OnRButtonUp(int32_t x, int32_t y, uint32_t f) {
    return DispatchButton<KVF_RightUpMouseMessage>(*this, x, y, f, RightMouseButtonDown, false);
}
bool KVF_Window::OnRButtonDblClk(int32_t x, int32_t y, uint32_t f) {
    return DispatchButton<KVF_RightDoubleClickMouseMessage>(*this, x, y, f, RightMouseButtonDown, true);
}
bool KVF_Window::OnMButtonDown(int32_t x, int32_t y, uint32_t f) {
    return DispatchButton<KVF_MiddleDownMouseMessage>(*this, x, y, f, MiddleMouseButtonDown, true);
}
bool KVF_Window::OnMButtonUp(int32_t x, int32_t y, uint32_t f) {
    return DispatchButton<KVF_MiddleUpMouseMessage>(*this, x, y, f, MiddleMouseButtonDown, false);
}
bool KVF_Window::OnMButtonDblClk(int32_t x, int32_t y, uint32_t f) {
    return DispatchButton<KVF_MiddleDoubleClickMouseMessage>(*this, x, y, f, MiddleMouseButtonDown, true);
}

bool KVF_Window::OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags) {
    // Tooltips follow the mouse only while no glyph holds it.
    if (!GetMouseCapturer())
        KVF_Tooltips_HandleMouseMove(x, y, GetTargetGlyphForMouseEvent());
    KVF_MoveMouseMessage m(InTargetWindow(GetWindowHandle(), GetTargetGlyphForMouseEvent(), x, y),
                           (keyFlags & MK_SHIFT) != 0, (keyFlags & MK_CONTROL) != 0, KeyIsDown(VK_MENU));
    // The buttons are read from the key state rather than from the records above, which OnActivate
    // clears even while a button is held.
    m.LeftDown = KeyIsDown(VK_LBUTTON);
    m.MiddleDown = KeyIsDown(VK_MBUTTON);
    m.RightDown = KeyIsDown(VK_RBUTTON);
    return DispatchMouseMessage(m);
}

bool KVF_Window::OnMouseWheel(int32_t x, int32_t y, int32_t delta) {
    // Fine-grained wheels send less than a notch at a time: three deltas of 40 are swallowed as 40
    // and 80, and the third reaches 120 and sends one line. Movement the other way cancels what
    // has gathered.
    CumulativeZDelta += delta;
    if (std::abs(CumulativeZDelta) < KVF_WheelDelta)
        return true;
    POINT p{x, y};
    HWND targetWindow = GetTargetGlyphForMouseEvent()->GetParentWindowHandle();
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so they are
    // converted straight into the client area of the target's window.
    KVLOW_WINUSER::ScreenToClient(targetWindow ? targetWindow : GetWindowHandle(), &p);
    // The division rounds down: a total of 300 gives 2 lines, and the remaining 60 goes with the
    // reset below.
    const int32_t numLines = std::abs(CumulativeZDelta) / KVF_WheelDelta;
    KV_AssertText(numLines > 0, "MM.NumLines > 0", SourceFile);
    // A negative total means the wheel was turned toward the user. Zero cannot get this far,
    // because the threshold test has already returned.
    KVF_WheelMouseMessage m(KVF_Point(p.x, p.y), CumulativeZDelta <= 0, numLines, KeyIsDown(VK_SHIFT),
                            KeyIsDown(VK_CONTROL), KeyIsDown(VK_MENU));
    // Reset before the dispatch, so that a wheel message arriving while the glyph is still
    // handling this one starts its own count.
    CumulativeZDelta = 0;
    return DispatchMouseMessage(m);
}

bool KVF_Window::OnSetCursor(uint32_t hitTest) {
    // Outside the client area the answer is false, which lets Windows show its own cursors, such
    // as the sizing arrows on the border.
    return hitTest == HTCLIENT && SetCursorViaSetMouseCursorMessage();
}

bool KVF_Window::SetCursorViaSetMouseCursorMessage() {
    POINT p{};
    KVLOW_WINUSER::GetCursorPos(&p);
    KVLOW_WINUSER::ScreenToClient(GetWindowHandle(), &p);
    KVF_SetCursorMouseMessage m(KVF_Point(p.x, p.y), KeyIsDown(VK_SHIFT), KeyIsDown(VK_CONTROL),
                                KeyIsDown(VK_MENU));
    GetTargetGlyphForMouseEvent()->Dispatch(m);
    // Comes after the dispatch, so that a choice of cursor made by a glyph during the message
    // precedes it; it runs whether or not the message was handled.
    KVR_Cursor::UseCursor();
    return m.IsHandled();
}

// --- capture and state --------------------------------------------------------------------------

void KVF_Window::CaptureMouse(KVF_Glyph *glyph) {
    // One hook serves all later captures, since it compares the dying glyph with whichever glyph
    // holds the mouse at that time. It is installed on the first capture and stays.
    if (!CaptureDestructionHookInstalled) {
        KVF_InstallGlyphDestructionHook(KV_Functor<void, KVF_Glyph *>(&ReleaseCaptureOfDestroyedGlyph));
        CaptureDestructionHookInstalled = true;
    }
    // The glyph must not be null. It is recorded before SetCapture, which at once notifies a
    // window that loses the capture, so handlers already see the new holder. An earlier holder is
    // replaced without being sent a message.
    MouseCaptureTargetGlyph = glyph;
    const KVR_Point location = KVR_Cursor::GetScreenLocation();
    CaptureLocation = KV_Point<int32_t>(location.x, location.y);
    KVLOW_WINUSER::SetCapture(glyph->GetParentWindowHandle());
}

void KVF_Window::ReleaseMouse() {
    // Cleared first, because ReleaseCapture also notifies the window before it returns, and a
    // handler must not find the old glyph still in charge.
    MouseCaptureTargetGlyph = nullptr;
    KVLOW_WINUSER::ReleaseCapture();
}

void KVF_Window::AbortMouseCapture() {
    if (!MouseCaptureTargetGlyph)
        return;
    // The glyph gets a left-button release at (-1, -1), outside the client area, so that it can
    // end a press it has begun before the capture is taken away.
    KVF_LeftUpMouseMessage up(KVF_Point(-1, -1));
    MouseCaptureTargetGlyph->Dispatch(up);
    // Runs even if the glyph has released the mouse while handling the message; a capture it has
    // newly taken in that handler ends here too.
    ReleaseMouse();
}

KVF_Glyph *KVF_Window::GetMouseCapturer() {
    return MouseCaptureTargetGlyph;
}

KV_Point<int32_t> KVF_Window::GetMouseCaptureLocation() {
    // The location stays from the last capture after a release, so it has meaning only while a
    // glyph holds the mouse.
    KV_AssertText(MouseCaptureTargetGlyph, "MouseIsCaptured()", SourceFile);
    return CaptureLocation;
}

bool KVF_Window::OnActivate(bool) {
    // Cleared on activation and deactivation alike: keys and buttons let go while another
    // application is active are not reported here, and would otherwise seem to be held down for
    // good.
    VirtualKeysDown.clear();
    LeftMouseButtonDown = MiddleMouseButtonDown = RightMouseButtonDown = false;
    return false;
}

bool KVF_Window::OnCancelMode() {
    // The abort comes first, so the glyph handles its release while the key and button records are
    // still intact; OnActivate then clears them.
    AbortMouseCapture();
    return OnActivate(false);
}

bool KVF_Window::IsAnyKeyDown() {
    return !VirtualKeysDown.empty();
}
bool KVF_Window::IsAnyMouseButtonDown() {
    return LeftMouseButtonDown || MiddleMouseButtonDown || RightMouseButtonDown;
}
bool KVF_Window::IsAnyKeyOrMouseButtonDown() {
    return IsAnyKeyDown() || IsAnyMouseButtonDown();
}
bool KVF_Window::IsAnyNonModifierKeyDown() {
    // Each count is 0 or 1, as the container is a set. With Shift and A down the size is 2 and the
    // modifiers 1, so the answer is true; with Shift alone it is 1 against 1, so false. The
    // Windows keys count as non-modifiers.
    const size_t modifiers =
        VirtualKeysDown.count(VK_SHIFT) + VirtualKeysDown.count(VK_CONTROL) + VirtualKeysDown.count(VK_MENU);
    return VirtualKeysDown.size() != modifiers;
}
bool KVF_Window::IsAnyNonModifierKeyOrMouseButtonDown() {
    return IsAnyNonModifierKeyDown() || IsAnyMouseButtonDown();
}
bool KVF_Window::IsLeftMouseButtonDown() {
    return LeftMouseButtonDown;
}
bool KVF_Window::IsMiddleMouseButtonDown() {
    return MiddleMouseButtonDown;
}
bool KVF_Window::IsRightMouseButtonDown() {
    return RightMouseButtonDown;
}
