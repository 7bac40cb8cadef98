#pragma once
// The choice of the coordinates in which grid data are given out: the primary grid's own
// coordinate system, or longitude and latitude. Drawing, keys, mouse and the change notification
// are the dropdown's.

#include "KVF_StringListDropdownGlyph.h"
#include "SRBGF_OutputCoordinateSystem.h"

class SRBGFxKVF_OutputCoordinateSystemSelectionGlyph
    : public KVF_ParameterizedStringListDropdownGlyph<KV_String> {
public:
    explicit SRBGFxKVF_OutputCoordinateSystemSelectionGlyph(SRBGFOutputCoordinateSystemType initial);
    ~SRBGFxKVF_OutputCoordinateSystemSelectionGlyph() override;

    // A value of neither kind is refused with an assertion and changes nothing.
    void SetValue(SRBGFOutputCoordinateSystemType value);
    SRBGFOutputCoordinateSystemType GetValue() const;
};
