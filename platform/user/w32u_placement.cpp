// Window geometry and placement: window and client rectangles, the frame metrics they share,
// showing and hiding with every show command, SetWindowPos and its z-order bands (topmost windows
// first, owned windows above their owners), minimized and maximized windows and the restored
// placement, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING/CHANGED, WM_MOVE and WM_SIZE, and the native
// window of each shown top-level window.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "w32u_internal.h"

namespace w32u {

// Climbs the parent links to the window that has no parent. A null w, or a parent handle that Find
// no longer knows, gives null.
Window *TopLevelOf(State &s, Window *w) {
    while (w && w->parent)
        w = Find(s, w->parent, false);
    return w;
}

// The result is relative to the window's own corner, not to the screen. A menu bar takes room only
// in a window without a parent. The right and bottom edges never pass the left and top ones: a
// window 4 wide with 3 of frame on each side gives left 3 and right max(3, 1) = 3, an empty client
// area.
RECT ClientInWindow(const Window &w) {
    const Frame f = FrameOf(w.style, w.exStyle, w.menu != nullptr && !w.parent);
    const LONG width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    RECT r = {f.left, f.top, std::max<LONG>(f.left, width - f.right),
              std::max<LONG>(f.top, height - f.bottom)};
    return r;
}

// The rect of a child is kept relative to its parent's client area, so the origins add up along
// the parents. A top-level window at (100, 50) whose client area starts at (4, 23), with a
// frameless child at (10, 10), gives the child (114, 83).
POINT ClientOriginOnScreen(State &s, const Window &w) {
    const RECT client = ClientInWindow(w);
    POINT p = {w.rect.left + client.left, w.rect.top + client.top};
    if (w.parent)
        if (Window *parent = Find(s, w.parent, false)) {
            const POINT base = ClientOriginOnScreen(s, *parent);
            p.x += base.x;
            p.y += base.y;
        }
    return p;
}

// Needs WS_VISIBLE on the window and on each ancestor, so a visible child of a hidden parent is
// not shown. Placement plays no part: a minimized window still counts as shown.
bool IsShown(State &s, const Window &w) {
    for (const Window *x = &w; x; x = x->parent ? Find(s, x->parent, false) : nullptr)
        if (!(x->style & WS_VISIBLE))
            return false;
    return true;
}

// The opposite rule to IsShown: one disabled ancestor is enough to disable everything below it.
bool IsDisabled(State &s, const Window &w) {
    for (const Window *x = &w; x; x = x->parent ? Find(s, x->parent, false) : nullptr)
        if (x->style & WS_DISABLED)
            return true;
    return false;
}

namespace {
// The right and bottom edges lie outside, so rectangles side by side share no point and an empty
// one contains none.
bool Contains(const RECT &r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
} // namespace

// The list runs from the top of the z-order down, so the first hit is the uppermost window.
// Minimized windows keep WS_VISIBLE and must be left out by their placement.
Window *TopLevelAt(State &s, POINT screen) {
    for (HWND h : s.topLevel) {
        Window *w = Find(s, h, false);
        if (w && (w->style & WS_VISIBLE) && w->placement != Placement::Minimized && Contains(w->rect, screen))
            return w;
    }
    return nullptr;
}

// Compares w.rect with a screen point directly, which is right only for a top-level window, since
// the rect of a child is relative to its parent.
LRESULT HitTest(const Window &w, POINT screen) {
    if (!Contains(w.rect, screen))
        return HTNOWHERE;
    const POINT p = {screen.x - w.rect.left, screen.y - w.rect.top};
    const RECT client = ClientInWindow(w);
    if (Contains(client, p))
        return HTCLIENT;
    const Frame f = FrameOf(w.style, w.exStyle, w.menu != nullptr && !w.parent);
    // f.top covers border, caption and menu bar together, stacked in that order. With f.top 42, a
    // caption of 19 and a menu bar of 19, the menu bar takes rows 23 to 41 and the caption rows 4
    // to 22.
    if (f.menuBar && p.y >= client.top - f.menuBar && p.y < client.top && p.x >= f.left &&
        p.x < w.rect.right - w.rect.left - f.right)
        return HTMENU;
    if (f.caption && p.y >= f.top - f.menuBar - f.caption && p.y < f.top - f.menuBar)
        return HTCAPTION;
    return (w.style & WS_THICKFRAME) ? HTBORDER : HTBORDER;
}

// Moves the window to the top of its own band. With T topmost, raising B in the order T, A, B
// gives T, B, A. A child is ignored, as it has no place in s.topLevel.
void RaiseWindow(State &s, HWND hwnd) {
    Window *w = Find(s, hwnd, false);
    if (!w || w->parent)
        return;
    std::erase(s.topLevel, hwnd);
    const bool topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    auto at = s.topLevel.begin();
    if (!topmost)
        while (at != s.topLevel.end() && (Find(s, *at, false)->exStyle & WS_EX_TOPMOST))
            ++at;
    s.topLevel.insert(at, hwnd);
    // Windows it owns stay above it, in their order.
    std::vector<HWND> owned;
    // The owned windows are gathered first because the recursive calls below reorder s.topLevel,
    // which would invalidate a loop running over it.
    for (HWND h : s.topLevel)
        if (h != hwnd && Find(s, h, false)->owner == hwnd)
            owned.push_back(h);
    // The window raised last ends up highest, so going from the lowest owned window to the highest
    // keeps their order.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        RaiseWindow(s, *it);
}

} // namespace w32u

using namespace w32u;

namespace {

// Stands for the desktop without being in the window table: the functions that accept it compare
// against it before they look a window up.
const HWND kDesktop = reinterpret_cast<HWND>(uintptr_t(0x10000));
constexpr POINT kMinTrack = {112, 27}; // SM_CXMINTRACK, SM_CYMINTRACK

RECT WorkArea() {
    RECT r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// A maximized window overhangs the work area by its border. With a work area 1920 wide and borders
// of 4, the width is 1928 and the position -4, so the inside is exactly 1920 wide. f.left also
// serves as the top border, because f.top would include the caption.
MINMAXINFO DefaultMinMax(const Window &w) {
    const Frame f = FrameOf(w.style, w.exStyle, false);
    const RECT work = WorkArea();
    MINMAXINFO m{};
    m.ptMaxSize = {work.right - work.left + f.left + f.right, work.bottom - work.top + f.left + f.bottom};
    m.ptMaxPosition = {-f.left, -f.left};
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, and either of them is enough
    // here. Other windows keep a minimum of zero.
    if (w.style & (WS_THICKFRAME | WS_CAPTION))
        m.ptMinTrackSize = kMinTrack;
    m.ptMaxTrackSize = {GetSystemMetrics(SM_CXSCREEN) + 12, GetSystemMetrics(SM_CYSCREEN) + 12};
    return m;
}

// Asks the window for its size limits.
MINMAXINFO MinMaxOf(HWND hwnd) {
    // Stays all zero when the window is gone.
    MINMAXINFO m{};
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hwnd, false);
        if (!w)
            return m;
        m = DefaultMinMax(*w);
    }
    // Sent after the lock is released: the window procedure may call functions that take s.mutex,
    // and a std::mutex cannot be locked twice by one thread. The procedure changes m in place.
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&m));
    // The display's own window manager keeps to the same limits when the user resizes.
    TheBackend().SetNativeSizeLimits(hwnd, m.ptMinTrackSize, m.ptMaxTrackSize);
    return m;
}

