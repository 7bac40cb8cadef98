/*
 * Builds the glyph trees that forms are laid out with, by wrapping a glyph or by filling a new
 * column, row or table. The small pieces feed the larger ones: one metric spaces groups, columns
 * and rows, Labelled goes through the natural-size wrapper, and the Add functions append to the
 * column the caller passes. Nothing is kept between calls, and only the last function works on a
 * dialog rather than on glyphs.
 */
#include "KVF_FormLayout.h"

#include "KVF_BorderGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_DialogBox.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_TableLayoutGlyph.h"

namespace KVF_FormLayout {

// Only the metric's x part is used, and Column applies it between stacked glyphs too, so vertical
// and horizontal gaps match.
KVF_Coordinate Gap() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
}

KVF_Glyph *Spaced(KVF_Glyph *g) {
    // The vertical margin is 0: the distance to what stands above and below comes from the
    // enclosing column.
    return new KVF_MarginGlyph(g, Gap(), 0);
}

KVF_Glyph *Rigid(KVF_Glyph *g) {
    using DSM = KVF_DesiredSizeModificationGlyph;
    // Each flag caps one axis; with one of them missing, the glyph could stretch along that axis.
    return new DSM(g, DSM::MaximumWidthIsNatural | DSM::MaximumHeightIsNatural);
}

KVF_Glyph *Labelled(const char *label, KVF_Glyph *control) {
    return Rigid(
        new KVF_StoredTextClientLabelGlyph(control, label, KVF_ClientLabelGlyph::LabelPosition_LeftCentered));
}

KVF_Glyph *LabelledAbove(const KV_String &label, KVF_Glyph *control) {
    return new KVF_StoredTextClientLabelGlyph(control, label,
                                              KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
}

KVF_Glyph *Group(const char *caption, KVF_Glyph *content) {
    return Spaced(new KVF_BorderGlyph(content, caption, KVF_BorderGlyph::LabelPosition_TopLeft,
                                      KVF_GetSizeMetric(KVF_SizeMetric_Space6), KVF_Canvas::Border_Etched,
                                      0));
}

KVF_ColumnGlyph *Column() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(Gap());
    return column;
}

KVF_RowGlyph *Row(KVF_RowGlyph::JustificationType justify) {
    auto *row = new KVF_RowGlyph(justify);
    row->SetInterglyphMargin(Gap());
    return row;
}

void AddGap(KVF_ColumnGlyph *column, KVF_SizeMetricType metric) {
    column->AddToBottom(new KVF_VerticalGlueGlyph(metric));
}

void AddLabelledAbove(KVF_ColumnGlyph *column, KVF_Glyph *control, const KV_String &label) {
    column->AddToBottom(LabelledAbove(label, control));
}

KVF_Glyph *WithUnit(KVF_Glyph *input, const char *unit) {
    // Made directly rather than with Row, so no gap is set here; any space before the unit belongs
    // in its text.
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(input);
    row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(unit));
    return row;
}

void AddCaptionedTable(KVF_ColumnGlyph *column, std::initializer_list<CaptionedControl> rows) {
    // The table's size is taken from the list up front, so three rows give the cells (0, 0) to (2,
    // 1).
    auto *table = new KVF_TableLayoutGlyph(static_cast<int32_t>(rows.size()), 2, 0);
    table->AccessGridFormatInfo().VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
    table->AccessColumnFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    table->AccessColumnFormatInfo(1).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Left;
    int32_t r = 0;
    for (const auto &row : rows) {
        table->SetClient(r, 0, new KVF_InlineStoredLabelGlyph(row.Caption));
        table->SetClient(r, 1, row.Control);
        ++r;
    }
    column->AddToBottom(table);
}

void KeepDialogLayout(KVF_DialogBox &dialog, const char *dialogName) {
    if (KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(dialogName))
        dialog.SetUserConfigurationFolder(folder);
}

} // namespace KVF_FormLayout
