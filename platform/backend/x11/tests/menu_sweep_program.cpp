// A window program with a menu of each kind of item the menu sweep must tell apart, for the sweep's
// own test (a test program, never installed). Its main window, "Menu Sweep Fixture", has:
//
//   File:  Open...   a message box with OK and Cancel
//          Broken    a fatal error: a message box captioned "... Fatal Error", then exit 1
//          Vanish    ends the program at once, exit 0
//          Exit      ends the program, exit 0
//   Tools: Options > Same      (does nothing; two items with one mnemonic, the second reached by
//                  > Same        the arrows)
//                  > Grayed    (cannot be chosen)
//                  > Stubborn  a window that neither Escape nor its close button closes
//          Report    leaves a fatal-error report in $XDG_STATE_HOME/sondrel/ and goes on

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "w32_user_api.h"

namespace {

enum Command : UINT { Open = 1, Broken, Vanish, Exit, Same, SameAgain, Grayed, Stubborn, Report };

HWND gMain;

LRESULT CALLBACK StubbornProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void LeaveReport() {
    const char *state = std::getenv("XDG_STATE_HOME");
    const std::filesystem::path folder = std::filesystem::path(state ? state : ".") / "sondrel";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "fixture Fatal Error Report.txt") << "An error the program went on after.\n";
}

void OnCommand(UINT command) {
    switch (command) {
    case Open:
        MessageBoxA(gMain, "Open what?", "Open", MB_OKCANCEL);
        break;
    case Broken:
        MessageBoxA(gMain, "Assertion failed: not reached", "fixture - Fatal Error", MB_OK);
        std::exit(1);
    case Vanish:
        std::exit(0);
    case Exit:
        DestroyWindow(gMain);
        break;
    case Stubborn: {
        HWND w = CreateWindowExA(0, "MenuSweepStubborn", "Stubborn", WS_OVERLAPPEDWINDOW, 200, 200, 200, 120,
                                 gMain, nullptr, nullptr, nullptr);
        ShowWindow(w, SW_SHOWNORMAL);
        break;
    }
    case Report:
        LeaveReport();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

HMENU MakeMenuBar() {
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, Open, "&Open...");
    AppendMenuA(file, MF_STRING, Broken, "&Broken");
    AppendMenuA(file, MF_STRING, Vanish, "&Vanish");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, Exit, "E&xit");
    HMENU options = CreatePopupMenu();
    AppendMenuA(options, MF_STRING, Same, "&Same");
    AppendMenuA(options, MF_STRING, SameAgain, "&Same");
    AppendMenuA(options, MF_STRING | MF_GRAYED, Grayed, "&Grayed");
    AppendMenuA(options, MF_STRING, Stubborn, "S&tubborn");
    HMENU tools = CreatePopupMenu();
    AppendMenuA(tools, MF_POPUP, reinterpret_cast<UINT_PTR>(options), "&Options");
    AppendMenuA(tools, MF_STRING, Report, "&Report");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&Tools");
    return bar;
}

} // namespace

int main() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = "MenuSweepFixture";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassA(&wc);
    WNDCLASSA stubborn{};
    stubborn.lpfnWndProc = StubbornProc;
    stubborn.lpszClassName = "MenuSweepStubborn";
    stubborn.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassA(&stubborn);
    gMain = CreateWindowExA(0, "MenuSweepFixture", "Menu Sweep Fixture", WS_OVERLAPPEDWINDOW, 50, 50, 500,
                            300, nullptr, nullptr, nullptr, nullptr);
    if (!gMain || !SetMenu(gMain, MakeMenuBar()))
        return 2;
    ShowWindow(gMain, SW_SHOWNORMAL);
    UpdateWindow(gMain);
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return got < 0 ? 3 : 0;
}
