#pragma once
// What the small framework programs that the tests start have in common: the program object
// (its own application metrics and a framework application), the script of steps it reads from a
// file beside itself, and the few ways a step drives the window or reads it back.

#include "KVF_Application.h"
#include "KVF_ApplicationMetrics.h"

#include <w32_user_api.h>

#include <initializer_list>
#include <string>
#include <vector>

class KVF_DialogBox;

class TestHostMetrics : public KVF_ApplicationMetrics {
public:
    explicit TestHostMetrics(const char *appName) : AppName(appName) {}
    KV_String GetAppName() const override { return AppName; }

private:
    const char *AppName;
};

// One of these stands at namespace scope in each test host; the metrics come before the
// application, which reads them.
class TestHostProgram {
public:
    explicit TestHostProgram(const char *appName) : Metrics(appName) {}

    // Runs the program headless unless the environment names a display; `nextStep` is called
    // each time the program would wait for input. Answers the exit code.
    int Run(W32SI_IdleProc nextStep);

private:
    TestHostMetrics Metrics;
    KVF_Application TheApplication;
};

// The path of a file in the program's own folder, as the system names it (for the streams; the
// programs' own functions take it through sondrel_test::ProgramText).
std::string BesideProgram(const std::string &name);

// The script's non-empty lines, in order.
std::vector<std::string> &ScriptLines();
// Reads the script from the file of that name beside the program.
void ReadScript(const std::string &fileName);
// Whether a line of the script is that word.
bool ScriptSays(const std::string &word);

// The main window, or none before it opens and after it closes.
HWND MainWindowHandle();
// The dialog whose window has the focus, or none.
KVF_DialogBox *FrontDialog();

// Presses the keys in order and releases them in reverse, as a person types a shortcut.
void Press(std::initializer_list<UINT> keys);
// Chooses "&Application Options..." from the Options menu by its keys.
void ChooseApplicationOptions();
// The items of a menu as the window shows them, joined by "|" (a separator is an empty item).
std::string MenuText(HMENU menu);
// Writes the whole screen as NAME.png beside the program.
void SaveScreenshot(const std::string &name);
