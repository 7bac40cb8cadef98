// The caret: one per process, owned by a window, drawn by inverting its rectangle in the
// window's surface while it is shown and blinking on the display clock (the blink is one of the
// times a waiting message loop wakes for). SetCaretBlinkTime(INFINITE) stops the blinking with
// the caret shown, which is what picture comparisons use.

#include <mutex>

#include "w32_gdi_functions.h"
#include "w32u_internal.h"

namespace {

constexpr UINT kDefaultBlinkTime = 530;

struct Caret {
    std::mutex lock;
    HWND owner = nullptr;
    int width = 0, height = 0;
    POINT pos{0, 0};
    int hideCount = 1;  // a new caret is hidden
    bool drawn = false; // inverted on the surface now
    UINT blinkTime = kDefaultBlinkTime;
    ULONGLONG nextBlink = 0;
};

Caret &C() {
    static auto *caret = new Caret;
    return *caret;
}

// Inverts the caret's rectangle. The caret lock is held; GetDC takes the window manager's lock,
// which is never held while the caret lock is taken.
void Invert(Caret &c) {
    HDC dc = GetDC(c.owner);
    if (!dc)
        return;
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
    ReleaseDC(c.owner, dc);
    c.drawn = !c.drawn;
}

bool Blinks(const Caret &c) {
    return c.owner && c.hideCount == 0 && c.blinkTime != INFINITE && c.blinkTime != 0;
}

bool OwnedBy(const Caret &c, HWND hwnd) {
    return c.owner && (!hwnd || hwnd == c.owner);
}

} // namespace

namespace w32u {

bool NextCaretBlink(ULONGLONG *when) {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    if (!Blinks(c))
        return false;
    *when = c.nextBlink;
    return true;
}

void BlinkCaretIfDue(ULONGLONG now) {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    if (!Blinks(c) || now < c.nextBlink)
        return;
    Invert(c);
    c.nextBlink += ((now - c.nextBlink) / c.blinkTime + 1) * c.blinkTime;
}

void ForgetCaretOf(HWND hwnd) {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    if (c.owner == hwnd) {
        c.owner = nullptr;
        c.drawn = false;
    }
}

} // namespace w32u

using namespace w32u;

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
    (void)hBitmap; // the caret is always a solid block
    if (!IsWindow(hWnd))
        return FALSE;
    DestroyCaret();
    Caret &c = C();
    std::lock_guard guard(c.lock);
    c.owner = hWnd;
    c.width = nWidth > 0 ? nWidth : kBorder;
    c.height = nHeight > 0 ? nHeight : kBorder;
    c.pos = {0, 0};
    c.hideCount = 1;
    c.drawn = false;
    return TRUE;
}

BOOL DestroyCaret() {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    if (!c.owner)
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (c.drawn)
        Invert(c);
    c.owner = nullptr;
    return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    if (!OwnedBy(c, hWnd) || c.hideCount == 0)
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (--c.hideCount == 0) {
        if (!c.drawn)
            Invert(c);
        c.nextBlink = TheBackend().Now() + c.blinkTime;
    }
    return TRUE;
}

BOOL HideCaret(HWND hWnd) {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    if (!OwnedBy(c, hWnd))
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (c.drawn)
        Invert(c);
    ++c.hideCount;
    return TRUE;
}

BOOL SetCaretPos(int X, int Y) {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    if (!c.owner)
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    const bool wasDrawn = c.drawn;
    if (wasDrawn)
        Invert(c);
    c.pos = {X, Y};
    if (c.hideCount == 0) {
        Invert(c); // shown at once at its new place
        c.nextBlink = TheBackend().Now() + c.blinkTime;
    }
    return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint) {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    if (!lpPoint || !c.owner)
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    *lpPoint = c.pos;
    return TRUE;
}

UINT GetCaretBlinkTime() {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    return c.blinkTime;
}

BOOL SetCaretBlinkTime(UINT uMSeconds) {
    Caret &c = C();
    std::lock_guard guard(c.lock);
    c.blinkTime = uMSeconds;
    if (c.hideCount == 0 && c.owner && !c.drawn && (uMSeconds == INFINITE || uMSeconds == 0))
        Invert(c); // a caret that no longer blinks stays shown
    c.nextBlink = TheBackend().Now() + uMSeconds;
    return TRUE;
}