// Connects to the display before the first window is shown. A display that cannot be reached
// ends the program: it cannot show its windows anywhere.
void OpenDisplay() {
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.displayOpen)
            return;
        // Set under the lock so that only one caller goes on to open the display. A failed attempt
        // ends the process, so the flag needs no resetting.
        s.displayOpen = true;
    }
    std::string error;
    if (!TheBackend().Open(&error)) {
        std::fprintf(stderr, "%s; set SONDREL_DISPLAY=headless to run without a display.\n", error.c_str());
        std::fflush(stderr);
        std::exit(1);
    }
}

// Keeps the back end's native windows in step with the shown top-level windows.
void SyncNative(HWND hwnd) {
    // Everything the back end needs is copied here under the lock, and the back end is called only
    // after it is released.
    NativeWindow info;
    bool create = false, show = false, hide = false;
    int command = SW_SHOWNORMAL;
    std::vector<HWND> order;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hwnd, false);
        if (!w || w->parent)
            return;
        const bool visible = (w->style & WS_VISIBLE) != 0;
        // The native window is made at the first showing, not when the window is created. Setting
        // the flag under the lock keeps a second call from creating another one.
        if (visible && !w->native) {
            create = true;
            w->native = true;
            w->dirty = true;
        }
        show = visible;
        hide = !visible && w->native;
        info.hwnd = hwnd;
        info.owner = w->owner;
        info.windowRect = w->rect;
        const RECT client = ClientInWindow(*w);
        const Frame f = FrameOf(w->style, w->exStyle, w->menu != nullptr);
        info.decorated = f.caption != 0;
        // As on Windows, the boxes are those of a caption with a system menu; elsewhere the bits
        // mean other things (a popup's WS_GROUP and WS_TABSTOP).
        const bool boxes = info.decorated && (w->style & WS_SYSMENU);
        info.minimizable = boxes && (w->style & WS_MINIMIZEBOX);
        info.maximizable = boxes && (w->style & WS_MAXIMIZEBOX);
        // The content is the client area plus the menu bar above it; caption and border stay
        // outside. For a window at (100, 100) with f.left 4, f.top 42 and a menu bar of 19 it
        // starts at (104, 123).
        info.contentRect = {w->rect.left + f.left, w->rect.top + f.top - f.menuBar,
                            w->rect.left + client.right, w->rect.top + client.bottom};
        // Without a caption the whole window rectangle is content, its border included.
        if (!info.decorated)
            info.contentRect = w->rect;
        info.popup = (w->style & WS_POPUP) || w->childOfDesktop || !info.decorated;
        info.topmostTool = (w->exStyle & WS_EX_TOPMOST) && (w->exStyle & WS_EX_TOOLWINDOW);
        info.title = w->text;
        command = w->placement == Placement::Minimized   ? SW_SHOWMINIMIZED
                  : w->placement == Placement::Maximized ? SW_SHOWMAXIMIZED
                                                         : SW_SHOWNORMAL;
        // Collected from the top down, leaving out windows that were never shown and so have no
        // native window.
        for (HWND h : s.topLevel)
            if (Find(s, h, false)->native)
                order.push_back(h);
    }
    // Must come before the calls that create or show a native window, and outside the lock, which
    // OpenDisplay takes itself.
    if (show)
        OpenDisplay();
    Backend &b = TheBackend();
    if (create)
        b.CreateNativeWindow(info);
    else if (show)
        b.MoveNativeWindow(hwnd, info.windowRect, info.contentRect);
    if (show)
        b.ShowNativeWindow(hwnd, command);
    if (hide)
        b.ShowNativeWindow(hwnd, SW_HIDE);
    b.RestackNativeWindows(order);
}

