/*
 * Checks the window, message, menu, timer and caret wrappers from both sides: failing calls must
 * throw under the name of the Windows function, without its A suffix, and results that merely look
 * like failures must come back unchanged. The failure tests walk tables of names and calls, run
 * each call through DescribeFailure and compare the part before the bar. The success tests
 * register a class, create a window from it and destroy it once the calls that need it are done.
 */
#include "KVLOW_WINUSER.h"

#include "KVTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <w32_user_api.h>

namespace {

// The reset matters because three tests register a class of the same name, and the first of them
// shows that registering it twice is a failure.
class WinUserWrapperTest : public testing::Test {
protected:
    void TearDown() override { W32SI_ResetUserState(); }
};

// A nonzero value that stands for no window. Null would not do, since some functions give it a
// meaning of its own: PostMessage posts to the calling thread, and InvalidateRect takes it as all
// windows.
HWND NoWindow() {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7654321));
}

} // namespace

TEST_F(WinUserWrapperTest, FailedCallsThrowUnderTheFunctionsName) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.lpszClassName = "KVWRAPPERTEST";
    // Has to succeed, because the first case in the table registers the same class again and
    // counts on being refused as a duplicate.
    ASSERT_NE(KVLOW_WINUSER::RegisterClassA(&windowClass), 0);
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"RegisterClass", [&] { KVLOW_WINUSER::RegisterClassA(&windowClass); }},
        {"CreateWindowEx",
         [] {
             KVLOW_WINUSER::CreateWindowExA(0, "NOSUCHCLASS", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                            nullptr);
         }},
        {"DestroyWindow", [] { KVLOW_WINUSER::DestroyWindow(NoWindow()); }},
        {"PostMessage", [] { KVLOW_WINUSER::PostMessageA(NoWindow(), WM_CLOSE, 0, 0); }},
        {"KillTimer", [] { KVLOW_WINUSER::KillTimer(NoWindow(), 5); }},
        {"GetWindowThreadProcessId",
         [] {
             DWORD id = 0;
             KVLOW_WINUSER::GetWindowThreadProcessId(NoWindow(), &id);
         }},
    };
    for (const auto &[name, call] : cases) {
        const std::string failure = DescribeFailure(call);
        // The description after the bar depends on the error, so only the heading is compared,
        // with the whole text shown on a mismatch.
        EXPECT_EQ(failure.substr(0, failure.find('|')), std::string("Function ") + name + " Failed")
            << failure;
    }
}

TEST_F(WinUserWrapperTest, SuccessfulCallsReturnTheirResults) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.lpszClassName = "KVWRAPPERTEST";
    KVLOW_WINUSER::RegisterClassA(&windowClass);
    const HWND window = KVLOW_WINUSER::CreateWindowExA(0, "KVWRAPPERTEST", "Title", 0, 0, 0, 1, 1, nullptr,
                                                       nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    DWORD processId = 0;
    EXPECT_NE(KVLOW_WINUSER::GetWindowThreadProcessId(window, &processId), 0u);
    // The window was created by this process, so its owner must be the test itself.
    EXPECT_EQ(processId, static_cast<DWORD>(getpid()));
    // "Title" has 5 characters; neither length counts the terminating null, which still needs a
    // sixth byte of the 8 in the buffer.
    EXPECT_EQ(KVLOW_WINUSER::GetWindowTextLength_DoNotThrowException(window), 5);
    char title[8] = {};
    EXPECT_EQ(KVLOW_WINUSER::GetWindowTextA(window, title, sizeof title), 5);
    EXPECT_STREQ(title, "Title");
    EXPECT_EQ(KVLOW_WINUSER::SetTimer(window, 3, 100, nullptr), 3u);
    EXPECT_TRUE(KVLOW_WINUSER::KillTimer(window, 3));
    EXPECT_TRUE(KVLOW_WINUSER::PostMessageA(window, WM_NULL, 0, 0));
    EXPECT_TRUE(KVLOW_WINUSER::DestroyWindow(window));
    EXPECT_EQ(KVLOW_WINUSER::GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    // The pass-through wrapper reports nothing.
    EXPECT_EQ(KVLOW_WINUSER::GetWindowTextLength_DoNotThrowException(NoWindow()), 0);
}

TEST_F(WinUserWrapperTest, WindowPaintingMenuAndCaretWrappersReportUnderTheirNames) {
    const HMENU noMenu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(0x7654)); // never a menu
    // Nonexistent windows and menus make the calls that take them fail. The caret calls fail
    // because no caret was created, and LoadIcon because 3 is not the number of a predefined icon.
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"GetClientRect",
         [] {
             RECT r;
             KVLOW_WINUSER::GetClientRect(NoWindow(), &r);
         }},
        {"SetWindowPos", [] { KVLOW_WINUSER::SetWindowPos(NoWindow(), nullptr, 0, 0, 1, 1, 0); }},
        {"MoveWindow", [] { KVLOW_WINUSER::MoveWindow(NoWindow(), 0, 0, 1, 1, TRUE); }},
        {"InvalidateRect", [] { KVLOW_WINUSER::InvalidateRect(NoWindow(), nullptr, TRUE); }},
        {"UpdateWindow", [] { KVLOW_WINUSER::UpdateWindow(NoWindow()); }},
        {"AppendMenu", [&] { KVLOW_WINUSER::AppendMenuA(noMenu, MF_STRING, 1, "x"); }},
        {"DestroyMenu", [&] { KVLOW_WINUSER::DestroyMenu(noMenu); }},
        {"CheckMenuItem", [&] { KVLOW_WINUSER::CheckMenuItem(noMenu, 1, MF_CHECKED); }},
        {"EnableMenuItem", [&] { KVLOW_WINUSER::EnableMenuItem(noMenu, 1, MF_GRAYED); }},
        {"GetMenuItemCount", [&] { KVLOW_WINUSER::GetMenuItemCount(noMenu); }},
        {"SetCaretPos", [] { KVLOW_WINUSER::SetCaretPos(1, 1); }},
        {"DestroyCaret", [] { KVLOW_WINUSER::DestroyCaret(); }},
        {"WinHelp", [] { KVLOW_WINUSER::WinHelpA(nullptr, "x.hlp", HELP_CONTENTS, 0); }},
        {"LoadIcon", [] { KVLOW_WINUSER::LoadIconA(nullptr, MAKEINTRESOURCEA(3)); }},
        {"MonitorFromWindow", [] { KVLOW_WINUSER::MonitorFromWindow(NoWindow(), MONITOR_DEFAULTTONEAREST); }},
        {"SetWindowLong", [] { KVLOW_WINUSER::SetWindowLongA(NoWindow(), GWL_STYLE, 0); }},
        {"GetMessage",
         [] {
             // GetMessage has three outcomes: the -1 for a bad window is the failure, while 0 and
             // positive values are results.
             MSG m;
             KVLOW_WINUSER::GetMessageA(&m, NoWindow(), 0, 0);
         }},
    };
    for (const auto &[name, call] : cases) {
        const std::string failure = DescribeFailure(call);
        EXPECT_EQ(failure.substr(0, failure.find('|')), std::string("Function ") + name + " Failed")
            << failure;
    }
    // A destroyed window gives the system's text; the point conversions say only that they failed.
    const std::string destroyed = DescribeFailure([] {
        RECT r;
        KVLOW_WINUSER::GetClientRect(NoWindow(), &r);
    });
    EXPECT_EQ(destroyed, "Function GetClientRect Failed|The window handle is not valid.\n") << destroyed;
    const std::string mapped = DescribeFailure([] {
        POINT p{};
        KVLOW_WINUSER::ClientToScreen(NoWindow(), &p);
    });
    EXPECT_EQ(mapped, "Function ClientToScreen Failed|Function failed") << mapped;
}

