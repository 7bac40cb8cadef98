// Times the headless window manager's growing work: composing the 1920 x 1080 screen from N
// overlapping 400 x 300 windows (beside copying the same bytes with memcpy, its fairest peer),
// painting each window through BeginPaint and FillRect, and posting and dispatching messages.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "w32_gdi_functions.h"
#include "w32_user_api.h"

namespace {

// Times three kinds of window work in turn on one set of pop-up windows that share a single window
// procedure. That procedure fills the invalid rectangle between BeginPaint and EndPaint, which
// clears the update region so that WM_PAINT does not keep coming, and leaves other messages to
// DefWindowProcA. The windows must exist before the first timing, and the screen size reported by
// the composing step sizes the buffer for the memcpy comparison.
LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_HIGHLIGHT));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char **argv) {
    const int windows = argc > 1 ? std::atoi(argv[1]) : 50;
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "Bench";
    RegisterClassA(&wc);
    std::vector<HWND> made;
    // The offsets keep each 400 x 300 window within 1920 x 1080, reaching at most 1499 + 400 =
    // 1899 and 759 + 300 = 1059; the memcpy loop relies on this too.
    for (int i = 0; i < windows; ++i)
        made.push_back(CreateWindowExA(0, "Bench", "", WS_POPUP | WS_VISIBLE, (i * 37) % 1500, (i * 23) % 760,
                                       400, 300, nullptr, nullptr, nullptr, nullptr));

    const int rounds = 20;
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (HWND h : made) {
            // UpdateWindow sends WM_PAINT only when the update region is not empty, so each round
            // must invalidate first.
            InvalidateRect(h, nullptr, FALSE);
            UpdateWindow(h);
        }
    const double paint = Seconds(start) / rounds;

    std::vector<uint32_t> screen;
    int width = 0, height = 0;
    start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        W32SI_GetScreenPixels(&screen, &width, &height);
    const double compose = Seconds(start) / rounds;

    // The peer: the same bytes copied with memcpy into a screen-sized buffer.
    std::vector<uint32_t> source(size_t(400) * 300, 0x123456), target(size_t(width) * height);
    start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        std::fill(target.begin(), target.end(), 0);
        // Repeats the windows' positions and order, row by row: on a screen 1920 wide, window 1
        // starts at pixel 23 * 1920 + 37 = 44197.
        for (int i = 0; i < windows; ++i)
            for (int y = 0; y < 300; ++y)
                std::memcpy(&target[size_t((i * 23) % 760 + y) * width + (i * 37) % 1500],
                            &source[size_t(y) * 400], 400 * 4);
    }
    const double peer = Seconds(start) / rounds;

    const int messages = 200000;
    start = std::chrono::steady_clock::now();
    MSG m;
    for (int i = 0; i < messages; ++i) {
        // A message is taken off the queue after each post, so the queue does not build up;
        // WM_USER ends in DefWindowProcA.
        PostMessageA(made[size_t(i) % made.size()], WM_USER, 0, 0);
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
    }
    const double perMessage = Seconds(start) / messages;

    std::printf("windows %d: paint all %.3f ms, compose screen %.3f ms (memcpy peer %.3f ms, ratio %.2f), "
                "post+dispatch %.2f us a message\n",
                windows, paint * 1e3, compose * 1e3, peer * 1e3, compose / peer, perMessage * 1e6);
    return 0;
}
