#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include "KVF_ControlGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"

KVPUxKVF_ValueWithUnitsInputGlyph::KVPUxKVF_ValueWithUnitsInputGlyph(
    const KVPU_PhysicalUnitsCategory &category, double value, double lowest, double highest,
    int32_t numSignificantDigits, uint32_t style)
    : KVF_RowGlyph(RowJustify_Center), Units(category.GetDefaultUnits()), Value(value) {
    FinishConstruction(lowest, highest, numSignificantDigits, style);
}

KVPUxKVF_ValueWithUnitsInputGlyph::KVPUxKVF_ValueWithUnitsInputGlyph(const KVPU_PhysicalUnits &units,
                                                                     double value, double lowest,
                                                                     double highest,
                                                                     int32_t numSignificantDigits,
                                                                     uint32_t style)
    : KVF_RowGlyph(RowJustify_Center), Units(units), Value(value) {
    FinishConstruction(lowest, highest, numSignificantDigits, style);
}

KVPUxKVF_ValueWithUnitsInputGlyph::~KVPUxKVF_ValueWithUnitsInputGlyph() = default;

void KVPUxKVF_ValueWithUnitsInputGlyph::FinishConstruction(double lowest, double highest,
                                                           int32_t numSignificantDigits, uint32_t style) {
    // The number is always written as a plain decimal; the style maps onto the field's own flags.
    uint32_t flags = KVF_FloatInput_NoExponent;
    if (style & Style_NoBorder)
        flags |= KVF_FloatInput_NoBorder;
    if (style & Style_HorizontallyStretchable)
        flags |= KVF_FloatInput_HorizontallyStretchable;
    if (style & Style_VerticallyStretchable)
        flags |= KVF_FloatInput_VerticallyStretchable;
    NumberInput = new KVF_FloatInputGlyph(Units.FromBase(Value), numSignificantDigits, Units.FromBase(lowest),
                                          Units.FromBase(highest), flags);
    // The refusal of a number beyond the limits names them in the unit shown.
    NumberInput->SetUnitName(Units.GetName());
    AddToEnd(NumberInput);
    if (!(style & Style_NoUnitsLabel))
        AddToEnd(new KVF_InlineStoredLabelGlyph("  " + Units.GetName(), 0));
}

double KVPUxKVF_ValueWithUnitsInputGlyph::GetValue() const {
    return Changed ? Units.ToBase(NumberInput->GetValue()) : Value;
}

void KVPUxKVF_ValueWithUnitsInputGlyph::SetValue(double value) {
    Value = value;
    Changed = false;
    NumberInput->SetValue(Units.FromBase(value));
}

void KVPUxKVF_ValueWithUnitsInputGlyph::LoadStoredValue(double value) {
    // Until the user edits it the stored value is handed back exactly, also one beyond the field's
    // limits; a number the user types that the field refuses keeps the form from being saved.
    Value = value;
    Changed = false;
    NumberInput->LoadStoredValue(Units.FromBase(value));
}

void KVPUxKVF_ValueWithUnitsInputGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // Only an edit of the number field counts as a change: other notifications pass through every
    // glyph on their way (a point clicked on the map reaches all controls of the page), and taking
    // one of them for an edit would replace the exact stored value by the rounded number shown.
    if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message)) {
        for (const KVF_Glyph *g = change->GetControl(); g; g = g->GetParent())
            if (g == NumberInput) {
                Changed = true;
                break;
            }
    }
    KVF_RowGlyph::HandleNotification(message, secondTry);
}
