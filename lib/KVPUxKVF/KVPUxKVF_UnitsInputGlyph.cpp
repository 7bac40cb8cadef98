/*
 * Offers a category's standard units in a drop-down that stores nothing but their names. GetValue
 * therefore looks the selected name up in the category, and SetValue first reduces the unit to one
 * of the category's own, so that its name is in the list.
 */
#include "KVPUxKVF_UnitsInputGlyph.h"

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

KVPUxKVF_UnitsInputGlyph::KVPUxKVF_UnitsInputGlyph(const KVPU_PhysicalUnitsCategory &category)
    : Dropdown(Width_WidestElement, nullptr, nullptr), Category(category) {
    for (KV_ReadOnlyIterator<KVPU_PhysicalUnits> it = Category.GetStandardUnitsList(); it.IsValid();
         it.Increment())
        AddElement(it.Value().GetName());
}

KVPUxKVF_UnitsInputGlyph::~KVPUxKVF_UnitsInputGlyph() = default;

KVPU_PhysicalUnits KVPUxKVF_UnitsInputGlyph::GetValue() const {
    return Category.GetUnitsByName(Dropdown::GetValue());
}

void KVPUxKVF_UnitsInputGlyph::SetValue(const KVPU_PhysicalUnits &units) {
    Dropdown::SetValue(Category.GetClosestMatchingUnits(units).GetName());
}
