// Input from the display. A back end's events (and the headless display's injected ones) become
// input messages in the queue of the thread that owns the target window: the capture window,
// else the window under the pointer for the mouse; the focus window, else the active window, for
// keys and the wheel (a key whose window has gone before it is read goes to the focus window then).
// A disabled target discards the event. Each input message carries the key state after its event,
// which GetKeyState answers while it is processed, and a key message the character the keyboard
// gave, which TranslateMessage turns into WM_CHAR or WM_SYSCHAR.

#include <cstdlib>

#include "w32u_headless.h"
#include "w32u_internal.h"

namespace w32u {
namespace {

bool Down(const KeyState &k, UINT vk) {
    return (k[vk & 0xFF] & 0x80) != 0;
}

WPARAM MouseKeys(const KeyState &k) {
    WPARAM mk = 0;
    mk |= Down(k, VK_LBUTTON) ? MK_LBUTTON : 0;
    mk |= Down(k, VK_RBUTTON) ? MK_RBUTTON : 0;
    mk |= Down(k, VK_MBUTTON) ? MK_MBUTTON : 0;
    mk |= Down(k, VK_SHIFT) ? MK_SHIFT : 0;
    mk |= Down(k, VK_CONTROL) ? MK_CONTROL : 0;
    return mk;
}

LPARAM PointParam(POINT p) {
    return MAKELPARAM(WORD(short(p.x)), WORD(short(p.y)));
}

// Under the lock: the queue of the thread with the active window (the one the keyboard talks to).
ThreadQueue *ForegroundQueue(State &s) {
    for (auto &[thread, q] : s.queues)
        if (q.active && Find(s, q.active, false))
            return &q;
    return nullptr;
}

// Under the lock: the capture window of any thread.
Window *CaptureWindow(State &s) {
    for (auto &[thread, q] : s.queues)
        if (q.capture)
            if (Window *w = Find(s, q.capture, false))
                return w;
    return nullptr;
}

// Under the lock: the deepest shown child of a window at a screen point.
Window *DeepestAt(State &s, Window *w, POINT screen) {
    for (HWND h : w->children) {
        Window *c = Find(s, h, false);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        RECT r = c->rect;
        const POINT o = ClientOriginOnScreen(s, *w);
        OffsetRect(&r, o.x, o.y);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
            return DeepestAt(s, c, screen);
    }
    return w;
}

void Queue(State &s, Window &target, InputMessage im) {
    im.msg.hwnd = target.handle;
    im.msg.time = DWORD(TheBackend().Now());
    im.msg.pt = CursorPosition();
    im.keys = s.physicalKeys;
    std::deque<InputMessage> &input = s.queues[target.thread].input;
    // Pointer moves are coalesced: a move still queued is replaced by the newer one.
    if (im.msg.message == WM_MOUSEMOVE && !input.empty() && input.back().msg.message == WM_MOUSEMOVE &&
        input.back().msg.hwnd == target.handle)
        input.back() = im;
    else
        input.push_back(im);
}

struct MouseTarget {
    Window *window = nullptr;
    Window *top = nullptr;
    LRESULT hit = HTNOWHERE;
    bool captured = false;
};

MouseTarget MouseTargetAt(State &s, POINT p) {
    MouseTarget t;
    if (Window *c = CaptureWindow(s)) {
        t.window = c;
        t.top = TopLevelOf(s, c);
        t.hit = HTCLIENT;
        t.captured = true;
        return t;
    }
    t.top = TopLevelAt(s, p);
    if (!t.top)
        return t;
    t.hit = HitTest(*t.top, p);
    t.window = t.hit == HTCLIENT ? DeepestAt(s, t.top, p) : t.top;
    return t;
}

// Makes the mouse message of an event for a target and queues it. The client-area messages carry
// client coordinates (negative off a captured window), the non-client ones screen coordinates.
void QueueMouse(State &s, const MouseTarget &t, UINT clientMessage, POINT p, WPARAM extra = 0) {
    InputMessage im{};
    im.hitTest = t.captured ? HTCLIENT : t.hit;
    if (t.hit == HTCLIENT) {
        const POINT o = ClientOriginOnScreen(s, *t.window);
        im.msg.message = clientMessage;
        im.msg.wParam = MouseKeys(s.physicalKeys) | extra;
        im.msg.lParam = PointParam(POINT{p.x - o.x, p.y - o.y});
    } else {
        im.msg.message = clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        im.msg.wParam = WPARAM(t.hit);
        im.msg.lParam = PointParam(p);
    }
    Queue(s, *t.window, im);
}

// Under the lock: a key or mouse event came from the user now.
void NoteUserInput(State &s) {
    s.lastInputTime = s.lastUserInput = TheBackend().Now();
}

class Sink final : public EventSink {
public:
    void PointerMoved(POINT p) override {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        NoteUserInput(s);
        const POINT before = CursorPosition();
        if (before.x == p.x && before.y == p.y)
            return; // the pointer did not move
        MoveCursorTo(p);
        MouseTarget t = MouseTargetAt(s, p);
        if (!t.window || IsDisabled(s, *t.window))
            return;
        QueueMouse(s, t, WM_MOUSEMOVE, p);
    }

