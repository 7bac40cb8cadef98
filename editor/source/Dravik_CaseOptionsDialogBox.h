#pragma once
// The case options dialog ("Dravik Case Options"): the coordinate system, units and map drawing
// options of the whole case, edited on a copy inside one command user action. The main window's
// "Edit Case Options..." item and its Ctrl+O key open it. Until its pages exist it opens nothing.

class KV_String;

// With an empty page name no initial page is chosen.
void Dravik_DisplayCaseOptionsDialogBox(const KV_String &initialPageName);
