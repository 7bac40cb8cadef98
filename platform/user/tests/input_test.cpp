// Injected input against the message sequences Windows gives: keys and the characters
// TranslateMessage makes of them, double clicks, the wheel, a captured pointer off its window,
// disabled windows, and EnableWindow on the window that holds capture and focus.

#include "UserTestSupport.h"

#include <functional>

namespace {

using namespace usertest;

// With params left false only the message number is compared, and the values in such a row merely
// document it. Set params to true for a row whose wParam and lParam matter.
struct Expected {
    UINT message;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool params = false; // whether wParam and lParam are checked too
};

// The cases compare the whole filtered sequence, so a message added here has to be added to the
// expected list of each case that produces it. Activation, painting and creation messages are left
// out and may come in between freely.
bool IsInteresting(UINT m) {
    switch (m) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_CANCELMODE:
    case WM_ENABLE:
    case WM_KILLFOCUS:
    case WM_SETFOCUS:
    case WM_CAPTURECHANGED:
        return true;
    default:
        return false;
    }
}

class Input : public UserTest {
protected:
    // The double-click style belongs to the class, so each style gets its own class name;
    // registering a taken name again would not change its style. The popup has no border, so its
    // client area starts at screen position (20, 20), which the expected coordinates rely on.
    HWND Target(UINT classStyle) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.style = classStyle;
        wc.lpszClassName = classStyle & CS_DBLCLKS ? "InputDbl" : "Input";
        RegisterClassA(&wc);
        HWND h = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 20, 20, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        // Injected keys and the wheel go to the focus window, so the target needs the focus before
        // a case acts.
        SetFocus(h);
        return h;
    }

    // TranslateMessage posts the character message to the same queue, so a later turn of this loop
    // picks it up. PeekMessageA returns at once on an empty queue, which ends the loop instead of
    // waiting.
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
};

// Packs signed coordinates into 16-bit halves: At(-15, 280) has 0xFFF1 in the low word and 0x0118
// in the high one.
LPARAM At(int x, int y) {
    return MAKELPARAM(WORD(short(x)), WORD(short(y)));
}

