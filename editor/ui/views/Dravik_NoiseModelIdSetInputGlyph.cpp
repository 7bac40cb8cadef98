/*
 * Builds one check box per entry of Dravik_NoiseModels and finds them again through a map keyed by
 * model id. SetValue stores the whole set and ticks the boxes from it; GetValue starts from that
 * stored set and lets the boxes decide each listed model. Validation judges the result of
 * GetValue, so it sees the user's latest ticks.
 */
#include "Dravik_NoiseModelIdSetInputGlyph.h"

#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ValidationFailure.h"

Dravik_NoiseModelIdSetInputGlyph::Dravik_NoiseModelIdSetInputGlyph() : KVF_ColumnGlyph(ColumnJustify_Left) {
    AddToBottom(new KVF_StoredLabelGlyph("Select which noise models to use for this case"));
    AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space4));
    auto *group = new KVF_CheckBoxGroupGlyph;
    for (const Dravik_NoiseModelInfo &model : Dravik_NoiseModels) {
        auto *box = new KVF_CheckBoxGlyph(Dravik_NoiseModelIdToNameAndDescription(model.Id));
        group->AddToBottom(box);
        CheckBoxes.AddNew(static_cast<int32_t>(model.Id), box);
    }
    AddToBottom(group);
}

Dravik_NoiseModelIdSetInputGlyph::~Dravik_NoiseModelIdSetInputGlyph() = default;

KVF_CheckBoxGlyph *Dravik_NoiseModelIdSetInputGlyph::GetCheckBox(Dravik_NoiseModelIdType id) const {
    KVF_CheckBoxGlyph *box = nullptr;
    CheckBoxes.GetValue(static_cast<int32_t>(id), box);
    return box;
}

void Dravik_NoiseModelIdSetInputGlyph::SetValue(const Dravik_NoiseModelIdSet &value) {
    Value = value;
    // The constructor made a box for each id of this same table, so the lookup result is used
    // without a null check.
    for (const Dravik_NoiseModelInfo &model : Dravik_NoiseModels)
        GetCheckBox(model.Id)->SetValue(value.Contains(model.Id));
}

Dravik_NoiseModelIdSet Dravik_NoiseModelIdSetInputGlyph::GetValue() const {
    // If Value holds one listed model and a bit of no model, unticking that box and ticking
    // another gives the other model plus the bit.
    Dravik_NoiseModelIdSet value = Value;
    for (const Dravik_NoiseModelInfo &model : Dravik_NoiseModels) {
        if (GetCheckBox(model.Id)->GetValue())
            value.Add(model.Id);
        else
            value.Remove(model.Id);
    }
    return value;
}

void Dravik_NoiseModelIdSetInputGlyph::ValidateSelf() {
    KVF_ColumnGlyph::ValidateSelf();
    if (IsOnFocusPath())
        return;
    if (!GetValue().IsAnySupportedModelSelected())
        throw KVF_ValidationFailureException("No noise models are selected",
                                             "Please select at least one noise model.", this);
}
