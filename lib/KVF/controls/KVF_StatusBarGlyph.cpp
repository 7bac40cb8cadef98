/*
 * Sizes the fields of a bar so that they do not shrink with their text. The label strips the
 * mnemonic marks from each new text, measures it and compares the result with its present box; the
 * widest width seen is kept for callers. The row lines up glue, caption and field in that order
 * and then replaces the horizontal part of the size its base class computed.
 */
#include "KVF_StatusBarGlyph.h"

#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KVR_DeviceContext.h"

KVF_StatusBarLabelGlyph::KVF_StatusBarLabelGlyph(const KV_String &text)
    : KVF_StoredAttributeLabelGlyph(text, 0) {
    SetVerticalJustification(KVF_Canvas::VJustify_Center);
    SetIsVerticallyStretchable(false);
    SetIsHorizontallyStretchable(false);
}

KVF_StatusBarLabelGlyph::~KVF_StatusBarLabelGlyph() = default;

int32_t KVF_StatusBarLabelGlyph::MeasureText(const KV_String &text) const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return Cust_GetLabelFont().GetSize(KVF_MnemonicQueryMessage::RemoveMenomics(text), dc.GetDC()).x;
}

void KVF_StatusBarLabelGlyph::InitializeSelf() {
    KVF_StoredAttributeLabelGlyph::InitializeSelf();
    // Measured here because the constructor measures nothing and SetLabelText returns early for an
    // equal text.
    WidestTextWidth = MeasureText(GetLabelText());
}

void KVF_StatusBarLabelGlyph::SetLabelText(const KV_String &text) {
    if (text == GetLabelText())
        return;
    KVF_StoredAttributeLabelGlyph::SetLabelText(text);
    const int32_t width = MeasureText(text);
    if (width > WidestTextWidth)
        WidestTextWidth = width;
    // The field keeps its width for narrower texts; a text that does not fit the field it has now
    // (wider than any before, or wider than a field some later layout narrowed) widens it at once.
    const int32_t field = BoundingBox.width;
    const KVF_Point inset = Cust_GetMargin() + KVF_Canvas::GetBorderThickness(Cust_GetBorder());
    // The inset counts on both sides: a text 50 wide with an inset of 3 needs 56, so a field of 56
    // is kept and one of 55 is widened.
    if (width + 2 * inset.x <= field)
        return;
    UpdateMyDesiredSize();
    Resize();
}

KVF_StatusBarGlyph::KVF_StatusBarGlyph() : KVF_RowGlyph(RowJustify_Center) {}

KVF_StatusBarGlyph::~KVF_StatusBarGlyph() = default;

void KVF_StatusBarGlyph::AddClient(KVF_Glyph *glyph, int32_t spacing) {
    AddClient(KV_String(), glyph, spacing);
}

void KVF_StatusBarGlyph::AddClient(const KV_String &caption, KVF_Glyph *glyph, int32_t spacing) {
    // Zero, or a negative spacing other than StandardSpacing, adds no glue.
    if (spacing == StandardSpacing) {
        if (HasClients)
            AddToEnd(new KVF_HorizontalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x));
    } else if (spacing > 0) {
        AddToEnd(new KVF_HorizontalGlueGlyph(spacing));
    }
    if (!caption.IsEmpty())
        AddToEnd(new KVF_InlineStoredLabelGlyph(caption + " ", 0));
    AddToEnd(glyph);
    HasClients = true;
}

void KVF_StatusBarGlyph::UpdateMyDesiredSize() {
    KVF_RowGlyph::UpdateMyDesiredSize();
    DesiredSize.Natural.x = KVF_Glyph::GlyphSizeRequest::StretchableSize;
    DesiredSize.Maximum.x = KVF_Glyph::GlyphSizeRequest::StretchableSize;
    // Drops the minimum computed from the fields, so they set no lower limit on the bar's width.
    DesiredSize.Minimum.x = 0;
}
