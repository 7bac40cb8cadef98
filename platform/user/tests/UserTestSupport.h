#pragma once
// What the window-manager tests share: a fixture that starts every test from a clean window
// manager on the headless back end, and a window procedure that records what it receives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "w32_error.h"
#include "w32_kernel.h"
#include "w32_user_api.h"

namespace usertest {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    ULONGLONG time; // the display clock when it was received
};

// Everything the recording procedure has received, oldest first.
inline std::vector<Received> &Log() {
    static std::vector<Received> log;
    return log;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Received{hwnd, message, wParam, lParam, W32SI_GetTickCount64()});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The messages of one kind in the log.
inline std::vector<Received> Only(UINT message) {
    std::vector<Received> out;
    for (const Received &r : Log())
        if (r.message == message)
            out.push_back(r);
    return out;
}

// An idle driver that runs one step of a script each time a message loop would wait; once the
// script is done it gives the loop nothing more.
class ScriptedDriver {
public:
    explicit ScriptedDriver(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
        W32SI_SetIdleDriver(&ScriptedDriver::Step, this);
    }
    ~ScriptedDriver() { W32SI_SetIdleDriver(nullptr, nullptr); }
    size_t StepsRun() const { return next_; }

private:
    static void Step(void *self) {
        auto *d = static_cast<ScriptedDriver *>(self);
        if (d->next_ < d->steps_.size())
            d->steps_[d->next_++]();
    }
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SONDREL_DISPLAY", "headless", 1);
        W32SI_ResetUserState();
        Log().clear();
    }
    void TearDown() override {
        W32SI_SetIdleDriver(nullptr, nullptr);
        W32SI_ResetUserState();
        Log().clear();
    }

    // Registers a class that records its messages and creates a window of it.
    HWND MakeWindow(const char *className = "TestWindow", DWORD style = 0, HWND parent = nullptr,
                    const char *title = "") {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = className;
        wc.cbWndExtra = 16;
        RegisterClassA(&wc); // fails harmlessly when the class is there already
        HWND hwnd =
            CreateWindowExA(0, className, title, style, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }
};

} // namespace usertest
