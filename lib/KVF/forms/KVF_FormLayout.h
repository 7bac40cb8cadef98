#pragma once
// The layout pieces dialogs and pages are built of, so that every form spaces, captions and groups
// its controls alike: the gap between controls, a glyph kept at its natural size, a control with
// its caption on its left or above it, an etched group, columns and rows spaced by the gap, rigid
// gaps as high as a size metric, an input followed by its unit, and a two-column table of captioned
// controls. Each function builds new glyphs; the caller adds them to its tree, which owns them.

#include "KVF_ColumnGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KV_String.h"

#include <initializer_list>

class KVF_DialogBox;

namespace KVF_FormLayout {

// The space between neighbouring controls and groups.
KVF_Coordinate Gap();
// The glyph with a gap on its left and right.
KVF_Glyph *Spaced(KVF_Glyph *g);
// A glyph at its natural size, however much room its row or column offers.
KVF_Glyph *Rigid(KVF_Glyph *g);
// A control with its caption on its left, centred on it, at its natural size.
KVF_Glyph *Labelled(const char *label, KVF_Glyph *control);
// A control with its caption above it, indented. It stretches as its column allows; wrap it in
// Rigid to keep it at its natural size.
KVF_Glyph *LabelledAbove(const KV_String &label, KVF_Glyph *control);
// The content in an etched border captioned at its top left, spaced.
KVF_Glyph *Group(const char *caption, KVF_Glyph *content);
// A left-justified column whose glyphs are a gap apart.
KVF_ColumnGlyph *Column();
// A row whose glyphs are a gap apart.
KVF_RowGlyph *Row(KVF_RowGlyph::JustificationType justify);

// Adds a rigid vertical gap as high as the size metric to the bottom of the column.
void AddGap(KVF_ColumnGlyph *column, KVF_SizeMetricType metric);
// Adds the control under its caption to the bottom of the column.
void AddLabelledAbove(KVF_ColumnGlyph *column, KVF_Glyph *control, const KV_String &label);
// An input followed by the name of its unit on one line, both centred on the line.
KVF_Glyph *WithUnit(KVF_Glyph *input, const char *unit);

// One row of a captioned table: the caption (its text includes any trailing space) and its control.
struct CaptionedControl {
    const char *Caption;
    KVF_Glyph *Control;
};
// Adds a two-column table to the bottom of the column: the captions right-justified in the first
// column, each control left-justified right of its caption and centred on it.
void AddCaptionedTable(KVF_ColumnGlyph *column, std::initializer_list<CaptionedControl> rows);

// Keeps the dialog's layout in the application's configuration store under the dialog's name;
// without a store the dialog simply keeps no layout.
void KeepDialogLayout(KVF_DialogBox &dialog, const char *dialogName);

} // namespace KVF_FormLayout
