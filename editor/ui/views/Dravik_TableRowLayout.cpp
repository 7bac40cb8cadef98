#include "Dravik_TableRowLayout.h"

void Dravik_TableRowLayout::AddRow(const KV_String &label, KVF_Glyph *control) {
    Creator.Add(label, control);
}

void Dravik_TableRowLayout::AddRowWithUnit(const KV_String &label, KVF_Glyph *control, const KV_String &unit,
                                           UnitPlacement placement) {
    if (placement == UnitPlacement::Trailing) {
        Creator.Add(label, control, unit);
        return;
    }
    Creator.AddLabel(label);
    Creator.AddControl_Start();
    Creator.AddControl_AddControl(control);
    Creator.AddControl_AddLabel(unit);
    Creator.AddControl_End();
}

void Dravik_TableRowLayout::AddSpace() {
    Creator.AddSpace_SingleLine();
}

void Dravik_TableRowLayout::AddSection(const KV_String &label) {
    Creator.AddSectionLabel(label);
}
