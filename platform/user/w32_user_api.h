#pragma once
// The Win32 window-manager functions of the suite, under their Win32 names and signatures (ANSI
// forms): window classes and windows, the message queue, painting, input, focus, placement, menus,
// the caret, window timers, the clipboard and message boxes. Everything runs over a display back
// end chosen once per process from SONDREL_DISPLAY ("headless" or "x11"; x11 when DISPLAY is set;
// a build without the X11 back end falls back to headless with a note on standard error); the
// display is opened only when the first window is shown. Windows, queues and the clipboard belong to
// this process: there are no windows of other processes to find or message. Failures set the
// last-error code as Windows does; functions of the stand-in's own carry W32SI_.

#include <cstdint>
#include <string>
#include <vector>

#include "w32_user.h"
#include "w32si_headless.h"

// Window classes.
ATOM RegisterClassA(const WNDCLASSA *lpWndClass);
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);

// Windows.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                     LPVOID lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
HWND GetParent(HWND hWnd);
HWND GetWindow(HWND hWnd, UINT uCmd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLengthA(HWND hWnd);
LONG GetWindowLongA(HWND hWnd, int nIndex);
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData);
HANDLE GetPropA(HWND hWnd, LPCSTR lpString);
HANDLE RemovePropA(HWND hWnd, LPCSTR lpString);

// Messages. Posted messages go to the queue of the thread that created the window; a sent message
// calls the window procedure at once, on the calling thread. GetMessageA and PeekMessageA give
// posted messages, then input, then the quit message, then WM_PAINT for a window with an update
// region, then WM_TIMER. When GetMessageA finds nothing it waits: on the headless display it first
// calls the idle driver, then lets the virtual clock jump to the thread's next timer (or caret
// blink), or waits for another thread's post while any other thread has a queue. When nothing can
// ever arrive, or no input has come for the idle limit of virtual time, it fails with
// ERROR_POSSIBLE_DEADLOCK rather than wait forever.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL TranslateMessage(const MSG *lpMsg);
LRESULT DispatchMessageA(const MSG *lpMsg);
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
UINT RegisterWindowMessageA(LPCSTR lpString);

// Timers.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// The clipboard.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormatA(LPCSTR lpszFormat);

// Message boxes.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// Keyboard focus (w32u_focus.cpp): the focus window of the calling thread. SetFocus answers the
// window that had it (null when none); a window that is not one of this thread's windows fails
// with ERROR_INVALID_WINDOW_HANDLE; null clears the focus. A destroyed window loses it.
HWND GetFocus();
HWND SetFocus(HWND hWnd);

// Ending the session (w32u_session.cpp). The stand-in never logs off, restarts or shuts down the
// machine: it checks the flags, then always fails (ERROR_NOT_SUPPORTED, or ERROR_INVALID_PARAMETER
// for flags it does not know) and writes one line saying so to standard error.
inline constexpr UINT EWX_LOGOFF = 0x00000000;
inline constexpr UINT EWX_SHUTDOWN = 0x00000001;
inline constexpr UINT EWX_REBOOT = 0x00000002;
inline constexpr UINT EWX_FORCE = 0x00000004;
inline constexpr UINT EWX_POWEROFF = 0x00000008;
inline constexpr UINT EWX_FORCEIFHUNG = 0x00000010;
BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason);

// ---- Functions of the stand-in's own ----

// The name of the display back end in use ("headless").
const char *W32SI_GetDisplayBackendName();
// Whether windows shown from now on reach a display: the x11 back end connects to its X display
// (as showing the first window would), and the headless one counts only when SONDREL_DISPLAY
// asks for it (tests and scripted runs), since it shows nothing to a person. FALSE with a
// one-line reason otherwise: no DISPLAY, or one that cannot be opened.
BOOL W32SI_CheckDisplay(std::string *reason);

// The display clock in milliseconds: the time of messages and timers. Under the headless back end
// it is the virtual clock; GetTickCount of the kernel should answer the same.
ULONGLONG W32SI_GetTickCount64();
DWORD W32SI_GetTickCount();