// What SetPos is to do. The callers fill it from the window's current state and then change what
// they want changed.
struct PosRequest {
    HWND after = HWND_TOP;
    // In screen coordinates for a top-level window, in the parent's client coordinates for a
    // child.
    RECT rect{};
    UINT flags = 0;
    // Has to hold the current placement even when setPlacement is false, because SetPos compares
    // it with the old one to decide whether the size counts as unchanged.
    Placement placement = Placement::Normal;
    // Whether placement is to be stored. It also exempts the rectangle from the window's size
    // limits, which a minimized window would not meet.
    bool setPlacement = false;
    bool fromDisplay = false; // where the display has put the window already
};

// The core of SetWindowPos, ShowWindow and MoveWindow.
BOOL SetPos(HWND hwnd, PosRequest req) {
    // Works in two locked sections with WM_WINDOWPOSCHANGING between them, as no message may be
    // sent under the lock. Nothing read in the first section is sure to hold in the second.
    State &s = S();
    RECT old;
    bool wasVisible, child, tool;
    Placement oldPlacement;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hwnd);
        if (!w)
            return FALSE;
        old = w->rect;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        oldPlacement = w->placement;
        child = w->parent != nullptr;
        tool = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
        // Shifts the wanted rectangle to the old corner and keeps its size: old {10, 10, 110, 60}
        // and wanted {0, 0, 200, 80} give {10, 10, 210, 90}.
        if (req.flags & SWP_NOMOVE)
            OffsetRect(&req.rect, old.left - req.rect.left, old.top - req.rect.top);
        if (req.flags & SWP_NOSIZE) {
            req.rect.right = req.rect.left + (old.right - old.left);
            req.rect.bottom = req.rect.top + (old.bottom - old.top);
        }
    }
    const bool sizing = (req.rect.right - req.rect.left) != (old.right - old.left) ||
                        (req.rect.bottom - req.rect.top) != (old.bottom - old.top);
    // A pure move does not ask for limits, and a size the display has already given the window is
    // taken as it is.
    if (sizing && !req.setPlacement && !req.fromDisplay) {
        const MINMAXINFO m = MinMaxOf(hwnd);
        // The upper bound is raised to at least the lower one, since the window may have answered
        // a maximum below its minimum and std::clamp is undefined for crossed bounds.
        const LONG width = std::clamp<LONG>(req.rect.right - req.rect.left, m.ptMinTrackSize.x,
                                            std::max(m.ptMinTrackSize.x, m.ptMaxTrackSize.x));
        const LONG height = std::clamp<LONG>(req.rect.bottom - req.rect.top, m.ptMinTrackSize.y,
                                             std::max(m.ptMinTrackSize.y, m.ptMaxTrackSize.y));
        req.rect.right = req.rect.left + width;
        req.rect.bottom = req.rect.top + height;
    }
    // Checked before any position message goes out, and again below, because the window may change
    // the size in its answer.
    if (!SurfaceSizeAllowed(req.rect.right - req.rect.left, req.rect.bottom - req.rect.top))
        return Fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
    WINDOWPOS pos{hwnd,
                  req.after,
                  int(req.rect.left),
                  int(req.rect.top),
                  int(req.rect.right - req.rect.left),
                  int(req.rect.bottom - req.rect.top),
                  req.flags};
    // The window may edit pos. From here on geometry and z-order come from pos, while showing and
    // hiding still follow req.flags.
    if (!(req.flags & SWP_NOSENDCHANGING))
        SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    bool show = false, hide = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Looked up afresh, because the message handler may have destroyed the window.
        Window *w = Find(s, hwnd);
        if (!w)
            return FALSE;
        // A negative width or height becomes zero.
        RECT next = {pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
        if (!SurfaceSizeAllowed(next.right - next.left, next.bottom - next.top))
            return Fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
        const RECT before = w->rect;
        w->rect = next;
        if (req.flags & SWP_SHOWWINDOW) {
            // True only when the visibility really changes, so a window already visible gets no
            // second WM_SHOWWINDOW.
            show = !(w->style & WS_VISIBLE);
            w->style |= WS_VISIBLE;
        }
        if (req.flags & SWP_HIDEWINDOW) {
            hide = (w->style & WS_VISIBLE) != 0;
            w->style &= ~WS_VISIBLE;
        }
        if (req.setPlacement)
            w->placement = req.placement;
        // Without a surface of the new size the old rectangle is put back, a window that was being
        // shown is hidden again, and neither WM_SHOWWINDOW nor WM_WINDOWPOSCHANGED is sent.
        if (!child && (w->style & WS_VISIBLE) && !FitSurface(*w)) {
            w->rect = before;
            if (show)
                w->style &= ~WS_VISIBLE;
            return FALSE; // ERROR_NOT_ENOUGH_MEMORY
        }
        if (!child && !(pos.flags & SWP_NOZORDER)) {
            // The topmost bit has to change before RaiseWindow runs, which reads it to choose the
            // band.
            if (pos.hwndInsertAfter == HWND_TOPMOST)
                w->exStyle |= WS_EX_TOPMOST;
            else if (pos.hwndInsertAfter == HWND_NOTOPMOST)
                w->exStyle &= ~WS_EX_TOPMOST;
            if (pos.hwndInsertAfter == HWND_BOTTOM) {
                std::erase(s.topLevel, hwnd);
                s.topLevel.push_back(hwnd);
            } else if (pos.hwndInsertAfter == HWND_TOP || pos.hwndInsertAfter == HWND_TOPMOST ||
                       pos.hwndInsertAfter == HWND_NOTOPMOST) {
                RaiseWindow(s, hwnd);
            } else if (Find(s, pos.hwndInsertAfter, false)) {
                // Erased before the search, since erasing would invalidate the found position. The
                // window lands directly below the given one: C placed after A turns A, B, C into
                // A, C, B. A handle that is not in the list, such as a child's, puts it at the
                // end.
                std::erase(s.topLevel, hwnd);
                auto at = std::find(s.topLevel.begin(), s.topLevel.end(), pos.hwndInsertAfter);
                s.topLevel.insert(at == s.topLevel.end() ? at : at + 1, hwnd);
            }
        }
        if ((w->style & WS_VISIBLE) &&
            (show || (pos.cx != before.right - before.left) || (pos.cy != before.bottom - before.top)))
            InvalidateClient(*w, nullptr, true);
    }
    // Marks what did not change, so that DefaultPlacementMessage sends WM_MOVE and WM_SIZE only
    // for real changes.
    pos.flags |= (old.left == pos.x && old.top == pos.y) ? SWP_NOMOVE : 0;
    pos.flags |=
        (old.right - old.left == pos.cx && old.bottom - old.top == pos.cy && oldPlacement == req.placement)
            ? SWP_NOSIZE
            : 0;
    // A change of placement has to reach the window as WM_SIZE even if the caller passed
    // SWP_NOSIZE, or it would not learn that it is now maximized, minimized or restored.
    if (req.setPlacement && oldPlacement != req.placement)
        pos.flags &= ~SWP_NOSIZE;
    if (show || hide)
        SendMessageA(hwnd, WM_SHOWWINDOW, show, 0);
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (!child) {
        PaintNonClient(hwnd);
        SyncNative(hwnd);
    }
    // Asked again because the messages above may have hidden or destroyed the window.
    const bool visibleNow = IsWindowVisible(hwnd);
    if (hide || (req.setPlacement && req.placement == Placement::Minimized)) {
        // A hidden or minimized window gives up the activation and the focus.
        if (GetActiveWindow() == hwnd)
            Activate(NextToActivate(hwnd), false);
    } else if (!child && !tool && visibleNow && !(req.flags & SWP_NOACTIVATE)) {
        // A plain move or resize gets here too, not just a show; callers that must not take the
        // activation pass SWP_NOACTIVATE.
        Activate(hwnd, false);
    }
    (void)wasVisible;
    return TRUE;
}

} // namespace

