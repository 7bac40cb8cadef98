/*
 * Keeps one map scale value in step with two groups of controls, a ratio field and a pair of
 * distances with their units. A change in one group is first written into Value, and the other
 * group is then refreshed from Value, so the group being edited is not rewritten under the user's
 * hands. SetValue goes the other way and fills both groups. Range checking is separate from
 * editing: an out-of-range ratio is held in Value until ValidateSelf rejects it.
 */
#include "KVGISxKVF_MapScaleInputGlyph.h"

#include "KVF_ControlGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KV_Assert.h"
#include "KV_Format.h"

namespace {

const char *const SourceFile = "KVGISxKVF_MapScaleInputGlyph.cpp";

using UnitsDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

constexpr int32_t SignificantDigits = 9;
// The lower limit lies above zero because the map distance is used as a divisor when the ratio is
// worked out.
constexpr double LowestDistance = 1e-20;

// The ratio and both distances use the same kind of field, starting at 1 and sharing these limits.
// The allowed scale range is not applied here but in ValidateSelf.
KVF_FloatInputGlyph *NumberInput() {
    return new KVF_FloatInputGlyph(1.0, SignificantDigits, LowestDistance, KVF_FloatInputGlyph::GetMaxLimit(),
                                   0);
}

// The unit enumeration has to run from 0 without gaps for this loop to cover it. The dropdown
// holds names and not enumeration values, so a choice is turned back into a unit by its name.
UnitsDropdown *MapUnitsChoice() {
    auto *choice = new UnitsDropdown(-1, nullptr, nullptr);
    for (int32_t u = 0; u < KVGIS_MapScale::NumMapUnits; ++u)
        choice->AddElement(
            KVGIS_MapScale::GetMapDistanceUnitsName(KVGIS_MapScale::DisplayContext_MapUnitsType(u)));
    return choice;
}

// Real-world units have their own enumeration and count, so the two dropdowns may offer different
// units.
UnitsDropdown *RealWorldUnitsChoice() {
    auto *choice = new UnitsDropdown(-1, nullptr, nullptr);
    for (int32_t u = 0; u < KVGIS_MapScale::NumRealWorldUnits; ++u)
        choice->AddElement(KVGIS_MapScale::GetRealWorldDistanceUnitsName(
            KVGIS_MapScale::DisplayContext_RealWorldUnitsType(u)));
    return choice;
}

KVF_RowGlyph *Row(std::initializer_list<KVF_Glyph *> glyphs) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    for (KVF_Glyph *g : glyphs)
        row->AddToEnd(g);
    return row;
}

// The rows' labels keep their natural width, so that a wide page does not pull the controls apart.
KVF_Glyph *Label(const char *text) {
    return new KVF_InlineStoredLabelGlyph(text);
}

} // namespace

KVGISxKVF_MapScaleInputGlyph::KVGISxKVF_MapScaleInputGlyph(const KVGIS_MapScale &initialValue,
                                                           double lowestAllowedScale,
                                                           double highestAllowedScale)
    : KVF_ColumnGlyph(ColumnJustify_Left), Value(initialValue), LowestAllowedScale(lowestAllowedScale),
      HighestAllowedScale(highestAllowedScale), RatioInput(NumberInput()), MapDistanceInput(NumberInput()),
      RealWorldDistanceInput(NumberInput()), MapUnitsDropdown(MapUnitsChoice()),
      RealWorldUnitsDropdown(RealWorldUnitsChoice()) {
    // Both ends of the range are allowed values: an initial ratio equal to the lowest or the
    // highest passes.
    KV_AssertText(lowestAllowedScale <= initialValue.GetScaleRatio(),
                  "aLowestAllowedScale <= InitialValue.GetScaleRatio()", SourceFile);
    KV_AssertText(initialValue.GetScaleRatio() <= highestAllowedScale,
                  "InitialValue.GetScaleRatio() <= aHighestAllowedScale", SourceFile);
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
    AddToBottom(Row({Label("1  :  "), RatioInput}));
    AddToBottom(Row({MapDistanceInput, Label("   "), MapUnitsDropdown, Label("    =    "),
                     RealWorldDistanceInput, Label("   "), RealWorldUnitsDropdown}));
    // Value already holds the initial scale; this call brings the controls in line with it and
    // needs all five to exist.
    SetValue(initialValue);
}

KVGISxKVF_MapScaleInputGlyph::~KVGISxKVF_MapScaleInputGlyph() = default;

// Value is stored first, since both updates read from it and take no argument.
void KVGISxKVF_MapScaleInputGlyph::SetValue(const KVGIS_MapScale &value) {
    Value = value;
    UpdateRatioControlFromValue();
    UpdateDistanceControlsFromValue();
}

void KVGISxKVF_MapScaleInputGlyph::UpdateRatioControlFromValue() {
    RatioInput->SetValue(Value.GetScaleRatio());
}

