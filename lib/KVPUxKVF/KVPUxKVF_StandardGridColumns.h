#pragma once
// Two columns of the framework's standard grid for quantities: one whose cells choose a standard
// unit of a category, and one whose cells hold a value in the category's default unit, kept in
// base units and shown without a unit label.

#include "KVF_StandardGridGlyph.h"
#include "KVPU_PhysicalUnits.h"

#include <cstdint>

class KVPUxKVF_StandardGridColumn_UnitsInput : public KVF_StandardGridColumn<KVPU_PhysicalUnits> {
public:
    // The category must outlive the column.
    KVPUxKVF_StandardGridColumn_UnitsInput(const KV_String &headerText,
                                           const KVPU_PhysicalUnitsCategory &category);
    ~KVPUxKVF_StandardGridColumn_UnitsInput() override;

    KVF_Glyph *CreateNewElementGlyph() const override;
    KVPU_PhysicalUnits GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVPU_PhysicalUnits &value) const override;

private:
    const KVPU_PhysicalUnitsCategory &Category;
};

class KVPUxKVF_StandardGridColumn_ValueWithUnitsInput : public KVF_StandardGridColumn<double> {
public:
    // Values and limits in base units; the column keeps its own copy of the category.
    KVPUxKVF_StandardGridColumn_ValueWithUnitsInput(const KV_String &headerText,
                                                    const KVPU_PhysicalUnitsCategory &category,
                                                    double initialValue, double lowest, double highest,
                                                    int32_t numSignificantDigits);
    ~KVPUxKVF_StandardGridColumn_ValueWithUnitsInput() override;

    KVF_Glyph *CreateNewElementGlyph() const override;
    double GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const double &value) const override;

private:
    KVPU_PhysicalUnitsCategory Category;
    double InitialValue;
    double Lowest;
    double Highest;
    int32_t NumSignificantDigits;
};
