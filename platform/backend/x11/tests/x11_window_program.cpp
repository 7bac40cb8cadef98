// A small window program that the X11 tests run once under each display back end: an overlapped
// window with a menu bar, an owned popup over it and a topmost tool window overlapping both, each
// painted through BeginPaint and EndPaint, the main window also through GetDC. It writes the
// messages its windows receive to standard output, one line each.
//
//   x11_window_program <scenario> [picture folder]
//
// Scenarios: "backend" prints the display back end's name; "hidden" makes only a hidden window
// and a timer, and ends when the timer fires; "windows" shows the windows and, once painted,
// prints "ready <x> <y>" with the screen point of the menu bar's first item, then runs until its
// main window is closed. Under the headless display the program plays the user itself: it saves
// the composed screen as "plain.rgb", clicks and types as the X11 test does through XTest, opens
// the menu with a click at that point, saves "menu.rgb" and closes the main window.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "w32_gdi_functions.h"
#include "w32_kernel.h"
#include "w32_user_api.h"

namespace {

HWND gMain, gPopup, gTool;
std::string gFolder;
bool gPasteOnClose = false;

const char *NameOf(HWND hwnd) {
    return hwnd == gMain ? "main" : hwnd == gPopup ? "popup" : hwnd == gTool ? "tool" : "other";
}

void Log(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

COLORREF ColourOf(HWND hwnd) {
    return hwnd == gMain ? RGB(240, 230, 200) : hwnd == gPopup ? RGB(60, 120, 200) : RGB(200, 60, 60);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(ColourOf(hwnd));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const char *text = hwnd == gMain    ? "Main window: caf\xE9"
                       : hwnd == gPopup ? "Owned popup"
                                        : "Topmost tool";
    RECT r = client;
    DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Rectangle(dc, 5, 5, 40, 30);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Log("WM_PAINT %s", NameOf(hwnd));
        Paint(hwnd);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        Log("%s %s %02X",
            message == WM_KEYDOWN      ? "WM_KEYDOWN"
            : message == WM_KEYUP      ? "WM_KEYUP"
            : message == WM_SYSKEYDOWN ? "WM_SYSKEYDOWN"
                                       : "WM_SYSKEYUP",
            NameOf(hwnd), unsigned(wParam));
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        Log("%s %s %02X", message == WM_CHAR ? "WM_CHAR" : "WM_SYSCHAR", NameOf(hwnd), unsigned(wParam));
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        Log("%s %s %d,%d",
            message == WM_LBUTTONDOWN   ? "WM_LBUTTONDOWN"
            : message == WM_LBUTTONUP   ? "WM_LBUTTONUP"
            : message == WM_RBUTTONDOWN ? "WM_RBUTTONDOWN"
                                        : "WM_RBUTTONUP",
            NameOf(hwnd), int(short(LOWORD(lParam))), int(short(HIWORD(lParam))));
        break;
    case WM_MOUSEWHEEL:
        Log("WM_MOUSEWHEEL %s %d %d,%d", NameOf(hwnd), int(short(HIWORD(wParam))), int(short(LOWORD(lParam))),
            int(short(HIWORD(lParam))));
        break;
    case WM_COMMAND:
        Log("WM_COMMAND %s %u", NameOf(hwnd), unsigned(LOWORD(wParam)));
        break;
    case WM_CLOSE:
        Log("WM_CLOSE %s", NameOf(hwnd));
        if (gPasteOnClose && OpenClipboard(hwnd)) {
            std::string hex;
            if (HANDLE text = GetClipboardData(CF_TEXT)) {
                for (const char *p = static_cast<const char *>(GlobalLock(text)); p && *p; ++p) {
                    char digits[3];
                    std::snprintf(digits, sizeof digits, "%02X", unsigned(static_cast<unsigned char>(*p)));
                    hex += digits;
                }
                GlobalUnlock(text);
            }
            CloseClipboard();
            Log("pasted %s", hex.c_str());
        }
        break;
    case WM_DESTROY:
        if (hwnd == gMain)
            PostQuitMessage(0);
        break;
    case WM_TIMER:
        if (hwnd == gMain && wParam == 1) {
            KillTimer(hwnd, 1);
            POINT client{0, 0};
            ClientToScreen(gMain, &client);
            // The menu bar lies right above the client area; its first item starts at its left.
            Log("ready %d %d", int(client.x + 12), int(client.y - 9));
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool SaveScreen(const char *name) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    W32SI_GetScreenPixels(&pixels, &width, &height);
    std::ofstream out(gFolder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(pixels.data()), std::streamsize(pixels.size() * 4));
    return bool(out);
}

// The headless user: one step each time the program would wait.
void PlayUser(void *) {
    static int step = 0;
    switch (step++) {
    case 0:
        SaveScreen("plain.rgb");
        // The same input as the X11 test makes.
        W32SI_MovePointer(250, 250);
        W32SI_Click(250, 250, VK_LBUTTON);
        W32SI_TurnWheel(120);
        W32SI_TypeKey('A');
        W32SI_PressKey(VK_CONTROL, TRUE);
        W32SI_TypeKey('A');
        W32SI_PressKey(VK_CONTROL, FALSE);
        break;
    case 1: {
        POINT client{0, 0};
        ClientToScreen(gMain, &client);
        W32SI_Click(client.x + 12, client.y - 9, VK_LBUTTON);
        break;
    }
    case 2:
        SaveScreen("menu.rgb");
        PostMessageA(gMain, WM_CLOSE, 0, 0);
        break;
    default:
        W32SI_SetIdleDriver(nullptr, nullptr);
        break;
    }
}

int Windows() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "X11TestWindow";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    if (!RegisterClassA(&wc))
        return 2;
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open");
    AppendMenuA(file, MF_STRING | MF_GRAYED, 102, "&Save");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING | MF_CHECKED, 103, "E&xit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_STRING, 104, "&Help");
    gMain = CreateWindowExA(0, "X11TestWindow", "Sondrel test", WS_OVERLAPPEDWINDOW, 100, 80, 400, 300,
                            nullptr, bar, nullptr, nullptr);
    gPopup = CreateWindowExA(0, "X11TestWindow", "popup", WS_POPUP, 150, 200, 200, 120, gMain, nullptr,
                             nullptr, nullptr);
    // Overlapping the main window and the place where its File menu opens.
    gTool = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "X11TestWindow", "tool", WS_POPUP, 130, 150,
                            180, 90, nullptr, nullptr, nullptr, nullptr);
    if (!gMain || !gPopup || !gTool)
        return 2;
    ShowWindow(gMain, SW_SHOWNORMAL);
    ShowWindow(gPopup, SW_SHOWNOACTIVATE);
    ShowWindow(gTool, SW_SHOWNOACTIVATE);
    UpdateWindow(gMain);
    // Drawn outside WM_PAINT: kept in the window's picture all the same.
    HDC dc = GetDC(gMain);
    MoveToEx(dc, 300, 150, nullptr);
    LineTo(dc, 380, 230);
    ReleaseDC(gMain, dc);
    SetTimer(gMain, 1, 0, nullptr); // after the first paint: ready
    if (std::strcmp(W32SI_GetDisplayBackendName(), "headless") == 0)
        W32SI_SetIdleDriver(&PlayUser, nullptr);
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return got < 0 ? 3 : 0;
}

// Shows the one window of the smaller scenarios, a popup named "Sondrel test", as gMain.
void ShowMainPopup(const char *className, const RECT &rect) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    gMain =
        CreateWindowExA(0, className, "Sondrel test", WS_POPUP, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(gMain, SW_SHOWNORMAL);
}

// Runs the message loop until the main window is closed.
int RunUntilClosed() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0)
        DispatchMessageA(&msg);
    return got < 0 ? 3 : 0;
}

