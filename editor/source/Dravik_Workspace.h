#pragma once
// The case editor's workspace: the glyph below the main window's frame that holds the list, map
// and text panes. Parts of the editor that search or address the whole editing area (the focus
// after a rebuild, notifications to every pane) start from it. The workspace registers itself
// when it is built; a test host registers its own page area in its place.

class KVF_Glyph;

// The registered workspace glyph, or null before one is registered.
KVF_Glyph *Dravik_GetWorkspace();
// Makes the glyph the workspace; null unregisters it. The glyph tree keeps owning it.
void Dravik_RegisterWorkspace(KVF_Glyph *workspace);