namespace w32u {

// The default procedure's part in placement: WM_WINDOWPOSCHANGED becomes WM_MOVE and WM_SIZE.
LRESULT DefaultPlacementMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    // A window that handles WM_WINDOWPOSCHANGED without passing it on gets no WM_MOVE or WM_SIZE
    // from here. The structure is a local of SetPos and lives only as long as the message.
    if (message == WM_WINDOWPOSCHANGED) {
        const auto *pos = reinterpret_cast<const WINDOWPOS *>(lParam);
        POINT origin{};
        RECT client{};
        WPARAM kind = SIZE_RESTORED;
        {
            State &s = S();
            std::lock_guard<std::mutex> lock(s.mutex);
            Window *w = Find(s, hwnd, false);
            if (!w)
                return 0;
            // WM_MOVE reports the client origin, on the screen for a top-level window and in the
            // parent's client area for a child, hence the subtraction below.
            origin = ClientOriginOnScreen(s, *w);
            if (w->parent)
                if (Window *p = Find(s, w->parent, false)) {
                    const POINT base = ClientOriginOnScreen(s, *p);
                    origin.x -= base.x;
                    origin.y -= base.y;
                }
            client = ClientInWindow(*w);
            kind = w->placement == Placement::Maximized   ? SIZE_MAXIMIZED
                   : w->placement == Placement::Minimized ? SIZE_MINIMIZED
                                                          : SIZE_RESTORED;
        }
        if (!(pos->flags & SWP_NOMOVE))
            SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(short(origin.x)), WORD(short(origin.y))));
        if (!(pos->flags & SWP_NOSIZE)) {
            // A minimized window reports a client size of 0 by 0, whatever its parked rectangle
            // is.
            const LONG width = kind == SIZE_MINIMIZED ? 0 : client.right - client.left;
            const LONG height = kind == SIZE_MINIMIZED ? 0 : client.bottom - client.top;
            SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(WORD(width), WORD(height)));
        }
    }
    return 0;
}

} // namespace w32u

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    PosRequest r;
    r.after = hWndInsertAfter;
    r.rect = {X, Y, X + cx, Y + cy};
    r.flags = uFlags;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return FALSE;
        // Copied only so that SetPos sees no change of placement; setPlacement stays false.
        r.placement = w->placement;
    }
    return SetPos(hWnd, r);
}

