#pragma once
// KVPUxKVF_PhysicalUnitsSetInputGlyph edits a choice of units over a category set inside any
// dialog: one row per category that has more than one standard unit, each with a units drop-down.
// A category with a single unit is not shown and keeps the unit it was given. The category set is
// held by reference and must outlive the control.

#include "KVF_ColumnGlyph.h"
#include "KVPU_PhysicalUnitsSet.h"

#include <cstdint>
#include <vector>

class KVPUxKVF_UnitsInputGlyph;

class KVPUxKVF_PhysicalUnitsSetInputGlyph : public KVF_ColumnGlyph {
public:
    // Starts on the categories' default units.
    explicit KVPUxKVF_PhysicalUnitsSetInputGlyph(const KVPU_PhysicalUnitsCategorySet &categorySet);
    ~KVPUxKVF_PhysicalUnitsSetInputGlyph() override;

    // Whether the category at the index gets a row: it has more than one standard unit.
    bool DisplayCategory(int32_t index) const;
    // The units chosen, with the given units of the categories not shown.
    KVPU_PhysicalUnitsSet GetValue() const;
    // The set must be over this control's category set object.
    void SetValue(const KVPU_PhysicalUnitsSet &set);

    // The drop-down of the category at the index, or none for a category not shown.
    KVPUxKVF_UnitsInputGlyph *GetUnitsInput(int32_t index) const;

private:
    const KVPU_PhysicalUnitsCategorySet &CategorySet;
    KVPU_PhysicalUnitsSet Value;
    int32_t Count;
    std::vector<KVPUxKVF_UnitsInputGlyph *> UnitsInputs;
};
