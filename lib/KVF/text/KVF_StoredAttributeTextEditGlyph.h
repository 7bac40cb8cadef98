#pragma once
// KVF_StoredAttributeTextEditGlyph is a text edit whose colours, font, margins and largest
// auto-resize height are fields that code sets, instead of the fixed metrics the plain edit
// answers with; dialogs use it for an edit in another colour or font, and other controls embed it.
// Freshly made it looks exactly like a plain text edit. The setters only store: whoever changes
// an attribute of an edit already shown asks for the new size or the redraw.

#include "KVF_Metrics.h"
#include "KVF_TextEditGlyph.h"
#include "KVR_ConcreteFont.h"

#include <cstdint>

class KVF_StoredAttributeTextEditGlyph : public KVF_TextEditGlyph {
public:
    explicit KVF_StoredAttributeTextEditGlyph(LineModeType lineMode);
    ~KVF_StoredAttributeTextEditGlyph() override;

    KVF_Color GetBackgroundColor() const { return BackgroundColor; }
    void SetBackgroundColor(KVF_Color color) { BackgroundColor = color; }
    KVF_Color GetTextColor() const { return TextColor; }
    void SetTextColor(KVF_Color color) { TextColor = color; }
    const KVR_ConcreteFont &GetFont() const { return Font; }
    void SetFont(const KVR_ConcreteFont &font) { Font = font; }
    // Left and right margins become x, top and bottom margins y.
    void SetMargins(KVF_Point margins);
    void SetAutoResizeMaxNumLines(int32_t maxNumLines) { AutoResizeMaxNumLines = maxNumLines; }

    KVF_Coordinate Cust_GetLeftMargin() const override { return LeftMargin; }
    KVF_Coordinate Cust_GetRightMargin() const override { return RightMargin; }
    KVF_Coordinate Cust_GetTopMargin() const override { return TopMargin; }
    KVF_Coordinate Cust_GetBottomMargin() const override { return BottomMargin; }
    // The same colours and font for every format index.
    KVR_Color Cust_GetTextColor(uint32_t formatIndex) const override;
    KVR_Color Cust_GetBackgroundColor(uint32_t formatIndex) const override;
    const KVR_ConcreteFont &Cust_GetFont(uint32_t formatIndex) const override;
    int32_t Cust_AutoResizeMaxNumLines() const override { return AutoResizeMaxNumLines; }

private:
    KVF_Color BackgroundColor = KVF_ColorMetric_ControlBackground;
    KVF_Color TextColor = KVF_ColorMetric_ControlText;
    KVR_ConcreteFont Font;
    int32_t LeftMargin;
    int32_t RightMargin;
    int32_t TopMargin;
    int32_t BottomMargin;
    int32_t AutoResizeMaxNumLines = 10;
};