// Lets the given milliseconds of virtual time pass while the calling thread's message loop runs:
// the clock stops at each instant at which a timer of the thread falls due, and the thread's
// queue is emptied there (PeekMessageA with PM_REMOVE, TranslateMessage, DispatchMessageA), so
// every timer fires as often and in the order it would in real time. A quit message ends the
// dispatching (it stays queued for the program's own loop) but not the passing of time. Answers
// the number of messages dispatched.
UINT W32SI_AdvanceVirtualClock(DWORD milliseconds);

// The idle driver: called whenever a message loop of the program would wait (on the headless
// display before the virtual clock jumps to the next timer, on X11 before each wait), so that a test or a
// demo can inject the next input, let time pass or take a screenshot. When it injects or posts nothing the
// loop waits as it would have. Null removes it. Calls from within the driver do not call it again.
typedef void (*W32SI_IdleProc)(void *context);
void W32SI_SetIdleDriver(W32SI_IdleProc proc, void *context);

// The lost-display handler: called once, on the thread that found it, when the connection to the
// display is lost for good (the X server gone, the program's windows killed by another client),
// just before the program ends with exit code 1. The display is gone, so the handler must touch no
// window and show nothing: it is there to write what the user would otherwise lose (the open
// document) and say so on standard error. Null removes it; answers the previous handler.
typedef void (*W32SI_DisplayLostProc)();
W32SI_DisplayLostProc W32SI_SetDisplayLostHandler(W32SI_DisplayLostProc proc);
// For the display back ends: calls the handler, once however often it is called (a call from
// within the handler does nothing); an exception it throws goes no further.
void W32SI_NoteDisplayLost();

// Returns the window manager to its state at start-up, for tests: destroys the calling thread's
// windows (their procedures receive WM_DESTROY and WM_NCDESTROY), forgets every other window,
// every window class, timer and queued message and the keyboard state, empties and closes the
// clipboard and clears the message-box
// script and records. The clock and the registered format and message names are kept.
void W32SI_ResetUserState();

// ---- Cursors, system metrics, key state and resource bitmaps (w32u_cursors.cpp) ----

#include "w32_gdi.h"
#include "w32_resource.h"

typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

// Cursors are handles of this process. System cursors (no instance, a numeric identifier) and
// resource cursors are shared and never destroyed; CreateIconIndirect makes private ones, which
// DestroyCursor frees. The headless screen has one monitor (the GDI screen device) and a 32 x 32
// cursor; the cursor position starts at the origin and stays inside the clipping rectangle.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
HICON CreateIconIndirect(PICONINFO piconinfo);
BOOL DestroyCursor(HCURSOR hCursor);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int X, int Y);
BOOL ClipCursor(const RECT *lpRect);
int GetSystemMetrics(int nIndex);
SHORT GetKeyState(int nVirtKey);
// A BITMAP resource (a BMP file without its 14-byte file header). A 1-bit resource becomes a
// monochrome bitmap whose 1 bits are the palette's brighter colour; others become bitmaps
// compatible with the screen.
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);

// Cursor details for tests: size and hot spot of a cursor; false for an unknown handle.
BOOL W32SI_GetCursorInfo(HCURSOR hCursor, SIZE *size, POINT *hotSpot);
// Sets the state GetKeyState reports for a virtual key (down or up), for tests.
void W32SI_SetKeyDown(int nVirtKey, BOOL down);

// ---- Window device contexts and painting (w32u_surface.cpp) ----

// Each shown top-level window keeps its picture in a surface (a 32-bit DIB of its window
// rectangle). GetDC draws into it with the client origin at (0, 0), clipped to the client area;
// GetWindowDC takes the whole window. A window not shown yet draws into a throw-away bitmap. A
// null window gives a context over a copy of the composed screen. BeginPaint hides the caret,
// sends WM_ERASEBKGND when the update region asks for it, clips to the update region and
// validates the window; EndPaint shows the caret again. UpdateWindow sends WM_PAINT at once when
// something is invalid. The update region is in client coordinates.
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint);
BOOL InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase);
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT *lpRect);
BOOL ValidateRgn(HWND hWnd, HRGN hRgn);
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
BOOL UpdateWindow(HWND hWnd);

