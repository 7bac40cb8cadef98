#pragma once
// The window manager's state, shared by its units: the window table, the classes, the timers, one
// message queue per thread, the atom table and the clipboard, all under one lock. The lock is
// never held while a window procedure, timer procedure or enumeration callback runs, since those
// call back into the window manager.

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "w32_error.h"
#include "w32_kernel.h"
#include "w32_user_api.h"
#include "w32u_backend.h"

namespace w32u {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    WNDCLASSA info{}; // lpszMenuName and lpszClassName are not kept here
};

struct Window {
    HWND handle = nullptr;
    std::thread::id thread; // the thread that created it, whose queue receives its messages
    DWORD threadId = 0;     // the same thread as the system numbers it
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;            // a child's identifier (the hMenu argument of a child)
    HMENU menu = nullptr;       // a top-level window's menu
    HWND parent = nullptr;      // a child's parent; null for a top-level window
    HWND owner = nullptr;       // a top-level window's owner
    std::vector<HWND> children; // in z-order, topmost first
    RECT rect{};                // in the parent's client coordinates, or the screen's
    std::string text;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra; // the class's cbWndExtra bytes
    std::vector<std::pair<std::string, HANDLE>> props;
    bool destroying = false;
};

struct Timer {
    std::thread::id thread;
    HWND hwnd = nullptr; // null for a thread timer
    UINT_PTR id = 0;
    TIMERPROC proc = nullptr;
    UINT interval = 0;
    ULONGLONG due = 0;    // when it next elapses
    bool pending = false; // elapsed and not yet retrieved; it never piles up more than one message
    ULONGLONG elapsedAt = 0;
    uint64_t order = 0; // when it was set, to order timers that elapse together
};

struct ThreadQueue {
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
};

struct Clipboard {
    bool open = false;
    std::thread::id openThread;
    HWND openOwner = nullptr;
    HWND owner = nullptr;
    std::vector<std::pair<UINT, HANDLE>> data; // in the order the formats were set
};

struct State {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
    uintptr_t nextHandle = 0x10010;
    std::vector<HWND> topLevel; // in z-order, topmost first
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::vector<Timer> timers;
    uint64_t timerOrder = 0;
    UINT_PTR nextThreadTimerId = 0x7FF0;
    std::map<std::thread::id, ThreadQueue> queues;
    std::vector<std::string> atoms; // atom 0xC000 + i names atoms[i]
    Clipboard clipboard;
};

State &S();

// Under the lock: the window of a handle, or null (the last error is then set when setError).
Window *Find(State &s, HWND hwnd, bool setError = true);
// Under the lock: the calling thread's queue.
ThreadQueue &QueueOfThisThread(State &s);

// Under the lock: the class of a name or atom, or null.
std::shared_ptr<WindowClass> FindClass(State &s, LPCSTR name);

// The atom of a name in the shared table of registered names (case-insensitive), created when
// create is set; 0 when absent. Names are 1 to 255 characters.
UINT FindAtom(State &s, const char *name, bool create);

// ASCII case-insensitive equality, as window-manager names compare.
bool SameName(const std::string &a, const char *b);

// The calling thread's number as the system gives it.
DWORD CurrentThreadId();

// Sets the last-error code and answers the given failure value.
template <typename T> T Fail(DWORD code, T result) {
    SetLastError(code);
    return result;
}

// Under the lock: forgets the timers of a window, and removes the window's posted messages.
void ForgetWindowMessages(State &s, HWND hwnd);
// Under the lock: forgets every timer, queue and class, for a reset.
void ForgetAllMessages(State &s);
void ResetClipboard(State &s);

// What the display back end hands its events to.
EventSink &TheSink();

} // namespace w32u
