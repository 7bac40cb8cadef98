#pragma once
// KVPUxKVF_UnitsInputGlyph is the drop-down that chooses one standard unit of a category, listed
// in the category's order. Setting a unit that is not one of the standard units selects the
// category's closest one: the unit of the same name, else of the same coefficients, else the
// default. The category is held by reference and must outlive the control.

#include "KVF_StringListDropdownGlyph.h"
#include "KVPU_PhysicalUnits.h"

class KVPUxKVF_UnitsInputGlyph : public KVF_ParameterizedStringListDropdownGlyph<KV_String> {
public:
    // Lists every standard unit; the first is selected.
    explicit KVPUxKVF_UnitsInputGlyph(const KVPU_PhysicalUnitsCategory &category);
    ~KVPUxKVF_UnitsInputGlyph() override;

    // The category's unit of the selected name.
    KVPU_PhysicalUnits GetValue() const;
    void SetValue(const KVPU_PhysicalUnits &units);

    const KVPU_PhysicalUnitsCategory &GetCategory() const { return Category; }

private:
    const KVPU_PhysicalUnitsCategory &Category;
};
