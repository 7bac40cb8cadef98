/*
 * Supplies the input fields for values with units, taking unit categories and digits from one
 * table indexed by quantity. Categories and the coordinate system come from the current case's
 * metrics, or from defaults when there is no case or it has no metrics. Quick-add parameters read
 * the same table, so they are shown with the digits and default unit that a field of that quantity
 * uses. An impedance grid column and a coordinate field, whose limit is converted from feet to
 * metres, build on the same sources.
 */
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "Dravik_Altitude.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Model.h"
#include "Dravik_QuickAddParser.h"

#include "KV_Assert.h"
#include "ModelCommon_Lengths.h"
#include "ModelCommon_Limits.h"

namespace {
const char *const SourceFile = "Dravik_ValueWithUnitsInputGlyphs.cpp";

// One row per quantity, in the order of Dravik_UnitsQuantity; the digits are the quantity's, which
// the messages that name a value of it read too.
#define DRAVIK_QUANTITY_ROW(field)                                                                           \
    {                                                                                                        \
        &Dravik_Chunk_Metrics::GetUnits_##field, &GetDefaultValue_Units_##field,                             \
            Dravik_GetQuantitySignificantDigits(#field)                                                      \
    }
// Each row is built from the field's name: ShortDistance gives the metrics getter
// GetUnits_ShortDistance, the fallback GetDefaultValue_Units_ShortDistance and the digits looked
// up under "ShortDistance". The rows carry no quantity of their own, so swapping two would
// silently give both the wrong units.
const Dravik_UnitsQuantityInfo QuantityTable[] = {
    DRAVIK_QUANTITY_ROW(ShortDistance), DRAVIK_QUANTITY_ROW(LongDistance), DRAVIK_QUANTITY_ROW(Area),
    DRAVIK_QUANTITY_ROW(Temperature),   DRAVIK_QUANTITY_ROW(Humidity),     DRAVIK_QUANTITY_ROW(Pressure),
    DRAVIK_QUANTITY_ROW(Frequency),     DRAVIK_QUANTITY_ROW(Heading),      DRAVIK_QUANTITY_ROW(Angle),
    DRAVIK_QUANTITY_ROW(Airspeed),      DRAVIK_QUANTITY_ROW(ElapsedTime),  DRAVIK_QUANTITY_ROW(Impedance),
};
#undef DRAVIK_QUANTITY_ROW
// Catches a missing or surplus row, but not a wrong order. Impedance is taken to be the last
// quantity; if one is added after it, this line has to name the new one.
static_assert(std::size(QuantityTable) == size_t(Dravik_UnitsQuantity::Impedance) + 1);

// Looks the case up on every call, so the result follows a change of case or of its units. Both
// steps can yield null, and either one leads to the quantity's default category.
const KVPU_PhysicalUnitsCategory &CurrentCategory(Dravik_UnitsQuantity quantity) {
    const Dravik_UnitsQuantityInfo &info = Dravik_GetUnitsQuantityInfo(quantity);
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_Metrics *metrics = current ? Dravik_GetMetrics(*current) : nullptr;
    return metrics ? (metrics->*info.CaseCategory)() : info.DefaultCategory();
}

// The cells of the impedance column: no unit label, no border, stretching both ways.
constexpr uint32_t CellFlags = KVPUxKVF_ValueWithUnitsInputGlyph::Style_NoUnitsLabel |
                               KVPUxKVF_ValueWithUnitsInputGlyph::Style_NoBorder |
                               KVPUxKVF_ValueWithUnitsInputGlyph::Style_HorizontallyStretchable |
                               KVPUxKVF_ValueWithUnitsInputGlyph::Style_VerticallyStretchable;

KVGIS_CoordinateSystem CurrentCoordinateSystem() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_Metrics *metrics = current ? Dravik_GetMetrics(*current) : nullptr;
    return metrics ? metrics->GetCurrentCoordinateSystem() : Dravik_GetStoreageCoordinateSystem();
}
} // namespace

// The quantity is used as an index without a range check, so it must be one of the enumerators
// that has a row.
const Dravik_UnitsQuantityInfo &Dravik_GetUnitsQuantityInfo(Dravik_UnitsQuantity quantity) {
    return QuantityTable[size_t(quantity)];
}

