/*
 * Runs a scripted GUI test program. Run installs the idle callback and enters the application's
 * main loop; the callback takes its steps from the shared line list, which ReadScript must have
 * filled first. The other helpers find the windows, press keys and write results beside the
 * program.
 */
#include "KVFTestHostSupport.h"

#include "KVF_DialogBox.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"

#include "SondrelProgramText.h"
#include <w32_kernel.h>

#include <cstdlib>
#include <fstream>

int TestHostProgram::Run(W32SI_IdleProc nextStep) {
    // A display chosen by the caller is kept; headless is only the default.
    if (!getenv("SONDREL_DISPLAY"))
        setenv("SONDREL_DISPLAY", "headless", 1);
    W32SI_SetIdleDriver(nextStep, nullptr);
    return TheApplication.WinMain(GetModuleHandleA(nullptr), GetCommandLineA(), SW_SHOWNORMAL);
}

std::string BesideProgram(const std::string &name) {
    return sondrel_test::SystemText(KV_GetApplicationMetrics()->GetHomeDirectory().GetCharPtr()) + name;
}

std::vector<std::string> &ScriptLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Appends, so reading a second script adds to the first; a file that can't be opened adds nothing.
void ReadScript(const std::string &fileName) {
    std::ifstream in(BesideProgram(fileName));
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            ScriptLines().push_back(line);
}

// Compares whole lines: "screenshot" does not match "screenshot a".
bool ScriptSays(const std::string &word) {
    for (const std::string &line : ScriptLines())
        if (line == word)
            return true;
    return false;
}

HWND MainWindowHandle() {
    KVF_Window *window = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
    return window ? window->GetWindowHandle() : nullptr;
}

// Null unless the focus window's top-level glyph belongs to a dialog.
KVF_DialogBox *FrontDialog() {
    KVF_Window *window = KVF_Window::GetFocusWindow();
    auto *top = window ? dynamic_cast<DialogBoxTopLevelGlyph *>(window->GetTopLevelGlyph()) : nullptr;
    return top ? top->GetDialogBox() : nullptr;
}

void Press(std::initializer_list<UINT> keys) {
    for (UINT key : keys)
        W32SI_PressKey(key, TRUE);
    // Releases in reverse, so Ctrl+F11 lifts F11 while Ctrl is still down.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        W32SI_PressKey(*key, FALSE);
}

void ChooseApplicationOptions() {
    Press({VK_MENU, 'O'});
    Press({'A'});
}

std::string MenuText(HMENU menu) {
    std::string text;
    // A null menu yields an empty string.
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char item[256] = "";
        GetMenuStringA(menu, UINT(i), item, sizeof item, MF_BYPOSITION);
        text += (i ? "|" : "") + std::string(item);
    }
    return text;
}

void SaveScreenshot(const std::string &name) {
    W32SI_SaveScreenPng(BesideProgram(name + ".png").c_str(), nullptr);
}
