#include "KVF_StandardGridGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Metrics.h"
#include "KV_Assert.h"

namespace {
constexpr const char *SourceFile = "lib/KVF/KVF_StandardGridGlyph";

// The header text of the model row: the width a typical row header takes.
constexpr const char *ModelRowHeaderText = "XXXXXXX";
// Header texts break into lines only where they have line breaks of their own.
constexpr KVF_Coordinate HeaderLineWidth = 9999;

// The space around a header text: Space12 at each side, Space4 above and below.
KVF_Point HeaderMargin() {
    return KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space12).x, KVF_GetSizeMetric(KVF_SizeMetric_Space4).y);
}

KVF_Point MeasureHeader(const KV_String &text) {
    const KVF_Point size = KVF_Canvas::ComputeSizeWithLineBreaks(
        text, KVF_GetFontMetric(KVF_FontMetric_Button), HeaderLineWidth);
    const KVF_Point margin = HeaderMargin();
    return KVF_Point(size.x + 2 * margin.x, size.y + 2 * margin.y);
}

// Row and column headers differ only in the cell and the justification.
void DrawHeaderText(KVF_Canvas &canvas, const KV_String &text, KVF_Point position, KVF_Point size,
                    bool enabled, KVF_Canvas::HorizontalJustificationType h,
                    KVF_Canvas::VerticalJustificationType v) {
    const KVF_Point margin = HeaderMargin();
    const KVF_Rectangle r(position.x + margin.x, position.y + margin.y, std::max(0, size.x - 2 * margin.x),
                          std::max(0, size.y - 2 * margin.y));
    canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_ButtonText));
    canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Button));
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    if (enabled)
        canvas.DrawWithLineBreaks(text, r, h, v);
    else
        canvas.DrawWithLineBreaksDisabled(text, r, h, v);
}
} // namespace

// ---- rows -------------------------------------------------------------------------------------

KVF_StandardGridRow::KVF_StandardGridRow(int32_t numElements, const KV_String &headerText)
    : HeaderText(headerText), ElementGlyphs(numElements) {}

KVF_StandardGridRow::~KVF_StandardGridRow() = default;

KVF_Point KVF_StandardGridRow::GetHeaderNaturalSize() const {
    return MeasureHeader(GetHeaderText());
}

void KVF_StandardGridRow::DrawHeader(KVF_Canvas &canvas, bool enabled) const {
    DrawHeaderText(canvas, GetHeaderText(), Position, Size, enabled, KVF_Canvas::HJustify_Left,
                   KVF_Canvas::VJustify_Center);
}

void KVF_StandardGridRow::PositionElement(int32_t column, const KVF_Rectangle &cell, KVF_GridGlyph *grid,
                                          bool visible) {
    KVF_Glyph *glyph = GetElementGlyphIfItExists(column);
    if (!glyph)
        return;
    if (visible)
        grid->LayoutGridElementGlyph(glyph, cell);
    else
        glyph->MoveOrigin(KVF_Point(ParkedX - glyph->GetBoundingBox().x, 0));
}

KVF_Glyph *KVF_StandardGridRow::GetElementGlyphIfItExists(int32_t column) const {
    const bool inside = column >= 0 && column < ElementGlyphs.GetLength();
    KV_AssertText(inside, "aColumnIndex < ElementGlyphs.GetLength()", SourceFile);
    return inside ? ElementGlyphs[column] : nullptr;
}

void KVF_StandardGridRow::SetElementGlyph(int32_t column, KVF_Glyph *glyph) {
    const bool inside = column >= 0 && column < ElementGlyphs.GetLength();
    KV_AssertText(inside, "aColumnIndex < ElementGlyphs.GetLength()", SourceFile);
    if (inside)
        ElementGlyphs[column] = glyph;
}

// ---- columns ----------------------------------------------------------------------------------

KVF_StandardGridColumnBase::KVF_StandardGridColumnBase(const KV_String &headerText)
    : HeaderText(headerText) {}

KVF_StandardGridColumnBase::~KVF_StandardGridColumnBase() = default;

KVF_Point KVF_StandardGridColumnBase::GetHeaderNaturalSize() const {
    return MeasureHeader(HeaderText);
}

void KVF_StandardGridColumnBase::DrawHeader(KVF_Canvas &canvas, bool enabled) const {
    DrawHeaderText(canvas, HeaderText, Position, Size, enabled, KVF_Canvas::HJustify_Center,
                   KVF_Canvas::VJustify_Bottom);
}

// ---- the grid ---------------------------------------------------------------------------------

KVF_StandardGridGlyph::KVF_StandardGridGlyph(NewRowInitializationMethodType method)
    : NewRowInitialization(method) {
    SetOwnsColumns(false);
}

KVF_StandardGridGlyph::~KVF_StandardGridGlyph() {
    if (ModelRow) {
        for (int32_t c = 0; c < ModelRow->GetNumElements(); ++c)
            delete ModelRow->GetElementGlyphIfItExists(c);
        delete ModelRow;
    }
}