    void ButtonChanged(Button button, bool down, POINT p) override {
        static const UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        static const UINT kKey[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
        const int b = int(button);
        HWND activate = nullptr;
        LRESULT hit = HTNOWHERE;
        UINT message = 0;
        {
            State &s = S();
            std::lock_guard<std::mutex> lock(s.mutex);
            NoteUserInput(s);
            MoveCursorTo(p);
            if (down)
                s.physicalKeys[kKey[b]] |= 0x80;
            else
                s.physicalKeys[kKey[b]] &= 0x7F;
            MouseTarget t = MouseTargetAt(s, p);
            if (!t.window || IsDisabled(s, *t.window))
                return;
            message = down ? kDown[b] : kDown[b] + 1;
            if (down) {
                // A second press soon enough and near enough is a double click, for a class that
                // asks for them (the non-client area always does).
                const ULONGLONG now = TheBackend().Now();
                const bool wants = t.hit != HTCLIENT || (t.window->cls->info.style & CS_DBLCLKS);
                if (wants && s.lastClickWindow == t.window->handle && s.lastClickMessage == message &&
                    now - s.lastClickTime <= ULONGLONG(kDoubleClickTime) &&
                    std::abs(p.x - s.lastClickPoint.x) <= kDoubleClickSize / 2 &&
                    std::abs(p.y - s.lastClickPoint.y) <= kDoubleClickSize / 2) {
                    s.lastClickWindow = nullptr; // a third press starts again
                    message = kDown[b] + 2;
                } else {
                    s.lastClickWindow = t.window->handle;
                    s.lastClickMessage = message;
                    s.lastClickTime = now;
                    s.lastClickPoint = p;
                }
                ThreadQueue &q = s.queues[t.top->thread];
                if (!t.captured && q.active != t.top->handle && !(t.top->exStyle & WS_EX_TOOLWINDOW) &&
                    t.top->thread == std::this_thread::get_id())
                    activate = t.top->handle;
            }
            hit = t.hit;
            if (!activate)
                QueueMouse(s, t, message, p);
        }
        if (!activate)
            return;
        const LRESULT answer = SendMessageA(activate, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(activate),
                                            MAKELPARAM(WORD(hit), WORD(message)));
        if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT)
            Activate(activate, true);
        if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
            return;
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        MouseTarget t = MouseTargetAt(s, p);
        if (t.window && !IsDisabled(s, *t.window))
            QueueMouse(s, t, message, p);
    }

    void WheelTurned(int delta, POINT p) override {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        NoteUserInput(s);
        MoveCursorTo(p);
        ThreadQueue *q = ForegroundQueue(s);
        Window *w = q ? Find(s, q->focus ? q->focus : q->active, false) : nullptr;
        if (!w || IsDisabled(s, *w))
            return;
        InputMessage im{};
        im.msg.message = WM_MOUSEWHEEL;
        im.msg.wParam = MAKEWPARAM(WORD(MouseKeys(s.physicalKeys)), WORD(short(delta)));
        im.msg.lParam = PointParam(p);
        Queue(s, *w, im);
    }

