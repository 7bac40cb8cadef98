// Window timers on the framework's hidden timer window, driven by the virtual clock: order and
// counts of WM_TIMER, killing and replacing timers, timers that stop themselves, elapsed timers
// that do not pile up, and timer procedures.

#include "UserTestSupport.h"

#include <utility>

namespace {

using namespace usertest;

class Timers : public UserTest {
protected:
    // The hidden timer window as the framework creates it at start-up.
    HWND MakeTimerWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "KVTIMWNC";
        EXPECT_NE(RegisterClassA(&wc), 0);
        HWND hwnd = CreateWindowExA(0, "KVTIMWNC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    // (timer id, milliseconds since start) of every WM_TIMER received.
    std::vector<std::pair<UINT_PTR, ULONGLONG>> Ticks(ULONGLONG start) {
        std::vector<std::pair<UINT_PTR, ULONGLONG>> out;
        for (const Received &r : Only(WM_TIMER))
            out.emplace_back(r.wParam, r.time - start);
        return out;
    }
};

TEST_F(Timers, TwoPeriodsFireInTimeOrderUntilKilledAndTheWindowGoes) {
    HWND hwnd = MakeTimerWindow();
    const ULONGLONG start = W32SI_GetTickCount64();
    const UINT_PTR fast = 0x1000, slow = 0x2000; // the framework uses object addresses as ids
    ASSERT_EQ(SetTimer(hwnd, fast, 100, nullptr), fast);
    ASSERT_EQ(SetTimer(hwnd, slow, 250, nullptr), slow);

    EXPECT_EQ(W32SI_AdvanceVirtualClock(600), 8u);
    // Timers elapsing at the same instant come in the order they were set.
    const std::vector<std::pair<UINT_PTR, ULONGLONG>> expected = {
        {fast, 100}, {fast, 200}, {slow, 250}, {fast, 300},
        {fast, 400}, {fast, 500}, {slow, 500}, {fast, 600},
    };
    EXPECT_EQ(Ticks(start), expected);
    EXPECT_EQ(W32SI_GetTickCount64(), start + 600);
    for (const Received &r : Only(WM_TIMER)) {
        EXPECT_EQ(r.hwnd, hwnd);
        EXPECT_EQ(r.lParam, 0); // no timer procedure
    }

    ASSERT_TRUE(KillTimer(hwnd, fast));
    Log().clear();
    EXPECT_EQ(W32SI_AdvanceVirtualClock(500), 2u);
    const std::vector<std::pair<UINT_PTR, ULONGLONG>> slowOnly = {{slow, 750}, {slow, 1000}};
    EXPECT_EQ(Ticks(start), slowOnly);

    ASSERT_TRUE(DestroyWindow(hwnd));
    Log().clear();
    EXPECT_EQ(W32SI_AdvanceVirtualClock(1000), 0u);
    EXPECT_TRUE(Only(WM_TIMER).empty());
    SetLastError(0);
    EXPECT_FALSE(KillTimer(hwnd, slow));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// A timer with a first delay, as the framework runs one: set with the delay, and re-set with
// its period from its first tick, which replaces the running timer of the same id.
struct DelayedTimer {
    UINT firstDelay;
    UINT period;
    bool delayPending = true;
};

LRESULT CALLBACK DelayedTimerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    auto *timer = reinterpret_cast<DelayedTimer *>(wParam);
    if (timer->delayPending) {
        timer->delayPending = false;
        SetTimer(hwnd, wParam, timer->period, nullptr);
    }
    Log().push_back(Received{hwnd, message, wParam, lParam, W32SI_GetTickCount64()});
    return 0;
}

TEST_F(Timers, AFirstDelaySettlesIntoThePeriodFromTheFirstTick) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DelayedTimerProc;
    wc.lpszClassName = "KVTIMWNC";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND hwnd = CreateWindowExA(0, "KVTIMWNC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    DelayedTimer timer{100, 1000};
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(&timer);
    const ULONGLONG start = W32SI_GetTickCount64();
    ASSERT_EQ(SetTimer(hwnd, id, timer.firstDelay, nullptr), id);

    W32SI_AdvanceVirtualClock(3000);
    const std::vector<std::pair<UINT_PTR, ULONGLONG>> expected = {{id, 100}, {id, 1100}, {id, 2100}};
    EXPECT_EQ(Ticks(start), expected);
}

TEST_F(Timers, SettingAnIdAgainRestartsItAndShortIntervalsAreRaisedToTheMinimum) {
    HWND hwnd = MakeTimerWindow();
    const ULONGLONG start = W32SI_GetTickCount64();
    ASSERT_EQ(SetTimer(hwnd, 7, 100, nullptr), 7u);
    W32SI_AdvanceVirtualClock(60);
    ASSERT_EQ(SetTimer(hwnd, 7, 100, nullptr), 7u); // restarts: next tick 100 ms from now
    W32SI_AdvanceVirtualClock(150);
    const std::vector<std::pair<UINT_PTR, ULONGLONG>> restarted = {{7, 160}};
    EXPECT_EQ(Ticks(start), restarted);

    Log().clear();
    ASSERT_EQ(SetTimer(hwnd, 8, 0, nullptr), 8u); // a period of 0 is handed over unchanged
    ASSERT_TRUE(KillTimer(hwnd, 7));
    W32SI_AdvanceVirtualClock(100);
    EXPECT_EQ(Only(WM_TIMER).size(), 100u / USER_TIMER_MINIMUM);
}

TEST_F(Timers, AnElapsedTimerGivesOneMessageHoweverLongNobodyLooked) {
    HWND hwnd = MakeTimerWindow();
    ASSERT_NE(SetTimer(hwnd, 1, 100, nullptr), 0u);
    w32hl::ClockAdvanceTo(W32SI_GetTickCount64() + 1000); // time passes without a message loop

    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)); // the same message, now taken
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(m.time, W32SI_GetTickCount());
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// A timer that fires once stops itself from its own tick; the window may also go in a tick.
UINT_PTR g_selfStopping = 0;
LRESULT CALLBACK StopsItselfProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        Log().push_back(Received{hwnd, message, wParam, lParam, W32SI_GetTickCount64()});
        if (wParam == g_selfStopping)
            KillTimer(hwnd, wParam);
        else
            DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(Timers, ATimerStoppedOrAWindowDestroyedInATickDeliversNothingMore) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = StopsItselfProc;
    wc.lpszClassName = "StopsItself";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND a = CreateWindowExA(0, "StopsItself", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowExA(0, "StopsItself", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    g_selfStopping = 11;
    ASSERT_NE(SetTimer(a, 11, 50, nullptr), 0u);
    ASSERT_NE(SetTimer(b, 12, 30, nullptr), 0u);
    ASSERT_NE(SetTimer(b, 13, 30, nullptr), 0u); // elapses with 12, but b is gone by then

    EXPECT_EQ(W32SI_AdvanceVirtualClock(1000), 2u);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].wParam, 12u);
    EXPECT_EQ(Log()[1].wParam, 11u);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_TRUE(IsWindow(a));
}

