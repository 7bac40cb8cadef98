// The window table: creating and destroying windows, the parent, owner and z-order links, the
// default window procedure, titles, window longs and properties. A window belongs to the thread
// that created it; its handle is a number that is never given to another window.

#include <algorithm>
#include <cstring>

#include "w32_gdi_functions.h"
#include "w32u_internal.h"

using namespace w32u;

namespace {

// Where and how large a top-level window is when its creator leaves it to the window manager.
constexpr RECT kDefaultTopLevelRect = {0, 0, 800, 600};

std::vector<HWND> &SiblingsOf(State &s, const Window &w) {
    if (w.parent) {
        Window *p = Find(s, w.parent, false);
        if (p)
            return p->children;
    }
    return s.topLevel;
}

// Under the lock: the window and all its descendants, parents before their children.
void CollectTree(State &s, HWND hwnd, std::vector<HWND> &out) {
    Window *w = Find(s, hwnd, false);
    if (!w)
        return;
    out.push_back(hwnd);
    for (HWND child : w->children)
        CollectTree(s, child, out);
}

// Under the lock: removes a window from the table and from every list that names it.
void RemoveWindow(State &s, HWND hwnd) {
    Window *w = Find(s, hwnd, false);
    if (!w)
        return;
    std::erase(SiblingsOf(s, *w), hwnd);
    for (auto &[key, other] : s.windows)
        if (other->owner == hwnd)
            other->owner = nullptr;
    ForgetWindowMessages(s, hwnd);
    ForgetWindowState(s, hwnd);
    FreeSurface(*w);
    if (w->update)
        DeleteObject(w->update);
    if (s.lastClickWindow == hwnd)
        s.lastClickWindow = nullptr;
    if (s.clipboard.openOwner == hwnd)
        s.clipboard.openOwner = nullptr;
    if (s.clipboard.owner == hwnd)
        s.clipboard.owner = nullptr;
    s.windows.erase(reinterpret_cast<uintptr_t>(hwnd));
}

// Destroys a window with its descendants: WM_DESTROY to each, parents first, then WM_NCDESTROY
// to each, children first, and then the windows are gone. sendDestroy is false for a window
// whose creation failed, which only receives WM_NCDESTROY.
void DestroyTree(HWND hwnd, bool sendDestroy) {
    State &s = S();
    std::vector<HWND> tree;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        CollectTree(s, hwnd, tree);
        for (HWND h : tree)
            Find(s, h, false)->destroying = true;
    }
    if (sendDestroy && IsWindowVisible(hwnd)) // a shown window is hidden first, as Windows does
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND h : tree) {
        ForgetCaretOf(h);
        if (GetCapture() == h)
            ReleaseCapture();
    }
    if (GetActiveWindow() == hwnd)
        Activate(NextToActivate(hwnd), false);
    else if (HWND focus = GetFocus(); std::find(tree.begin(), tree.end(), focus) != tree.end())
        SetFocus(nullptr);
    if (sendDestroy)
        for (HWND h : tree)
            SendMessageA(h, WM_DESTROY, 0, 0);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        SendMessageA(*it, WM_NCDESTROY, 0, 0);
    // From here on no procedure hears of these windows again.
    std::vector<HWND> native;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
            Window *w = Find(s, *it, false);
            if (w && w->native)
                native.push_back(*it);
            RemoveWindow(s, *it);
        }
    }
    for (HWND h : native)
        TheBackend().DestroyNativeWindow(h);
}

bool IsAtomName(LPCSTR name) {
    return reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF;
}

