#pragma once
// The small pieces the plot option pages are built from: rows of inline labels and inputs, a
// label beside its input, the framework's spacings, and the label font new rules and styles start
// with.

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVR_AbstractFont.h"
#include "KV_String.h"

#include <initializer_list>
#include <variant>

// Times New Roman, 12 points, normal weight, upright.
inline KVR_AbstractFont Lumara_DefaultLabelFont() {
    return KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_TimesNewRoman, 12, 400,
                            KVR_AbstractFont::ItalicStyle_Normal, 0);
}

// One of the framework's spacings in pseudo-pixels, vertical.
inline int32_t Lumara_PageSpacing(KVF_SizeMetricType metric) {
    return KVF_GetSizeMetric(metric).y;
}

// A column whose children stand the small standard spacing apart.
inline KVF_ColumnGlyph *Lumara_NewPageColumn() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(Lumara_PageSpacing(KVF_SizeMetric_Space4));
    return column;
}

// A text inside a row of inputs: as wide as the text, never wider.
class Lumara_InlineLabelGlyph : public KVF_StoredLabelGlyph {
public:
    using KVF_StoredLabelGlyph::KVF_StoredLabelGlyph;
    bool Cust_IsHorizontallyStretchable() const override { return false; }
};

// A row of texts and controls side by side at their natural widths, centred vertically.
inline KVF_RowGlyph *Lumara_NewPageRow(std::initializer_list<std::variant<const char *, KVF_Glyph *>> parts) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    for (const auto &part : parts) {
        if (std::holds_alternative<const char *>(part))
            row->AddToRightEdge(new Lumara_InlineLabelGlyph(std::get<const char *>(part)));
        else
            row->AddToRightEdge(std::get<KVF_Glyph *>(part));
    }
    row->AddToRightEdge(new KVF_HorizontalGlueGlyph);
    return row;
}

// The label to the left of its control, centred vertically.
inline KVF_Glyph *Lumara_NewLeftLabel(const KV_String &text, KVF_Glyph *control) {
    return new KVF_StoredTextClientLabelGlyph(control, text,
                                              KVF_ClientLabelGlyph::LabelPosition_LeftCentered);
}

// A rule or level grid with the add, remove and move buttons (or only the given ones), without
// row header; new rows start from the columns' defaults.
inline KVF_SimpleGridGlyph *Lumara_InitializeRuleGrid(KVF_SimpleGridGlyph *grid) {
    grid->Initialize();
    grid->AccessStandardGrid()->SetShowRowHeader(false);
    grid->AccessStandardGrid()->SetNewRowInitializationMethod(KVF_StandardGridGlyph::InitializeWithDefaults);
    return grid;
}

inline constexpr uint32_t Lumara_AllRuleGridButtons =
    KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton | KVF_SimpleGrid_MoveRowButtons;
