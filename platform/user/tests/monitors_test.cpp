// The headless display as monitors: one primary monitor that is the whole screen, found by point,
// described with or without its device name, enumerated against a clipping rectangle, and a work
// area that is the whole screen.

#include "UserTestSupport.h"

#include "w32_gdi_functions.h"

#include <cstring>
#include <vector>

namespace {

using namespace usertest;

// The fixture sets a 1366 by 768 screen before a test body runs and puts back 1920 by 1080 after
// it, and the tests compare what the calls report with that rectangle, edge by edge, through
// SameRect. Enumeration results travel through Record, which finds the test's own Enumeration
// through the LPARAM, stores the call there and returns the answer the test chose. Calls expected
// to fail are made after SetLastError(0), so the error code read afterwards comes from that call.
bool SameRect(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A screen of a size no default has, for the length of one test.
class Monitors : public UserTest {
protected:
    // The base fixture comes up first, then the screen changes. The fatal assertion keeps the test
    // body from running on a screen of the wrong size.
    void SetUp() override {
        UserTest::SetUp();
        ASSERT_TRUE(W32SI_SetScreenDevice(1366, 768, 32, 96));
    }
    // Undone in reverse order. The size outlives the test unless it is put back, and the placement
    // tests count on 1920 by 1080 for a maximized window without setting it.
    void TearDown() override {
        W32SI_SetScreenDevice(1920, 1080, 32, 96);
        UserTest::TearDown();
    }
    // Must match the size given in SetUp. Right and bottom are exclusive, so the last pixel on the
    // screen is 1365, 767.
    const RECT screen{0, 0, 1366, 768};
};

// One callback call, with the rectangle held by value so that it can be checked after the
// enumeration has returned.
struct Enumerated {
    HMONITOR monitor;
    HDC dc;
    RECT rect;
};

// The answer is what Record returns from its calls; TRUE asks for the next monitor.
struct Enumeration {
    std::vector<Enumerated> calls;
    BOOL answer = TRUE;
};

// The data must be the address of a living Enumeration. A local one will do, because
// EnumDisplayMonitors makes its calls before it returns.
BOOL CALLBACK Record(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data) {
    Enumeration &e = *reinterpret_cast<Enumeration *>(data);
    e.calls.push_back(Enumerated{monitor, dc, *rect});
    return e.answer;
}

TEST_F(Monitors, TheOneMonitorIsTheWholeScreenAndSoIsItsWorkArea) {
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, nullptr);

    MONITORINFOEXA info{};
    // The size tells the call which of the two structures it was given; with the longer one it
    // fills in the device name too.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(monitor, reinterpret_cast<LPMONITORINFO>(&info)));
    EXPECT_TRUE(SameRect(info.rcMonitor, screen));
    EXPECT_TRUE(SameRect(info.rcWork, screen));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY1");
    EXPECT_EQ(info.rcMonitor.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(info.rcMonitor.bottom, GetSystemMetrics(SM_CYSCREEN));

    // Starts with values no screen has, so a call that succeeds without writing cannot pass.
    RECT workArea{-7, -7, -7, -7};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
    EXPECT_TRUE(SameRect(workArea, screen));
}

TEST_F(Monitors, APointOffTheScreenFindsTheMonitorOnlyWhenTheFlagsAskForADefault) {
    // The points sit on both sides of the exclusive edges: 1365, 767 is the last pixel inside,
    // while 1366, 0 and 0, 768 are the first ones outside.
    const struct {
        POINT point;
        bool onScreen;
    } cases[] = {
        {{0, 0}, true},    {{1365, 767}, true}, {{683, 384}, true}, {{1366, 0}, false},
        {{0, 768}, false}, {{-1, 10}, false},   {{10, -1}, false},  {{100000, 100000}, false},
    };
    HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    ASSERT_NE(primary, nullptr);
    for (const auto &c : cases) {
        const std::string where = std::to_string(c.point.x) + ", " + std::to_string(c.point.y);
        EXPECT_EQ(MonitorFromPoint(c.point, MONITOR_DEFAULTTONULL), c.onScreen ? primary : nullptr) << where;
        EXPECT_EQ(MonitorFromPoint(c.point, MONITOR_DEFAULTTOPRIMARY), primary) << where;
        EXPECT_EQ(MonitorFromPoint(c.point, MONITOR_DEFAULTTONEAREST), primary) << where;
    }
}

TEST_F(Monitors, TheShortInformationIsFilledWithinItsSizeAndBadRequestsFail) {
    HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
    // The short structure inside a larger buffer: nothing past it may be written.
    unsigned char buffer[sizeof(MONITORINFOEXA)];
    // A filler other than zero, so that even zeros written past the short structure would show.
    std::memset(buffer, 0xA5, sizeof buffer);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Puts the short size at the front of the buffer; the bytes behind it keep the filler.
    std::memcpy(buffer, &info, sizeof info);
    ASSERT_TRUE(GetMonitorInfoA(monitor, reinterpret_cast<LPMONITORINFO>(buffer)));
    std::memcpy(&info, buffer, sizeof info);
    EXPECT_TRUE(SameRect(info.rcMonitor, screen));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    // Covers the bytes by which the longer structure exceeds the short one, where the device name
    // would go.
    for (size_t i = sizeof(MONITORINFO); i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], 0xA5) << i;

    // Only the two exact structure sizes are accepted: one byte less than the short one or one
    // more than the long one fails. The address of the buffer serves as a handle that is not null
    // and yet names no monitor.
    const struct {
        HMONITOR monitor;
        DWORD size;
        DWORD error;
    } failures[] = {
        {monitor, 0, ERROR_INVALID_PARAMETER},
        {monitor, sizeof(MONITORINFO) - 1, ERROR_INVALID_PARAMETER},
        {monitor, sizeof(MONITORINFOEXA) + 1, ERROR_INVALID_PARAMETER},
        {nullptr, sizeof(MONITORINFO), ERROR_INVALID_MONITOR_HANDLE},
        {reinterpret_cast<HMONITOR>(buffer), sizeof(MONITORINFO), ERROR_INVALID_MONITOR_HANDLE},
    };
    for (const auto &f : failures) {
        MONITORINFO untouched{};
        untouched.cbSize = f.size;
        SetLastError(0);
        EXPECT_FALSE(GetMonitorInfoA(f.monitor, &untouched)) << f.size;
        EXPECT_EQ(GetLastError(), f.error) << f.size;
        // A refused request leaves the zeroed rectangle as it was.
        EXPECT_TRUE(SameRect(untouched.rcMonitor, RECT{})) << f.size;
    }
    SetLastError(0);
    EXPECT_FALSE(GetMonitorInfoA(monitor, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Monitors, EnumerationMeetsTheClippingRectangle) {
    HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
    // The callback is expected to see the clip cut to the screen: 1300, 700, 1500, 900 becomes
    // 1300, 700, 1366, 768. Where clipped is false a null pointer is passed and the clip is not
    // used.
    const struct {
        bool clipped;
        RECT clip;
        bool called;
        RECT seen;
    } cases[] = {
        {false, {}, true, {0, 0, 1366, 768}},
        {true, {-100, -100, 100000, 100000}, true, {0, 0, 1366, 768}},
        {true, {100, 200, 300, 400}, true, {100, 200, 300, 400}},
        {true, {1300, 700, 1500, 900}, true, {1300, 700, 1366, 768}},
        {true, {1366, 0, 1500, 768}, false, {}}, // touches the screen's edge only
        {true, {300, 300, 200, 400}, false, {}}, // empty
    };
    for (const auto &c : cases) {
        Enumeration e;
        // Succeeds even when the clip meets no monitor and the callback is never called.
        EXPECT_TRUE(EnumDisplayMonitors(nullptr, c.clipped ? &c.clip : nullptr, &Record,
                                        reinterpret_cast<LPARAM>(&e)));
        // Fatal, because the checks below index the first call.
        ASSERT_EQ(e.calls.size(), c.called ? 1u : 0u) << c.clip.left << ", " << c.clip.top;
        if (c.called) {
            EXPECT_EQ(e.calls[0].monitor, primary);
            EXPECT_EQ(e.calls[0].dc, nullptr);
            EXPECT_TRUE(SameRect(e.calls[0].rect, c.seen)) << c.clip.left << ", " << c.clip.top;
        }
    }

    // A device context is handed to the callback; an answer of FALSE ends the enumeration.
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    Enumeration e;
    e.answer = FALSE;
    EnumDisplayMonitors(dc, nullptr, &Record, reinterpret_cast<LPARAM>(&e));
    ASSERT_EQ(e.calls.size(), 1u);
    EXPECT_EQ(e.calls[0].dc, dc);
    DeleteDC(dc);

    SetLastError(0);
    EXPECT_FALSE(EnumDisplayMonitors(nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Monitors, OnlyTheWorkAreaIsASystemParameter) {
    const UINT unknown[] = {0x0000, 0x0029 /* non-client metrics */, 0x0031, 0x2000};
    for (UINT action : unknown) {
        // Four different values, so a write to any one edge would be noticed.
        RECT untouched{1, 2, 3, 4};
        SetLastError(0);
        EXPECT_FALSE(SystemParametersInfoA(action, 0, &untouched, 0)) << action;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << action;
        EXPECT_TRUE(SameRect(untouched, RECT{1, 2, 3, 4})) << action;
    }
    SetLastError(0);
    // The known action still needs somewhere to put its rectangle.
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
