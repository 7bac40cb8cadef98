#pragma once
// The headless display back end: a world without a screen or a user, in which the window-manager
// stand-in runs tests and unattended programs. Time is a virtual millisecond clock that moves only
// forward and only when told to (by the test, or by a message loop that would otherwise wait for
// a timer), so timers fire without sleeping. Message boxes are answered at once, by a scripted
// answer when one is queued and otherwise by the box's default button; each box is recorded and
// written to standard error, so that no run ever blocks on one.

#include <string>
#include <vector>

#include "w32_user.h"

// ---- The virtual clock ----

namespace w32hl {

// Milliseconds since the headless world began; starts at 0.
ULONGLONG ClockNow();
// Moves the clock forward to the given time; a time in the past leaves it where it is.
void ClockAdvanceTo(ULONGLONG time);
void ClockAdvanceBy(ULONGLONG milliseconds);
// The clock as a program reads it (tick count, performance counter, time of day), in
// microseconds. A wait moves the clock to an exact millisecond; each program read
// after it moves the clock on a little: the n-th read since the last wait adds n microseconds, and
// from the thousandth read on one millisecond. So a few reads in a row stay within the same
// millisecond, and a loop that polls the clock until it passes a mark always ends, after the same
// number of reads every time (ten seconds after about 10,500 reads).
ULONGLONG ClockReadMicroseconds();

// Answers a message box whose buttons are given in order and whose default button has the given
// index. A queued scripted answer is taken first; it must be one of the buttons, otherwise the box
// is refused (answer 0). Without a script the default button answers. The box is recorded and
// written to standard error either way.
int AnswerMessageBox(HWND owner, const char *text, const char *caption, UINT type, const int *buttons,
                     int buttonCount, int defaultIndex);

} // namespace w32hl

// ---- Scripted message boxes ----

// One message box as it was shown and answered (answer 0 when the scripted answer was refused).
struct W32SI_MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    int answer;
};

// Queues an answer for the next message box; several calls answer successive boxes in order.
void W32SI_PushMessageBoxAnswer(int answer);
void W32SI_ClearMessageBoxAnswers();
// The boxes shown since the start or since the records were last cleared, oldest first.
std::vector<W32SI_MessageBoxRecord> W32SI_GetMessageBoxRecords();
void W32SI_ClearMessageBoxRecords();