void KVGISxKVF_MapScaleInputGlyph::UpdateDistanceControlsFromValue() {
    MapDistanceInput->SetValue(Value.GetDisplayContext_MapDistance());
    // The dropdowns are set before the conversion factors are read, because the factors are looked
    // up by the names the dropdowns then show.
    MapUnitsDropdown->SetValue(KVGIS_MapScale::GetMapDistanceUnitsName(Value.GetDisplayContext_MapUnits()));
    RealWorldUnitsDropdown->SetValue(
        KVGIS_MapScale::GetRealWorldDistanceUnitsName(Value.GetDisplayContext_RealWorldUnits()));
    // The units as the dropdowns show them.
    const double toMetersMap = KVGIS_MapScale::GetToMetersConversionFactor(MapUnitsDropdown->GetValue());
    const double toMetersRealWorld =
        KVGIS_MapScale::GetToMetersConversionFactor(RealWorldUnitsDropdown->GetValue());
    // The real-world distance is the ratio times the map distance, converted between the units.
    // With a ratio of 24000 and 2 inches to feet, 24000 * 2 * 0.0254 / 0.3048 gives 4000. If the
    // factor is not positive, the division is skipped and the field keeps its number.
    if (toMetersRealWorld > 0)
        RealWorldDistanceInput->SetValue(Value.GetScaleRatio() * Value.GetDisplayContext_MapDistance() *
                                         toMetersMap / toMetersRealWorld);
}

// Only the ratio changes; the map distance and units stay, so the real-world distance takes up the
// difference. At 1 inch, going from 24000 to 12000 turns 2000 feet into 1000.
void KVGISxKVF_MapScaleInputGlyph::UpdateValueFromRatioControl() {
    // The input's own lower limit keeps a parsed ratio positive.
    if (RatioInput->GetValue() > 0)
        Value.SetScaleRatio(RatioInput->GetValue());
}

void KVGISxKVF_MapScaleInputGlyph::UpdateValueFromDistanceControls() {
    // A distance that is not positive is not stored, and the division below then uses the one
    // Value already had.
    const double mapDistance = MapDistanceInput->GetValue();
    if (mapDistance > 0)
        Value.SetDisplayContext_MapDistance(mapDistance);
    Value.SetDisplayContext_MapUnits(KVGIS_MapScale::GetMapDistanceUnits(MapUnitsDropdown->GetValue()));
    Value.SetDisplayContext_RealWorldUnits(
        KVGIS_MapScale::GetRealWorldDistanceUnits(RealWorldUnitsDropdown->GetValue()));
    // The distance and map units must be stored before this, as the divisor reads the map distance
    // from Value. For 0.5 inch = 1000 feet, 1000 * 0.3048 / (0.5 * 0.0254) gives 24000.
    const double ratio = RealWorldDistanceInput->GetValue() *
                         KVGIS_MapScale::GetToMetersConversionFactor(RealWorldUnitsDropdown->GetValue()) /
                         (Value.GetDisplayContext_MapDistance() *
                          KVGIS_MapScale::GetToMetersConversionFactor(MapUnitsDropdown->GetValue()));
    // When the result is not positive the former ratio stays, although the units chosen above have
    // already been stored.
    if (ratio > 0)
        Value.SetScaleRatio(ratio);
}

// Changes are acted on during the first try only, so one message is not applied twice, and not
// while the glyph is disabled. The message goes on to the base class in either case.
void KVGISxKVF_MapScaleInputGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry && IsEnabled())
        if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message)) {
            KVF_Glyph *control = change->GetControl();
            // The source is recognised by comparing pointers, so a change from a control other
            // than these five leaves Value alone.
            if (control == RatioInput) {
                UpdateValueFromRatioControl();
                UpdateDistanceControlsFromValue();
            } else if (control == MapDistanceInput || control == MapUnitsDropdown ||
                       control == RealWorldDistanceInput || control == RealWorldUnitsDropdown) {
                UpdateValueFromDistanceControls();
                UpdateRatioControlFromValue();
            }
        }
    // Left unhandled, so the page or dialog around sees the change too.
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

// The ratio quoted is the one in Value, the same number that ValidateSelf compares.
KV_String KVGISxKVF_MapScaleInputGlyph::GetInvalidRangeErrorDescription() const {
    return KV_Format("The map scale 1 : {$1} is outside the allowable range.  ", Value.GetScaleRatio()) +
           KV_Format("Please enter a scale between 1 : {$1} and 1 : {$2}.", LowestAllowedScale,
                     HighestAllowedScale);
}

// SetValue and the edits do not check the range, so this is where a bad ratio is stopped. With a
// range of 100 to 5000, a ratio of 100 or 5000 passes and 99 throws. The exception carries this
// glyph as the place of the failure.
void KVGISxKVF_MapScaleInputGlyph::ValidateSelf() {
    const double ratio = Value.GetScaleRatio();
    if (ratio < LowestAllowedScale || ratio > HighestAllowedScale)
        throw KVF_ValidationFailureException("Scale out of range", GetInvalidRangeErrorDescription(), this);
}