namespace w32u {

// Takes over a rectangle the display has already given the window. The window still gets its
// position messages, but its size limits, z-order and activation are left alone.
void PlaceAsDisplayed(HWND hwnd, const RECT &windowRect) {
    PosRequest r;
    r.rect = windowRect;
    r.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    r.fromDisplay = true;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hwnd, false);
        if (!w)
            return;
        r.placement = w->placement;
    }
    SetPos(hwnd, r);
}

} // namespace w32u

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    (void)bRepaint; // the picture is kept in the surface; what grew is invalid either way
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The zeros are ignored because of the flags. As SWP_NOACTIVATE is missing, a visible top-level
// window that is no tool window is activated as well.
BOOL BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was visible before, not whether the command succeeded.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    State &s = S();
    PosRequest r;
    bool wasVisible;
    RECT normal;
    Placement placement;
    bool child;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        placement = w->placement;
        child = w->parent != nullptr;
        // Saved only in the normal placement; otherwise the parked or maximized rectangle would
        // replace the one to restore to.
        if (placement == Placement::Normal)
            w->normalRect = w->rect;
        normal = w->normalRect;
        r.rect = w->rect;
        r.placement = placement;
    }
    // The commands that raise the window assign the flags anew and so drop SWP_NOZORDER; the
    // others add to it.
    r.flags = SWP_NOZORDER;
    // Back to the normal placement when asked to restore from it, else left where it is.
    auto restoreWhen = [&](bool restore) {
        if (restore) {
            r.rect = normal;
            r.placement = Placement::Normal;
            r.setPlacement = true;
        } else {
            r.flags |= SWP_NOMOVE | SWP_NOSIZE;
        }
    };
    switch (nCmdShow) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        r.flags |= SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
        return SetPos(hWnd, r), wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        // A minimized window stays visible and is merely moved to a parking place. SetPos then
        // hands the activation on if this window had it.
        r.flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
        r.rect = {kMinimizedPos, kMinimizedPos, kMinimizedPos + kMinimizedWidth,
                  kMinimizedPos + kMinimizedHeight};
        r.placement = Placement::Minimized;
        r.setPlacement = true;
        break;
    case SW_SHOWMAXIMIZED: {
        // The window may have changed the maximized position and size in its answer, so the values
        // are taken from there.
        const MINMAXINFO m = MinMaxOf(hWnd);
        r.flags = SWP_SHOWWINDOW;
        r.after = HWND_TOP;
        r.rect = {m.ptMaxPosition.x, m.ptMaxPosition.y, m.ptMaxPosition.x + m.ptMaxSize.x,
                  m.ptMaxPosition.y + m.ptMaxSize.y};
        r.placement = Placement::Maximized;
        r.setPlacement = true;
        break;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        r.flags = SWP_SHOWWINDOW;
        r.after = HWND_TOP;
        // A minimized or maximized window goes back to normalRect; one already normal is only
        // shown and raised.
        restoreWhen(placement != Placement::Normal);
        break;
    case SW_SHOWNOACTIVATE:
        r.flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
        // Unlike SW_SHOWNORMAL, this leaves a maximized window maximized.
        restoreWhen(placement == Placement::Minimized);
        break;
    case SW_SHOW:
        r.flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
        r.after = HWND_TOP;
        break;
    case SW_SHOWNA:
        r.flags |= SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
        break;
    default:
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    // A child takes no part in the top-level order and is not activated by being shown.
    if (child)
        r.flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    SetPos(hWnd, r);
    return wasVisible;
}

