/*
 * Lays out the table of category names and unit choosers. A caller creates the table first, which
 * fills row 0 with the headings, and then sets each further row from 1 up; setting row 0 would put
 * a category in place of the headings.
 */
#include "KVPUxKVF_PhysicalUnitsTable.h"

#include "KVF_LabelGlyph.h"
#include "KVF_TableLayoutGlyph.h"

KVF_TableLayoutGlyph *KVPUxKVF_CreatePhysicalUnitsTable() {
    auto *table = new KVF_TableLayoutGlyph(2, 2, 0);
    table->AccessGridFormatInfo().VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
    table->AccessColumnFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    table->AccessColumnFormatInfo(1).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Left;
    // The right and left justification of the columns is meant for the names and choosers, so the
    // heading row sets its own.
    KVF_TableLayoutGlyph::FormatInfoStruct &header = table->AccessRowFormatInfo(0);
    header.HorizontalJustification = KVF_Rectangle::HorizontalJustification_Center;
    header.BottomMargin = 2 * KVF_TableLayoutGlyph::AccessDefaultFormatInfo().BottomMargin;
    table->SetClient(0, 0, new KVF_InlineStoredLabelGlyph("Measurement Category", 0));
    table->SetClient(0, 1, new KVF_InlineStoredLabelGlyph("Physical Unit", 0));
    return table;
}

void KVPUxKVF_SetPhysicalUnitsTableRow(KVF_TableLayoutGlyph *table, int32_t row,
                                       const KV_String &categoryName, KVF_Glyph *chooser) {
    table->SetClient(row, 0, new KVF_InlineStoredLabelGlyph(categoryName, 0));
    table->SetClient(row, 1, chooser);
}
