// Keyboard focus per thread, and the session end that this stand-in always refuses.

#include "UserTestSupport.h"

#include <thread>

namespace {

using namespace usertest;

class Focus : public UserTest {};

// Destroying b does not hand the focus back to a: it becomes null, which is why the next
// SetFocus(a) answers null and not b.
TEST_F(Focus, SetFocusAnswersThePreviousWindowAndADestroyedWindowLosesIt) {
    EXPECT_EQ(GetFocus(), nullptr);
    const HWND a = MakeWindow();
    const HWND b = MakeWindow();
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(SetFocus(nullptr), a);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Focus, OnlyAWindowOfTheCallingThreadTakesTheFocus) {
    const HWND mine = MakeWindow();
    SetLastError(0);
    // A handle that no window was created with; it fails with the same error as another thread's
    // window does below.
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(uintptr_t(0x7777))), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    SetFocus(mine);
    std::thread other([&] {
        // Another thread has no focus of its own and cannot take this thread's window.
        EXPECT_EQ(GetFocus(), nullptr);
        EXPECT_EQ(SetFocus(mine), nullptr);
        // The last error is kept per thread, so it has to be read here and not after the join.
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    });
    other.join();
    EXPECT_EQ(GetFocus(), mine);
}

// A single known action, with or without a force flag, is refused as unsupported. An unknown bit,
// or reboot and shutdown together, is refused earlier as a bad parameter.
TEST(Session, EndingTheSessionIsAlwaysRefused) {
    const struct {
        UINT Flags;
        DWORD Error;
    } cases[] = {
        {EWX_LOGOFF, ERROR_NOT_SUPPORTED},   {EWX_SHUTDOWN | EWX_FORCE, ERROR_NOT_SUPPORTED},
        {EWX_REBOOT, ERROR_NOT_SUPPORTED},   {EWX_POWEROFF | EWX_FORCEIFHUNG, ERROR_NOT_SUPPORTED},
        {0x100000, ERROR_INVALID_PARAMETER}, {EWX_REBOOT | EWX_SHUTDOWN, ERROR_INVALID_PARAMETER},
    };
    for (const auto &c : cases) {
        testing::internal::CaptureStderr();
        SetLastError(0);
        EXPECT_FALSE(ExitWindowsEx(c.Flags, 0)) << c.Flags;
        EXPECT_EQ(GetLastError(), c.Error) << c.Flags;
        const std::string said = testing::internal::GetCapturedStderr();
        // Checks both directions: the unsupported cases must say so on standard error, and the
        // bad-parameter cases must not.
        EXPECT_EQ(said.find("not supported") != std::string::npos, c.Error == ERROR_NOT_SUPPORTED) << said;
    }
}

} // namespace
