#pragma once
// The case editor's main toolbar above the workspace: a row of command buttons (printing, case and
// object options, undo and redo, back and forward, the map's home view and mouse tools, the three
// pane switches and, when a tutorial exists, the tutorial), the status readout under that row, and
// a north arrow that follows the site's magnetic declination. The progress display and the
// measurement tool's readout add faces of their own, each shown in place of the standard face while
// selected. The toolbar is built at start-up stage 2 and installed into the main window at stage 4;
// an idle action keeps the north arrow and the object options button's tooltip up to date.
//
// The unit registers its start-up callback through a static object; a program links it by
// referring to Dravik_Toolbar_LinkAnchor, which only the editor and its window tests do.

#include "KVF_ToolbarGlyph.h"
#include "KV_InitializationService.h"

class Dravik_RealtimeReportInfoDisplayGlyph;
class KVF_StandardBitmapButtonGlyph;
class KVGISxKVF_NorthArrowGlyph;

// Asserted to exist: from stage 2 on.
KVF_ToolbarGlyph *Dravik_GetMainToolbar();

void Dravik_Toolbar_InitializationServiceCallback(KV_InitializationService::StageType stage);
// Sets the north arrow's declination from the site and renames the object options button.
void Dravik_Toolbar_UpdateDynamicItems();

// The parts the idle action and the tests reach; null before stage 2.
KVF_ToolbarGlyph *Dravik_Toolbar_GetButtonRow();
KVF_StandardBitmapButtonGlyph *Dravik_Toolbar_GetEditObjectOptionsButton();
KVGISxKVF_NorthArrowGlyph *Dravik_Toolbar_GetNorthArrow();
Dravik_RealtimeReportInfoDisplayGlyph *Dravik_Toolbar_GetRealtimeReportInfoDisplay();

int *Dravik_Toolbar_LinkAnchor();
