#pragma once
// KVPUxKVF_ValueWithUnitsInputGlyph is the input for a quantity in one fixed unit: a number field
// followed by the unit's name. The program gives and takes the value in base units; the field
// shows it converted. An untouched control gives back exactly the value it was given, so showing a
// value never changes it; once any notification has passed through the row, the value is the
// number shown converted back to base units. The number field itself enforces the limits, and its
// refusal names them in the unit shown.

#include "KVF_RowGlyph.h"
#include "KVPU_PhysicalUnits.h"

#include <cstdint>

class KVF_FloatInputGlyph;

class KVPUxKVF_ValueWithUnitsInputGlyph : public KVF_RowGlyph {
public:
    // Style bits.
    enum StyleType : uint32_t {
        Style_NoUnitsLabel = 1,
        Style_NoBorder = 2,
        Style_HorizontallyStretchable = 4,
        Style_VerticallyStretchable = 8,
    };

    // The unit is the category's default units. Value and limits are in base units.
    KVPUxKVF_ValueWithUnitsInputGlyph(const KVPU_PhysicalUnitsCategory &category, double value, double lowest,
                                      double highest, int32_t numSignificantDigits, uint32_t style);
    KVPUxKVF_ValueWithUnitsInputGlyph(const KVPU_PhysicalUnits &units, double value, double lowest,
                                      double highest, int32_t numSignificantDigits, uint32_t style);
    ~KVPUxKVF_ValueWithUnitsInputGlyph() override;

    // Base units: the value last set while nothing has changed, else the number shown converted.
    double GetValue() const;
    // Shows the value (base units) in the control's unit and forgets any change.
    void SetValue(double value);
    // Loads a stored value (base units) as it is, also one outside the limits, such as a case
    // edited by hand: it is shown and handed back exactly until the user edits the number; a number
    // the user types is held to the field's limits.
    void LoadStoredValue(double value);

    const KVPU_PhysicalUnits &GetUnits() const { return Units; }
    KVF_FloatInputGlyph *GetNumberInput() const { return NumberInput; }

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

private:
    void FinishConstruction(double lowest, double highest, int32_t numSignificantDigits, uint32_t style);

    KVPU_PhysicalUnits Units;
    KVF_FloatInputGlyph *NumberInput = nullptr;
    double Value;
    bool Changed = false;
};
