#pragma once
// KVF_LabelGlyph is the framework's one-line read-only text: a text in a rectangle with an
// optional border and margin, sized from its font and text (or from a width in average
// characters). Its mnemonic puts the focus on the focusable control that follows it among its
// siblings, and over a text cut off by its space it shows the whole text as a tooltip. Every
// visual attribute comes from a Cust_ operation; the stored subclasses keep the text or every
// attribute as a field. A click on a label does nothing.

#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVR_ConcreteFont.h"
#include "KV_String.h"

#include <cstdint>

class KVF_ControlGlyph;

class KVF_LabelGlyph : public KVF_DrawableGlyph {
public:
    // Option bit: the text keeps its normal look while the label is disabled.
    static constexpr uint32_t Option_DrawNormalWhileDisabled = 1;

    explicit KVF_LabelGlyph(uint32_t options = 0) : Options(options) {}
    ~KVF_LabelGlyph() override;

    virtual KV_String Cust_GetLabelText() const { return KV_String(); }
    virtual KVR_ConcreteFont Cust_GetLabelFont() const;
    virtual KVR_Color Cust_GetLabelBackgroundColor() const;
    virtual KVR_Color Cust_GetLabelTextColor() const;
    virtual KVF_Point Cust_GetMargin() const { return KVF_Point(0, 0); }
    virtual KVF_Canvas::BorderType Cust_GetBorder() const { return KVF_Canvas::Border_None; }
    virtual KV_String Cust_GetTextForSizingPurposes() const { return Cust_GetLabelText(); }
    virtual int32_t Cust_GetWidthInCharacters() const { return 0; }
    virtual KVF_Canvas::HorizontalJustificationType Cust_GetHorizontalJustification() const {
        return KVF_Canvas::HJustify_Left;
    }
    virtual KVF_Canvas::VerticalJustificationType Cust_GetVerticalJustification() const {
        return KVF_Canvas::VJustify_Top;
    }
    virtual bool Cust_IsHorizontallyStretchable() const { return true; }
    virtual bool Cust_IsVerticallyStretchable() const { return false; }
    virtual bool Cust_IsHorizontallyCompressable() const { return false; }
    virtual bool Cust_IsVerticallyCompressable() const { return false; }
    // The first focusable control among the following siblings and their descendants.
    virtual KVF_Glyph *Cust_GetTargetGlyph() const;

    uint32_t GetOptions() const { return Options; }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

private:
    // The border rectangle inset by the border's thickness and the margin.
    KVF_Rectangle ContentRect() const;

    uint32_t Options;
};

class KVF_StoredLabelGlyph : public KVF_LabelGlyph {
public:
    explicit KVF_StoredLabelGlyph(const KV_String &text, uint32_t options = 0)
        : KVF_LabelGlyph(options), LabelText(text) {}
    ~KVF_StoredLabelGlyph() override;
    KV_String Cust_GetLabelText() const override { return LabelText; }
    const KV_String &GetLabelText() const { return LabelText; }
    // Redraws within the space the last layout gave; the size request is not recomputed.
    void SetLabelText(const KV_String &text);

private:
    KV_String LabelText;
};

// A label inside a row: centred vertically and never stretched.
class KVF_InlineStoredLabelGlyph : public KVF_StoredLabelGlyph {
public:
    using KVF_StoredLabelGlyph::KVF_StoredLabelGlyph;
    ~KVF_InlineStoredLabelGlyph() override;
    KVF_Canvas::VerticalJustificationType Cust_GetVerticalJustification() const override {
        return KVF_Canvas::VJustify_Center;
    }
    bool Cust_IsHorizontallyStretchable() const override { return false; }
    bool Cust_IsVerticallyStretchable() const override { return false; }
};

// A label whose text changes while its width, a number of average characters, stays.
class KVF_DynamicLabelGlyph : public KVF_StoredLabelGlyph {
public:
    KVF_DynamicLabelGlyph(int32_t widthInCharacters, const KV_String &text, uint32_t options = 0)
        : KVF_StoredLabelGlyph(text, options), WidthInCharacters(widthInCharacters) {}
    ~KVF_DynamicLabelGlyph() override;
    int32_t Cust_GetWidthInCharacters() const override {
        return WidthInCharacters < 1 ? 1 : WidthInCharacters;
    }
    bool Cust_IsHorizontallyStretchable() const override { return WidthInCharacters < 1; }
    KVF_Canvas::VerticalJustificationType Cust_GetVerticalJustification() const override {
        return KVF_Canvas::VJustify_Center;
    }
    bool Cust_IsVerticallyStretchable() const override { return false; }

private:
    int32_t WidthInCharacters;
};

