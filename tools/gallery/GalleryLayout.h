#pragma once
// The layout pieces the gallery's pages are built of: the gap between controls, a glyph kept at
// its natural size, a captioned control, an etched group, and columns and rows spaced by the gap.

#include "KVF_ColumnGlyph.h"
#include "KVF_RowGlyph.h"

namespace GalleryLayout {

// The space between neighbouring controls and groups.
KVF_Coordinate Gap();
// The glyph with a gap on its left and right.
KVF_Glyph *Spaced(KVF_Glyph *g);
// A glyph at its natural size, however much room its row or column offers.
KVF_Glyph *Rigid(KVF_Glyph *g);
// A control with its label on its left, at its natural size.
KVF_Glyph *Labelled(const char *label, KVF_Glyph *control);
// A control with its label above it, indented, at its natural size.
KVF_Glyph *LabelledAbove(const char *label, KVF_Glyph *control);
// The content in an etched border captioned at its top left, spaced.
KVF_Glyph *Group(const char *caption, KVF_Glyph *content);
// A left-justified column whose glyphs are a gap apart.
KVF_ColumnGlyph *Column();
// A row whose glyphs are a gap apart.
KVF_RowGlyph *Row(KVF_RowGlyph::JustificationType justify);
// The application-workspace background of the pages whose windows open over the main window.
KVF_Glyph *PlainBackground();

} // namespace GalleryLayout
