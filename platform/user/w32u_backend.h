#pragma once
// The display back end under the window manager. The window manager keeps every window, its
// surface (the window's picture, 32-bit pixels), the queues and all Win32 rules itself; a back end
// only shows the surfaces of shown top-level windows, tells time, waits for events and hands them
// over as calls on an EventSink, and offers the pointer, the clipboard and message boxes of the
// display. One back end is chosen per process from SONDREL_DISPLAY ("headless" or "x11"; x11 by
// default when DISPLAY is set).
//
// Threads and locks: the window manager holds its lock only while it calls Now and Present (so
// that the surface stays alive while it is copied); a back end never calls into the window
// manager from those two. A back end calls the sink only from inside WaitForEvents, on the
// waiting thread, with no lock of the window manager held. Only Wake may be called from any
// thread. A back end built in another folder includes this header (and
// w32_user.h); the headless one is linked into platform_user by its CMakeLists, the x11 one
// (platform_backend_x11, which provides CreateX11Backend) into the programs that link it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "w32_user.h"

namespace w32u {

// Which mouse button an event is about.
enum class Button { Left, Right, Middle };

// What the window manager receives from a back end. Positions are screen coordinates; a window
// rectangle is the whole window (frame included) in screen coordinates.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void PointerMoved(POINT screen) = 0;
    virtual void ButtonChanged(Button button, bool down, POINT screen) = 0;
    // One notch is 120; positive turns away from the user.
    virtual void WheelTurned(int delta, POINT screen) = 0;
    // A key by virtual key (VK_*); character is the Windows-1252 character the keyboard gives for
    // it with the current modifiers (0 for none, Ctrl+letter already the control character).
    // Modifier keys arrive as VK_SHIFT, VK_CONTROL and VK_MENU events of their own.
    virtual void KeyChanged(UINT virtualKey, bool down, unsigned char character) = 0;
    // The display gave a window the keyboard focus, or took it away.
    virtual void FocusChanged(HWND hwnd, bool in) = 0;
    // The display moved or resized a window (a window manager's drag, or after a request).
    virtual void Configured(HWND hwnd, const RECT &windowRect) = 0;
    // The display minimized (SW_SHOWMINIMIZED), maximized (SW_SHOWMAXIMIZED) or restored
    // (SW_RESTORE) a window.
    virtual void StateChanged(HWND hwnd, int showCommand) = 0;
    // The user asked to close a window (the window manager's close button).
    virtual void CloseRequested(HWND hwnd) = 0;
    // Another program destroyed a window's native window (a tool closing windows, a session
    // ending): the back end has forgotten it; the window itself still exists.
    virtual void NativeWindowDestroyed(HWND hwnd) = 0;
    // Part of a window was uncovered: the window manager presents its surface there again; the
    // program is not asked to paint.
    virtual void Exposed(HWND hwnd, const RECT &windowPart) = 0;
};

// How a shown top-level window is to appear on the display.
struct NativeWindow {
    HWND hwnd = nullptr;
    HWND owner = nullptr;     // owned windows stay above their owner (X: transient for it)
    RECT windowRect{};        // screen coordinates, frame included
    RECT contentRect{};       // screen coordinates: what the display shows of the surface
    bool decorated = false;   // an overlapped window: the display draws caption and frame
    bool minimizable = false; // its caption has a minimize box (WS_MINIMIZEBOX with the system menu)
    bool maximizable = false; // its caption has a maximize box (WS_MAXIMIZEBOX with the system menu)
    bool popup = false;       // no decoration at all
    bool topmostTool = false; // topmost tool window: no decoration, never managed or focused
    std::string title;
};

// A window's surface: 32-bit pixels (0xXXRRGGBB: the top byte means nothing), top row first, of
// the window rectangle.
struct SurfacePixels {
    const uint32_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // in pixels
};

// A cursor shape: a system cursor by its IDC_ number, or an image with a hot spot.
struct PointerImage {
    int systemId = 0;           // 32512 (IDC_ARROW) and so on; 0 for an image
    std::vector<uint32_t> argb; // width x height, top row first, alpha in the high byte
    int width = 0, height = 0;
    POINT hotSpot{0, 0};
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char *Name() const = 0;

