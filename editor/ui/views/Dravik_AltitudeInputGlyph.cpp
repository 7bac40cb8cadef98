/*
 * Builds the altitude editor out of a number field, an optional read-only units label and a
 * reference dropdown, and extends it for ceilings. An altitude goes in through SetValue or
 * LoadStoredValue, which split it into magnitude and reference, and GetValue puts the two together
 * again. Key and mouse handlers let the inner controls go first and act only on what those left
 * unhandled. Validation reports a refusal by throwing, so a check that comes later can rely on the
 * earlier ones having passed.
 */
#include "Dravik_AltitudeInputGlyph.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Model.h"

#include "KVF_BorderGlyph.h"
#include "KVF_Message.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_ToString.h"

#include <cctype>
#include <utility>

namespace {
constexpr uint32_t ValueInputStyle = 3;

// Falls back to the default units when there is no current case or the case has no metrics. The
// constructor asks here for both the number field and the label, so the two agree; no later method
// asks again.
const KVPU_PhysicalUnitsCategory &ShortDistanceUnits() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr;
    return metrics ? metrics->GetUnits_ShortDistance() : GetDefaultValue_Units_ShortDistance();
}
} // namespace

Dravik_AltitudeInputGlyph::Dravik_AltitudeInputGlyph(uint32_t options) : Options(options) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    ValueInput = new KVPUxKVF_ValueWithUnitsInputGlyph(
        ShortDistanceUnits(), 0.0, Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude(),
        Dravik_AltitudeSignificantDigits, ValueInputStyle);
    row->AddChild(ValueInput);
    // Without this option UnitsLabel stays null, which FocusValueOnLabelClick tests before it uses
    // the label.
    if (Options & Option_ShowUnitsLabel) {
        UnitsLabel = new KVF_StoredAttributeTextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        UnitsLabel->SetBorder(KVF_Canvas::Border_None);
        UnitsLabel->SetText(ShortDistanceUnits().GetDefaultUnitsName());
        UnitsLabel->SetReadOnlyMode(true);
        UnitsLabel->SetFixedSizeToFitContents(KVF_TextEditGlyph::HorizontallyFixed,
                                              KVF_TextEditGlyph::VerticallyFixed);
        UnitsLabel->MakeUnfocusable();
        row->AddChild(UnitsLabel);
    }
    ReferenceDropdown = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(KV_String("MSL "));
    ReferenceDropdown->SetBorder(KVF_Canvas::Border_None);
    ReferenceDropdown->AddElement(Dravik_AltitudeReferenceName_AGL);
    ReferenceDropdown->AddElement(Dravik_AltitudeReferenceName_MSL);
    row->AddChild(ReferenceDropdown);
    SetClient(new KVF_BorderGlyph(row, KVF_Canvas::Border_Sunken, 0));
}

Dravik_AltitudeInputGlyph::~Dravik_AltitudeInputGlyph() = default;

void Dravik_AltitudeInputGlyph::SetValue(const Dravik_Altitude &altitude) {
    ValueInput->SetValue(altitude.GetMagnitude());
    ReferenceDropdown->SetValue(Dravik_AltitudeReferenceToName(altitude.GetReference()));
}

void Dravik_AltitudeInputGlyph::LoadStoredValue(const Dravik_Altitude &altitude) {
    ValueInput->LoadStoredValue(altitude.GetMagnitude());
    const KV_String reference = Dravik_AltitudeReferenceToName(altitude.GetReference());
    // Unlike SetValue, a reference that is not among the dropdown's choices leaves the dropdown as
    // it was.
    if (ReferenceDropdown->IsMember(reference))
        ReferenceDropdown->SetValue(reference);
}

KV_String Dravik_AltitudeInputGlyph::BelowGroundRefusal(double height, double lowest, double highest,
                                                        const KV_String &unitName) {
    // The height and both limits must already be in the unit named, as nothing is converted here;
    // the highest limit serves only the formatting of the lowest.
    return "The height " + KV_ToString(height) +
           " above ground is below the ground.  Please supply a height above ground of " +
           Dravik_AppendUnitName(
               Dravik_ShownLimitText(lowest, lowest, highest, Dravik_AltitudeSignificantDigits), unitName) +
           " or greater, or a height above sea level (MSL).";
}

