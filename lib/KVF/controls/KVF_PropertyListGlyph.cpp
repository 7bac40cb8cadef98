/*
 * Fills a two-column table one row at a time: a label goes into the current row, and storing the
 * value beside it moves on to the next row. For a composite value, a start call opens a row glyph,
 * further calls append glyphs to it, and the end call stores it like a plain value. The Add
 * overloads are fixed sequences of these steps. A label must therefore come before its value, and
 * a composite must be closed before the next property begins.
 */
#include "KVF_PropertyListGlyph.h"

#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_PropertyListGlyph";

constexpr int32_t LabelColumn = 0;
constexpr int32_t ValueColumn = 1;

// A unit label's text: two spaces before it, unless it is empty or starts with a space already.
KV_String UnitText(const KV_String &text) {
    // The length is tested first, so text[0] is not read from an empty string. As an example, "mm"
    // becomes "  mm", while " mm" comes back unchanged.
    if (text.GetLength() == 0 || text[0] == ' ')
        return text;
    KV_String spaced("  ");
    spaced.Append(text);
    return spaced;
}

// Unlike UnitText, this pads whatever it gets with three spaces on each side; an empty text still
// yields six spaces between the two glyphs.
KV_String ConnectingText(const KV_String &text) {
    KV_String spaced("   ");
    spaced.Append(text);
    spaced.Append("   ");
    return spaced;
}
} // namespace

KVF_PropertyListGlyph::KVF_PropertyListGlyph() : KVF_TableLayoutGlyph(1, 2, CenteredRowsWithoutLeftMargin) {
    FormatInfoStruct &labels = AccessColumnFormatInfo(LabelColumn);
    labels.HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    labels.RightMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space24).x;
}

KVF_PropertyListGlyph::~KVF_PropertyListGlyph() {
    // A composite value left open was never handed to the table.
    delete WorkRow;
}

void KVF_PropertyListGlyph::SetLabelControlMargin(long margin) {
    AccessColumnFormatInfo(LabelColumn).RightMargin = static_cast<int32_t>(margin);
}

void KVF_PropertyListGlyph::AddLabel(const KV_String &text) {
    LastLabelText = text;
    // RowIndex stays as it is, so the value that follows lands beside this label. A second label
    // before a value addresses the same cell again.
    SetClient(RowIndex, LabelColumn, text, KVF_ColorMetric_Undefined, KVF_ColorMetric_Undefined);
}

void KVF_PropertyListGlyph::AddLabel_TopJustified(const KV_String &text) {
    AddLabel(text);
    // This works because AddLabel does not advance RowIndex; after AddControl the index would
    // already name the next row.
    AccessCellFormatInfo(RowIndex, LabelColumn).VerticalJustification =
        KVF_Rectangle::VerticalJustification_Top;
}

void KVF_PropertyListGlyph::AddControl(KVF_Glyph *glyph) {
    SetClient(RowIndex, ValueColumn, glyph);
    ++RowIndex;
}

void KVF_PropertyListGlyph::AddControl(const KV_String &text) {
    SetClient(RowIndex, ValueColumn, text, KVF_ColorMetric_Undefined, KVF_ColorMetric_Undefined);
    ++RowIndex;
}

void KVF_PropertyListGlyph::Add(const KV_String &label, KVF_Glyph *glyph) {
    AddLabel(label);
    AddControl(glyph);
}

void KVF_PropertyListGlyph::Add(const KV_String &label, const KV_String &text) {
    AddLabel(label);
    AddControl(text);
}

void KVF_PropertyListGlyph::Add(const KV_String &label, KVF_Glyph *glyph, const KV_String &unit) {
    AddLabel(label);
    AddControl_Start();
    AddControl_AddControl(glyph);
    AddControl_AddLabel(UnitText(unit));
    AddControl_End();
}

void KVF_PropertyListGlyph::Add(const KV_String &label, KVF_Glyph *first, KVF_Glyph *second, long space) {
    AddLabel(label);
    AddControl_Start();
    AddControl_AddControl(first);
    // With space -1 the glue gets the standard width, with 12 it is 12 wide, and with 0 no glue
    // glyph is created.
    const long width = space < 0 ? KVF_GetSizeMetric(KVF_SizeMetric_Space8).x : space;
    if (width > 0)
        AddControl_AddControl(new KVF_HorizontalGlueGlyph(static_cast<int32_t>(width)));
    AddControl_AddControl(second);
    AddControl_End();
}

void KVF_PropertyListGlyph::Add(const KV_String &label, KVF_Glyph *first, const KV_String &text,
                                KVF_Glyph *second) {
    AddLabel(label);
    AddControl_Start();
    AddControl_AddControl(first);
    AddControl_AddLabel(ConnectingText(text));
    AddControl_AddControl(second);
    AddControl_End();
}

void KVF_PropertyListGlyph::AddControl_Start() {
    KV_AssertText(WorkRow == nullptr, "WorkRow == nullptr", SourceFile);
    // A second start keeps the row already open, so later additions still go to that one and
    // nothing leaks.
    if (WorkRow)
        return;
    WorkRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
}

bool KVF_PropertyListGlyph::AssertWorkRowOpen() const {
    KV_AssertText(WorkRow != nullptr, "WorkRow", SourceFile);
    return WorkRow != nullptr;
}

void KVF_PropertyListGlyph::AddControl_AddControl(KVF_Glyph *glyph) {
    if (!AssertWorkRowOpen()) {
        // Nothing would own it.
        delete glyph;
        return;
    }
    WorkRow->AddToEnd(glyph);
}

void KVF_PropertyListGlyph::AddControl_AddLabel(const KV_String &text) {
    if (!AssertWorkRowOpen())
        return;
    LastWorkRowLabelText = text;
    WorkRow->AddToEnd(new KVF_InlineStoredLabelGlyph(text));
}

void KVF_PropertyListGlyph::AddControl_AddSpace() {
    if (!AssertWorkRowOpen())
        return;
    WorkRow->AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space16));
}

void KVF_PropertyListGlyph::AddControl_End() {
    if (!AssertWorkRowOpen())
        return;
    KVF_RowGlyph *row = WorkRow;
    // Clearing the member first passes the row on to the table; otherwise the destructor would
    // delete a row that the table holds.
    WorkRow = nullptr;
    AddControl(row);
}

void KVF_PropertyListGlyph::AddSpaceAboveNextRow(KVF_SizeMetricType metric) {
    KV_AssertText(RowIndex > 0, "RowIndex > 0", SourceFile);
    if (RowIndex <= 0)
        return;
    // RowIndex names the row still to be filled: after two properties it is 2, so the margin goes
    // above the third. Before the first property there is nothing to separate, and the call has no
    // effect.
    AccessRowFormatInfo(RowIndex).TopMargin = KVF_GetSizeMetric(metric).y;
}

void KVF_PropertyListGlyph::AddSpace_SingleLine() {
    AddSpaceAboveNextRow(KVF_SizeMetric_Space16);
}

void KVF_PropertyListGlyph::AddSpace_DoubleLine() {
    AddSpaceAboveNextRow(KVF_SizeMetric_Space32);
}
