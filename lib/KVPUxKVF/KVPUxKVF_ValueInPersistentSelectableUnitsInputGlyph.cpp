/*
 * Couples a number field and a unit drop-down to one quantity kept in base units in Value. A
 * change in either control recomputes Value from both, SetValue goes the other way, and
 * ValidateSelf judges Value against the limits. The unit is loaded from the configuration store
 * during construction and saved in the destructor.
 */
#include "KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph.h"

#include "KVF_ControlGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

namespace {
const char *const SourceFile = "lib/KVPUxKVF/KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph";

// The store's folder of remembered units, or none while the store cannot be used.
KV_RegistryFolder *UnitsFolder() {
    // Checked before the folder is requested, so an unusable store yields null and is not touched.
    if (!KV_ApplicationConfigurationRegistryUsable())
        return nullptr;
    return KV_AppConfigRegistry_GetNamedTopicConfigFolder(
        KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph::ConfigurationTopic);
}
} // namespace

using Self = KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph;

Self::KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph(const KVPU_PhysicalUnitsCategory &category,
                                                          const KV_String &key, double value, double lowest,
                                                          double highest, int32_t numSignificantDigits)
    : KVF_RowGlyph(RowJustify_Center), Category(&category), Key(key),
      Value(SnapToRange(value, lowest, highest)), Lowest(lowest), Highest(highest) {
    KV_AssertText(InRange(Value), "Value >= LowestValue and Value <= HighestValue", SourceFile);
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
    // The drop-down is made before the number field, whose first number depends on the selected
    // unit, but is added after it so that it follows the number in the row.
    UnitsInput = new KVPUxKVF_UnitsInputGlyph(category);
    UnitsInput->SetValue(LoadUnits(Key, category));
    // The number is shown in the unit the drop-down shows, so that the two always agree even when
    // the remembered unit was not one of the category's own.
    NumberInput =
        new KVF_FloatInputGlyph(UnitsInput->GetValue().FromBase(Value), numSignificantDigits,
                                KVF_FloatInputGlyph::GetMinLimit(), KVF_FloatInputGlyph::GetMaxLimit(), 0);
    AddToEnd(NumberInput);
    AddToEnd(UnitsInput);
}

Self::~KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph() {
    SaveUnits(UnitsInput->GetValue(), Key);
}

double Self::SnapToRange(double value, double lowest, double highest) {
    // The tolerance absorbs rounding from showing a limit in another unit and converting it back.
    // For a limit of 100 it is 0.001, so 99.9995 becomes 100 while 99.99 stays as it is. For a
    // limit of 0 the relative part vanishes and 1e-20 applies.
    if (value < lowest && lowest - value <= std::max(std::fabs(lowest) * 1e-5, 1e-20))
        return lowest;
    if (value > highest && value - highest <= std::max(std::fabs(highest) * 1e-5, 1e-20))
        return highest;
    // A value further out is returned unchanged, not clamped, so that ValidateSelf can still
    // refuse it.
    return value;
}

// The selected unit stays as it is; the number is rewritten to suit it.
void Self::SetValue(double value) {
    Value = SnapToRange(value, Lowest, Highest);
    KV_AssertText(InRange(Value), "Value >= LowestValue and Value <= HighestValue", SourceFile);
    NumberInput->SetValue(UnitsInput->GetValue().FromBase(Value));
}

// Value was already snapped when it was stored, so a number within the tolerance of a limit passes
// here. The number field has the widest limits it allows, which leaves this check to enforce the
// real ones.
void Self::ValidateSelf() {
    if (InRange(Value))
        return;
    const KVPU_PhysicalUnits units = UnitsInput->GetValue();
    // The number is quoted as the field's own text, while the limits are converted from base units
    // to the selected unit.
    const KV_String message = "The value " + NumberInput->GetText() + " " + units.GetName() + " is too " +
                              (Lowest > Value ? "low" : "high") + ".  Please enter a value between " +
                              units.Format(Lowest, true) + " and " + units.Format(Highest, true) + ".";
    throw KVF_ValidationFailureException("Number out of range", message, NumberInput, nullptr);
}

void Self::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry && IsEnabled()) {
        // Other messages must not recompute Value, or the rounded number shown would replace the
        // exact one. With 5 in the field, switching from m to km turns Value from 5 into 5000.
        auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
        if (change && (change->GetControl() == NumberInput || change->GetControl() == UnitsInput))
            Value = SnapToRange(UnitsInput->GetValue().ToBase(NumberInput->GetValue()), Lowest, Highest);
    }
    // Forwarded in every case, and after the update, so Value is current by the time the base
    // class handles the message.
    KVF_RowGlyph::HandleNotification(message, secondTry);
}

KVPU_PhysicalUnits Self::LoadUnits(const KV_String &key, const KVPU_PhysicalUnitsCategory &category) {
    return KVPU_GetPhysicalUnits(UnitsFolder(), key, category);
}

void Self::SaveUnits(const KVPU_PhysicalUnits &units, const KV_String &key) {
    // Without a usable store the choice is dropped silently.
    if (KV_RegistryFolder *folder = UnitsFolder())
        KVPU_SetPhysicalUnits(folder, key, units);
}