// The children come first: the number field refuses what is no number or lies beyond the input's
// limits, so the number read here is the one the field shows.
void Dravik_AltitudeInputGlyph::ValidateSelf() {
    // There is nothing to check for a control without a lowest height, or for a height measured
    // from another reference than the ground.
    if (!LowestAboveGround ||
        Dravik_AltitudeNameToReference(ReferenceDropdown->GetValue()) != Dravik_AltitudeReference_AGL)
        return;
    KVF_FloatInputGlyph *number = ValueInput->GetNumberInput();
    const KVPU_PhysicalUnits &units = ValueInput->GetUnits();
    // The limit is kept in base units but the user types in the field's units, so it is converted
    // before the comparison. The test is strict: with a converted limit of 10, 9.9 is refused and
    // 10 passes.
    const double lowest = units.FromBase(*LowestAboveGround);
    if (number->GetValue() < lowest)
        throw KVF_ValidationFailureException(
            "Height below the ground",
            BelowGroundRefusal(number->GetValue(), lowest, units.FromBase(Dravik_GetMaxHeightOrAltitude()),
                               units.GetName()),
            number, nullptr);
}

Dravik_Altitude Dravik_AltitudeInputGlyph::GetValue() const {
    return Dravik_Altitude(ValueInput->GetValue(),
                           Dravik_AltitudeNameToReference(ReferenceDropdown->GetValue()));
}

// Keys go down the focus path first and come back up: when they reach this glyph unhandled on the
// way back, no inner control took the key.
void Dravik_AltitudeInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_NullContainerGlyph::HandleKey(message, secondTry);
    // Shift may be up or down, so "a" and "A" do the same; with Control or Alt down the key is
    // left to others, such as a Ctrl+A elsewhere on the page.
    if (!secondTry || message.IsHandled() || !IsEnabled() ||
        !message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Up))
        return;
    // The cast to unsigned char matters because toupper is undefined for a negative char other
    // than EOF.
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(message.Key)));
    for (const KV_String *name : {&Dravik_AltitudeReferenceName_AGL, &Dravik_AltitudeReferenceName_MSL})
        if (key == (*name)[0]) {
            ReferenceDropdown->SetValue(*name);
            // A choice made by key is announced as a control change, so listeners hear of it as
            // they do of other edits.
            ReferenceDropdown->DispatchControlChangeNotification();
            message.SetHandled();
            return;
        }
}

// Mouse messages go up from the glyph under the pointer first: when they reach this glyph unhandled
// on that way, no inner control took the press.
void Dravik_AltitudeInputGlyph::FocusValueOnLabelClick(KVF_MouseMessage &message, bool secondTry) {
    // Acts on the first pass, where HandleKey acts on the second. The test for a null label must
    // stay ahead of the ContainsPoint call.
    if (secondTry || message.IsHandled() || !IsEnabled() || !UnitsLabel)
        return;
    if (!UnitsLabel->ContainsPoint(message.Location))
        return;
    ValueInput->GetNumberInput()->PutOnFocusPath();
    message.SetHandled();
}

void Dravik_AltitudeInputGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    // The base class runs first so that message.IsHandled() is up to date when the label click is
    // considered; the right and middle buttons follow the same order.
    KVF_NullContainerGlyph::HandleMouseLeftDown(message, secondTry);
    FocusValueOnLabelClick(message, secondTry);
}

void Dravik_AltitudeInputGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) {
    KVF_NullContainerGlyph::HandleMouseRightDown(message, secondTry);
    FocusValueOnLabelClick(message, secondTry);
}

void Dravik_AltitudeInputGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) {
    KVF_NullContainerGlyph::HandleMouseMiddleDown(message, secondTry);
    FocusValueOnLabelClick(message, secondTry);
}

Dravik_CeilingInputGlyph::Dravik_CeilingInputGlyph(uint32_t options, FloorLookup floor, KV_String refusal)
    : Dravik_AltitudeInputGlyph(options), Floor(std::move(floor)), Refusal(std::move(refusal)) {}

void Dravik_CeilingInputGlyph::ValidateSelf() {
    // Throws when the altitude itself is refused, so the floor is compared only with a ceiling
    // that passed its own checks.
    Dravik_AltitudeInputGlyph::ValidateSelf();
    // The floor's input is looked up anew at each validation and its pointer is not kept. An empty
    // function is tested for first, since calling one throws.
    const Dravik_AltitudeInputGlyph *floor = Floor ? Floor(*this) : nullptr;
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    if (floor && aCase && Dravik_FloorLiesAboveCeiling(floor->GetValue(), GetValue(), *aCase))
        throw KVF_ValidationFailureException("Floor Above Ceiling", Refusal, this);
}