TEST_F(Input, InjectedInputGivesWindowsMessageSequences) {
    const struct Case {
        const char *name;
        UINT classStyle;
        // Gets the target window; cases that act through the pointer or the focus alone ignore it.
        std::function<void(HWND)> act;
        std::vector<Expected> expected;
    } cases[] = {
        {"typing a",
         0,
         [](HWND) { W32SI_TypeText("a"); },
         {{WM_KEYDOWN, 'A', 0x001E0001 & 0, false}, {WM_CHAR, 'a', 0, false}, {WM_KEYUP, 'A'}}},
        {"Ctrl+A gives the control character",
         0,
         [](HWND) {
             // The modifier is held around the whole key, giving five messages: Ctrl down, A down,
             // the character, A up, Ctrl up.
             W32SI_PressKey(VK_CONTROL, TRUE);
             W32SI_TypeKey('A');
             W32SI_PressKey(VK_CONTROL, FALSE);
         },
         {{WM_KEYDOWN}, {WM_KEYDOWN}, {WM_CHAR, 1, 0, false}, {WM_KEYUP}, {WM_KEYUP}}},
        {"Alt+F is a system key with a system character",
         0,
         [](HWND) {
             W32SI_PressKey(VK_MENU, TRUE);
             W32SI_TypeKey('F');
             W32SI_PressKey(VK_MENU, FALSE);
         },
         {{WM_SYSKEYDOWN}, {WM_SYSKEYDOWN}, {WM_SYSCHAR}, {WM_SYSKEYUP}, {WM_SYSKEYUP}}},
        {"F10 alone is a system key",
         0,
         [](HWND) { W32SI_TypeKey(VK_F10); },
         {{WM_SYSKEYDOWN}, {WM_SYSKEYUP}}},
        {"double click for a class that asks for them",
         CS_DBLCLKS,
         [](HWND) {
             // The pointer starts far away, so the first click brings a move, and the one-pixel
             // shift brings another. The second press then arrives as WM_LBUTTONDBLCLK in place of
             // WM_LBUTTONDOWN, at client position 51 - 20 = 31.
             W32SI_Click(50, 50, VK_LBUTTON);
             W32SI_Click(51, 51, VK_LBUTTON);
         },
         {{WM_MOUSEMOVE},
          {WM_LBUTTONDOWN},
          {WM_LBUTTONUP},
          {WM_MOUSEMOVE},
          {WM_LBUTTONDBLCLK, MK_LBUTTON, At(31, 31), true},
          {WM_LBUTTONUP}}},
        {"no double click for other classes",
         0,
         [](HWND) {
             // Both clicks hit the same point, so the second one brings no WM_MOUSEMOVE.
             W32SI_Click(50, 50, VK_LBUTTON);
             W32SI_Click(50, 50, VK_LBUTTON);
         },
         {{WM_MOUSEMOVE}, {WM_LBUTTONDOWN}, {WM_LBUTTONUP}, {WM_LBUTTONDOWN}, {WM_LBUTTONUP}}},
        {"no double click after 501 ms",
         CS_DBLCLKS,
         [](HWND) {
             W32SI_Click(50, 50, VK_LBUTTON);
             // One millisecond past the limit. The clock moves only when told to here, so the
             // boundary can be tested exactly; the next case shows that 500 ms still counts.
             w32hl::ClockAdvanceTo(W32SI_GetTickCount64() + 501);
             W32SI_Click(50, 50, VK_LBUTTON);
         },
         {{WM_MOUSEMOVE}, {WM_LBUTTONDOWN}, {WM_LBUTTONUP}, {WM_LBUTTONDOWN}, {WM_LBUTTONUP}}},
        {"a double click at 500 ms",
         CS_DBLCLKS,
         [](HWND) {
             W32SI_Click(50, 50, VK_LBUTTON);
             w32hl::ClockAdvanceTo(W32SI_GetTickCount64() + 500);
             W32SI_Click(50, 50, VK_LBUTTON);
         },
         {{WM_MOUSEMOVE}, {WM_LBUTTONDOWN}, {WM_LBUTTONUP}, {WM_LBUTTONDBLCLK}, {WM_LBUTTONUP}}},
        {"no double click three pixels away",
         CS_DBLCLKS,
         [](HWND) {
             W32SI_Click(50, 50, VK_LBUTTON);
             // Three pixels sideways is too far, whereas the one-pixel shift in the earlier case
             // was still a double click.
             W32SI_Click(53, 50, VK_LBUTTON);
         },
         {{WM_MOUSEMOVE},
          {WM_LBUTTONDOWN},
          {WM_LBUTTONUP},
          {WM_MOUSEMOVE},
          {WM_LBUTTONDOWN},
          {WM_LBUTTONUP}}},
        {"the wheel goes to the focus window in screen coordinates",
         0,
         [](HWND) {
             // The expected lParam is (60, 70) itself and not the client position (40, 50), since
             // wheel messages carry screen coordinates. The turn of -120 sits in the high word of
             // wParam.
             W32SI_MovePointer(60, 70);
             W32SI_TurnWheel(-120);
         },
         {{WM_MOUSEMOVE}, {WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), At(60, 70), true}}},
        {"a captured pointer off the window has negative client coordinates",
         0,
         [](HWND h) {
             // Without capture a pointer at (5, 300) would miss the window. With it the messages
             // still arrive, at (5 - 20, 300 - 20) = (-15, 280).
             SetCapture(h);
             W32SI_MovePointer(5, 300);
             W32SI_PressButton(VK_LBUTTON, TRUE);
             W32SI_PressButton(VK_LBUTTON, FALSE);
         },
         {{WM_MOUSEMOVE, 0, At(-15, 280), true},
          {WM_LBUTTONDOWN, MK_LBUTTON, At(-15, 280), true},
          {WM_LBUTTONUP, 0, At(-15, 280), true}}},
        {"a clipped cursor keeps the injected pointer inside its rectangle",
         0,
         [](HWND) {
             // The right and bottom edges lie outside the rectangle, so (5, 300) is pulled to (30,
             // 59), which is (10, 39) in client coordinates.
             const RECT clip{30, 40, 50, 60};
             ClipCursor(&clip);
             W32SI_MovePointer(5, 300);
             // The clip belongs to the cursor and not to the window, so the case lifts it itself.
             ClipCursor(nullptr);
         },
         {{WM_MOUSEMOVE, 0, At(10, 39), true}}},
        {"a disabled window hears nothing",
         0,
         [](HWND h) {
             EnableWindow(h, FALSE);
             // Disabling sends messages of its own, such as WM_ENABLE; they are dropped so that
             // the empty expectation covers the click and the key alone.
             Log().clear();
             W32SI_Click(50, 50, VK_LBUTTON);
             W32SI_TypeText("x");
         },
         {}},
        {"disabling the window with capture and focus",
         0,
         [](HWND h) {
             // Capture is taken before disabling so that there is something to cancel. The order
             // matters: the window is told to cancel, loses capture, then focus, and hears
             // WM_ENABLE last.
             SetCapture(h);
             Log().clear();
             EnableWindow(h, FALSE);
         },
         {{WM_CANCELMODE}, {WM_CAPTURECHANGED}, {WM_KILLFOCUS}, {WM_ENABLE, FALSE, 0, true}}},
    };
    for (const Case &c : cases) {
        W32SI_ResetUserState();
        // Parks the pointer outside the target, so that a case's first click or move is a real
        // change of position and gives WM_MOUSEMOVE.
        W32SI_MovePointer(1000, 1000);
        const HWND h = Target(c.classStyle);
        w32hl::ClockAdvanceTo(W32SI_GetTickCount64() + 1000); // no double click with the last case
        // Drains what creating and focusing the window queued before the log is cleared, so the
        // log holds just the effects of the case.
        Pump();
        Log().clear();
        c.act(h);
        Pump();
        std::vector<Received> seen;
        for (const Received &r : Log())
            if (IsInteresting(r.message))
                seen.push_back(r);
        // Has to be an ASSERT: the loop below indexes the expected list by the seen one and would
        // run past its end if the lengths differed.
        ASSERT_EQ(seen.size(), c.expected.size()) << c.name; // the case's name says which
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].message, c.expected[i].message) << c.name << " #" << i;
            if (c.expected[i].params) {
                EXPECT_EQ(seen[i].wParam, c.expected[i].wParam) << c.name << " #" << i;
                EXPECT_EQ(seen[i].lParam, c.expected[i].lParam) << c.name << " #" << i;
            }
        }
        // Finds the case by its text, so renaming it in the table means changing this string too.
        if (std::string(c.name) == "disabling the window with capture and focus") {
            EXPECT_EQ(GetFocus(), nullptr);
            EXPECT_EQ(GetCapture(), nullptr);
        }
    }
}

