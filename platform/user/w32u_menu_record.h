#pragma once
// The menu record: for tests that drive a whole program from outside, as a user does, and need to
// know what its menus hold and when it has done what it was asked. When SONDREL_MENU_RECORD names
// a file at start-up, the menu loop, the message boxes and the message loop append one line to it
// for each of these events (without the variable nothing is written and nothing changes). The
// variable is taken out of the environment, so the programs this one starts record nothing.
//
// Fields are separated by a tab; a text has its backslashes, tabs and line ends written as \\, \t
// and \n. An item is FLAGS:TEXT, FLAGS being letters of g (grayed: cannot be chosen), s
// (separator), p (opens a submenu) and c (checked), or "-" for none.
//
//   bar ITEM...                   a menu bar's loop starts (by a key or a click on the bar)
//   popup LEVEL ITEM...           a menu opens, its items updated by its owner: level 0 is a
//                                 drop-down of the bar or a shortcut menu, 1 a submenu of it ...
//   command ID                    the loop ends with an item chosen; its command follows
//   closed                        the loop ends without a command
//   message TYPE DEFAULT CAPTION TEXT
//                                 a message box is shown: its MB_ type (MB_OK 0, MB_OKCANCEL 1 ...)
//                                 and the index of its default button
//   answer ID                     the message box is answered (IDOK, IDCANCEL ...)
//   idle WINDOW...                a message loop of the program is about to wait for the first
//                                 time since a key or button was pressed or a message box
//                                 answered; the shown top-level windows but menus
//                                 follow, each e:TITLE (takes input), d:TITLE (disabled, as
//                                 the owner of a modal dialog is) or t:TITLE (a transient
//                                 window, a child of the desktop: a drop-down's open list)
//
// A program adds lines of its own kinds in the same form (w32si_record.h), which a reader that does
// not know them passes over.

#include <string>
#include <vector>

#include "w32_user_api.h"

namespace w32u::record {

// Whether a record is written by this process.
bool Recording();

// Starts the record that SONDREL_MENU_RECORD names, if it names one. Called once, at start-up.
void StartFromEnvironment();

struct Item {
    UINT flags = 0;
    bool popup = false;
    std::string text;
};

void MenuBarLoop(const std::vector<Item> &items);
void PopupOpened(size_t level, const std::vector<Item> &items);
void LoopEnded(bool chosen, UINT_PTR command);
void MessageBoxShown(UINT type, int defaultIndex, const char *caption, const char *text);
void MessageBoxAnswered(int answer);
// A message was taken from the queue for handling.
void Retrieved(const MSG &message);
// The calling thread's message loop is about to wait.
void Waiting();

} // namespace w32u::record
