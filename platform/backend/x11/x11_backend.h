#pragma once
// The X11 display back end: one X window per shown top-level window of the window manager, the
// window's surface put into it with MIT-SHM (or XPutImage where the server refuses shared
// memory), X events turned into the window manager's input, the pointer, the CLIPBOARD selection
// and message boxes of the display. Everything runs on the thread that waits for events; only
// Wake comes from other threads, through a descriptor of its own, never through Xlib.
// SONDREL_X11_NO_SHM set to any value puts surfaces with XPutImage even where the server offers
// shared memory (for a display whose shared memory misbehaves, and for the fallback's tests).

// The interface comes before Xlib, whose X.h defines PointerImage (a size class of
// XQueryBestSize, unused here) as a macro; every unit includes this header first.
#include "w32u_backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#undef PointerImage

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace x11 {

// The atoms the back end uses, interned once per connection.
struct Atoms {
    Atom wmProtocols, wmDeleteWindow, wmState, motifHints, netWmState, netMaximizedVert, netMaximizedHorz,
        netWmName, utf8String, clipboard, targets, incr, text, timestamp, transfer, timeProbe, netWorkarea,
        netCurrentDesktop, netWmWindowType, netWmWindowTypeDialog, netWmWindowTypeNormal, netWmPid, imagePng,
        windowManagerSelection;
};

enum class PropertyRead { Read, Missing, TooLong };

// One shown top-level window.
struct XWindow {
    HWND hwnd = nullptr;
    Window xid = 0;
    RECT windowRect{};  // the window manager's window rectangle, frame included
    RECT contentRect{}; // what the X window shows of it, in screen coordinates
    bool topmostTool = false;
    bool mapped = false;
    int state = SW_SHOWNORMAL; // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED, as last known
    GC gc = nullptr;
    // The image the surface is copied into before it goes to the server.
    XImage *image = nullptr;
    XShmSegmentInfo shm{};
    bool shmImage = false;
    bool putPending = false;            // a shared-memory put the server may still be reading
    Cursor imageCursor = 0;             // a cursor made from an image for this window, freed with it
    POINT minimum{0, 0}, maximum{0, 0}; // the window manager's size limits, frame included
    // Moves and sizes asked of the server and not yet confirmed: their notices are not reported
    // back, or a quick run of moves (a drag) would be pulled back to its older places.
    std::deque<RECT> requested;
    bool reparented = false; // an X window manager has put a frame of its own around it
    // No X window manager was there to draw its caption and frame when it was made: the X window
    // shows the whole window (as far as it lies on the screen), with the caption and frame the
    // window manager drew into it.
    bool ownFrame = false;
    XIC inputContext = nullptr; // the input method's context of the window, if there is one
};

// A CLIPBOARD transfer to another program that goes in parts (INCR).
struct OutgoingTransfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    std::string data;
    size_t sent = 0;
    unsigned long long deadline = 0;
};

class X11Backend final : public w32u::Backend {
public:
    // The resolution layouts are made for, where the display says nothing.
    static constexpr int kStandardDpi = 96;

    X11Backend();
    ~X11Backend() override;

    const char *Name() const override { return "x11"; }
    bool HasVirtualClock() const override { return false; }
    ULONGLONG Now() override;
    bool WaitForEvents(ULONGLONG deadline, w32u::EventSink &sink) override;
    void Wake() override;

    bool Open(std::string *error) override;
    void ScreenGeometry(int *width, int *height, int *dpi) override;
    bool WorkArea(RECT *area) override;

    bool CreateNativeWindow(const w32u::NativeWindow &window) override;
    void DestroyNativeWindow(HWND hwnd) override;
    void ShowNativeWindow(HWND hwnd, int showCommand) override;
    void MoveNativeWindow(HWND hwnd, const RECT &windowRect, const RECT &contentRect) override;
    void SetNativeTitle(HWND hwnd, const std::string &title) override;
    void RestackNativeWindows(const std::vector<HWND> &topFirst) override;
    void FocusNativeWindow(HWND hwnd) override;
    void SetNativeSizeLimits(HWND hwnd, POINT minimum, POINT maximum) override;
    void Present(HWND hwnd, const RECT &windowPart, const w32u::SurfacePixels &surface) override;

