// The headless back end. A wait first calls the idle driver (when one is set and not already
// running); if the driver injected input or posted a message, the wait returns at once. Otherwise
// the virtual clock jumps to the deadline. A wait without deadline blocks until another thread
// wakes it, since only another thread can then bring a message.

#include "w32u_headless.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "w32_kernel.h"
#include "w32_user_api.h"
#include "w32si_headless.h"

namespace w32u {
namespace {

struct Driver {
    std::mutex mutex;
    std::condition_variable woken;
    uint64_t wakeCount = 0;
    W32SI_IdleProc proc = nullptr;
    void *context = nullptr;
};

Driver &D() {
    static auto *driver = new Driver; // never destroyed: a wait may run during exit
    return *driver;
}

std::atomic<uint64_t> gInputCount{0};
thread_local bool tInDriver = false;

class HeadlessBackend final : public Backend {
public:
    const char *Name() const override { return "headless"; }
    bool HasVirtualClock() const override { return true; }
    ULONGLONG Now() override { return w32hl::ClockNow(); }

    bool WaitForEvents(ULONGLONG deadline, EventSink &) override {
        Driver &d = D();
        uint64_t wakes;
        {
            std::lock_guard<std::mutex> lock(d.mutex);
            wakes = d.wakeCount;
        }
        if (RunIdleDriver())
            return true;
        if (deadline != kForever) {
            w32hl::ClockAdvanceTo(deadline);
            return false;
        }
        std::unique_lock<std::mutex> lock(d.mutex);
        d.woken.wait(lock, [&] { return d.wakeCount != wakes; });
        return true;
    }

    void Wake() override {
        Driver &d = D();
        std::lock_guard<std::mutex> lock(d.mutex);
        ++d.wakeCount;
        d.woken.notify_all();
    }

    bool Open(std::string *) override { return true; }
    void ScreenGeometry(int *width, int *height, int *dpi) override {
        *width = 1920;
        *height = 1080;
        *dpi = 96;
    }

    bool CreateNativeWindow(const NativeWindow &) override { return true; }
    void DestroyNativeWindow(HWND) override {}
    void ShowNativeWindow(HWND, int) override {}
    void MoveNativeWindow(HWND, const RECT &, const RECT &) override {}
    void SetNativeTitle(HWND, const std::string &) override {}
    void RestackNativeWindows(const std::vector<HWND> &) override {}
    void FocusNativeWindow(HWND) override {}
    void Present(HWND, const RECT &, const SurfacePixels &) override {}

    void SetPointerShape(HWND, const PointerImage &) override {}
    void WarpPointer(POINT) override {}
    void ConfinePointer(const RECT *) override {}
    void GrabPointer(HWND) override {}
    void UngrabPointer() override {}

    void OfferClipboardText(const std::string &) override {}
    void OfferClipboardImage(const std::string &) override {}
    void WithdrawClipboardText() override {}
    bool FetchClipboardText(std::string *) override { return false; }

    int ShowMessageBox(HWND owner, const char *text, const char *caption, UINT type, const int *buttons,
                       int buttonCount, int defaultIndex) override {
        return w32hl::AnswerMessageBox(owner, text, caption, type, buttons, buttonCount, defaultIndex);
    }
};

} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() {
    // Every clock the program reads follows the virtual clock, and Sleep moves it on.
    W32SI_SetVirtualClock(&w32hl::ClockReadMicroseconds, &w32hl::ClockAdvanceBy);
    return std::make_unique<HeadlessBackend>();
}

void NoteHeadlessInput() {
    ++gInputCount;
}

bool RunIdleDriver() {
    Driver &d = D();
    uint64_t wakes;
    W32SI_IdleProc proc;
    void *context;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        wakes = d.wakeCount;
        proc = d.proc;
        context = d.context;
    }
    if (!proc || tInDriver)
        return false;
    const uint64_t inputs = gInputCount.load();
    {
        // Cleared however the driver returns, so that an error thrown out of it does not leave
        // every later wait without its driver.
        struct InDriver {
            InDriver() { tInDriver = true; }
            ~InDriver() { tInDriver = false; }
        } const inDriver;
        proc(context);
    }
    std::lock_guard<std::mutex> lock(d.mutex);
    return gInputCount.load() != inputs || d.wakeCount != wakes;
}

bool HasIdleDriver() {
    Driver &d = D();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.proc != nullptr;
}

} // namespace w32u

void W32SI_SetIdleDriver(W32SI_IdleProc proc, void *context) {
    w32u::Driver &d = w32u::D();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.proc = proc;
    d.context = context;
}
