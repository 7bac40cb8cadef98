#pragma once
// The window manager's state, shared by its units: the window table, the classes, the timers, one
// message queue per thread, the atom table and the clipboard, all under one lock. The lock is
// never held while a window procedure, timer procedure or enumeration callback runs, since those
// call back into the window manager.

#include <array>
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

enum class Placement { Normal, Minimized, Maximized };

// The frame of a window: what lies between its window and client rectangles.
struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0; // top includes caption and menu bar
    int caption = 0;                              // caption height within top
    int menuBar = 0;                              // menu bar height within top, above the client
};

// The fixed frame metrics on which GetSystemMetrics, AdjustWindowRectEx and the window rectangles
// agree.
inline constexpr int kThickFrame = 4;    // SM_CXFRAME: a sizing border
inline constexpr int kFixedFrame = 3;    // SM_CXFIXEDFRAME: a dialog frame
inline constexpr int kBorder = 1;        // SM_CXBORDER
inline constexpr int kCaption = 19;      // SM_CYCAPTION
inline constexpr int kSmallCaption = 15; // SM_CYSMCAPTION: a tool window's caption
inline constexpr int kMenuBar = 19;      // SM_CYMENU
inline constexpr int kDoubleClickTime = 500;
inline constexpr int kDoubleClickSize = 4; // SM_CXDOUBLECLK, SM_CYDOUBLECLK
// Where a minimized window is: off the screen, as Windows puts it.
inline constexpr int kMinimizedPos = -32000;
inline constexpr int kMinimizedWidth = 160;
inline constexpr int kMinimizedHeight = 28;

// The caption and menu bar heights, and the menus' own lengths, are laid out for 96 dots per inch
// and follow the screen's resolution, as the pages and dialogs of the programs do; the thin
// borders stay as they are. They scale in the quarter steps a desktop's display settings offer
// (100 %, 125 %, 150 % ...), the step nearest the screen's resolution and never below 100 %: a
// screen a little off 96 dpi (an X server's default of 100) keeps every item where it was, so
// that a click at an item's place lands on the same item at either resolution.
inline constexpr int kStandardDpi = 96;
// The scale of the window frames and menus, in percent of their 96-dpi size.
int ChromeScalePercent();
// A length laid out for 96 dots per inch, at the frames' and menus' scale.
int ScaledToScreen(int pixelsAt96);
// The font of captions, menu bars and menus: the default GUI font at the frames' and menus' scale
// (the stock font itself at 100 %); shared, never deleted.
HGDIOBJ MenuFont();

Frame FrameOf(DWORD style, DWORD exStyle, bool hasMenu);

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

    // A shown top-level window's picture: a 32-bit top-down DIB of the window rectangle.
    HBITMAP surface = nullptr;
    uint32_t *pixels = nullptr;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    bool dirty = false;  // drawn into since it was last presented
    bool native = false; // the back end has a native window for it

    HRGN update = nullptr; // the update region in client coordinates; null when all is valid
    bool erase = false;    // the update region's background is still to be erased

    Placement placement = Placement::Normal;
    RECT normalRect{};           // where it goes when restored
    bool childOfDesktop = false; // a WS_CHILD of the desktop window: a top-level popup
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

// The key state as a thread sees it: bit 7 down, bit 0 toggled, one byte per virtual key.
using KeyState = std::array<BYTE, 256>;

// A mouse or keyboard message with what was true when it was made.
struct InputMessage {
    MSG msg;
    KeyState keys;               // the key state after this event
    unsigned char character = 0; // what TranslateMessage makes of a key message
    LRESULT hitTest = HTCLIENT;  // where a mouse message is (for WM_SETCURSOR)
};

struct ThreadQueue {
    std::deque<MSG> posted;
    std::deque<InputMessage> input;
    bool quit = false;
    int quitCode = 0;
    // The thread's window states.
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    KeyState keys{}; // the key state at the message being processed
    // The last key message retrieved, for TranslateMessage.
    MSG lastKey{};
    unsigned char lastKeyCharacter = 0;
    int menuLoops = 0; // menu loops running on this thread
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

