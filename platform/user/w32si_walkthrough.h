#pragma once
// The walk-through runner: plays a user's session in a window program from a script, so that a
// demo can run an installed program unchanged and leave screenshots of what it showed. It starts
// at start-up when SONDREL_WALKTHROUGH names a script file (without it nothing changes) and runs
// one step each time the program's message loop would wait, as the idle driver (which a display
// with a real clock calls too, waiting at most a few milliseconds while one is set); the input goes
// through the stand-in's own injection, so a script runs the same on the headless and the X11
// displays. Time passes on the display clock: virtual under headless, real under X11.
//
// A script has one step a line; "#" starts a comment, blank lines are ignored, texts and window
// titles are in double quotes (\" and \\ inside), a title ending in "*" matches any title that
// starts with the rest. Coordinates are in the client area of the window named. A script is UTF-8,
// like the system's other text files; its texts reach the program in the programs' code page, and
// a text that code page cannot hold is a malformed line.
//
//   key CHORD                     a key or a chord: Enter, Escape, Tab, F5, A, Ctrl+S, Alt+F4 ...
//   type "TEXT"                   types a text as on a US keyboard (a letter it lacks as a letter
//                                 of another layout comes)
//   click "TITLE" X Y [right|middle]
//   doubleclick "TITLE" X Y
//   drag "TITLE" X1 Y1 X2 Y2      with the left button
//   drag "TITLE" X1 Y1 X2 Y2 holding MODIFIERS
//                                 the same with Ctrl, Shift or Alt (joined by "+", as Ctrl+Shift)
//                                 held from before the press until the program has handled the
//                                 release
//   wheel "TITLE" X Y NOTCHES     positive turns away from the user
//   wait MILLISECONDS             lets display time pass
//   idle                          waits until the program has nothing left to do
//   expect window "TITLE"         waits until such a window is shown
//   answer message BUTTON         the next message box: OK, Cancel, Yes, No, Abort, Retry, Ignore,
//                                 TryAgain or Continue; those that open the script are queued as it
//                                 starts, for a box shown before the program first waits
//   answer open|save "NAME"       the next file dialog of that kind; "cancel" instead of a name
//   answer colour R G B           the next colour dialog (or "cancel")
//   answer font "FACE" POINTS [bold] [italic]   the next font dialog (or "cancel")
//   answer print [COPIES]         the next print dialog (or "cancel")
//   answer pagesetup [ok|cancel]  the next page-setup dialog: its settings as they are, or cancel
//   shot NAME ["TITLE"]           NAME.png of the screen, or of the window with its frame, in the
//                                 folder SONDREL_WALKTHROUGH_SHOTS names, else beside the script;
//                                 after a click, a drag or a wheel step (with no other input and
//                                 no wait between) it must differ from what it showed before it
//   close ["TITLE"]               asks the window (else the active one) to close
//
// A step that cannot be carried out ends the program at once with a message naming the script,
// the line and the step, and the exit status W32SI_WALKTHROUGH_FAILED: a malformed line (found
// before anything runs), a window that is not shown, one that an expect step waits for in vain
// for W32SI_WALKTHROUGH_TIME_LIMIT_MS, a message box or common dialog that the script does not
// answer, a shot that cannot be written, a shot that shows just what was there before the click,
// drag or wheel step it follows (the step missed), a program that ends before its script does. A script
// that cannot be read is an error at start-up. When the script is done the runner closes the
// program's windows one by one, the topmost first, and the program ends with its own exit status
// (the run fails if it has not ended within the time limit). Both variables are taken out of the
// environment at start-up: the programs this one starts are not driven by its script.

#include <string>

#include "w32_user.h"

inline constexpr int W32SI_WALKTHROUGH_FAILED = 3;
inline constexpr DWORD W32SI_WALKTHROUGH_TIME_LIMIT_MS = 10000;

// Whether a script is running in this process.
bool W32SI_IsWalkthroughRunning();
// Ends the program because the step being carried out cannot go on; names the script, the line
// and the step. Does nothing while no script runs.
void W32SI_FailWalkthrough(const char *reason);

// ---- Answers to the common dialogs ----

// The common dialogs live in a library of their own above the window manager; it installs these
// hooks at start-up so that the runner can queue the answers a script gives.
enum class W32SI_WalkthroughDialog { Open, Save, Colour, Font, Print, PageSetup };

struct W32SI_WalkthroughDialogAnswer {
    W32SI_WalkthroughDialog dialog = W32SI_WalkthroughDialog::Open;
    bool confirm = true; // false: the user cancels
    std::string text;    // the file name, or the font's face
    COLORREF colour = 0; // colour dialog
    int pointSize = 0;   // font dialog, in tenths of a point
    bool bold = false;   // font dialog
    bool italic = false; // font dialog
    int copies = 1;      // print dialog
};

struct W32SI_WalkthroughDialogHooks {
    // Queues the answer for the next dialog of its kind.
    void (*queue)(const W32SI_WalkthroughDialogAnswer &answer);
    // A script starts: from now on a dialog without a queued answer fails the run.
    void (*start)();
};

void W32SI_SetWalkthroughDialogHooks(const W32SI_WalkthroughDialogHooks *hooks);
