#pragma once
// The display back end under the window manager: where time comes from, how a thread waits for
// the next timer, and who answers a message box. It is chosen once per process from
// SONDREL_DISPLAY; the window manager's own logic (windows, queues, timers, clipboard) is the same
// over every back end.

#include "w32_user.h"

namespace w32u {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char *Name() const = 0;
    // Whether time is virtual: it moves only when a thread waits or a test advances it.
    virtual bool HasVirtualClock() const = 0;
    virtual ULONGLONG Now() = 0;
    // Waits until the clock reaches the given time (a virtual clock jumps there).
    virtual void IdleUntil(ULONGLONG time) = 0;
    // Shows a message box and answers the button chosen, or 0 when the box could not be shown.
    virtual int ShowMessageBox(HWND owner, const char *text, const char *caption, UINT type,
                               const int *buttons, int buttonCount, int defaultIndex) = 0;
};

Backend &TheBackend();

} // namespace w32u