// GetKeyState follows the messages as they are read, while GetAsyncKeyState tells the state now.
// "H" and "!" need Shift and "i" does not, so the key-downs must see true, false, true even though
// Shift is down again by the time they are read.
TEST_F(Input, CharactersAndKeyStateAtTheTimeOfTheMessage) {
    const HWND h = Target(0);
    W32SI_TypeText("Hi!");
    W32SI_PressKey(VK_SHIFT, TRUE); // still down when the messages above are processed
    std::string typed;
    std::vector<bool> shiftSeen;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        // Skips the key-downs of Shift itself, which would add entries of their own to the list.
        if (m.message == WM_KEYDOWN && m.wParam != VK_SHIFT)
            shiftSeen.push_back(GetKeyState(VK_SHIFT) < 0);
        if (m.message == WM_CHAR)
            typed += char(m.wParam);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(typed, "Hi!");
    EXPECT_EQ(shiftSeen, (std::vector<bool>{true, false, true}));
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    // The key-up this queues is read by the second loop, which records only key-downs and
    // characters and so ignores it.
    W32SI_PressKey(VK_SHIFT, FALSE);

    // Letters of the code page that no US key gives arrive as a letter of another layout does:
    // a VK_PACKET key carrying the character, which TranslateMessage makes its WM_CHAR.
    EXPECT_TRUE(W32SI_TypeText("caf\xe9 \x80"));
    typed.clear();
    std::vector<WPARAM> keys;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        if (m.message == WM_KEYDOWN)
            keys.push_back(m.wParam);
        if (m.message == WM_CHAR)
            typed += char(m.wParam);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(typed, "caf\xe9 \x80");
    EXPECT_EQ(keys, (std::vector<WPARAM>{'C', 'A', 'F', VK_PACKET, VK_SPACE, VK_PACKET}));
    // A control character that no key types.
    SetLastError(0);
    EXPECT_FALSE(W32SI_TypeText("a\x01"));
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    (void)h;
}

TEST_F(Input, AClickActivatesAndToolWindowsAreNeverActivated) {
    const HWND a = Target(0);
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Other";
    RegisterClassA(&wc);
    const HWND b = CreateWindowExA(0, "Other", "", WS_POPUP | WS_VISIBLE, 300, 300, 50, 50, nullptr, nullptr,
                                   nullptr, nullptr);
    const HWND tool = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "Other", "", WS_POPUP, 500, 500, 50,
                                      50, nullptr, nullptr, nullptr, nullptr);
    // SW_SHOWNA shows without activating, so b, the last window created visible, is still the
    // active one.
    ShowWindow(tool, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), b);
    // Makes a active so that the click on b is a real change; the log is then cleared of the
    // messages this call causes.
    SetActiveWindow(a);
    Log().clear();
    W32SI_Click(310, 310, VK_LBUTTON);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    // The window losing activation hears first, with WA_INACTIVE, and then the clicked one, with
    // WA_CLICKACTIVE because the mouse caused it.
    const std::vector<Received> activations = Only(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, a);
    EXPECT_EQ(activations[0].wParam, WA_INACTIVE);
    EXPECT_EQ(activations[1].hwnd, b);
    EXPECT_EQ(activations[1].wParam, WA_CLICKACTIVE);
    W32SI_Click(510, 510, VK_LBUTTON);
    EXPECT_EQ(GetActiveWindow(), b) << "a tool window is never activated";
}

