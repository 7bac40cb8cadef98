// The application's message loops: each level interleaves Win32 messages with idle work (one
// queued action per pass, else the idle callback) and runs until its exit flag is set or the quit
// message arrives. Modal operations push a nested level and pop it when they finish.

#include "KVF_ActionQueue.h"
#include "KVF_Application.h"
#include "KVF_Window.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"

#include <w32_user_api.h>

namespace {
const char *const SourceFile = "lib/KVF/KVF_ApplicationMessageLoop";

KVF_Application_IdleProcessingCallback &StoredIdleCallback() {
    static KVF_Application_IdleProcessingCallback callback;
    return callback;
}

// The code of the last quit message fetched.
int32_t QuitCode = 0;
} // namespace

void KVF_Application::RunMessageLoop(HWND window) {
    KV_AssertText(IsValid(), "IsValid()", SourceFile);
    // The level is given back however the loop ends: an error thrown out of a message's handling
    // and caught by an outer loop's handler leaves the count of active loops as it found it, so
    // the next modal loop pops its own level and not one left behind.
    struct ActiveLevel {
        int32_t &Count;
        const int32_t Level;
        explicit ActiveLevel(int32_t &count) : Count(count), Level(++count) {}
        ~ActiveLevel() { --Count; }
        ActiveLevel(const ActiveLevel &) = delete;
        ActiveLevel &operator=(const ActiveLevel &) = delete;
    } const active(NumberMessageLoopsActive);
    const int32_t level = active.Level;
    if (static_cast<int32_t>(MessageLoopExitFlags.size()) <= level)
        MessageLoopExitFlags.resize(level + 1, false);
    MessageLoopExitFlags[level] = false;
    for (;;) {
        SpinIdleProcessing(window);
        if (!PumpMessage(window)) {
            // A nested loop that meets the quit message passes it on, so that every outer loop
            // ends too instead of waiting for a message that never comes.
            if (level > 1)
                KVLOW_WINUSER::PostQuitMessage(QuitCode);
            return;
        }
        if (MessageLoopExitFlags[level])
            break;
    }
    KV_AssertText(NumberMessageLoopsActive > 0, "NumberMessageLoopsActive > 0", SourceFile);
}

void KVF_Application::PushMessageLoop() {
    const int32_t old = NumberMessageLoopsActive;
    RunMessageLoop(nullptr);
    KV_AssertText(old == NumberMessageLoopsActive, "OldNumberMessageLoopsActive == NumberMessageLoopsActive",
                  SourceFile);
}

void KVF_Application::PopMessageLoop() {
    KV_AssertText(NumberMessageLoopsActive > 0, "NumberMessageLoopsActive > 0", SourceFile);
    if (NumberMessageLoopsActive > 0)
        MessageLoopExitFlags[NumberMessageLoopsActive] = true;
}

bool KVF_Application::PumpMessage(HWND window) {
    MSG msg{};
    if (!KVLOW_WINUSER::GetMessageA(&msg, window, 0, 0)) {
        QuitCode = static_cast<int32_t>(msg.wParam);
        return false;
    }
    KVLOW_WINUSER::TranslateMessage(&msg);
    KVLOW_WINUSER::DispatchMessageA(&msg);
    return true;
}

bool KVF_Application::MessageInWinQueue(HWND window) {
    MSG msg{};
    return KVLOW_WINUSER::PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE) != 0;
}

bool KVF_Application::SpinIdleProcessing(HWND window) {
    for (;;) {
        if (MessageInWinQueue(window))
            return true;
        if (!OnIdle())
            return false;
    }
}

bool KVF_Application::OnIdle() {
    if (KVF_ActionQueue::ProcessNextAction())
        return true;
    const KVF_Application_IdleProcessingCallback &stored = StoredIdleCallback();
    if (!stored.IsEmpty()) {
        const KVF_Application_IdleProcessingCallback copy = stored;
        return copy();
    }
    return false;
}

bool KVF_Application::YieldToMessageLoop(KVF_Window *window) {
    HWND handle = window ? window->GetWindowHandle() : nullptr;
    SpinIdleProcessing(handle);
    for (;;) {
        if (!MessageInWinQueue(handle))
            return true;
        if (!PumpMessage(handle)) {
            // The quit message is the outermost loop's: put back, so that the loop the caller
            // returns to ends too, whether or not the caller heeds the answer (a dialog closing,
            // a drawing's progress report), and the program does not wait on with no window.
            KVLOW_WINUSER::PostQuitMessage(QuitCode);
            return false;
        }
    }
}

void KVF_Application::AddIdleProcessingCallback(const KVF_Application_IdleProcessingCallback &callback) {
    KV_AssertText(!callback.IsEmpty(), "Callback", SourceFile);
    KV_AssertText(StoredIdleCallback().IsEmpty(), "not IdleProcessingCallback", SourceFile);
    StoredIdleCallback() = callback;
}

void KVF_Application::RemoveIdleProcessingCallback(const KVF_Application_IdleProcessingCallback &callback) {
    KV_AssertText(!StoredIdleCallback().IsEmpty(), "IdleProcessingCallback", SourceFile);
    KV_AssertText(!callback.IsEmpty(), "Callback", SourceFile);
    StoredIdleCallback() = KVF_Application_IdleProcessingCallback();
}
