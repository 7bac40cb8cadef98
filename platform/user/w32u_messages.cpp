// The message queues and window timers. Each thread has a queue of posted messages, a queue of
// input messages and a quit flag; WM_PAINT and WM_TIMER are never queued but made when the queue
// has nothing else to give: a WM_PAINT for a window of the thread whose update region is not
// empty, and a WM_TIMER from an elapsed timer, so that neither piles up, a validated window gets
// no WM_PAINT and a killed timer delivers nothing more. Retrieval order: posted messages in the
// order posted, input messages, the quit message, WM_PAINT, then elapsed timers in the order they
// elapsed. Sent messages call the procedure at once, on the calling thread.

#include <algorithm>

#include "w32u_backend.h"
#include "w32u_headless.h"
#include "w32u_internal.h"
#include "w32u_menu_record.h"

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

std::vector<HWND> PaintOrder(State &s);

// Under the lock: a queued input message as the thread reads it. A key typed at a window that has
// gone since (a dialog closed by the key before it) is read by the window that has the focus now,
// as typing ahead reaches the window that then holds the focus: the keys after it are not lost, and
// they come in the order typed. Without an enabled focus window the key is dropped with its window.
MSG AddressedAtRetrieval(State &s, const ThreadQueue &q, MSG msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || !q.focus || Find(s, msg.hwnd, false))
        return msg;
    const Window *focus = Find(s, q.focus, false);
    if (focus && focus->thread == std::this_thread::get_id() && !IsDisabled(s, *focus))
        msg.hwnd = q.focus;
    return msg;
}

// Under the lock: the next message for the calling thread, removed when remove is set; a mouse
// message that the window is to be asked about its cursor for sets setCursor to its hit code.
bool Retrieve(State &s, MSG *out, const Filter &f, bool remove, LRESULT *setCursor = nullptr) {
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
    for (auto it = q.input.begin(); it != q.input.end(); ++it) {
        const MSG msg = AddressedAtRetrieval(s, q, it->msg);
        if (f.Matches(msg.hwnd, msg.message)) {
            *out = msg;
            if (remove) {
                q.keys = it->keys;
                if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
                    q.lastKey = msg;
                    q.lastKeyCharacter = it->character;
                    NoteKeyMessageRetrieved(msg);
                }
                const UINT m = it->msg.message;
                const bool mouse =
                    (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP);
                if (setCursor && !q.capture && mouse)
                    *setCursor = it->hitTest;
                q.input.erase(it);
            }
            return true;
        }
    }
    if (q.quit) { // whatever the filter asks for
        *out = MakeMessage(nullptr, WM_QUIT, WPARAM(q.quitCode), 0, now);
        if (remove)
            q.quit = false;
        return true;
    }
    for (HWND h : PaintOrder(s)) {
        Window *w = Find(s, h, false);
        if (w && w->update && w->thread == std::this_thread::get_id() && f.Matches(h, WM_PAINT) &&
            IsShown(s, *w)) {
            *out = MakeMessage(h, WM_PAINT, 0, 0, now);
            return true; // stays until the window is validated
        }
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

// Under the lock: the windows in the order their WM_PAINT comes: top-level windows from the top,
// each before its children.
std::vector<HWND> PaintOrder(State &s) {
    std::vector<HWND> out;
    std::vector<HWND> stack(s.topLevel.rbegin(), s.topLevel.rend());
    while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        out.push_back(h);
        if (Window *w = Find(s, h, false))
            stack.insert(stack.end(), w->children.rbegin(), w->children.rend());
    }
    return out;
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
    bool otherThread = false;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        const ULONGLONG now = TheBackend().Now();
        if (!hWnd) {
            QueueOfThisThread(s).posted.push_back(MakeMessage(nullptr, Msg, wParam, lParam, now));
        } else {
            Window *w = Find(s, hWnd);
            if (!w)
                return FALSE;
            s.queues[w->thread].posted.push_back(MakeMessage(hWnd, Msg, wParam, lParam, now));
            otherThread = w->thread != std::this_thread::get_id();
        }
    }
    if (otherThread) // a thread waiting in GetMessage has something now
        TheBackend().Wake();
    NoteHeadlessInput(); // an idle driver that posts has given the loop something to do
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    ThreadQueue &q = QueueOfThisThread(s);
    q.quit = true;
    q.quitCode = nExitCode;
}

