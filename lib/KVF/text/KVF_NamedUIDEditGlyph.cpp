/*
 * Keeps the last KV_NamedUID set beside the edit's text and joins the two again on reading.
 */
#include "KVF_NamedUIDEditGlyph.h"

#include "KVF_Metrics.h"

KVF_NamedUIDEditGlyph::KVF_NamedUIDEditGlyph(LineModeType lineMode) : KVF_TextEditGlyph(lineMode) {}

KVF_NamedUIDEditGlyph::~KVF_NamedUIDEditGlyph() = default;

void KVF_NamedUIDEditGlyph::SetValue(const KV_NamedUID &value) {
    Value = value;
    SetText(value.Name);
}

KV_NamedUID KVF_NamedUIDEditGlyph::GetValue() const {
    // Typing changes only the text, so Value.Name may be out of date here; only Value.UID is taken
    // from the stored value.
    return KV_NamedUID(GetText(), Value.UID);
}

KVR_Color KVF_NamedUIDEditGlyph::Cust_GetTextColor(uint32_t formatIndex) const {
    if (GetReadOnlyMode())
        return KVF_GetColorMetric(KVF_ColorMetric_DialogText);
    return KVF_TextEditGlyph::Cust_GetTextColor(formatIndex);
}

KVR_Color KVF_NamedUIDEditGlyph::Cust_GetBackgroundColor(uint32_t formatIndex) const {
    if (GetReadOnlyMode())
        return KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    return KVF_TextEditGlyph::Cust_GetBackgroundColor(formatIndex);
}