// Read-back of the pictures: a window's surface (its window rectangle, 0x00RRGGBB, top row
// first; FALSE with ERROR_INVALID_PARAMETER for a window never shown), the screen composed from
// the desktop colour and the shown windows in z-order, and the screen (or a part) as a PNG file.
BOOL W32SI_GetWindowPixels(HWND hWnd, std::vector<uint32_t> *pixels, int *width, int *height);
void W32SI_GetScreenPixels(std::vector<uint32_t> *pixels, int *width, int *height);
// The PNG file's path is the system's (UTF-8), as a test or a walk-through script names it; a
// program that holds the name in its code page hands over W32SI_SystemPath's spelling of it.
BOOL W32SI_SaveScreenPng(LPCSTR path, const RECT *part);

// ---- Placement (w32u_placement.cpp) ----

// Overlapped windows have a frame and caption of fixed size (4-pixel sizing border or 3-pixel
// fixed frame, 19-pixel caption, 15 for a tool window) and a 19-pixel menu bar when they have a
// menu; WS_POPUP and WS_CHILD windows have no non-client area. GetSystemMetrics,
// AdjustWindowRectEx, GetWindowRect, GetClientRect and GetWindowPlacement agree on them. Every
// size change asks WM_GETMINMAXINFO first; WM_WINDOWPOSCHANGED's default brings WM_MOVE and
// WM_SIZE. SetWindowPos activates a shown window unless SWP_NOACTIVATE (tool windows never).
// A minimized window lies at (-32000, -32000); a maximized one fills the work area with its
// frame beyond it. The desktop window's client area is the screen; a WS_CHILD window created
// with the desktop as its parent is a top-level popup.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL BringWindowToTop(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
HWND GetDesktopWindow();
HWND WindowFromPoint(POINT Point);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT *lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT *lpwndpl);

// ---- Activation, focus, capture and enabling (w32u_focus.cpp) ----

// One active top-level window per thread, which has the focus (SetFocus activates its window;
// tool windows are never activated). EnableWindow(FALSE) sends WM_CANCELMODE (whose default
// releases the capture), then WM_ENABLE, and takes the focus off the window; input to a disabled
// window is discarded.
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetCapture();
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
SHORT GetAsyncKeyState(int vKey);
// When the user last gave input: dwTime is the display clock (GetTickCount's, the virtual clock
// under the headless display) at the last key, button, wheel or pointer event the display
// delivered, whatever window it went to. Fails with ERROR_INVALID_PARAMETER unless cbSize is
// sizeof(LASTINPUTINFO).
typedef struct tagLASTINPUTINFO {
    UINT cbSize;
    DWORD dwTime;
} LASTINPUTINFO, *PLASTINPUTINFO;
BOOL GetLastInputInfo(PLASTINPUTINFO plii);

// ---- Menus (w32u_menus.cpp) ----

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);
BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// Answer the previous state, or -1 for an item that does not exist.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
int GetMenuItemCount(HMENU hMenu);
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
HMENU GetSubMenu(HMENU hMenu, int nPos);
UINT GetMenuItemID(HMENU hMenu, int nPos);
// An item's text, "&" marks included; answers its length (0 for a separator or no such item).
int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
HMENU GetMenu(HWND hWnd);
BOOL SetMenu(HWND hWnd, HMENU hMenu);
BOOL DrawMenuBar(HWND hWnd);
// A bar item's rectangle, or an item's of a popup that the menu loop shows, in screen coordinates.
BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT *prcRect);
// The pop-ups that the running menu loop of this thread shows, outermost first; none outside it.
std::vector<HMENU> W32SI_GetOpenPopupMenus();

// ---- The caret (w32u_caret.cpp) ----

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);

// ---- System colours, rectangles, icons and help (w32u_system.cpp) ----

