// The queue's harder rules: SendMessage re-entering a procedure, nested message loops, the
// window filter with painting, another thread's post waking a waiting GetMessage, the idle
// driver scripting a whole run, the idle limit, and windows that destroy themselves.

#include "UserTestSupport.h"

#include <future>
#include <set>
#include <thread>

namespace {

using namespace usertest;

class Queue : public UserTest {};

// WM_USER sends WM_USER + 1 to itself and adds one to the answer; WM_USER + 2 runs a nested
// loop until WM_USER + 3 arrives.
LRESULT CALLBACK NestingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Received{hwnd, message, wParam, lParam, 0});
    switch (message) {
    case WM_USER:
        return SendMessageA(hwnd, WM_USER + 1, wParam + 1, 0) + 1;
    case WM_USER + 1:
        return LRESULT(wParam) * 10;
    case WM_USER + 2: {
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0) > 0) {
            DispatchMessageA(&m);
            if (m.message == WM_USER + 3)
                break;
        }
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

HWND MakeNesting() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = NestingProc;
    wc.lpszClassName = "Nesting";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "Nesting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(Queue, SendMessageReentersAndNestedLoopsRunOnTheThreadsStack) {
    const HWND h = MakeNesting();
    EXPECT_EQ(SendMessageA(h, WM_USER, 4, 0), 51);
    Log().clear();
    PostMessageA(h, WM_USER + 2, 0, 0);
    PostMessageA(h, WM_USER + 5, 0, 0); // taken by the nested loop
    PostMessageA(h, WM_USER + 3, 0, 0); // ends the nested loop
    PostMessageA(h, WM_USER + 6, 0, 0); // left for the outer loop
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    DispatchMessageA(&m);
    std::vector<UINT> seen;
    for (const Received &r : Log())
        seen.push_back(r.message);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 2, WM_USER + 5, WM_USER + 3}));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 6);
}

TEST_F(Queue, TheWindowFilterTakesOnlyThatWindowsMessagesAndPaint) {
    const HWND a = MakeWindow("A", WS_POPUP | WS_VISIBLE);
    const HWND b = MakeWindow("B", WS_POPUP | WS_VISIBLE);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
    PostMessageA(b, WM_USER, 0, 0);
    InvalidateRect(b, nullptr, FALSE);
    InvalidateRect(a, nullptr, FALSE);
    ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    EXPECT_EQ(m.message, UINT(WM_PAINT));
    ValidateRect(a, nullptr);
    EXPECT_FALSE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, b);
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
}

TEST_F(Queue, APostFromAnotherThreadWakesAWaitingGetMessage) {
    const HWND h = MakeWindow();
    std::promise<void> waiting, ready;
    std::thread poster([&] {
        MSG m;
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); // this thread has a queue: it may post
        ready.set_value();
        waiting.get_future().wait();
        PostMessageA(h, WM_USER + 7, 0, 0);
    });
    // The idle driver runs when GetMessage is about to wait: only then does the other thread post.
    bool told = false;
    ScriptedDriver driver({[&] {
        told = true;
        waiting.set_value();
    }});
    ready.get_future().wait();
    MSG m;
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER + 7);
    EXPECT_TRUE(told);
    poster.join();
    // With the other thread gone and nothing to come, GetMessage gives up instead of waiting.
    SetLastError(0);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_POSSIBLE_DEADLOCK);
}

// A small program: types into its window, closes it with a click on a button area, and quits.
LRESULT CALLBACK ProgramProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Received{hwnd, message, wParam, lParam, W32SI_GetTickCount64()});
    switch (message) {
    case WM_LBUTTONDOWN:
        DestroyWindow(hwnd); // from its own procedure
        return 0;
    case WM_DESTROY:
        PostQuitMessage(3);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

TEST_F(Queue, AnIdleDriverScriptsAWholeRunOfAProgram) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ProgramProc;
    wc.lpszClassName = "Program";
    RegisterClassA(&wc);
    const HWND h = CreateWindowExA(0, "Program", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
    SetTimer(h, 1, 1000, nullptr); // the program's own heartbeat
    ScriptedDriver driver({
        [] { W32SI_TypeText("ok"); },
        [] {}, // a second passes
        [] {
            W32SI_Click(10, 10, VK_LBUTTON);
            W32SI_TypeText("late"); // queued for a window that is gone by then
        },
    });
    std::string typed;
    int timers = 0;
    MSG m;
    BOOL got;
    while ((got = GetMessageA(&m, nullptr, 0, 0)) > 0) {
        TranslateMessage(&m);
        typed += m.message == WM_CHAR ? std::string(1, char(m.wParam)) : "";
        timers += m.message == WM_TIMER;
        DispatchMessageA(&m);
    }
    EXPECT_EQ(got, FALSE);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(typed, "ok");
    EXPECT_EQ(timers, 1);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(Log().back().message, WM_NCDESTROY) << "nothing reaches a window after WM_NCDESTROY";
}

TEST_F(Queue, AnUndrivenProgramEndsAtTheIdleLimit) {
    const HWND h = MakeWindow("Idle", WS_POPUP | WS_VISIBLE);
    W32SI_SetIdleLimit(5000);
    const ULONGLONG start = W32SI_GetTickCount64();
    SetTimer(h, 1, 1000, nullptr);
    int timers = 0;
    MSG m;
    BOOL got;
    testing::internal::CaptureStderr();
    while ((got = GetMessageA(&m, nullptr, 0, 0)) > 0) {
        timers += m.message == WM_TIMER;
        DispatchMessageA(&m);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, -1);
    EXPECT_EQ(GetLastError(), ERROR_POSSIBLE_DEADLOCK);
    EXPECT_EQ(timers, 5);
    EXPECT_EQ(W32SI_GetTickCount64(), start + 5000);
    // The failure's code is the report: the program that waited says in its own words why it ends.
    EXPECT_EQ(said, "");
    // Input counts the limit from the start again.
    W32SI_TypeKey(VK_SPACE);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    W32SI_SetIdleLimit(3600000);
}

TEST_F(Queue, HandlesAreNeverReused) {
    std::set<HWND> seen;
    for (int i = 0; i < 50; ++i) {
        const HWND h = MakeWindow();
        EXPECT_TRUE(seen.insert(h).second);
        DestroyWindow(h);
        EXPECT_FALSE(IsWindow(h));
    }
    std::set<HMENU> menus;
    for (int i = 0; i < 20; ++i) {
        const HMENU m = CreateMenu();
        EXPECT_TRUE(menus.insert(m).second);
        DestroyMenu(m);
    }
}

} // namespace
