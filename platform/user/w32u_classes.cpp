// The window manager's shared state, window classes, and the table of registered names that
// window classes, window messages and clipboard formats number themselves from.

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "w32u_internal.h"

namespace w32u {

namespace {
State *NewState() {
    auto *state = new State;
    // The virtual time without input after which an undriven program is told nothing will come.
    if (const char *limit = std::getenv("SONDREL_IDLE_LIMIT_SECONDS"); limit && *limit)
        state->idleLimit = std::strtoull(limit, nullptr, 10) * 1000;
    return state;
}
} // namespace

State &S() {
    static State *state = NewState(); // never destroyed: windows may be used during exit
    return *state;
}

Window *Find(State &s, HWND hwnd, bool setError) {
    auto it = s.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == s.windows.end()) {
        if (setError)
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

namespace {
// A thread's queue goes with the thread, so that a thread waiting for messages knows whether
// any other thread is left that could post to it.
struct QueueOwner {
    ~QueueOwner() {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        const std::thread::id me = std::this_thread::get_id();
        s.queues.erase(me);
        std::erase_if(s.timers, [me](const Timer &t) { return t.thread == me; });
    }
};
} // namespace

ThreadQueue &QueueOfThisThread(State &s) {
    thread_local QueueOwner owner;
    (void)owner;
    return s.queues[std::this_thread::get_id()];
}

bool SameName(const std::string &a, const char *b) {
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y && !(x >= 'A' && x <= 'Z' && x + 32 == y) && !(y >= 'A' && y <= 'Z' && y + 32 == x))
            return false;
    }
    return true;
}

UINT FindAtom(State &s, const char *name, bool create) {
    for (size_t i = 0; i < s.atoms.size(); ++i)
        if (SameName(s.atoms[i], name))
            return UINT(0xC000 + i);
    if (!create || s.atoms.size() >= 0x4000)
        return 0;
    s.atoms.push_back(name);
    return UINT(0xC000 + s.atoms.size() - 1);
}

DWORD CurrentThreadId() {
    return DWORD(gettid());
}

} // namespace w32u

using namespace w32u;

namespace {

// A name given as a text or, in the low word of the pointer, as an atom.
bool IsAtom(LPCSTR name) {
    return reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF;
}

bool ValidName(LPCSTR name) {
    if (!name || IsAtom(name))
        return false;
    size_t n = std::strlen(name);
    return n >= 1 && n <= 255;
}

} // namespace

ATOM RegisterClassA(const WNDCLASSA *lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpfnWndProc || !ValidName(lpWndClass->lpszClassName) ||
        lpWndClass->cbClsExtra < 0 || lpWndClass->cbWndExtra < 0 || lpWndClass->cbWndExtra > 40000)
        return Fail(ERROR_INVALID_PARAMETER, ATOM(0));
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto &c : s.classes)
        if (SameName(c->name, lpWndClass->lpszClassName))
            return Fail(ERROR_CLASS_ALREADY_EXISTS, ATOM(0));
    auto cls = std::make_shared<WindowClass>();
    cls->name = lpWndClass->lpszClassName;
    cls->atom = ATOM(FindAtom(s, lpWndClass->lpszClassName, true));
    if (!cls->atom)
        return Fail(ERROR_NOT_ENOUGH_MEMORY, ATOM(0));
    cls->info = *lpWndClass;
    cls->info.lpszMenuName = nullptr;
    cls->info.lpszClassName = nullptr;
    s.classes.push_back(cls);
    return cls->atom;
}

namespace w32u {

std::shared_ptr<WindowClass> FindClass(State &s, LPCSTR name) {
    for (const auto &c : s.classes) {
        if (IsAtom(name) ? c->atom == reinterpret_cast<ULONG_PTR>(name) : SameName(c->name, name))
            return c;
    }
    return nullptr;
}

} // namespace w32u

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    if (!w)
        return 0;
    if (!lpClassName || nMaxCount <= 0)
        return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    size_t n = std::min(w->cls->name.size(), size_t(nMaxCount - 1));
    std::memcpy(lpClassName, w->cls->name.data(), n);
    lpClassName[n] = '\0';
    return int(n);
}

UINT RegisterWindowMessageA(LPCSTR lpString) {
    if (!ValidName(lpString))
        return Fail(ERROR_INVALID_PARAMETER, 0u);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    UINT atom = FindAtom(s, lpString, true);
    return atom ? atom : Fail(ERROR_NOT_ENOUGH_MEMORY, 0u);
}

UINT RegisterClipboardFormatA(LPCSTR lpszFormat) {
    return RegisterWindowMessageA(lpszFormat);
}