TEST_F(WinUserWrapperTest, ResultsThatAreNotFailures) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.lpszClassName = "KVWRAPPERTEST";
    KVLOW_WINUSER::RegisterClassA(&windowClass);
    const HWND window = KVLOW_WINUSER::CreateWindowExA(0, "KVWRAPPERTEST", "", WS_POPUP, 0, 0, 10, 10,
                                                       nullptr, nullptr, nullptr, nullptr);
    // GetMessage's 0 is the quit message, not a failure.
    KVLOW_WINUSER::PostQuitMessage(4);
    MSG m;
    EXPECT_EQ(KVLOW_WINUSER::GetMessageA(&m, nullptr, 0, 0), FALSE);
    // The exit code given to PostQuitMessage travels in wParam.
    EXPECT_EQ(m.wParam, 4u);
    // A previous value of 0 is no failure; MONITOR_DEFAULTTONULL may answer null.
    EXPECT_EQ(KVLOW_WINUSER::SetWindowLongA(window, GWLP_USERDATA, 5), 0);
    // With MONITOR_DEFAULTTONEAREST the same handle is reported as a failure, so the flag decides
    // how null is judged.
    EXPECT_EQ(KVLOW_WINUSER::MonitorFromWindow(NoWindow(), MONITOR_DEFAULTTONULL), nullptr);
    // DrawText's 0 (nothing drawn) passes.
    HDC dc = KVLOW_WINUSER::GetDC(window);
    RECT r = {0, 0, 10, 10};
    EXPECT_EQ(KVLOW_WINUSER::DrawTextA(dc, "", 0, &r, DT_SINGLELINE), 0);
    // The context is given back while its window still exists; DestroyWindow comes at the end.
    EXPECT_EQ(KVLOW_WINUSER::ReleaseDC(window, dc), 1);
    // A menu built through the wrappers.
    const HMENU menu = KVLOW_WINUSER::CreatePopupMenu();
    EXPECT_TRUE(KVLOW_WINUSER::AppendMenuA(menu, MF_STRING, 7, "&Seven"));
    // Position 0 puts item 6 ahead of item 7, which makes two items.
    EXPECT_TRUE(KVLOW_WINUSER::InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 6, "&Six"));
    EXPECT_EQ(KVLOW_WINUSER::GetMenuItemCount(menu), 2);
    // Looks up 7 as a command id, as MF_BYPOSITION is not given, and returns the state before the
    // call. MF_UNCHECKED is 0, so 0 must not count as a failure here.
    EXPECT_EQ(KVLOW_WINUSER::CheckMenuItem(menu, 7, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_TRUE(KVLOW_WINUSER::DestroyMenu(menu));
    POINT p{};
    // The switch belongs to the whole class and not to one call, so it is set before GetCursorPos
    // runs.
    KVLOW_WINUSER::GetCursorPosShouldAlwaysSucceed = false;
    EXPECT_TRUE(KVLOW_WINUSER::GetCursorPos(&p));
    EXPECT_TRUE(KVLOW_WINUSER::DestroyWindow(window));
}
