/*
 * Presents two output coordinate systems as a dropdown of texts and translates between the shown
 * text and the enum. No enum value is stored: SetValue selects the label of a value, and GetValue
 * works the value out again by comparing the shown text with the same constants. Both labels must
 * therefore differ and be added before one is selected.
 */
#include "SRBGFxKVF_OutputCoordinateSystemSelectionGlyph.h"

#include "KV_Assert.h"

namespace {

const char *const SourceFile = "lib/SRBGFxKVF/SRBGFxKVF_OutputCoordinateSystemSelectionGlyph";

const char *const PrimaryGridCartesianLabel = "Primary Grid's Coordinate System";
// Each degree sign is the single byte 0xB0.
const char *const LongitudeLatitudeLabel = "Longitude (\xB0 East) and Latitude (\xB0 North)";

using Base = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

} // namespace

SRBGFxKVF_OutputCoordinateSystemSelectionGlyph::SRBGFxKVF_OutputCoordinateSystemSelectionGlyph(
    SRBGFOutputCoordinateSystemType initial)
    : Base(Width_WidestElement) {
    AddElement(PrimaryGridCartesianLabel);
    AddElement(LongitudeLatitudeLabel);
    SetValue(initial);
}

SRBGFxKVF_OutputCoordinateSystemSelectionGlyph::~SRBGFxKVF_OutputCoordinateSystemSelectionGlyph() = default;

void SRBGFxKVF_OutputCoordinateSystemSelectionGlyph::SetValue(SRBGFOutputCoordinateSystemType value) {
    switch (value) {
    case SRBGFOutputCoordinateSystem_LongitudeLatitude:
        Base::SetValue(LongitudeLatitudeLabel);
        return;
    case SRBGFOutputCoordinateSystem_PrimaryGrid:
        Base::SetValue(PrimaryGridCartesianLabel);
        return;
    }
    KV_AssertText(false, "false", SourceFile);
}

SRBGFOutputCoordinateSystemType SRBGFxKVF_OutputCoordinateSystemSelectionGlyph::GetValue() const {
    // The Base:: qualifier is needed, since the plain name would find this method itself.
    const KV_String &shown = Base::GetValue();
    if (shown == LongitudeLatitudeLabel)
        return SRBGFOutputCoordinateSystem_LongitudeLatitude;
    // Past the assertion, a text other than the two labels would read as the primary grid.
    KV_AssertText(shown == PrimaryGridCartesianLabel, "S == PrimaryGridCartesianLabel", SourceFile);
    return SRBGFOutputCoordinateSystem_PrimaryGrid;
}