std::vector<std::pair<UINT_PTR, DWORD>> g_procCalls;
void CALLBACK RecordingTimerProc(HWND, UINT message, UINT_PTR id, DWORD time) {
    EXPECT_EQ(message, WM_TIMER);
    g_procCalls.emplace_back(id, time);
}

TEST_F(Timers, ThreadTimersGetTheirOwnIdsAndCallTheirProcedure) {
    g_procCalls.clear();
    const UINT_PTR first = SetTimer(nullptr, 0, 40, RecordingTimerProc);
    const UINT_PTR second = SetTimer(nullptr, 0, 40, RecordingTimerProc);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(W32SI_AdvanceVirtualClock(80), 4u);
    ASSERT_EQ(g_procCalls.size(), 4u);
    EXPECT_EQ(g_procCalls[0].first, first);
    EXPECT_EQ(g_procCalls[1].first, second);
    EXPECT_TRUE(KillTimer(nullptr, first));
    EXPECT_TRUE(KillTimer(nullptr, second));
    SetLastError(0);
    EXPECT_FALSE(KillTimer(nullptr, second));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Timers, APostedTimerMessageNeverRunsAnAddressItCarries) {
    HWND hwnd = MakeTimerWindow();
    g_procCalls.clear();
    ASSERT_TRUE(PostMessageA(hwnd, WM_TIMER, 5, reinterpret_cast<LPARAM>(&RecordingTimerProc)));
    EXPECT_EQ(W32SI_AdvanceVirtualClock(0), 1u);
    EXPECT_TRUE(g_procCalls.empty());
    ASSERT_EQ(Only(WM_TIMER).size(), 1u); // it reached the window procedure as any message does
}