    void SetPointerShape(HWND over, const w32u::PointerImage &shape) override;
    void WarpPointer(POINT screen) override;
    void ConfinePointer(const RECT *screen) override;
    void GrabPointer(HWND hwnd) override;
    void UngrabPointer() override;

    void OfferClipboardText(const std::string &text) override;
    void OfferClipboardImage(const std::string &png) override;
    void WithdrawClipboardText() override;
    bool FetchClipboardText(std::string *text) override;

    int ShowMessageBox(HWND owner, const char *text, const char *caption, UINT type, const int *buttons,
                       int buttonCount, int defaultIndex) override;

    // For the units of this back end.
    Display *display() const { return display_; }
    XWindow *FindByHandle(HWND hwnd);
    XWindow *FindByX(Window xid);

private:
    // The message box's window as a fixed-size dialog for the X window manager (x11_msgbox.cpp).
    void MarkAsDialog(Window xid, int width, int height);
    // Event translation (x11_events.cpp): answers whether the sink received anything.
    bool Dispatch(XEvent &event, w32u::EventSink &sink);
    bool DispatchKey(XWindow &w, XKeyEvent &event, w32u::EventSink &sink);
    bool DispatchConfigure(XWindow &w, const XConfigureEvent &event, w32u::EventSink &sink);
    bool DispatchProperty(XWindow &w, const XPropertyEvent &event, w32u::EventSink &sink);
    void KeepPointerConfined(int x, int y);
    // Reads the X desktop's work area again (_NET_WORKAREA of the current desktop).
    void ReadWorkArea();
    // Brings the pointer back inside the confinement, wherever it is.
    void CheckConfinement();

    // The input method (x11_input_method.cpp). LookUpKeyText answers the Windows-1252 text of a
    // key press and the keysym it found (NoSymbol for text an input method composed).
    void OpenInputMethod();
    void CloseInputMethod();
    void CreateInputContext(XWindow &w);
    void DestroyInputContext(XWindow &w);
    void FocusInputContext(XWindow &w, bool in);
    std::string LookUpKeyText(XWindow &w, XKeyEvent &event, KeySym *actual);

    // Surfaces (x11_windows.cpp).
    bool EnsureImage(XWindow &w, int width, int height);
    void FreeImage(XWindow &w);
    void WaitForPut(XWindow &w);
    // Frees what the back end holds for a window and forgets it; the X window itself is destroyed
    // only when the program destroys it (another program may have done so already).
    void ForgetWindow(HWND hwnd, bool destroyXWindow);
    void SetStateHint(XWindow &w, int showCommand);
    // Gives a mapped window the X focus, noting the request so that focus events from before it
    // are known for old news; false when the server refused it (the focus moved elsewhere after
    // the request was made).
    bool RequestFocus(XWindow &w);
    // Whether a focus event tells of the focus as it is now: neither older than the latest focus
    // request of this program nor the first half of a move between two of its windows.
    bool FocusEventIsCurrent(const XFocusChangeEvent &event);
    // The position and size hints for the X window manager.
    void SetSizeHints(const XWindow &w);
    // WM_CLIENT_MACHINE and _NET_WM_PID of a new window.
    void SetProcessProperties(Window xid);
    // Whether an X window manager manages the screen (owns its WM_Sn selection).
    bool WindowManagerRunning();
    // The part of a window rectangle that an X window of its own frame shows: what lies on the
    // screen.
    RECT OnScreen(const RECT &windowRect) const;

