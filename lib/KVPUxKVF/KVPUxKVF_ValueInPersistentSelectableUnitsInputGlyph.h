#pragma once
// KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph is the input for a quantity whose unit the
// user chooses beside the number. The choice is remembered in the configuration store under a key
// the caller gives (topic "KVPUxKVF_PersistentUserSelectableUnits"): read when the control is
// made, written when it goes, whether its dialog was confirmed or cancelled. A change of unit
// keeps the number shown and reads it in the new unit. The control, not its number field,
// enforces the range, and says in the user's unit what the range is.

#include "KVF_RowGlyph.h"
#include "KVPU_PhysicalUnits.h"
#include "KV_String.h"

#include <cstdint>

class KVF_FloatInputGlyph;
class KVPUxKVF_UnitsInputGlyph;

class KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph : public KVF_RowGlyph {
public:
    // The named topic of the configuration store that holds the remembered units.
    static constexpr const char *ConfigurationTopic = "KVPUxKVF_PersistentUserSelectableUnits";

    // Value and limits in base units; the value must lie within them. The category must outlive
    // the control.
    KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph(const KVPU_PhysicalUnitsCategory &category,
                                                        const KV_String &key, double value, double lowest,
                                                        double highest, int32_t numSignificantDigits);
    // Remembers the unit selected now.
    ~KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph() override;

    // Base units.
    double GetValue() const { return Value; }
    // The value must lie within the limits; it is shown in the unit selected now.
    void SetValue(double value);

    KVF_FloatInputGlyph *GetNumberInput() const { return NumberInput; }
    KVPUxKVF_UnitsInputGlyph *GetUnitsInput() const { return UnitsInput; }

    // A value outside the limits is refused with a message that names them in the selected unit.
    void ValidateSelf() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

    // A value just outside a limit, by a relative 1e-5 (at least 1e-20), is taken as the limit.
    static double SnapToRange(double value, double lowest, double highest);

private:
    static KVPU_PhysicalUnits LoadUnits(const KV_String &key, const KVPU_PhysicalUnitsCategory &category);
    static void SaveUnits(const KVPU_PhysicalUnits &units, const KV_String &key);
    bool InRange(double value) const { return value >= Lowest && value <= Highest; }

    const KVPU_PhysicalUnitsCategory *Category;
    KV_String Key;
    KVF_FloatInputGlyph *NumberInput = nullptr;
    KVPUxKVF_UnitsInputGlyph *UnitsInput = nullptr;
    double Value;
    double Lowest;
    double Highest;
};
