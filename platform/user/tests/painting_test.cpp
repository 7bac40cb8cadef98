// Surfaces, painting and the composed screen: a window program with an overlapped window that
// has a menu bar, an owned popup and a topmost tool window paints through BeginPaint and GetDC;
// the read-backs show each window's picture and the screen shows them stacked; the WM_PAINT
// traffic of InvalidateRect, InvalidateRgn, ValidateRect and UpdateWindow.

#include "UserTestSupport.h"

#include "w32_gdi_functions.h"

namespace {

using namespace usertest;

// Paints its client area in the colour kept in its user data, through BeginPaint.
LRESULT CALLBACK SolidProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Received{hwnd, message, wParam, lParam, W32SI_GetTickCount64()});
    if (message == WM_GETMINMAXINFO) // allows any size, as a program may
        reinterpret_cast<MINMAXINFO *>(lParam)->ptMaxTrackSize = {100000, 100000};
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(COLORREF(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Painting : public UserTest {
protected:
    HWND Make(DWORD exStyle, DWORD style, RECT r, COLORREF colour, HWND owner = nullptr,
              HMENU menu = nullptr) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = SolidProc;
        wc.lpszClassName = "Solid";
        RegisterClassA(&wc);
        HWND h = CreateWindowExA(exStyle, "Solid", "Solid", style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, owner, menu, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        SetWindowLongPtrA(h, GWLP_USERDATA, LONG_PTR(colour));
        return h;
    }

    static uint32_t Pixel(COLORREF c) {
        return (uint32_t(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }

    static uint32_t ScreenAt(int x, int y) {
        std::vector<uint32_t> screen;
        int w, h;
        W32SI_GetScreenPixels(&screen, &w, &h);
        return screen[size_t(y) * w + x];
    }

    // Dispatches what is queued.
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
    }
};

constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 220);

// The frame draws the active window's caption in the active caption colour and every other
// window's in the inactive one; activating the other window swaps them.
TEST_F(Painting, TheActiveWindowsCaptionStandsApartFromAnInactiveOne) {
    const HWND first = Make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, kRed);
    const HWND second = Make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {500, 100, 800, 300}, kGreen);
    // Inside the caption band, right of the title: the frame (4) above it, the band 19 high.
    const auto captionOf = [](HWND h) {
        std::vector<uint32_t> pixels;
        int w = 0, height = 0;
        EXPECT_TRUE(W32SI_GetWindowPixels(h, &pixels, &w, &height));
        return pixels.empty() ? 0u : pixels[size_t(4 + 9) * w + size_t(w - 20)];
    };
    const uint32_t active = Pixel(GetSysColor(COLOR_ACTIVECAPTION));
    const uint32_t inactive = Pixel(GetSysColor(COLOR_INACTIVECAPTION));
    ASSERT_NE(active, inactive);
    const HWND order[] = {first, second, first};
    for (HWND on : order) {
        SetActiveWindow(on);
        Pump();
        EXPECT_EQ(captionOf(first), on == first ? active : inactive) << (on == first ? "first" : "second");
        EXPECT_EQ(captionOf(second), on == second ? active : inactive) << (on == first ? "first" : "second");
    }
    DestroyWindow(second);
    DestroyWindow(first);
}

// A new title shows in the caption the frame draws at once (a program names its open document
// there after the window is shown), with no window manager to draw it.
TEST_F(Painting, ANewTitleIsDrawnInTheCaptionAtOnce) {
    const HWND h = Make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 600, 300}, kRed);
    SetActiveWindow(h);
    Pump();
    // The caption band's pixels in the text's colour: the title's ink.
    const auto ink = [h] {
        std::vector<uint32_t> pixels;
        int w = 0, height = 0;
        EXPECT_TRUE(W32SI_GetWindowPixels(h, &pixels, &w, &height));
        const uint32_t background = Pixel(GetSysColor(COLOR_ACTIVECAPTION));
        int count = 0;
        for (int y = 5; y < 4 + 18 && y < height; ++y)
            for (int x = 4; x < w - 4; ++x)
                count += pixels[size_t(y) * w + x] != background;
        return count;
    };
    const int before = ink();
    EXPECT_GT(before, 0);
    SetWindowTextA(h, "Dravik - Kestrel Field Noise Study.dravik");
    EXPECT_GT(ink(), 2 * before) << "drawn without a paint message";
    Pump();
    SetWindowTextA(h, "Solid");
    EXPECT_EQ(ink(), before);
    DestroyWindow(h);
}

