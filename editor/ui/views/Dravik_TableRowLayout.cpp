/*
 * Passes the rows of a form on to the table creator it refers to, which must outlive it. The label
 * goes in first, then the control, whose unit is left out, joined to it in a row glyph or added as
 * a label of its own.
 */
#include "Dravik_TableRowLayout.h"

#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_TableLayoutGlyph.h"

void Dravik_TableRowLayout::AddRow(const Placing &row, KVF_Glyph *control) {
    if (row.LabelAtTop)
        Creator.AddLabel_TopJustified(row.Label);
    else
        Creator.AddLabel(row.Label);
    if (row.Unit.IsEmpty()) {
        Creator.AddControl(control);
    } else if (row.Placement == UnitPlacement::Trailing) {
        // As the table's own trailing text: control and text in one envelope.
        auto *line = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        // In a pane too narrow for both the unit goes below the control.
        line->SetWrapping(Creator.StacksWhenNarrow());
        line->AddToRightEdge(control);
        line->AddToRightEdge(new KVF_InlineStoredLabelGlyph(KV_String("  ") + row.Unit));
        Creator.AddControl(line);
    } else {
        Creator.AddControl_Start();
        Creator.AddControl_AddControl(control);
        Creator.AddControl_AddLabel(row.Unit);
        Creator.AddControl_End();
    }
}

// Table and row index are read now, not when the function runs, so call this just before the
// AddRow it is meant for. The function holds neither this layout nor the creator; the table alone
// must outlive it.
std::function<void(bool)> Dravik_TableRowLayout::NextRowHider() {
    KVF_TableLayoutGlyph *table = Creator.GetCurrentLayoutTable();
    const int32_t row = Creator.GetCurrentRowIndex();
    return [table, row](bool hidden) { table->SetRowHidden(row, hidden, true); };
}

void Dravik_TableRowLayout::AddSpace() {
    Creator.AddSpace_SingleLine();
}

void Dravik_TableRowLayout::AddSection(const KV_String &label) {
    Creator.AddSectionLabel(label);
}