    // ---- Time ----
    // Whether time is virtual: it moves only when a thread waits or a test advances it.
    virtual bool HasVirtualClock() const = 0;
    // Milliseconds on the display clock.
    virtual ULONGLONG Now() = 0;
    // Waits for events until the clock reaches deadline (kForever: no deadline), handing what
    // arrives to the sink; returns when at least one event was delivered, on Wake, or at the
    // deadline (a virtual clock jumps there). Answers whether anything was delivered or woke it.
    static constexpr ULONGLONG kForever = ~ULONGLONG(0);
    virtual bool WaitForEvents(ULONGLONG deadline, EventSink &sink) = 0;
    // Makes a WaitForEvents of any thread return soon; callable from any thread.
    virtual void Wake() = 0;

    // ---- The connection ----
    // Connects to the display; called when the screen is first measured (system metrics, the
    // screen's device context) or the first window is shown, whichever comes first, so that every
    // layout is made for the real screen and a program that does neither never opens the display.
    // False with a one-line reason when the display cannot be reached; calls after a success do
    // nothing.
    virtual bool Open(std::string *error) = 0;
    // The screen: size in pixels and dots per inch.
    virtual void ScreenGeometry(int *width, int *height, int *dpi) = 0;
    // The part of the screen that windows are placed in, without the desktop's own panels;
    // false when that is the whole screen (or not known).
    virtual bool WorkArea(RECT *area) {
        (void)area;
        return false;
    }

    // ---- Native windows (only shown top-level windows have one) ----
    virtual bool CreateNativeWindow(const NativeWindow &window) = 0;
    virtual void DestroyNativeWindow(HWND hwnd) = 0;
    // showCommand: SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED, SW_SHOWNOACTIVATE or SW_HIDE.
    virtual void ShowNativeWindow(HWND hwnd, int showCommand) = 0;
    virtual void MoveNativeWindow(HWND hwnd, const RECT &windowRect, const RECT &contentRect) = 0;
    virtual void SetNativeTitle(HWND hwnd, const std::string &title) = 0;
    // The shown top-level windows, topmost first.
    virtual void RestackNativeWindows(const std::vector<HWND> &topFirst) = 0;
    // Asks the display to give a window the keyboard focus (after SetFocus or a click).
    virtual void FocusNativeWindow(HWND hwnd) = 0;
    // The smallest and largest window sizes (frame included) that WM_GETMINMAXINFO allows; a
    // zero coordinate sets no limit. A display whose own window manager resizes windows keeps to
    // them; the default does nothing, for displays that never resize a window themselves.
    virtual void SetNativeSizeLimits(HWND hwnd, POINT minimum, POINT maximum) {
        (void)hwnd;
        (void)minimum;
        (void)maximum;
    }
    // Puts a part of a window's surface on the display (windowPart in window coordinates).
    virtual void Present(HWND hwnd, const RECT &windowPart, const SurfacePixels &surface) = 0;

    // ---- The pointer ----
    virtual void SetPointerShape(HWND over, const PointerImage &shape) = 0;
    virtual void WarpPointer(POINT screen) = 0;
    // Keeps the pointer inside a screen rectangle (null: anywhere).
    virtual void ConfinePointer(const RECT *screen) = 0;
    // While grabbed, every pointer event comes to this process (capture and menus).
    virtual void GrabPointer(HWND hwnd) = 0;
    virtual void UngrabPointer() = 0;

    // ---- The clipboard (CF_TEXT, and CF_DIB as a PNG image; other formats stay in the process) ----
    // This process now owns the display's clipboard with this Windows-1252 text.
    virtual void OfferClipboardText(const std::string &text) = 0;
    // This process now owns the display's clipboard with this image, a PNG file's bytes, beside
    // any text it offers.
    virtual void OfferClipboardImage(const std::string &png) = 0;
    // This process gives up the display's clipboard (emptied, or no text any more).
    virtual void WithdrawClipboardText() = 0;
    // The text another program holds on the display's clipboard; false when there is none or
    // when this process owns it.
    virtual bool FetchClipboardText(std::string *text) = 0;

    // ---- Message boxes ----
    // Shows a modal message box and answers the button chosen, or 0 when the box could not be
    // shown. The buttons are given in order; defaultIndex is the default one.
    virtual int ShowMessageBox(HWND owner, const char *text, const char *caption, UINT type,
                               const int *buttons, int buttonCount, int defaultIndex) = 0;
};

Backend &TheBackend();

// The X11 back end (platform/backend/x11): it does not connect yet (see Open). Only programs that
// link that library have it (the window framework brings it), so the reference is weak: in a
// program without it the function's address is null and the display is headless.
[[gnu::weak]] std::unique_ptr<Backend> CreateX11Backend();

} // namespace w32u
