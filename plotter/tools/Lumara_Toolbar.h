#pragma once
// The plotter's main toolbar under the main menu: print and print preview, the plot options, the
// map's home view, the pan, zoom, display-properties and measure mouse tools, a place (spike) where
// extensions add their own mouse tools, the live read-out of the point under the mouse and a north
// arrow. Built at start-up stage 2 and installed into the main window at stage 4; the parts that add
// to it later (the progress display, the measure tool's read-out, extensions) reach it through the
// accessors here, which must not be called before stage 2. GUI thread only.

#include "KVF_ToolbarGlyph.h"

KVF_ToolbarGlyph *Lumara_GetMainToolbar();
KVF_ToolbarSpike Lumara_GetMainToolbarExtensionsMouseToolsSpike();

// Builds the toolbar (what stage 2 does); tests build one without the stages.
void Lumara_Toolbar_InitializeMainToolbar();

// The program refers to this so that the toolbar's registration is linked in.
int *Lumara_Toolbar_LinkAnchor();