    KeyState physicalKeys{};       // the keyboard as it is now
    ULONGLONG lastInputTime = 0;   // the display clock at the last input event
    ULONGLONG lastUserInput = 0;   // the display clock at the last key or mouse event, for GetLastInputInfo
    ULONGLONG idleLimit = 3600000; // virtual time without input after which GetMessage gives up
    bool displayOpen = false;
    // The last button press, for double clicks.
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    ULONGLONG lastClickTime = 0;
    POINT lastClickPoint{};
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
// A key message taken from the calling thread's queue: a key pressed while Alt is held means
// that Alt's release opens no menu bar, whether or not the window handed the key to
// DefWindowProcA (a drop-down opened by Alt+Down takes it itself).
void NoteKeyMessageRetrieved(const MSG &msg);

void ForgetWindowMessages(State &s, HWND hwnd);
// Under the lock: forgets every timer, queue and class, for a reset.
void ForgetAllMessages(State &s);
void ResetClipboard(State &s);
// A packed device-independent bitmap (the contents of CF_DIB: header, colour table or masks,
// pixels) as the bytes of a PNG file; empty when the bitmap is damaged or of a kind not read
// (compressed rows).
std::string PackedDibToPng(const void *data, size_t size);

// What the display back end hands its events to.
EventSink &TheSink();

// ---- Geometry (w32u_placement.cpp), under the lock ----
// The top-level window a window belongs to (itself for a top-level window).
Window *TopLevelOf(State &s, Window *w);
// The client rectangle in window coordinates.
RECT ClientInWindow(const Window &w);
// The screen position of a window's client origin.
POINT ClientOriginOnScreen(State &s, const Window &w);
// Whether a window and its ancestors are visible, and whether it or an ancestor is disabled.
bool IsShown(State &s, const Window &w);
bool IsDisabled(State &s, const Window &w);
// The shown top-level window at a screen point, or null.
Window *TopLevelAt(State &s, POINT screen);
// Where a screen point is in a window: HTCLIENT, HTMENU, HTCAPTION, a border, or HTNOWHERE.
LRESULT HitTest(const Window &w, POINT screen);
// Moves a top-level window to the top of its band (topmost or not), with the windows it owns
// above it.
void RaiseWindow(State &s, HWND hwnd);
// Places a top-level window where the display has put it (takes the lock itself). Its size is
// not held to the window's limits, which the display has been given already: holding it there
// would start a tug of war with an X window manager that maximizes a window its own way (a
// taller caption at a high resolution makes the window taller than the screen).
void PlaceAsDisplayed(HWND hwnd, const RECT &windowRect);

// ---- Surfaces and painting (w32u_surface.cpp) ----
// Under the lock: makes the window's surface fit its window rectangle, keeping the picture.
// False (ERROR_NOT_ENOUGH_MEMORY) when it cannot be allocated or is too large.
bool FitSurface(Window &w);
bool SurfaceSizeAllowed(LONG width, LONG height);
void FreeSurface(Window &w);
// Under the lock: adds a client rectangle (null: all of it) to the update region.
void InvalidateClient(Window &w, const RECT *rect, bool erase);
// Draws caption, frame and menu bar into the surface (takes the lock itself).
void PaintNonClient(HWND hwnd);
// Hands the surfaces drawn into since the last time to the back end (takes the lock itself).
void PresentSurfaces();
// Under the lock: the colour of the desktop behind every window.
COLORREF DesktopColour();

// ---- Input and focus (w32u_input.cpp, w32u_focus.cpp) ----
// Activates a top-level window (null: none), sending the activation messages; tellDisplay is false
// when the display itself gave the window its focus and needs no request for it.
void Activate(HWND hwnd, bool byClick, bool tellDisplay = true);
// The window that takes the activation when the display focuses a top-level window: the window
// itself, or for a disabled one the topmost shown and enabled window it owns (a modal dialog);
// null when there is none. Takes the lock.
HWND WindowToActivateFor(HWND hwnd);
// The window to activate when a window is hidden, minimized or destroyed while active: its owner,
// else the next shown window of the thread (null when none). Takes the lock.
HWND NextToActivate(HWND leaving);
// Under the lock: forgets a window in the thread states of every thread.
void ForgetWindowState(State &s, HWND hwnd);
// The thread's focus and capture, taking the lock.
HWND CaptureOfThisThread();

// What DefWindowProcA does with the messages it does not handle itself (w32u_defwindow.cpp), and
// the placement part of it (w32u_placement.cpp).
LRESULT DefaultWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefaultPlacementMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Menus (w32u_menus.cpp) ----
// The window class of the menus' pop-up windows.
inline constexpr char kPopupMenuClass[] = "#32768";
// Runs the modal menu loop of a window's menu bar, opened by a click at a screen point (mouse),
// by a key (the mnemonic, or 0 for Alt/F10 alone).
void TrackMenuBar(HWND hwnd, bool byMouse, POINT screen, unsigned char mnemonic);
// Under the lock: the bar items' rectangles in window coordinates, and their texts.
struct MenuBarItem {
    RECT rect;
    std::string text;
    UINT flags;
};
std::vector<MenuBarItem> MenuBarLayout(State &s, const Window &w);
// Whether a menu handle is known.
bool IsMenuHandle(HMENU menu);

// ---- Caret (w32u_caret.cpp) ----
// When the caret next blinks (false when it does not), and blinks it when its time has come.
bool NextCaretBlink(ULONGLONG *when);
// On the virtual clock: moves the clock on to the calling thread's next timer (or caret blink) or
// to the target, whichever comes first, and dispatches nothing, so that what falls due is handled
// by the program's own message loop. The time it moved to.
ULONGLONG MoveVirtualClockTowards(ULONGLONG target);
void BlinkCaretIfDue(ULONGLONG now);
void ForgetCaretOf(HWND hwnd);

// ---- Cursors (w32u_cursors.cpp) ----
void MoveCursorTo(POINT screen); // without clipping (the pointer's own position)
// The point kept inside the cursor's clip rectangle (the screen when it is not clipped).
POINT ClampToCursorClip(POINT screen);
// A shared icon handle for a system icon (no instance) or an icon resource.
HICON SharedIcon(HINSTANCE instance, LPCSTR name);
POINT CursorPosition();

} // namespace w32u
