/*
 * Builds the blank label that a Label column makes anew whenever a row is loaded.
 */
#include "KVF_GridColumns.h"

KVF_StoredAttributeLabelGlyph *KVF_MakeGridLabelCell(int32_t widthInCharacters,
                                                     KVF_Canvas::HorizontalJustificationType justification) {
    auto *label = new KVF_StoredAttributeLabelGlyph(KV_String());
    label->SetMargin(KVF_Point(0, 0));
    label->SetHorizontalJustification(justification);
    label->SetVerticalJustification(KVF_Canvas::VJustify_Center);
    // A width of 10 fixes the cell; 0 or -1 sets no width and lets it stretch.
    if (widthInCharacters >= 1) {
        label->SetWidthInCharacters(widthInCharacters);
        label->SetIsHorizontallyStretchable(false);
    } else {
        label->SetIsHorizontallyStretchable(true);
    }
    label->SetIsVerticallyStretchable(false);
    // The caller owns the label until LoadRow gives it to the grid.
    return label;
}