namespace {

// Retrieves a message, blinking the caret first and asking the window about its cursor after.
bool RetrieveAndAsk(MSG *m, const Filter &f, bool remove, bool *invalidFilter) {
    BlinkCaretIfDue(TheBackend().Now());
    LRESULT hit = HTERROR;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!ValidFilter(s, f.hwnd)) {
            *invalidFilter = true;
            return false;
        }
        if (!Retrieve(s, m, f, remove, remove ? &hit : nullptr))
            return false;
    }
    if (remove)
        record::Retrieved(*m);
    if (hit != HTERROR) {
        const UINT mouse = m->message;
        SendMessageA(m->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m->hwnd),
                     MAKELPARAM(WORD(hit), WORD(mouse)));
    }
    return true;
}

// How long a wait on a display with a real clock lasts at most while an idle driver is set.
constexpr ULONGLONG kIdleDriverPollMs = 10;

struct Wait {
    bool timer = false;        // a timer (or the caret) of the thread will elapse
    ULONGLONG when = 0;        // then
    bool otherThreads = false; // another thread with a queue may still post
    ULONGLONG idleEnd = 0;     // when the idle limit runs out
};

Wait WhatCanArrive(const Filter &f) {
    Wait w;
    ULONGLONG caret = 0;
    const bool blinking = NextCaretBlink(&caret);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    w.timer = NextTimerTime(s, f, &w.when);
    if (blinking && (!w.timer || caret < w.when)) {
        w.timer = true;
        w.when = caret;
    }
    w.otherThreads = s.queues.size() > 1;
    w.idleEnd = s.lastInputTime + s.idleLimit;
    return w;
}

} // namespace

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg)
        return Fail(ERROR_NOACCESS, -1);
    const Filter f{hWnd, wMsgFilterMin, wMsgFilterMax};
    Backend &backend = TheBackend();
    for (;;) {
        bool invalid = false;
        if (RetrieveAndAsk(lpMsg, f, true, &invalid))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        if (invalid)
            return -1;
        PresentSurfaces();
        record::Waiting();
        const Wait w = WhatCanArrive(f);
        if (!backend.HasVirtualClock()) {
            if (RunIdleDriver())
                continue;
            ULONGLONG deadline = w.timer ? w.when : Backend::kForever;
            // With an idle driver the wait stays short, so that the driver can go on in time.
            if (HasIdleDriver())
                deadline = std::min(deadline, backend.Now() + kIdleDriverPollMs);
            backend.WaitForEvents(deadline, TheSink());
            continue;
        }
        // The virtual clock: nothing arrives by itself but timers, input the idle driver injects
        // and messages other threads post.
        const ULONGLONG now = backend.Now();
        // The failure's code is the whole report: the program that waited says in its own words
        // why it ends (the framework's "No Display"), so nothing of the stand-in's is written.
        if (now >= w.idleEnd)
            return Fail(ERROR_POSSIBLE_DEADLOCK, -1);
        const ULONGLONG deadline = w.timer          ? std::min(w.when, w.idleEnd)
                                   : w.otherThreads ? Backend::kForever
                                                    : now;
        if (backend.WaitForEvents(deadline, TheSink()) || w.timer || w.otherThreads)
            continue;
        // Nothing is queued, no timer is set and no other thread can post: without a display
        // nothing can ever arrive, and waiting would hang the program.
        return Fail(ERROR_POSSIBLE_DEADLOCK, -1);
    }
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (!lpMsg)
        return Fail(ERROR_NOACCESS, FALSE);
    bool invalid = false;
    return RetrieveAndAsk(lpMsg, Filter{hWnd, wMsgFilterMin, wMsgFilterMax}, (wRemoveMsg & PM_REMOVE) != 0,
                          &invalid)
               ? TRUE
               : FALSE;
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
    const LRESULT result = SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    PresentSurfaces();
    return result;
}

void W32SI_SetIdleLimit(DWORD milliseconds) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.idleLimit = milliseconds;
    s.lastInputTime = TheBackend().Now();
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

namespace w32u {

ULONGLONG MoveVirtualClockTowards(ULONGLONG target) {
    Backend &backend = TheBackend();
    const ULONGLONG now = backend.Now();
    if (!backend.HasVirtualClock() || now >= target)
        return now;
    const Wait w = WhatCanArrive(Filter{nullptr, 0, 0});
    // A timer already due is the program's to fetch; the clock still moves, so that a wait
    // always ends.
    const ULONGLONG next = w.timer ? std::max(w.when, now + 1) : target;
    w32hl::ClockAdvanceTo(std::min(next, target));
    return backend.Now();
}

} // namespace w32u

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
        const Wait w = WhatCanArrive(Filter{nullptr, 0, 0});
        const bool haveTimer = w.timer;
        const ULONGLONG next = w.when;
        if (quit || !haveTimer || next > target) {
            w32hl::ClockAdvanceTo(target);
            return dispatched;
        }
        w32hl::ClockAdvanceTo(next);
    }
}
