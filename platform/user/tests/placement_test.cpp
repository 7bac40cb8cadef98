// Placement: the frame metrics on which GetSystemMetrics, AdjustWindowRectEx and the window
// rectangles agree, every show command, SetWindowPos's z-order places and flags,
// WM_GETMINMAXINFO before size changes, WM_MOVE and WM_SIZE, and the window placement.

#include "UserTestSupport.h"

#include "w32_gdi_functions.h"

namespace {

using namespace usertest;

// Windows are created, moved, shown and destroyed here, and the outcome is read back two ways:
// from the state the getters report and from the messages a window procedure put in the shared
// log. The log is cleared before a step whose messages are checked, so that Only and front see
// that step alone. Within a test the steps build on one another: a size, z-order or activation
// left by one is the starting point of the next, so they cannot be reordered freely. The caret
// test reads window pixels instead, moving the virtual clock by hand.
class Placement : public UserTest {};

TEST_F(Placement, FrameMetricsAgreeEverywhere) {
    const struct {
        DWORD style, exStyle;
        bool menu;
        // The insets are sums of the metrics checked below: 4 + 19 = 23 for a sizing frame and
        // caption, 19 more for a menu bar makes 42, 3 + 19 = 22 for a fixed frame, and 3 + 15 = 18
        // with the small caption of a tool window. Both popup rows expect no frame at all.
        RECT inset; // what the frame takes on each side (top includes caption and menu bar)
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, false, {4, 23, 4, 4}},
        {WS_OVERLAPPEDWINDOW, 0, true, {4, 42, 4, 4}},
        {WS_CAPTION | WS_SYSMENU, 0, false, {3, 22, 3, 3}},
        {WS_CAPTION, WS_EX_TOOLWINDOW, false, {3, 18, 3, 3}},
        {WS_POPUP | WS_BORDER | WS_CAPTION, 0, false, {0, 0, 0, 0}},
        {WS_POPUP, WS_EX_TOPMOST, false, {0, 0, 0, 0}},
    };
    EXPECT_EQ(GetSystemMetrics(SM_CXSIZEFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXFIXEDFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CYSMCAPTION), 15);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    for (const auto &c : cases) {
        // The wanted client area, 200 by 100 at 100, 100. For the first case it grows to 96, 77,
        // 304, 204, a window of 208 by 127.
        RECT adjusted = {100, 100, 300, 200};
        ASSERT_TRUE(AdjustWindowRectEx(&adjusted, c.style, c.menu, c.exStyle));
        EXPECT_EQ(adjusted.left, 100 - c.inset.left);
        EXPECT_EQ(adjusted.top, 100 - c.inset.top);
        EXPECT_EQ(adjusted.right, 300 + c.inset.right);
        EXPECT_EQ(adjusted.bottom, 200 + c.inset.bottom);
        // A window made with that rectangle has exactly the client area asked for.
        HMENU menu = c.menu ? CreateMenu() : nullptr;
        if (menu)
            AppendMenuA(menu, MF_STRING, 1, "&A");
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Framed";
        // Runs again on each pass with the result ignored; the creation below only needs the name
        // to be registered.
        RegisterClassA(&wc);
        HWND h = CreateWindowExA(c.exStyle, "Framed", "", c.style, adjusted.left, adjusted.top,
                                 adjusted.right - adjusted.left, adjusted.bottom - adjusted.top, nullptr,
                                 menu, nullptr, nullptr);
        RECT client, window;
        GetClientRect(h, &client);
        GetWindowRect(h, &window);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        EXPECT_EQ(client.right, 200);
        EXPECT_EQ(client.bottom, 100);
        EXPECT_EQ(window.left, adjusted.left);
        POINT p{0, 0};
        ClientToScreen(h, &p);
        // The client origin lands where the unadjusted rectangle began, which ties the frame's
        // left and top insets to the real window.
        EXPECT_EQ(p.x, 100);
        EXPECT_EQ(p.y, 100);
        ScreenToClient(h, &p);
        EXPECT_EQ(p.x, 0);
        WINDOWPLACEMENT wp{};
        // The length has to be set before the call, as it tells which structure is passed.
        wp.length = sizeof wp;
        ASSERT_TRUE(GetWindowPlacement(h, &wp));
        // Normal positions are in work-area coordinates; they equal screen coordinates here
        // because the work area starts at 0, 0.
        EXPECT_EQ(wp.rcNormalPosition.left, window.left);
        EXPECT_EQ(wp.rcNormalPosition.bottom, window.bottom);
        DestroyWindow(h);
    }
}

