/*
 * Fills a two-column table from top to bottom, with NextRow as the shared cursor. A label goes
 * into column 0 without moving the cursor; placing the control in column 1 completes the row and
 * moves it on. For a run of controls the order is AddLabel, AddControl_Start, the additions, then
 * AddControl_End.
 */
#include "Dravik_TableCreator.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "editor/source/Dravik_TableCreator";
}

Dravik_TableCreator::Dravik_TableCreator(KVF_ColumnGlyph *column) : Table(new KVF_TableLayoutGlyph(0, 2)) {
    column->AddToBottom(Table);
}

void Dravik_TableCreator::Add(const KV_String &label, KVF_Glyph *control) {
    // Must come before the control is placed, since that step advances NextRow: at row 3 both
    // cells land in row 3 and the next row is 4.
    AddLabel(label);
    Table->SetClient(NextRow++, 1, control);
}

void Dravik_TableCreator::AddLabel(const KV_String &label) {
    Table->SetClient(NextRow, 0, new KVF_StoredLabelGlyph(label));
}

void Dravik_TableCreator::AddControl_Start() {
    // Runs cannot be nested; the previous one must have been ended.
    KV_AssertText(OpenRow == nullptr, "OpenRow == nullptr", SourceFile);
    OpenRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
}

void Dravik_TableCreator::AddControl_AddControl(KVF_Glyph *control) {
    KV_AssertText(OpenRow != nullptr, "OpenRow", SourceFile);
    if (OpenRow)
        OpenRow->AddToRightEdge(control);
}

void Dravik_TableCreator::AddControl_AddSpace() {
    AddControl_AddControl(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space6));
}

void Dravik_TableCreator::AddControl_AddLabel(const KV_String &label) {
    AddControl_AddControl(new KVF_InlineStoredLabelGlyph(label));
}

void Dravik_TableCreator::AddControl_End() {
    KV_AssertText(OpenRow != nullptr, "OpenRow", SourceFile);
    if (!OpenRow)
        return;
    // Spare width of the column goes after the row's controls, not into them.
    OpenRow->AddToRightEdge(new KVF_HorizontalGlueGlyph());
    Table->SetClient(NextRow++, 1, OpenRow);
    // Lets the next AddControl_Start pass its assertion.
    OpenRow = nullptr;
}

void Dravik_TableCreator::AddSpace_SingleLine() {
    Table->SetClient(NextRow++, 1, new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space12));
}