// A label with one settable field per attribute; the setters only store, before the first layout.
class KVF_StoredAttributeLabelGlyph : public KVF_StoredLabelGlyph {
public:
    explicit KVF_StoredAttributeLabelGlyph(const KV_String &text, uint32_t options = 0);
    ~KVF_StoredAttributeLabelGlyph() override;

    KVR_ConcreteFont Cust_GetLabelFont() const override { return LabelFont; }
    KVR_Color Cust_GetLabelBackgroundColor() const override { return LabelBackgroundColor.GetColor(); }
    KVR_Color Cust_GetLabelTextColor() const override { return LabelTextColor.GetColor(); }
    KVF_Point Cust_GetMargin() const override { return Margin; }
    KVF_Canvas::BorderType Cust_GetBorder() const override { return Border; }
    KV_String Cust_GetTextForSizingPurposes() const override;
    int32_t Cust_GetWidthInCharacters() const override { return WidthInCharacters; }
    KVF_Canvas::HorizontalJustificationType Cust_GetHorizontalJustification() const override {
        return HorizontalJustification;
    }
    KVF_Canvas::VerticalJustificationType Cust_GetVerticalJustification() const override {
        return VerticalJustification;
    }
    bool Cust_IsHorizontallyStretchable() const override { return IsHorizontallyStretchable; }
    bool Cust_IsVerticallyStretchable() const override { return IsVerticallyStretchable; }
    KVF_Glyph *Cust_GetTargetGlyph() const override;

    // The colours as set: a metric stays a metric.
    const KVF_Color &GetLabelBackgroundColor() const { return LabelBackgroundColor; }
    const KVF_Color &GetLabelTextColor() const { return LabelTextColor; }
    void SetLabelFont(const KVR_ConcreteFont &font) { LabelFont = font; }
    void SetLabelBackgroundColor(const KVF_Color &color) { LabelBackgroundColor = color; }
    void SetLabelTextColor(const KVF_Color &color) { LabelTextColor = color; }
    void SetMargin(KVF_Point margin) { Margin = margin; }
    void SetBorder(KVF_Canvas::BorderType border) { Border = border; }
    void SetSizingModelText(const KV_String &text) { SizingModelText = text; }
    void SetWidthInCharacters(int32_t width) { WidthInCharacters = width; }
    void SetHorizontalJustification(KVF_Canvas::HorizontalJustificationType j) {
        HorizontalJustification = j;
    }
    void SetVerticalJustification(KVF_Canvas::VerticalJustificationType j) { VerticalJustification = j; }
    void SetIsHorizontallyStretchable(bool stretchable) { IsHorizontallyStretchable = stretchable; }
    void SetIsVerticallyStretchable(bool stretchable) { IsVerticallyStretchable = stretchable; }
    void SetTargetGlyph(KVF_Glyph *target) { TargetGlyph = target; }

private:
    KVR_ConcreteFont LabelFont;
    KVF_Color LabelBackgroundColor = KVF_ColorMetric_DialogBackground;
    KVF_Color LabelTextColor = KVF_ColorMetric_DialogText;
    KVF_Point Margin = KVF_Point(0, 0);
    KVF_Canvas::BorderType Border = KVF_Canvas::Border_None;
    KV_String SizingModelText;
    int32_t WidthInCharacters = 0;
    KVF_Canvas::HorizontalJustificationType HorizontalJustification = KVF_Canvas::HJustify_Left;
    KVF_Canvas::VerticalJustificationType VerticalJustification = KVF_Canvas::VJustify_Top;
    bool IsHorizontallyStretchable = true;
    bool IsVerticallyStretchable = false;
    KVF_Glyph *TargetGlyph = nullptr;
};

// The first focusable control in the glyph's subtree, depth first; glyphs of zero extent are
// skipped with their subtrees, and a control's own children are not searched.
KVF_ControlGlyph *SearchForChildControl(KVF_Glyph *glyph);
