// Choosing the display back end. Only the headless one exists so far; a request for x11, or for
// a back end of an unknown name, falls back to it with one note on standard error.

#include "w32u_backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "w32_kernel.h"
#include "w32si_headless.h"

namespace w32u {
namespace {

class HeadlessBackend final : public Backend {
public:
    const char *Name() const override { return "headless"; }
    bool HasVirtualClock() const override { return true; }
    ULONGLONG Now() override { return w32hl::ClockNow(); }
    void IdleUntil(ULONGLONG time) override { w32hl::ClockAdvanceTo(time); }
    int ShowMessageBox(HWND owner, const char *text, const char *caption, UINT type, const int *buttons,
                       int buttonCount, int defaultIndex) override {
        return w32hl::AnswerMessageBox(owner, text, caption, type, buttons, buttonCount, defaultIndex);
    }
};

Backend *Choose() {
    const char *requested = std::getenv("SONDREL_DISPLAY");
    if (requested && *requested && std::strcmp(requested, "headless") != 0)
        std::fprintf(stderr, "SONDREL_DISPLAY=%s: this build has only the headless display; using it.\n",
                     requested);
    // The kernel's tick count follows the virtual clock, so that code timing itself with
    // GetTickCount sees the same time as the timers.
    W32SI_SetTickCountSource(&w32hl::ClockNow);
    return new HeadlessBackend;
}

} // namespace

Backend &TheBackend() {
    static Backend *backend = Choose(); // never destroyed: windows may be used during exit
    return *backend;
}

namespace {
// Chooses the back end at start-up, before a program's first GetTickCount.
struct ChooseAtStartUp {
    ChooseAtStartUp() { TheBackend(); }
} gChooseAtStartUp;
} // namespace

} // namespace w32u

const char *W32SI_GetDisplayBackendName() {
    return w32u::TheBackend().Name();
}