const KVPU_PhysicalUnitsCategory &Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity quantity) {
    return CurrentCategory(quantity);
}

void Dravik_ShowQuickAddParameterAs(Dravik_QuickAddParser &parser, int32_t id,
                                    Dravik_UnitsQuantity quantity) {
    parser.SetParameterShownAs(id, Dravik_GetUnitsQuantityInfo(quantity).SignificantDigits,
                               CurrentCategory(quantity).GetDefaultUnitsName());
}

// Heights take their unit from ShortDistance but have their own number of digits, which is why
// this does not go through Dravik_ShowQuickAddParameterAs.
void Dravik_ShowQuickAddParameterAsHeight(Dravik_QuickAddParser &parser, int32_t id) {
    parser.SetParameterShownAs(id, Dravik_AltitudeSignificantDigits,
                               CurrentCategory(Dravik_UnitsQuantity::ShortDistance).GetDefaultUnitsName());
}

// The category is looked up once, while the field is constructed, and handed to the base class
// together with the digits of the same quantity.
Dravik_ValueWithUnitsInputGlyph::Dravik_ValueWithUnitsInputGlyph(Dravik_UnitsQuantity quantity,
                                                                 double minimum, double maximum,
                                                                 uint32_t flags)
    : KVPUxKVF_ValueWithUnitsInputGlyph(CurrentCategory(quantity), minimum, minimum, maximum,
                                        Dravik_GetUnitsQuantityInfo(quantity).SignificantDigits, flags) {}

Dravik_ValueWithUnitsInputGlyph::~Dravik_ValueWithUnitsInputGlyph() = default;

// A hidden field asks for no room in either direction, so it can stay in the glyph tree without
// leaving a gap. The base class computes the size only while the field is shown.
void Dravik_ValueWithUnitsInputGlyph::UpdateMyDesiredSize() {
    if (!Hidden) {
        KVPUxKVF_ValueWithUnitsInputGlyph::UpdateMyDesiredSize();
        return;
    }
    DesiredSize.SetHorizontal(0, 0, 0);
    DesiredSize.SetVertical(0, 0, 0);
}

Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance::
    Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance(const KV_String &headerText)
    : KVF_StandardGridColumn<double>(headerText) {}

Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance::
    ~Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance() = default;

// GetValue and SetValue cast their glyph to the type created here, so the three have to change
// together. The limits are the impedance range, whose minimum is also GetValue's fallback.
KVF_Glyph *Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance::CreateNewElementGlyph() const {
    return new Dravik_ValueWithUnitsInputGlyph_Impedance(Dravik_GetMinImpedance(), Dravik_GetMaxImpedance(),
                                                         CellFlags);
}

double Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance::GetValue(const KVF_Glyph *glyph) const {
    auto *cell = dynamic_cast<const Dravik_ValueWithUnitsInputGlyph_Impedance *>(glyph);
    KV_AssertText(cell != nullptr, "FIG", SourceFile);
    // If the assertion lets execution go on, a glyph of another type reads as the minimum
    // impedance, a value within the column's range, instead of a null pointer being dereferenced.
    return cell ? cell->GetValue() : Dravik_GetMinImpedance();
}

void Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance::SetValue(KVF_Glyph *glyph,
                                                                            const double &value) const {
    auto *cell = dynamic_cast<Dravik_ValueWithUnitsInputGlyph_Impedance *>(glyph);
    KV_AssertText(cell != nullptr, "FIG", SourceFile);
    // As in GetValue, the test covers an assertion that returns; a glyph of another type is then
    // left unchanged.
    if (cell)
        cell->LoadStoredValue(value);
}

// A place typed in an X-Y system is held to what the models' decks hold of an X or Y, so that a
// slipped digit is refused at the field rather than stored as a place beyond the globe.
Dravik_CoordinateInputGlyph::Dravik_CoordinateInputGlyph()
    : KVGISxKVF_CoordinateInputGlyph(CurrentCoordinateSystem(), Dravik_GetStoreageCoordinateSystem(), false,
                                     model::kPlaneFeet.hi * model::kMetresPerFoot) {}

Dravik_CoordinateInputGlyph::~Dravik_CoordinateInputGlyph() = default;
