#include "KVLOW_WINUSER.h"

#include "KVTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <w32_user_api.h>

namespace {

class WinUserWrapperTest : public testing::Test {
protected:
    void TearDown() override { W32SI_ResetUserState(); }
};

HWND NoWindow() {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7654321));
}

} // namespace

TEST_F(WinUserWrapperTest, FailedCallsThrowUnderTheFunctionsName) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.lpszClassName = "KVWRAPPERTEST";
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
    EXPECT_EQ(processId, static_cast<DWORD>(getpid()));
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