TEST_F(Painting, ThreeWindowsPaintAndStackOnTheScreen) {
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    const HWND main = Make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400}, kRed, nullptr, bar);
    const HWND popup = Make(0, WS_POPUP | WS_VISIBLE, {300, 200, 450, 300}, kGreen, main);
    const HWND tool = Make(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_POPUP, {50, 50, 350, 150}, kBlue);
    ShowWindow(tool, SW_SHOWNA);
    // Showing the main window again brings it to the top of its band, its popup above it, but
    // never above the topmost tool window.
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();

    // The client area starts below the frame (4), caption (19) and menu bar (19).
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 400 - 8);
    EXPECT_EQ(client.bottom, 300 - 4 - 19 - 19 - 4);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    EXPECT_EQ(origin.x, 104);
    EXPECT_EQ(origin.y, 142);

    std::vector<uint32_t> pixels;
    int w, h;
    ASSERT_TRUE(W32SI_GetWindowPixels(main, &pixels, &w, &h));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(pixels[size_t(4 + 19 + 19) * w + 4], Pixel(kRed));                    // first client pixel
    EXPECT_EQ(pixels[size_t(4 + 19 + 5) * w + 40], Pixel(GetSysColor(COLOR_MENU))); // the bar

    const struct {
        int x, y;
        COLORREF expected;
        const char *what;
    } spots[] = {
        {200, 300, kRed, "main window alone"},
        {320, 250, kGreen, "owned popup above its owner"},
        {320, 120, kBlue, "topmost tool window above both"},
        {120, 60, kBlue, "tool window over the desktop"},
        {10, 10, GetSysColor(COLOR_BACKGROUND), "desktop"},
        {420, 290, kGreen, "popup beyond the tool window"},
    };
    for (const auto &spot : spots)
        EXPECT_EQ(ScreenAt(spot.x, spot.y), Pixel(spot.expected)) << spot.what;

    // GetDC draws at once into the surface, clipped to the client area.
    HDC dc = GetDC(popup);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT beyond = {-50, -50, 10, 10};
    FillRect(dc, &beyond, white);
    DeleteObject(white);
    ReleaseDC(popup, dc);
    EXPECT_EQ(ScreenAt(305, 205), 0xFFFFFFu);
    EXPECT_EQ(ScreenAt(295, 195), Pixel(kRed)) << "drawing outside the client area is cut off";

    const RECT shot = {0, 0, 600, 450};
    EXPECT_TRUE(W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/painting_three_windows.png").c_str(),
                                    &shot));
    DestroyWindow(tool);
    DestroyWindow(main); // takes its popup with it
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(ScreenAt(320, 120), Pixel(GetSysColor(COLOR_BACKGROUND)));
}

TEST_F(Painting, UpdateRegionsGiveOneCoalescedPaint) {
    const HWND hwnd = Make(0, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, kRed);
    Pump();
    Log().clear();
    auto order = [] {
        std::vector<UINT> seen;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            seen.push_back(m.message);
            DispatchMessageA(&m);
        }
        return seen;
    };

    // Posted and input messages come before the one WM_PAINT, and WM_TIMER after it.
    SetTimer(hwnd, 1, 10, nullptr);
    W32SI_AdvanceVirtualClock(0);
    w32hl::ClockAdvanceTo(W32SI_GetTickCount64() + 10);
    InvalidateRect(hwnd, nullptr, TRUE);
    RECT part = {10, 10, 20, 20};
    InvalidateRect(hwnd, &part, FALSE);
    HRGN r = CreateRectRgn(50, 50, 60, 60);
    InvalidateRgn(hwnd, r, FALSE);
    DeleteObject(r);
    PostMessageA(hwnd, WM_USER, 0, 0);
    W32SI_MovePointer(50, 50);
    EXPECT_EQ(order(), (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
    KillTimer(hwnd, 1);

    // A validated window gets no WM_PAINT; a part left over still does.
    InvalidateRect(hwnd, nullptr, FALSE);
    ValidateRect(hwnd, nullptr);
    EXPECT_EQ(order(), std::vector<UINT>{});
    InvalidateRect(hwnd, &part, FALSE);
    RECT half = {10, 10, 15, 20};
    ValidateRect(hwnd, &half);
    RECT left;
    EXPECT_TRUE(GetUpdateRect(hwnd, &left, FALSE));
    EXPECT_EQ(left.left, 15);
    EXPECT_EQ(left.right, 20);
    EXPECT_EQ(order(), std::vector<UINT>{WM_PAINT});

    // UpdateWindow paints at once, and only when something is invalid.
    Log().clear();
    UpdateWindow(hwnd);
    EXPECT_TRUE(Only(WM_PAINT).empty());
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
    EXPECT_EQ(Only(WM_ERASEBKGND).size(), 1u);
    EXPECT_EQ(order(), std::vector<UINT>{});
}

TEST_F(Painting, BeginPaintClipsToTheUpdateRegion) {
    const HWND hwnd = Make(0, WS_POPUP | WS_VISIBLE, {0, 0, 40, 40}, kRed);
    Pump();
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(kBlue));
    RECT part = {0, 0, 10, 10};
    InvalidateRect(hwnd, &part, FALSE);
    Pump(); // the procedure fills its whole client area, but only the update region takes it
    std::vector<uint32_t> pixels;
    int w, h;
    W32SI_GetWindowPixels(hwnd, &pixels, &w, &h);
    EXPECT_EQ(pixels[5 * w + 5], Pixel(kBlue));
    EXPECT_EQ(pixels[20 * w + 20], Pixel(kRed));
}

TEST_F(Painting, SurfacesBeyondTheBitmapLimitAreRefused) {
    const HWND hwnd = Make(0, WS_POPUP | WS_VISIBLE, {0, 0, 40, 40}, kRed);
    const struct {
        int cx, cy;
        BOOL ok;
    } cases[] = {{100, 100, TRUE}, {40000, 10, FALSE}, {30000, 30000, FALSE}, {-5, 10, TRUE}};
    for (const auto &c : cases) {
        SetLastError(0);
        EXPECT_EQ(SetWindowPos(hwnd, nullptr, 0, 0, c.cx, c.cy, SWP_NOZORDER), c.ok) << c.cx << " x " << c.cy;
        if (!c.ok) {
            EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
        }
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 0) << "a negative size is an empty window";
    EXPECT_TRUE(IsWindow(hwnd));
}

} // namespace