// GetSysColor answers a fixed classic palette (button face (192, 192, 192), highlight (0, 0, 128)
// ...); GetSysColorBrush a brush of it that is never to be deleted. WinHelpA always fails with
// ERROR_NOT_SUPPORTED: there is no help engine.
DWORD GetSysColor(int nIndex);
HBRUSH GetSysColorBrush(int nIndex);
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL SetRectEmpty(LPRECT lprc);
BOOL OffsetRect(LPRECT lprc, int dx, int dy);
BOOL InflateRect(LPRECT lprc, int dx, int dy);
BOOL IsRectEmpty(const RECT *lprc);
BOOL PtInRect(const RECT *lprc, POINT pt);
BOOL IntersectRect(LPRECT lprcDst, const RECT *lprcSrc1, const RECT *lprcSrc2);
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
UINT GetDoubleClickTime();

// ---- Input injection on the headless display (w32u_input.cpp) ----

// Events as a user would make them, in screen coordinates at the pointer's position; they become
// input messages in the queue of the window they reach. Keys come by virtual key, with the
// character a US keyboard gives for them; W32SI_TypeText types a text of the code page (shift as
// needed; a letter the US keyboard lacks as a VK_PACKET key carrying it, as the display gives a
// letter of another layout) and fails with ERROR_NO_UNICODE_TRANSLATION at a control character no
// key types.
void W32SI_MovePointer(int x, int y);
BOOL W32SI_PressButton(UINT button, BOOL down); // VK_LBUTTON, VK_RBUTTON or VK_MBUTTON
BOOL W32SI_Click(int x, int y, UINT button);
void W32SI_TurnWheel(int delta);
void W32SI_PressKey(UINT vk, BOOL down);
void W32SI_TypeKey(UINT vk);
BOOL W32SI_TypeText(LPCSTR text);
// The virtual time without input after which GetMessageA fails with ERROR_POSSIBLE_DEADLOCK
// (one hour unless SONDREL_IDLE_LIMIT_SECONDS says otherwise); counted from now.
void W32SI_SetIdleLimit(DWORD milliseconds);

// ---- Display monitors and the work area (w32u_monitors.cpp) ----

W32_DECLARE_HANDLE(HMONITOR);

typedef struct tagMONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;

typedef struct tagMONITORINFOEXA {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
    CHAR szDevice[CCHDEVICENAME];
} MONITORINFOEXA, *LPMONITORINFOEXA;

static_assert(sizeof(MONITORINFO) == 40 && sizeof(MONITORINFOEXA) == 72, "monitor information layout");

typedef BOOL(CALLBACK *MONITORENUMPROC)(HMONITOR hMonitor, HDC hdcMonitor, LPRECT lprcMonitor, LPARAM dwData);

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0x00000000;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 0x00000001;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 0x00000002;
inline constexpr DWORD MONITORINFOF_PRIMARY = 0x00000001;
inline constexpr DWORD ERROR_INVALID_MONITOR_HANDLE = 1461;

// The headless screen is one primary monitor, "\\.\DISPLAY1", covering the whole virtual screen
// (the GDI screen device, as SM_CXSCREEN and SM_CYSCREEN report it) with no task bar, so its work
// area is the whole screen. MonitorFromPoint answers it for a point on the screen and, off the
// screen, by the flags (null for MONITOR_DEFAULTTONULL). GetMonitorInfoA takes either structure by
// its cbSize and fails on any other size (ERROR_INVALID_PARAMETER) or an unknown monitor
// (ERROR_INVALID_MONITOR_HANDLE). EnumDisplayMonitors calls back for the monitor where it meets
// the clipping rectangle (screen coordinates; with a device context, the context's coordinates,
// whose origin is the screen's) and stops when the callback answers FALSE. SystemParametersInfoA
// knows SPI_GETWORKAREA and SPI_GETKEYBOARDCUES (FALSE: mnemonics are underlined only
// while the keyboard is used, the Windows default); other actions fail with ERROR_INVALID_PARAMETER.
HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags);
// The monitor of a window's centre.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi);
BOOL EnumDisplayMonitors(HDC hdc, LPCRECT lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData);
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
