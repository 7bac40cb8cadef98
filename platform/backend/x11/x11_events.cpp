// X events into the window manager's input: keys, buttons and the wheel, compressed pointer
// motion, exposure, focus, the X window manager's moves, sizes, state changes and close requests,
// and the clipboard's own traffic.

#include "x11_backend.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>

#include "x11_keys.h"

namespace x11 {
namespace {

// One notch of the wheel, as the window manager counts it.
constexpr int kWheelNotch = 120;

POINT At(int x, int y) {
    return POINT{x, y};
}

// The window manager's button of an X button (1 left, 2 middle, 3 right); false for others.
bool ButtonOf(unsigned xButton, w32u::Button *button) {
    switch (xButton) {
    case Button1:
        *button = w32u::Button::Left;
        return true;
    case Button2:
        *button = w32u::Button::Middle;
        return true;
    case Button3:
        *button = w32u::Button::Right;
        return true;
    default:
        return false;
    }
}

} // namespace

void X11Backend::KeepPointerConfined(int x, int y) {
    if (!confined_)
        return;
    const int cx = std::clamp(x, int(confine_.left), std::max(int(confine_.left), int(confine_.right) - 1));
    const int cy = std::clamp(y, int(confine_.top), std::max(int(confine_.top), int(confine_.bottom) - 1));
    if (cx != x || cy != y)
        XWarpPointer(display_, None, root_, 0, 0, 0, 0, cx, cy);
}

bool X11Backend::DispatchKey(XWindow &w, XKeyEvent &event, w32u::EventSink &sink) {
    const bool down = event.type == KeyPress;
    KeySym actual = NoSymbol;
    // Only presses have text; an input method's own press (keycode 0) brings composed text.
    std::string text = down ? LookUpKeyText(w, event, &actual) : std::string();
    const KeySym unshifted = event.keycode ? XLookupKeysym(&event, 0) : NoSymbol;
    if (!down) {
        char ignored[8];
        XLookupString(&event, ignored, sizeof ignored, &actual, nullptr);
    }
    const UINT virtualKey = event.keycode ? VirtualKeyOf(unshifted, actual) : 0;
    // A PC keyboard's Delete gives no character.
    if (virtualKey == VK_DELETE)
        text.clear();
    bool delivered = false;
    size_t next = 0;
    if (virtualKey) {
        const unsigned char character = text.size() == 1 ? static_cast<unsigned char>(text[0]) : 0;
        sink.KeyChanged(virtualKey, down, character);
        delivered = true;
        next = character ? 1 : 0;
    }
    // Characters of keys the window manager has no virtual key for (letters of other layouts,
    // composed text) come as packets, a press and a release each.
    for (; next < text.size(); ++next) {
        sink.KeyChanged(VK_PACKET, true, static_cast<unsigned char>(text[next]));
        sink.KeyChanged(VK_PACKET, false, 0);
        delivered = true;
    }
    return delivered;
}

bool X11Backend::DispatchConfigure(XWindow &w, const XConfigureEvent &event, w32u::EventSink &sink) {
    int x = event.x, y = event.y;
    if (!event.send_event && w.reparented) {
        // A real event is relative to the parent, here a frame of the X window manager's; its
        // synthetic ones are in root coordinates.
        Window child;
        XTranslateCoordinates(display_, w.xid, root_, 0, 0, &x, &y, &child);
    }
    const RECT content{x, y, x + event.width, y + event.height};
    auto same = [&](const RECT &r) { return std::memcmp(&r, &content, sizeof r) == 0; };
    // The notice of one of this program's own requests: it and those before it are done.
    for (size_t i = 0; i < w.requested.size(); ++i)
        if (same(w.requested[i])) {
            w.requested.erase(w.requested.begin(), w.requested.begin() + long(i) + 1);
            return false;
        }
    if (same(w.contentRect))
        return false;
    // The display moved or resized it: the frame around the content keeps its size.
    RECT window = w.windowRect;
    window.left += content.left - w.contentRect.left;
    window.top += content.top - w.contentRect.top;
    window.right += content.right - w.contentRect.right;
    window.bottom += content.bottom - w.contentRect.bottom;
    w.contentRect = content;
    w.windowRect = window;
    w.requested.clear();
    sink.Configured(w.hwnd, window);
    return true;
}

bool X11Backend::DispatchProperty(XWindow &w, const XPropertyEvent &event, w32u::EventSink &sink) {
    int state = w.state;
    std::string data;
    Atom type = None;
    int format = 0;
    if (event.atom == atoms_.wmState) {
        // WM_STATE: a CARD32 state, then the icon window.
        if (ReadProperty(w.xid, atoms_.wmState, false, &data, &type, 64, &format) != PropertyRead::Read ||
            format != 32 || data.size() < sizeof(long))
            return false;
        long value;
        std::memcpy(&value, data.data(), sizeof value);
        if (value == IconicState)
            state = SW_SHOWMINIMIZED;
        else if (value == NormalState && w.state == SW_SHOWMINIMIZED)
            state = SW_SHOWNORMAL;
    } else if (event.atom == atoms_.netWmState) {
        // At most a few dozen states; a longer list is not read.
        const PropertyRead read =
            ReadProperty(w.xid, atoms_.netWmState, false, &data, &type, 64 * sizeof(long), &format);
        if (read == PropertyRead::TooLong || (read == PropertyRead::Read && format != 32))
            return false;
        bool vertical = false, horizontal = false;
        for (size_t i = 0; i + sizeof(long) <= data.size(); i += sizeof(long)) {
            long value;
            std::memcpy(&value, data.data() + i, sizeof value);
            vertical |= Atom(value) == atoms_.netMaximizedVert;
            horizontal |= Atom(value) == atoms_.netMaximizedHorz;
        }
        if (w.state != SW_SHOWMINIMIZED)
            state = vertical && horizontal ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    } else {
        return false;
    }
    if (state == w.state)
        return false;
    w.state = state;
    sink.StateChanged(w.hwnd, state == SW_SHOWNORMAL ? SW_RESTORE : state);
    return true;
}

bool X11Backend::FocusEventIsCurrent(const XFocusChangeEvent &event) {
    // An event the server made before it carried out this program's latest focus request tells of
    // a focus that request has replaced: the focus coming to another window, or leaving the one
    // asked for. Answering it (an activation, and with it a request for the focus of its own)
    // would start an endless exchange with an X window manager, which also moves the focus as
    // windows map: each side's old events undoing the other's newer request.
    if (event.serial < focusRequest_ && (event.window == focusRequestWindow_) != (event.type == FocusIn))
        return false;
    if (event.type != FocusOut)
        return true;
    // The focus moving from one of this program's windows to another comes as a FocusOut and a
    // FocusIn queued together: the program stays active, so the first half is not reported.
    if (XEventsQueued(display_, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(display_, &next);
        if (next.type == FocusIn && next.xfocus.mode == NotifyNormal && FindByX(next.xfocus.window))
            return false;
    }
    return true;
}

bool X11Backend::Dispatch(XEvent &event, w32u::EventSink &sink) {
    // The input method takes the key events of a sequence it composes (and events of its own).
    if (XFilterEvent(&event, None))
        return false;
    if (event.type == MappingNotify) {
        // The keyboard's layout changed (another layout chosen, or a program's temporary mapping
        // of a spare key): later key events are looked up in the new one.
        if (event.xmapping.request != MappingPointer)
            XRefreshKeyboardMapping(&event.xmapping);
        return false;
    }
    if (ServeClipboard(event))
        return false;
    if (event.type == PropertyNotify && event.xproperty.window == root_) {
        if (event.xproperty.atom == atoms_.netWorkarea || event.xproperty.atom == atoms_.netCurrentDesktop)
            ReadWorkArea();
        return false;
    }
    if (event.type == MotionNotify && event.xmotion.window == root_) {
        KeepPointerConfined(event.xmotion.x_root, event.xmotion.y_root);
        return false;
    }
    XWindow *w = FindByX(event.xany.window);
    if (!w)
        return false;
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        lastEventTime_ = event.xkey.time;
        return DispatchKey(*w, event.xkey, sink);
    case ButtonPress:
    case ButtonRelease: {
        lastEventTime_ = event.xbutton.time;
        const POINT at = At(event.xbutton.x_root, event.xbutton.y_root);
        if (event.xbutton.button == Button4 || event.xbutton.button == Button5) {
            // A wheel notch is a press and a release; the press counts.
            if (event.type == ButtonRelease)
                return false;
            sink.WheelTurned(event.xbutton.button == Button4 ? kWheelNotch : -kWheelNotch, at);
            return true;
        }
        w32u::Button button;
        if (!ButtonOf(event.xbutton.button, &button))
            return false;
        sink.ButtonChanged(button, event.type == ButtonPress, at);
        return true;
    }
    case MotionNotify: {
        // Only the last of a run of queued moves counts.
        XEvent next;
        while (XEventsQueued(display_, QueuedAlready) > 0) {
            XPeekEvent(display_, &next);
            if (next.type != MotionNotify)
                break;
            XNextEvent(display_, &event);
        }
        lastEventTime_ = event.xmotion.time;
        KeepPointerConfined(event.xmotion.x_root, event.xmotion.y_root);
        sink.PointerMoved(At(event.xmotion.x_root, event.xmotion.y_root));
        return true;
    }
    case EnterNotify:
        if (event.xcrossing.mode != NotifyNormal)
            return false;
        sink.PointerMoved(At(event.xcrossing.x_root, event.xcrossing.y_root));
        return true;
    case Expose: {
        // The window's own coordinates: the content sits inside the window rectangle.
        const int dx = w->contentRect.left - w->windowRect.left, dy = w->contentRect.top - w->windowRect.top;
        const RECT part{event.xexpose.x + dx, event.xexpose.y + dy,
                        event.xexpose.x + event.xexpose.width + dx,
                        event.xexpose.y + event.xexpose.height + dy};
        sink.Exposed(w->hwnd, part);
        return true;
    }
    case FocusIn:
    case FocusOut:
        // Focus that only moves with a grab, or to the pointer's window, is not a change.
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
            event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior)
            return false;
        // The input method follows every change, old or not, as the server made them.
        FocusInputContext(*w, event.type == FocusIn);
        if (event.type == FocusIn && focusPending_ == w->hwnd)
            focusPending_ = nullptr;
        if (!FocusEventIsCurrent(event.xfocus))
            return false;
        sink.FocusChanged(w->hwnd, event.type == FocusIn);
        return true;
    case ConfigureNotify:
        return DispatchConfigure(*w, event.xconfigure, sink);
    case PropertyNotify:
        return DispatchProperty(*w, event.xproperty, sink);
    case ClientMessage:
        if (event.xclient.message_type == atoms_.wmProtocols && event.xclient.format == 32 &&
            Atom(event.xclient.data.l[0]) == atoms_.wmDeleteWindow) {
            sink.CloseRequested(w->hwnd);
            return true;
        }
        return false;
    case MapNotify:
        w->mapped = true;
        // A window that was to take the focus as it mapped, whose request came too late, does
        // not have it: the program learns so, whatever it had made active meanwhile.
        if (focusPending_ == w->hwnd && !RequestFocus(*w)) {
            sink.FocusChanged(w->hwnd, false);
            return true;
        }
        return false;
    case DestroyNotify:
        // The program's own destruction forgets the window first, so this is another program's.
        if (event.xdestroywindow.window != w->xid)
            return false;
        {
            const HWND hwnd = w->hwnd;
            ForgetWindow(hwnd, false);
            sink.NativeWindowDestroyed(hwnd);
        }
        return true;
    case ReparentNotify:
        w->reparented = event.xreparent.parent != root_;
        return false;
    default:
        return false;
    }
}

} // namespace x11