// Records the limits it is asked about, and answers a minimum size of its own.
LRESULT CALLBACK LimitedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The time is logged as 0, since these tests do not look at it. For WM_GETMINMAXINFO the
    // logged lParam is a pointer that is good only while the message is being handled.
    Log().push_back(Received{hwnd, message, wParam, lParam, 0});
    if (message == WM_GETMINMAXINFO)
        reinterpret_cast<MINMAXINFO *>(lParam)->ptMinTrackSize = {150, 120};
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(Placement, ShowCommandsSizesAndTheirMessages) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = LimitedProc;
    wc.lpszClassName = "Limited";
    RegisterClassA(&wc);
    const HWND h = CreateWindowExA(0, "Limited", "", WS_OVERLAPPEDWINDOW, 50, 60, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
    // Created visible after the hidden window, so it holds the activation that the next step must
    // leave alone.
    const HWND other = MakeWindow("Other", WS_POPUP | WS_VISIBLE);
    Log().clear();

    // ShowWindow returns whether the window was visible before, not whether it succeeded; this one
    // was created without WS_VISIBLE.
    EXPECT_FALSE(ShowWindow(h, SW_SHOWNOACTIVATE));
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetActiveWindow(), other) << "SW_SHOWNOACTIVATE leaves the activation";

    // A size below the window's own minimum is raised to it, after WM_GETMINMAXINFO.
    Log().clear();
    EXPECT_TRUE(MoveWindow(h, 10, 20, 50, 50, TRUE));
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front().message, WM_GETMINMAXINFO);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 120);
    const std::vector<Received> sizes = Only(WM_SIZE), moves = Only(WM_MOVE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_RESTORED);
    // WM_SIZE carries the client size: 150 less 4 on either side is 142, and 120 less 23 above and
    // 4 below is 93.
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(150 - 8, 120 - 27));
    ASSERT_EQ(moves.size(), 1u);
    // The frame's insets are added to the window's corner, giving 14, 43.
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(10 + 4, 20 + 23)) << "the client origin on the screen";

    // Maximized: the work area, with the frame beyond it; restored: where it was.
    Log().clear();
    ShowWindow(h, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(Only(WM_GETMINMAXINFO).size(), 1u);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, -4);
    EXPECT_EQ(r.top, -4);
    EXPECT_EQ(r.right, 1920 + 4);
    EXPECT_EQ(r.bottom, 1080 + 4);
    ASSERT_FALSE(Only(WM_SIZE).empty());
    // The last WM_SIZE is the one that counts, as the log may hold more than one.
    EXPECT_EQ(Only(WM_SIZE).back().wParam, SIZE_MAXIMIZED);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(h, &wp);
    EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMAXIMIZED));
    // The normal position survives maximizing, which is what the later restore goes back to.
    EXPECT_EQ(wp.rcNormalPosition.left, 10);

    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_NE(GetActiveWindow(), h);
    GetWindowRect(h, &r);
    // A minimized window is parked far off the screen instead of being hidden.
    EXPECT_EQ(r.left, -32000);
    EXPECT_EQ(Only(WM_SIZE).back().wParam, SIZE_MINIMIZED);

    // Goes straight to the normal rectangle, although the window was maximized before it was
    // minimized.
    ShowWindow(h, SW_RESTORE);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_FALSE(IsIconic(h) || IsZoomed(h));

    // The placement round trip in work-area coordinates.
    wp.showCmd = SW_SHOWNORMAL;
    // 400 by 300 is above the minimum of 150 by 120 that LimitedProc sets, so the rectangle is
    // taken unchanged. The length is still the one set earlier.
    wp.rcNormalPosition = {200, 210, 600, 510};
    EXPECT_TRUE(SetWindowPlacement(h, &wp));
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.bottom, 510);
    // A length that is not the structure's size is refused.
    wp.length = 12;
    SetLastError(0);
    EXPECT_FALSE(SetWindowPlacement(h, &wp));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(ShowWindow(h, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(h));
}

