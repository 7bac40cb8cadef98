#pragma once
// The status bar: a row of captioned fields along a window edge that takes whatever width its
// edge gives it. Its text label widens its field as soon as a text no longer fits, and keeps the
// field when a text gets narrower, so a changing readout does not make the bar jump.

#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KV_String.h"

#include <cstdint>

class KVF_StatusBarLabelGlyph : public KVF_StoredAttributeLabelGlyph {
public:
    explicit KVF_StatusBarLabelGlyph(const KV_String &text);
    ~KVF_StatusBarLabelGlyph() override;

    void InitializeSelf() override;
    // Redraws; asks for a new layout only when the text does not fit the field it has now.
    void SetLabelText(const KV_String &text);
    int32_t GetWidestTextWidth() const { return WidestTextWidth; }

private:
    int32_t MeasureText(const KV_String &text) const;

    int32_t WidestTextWidth = 0;
};

class KVF_StatusBarGlyph : public KVF_RowGlyph {
public:
    // A spacing of -1: the standard gap between fields (none before the first).
    static constexpr int32_t StandardSpacing = -1;

    KVF_StatusBarGlyph();
    ~KVF_StatusBarGlyph() override;

    void AddClient(KVF_Glyph *glyph, int32_t spacing);
    // A non-empty caption is shown before the field, followed by one space.
    void AddClient(const KV_String &caption, KVF_Glyph *glyph, int32_t spacing);

    void UpdateMyDesiredSize() override;
    bool IsResizeAnchor() const override { return true; }

private:
    bool HasClients = false;
};