    void KeyChanged(UINT vk, bool down, unsigned char character) override {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        NoteUserInput(s);
        vk &= 0xFF;
        const bool wasDown = Down(s.physicalKeys, vk);
        if (down) {
            if (!wasDown)
                s.physicalKeys[vk] ^= 0x01; // the toggle (Caps Lock and the like)
            s.physicalKeys[vk] |= 0x80;
        } else {
            s.physicalKeys[vk] &= 0x7F;
        }
        ThreadQueue *q = ForegroundQueue(s);
        if (!q)
            return;
        Window *w = Find(s, q->focus, false);
        const bool noFocus = !w;
        if (!w)
            w = Find(s, q->active, false);
        if (!w || IsDisabled(s, *w))
            return;
        const bool alt = Down(s.physicalKeys, VK_MENU) || (vk == VK_MENU && !down);
        const bool ctrl = Down(s.physicalKeys, VK_CONTROL);
        const bool sys = (alt && !ctrl) || vk == VK_F10 || noFocus;
        InputMessage im{};
        im.msg.message = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        im.msg.wParam = vk;
        const UINT scan = vk; // the stand-in's scan code is the virtual key
        LPARAM l = 1 | (LPARAM(scan & 0xFF) << 16);
        if (alt && vk != VK_MENU)
            l |= LPARAM(1) << 29;
        if (!down)
            l |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
        else if (wasDown)
            l |= LPARAM(1) << 30;
        im.msg.lParam = LPARAM(uint32_t(l));
        im.character = down ? character : 0;
        Queue(s, *w, im);
    }

    void FocusChanged(HWND hwnd, bool in) override {
        if (!in) {
            if (GetActiveWindow() == hwnd)
                Activate(nullptr, false);
            return;
        }
        if (!IsWindow(hwnd) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
            return;
        // The display has given the window its focus already: it is only activated here. A
        // disabled window (the owner of a modal dialog) cannot be; the enabled window it owns
        // takes the activation, and the display is asked once to move the focus there.
        const HWND target = WindowToActivateFor(hwnd);
        if (!target)
            return;
        if (target == hwnd)
            Activate(hwnd, false, false);
        else if (GetActiveWindow() == target)
            TheBackend().FocusNativeWindow(target);
        else
            Activate(target, false);
    }

    void Configured(HWND hwnd, const RECT &r) override { PlaceAsDisplayed(hwnd, r); }

    void StateChanged(HWND hwnd, int command) override {
        if (IsWindow(hwnd))
            ShowWindow(hwnd, command == SW_SHOWMINIMIZED ? SW_SHOWMINNOACTIVE : command);
    }

    void CloseRequested(HWND hwnd) override { PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

    void NativeWindowDestroyed(HWND hwnd) override {
        {
            State &s = S();
            std::lock_guard<std::mutex> lock(s.mutex);
            Window *w = Find(s, hwnd, false);
            if (!w)
                return;
            w->native = false;
        }
        // The window is shown again in a native window of its own, so that a program whose close
        // is refused (the user cancels a question it asks) does not run on unseen; then it is
        // closed as through the close button, the program's ordinary way to end.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void Exposed(HWND hwnd, const RECT &) override {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (Window *w = Find(s, hwnd, false))
            w->dirty = true;
    }
};

// The character a US keyboard gives for a key with the current modifiers.
unsigned char UsCharacter(UINT vk, const KeyState &k) {
    const bool shift = Down(k, VK_SHIFT), ctrl = Down(k, VK_CONTROL);
    const bool caps = (k[VK_CAPITAL] & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return (unsigned char)(vk - 'A' + 1);
        return (unsigned char)((shift != caps) ? vk : vk + 32);
    }
    if (ctrl)
        return vk == VK_RETURN ? '\n' : 0;
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    if (vk >= '0' && vk <= '9')
        return (unsigned char)(shift ? kShiftedDigits[vk - '0'] : char(vk));
    struct Oem {
        UINT vk;
        char plain, shifted;
    };
    static const Oem kOem[] = {{VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
                               {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                               {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
                               {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},     {VK_SPACE, ' ', ' '}};
    for (const Oem &o : kOem)
        if (o.vk == vk)
            return (unsigned char)(shift ? o.shifted : o.plain);
    switch (vk) {
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return 0x1B;
    default:
        return 0;
    }
}

// The key and shift state that type a character on a US keyboard; false for one it cannot type.
bool UsKeyFor(unsigned char c, UINT *vk, bool *shift) {
    for (UINT v = 1; v < 256; ++v) {
        for (int sh = 0; sh < 2; ++sh) {
            KeyState k{};
            if (sh)
                k[VK_SHIFT] = 0x80;
            if (UsCharacter(v, k) == c && c != 0) {
                *vk = v;
                *shift = sh != 0;
                return true;
            }
        }
    }
    return false;
}

void InjectKey(UINT vk, bool down) {
    unsigned char c = 0;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        KeyState k = s.physicalKeys;
        k[VK_CAPITAL] ^= (vk == VK_CAPITAL && down) ? 1 : 0;
        // The character comes without Alt, as Windows gives it with WM_SYSCHAR.
        c = UsCharacter(vk, k);
    }
    NoteHeadlessInput();
    TheSink().KeyChanged(vk, down, c);
}

} // namespace

EventSink &TheSink() {
    static auto *sink = new Sink;
    return *sink;
}

} // namespace w32u

using namespace w32u;

SHORT GetKeyState(int nVirtKey) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    const BYTE b = QueueOfThisThread(s).keys[nVirtKey & 0xFF];
    return SHORT((b & 0x80 ? 0xFF80 : 0) | (b & 1));
}

BOOL GetLastInputInfo(PLASTINPUTINFO plii) {
    if (!plii || plii->cbSize != sizeof(LASTINPUTINFO))
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    plii->dwTime = DWORD(s.lastUserInput); // the tick count wraps as GetTickCount's does
    return TRUE;
}

SHORT GetAsyncKeyState(int vKey) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return (s.physicalKeys[vKey & 0xFF] & 0x80) ? SHORT(0x8000) : SHORT(0);
}

void W32SI_SetKeyDown(int nVirtKey, BOOL down) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (KeyState *k : {&s.physicalKeys, &QueueOfThisThread(s).keys}) {
        if (down)
            (*k)[nVirtKey & 0xFF] |= 0x80;
        else
            (*k)[nVirtKey & 0xFF] &= 0x7F;
    }
}

BOOL TranslateMessage(const MSG *lpMsg) {
    if (!lpMsg)
        return FALSE;
    const UINT m = lpMsg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP)
        return FALSE;
    unsigned char c = 0;
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        const ThreadQueue &q = QueueOfThisThread(s);
        const MSG &k = q.lastKey;
        if (k.hwnd == lpMsg->hwnd && k.message == m && k.wParam == lpMsg->wParam &&
            k.lParam == lpMsg->lParam && k.time == lpMsg->time)
            c = q.lastKeyCharacter;
    }
    if (c && (m == WM_KEYDOWN || m == WM_SYSKEYDOWN))
        PostMessageA(lpMsg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c, lpMsg->lParam);
    return TRUE;
}

