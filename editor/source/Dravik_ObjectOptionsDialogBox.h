#pragma once
// The object options dialog: the options of the object shown in the current view, edited on a
// copy of the case inside one command user action. The main window's menu item, its Ctrl+N key
// and the map's table and segment handles open it. Until the dialog's pages exist no object has
// one: the menu item stays disabled and opening it does nothing.

#include <cstdint>

struct Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType {
    // 0 no preference; 1 open on the table page; 2 open on the points page.
    int32_t InitialPage = 0;
    // The segment whose row the points page focuses; -1 none.
    int32_t InitialPointIndex = -1;
};

bool Dravik_CanDisplayObjectOptionsDialogBox();
// Does nothing when Dravik_CanDisplayObjectOptionsDialogBox is false.
void Dravik_DisplayObjectOptionsDialogBox(Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType options);
