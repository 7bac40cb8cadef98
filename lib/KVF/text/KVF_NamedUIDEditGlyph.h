#pragma once
// KVF_NamedUIDEditGlyph edits the name of a KV_NamedUID while keeping its identifier: the user
// changes only the text, and the UID travels through the control untouched. A read-only edit of
// this kind takes the dialog's colours, so that a name that cannot be changed looks like a label.
// The text is not validated: an empty or repeated name is passed on as typed.

#include "KVF_TextEditGlyph.h"
#include "KV_UID.h"

class KVF_NamedUIDEditGlyph : public KVF_TextEditGlyph {
public:
    explicit KVF_NamedUIDEditGlyph(LineModeType lineMode);
    ~KVF_NamedUIDEditGlyph() override;

    // Sends no change notification.
    // The text edit\'s own SetValue sets the text.
    using KVF_TextEditGlyph::SetValue;
    void SetValue(const KV_NamedUID &value);
    // The current text as the name, with the UID last given to SetValue (all zero before).
    KV_NamedUID GetValue() const;

    KVR_Color Cust_GetTextColor(uint32_t formatIndex) const override;
    KVR_Color Cust_GetBackgroundColor(uint32_t formatIndex) const override;

private:
    KV_NamedUID Value;
};
