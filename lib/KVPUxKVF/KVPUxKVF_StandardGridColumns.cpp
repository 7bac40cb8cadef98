/*
 * Adapts two unit-aware input controls to the cells of a standard grid, one column type for units
 * and one for numbers. A column creates the glyph for a cell and later gets that glyph back as a
 * plain KVF_Glyph to read or write, so both go through ElementOf to recover the concrete class.
 * The cell's content lives in the glyph; the column holds just what is needed to make new ones.
 */
#include "KVPUxKVF_StandardGridColumns.h"

#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVPUxKVF/KVPUxKVF_StandardGridColumns";

// The cells of a grid column are always of the column's own glyph class.
template <class Element> Element *ElementOf(KVF_Glyph *glyph) {
    // A null glyph fails the check just as one of another class does. Callers still test the
    // result, so they fall back to a default or do nothing if the assertion returns.
    auto *element = dynamic_cast<Element *>(glyph);
    KV_AssertText(element != nullptr, "Element != 0", SourceFile);
    return element;
}
template <class Element> const Element *ElementOf(const KVF_Glyph *glyph) {
    // The const is cast away just to share the checked cast above; the caller gets a const pointer
    // back.
    return ElementOf<Element>(const_cast<KVF_Glyph *>(glyph));
}

// The cells are bare: no unit label, no border, stretched across the cell.
constexpr uint32_t CellStyle = KVPUxKVF_ValueWithUnitsInputGlyph::Style_NoUnitsLabel |
                               KVPUxKVF_ValueWithUnitsInputGlyph::Style_NoBorder |
                               KVPUxKVF_ValueWithUnitsInputGlyph::Style_HorizontallyStretchable;
} // namespace

// ---- Units ----

KVPUxKVF_StandardGridColumn_UnitsInput::KVPUxKVF_StandardGridColumn_UnitsInput(
    const KV_String &headerText, const KVPU_PhysicalUnitsCategory &category)
    : KVF_StandardGridColumn<KVPU_PhysicalUnits>(headerText), Category(category) {}

KVPUxKVF_StandardGridColumn_UnitsInput::~KVPUxKVF_StandardGridColumn_UnitsInput() = default;

// The new cell refers to the column's category without copying it, so the category must outlive
// the cells as well. The border is removed afterwards because the constructor takes no style.
KVF_Glyph *KVPUxKVF_StandardGridColumn_UnitsInput::CreateNewElementGlyph() const {
    auto *input = new KVPUxKVF_UnitsInputGlyph(Category);
    input->SetBorder(KVF_Canvas::Border_None);
    return input;
}

KVPU_PhysicalUnits KVPUxKVF_StandardGridColumn_UnitsInput::GetValue(const KVF_Glyph *glyph) const {
    const auto *input = ElementOf<KVPUxKVF_UnitsInputGlyph>(glyph);
    return input ? input->GetValue() : KVPU_PhysicalUnits();
}

// A unit foreign to the category is not stored as given: the cell selects the closest standard
// unit, and GetValue then returns that one.
void KVPUxKVF_StandardGridColumn_UnitsInput::SetValue(KVF_Glyph *glyph,
                                                      const KVPU_PhysicalUnits &value) const {
    if (auto *input = ElementOf<KVPUxKVF_UnitsInputGlyph>(glyph))
        input->SetValue(value);
}

// ---- Values ----

KVPUxKVF_StandardGridColumn_ValueWithUnitsInput::KVPUxKVF_StandardGridColumn_ValueWithUnitsInput(
    const KV_String &headerText, const KVPU_PhysicalUnitsCategory &category, double initialValue,
    double lowest, double highest, int32_t numSignificantDigits)
    : KVF_StandardGridColumn<double>(headerText),
      Category(category, KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister), InitialValue(initialValue),
      Lowest(lowest), Highest(highest), NumSignificantDigits(numSignificantDigits) {}

KVPUxKVF_StandardGridColumn_ValueWithUnitsInput::~KVPUxKVF_StandardGridColumn_ValueWithUnitsInput() = default;

// Initial value and limits are handed over in base units and the cell converts them itself. If the
// default unit is km over a base of m, an initial 2500 is shown as 2.5. Converting here as well
// would scale twice.
KVF_Glyph *KVPUxKVF_StandardGridColumn_ValueWithUnitsInput::CreateNewElementGlyph() const {
    return new KVPUxKVF_ValueWithUnitsInputGlyph(Category, InitialValue, Lowest, Highest,
                                                 NumSignificantDigits, CellStyle);
}

// An unedited cell returns the exact value it was given, not the rounded number it displays. An
// edited one returns the displayed number converted to base units.
double KVPUxKVF_StandardGridColumn_ValueWithUnitsInput::GetValue(const KVF_Glyph *glyph) const {
    const auto *input = ElementOf<KVPUxKVF_ValueWithUnitsInputGlyph>(glyph);
    return input ? input->GetValue() : InitialValue;
}

// Writing a value also clears the cell's mark of having been edited, so the next GetValue returns
// this value exactly.
void KVPUxKVF_StandardGridColumn_ValueWithUnitsInput::SetValue(KVF_Glyph *glyph, const double &value) const {
    if (auto *input = ElementOf<KVPUxKVF_ValueWithUnitsInputGlyph>(glyph))
        input->SetValue(value);
}