// A key typed at a window that has gone before the key is read (a dialog the key before it closed)
// is read by the window that then has the focus, in the order typed, instead of being lost; a
// window that lives on keeps the keys typed at it.
TEST_F(Input, KeysTypedAtAWindowThatHasGoneGoToTheFocusWindow) {
    struct Case {
        const char *What;
        bool DestroyTheWindowTypedAt;
        const char *Behind;
        const char *InFront;
    };
    for (const Case c : {Case{"the window typed at is destroyed", true, "xY\xe9", ""},
                         Case{"the window typed at lives on", false, "", "xY\xe9"}}) {
        SCOPED_TRACE(c.What);
        Log().clear();
        const HWND behind = Target(0);
        // Uses the class that Target(0) has just registered, so behind must be created first; it
        // is also the owner of this popup.
        const HWND front = CreateWindowExA(0, "Input", "", WS_POPUP | WS_VISIBLE, 40, 40, 50, 50, behind,
                                           nullptr, nullptr, nullptr);
        SetFocus(front);
        ASSERT_TRUE(W32SI_TypeText("xY\xe9"));
        // The typed keys are still unread in the queue at this point, which is the situation under
        // test.
        if (c.DestroyTheWindowTypedAt)
            DestroyWindow(front);
        // Done in both cases: when front lives on, its keys must still reach it although the focus
        // has moved away before they are read.
        SetFocus(behind);
        Pump();
        std::string typedBehind, typedInFront;
        for (const Received &r : Only(WM_CHAR))
            (r.hwnd == behind ? typedBehind : typedInFront) += char(r.wParam);
        EXPECT_EQ(typedBehind, c.Behind);
        EXPECT_EQ(typedInFront, c.InFront);
        DestroyWindow(behind);
        if (!c.DestroyTheWindowTypedAt)
            DestroyWindow(front);
    }
}

} // namespace

// GetLastInputInfo answers the display clock at the last key, button, wheel or pointer event,
// whichever window it reached (a disabled one too); time passing, posted messages and timers are
// no input. A structure of another size is refused.
TEST_F(Input, LastInputInfoIsTheClockAtTheLastKeyOrMouseEvent) {
    const HWND h = Target(0);
    const auto lastInput = [] {
        // The size field must hold the structure's exact size, or the call is refused as it is at
        // the end of the test.
        LASTINPUTINFO info{sizeof(LASTINPUTINFO), 0};
        EXPECT_TRUE(GetLastInputInfo(&info));
        return info.dwTime;
    };
    const struct {
        const char *What;
        std::function<void()> Input;
    } inputs[] = {
        {"a key", [] { W32SI_TypeKey('A'); }},
        {"a letter the keyboard lacks", [] { W32SI_TypeText("\xE9"); }},
        {"a click", [] { W32SI_Click(30, 30, VK_LBUTTON); }},
        {"the wheel", [] { W32SI_TurnWheel(120); }},
        {"the pointer moved", [] { W32SI_MovePointer(50, 60); }},
        {"a key into a disabled window",
         [h] {
             // Disabling takes the focus away from the window, so it is enabled and focused again
             // for whatever follows.
             EnableWindow(h, FALSE);
             W32SI_TypeKey('B');
             EnableWindow(h, TRUE);
             SetFocus(h);
         }},
    };
    for (const auto &input : inputs) {
        // Puts a clear gap between this input and the one before, so that a stale time cannot pass
        // for the new one.
        W32SI_AdvanceVirtualClock(700);
        const DWORD before = lastInput();
        input.Input();
        const DWORD at = W32SI_GetTickCount();
        EXPECT_EQ(lastInput(), at) << input.What;
        // Both values are unsigned, so the difference stays right even if the 32-bit tick count
        // wraps between them.
        EXPECT_GE(at - before, 700u) << input.What;
        // A posted message, a 100 ms timer and 350 ms of passing time must all leave the recorded
        // time alone. The pump also empties the queue for the next input.
        PostMessageA(h, WM_NULL, 0, 0);
        SetTimer(h, 1, 100, nullptr);
        W32SI_AdvanceVirtualClock(350);
        KillTimer(h, 1);
        Pump();
        EXPECT_EQ(lastInput(), at) << input.What << ": nothing since is input";
    }
    LASTINPUTINFO wrong{sizeof(LASTINPUTINFO) + 4, 0};
    SetLastError(0);
    EXPECT_FALSE(GetLastInputInfo(&wrong));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(GetLastInputInfo(nullptr));
}