KVF_StandardGridRow *KVF_StandardGridGlyph::AsStandardRow(KVF_GridRow *row) {
    auto *standard = dynamic_cast<KVF_StandardGridRow *>(row);
    KV_AssertText(row == nullptr || standard != nullptr, "SGR", SourceFile);
    return standard;
}

KVF_StandardGridColumnBase *KVF_StandardGridGlyph::GetStandardColumn(int32_t column) const {
    auto *standard = dynamic_cast<KVF_StandardGridColumnBase *>(GetColumn(column));
    KV_AssertText(standard != nullptr, "SGCB", SourceFile);
    return standard;
}

int32_t KVF_StandardGridGlyph::AddColumn(KVF_GridColumn *column, AddColumnLocationType location,
                                         int32_t index) {
    return KVF_GridGlyph::AddColumn(column, location, index);
}

int32_t KVF_StandardGridGlyph::AddRow(KVF_GridRow *row, AddRowLocationType location, int32_t index) {
    return KVF_GridGlyph::AddRow(row, location, index);
}

void KVF_StandardGridGlyph::AddRow(AddRowLocationType location, int32_t index) {
    AddRow(KV_String(), location, index);
}

void KVF_StandardGridGlyph::AddColumn(KVF_StandardGridColumnBase &column) {
    KV_AssertText(!NewColumnLock, "not NewColumnLock", SourceFile);
    // Rows made before would have no cell for the column: refused whatever the assertion does.
    if (NewColumnLock)
        return;
    column.GridColumnIndex = GetNumColumns();
    AddColumn(&column, AtEnd, 0);
}

KVF_StandardGridGlyph::RowHandle KVF_StandardGridGlyph::AddRow(const KV_String &headerText,
                                                               AddRowLocationType location, int32_t index) {
    NewColumnLock = true;
    const KVF_StandardGridRow *focus = GetFocusRow();
    const int32_t numColumns = GetNumColumns();
    KVF_StandardGridRow *row = Cust_CreateNewStandardGridRow(numColumns, headerText);
    const int32_t at = AddRow(row, location, index);
    for (int32_t c = 0; c < numColumns; ++c) {
        KVF_StandardGridColumnBase *column = GetStandardColumn(c);
        if (!column)
            continue;
        KVF_Glyph *glyph = column->CreateNewElementGlyph();
        if (focus && NewRowInitialization == InitializeFromFocusRow)
            if (KVF_Glyph *source = focus->GetElementGlyphIfItExists(c))
                column->CopyValue(source, glyph);
        row->SetElementGlyph(c, glyph);
        AddGridElementGlyph(glyph);
        // A row added to a grid already in use gets cells ready for use.
        if (IsInitialized())
            glyph->Initialize();
    }
    FitRowHeight(at, FitHeaderAndContents);
    return row;
}

KVF_GridRow *KVF_StandardGridGlyph::GetModelRow() {
    if (ModelRow)
        return ModelRow;
    NewColumnLock = true;
    const int32_t numColumns = GetNumColumns();
    ModelRow = Cust_CreateNewStandardGridRow(numColumns, ModelRowHeaderText);
    for (int32_t c = 0; c < numColumns; ++c) {
        KVF_StandardGridColumnBase *column = GetStandardColumn(c);
        if (!column)
            continue;
        KVF_Glyph *glyph = column->CreateNewElementGlyph();
        glyph->UpdateDesiredSize();
        ModelRow->SetElementGlyph(c, glyph);
    }
    return ModelRow;
}

KV_String KVF_StandardGridGlyph::Cust_GetHeaderText(const KVF_StandardGridRow *row) const {
    KV_AssertText(row != nullptr, "Row", SourceFile);
    return row ? row->GetHeaderText() : KV_String();
}

KVF_StandardGridRow *KVF_StandardGridGlyph::Cust_CreateNewStandardGridRow(int32_t numColumns,
                                                                          const KV_String &headerText) {
    return new KVF_StandardGridRow(numColumns, headerText);
}

KVF_StandardGridRow *KVF_StandardGridGlyph::GetRow(int32_t RowIndex) const {
    return AsStandardRow(KVF_GridGlyph::GetRow(RowIndex));
}

KVF_StandardGridRow *KVF_StandardGridGlyph::GetFocusRow() const {
    return AsStandardRow(KVF_GridGlyph::GetFocusRow());
}

KVF_Glyph *KVF_StandardGridGlyph::GetElementGlyph(const KVF_StandardGridRow *row,
                                                  const KVF_StandardGridColumnBase *column) const {
    if (!row || !column)
        return nullptr;
    return row->GetElementGlyphIfItExists(column->GridColumnIndex);
}

KVF_Glyph *KVF_StandardGridGlyph::GetElementGlyph(int32_t row,
                                                  const KVF_StandardGridColumnBase *column) const {
    return GetElementGlyph(GetRow(row), column);
}

KV_String KVF_StandardGridGlyph::GetRowHeaderText(int32_t row) const {
    return Cust_GetHeaderText(GetRow(row));
}

KV_String KVF_StandardGridGlyph::GetFocusRowRowHeaderText() const {
    const KVF_StandardGridRow *row = GetFocusRow();
    return row ? Cust_GetHeaderText(row) : KV_String();
}
