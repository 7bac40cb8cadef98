// The message queues and window timers. Each thread has a queue of posted messages and a quit
// flag; timers are not queued at all but marked as elapsed, and a WM_TIMER is made from an
// elapsed timer when the queue has nothing else to give, so a timer never piles up more than one
// message and a killed timer delivers nothing more. Retrieval order: posted messages in the order
// posted, then the quit message, then elapsed timers in the order they elapsed.

#include <algorithm>
#include <cstdio>

#include "w32u_backend.h"
#include "w32u_internal.h"

namespace w32u {

void ForgetWindowMessages(State &s, HWND hwnd) {
    std::erase_if(s.timers, [hwnd](const Timer &t) { return t.hwnd == hwnd; });
    for (auto &[thread, q] : s.queues)
        std::erase_if(q.posted, [hwnd](const MSG &m) { return m.hwnd == hwnd; });
}

void ForgetAllMessages(State &s) {
    s.timers.clear();
    s.queues.clear();
}

} // namespace w32u

using namespace w32u;

namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

struct Filter {
    HWND hwnd;
    UINT min;
    UINT max;

    bool Matches(HWND target, UINT message) const {
        if (hwnd == kThreadMessagesOnly ? target != nullptr : hwnd && target != hwnd)
            return false;
        return (min == 0 && max == 0) || (message >= min && message <= max);
    }
};

// Under the lock: whether a filter names no window, the thread's own messages, or a window.
bool ValidFilter(State &s, HWND hwnd) {
    return !hwnd || hwnd == kThreadMessagesOnly || Find(s, hwnd);
}

// Marks every timer whose time has come as elapsed and moves it on to its next time; a timer
// that elapsed several times while nobody looked still counts as elapsed once.
void ElapseTimers(State &s, ULONGLONG now) {
    for (Timer &t : s.timers) {
        if (t.due > now)
            continue;
        if (!t.pending) {
            t.pending = true;
            t.elapsedAt = t.due;
        }
        t.due += ((now - t.due) / t.interval + 1) * t.interval;
    }
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, ULONGLONG now) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = DWORD(now);
    return m;
}

// Under the lock: the next message for the calling thread, removed when remove is set.
bool Retrieve(State &s, MSG *out, const Filter &f, bool remove) {
    const ULONGLONG now = TheBackend().Now();
    ThreadQueue &q = QueueOfThisThread(s);
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (f.Matches(it->hwnd, it->message)) {
            *out = *it;
            if (remove)
                q.posted.erase(it);
            return true;
        }
    }
    if (q.quit) { // whatever the filter asks for
        *out = MakeMessage(nullptr, WM_QUIT, WPARAM(q.quitCode), 0, now);
        if (remove)
            q.quit = false;
        return true;
    }
    ElapseTimers(s, now);
    Timer *best = nullptr;
    for (Timer &t : s.timers) {
        if (t.thread != std::this_thread::get_id() || !t.pending || !f.Matches(t.hwnd, WM_TIMER))
            continue;
        if (!best || t.elapsedAt < best->elapsedAt ||
            (t.elapsedAt == best->elapsedAt && t.order < best->order))
            best = &t;
    }
    if (!best)
        return false;
    *out = MakeMessage(best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now);
    if (remove)
        best->pending = false;
    return true;
}

// Under the lock: when the next timer of the calling thread that the filter lets through
// elapses; false when there is none.
bool NextTimerTime(State &s, const Filter &f, ULONGLONG *when) {
    bool found = false;
    for (const Timer &t : s.timers) {
        if (t.thread != std::this_thread::get_id() || !f.Matches(t.hwnd, WM_TIMER))
            continue;
        if (!found || t.due < *when)
            *when = t.due;
        found = true;
    }
    return found;
}

