#pragma once
// The object options dialog: the options of the object shown in the current view that concern
// only its map (its segment table, its point labels, and which other objects its map shows),
// edited on a copy of the case inside one command user action. The main window's menu item, its
// Ctrl+N key and the map's table and label handles open it. OK copies the copy back whole; Cancel
// ends the run with the user's cancel and leaves the case untouched.

#include <cstdint>

struct Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType {
    // 0 no preference; 1 open on the table page; 2 open on the points page.
    int32_t InitialPage = 0;
    // The segment whose row the points page focuses; -1 none.
    int32_t InitialPointIndex = -1;
};

// Whether the current view shows an object of a type that has many instances.
bool Dravik_CanDisplayObjectOptionsDialogBox();
// Does nothing when Dravik_CanDisplayObjectOptionsDialogBox is false. A cancelled dialog leaves
// with KV_CancelCurrentOperationException.
void Dravik_DisplayObjectOptionsDialogBox(Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType options);