TEST_F(Placement, ZOrderBandsAndOwnedWindows) {
    const HWND a = MakeWindow("A", WS_POPUP | WS_VISIBLE);
    const HWND b = MakeWindow("B", WS_POPUP | WS_VISIBLE);
    // Uses the class name "A" that the first MakeWindow call was given, with that window as owner.
    const HWND owned =
        CreateWindowExA(0, "A", "", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, a, nullptr, nullptr, nullptr);
    auto order = [] {
        std::vector<HWND> out;
        // EnumWindows goes from the top of the z-order to the bottom, so the first entry is the
        // topmost window. Returning TRUE keeps it going.
        EnumWindows(
            [](HWND h, LPARAM p) {
                reinterpret_cast<std::vector<HWND> *>(p)->push_back(h);
                return TRUE;
            },
            LPARAM(&out));
        return out;
    };
    // Each new window goes on top, so the order is the reverse of creation.
    EXPECT_EQ(order(), (std::vector<HWND>{owned, b, a}));
    BringWindowToTop(a); // its owned window comes along, above it
    EXPECT_EQ(order(), (std::vector<HWND>{owned, a, b}));
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(GetWindowLongA(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    BringWindowToTop(a);
    EXPECT_EQ(order(), (std::vector<HWND>{b, owned, a})) << "the topmost band stays first";
    // Taken out of the topmost band first, then put beneath the rest.
    SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order().back(), b);
    // For an owned popup GetParent gives the owner, although the popup is no child of it.
    EXPECT_EQ(GetParent(owned), a);
    // A child of the desktop is a top-level popup at screen coordinates.
    const HWND note = CreateWindowExA(0, "A", "", WS_CHILD | WS_VISIBLE, 30, 40, 10, 10, GetDesktopWindow(),
                                      nullptr, nullptr, nullptr);
    EXPECT_EQ(GetParent(note), GetDesktopWindow());
    RECT r;
    GetWindowRect(note, &r);
    EXPECT_EQ(r.left, 30);
    // The window covers 30 to 39 across and 40 to 49 down, so 32, 42 is inside it.
    EXPECT_EQ(WindowFromPoint(POINT{32, 42}), note);
    EXPECT_NE(MonitorFromWindow(note, MONITOR_DEFAULTTONULL), nullptr);
}

TEST_F(Placement, TheActivationGoesBackToTheOwnerWhenAnOwnedWindowGoes) {
    const HWND other = MakeWindow("Other", WS_POPUP | WS_VISIBLE);
    const HWND owner = MakeWindow("Owner", WS_POPUP | WS_VISIBLE);
    const HWND dialog =
        CreateWindowExA(0, "Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, owner, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetActiveWindow(), dialog);
    // The activation passes to the owner, with the focus.
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    ShowWindow(owner, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), other) << "the next shown window";
    // The owner is still hidden, so no window is left to take over and both the activation and the
    // focus become null.
    ShowWindow(other, SW_MINIMIZE);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Placement, TheCaretBlinksOnTheDisplayClockUntilToldNotTo) {
    const HWND h = MakeWindow("Caret", WS_POPUP | WS_VISIBLE);
    SetWindowPos(h, nullptr, 0, 0, 50, 50, SWP_NOZORDER);
    MSG m;
    // Empties the queue first, so that no pending paint is left to draw over the background filled
    // next.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
    HDC dc = GetDC(h);
    RECT all = {0, 0, 50, 50};
    // White underneath makes the inverted caret black, so one pixel tells shown from hidden.
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    ReleaseDC(h, dc);
    auto pixel = [&] {
        std::vector<uint32_t> p;
        int w, hh;
        W32SI_GetWindowPixels(h, &p, &w, &hh);
        // The caret set below covers columns 10 and 11 and rows 5 to 16, so the pixel at 10, 11 is
        // inside it.
        return p[size_t(11) * w + 10];
    };
    ASSERT_TRUE(CreateCaret(h, nullptr, 2, 12));
    SetCaretPos(10, 5);
    EXPECT_EQ(pixel(), 0xFFFFFFu) << "a new caret is hidden";
    ShowCaret(h);
    EXPECT_EQ(pixel(), 0u) << "drawn inverted";
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    // One blink interval turns the caret off, and the next turns it on again.
    W32SI_AdvanceVirtualClock(530);
    EXPECT_EQ(pixel(), 0xFFFFFFu);
    W32SI_AdvanceVirtualClock(530);
    EXPECT_EQ(pixel(), 0u);
    HideCaret(h);
    EXPECT_EQ(pixel(), 0xFFFFFFu);
    ShowCaret(h);
    SetCaretBlinkTime(INFINITE);
    // At 530 a blink this would be nine changes, an odd number that would leave the caret hidden,
    // so a black pixel shows that the blinking stopped.
    W32SI_AdvanceVirtualClock(5000);
    EXPECT_EQ(pixel(), 0u) << "a caret that does not blink stays shown";
    // Painting hides it and shows it again.
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    EXPECT_EQ(pixel(), 0xFFFFFFu);
    EndPaint(h, &ps);
    EXPECT_EQ(pixel(), 0u);
    // Destroying a shown caret also restores the pixels under it.
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(pixel(), 0xFFFFFFu);
    // Puts back the time reported earlier, so INFINITE does not stay behind.
    SetCaretBlinkTime(530);
    // There is no caret left to destroy.
    EXPECT_FALSE(DestroyCaret());
}

TEST(SystemServices, ColoursParametersIconsAndHelp) {
    const struct {
        int index;
        COLORREF colour;
    } colours[] = {
        {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_3DLIGHT, RGB(224, 224, 224)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_INFOBK, RGB(0xFF, 0xFD, 0xF3)},
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_INACTIVECAPTIONTEXT, RGB(128, 128, 128)},
        {COLOR_HOTLIGHT, RGB(0, 0, 255)},
        {COLOR_SCROLLBAR, RGB(224, 224, 224)},
        // A focused window's caption is dark blue with white text, an unfocused one grey.
        {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
        {COLOR_INACTIVECAPTION, RGB(192, 192, 192)},
    };
    for (const auto &c : colours) {
        EXPECT_EQ(GetSysColor(c.index), c.colour) << c.index;
        EXPECT_NE(GetSysColorBrush(c.index), nullptr);
    }
    // Starts as TRUE so that the FALSE checked below must have been written by the call.
    BOOL cues = TRUE;
    EXPECT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0));
    EXPECT_FALSE(cues);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    // Loading the same system icon twice gives the same handle.
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), LoadIconA(nullptr, IDI_APPLICATION));
    SetLastError(0);
    // With no module given, only the predefined icons can be found, and 1 is not one of them.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    SetLastError(0);
    EXPECT_FALSE(WinHelpA(nullptr, "help.hlp", HELP_CONTENTS, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

} // namespace
