#pragma once
// A small full-screen text kit for console programs: file listing by wildcard pattern and a
// multiple-choice menu whose selected items carry a marker character in their first position.
// On a terminal it draws with ncurses; without one (standard input or output not a terminal, or
// SONDREL_TEXTSCREEN=script) it runs scripted: the menu prints its items and reads the choice as
// one line from standard input, so that tests and scripts can drive the program.
//
// Scripted answers: one line of item numbers (1-based) and/or item texts (without the marker,
// compared ignoring letter case), separated by blanks or commas; an empty line selects nothing.
// SONDREL_TEXTSCREEN=screen asks for the screen even when the check above would choose scripting.
// Standard input is read one byte at a time in scripted mode, so nothing past the answer line is
// consumed and the program can go on reading its own input after the menu.

#include <string>
#include <string_view>
#include <vector>

// Starts the text screen (or the scripted mode). Returns true when a real screen is in use.
bool TXS_Start();

// Closes the text screen and gives the terminal back to line output. Does nothing when not started.
void TXS_Finish();

// True when the kit runs scripted (after TXS_Start).
bool TXS_IsScripted();

// Display options. Option 2 is the help line: setting "on" shows it at the bottom of the screen,
// "off" hides it. Other option numbers are accepted and have no effect.
void TXS_SetDisplayOption(int option, std::string_view setting);

// The text of the help line.
void TXS_SetHelpLine(std::string_view text);

// Kind of names the listing returns: 'f' regular files, 'd' folders (either case).
void TXS_SetListingKind(char kind);

// Lists the names in the current folder that match pattern ('?' one character, '*' any run of
// characters, letters compared ignoring case), in ascending byte order, appending at most capacity
// of them to names. Returns the number appended.
int TXS_ListNames(std::string_view pattern, std::vector<std::string> &names, int capacity);

// The marker character written into the first position of a selected menu item.
void TXS_SetMarker(unsigned char code);

// Numbered menu options: 34 is the character code of an unselected item's first position (default
// 32, blank); 35 is the initial state of the items (0 none selected, 1 all selected). Other option
// numbers are accepted and have no effect.
void TXS_SetOption(int number, int value);

// Multiple-choice menu over items (each item's first character is its marker position). frame 0
// draws a box around the menu, any other value none; row and column place its top left corner
// (1-based, moved in when the screen is too small); columns is the number of item columns; first
// is the item (1-based) that starts highlighted. On the screen: arrow keys move, Space or a mouse
// click toggles an item, Enter ends. On return every selected item starts with the marker and every
// other with the unselected character. Returns the number of selected items, or -1 when a scripted
// answer names no item of the menu (a message then says which).
int TXS_MultiChoiceMenu(std::vector<std::string> &items, std::string_view title, int frame, int row,
                        int column, int columns, int first);

// Scripted mode's input and output descriptors (standard input and output by default); lets a
// test drive the kit through a pipe.
void TXS_SetScriptDescriptors(int inFd, int outFd);
