// A small window program that the walk-through tests run with a script: three popup windows
// ("Walk test", "Over" lying partly above it, "Edge" partly off the screen's left side), each
// painted in a colour of its own with a white box near its corner. "Walk test" writes the input
// it receives to standard output, one line each, and on keys opens what a script must answer: O
// and S the file dialogs, C the colour dialog, F the font dialog, P the print dialog, G the
// page-setup dialog, M a message box; L shows the window "Later" half a second after, N starts a
// timer whose tick waits in a message loop of its own for a key (as a box a timer opens does), Q
// ends the program at once with status 7. It ends with status 0 when "Walk test" is closed. With the
// argument "box" it shows a message box before anything else.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "w32_commdlg_functions.h"
#include "w32_gdi_functions.h"
#include "w32_kernel.h"
#include "w32_user_api.h"

namespace {

HWND gMain, gOver, gEdge, gLater;

// The timers of the keys L and N.
constexpr UINT_PTR kLaterTimer = 1, kNestedLoopTimer = 2;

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
    return hwnd == gMain ? RGB(240, 230, 200) : hwnd == gOver ? RGB(60, 120, 200) : RGB(80, 180, 90);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(ColourOf(hwnd));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    Rectangle(dc, 10, 10, 60, 40);
    EndPaint(hwnd, &ps);
}

int X(LPARAM l) {
    return int(short(LOWORD(l)));
}
int Y(LPARAM l) {
    return int(short(HIWORD(l)));
}

void OpenOnKey(HWND hwnd, WPARAM key) {
    char file[260] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    switch (key) {
    case 'O':
    case 'S': {
        const BOOL ok = key == 'O' ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
        Log("%s %d %s", key == 'O' ? "open" : "save", int(ok), file);
        break;
    }
    case 'C': {
        COLORREF custom[16] = {};
        CHOOSECOLORA cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = hwnd;
        cc.lpCustColors = custom;
        const BOOL ok = ChooseColorA(&cc);
        Log("colour %d %06X", int(ok), unsigned(cc.rgbResult));
        break;
    }
    case 'F': {
        LOGFONTA font{};
        CHOOSEFONTA cf{};
        cf.lStructSize = sizeof cf;
        cf.hwndOwner = hwnd;
        cf.lpLogFont = &font;
        const BOOL ok = ChooseFontA(&cf);
        Log("font %d %s %d %d %ld %d", int(ok), font.lfFaceName, cf.iPointSize, int(font.lfHeight),
            long(font.lfWeight), int(font.lfItalic));
        break;
    }
    case 'P': {
        PRINTDLGA pd{};
        pd.lStructSize = sizeof pd;
        pd.hwndOwner = hwnd;
        pd.Flags = PD_RETURNDC;
        const BOOL ok = PrintDlgA(&pd);
        Log("print %d %d", int(ok), int(pd.nCopies));
        if (pd.hDC)
            DeleteDC(pd.hDC);
        if (pd.hDevMode)
            GlobalFree(pd.hDevMode);
        if (pd.hDevNames)
            GlobalFree(pd.hDevNames);
        break;
    }
    case 'G': {
        PAGESETUPDLGA psd{};
        psd.lStructSize = sizeof psd;
        psd.hwndOwner = hwnd;
        const BOOL ok = PageSetupDlgA(&psd);
        Log("pagesetup %d", int(ok));
        if (psd.hDevMode)
            GlobalFree(psd.hDevMode);
        if (psd.hDevNames)
            GlobalFree(psd.hDevNames);
        break;
    }
    case 'M':
        Log("message %d", MessageBoxA(hwnd, "Keep the changes?", "Walk test", MB_YESNOCANCEL));
        break;
    case 'L':
        SetTimer(hwnd, kLaterTimer, 500, nullptr);
        break;
    case 'N':
        SetTimer(hwnd, kNestedLoopTimer, 100, nullptr);
        break;
    case 'Q':
        Log("quit");
        std::fflush(stdout);
        std::exit(7);
    default:
        break;
    }
}

// A loop of its own, fetching until a key goes down; the quit message is put back for the
// program's loop.
void WaitForAKeyInALoopOfItsOwn() {
    Log("tick waits");
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        if (msg.message == WM_KEYDOWN) {
            Log("tick loop key %02X", unsigned(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Log("tick loop ended %d", int(got));
    if (got == 0)
        PostQuitMessage(int(msg.wParam));
}

// The modifiers a mouse message says are down, as " shift ctrl"; empty for none.
std::string Held(WPARAM wParam) {
    return std::string(wParam & MK_SHIFT ? " shift" : "") + (wParam & MK_CONTROL ? " ctrl" : "");
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_KEYDOWN:
        Log("key %02X%s", unsigned(wParam), GetKeyState(VK_CONTROL) < 0 ? " ctrl" : "");
        OpenOnKey(hwnd, wParam);
        return 0;
    case WM_KEYUP:
        Log("keyup %02X", unsigned(wParam));
        return 0;
    case WM_CHAR:
        Log("char %c", char(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
        Log("%s %d %d%s",
            message == WM_LBUTTONDOWN   ? "down"
            : message == WM_RBUTTONDOWN ? "rdown"
                                        : "up",
            X(lParam), Y(lParam), Held(wParam).c_str());
        return 0;
    case WM_LBUTTONDBLCLK:
        Log("double %d %d", X(lParam), Y(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
            Log("drag %d %d%s", X(lParam), Y(lParam), Held(wParam).c_str());
        return 0;
    case WM_MOUSEWHEEL:
        Log("wheel %d", int(short(HIWORD(wParam))));
        return 0;
    case WM_TIMER:
        KillTimer(hwnd, wParam);
        if (wParam == kNestedLoopTimer) {
            WaitForAKeyInALoopOfItsOwn();
            return 0;
        }
        gLater = CreateWindowExA(0, "WalkTest", "Later", WS_POPUP, 600, 100, 100, 60, nullptr, nullptr,
                                 nullptr, nullptr);
        ShowWindow(gLater, SW_SHOWNOACTIVATE);
        Log("later shown");
        return 0;
    case WM_CLOSE:
        Log("close %s", hwnd == gMain ? "main" : "other");
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        if (hwnd == gMain)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

HWND Show(const char *title, int x, int y, int width, int height, int command) {
    HWND hwnd = CreateWindowExA(0, "WalkTest", title, WS_POPUP, x, y, width, height, nullptr, nullptr,
                                nullptr, nullptr);
    ShowWindow(hwnd, command);
    RECT r;
    GetWindowRect(hwnd, &r);
    Log("window %s %ld %ld %ld %ld", title, long(r.left), long(r.top), long(r.right), long(r.bottom));
    return hwnd;
}

} // namespace

int main(int argc, char **argv) {
    // With the argument "box", a message box before the first message loop, as a program shows
    // an error about a file its command line names.
    if (argc > 1 && std::strcmp(argv[1], "box") == 0)
        Log("message %d", MessageBoxA(nullptr, "The file is missing.", "Walk test", MB_OK));
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "WalkTest";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    // The script is this program's own: a program it starts does not see it.
    Log("environment %s",
        std::getenv("SONDREL_WALKTHROUGH") || std::getenv("SONDREL_WALKTHROUGH_SHOTS") ? "kept" : "taken");
    gMain = Show("Walk test", 100, 100, 300, 200, SW_SHOWNORMAL);
    gEdge = Show("Edge", -60, 400, 160, 80, SW_SHOWNOACTIVATE);
    gOver = Show("Over", 300, 200, 150, 100, SW_SHOWNOACTIVATE);
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return got < 0 ? 4 : int(msg.wParam);
}