TEST_F(Timers, GetMessageWaitsForTheNextTimerByMovingTheClock) {
    HWND hwnd = MakeTimerWindow();
    const ULONGLONG start = W32SI_GetTickCount64();
    ASSERT_NE(SetTimer(hwnd, 3, 1000, nullptr), 0u);
    MSG m;
    int ticks = 0;
    BOOL r;
    while ((r = GetMessageA(&m, nullptr, 0, 0)) > 0) {
        DispatchMessageA(&m);
        if (m.message == WM_TIMER && ++ticks == 3)
            PostQuitMessage(4);
    }
    EXPECT_EQ(r, FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 4u);
    EXPECT_EQ(W32SI_GetTickCount64(), start + 3000);
}

} // namespace

namespace {

TEST(VirtualClock, TheKernelTickCountFollowsIt) {
    const ULONGLONG kernelStart = GetTickCount64();
    EXPECT_EQ(kernelStart, W32SI_GetTickCount64());
    W32SI_AdvanceVirtualClock(1234);
    EXPECT_EQ(GetTickCount64(), kernelStart + 1234);
    EXPECT_EQ(GetTickCount(), DWORD(kernelStart + 1234)); // a second read moves it by microseconds
}

TEST(VirtualClock, APollingLoopEndsAfterAFixedNumberOfReads) {
    // A stopwatch loop: redraw until ten seconds have passed. The n-th read since the wait adds
    // n microseconds, one millisecond from the thousandth on: 1000 reads cover 500.5 ms, and the
    // 10,500th passes ten seconds. The first read starts the stopwatch.
    W32SI_AdvanceVirtualClock(1);
    const ULONGLONG start = GetTickCount64();
    int reads = 0;
    while (GetTickCount64() - start < 10000)
        ++reads;
    EXPECT_EQ(reads, 10498);
    // The first read after a wait sees the wait's time.
    const ULONGLONG before = W32SI_GetTickCount64();
    W32SI_AdvanceVirtualClock(500);
    EXPECT_EQ(GetTickCount64(), before + 500);
}

TEST(VirtualClock, EveryProgramClockFollowsItAndSleepMovesIt) {
    LARGE_INTEGER counter0, counter1, frequency;
    FILETIME day0, day1;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    W32SI_AdvanceVirtualClock(1);
    QueryPerformanceCounter(&counter0); // 1 microsecond after the wait
    GetSystemTimeAsFileTime(&day0);     // 2 more
    const ULONGLONG tick0 = W32SI_GetTickCount64();
    Sleep(30); // sleeps for real, and the virtual clock moves on as much
    EXPECT_EQ(W32SI_GetTickCount64(), tick0 + 30);
    W32SI_AdvanceVirtualClock(2000);
    QueryPerformanceCounter(&counter1); // the same microseconds after the waits
    GetSystemTimeAsFileTime(&day1);
    const auto ticks = [](const FILETIME &f) {
        return (ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    EXPECT_EQ((counter1.QuadPart - counter0.QuadPart) * 1000000 / frequency.QuadPart, 2030 * 1000);
    EXPECT_EQ(ticks(day1) - ticks(day0), 2030u * 10000u);
}

} // namespace