void W32SI_MovePointer(int x, int y) {
    NoteHeadlessInput();
    // A real display confines its pointer to the cursor clip; the injected one goes no further.
    TheSink().PointerMoved(ClampToCursorClip(POINT{x, y}));
}

BOOL W32SI_PressButton(UINT button, BOOL down) {
    Button b;
    switch (button) {
    case VK_LBUTTON:
        b = Button::Left;
        break;
    case VK_RBUTTON:
        b = Button::Right;
        break;
    case VK_MBUTTON:
        b = Button::Middle;
        break;
    default:
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    NoteHeadlessInput();
    TheSink().ButtonChanged(b, down != FALSE, CursorPosition());
    return TRUE;
}

BOOL W32SI_Click(int x, int y, UINT button) {
    W32SI_MovePointer(x, y);
    return W32SI_PressButton(button, TRUE) && W32SI_PressButton(button, FALSE);
}

void W32SI_TurnWheel(int delta) {
    NoteHeadlessInput();
    TheSink().WheelTurned(delta, CursorPosition());
}

void W32SI_PressKey(UINT vk, BOOL down) {
    InjectKey(vk, down != FALSE);
}

void W32SI_TypeKey(UINT vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
}

BOOL W32SI_TypeText(LPCSTR text) {
    if (!text)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    for (const char *p = text; *p; ++p) {
        const unsigned char c = (unsigned char)*p;
        UINT vk;
        bool shift;
        if (!UsKeyFor(c, &vk, &shift)) {
            // A letter the US keyboard lacks comes as the display gives a letter of another
            // layout: a packet, pressed and let go, that carries the character.
            if (c < 0x20 || c == 0x7F)
                return Fail(ERROR_NO_UNICODE_TRANSLATION, FALSE);
            NoteHeadlessInput();
            TheSink().KeyChanged(VK_PACKET, true, c);
            TheSink().KeyChanged(VK_PACKET, false, 0);
            continue;
        }
        if (shift)
            InjectKey(VK_SHIFT, true);
        InjectKey(vk, true);
        InjectKey(vk, false);
        if (shift)
            InjectKey(VK_SHIFT, false);
    }
    return TRUE;
}
