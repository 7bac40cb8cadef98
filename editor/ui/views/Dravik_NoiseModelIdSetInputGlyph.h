#pragma once
// The control with which the user picks the noise models a case runs: a label over one check box
// per model in display order. It refuses an empty choice, but only once the focus has left it, so
// that the user may clear every box on the way to ticking another.

#include "Dravik_NoiseModelIdSet.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KV_Map.h"

class Dravik_NoiseModelIdSetInputGlyph : public KVF_ColumnGlyph {
public:
    Dravik_NoiseModelIdSetInputGlyph();
    ~Dravik_NoiseModelIdSetInputGlyph() override;

    void SetValue(const Dravik_NoiseModelIdSet &value);
    // The boxes' models over the current value: bits of no model pass through unchanged.
    Dravik_NoiseModelIdSet GetValue() const;
    void ValidateSelf() override;

    KVF_CheckBoxGlyph *GetCheckBox(Dravik_NoiseModelIdType id) const;

private:
    KV_Map<int32_t, KVF_CheckBoxGlyph *> CheckBoxes;
    Dravik_NoiseModelIdSet Value;
};