// Goes by placement alone, so a minimized window that was then hidden still answers true.
BOOL IsIconic(HWND hWnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    return w && w->placement == Placement::Minimized;
}

BOOL IsZoomed(HWND hWnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    return w && w->placement == Placement::Maximized;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    if (!lpRect)
        return Fail(ERROR_NOACCESS, FALSE);
    if (hWnd == kDesktop) {
        *lpRect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    RECT r = w->rect;
    if (w->parent)
        if (Window *p = Find(s, w->parent, false)) {
            const POINT base = ClientOriginOnScreen(s, *p);
            OffsetRect(&r, base.x, base.y);
        }
    *lpRect = r;
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    if (!lpRect)
        return Fail(ERROR_NOACCESS, FALSE);
    if (hWnd == kDesktop)
        return GetWindowRect(hWnd, lpRect);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    // Only the size is used: client coordinates start at (0, 0) by definition.
    const RECT c = ClientInWindow(*w);
    *lpRect = {0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    if (!lpRect)
        return Fail(ERROR_NOACCESS, FALSE);
    // The reverse of ClientInWindow: with a frame of 4 at the sides and bottom and 42 on top, {0,
    // 0, 200, 100} becomes {-4, -42, 204, 104}.
    const Frame f = FrameOf(dwStyle, dwExStyle, bMenu != FALSE);
    lpRect->left -= f.left;
    lpRect->top -= f.top;
    lpRect->right += f.right;
    lpRect->bottom += f.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

namespace {

// Adds the client origin for sign 1 and subtracts it for -1. The desktop's client area starts at
// the screen's origin, so its points stay as they are, and on failure the point is untouched.
BOOL MapPoint(HWND hWnd, LPPOINT lpPoint, int sign) {
    if (!lpPoint)
        return Fail(ERROR_NOACCESS, FALSE);
    if (hWnd == kDesktop)
        return TRUE;
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    const POINT o = ClientOriginOnScreen(s, *w);
    lpPoint->x += sign * o.x;
    lpPoint->y += sign * o.y;
    return TRUE;
}

} // namespace

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    return MapPoint(hWnd, lpPoint, 1);
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    return MapPoint(hWnd, lpPoint, -1);
}

HWND GetDesktopWindow() {
    return kDesktop;
}

HWND WindowFromPoint(POINT Point) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Finds top-level windows only; a point over a child gives the window that contains it.
    Window *w = TopLevelAt(s, Point);
    return w ? w->handle : nullptr;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
    RECT r;
    if (!GetWindowRect(hwnd, &r))
        return nullptr;
    const POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // MONITOR_DEFAULTTONULL is turned into the nearest monitor, so an existing window parked off
    // the screen still gets one. Null is left for a handle GetWindowRect refuses.
    return MonitorFromPoint(centre, dwFlags == MONITOR_DEFAULTTONULL ? MONITOR_DEFAULTTONEAREST : dwFlags);
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT *lpwndpl) {
    if (!lpwndpl)
        return Fail(ERROR_NOACCESS, FALSE);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    // The work area is the whole screen here, so work-area and screen coordinates agree.
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    lpwndpl->flags = 0;
    lpwndpl->showCmd = !(w->style & WS_VISIBLE)               ? SW_HIDE
                       : w->placement == Placement::Minimized ? SW_SHOWMINIMIZED
                       : w->placement == Placement::Maximized ? SW_SHOWMAXIMIZED
                                                              : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = {-1, -1};
    lpwndpl->ptMaxPosition = {-1, -1};
    const RECT work = WorkArea();
    // In the normal placement normalRect may be out of date, as moving the window does not refresh
    // it.
    RECT normal = w->placement == Placement::Normal ? w->rect : w->normalRect;
    // Made relative to the work area: with one that starts at y 30, a top of 130 is reported as
    // 100. SetWindowPlacement adds the offset back.
    OffsetRect(&normal, -work.left, -work.top);
    lpwndpl->rcNormalPosition = normal;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT *lpwndpl) {
    if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT))
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const RECT work = WorkArea();
    RECT normal = lpwndpl->rcNormalPosition;
    OffsetRect(&normal, work.left, work.top);
    bool normalNow;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return FALSE;
        // For a minimized or maximized window this is all that happens to the rectangle now; the
        // next restore, perhaps by the ShowWindow below, uses it.
        w->normalRect = normal;
        normalNow = w->placement == Placement::Normal;
    }
    // A normal window has to be moved before ShowWindow is called, which copies the current
    // rectangle into normalRect and would lose the new one.
    if (normalNow)
        SetWindowPos(hWnd, nullptr, normal.left, normal.top, normal.right - normal.left,
                     normal.bottom - normal.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hWnd, int(lpwndpl->showCmd));
    return TRUE;
}