int Clipboard() {
    ShowMainPopup("X11TestClipboard", RECT{10, 10, 70, 50});
    const char text[] = "caf\xE9 1\r\nline";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(block), text, sizeof text);
    GlobalUnlock(block);
    if (!OpenClipboard(gMain) || !EmptyClipboard() || !SetClipboardData(CF_TEXT, block) || !CloseClipboard())
        return 2;
    Log("offered");
    gPasteOnClose = true;
    return RunUntilClosed();
}

int Pointer() {
    ShowMainPopup("X11TestPointer", RECT{50, 50, 350, 350});
    const RECT clip{100, 100, 200, 200};
    if (!SetWindowTextA(gMain, "Renamed caf\xE9") || !ClipCursor(&clip) || !SetCursorPos(150, 150))
        return 2;
    Log("ready");
    return RunUntilClosed();
}

int Hidden() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "X11TestHidden";
    RegisterClassA(&wc);
    HWND hidden =
        CreateWindowExA(0, "X11TestHidden", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetTimer(hidden, 1, 10, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        if (msg.message == WM_TIMER) {
            Log("timer");
            return 0;
        }
    return 3;
}

} // namespace

int main(int argc, char **argv) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    gFolder = argc > 2 ? argv[2] : ".";
    if (scenario == "backend") {
        Log("%s", W32SI_GetDisplayBackendName());
        return 0;
    }
    if (scenario == "hidden")
        return Hidden();
    if (scenario == "windows")
        return Windows();
    if (scenario == "clipboard")
        return Clipboard();
    if (scenario == "pointer")
        return Pointer();
    std::fprintf(stderr,
                 "usage: x11_window_program backend|hidden|windows|clipboard|pointer [picture folder]\n");
    return 2;
}