    // The clipboard (x11_clipboard.cpp). ServeClipboard answers other programs' requests and
    // the steps of incremental transfers, and says whether the event was one of those.
    bool ServeClipboard(const XEvent &event);
    void AnswerSelectionRequest(const XSelectionRequestEvent &request);
    bool ContinueOutgoing(const XPropertyEvent &event);
    // Takes the display's clipboard for what this process now offers on it.
    void TakeClipboard();
    // Whether a notice that the clipboard was taken away comes from before the latest offer.
    bool ClearIsStale(const XSelectionClearEvent &event) const;
    std::string ClipboardBytes(Atom target, Atom *type) const;
    // Reads a whole property of 8, 16 or 32-bit items (32-bit ones as longs) of at most limit
    // bytes, and deletes it when remove is set; format receives the item size.
    PropertyRead ReadProperty(Window window, Atom property, bool remove, std::string *data, Atom *type,
                              size_t limit, int *format);
    // Waits up to the deadline for an event of the clipboard window that matches (a property
    // notice: a new value of the given property); other events stay queued for the next wait.
    bool WaitForClipboardEvent(int type, XEvent *event, unsigned long long deadline, Atom property);
    // The server's time now, as it stamps its events; CurrentTime when it does not answer.
    Time ServerTime();

    Display *display_ = nullptr;
    int screen_ = 0;
    Window root_ = 0;
    Visual *visual_ = nullptr;
    int depth_ = 0;
    bool pixelsMatchVisual_ = false; // 0x00RRGGBB pixels can be copied as they are
    bool shmAvailable_ = false;
    int shmCompletion_ = 0;
    Atoms atoms_{};
    int dpi_ = kStandardDpi;
    // The work area, asked for from any thread; empty while the X desktop names none.
    std::mutex workAreaLock_;
    RECT workArea_{};
    XIM inputMethod_ = nullptr;
    int wakeFd_ = -1;
    std::unordered_map<HWND, std::unique_ptr<XWindow>> windows_;
    std::unordered_map<Window, HWND> byX_;
    std::map<int, Cursor> systemCursors_;
    // Size limits given before a window is shown, kept for when it is (a few windows at most).
    std::map<HWND, std::pair<POINT, POINT>> earlyLimits_;
    bool confined_ = false;
    RECT confine_{};
    HWND grabbed_ = nullptr;               // the window holding the pointer grab
    HWND focusPending_ = nullptr;          // the window last given the focus, until the X focus is there
    Time focusPendingSince_ = CurrentTime; // the server's time of that request, if left for the map
    unsigned long focusRequest_ = 0;       // the request number of the latest XSetInputFocus
    Window focusRequestWindow_ = 0;        // and the window it asked for
    // The clipboard: a window of our own owns the selection while we hold text on it.
    Window clipboardWindow_ = 0;
    bool ownClipboard_ = false;
    std::string clipboardText_; // Windows-1252, as the window manager gave it
    bool offersText_ = false;   // text is on offer (it may be empty)
    std::string clipboardPng_;  // an image on offer as image/png; empty when none
    Time lastEventTime_ = CurrentTime;
    Time ownedSince_ = CurrentTime;
    unsigned long offerRequest_ = 0; // the request number of the latest offer
    std::vector<OutgoingTransfer> outgoing_;
    size_t clipboardLimit_ = 0;
    // Events put aside by a nested wait (message box, clipboard), delivered by the next wait.
    std::vector<XEvent> deferred_;
};

// The X error handler's record of the last error, for calls whose failure the back end checks
// (attaching shared memory); other errors are expected on windows that the server has already
// dropped and are ignored.
struct ErrorTrap {
    explicit ErrorTrap(Display *display);
    ~ErrorTrap();
    // Syncs with the server and answers whether an error arrived since the trap was set.
    bool Failed();

private:
    Display *display_;
};

// The longest text taken from another program's clipboard, in bytes: SONDREL_X11_CLIPBOARD_LIMIT
// or 16 MiB.
size_t ClipboardLimit();
// How long a clipboard transfer may take, in milliseconds.
inline constexpr unsigned kClipboardTimeLimitMs = 5000;

// Milliseconds of the monotonic clock.
unsigned long long MonotonicMs();

} // namespace x11
