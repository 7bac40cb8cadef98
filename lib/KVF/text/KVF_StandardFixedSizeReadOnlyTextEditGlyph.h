#pragma once
// KVF_StandardFixedSizeReadOnlyTextEditGlyph shows a block of text that the user can select,
// scroll and copy but not change: a read-only multi-line edit without margins, in the dialog's
// colours and a proportional or fixed-pitch font, sized exactly to its text (the longest line in
// the font's widest character, every line's height) whenever its own SetText is called.

#include "KVF_StoredAttributeTextEditGlyph.h"

#include <cstdint>

class KVF_StandardFixedSizeReadOnlyTextEditGlyph : public KVF_StoredAttributeTextEditGlyph {
public:
    enum FontSpacingType : int32_t {
        FontSpacing_Proportional = 0,
        FontSpacing_Fixed = 1,
    };

    KVF_StandardFixedSizeReadOnlyTextEditGlyph(const KV_String &text, FontSpacingType spacing,
                                               HorizontallyStretchableType horizontal,
                                               VerticallyStretchableType vertical,
                                               KVF_Canvas::BorderType border);

    // Sets the text and sizes the edit to it. Not virtual: called through a plain text edit, the
    // text changes and the size stays.
    void SetText(const KV_String &text);

    KVF_Coordinate Cust_GetLeftMargin() const override { return 0; }
    KVF_Coordinate Cust_GetRightMargin() const override { return 0; }
    KVF_Coordinate Cust_GetTopMargin() const override { return 0; }
    KVF_Coordinate Cust_GetBottomMargin() const override { return 0; }

private:
    HorizontallyStretchableType HorizontalStretch;
    VerticallyStretchableType VerticalStretch;
};