Timer *FindTimer(State &s, HWND hwnd, UINT_PTR id) {
    for (Timer &t : s.timers)
        if (t.hwnd == hwnd && t.id == id && (hwnd || t.thread == std::this_thread::get_id()))
            return &t;
    return nullptr;
}

} // namespace

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return 0;
        proc = w->proc;
    }
    return proc(hWnd, Msg, wParam, lParam);
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    const ULONGLONG now = TheBackend().Now();
    if (!hWnd) {
        QueueOfThisThread(s).posted.push_back(MakeMessage(nullptr, Msg, wParam, lParam, now));
        return TRUE;
    }
    Window *w = Find(s, hWnd);
    if (!w)
        return FALSE;
    s.queues[w->thread].posted.push_back(MakeMessage(hWnd, Msg, wParam, lParam, now));
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    ThreadQueue &q = QueueOfThisThread(s);
    q.quit = true;
    q.quitCode = nExitCode;
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg)
        return Fail(ERROR_NOACCESS, -1);
    const Filter f{hWnd, wMsgFilterMin, wMsgFilterMax};
    Backend &backend = TheBackend();
    for (;;) {
        ULONGLONG wake = 0;
        {
            State &s = S();
            std::lock_guard<std::mutex> lock(s.mutex);
            if (!ValidFilter(s, hWnd))
                return -1;
            if (Retrieve(s, lpMsg, f, true))
                return lpMsg->message == WM_QUIT ? FALSE : TRUE;
            if (!NextTimerTime(s, f, &wake)) {
                // Nothing is queued and no timer is set: without a display nothing can ever
                // arrive, and waiting would hang the program.
                std::fprintf(stderr, "GetMessage: no message is queued and no timer is set; without a "
                                     "display nothing can arrive.\n");
                return Fail(ERROR_POSSIBLE_DEADLOCK, -1);
            }
        }
        backend.WaitForEvents(wake, TheSink());
    }
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (!lpMsg)
        return Fail(ERROR_NOACCESS, FALSE);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!ValidFilter(s, hWnd))
        return FALSE;
    return Retrieve(s, lpMsg, Filter{hWnd, wMsgFilterMin, wMsgFilterMax}, (wRemoveMsg & PM_REMOVE) != 0);
}

BOOL TranslateMessage(const MSG *) {
    return FALSE; // no keyboard input yet, so nothing to translate into characters
}

LRESULT DispatchMessageA(const MSG *lpMsg) {
    if (!lpMsg)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        // Only a timer procedure that the timer was set with is called: a WM_TIMER posted with
        // some other address never makes that address run.
        TIMERPROC proc = nullptr;
        {
            State &s = S();
            std::lock_guard<std::mutex> lock(s.mutex);
            const Timer *t = FindTimer(s, lpMsg->hwnd, lpMsg->wParam);
            if (t && reinterpret_cast<LPARAM>(t->proc) == lpMsg->lParam)
                proc = t->proc;
        }
        if (proc) {
            proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, W32SI_GetTickCount());
            return 0;
        }
    }
    if (!lpMsg->hwnd)
        return 0;
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (hWnd) {
        Window *w = Find(s, hWnd);
        if (!w)
            return 0;
        if (w->thread != std::this_thread::get_id())
            return Fail(ERROR_ACCESS_DENIED, UINT_PTR(0));
    }
    uElapse = std::clamp(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    Timer *t = (hWnd || nIDEvent) ? FindTimer(s, hWnd, nIDEvent) : nullptr;
    if (!t) {
        if (!hWnd) {
            do
                nIDEvent = ++s.nextThreadTimerId;
            while (nIDEvent == 0 || FindTimer(s, nullptr, nIDEvent));
        }
        s.timers.push_back(Timer{});
        t = &s.timers.back();
        t->thread = std::this_thread::get_id();
        t->hwnd = hWnd;
        t->id = nIDEvent;
    }
    t->proc = lpTimerFunc;
    t->interval = uElapse;
    t->due = TheBackend().Now() + uElapse;
    t->pending = false;
    t->order = ++s.timerOrder;
    return nIDEvent ? nIDEvent : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (hWnd && !Find(s, hWnd))
        return FALSE;
    Timer *t = FindTimer(s, hWnd, uIDEvent);
    if (!t)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    s.timers.erase(s.timers.begin() + (t - s.timers.data()));
    return TRUE;
}

ULONGLONG W32SI_GetTickCount64() {
    return TheBackend().Now();
}

DWORD W32SI_GetTickCount() {
    return DWORD(TheBackend().Now());
}

UINT W32SI_AdvanceVirtualClock(DWORD milliseconds) {
    Backend &backend = TheBackend();
    if (!backend.HasVirtualClock())
        return Fail(ERROR_NOT_SUPPORTED, 0u);
    const ULONGLONG target = backend.Now() + milliseconds;
    UINT dispatched = 0;
    bool quit = false;
    for (;;) {
        MSG m;
        while (!quit && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(int(m.wParam)); // left for the program's own loop
                quit = true;
                break;
            }
            TranslateMessage(&m);
            DispatchMessageA(&m);
            ++dispatched;
        }
        ULONGLONG next = 0;
        bool haveTimer;
        {
            State &s = S();
            std::lock_guard<std::mutex> lock(s.mutex);
            haveTimer = NextTimerTime(s, Filter{nullptr, 0, 0}, &next);
        }
        if (quit || !haveTimer || next > target) {
            w32hl::ClockAdvanceTo(target);
            return dispatched;
        }
        w32hl::ClockAdvanceTo(next);
    }
}