// Properties are named by a text or an atom; an atom is kept as "#" and its number.
std::string PropName(LPCSTR name) {
    if (IsAtomName(name))
        return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

} // namespace

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                     LPVOID lpParam) {
    State &s = S();
    HWND hwnd;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        std::shared_ptr<WindowClass> cls = lpClassName ? FindClass(s, lpClassName) : nullptr;
        if (!cls)
            return Fail(ERROR_CLASS_DOES_NOT_EXIST, HWND(nullptr));
        // A child of the desktop is a top-level popup: the desktop's client area is the screen.
        const bool childOfDesktop = (dwStyle & WS_CHILD) && hWndParent == GetDesktopWindow();
        if (childOfDesktop)
            hWndParent = nullptr;
        const bool child = (dwStyle & WS_CHILD) && !childOfDesktop;
        Window *parent = nullptr;
        if (hWndParent) {
            parent = Find(s, hWndParent);
            if (!parent)
                return nullptr;
        } else if (child) {
            return Fail(ERROR_INVALID_PARAMETER, HWND(nullptr)); // a child needs its parent
        }
        auto w = std::make_unique<Window>();
        hwnd = reinterpret_cast<HWND>(s.nextHandle);
        s.nextHandle += 4;
        w->handle = hwnd;
        w->thread = std::this_thread::get_id();
        w->threadId = CurrentThreadId();
        w->cls = cls;
        w->proc = cls->info.lpfnWndProc;
        w->instance = hInstance;
        w->style = dwStyle & ~WS_VISIBLE; // shown after WM_CREATE
        w->exStyle = dwExStyle;
        w->childOfDesktop = childOfDesktop;
        w->extra.assign(size_t(cls->info.cbWndExtra), 0);
        if (child) {
            w->parent = hWndParent;
            w->id = reinterpret_cast<LONG_PTR>(hMenu);
        } else {
            w->menu = hMenu;
            // The owner of a top-level window is the top-level window above the one named.
            while (parent && parent->parent)
                parent = Find(s, parent->parent, false);
            w->owner = parent ? parent->handle : nullptr;
        }
        RECT r = child ? RECT{0, 0, 0, 0} : kDefaultTopLevelRect;
        if (X != CW_USEDEFAULT) {
            r.left = X;
            r.top = Y;
        }
        if (nWidth != CW_USEDEFAULT) {
            r.right = r.left + nWidth;
            r.bottom = r.top + nHeight;
        } else if (!child) {
            r.right = r.left + (kDefaultTopLevelRect.right - kDefaultTopLevelRect.left);
            r.bottom = r.top + (kDefaultTopLevelRect.bottom - kDefaultTopLevelRect.top);
        } else {
            r.right = r.left;
            r.bottom = r.top;
        }
        w->rect = r;
        w->normalRect = r;
        // A new top-level window comes to the top; a new child goes below its older siblings.
        if (child)
            Find(s, hWndParent, false)->children.push_back(hwnd);
        else
            s.topLevel.insert(s.topLevel.begin(), hwnd);
        s.windows.emplace(reinterpret_cast<uintptr_t>(hwnd), std::move(w));
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.x = X;
    cs.y = Y;
    cs.style = LONG(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (IsWindow(hwnd))
            DestroyTree(hwnd, false);
        return nullptr;
    }
    if (IsWindow(hwnd) && SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (IsWindow(hwnd)) { // the first WM_SIZE and WM_MOVE
        WINDOWPOS pos{hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE};
        DefaultPlacementMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    if (IsWindow(hwnd) && (dwStyle & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr; // the procedure may have destroyed it meanwhile
}

BOOL DestroyWindow(HWND hWnd) {
    State &s = S();
    std::vector<HWND> owned;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return FALSE;
        if (w->thread != std::this_thread::get_id())
            return Fail(ERROR_ACCESS_DENIED, FALSE);
        if (w->destroying)
            return TRUE; // called again from one of its own destruction messages
        for (const auto &[key, other] : s.windows)
            if (other->owner == hWnd && !other->destroying)
                owned.push_back(other->handle);
    }
    for (HWND h : owned) // windows it owns go first
        DestroyWindow(h);
    if (IsWindow(hWnd))
        DestroyTree(hWnd, true);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return Find(s, hWnd, false) != nullptr;
}

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
    case WM_NCCREATE: {
        const auto *cs = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        if (cs && cs->lpszName && !IsAtomName(cs->lpszName))
            SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(cs->lpszName));
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SETTEXT: {
        std::string title;
        bool native = false;
        {
            State &s = S();
            std::lock_guard<std::mutex> lock(s.mutex);
            Window *w = Find(s, hWnd);
            if (!w)
                return 0;
            const char *text = reinterpret_cast<const char *>(lParam);
            w->text = text ? text : "";
            native = w->native;
            title = w->text;
        }
        // The caption this frame draws (where no window manager draws one) shows the new title at
        // once; a shown window's title is the display's too (an X window manager's caption).
        PaintNonClient(hWnd);
        if (native)
            TheBackend().SetNativeTitle(hWnd, title);
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return 0;
        if (Msg == WM_GETTEXTLENGTH)
            return LRESULT(w->text.size());
        char *buffer = reinterpret_cast<char *>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        size_t n = std::min(w->text.size(), size_t(wParam) - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    default:
        return DefaultWindowMessage(hWnd, Msg, wParam, lParam);
    }
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

HWND GetParent(HWND hWnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return nullptr;
    if (w->childOfDesktop)
        return GetDesktopWindow();
    if (w->style & WS_CHILD)
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return nullptr;
    if (uCmd == GW_OWNER)
        return w->owner;
    if (uCmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    const std::vector<HWND> &siblings = SiblingsOf(s, *w);
    auto at = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (uCmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV:
        return at == siblings.begin() ? nullptr : *(at - 1);
    default:
        return Fail(ERROR_INVALID_PARAMETER, HWND(nullptr));
    }
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (Window *w = Find(s, hWnd, false); w && w->parent; w = Find(s, w->parent, false))
        if (w->parent == hWndParent)
            return TRUE;
    return FALSE;
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!lpEnumFunc)
        return Fail(ERROR_NOACCESS, FALSE);
    std::vector<HWND> windows;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        windows = s.topLevel;
    }
    for (HWND h : windows)
        if (IsWindow(h) && !lpEnumFunc(h, lParam))
            return FALSE;
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (lpdwProcessId)
        *lpdwProcessId = w ? GetCurrentProcessId() : 0;
    return w ? w->threadId : 0;
}

BOOL IsWindowVisible(HWND hWnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd, false);
    for (; w; w = w->parent ? Find(s, w->parent, false) : nullptr)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return Find(s, hWnd, false) != nullptr;
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!IsWindow(hWnd))
        return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!IsWindow(hWnd))
        return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    if (!lpString || nMaxCount <= 0)
        return 0;
    return int(SendMessageA(hWnd, WM_GETTEXT, WPARAM(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
    if (!IsWindow(hWnd))
        return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    return int(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace {

// Answers a field as a window long, and stores the new value when write is set. Styles are 32-bit
// values that read back sign-extended, as the LONG forms give them.
LONG_PTR Exchange(DWORD &field, bool write, LONG_PTR value) {
    LONG_PTR old = LONG(field);
    if (write)
        field = DWORD(value);
    return old;
}

LONG_PTR Exchange(LONG_PTR &field, bool write, LONG_PTR value) {
    LONG_PTR old = field;
    if (write)
        field = value;
    return old;
}

// Reads or writes one window long; size is 4 for the LONG forms, 8 for the LONG_PTR forms.
// Answers the previous value; on failure sets the last error and answers 0, leaving the last
// error untouched on success (a previous value of 0 is told from a failure by it).
LONG_PTR AccessLong(HWND hWnd, int index, size_t size, bool write, LONG_PTR value) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return 0;
    if (index >= 0) {
        if (size_t(index) + size > w->extra.size())
            return Fail(ERROR_INVALID_INDEX, LONG_PTR(0));
        LONG_PTR old = 0;
        if (size == 4) {
            LONG v;
            std::memcpy(&v, &w->extra[size_t(index)], 4);
            old = v;
            v = LONG(value);
            if (write)
                std::memcpy(&w->extra[size_t(index)], &v, 4);
        } else {
            std::memcpy(&old, &w->extra[size_t(index)], size);
            if (write)
                std::memcpy(&w->extra[size_t(index)], &value, size);
        }
        return old;
    }
    LONG_PTR old;
    switch (index) {
    case GWLP_WNDPROC:
        if (size == 4) // a procedure's address does not fit in 32 bits
            return Fail(ERROR_INVALID_INDEX, LONG_PTR(0));
        old = reinterpret_cast<LONG_PTR>(w->proc);
        if (write) {
            if (!value)
                return Fail(ERROR_INVALID_PARAMETER, LONG_PTR(0));
            w->proc = reinterpret_cast<WNDPROC>(value);
        }
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        if (write)
            w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
        if (write && !w->parent)
            w->owner = reinterpret_cast<HWND>(value);
        return old;
    case GWLP_ID:
        return Exchange(w->id, write, value);
    case GWL_STYLE:
        return Exchange(w->style, write, value);
    case GWL_EXSTYLE:
        return Exchange(w->exStyle, write, value);
    case GWLP_USERDATA:
        return Exchange(w->userData, write, value);
    default:
        return Fail(ERROR_INVALID_INDEX, LONG_PTR(0));
    }
}

} // namespace

LONG GetWindowLongA(HWND hWnd, int nIndex) {
    return LONG(AccessLong(hWnd, nIndex, 4, false, 0));
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    return LONG(AccessLong(hWnd, nIndex, 4, true, dwNewLong));
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
    return AccessLong(hWnd, nIndex, sizeof(LONG_PTR), false, 0);
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return AccessLong(hWnd, nIndex, sizeof(LONG_PTR), true, dwNewLong);
}

BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData) {
    if (!lpString)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    std::string name = PropName(lpString);
    for (auto &[key, data] : w->props) {
        if (SameName(key, name.c_str())) {
            data = hData;
            return TRUE;
        }
    }
    w->props.emplace_back(name, hData);
    return TRUE;
}

namespace {

HANDLE TakeProp(HWND hWnd, LPCSTR lpString, bool remove) {
    if (!lpString)
        return nullptr;
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return nullptr;
    std::string name = PropName(lpString);
    for (auto it = w->props.begin(); it != w->props.end(); ++it) {
        if (SameName(it->first, name.c_str())) {
            HANDLE data = it->second;
            if (remove)
                w->props.erase(it);
            return data;
        }
    }
    return nullptr;
}

} // namespace

HANDLE GetPropA(HWND hWnd, LPCSTR lpString) {
    return TakeProp(hWnd, lpString, false);
}

HANDLE RemovePropA(HWND hWnd, LPCSTR lpString) {
    return TakeProp(hWnd, lpString, true);
}

void W32SI_ResetUserState() {
    State &s = S();
    std::vector<HWND> mine;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (HWND h : s.topLevel)
            if (Find(s, h, false)->thread == std::this_thread::get_id())
                mine.push_back(h);
    }
    for (HWND h : mine)
        DestroyWindow(h);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.windows.clear();
        s.topLevel.clear();
        s.classes.clear();
        ForgetAllMessages(s);
        ResetClipboard(s);
        s.physicalKeys = {};
        s.lastClickWindow = nullptr;
        s.lastInputTime = s.lastUserInput = TheBackend().Now();
    }
    W32SI_ClearMessageBoxAnswers();
    W32SI_ClearMessageBoxRecords();
}
