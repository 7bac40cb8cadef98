/*
 * Keeps the look of a text edit in fields and answers the edit's Cust_ queries from them, starting
 * from the control font and the margin metric. Colours are turned into a KVR_Color at the moment
 * of the query.
 */
#include "KVF_StoredAttributeTextEditGlyph.h"

namespace {
// The plain edit's margins.
KVF_Point DefaultMargins() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2);
}
} // namespace

KVF_StoredAttributeTextEditGlyph::KVF_StoredAttributeTextEditGlyph(LineModeType lineMode)
    : KVF_TextEditGlyph(lineMode), Font(KVF_GetFontMetric(KVF_FontMetric_Control)),
      LeftMargin(DefaultMargins().x), RightMargin(DefaultMargins().x), TopMargin(DefaultMargins().y),
      BottomMargin(DefaultMargins().y) {}

KVF_StoredAttributeTextEditGlyph::~KVF_StoredAttributeTextEditGlyph() = default;

// A fixed size computed earlier still contains the old margins until it is computed again.
void KVF_StoredAttributeTextEditGlyph::SetMargins(KVF_Point margins) {
    LeftMargin = RightMargin = margins.x;
    TopMargin = BottomMargin = margins.y;
}

KVR_Color KVF_StoredAttributeTextEditGlyph::Cust_GetTextColor(uint32_t) const {
    return TextColor.GetColor();
}

KVR_Color KVF_StoredAttributeTextEditGlyph::Cust_GetBackgroundColor(uint32_t) const {
    return BackgroundColor.GetColor();
}

const KVR_ConcreteFont &KVF_StoredAttributeTextEditGlyph::Cust_GetFont(uint32_t) const {
    return Font;
}
