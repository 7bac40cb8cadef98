#pragma once
// KVF_PropertyListGlyph is a two-column table of labelled values: right-justified labels in the
// first column and their values in the second, one property per row, filled in order. A value can
// be a composite row (a control and its unit label, two controls with a space or a text between
// them), and a group of properties can get extra space above it.

#include "KVF_TableLayoutGlyph.h"

class KVF_RowGlyph;

class KVF_PropertyListGlyph : public KVF_TableLayoutGlyph {
public:
    KVF_PropertyListGlyph();
    ~KVF_PropertyListGlyph() override;

    // The gap between the labels and the values.
    void SetLabelControlMargin(long margin);
    int32_t GetCurrentRowIndex() const { return RowIndex; }

    void AddLabel(const KV_String &text);
    // For a label beside a tall value.
    void AddLabel_TopJustified(const KV_String &text);
    void AddControl(KVF_Glyph *glyph);
    void AddControl(const KV_String &text);

    void Add(const KV_String &label, KVF_Glyph *glyph);
    void Add(const KV_String &label, const KV_String &text);
    // The glyph followed by a label of its unit.
    void Add(const KV_String &label, KVF_Glyph *glyph, const KV_String &unit);
    // Two glyphs with a space between them: a negative width takes the standard space, 0 none.
    void Add(const KV_String &label, KVF_Glyph *first, KVF_Glyph *second, long space);
    // Two glyphs with a text between them.
    void Add(const KV_String &label, KVF_Glyph *first, const KV_String &text, KVF_Glyph *second);

    // A composite value built step by step.
    void AddControl_Start();
    void AddControl_AddControl(KVF_Glyph *glyph);
    void AddControl_AddLabel(const KV_String &text);
    void AddControl_AddSpace();
    void AddControl_End();

    // Extra space above the next property.
    void AddSpace_SingleLine();
    void AddSpace_DoubleLine();

private:
    bool AssertWorkRowOpen() const;
    void AddSpaceAboveNextRow(KVF_SizeMetricType metric);

    int32_t RowIndex = 0;
    KV_String LastLabelText;
    KVF_RowGlyph *WorkRow = nullptr;
    KV_String LastWorkRowLabelText;
};
